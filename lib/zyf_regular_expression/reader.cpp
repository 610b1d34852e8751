// Cutting a pattern into reader items, and slices of its text.
#include "zyf_regular_expression/reader.h"

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/utf8.h"

namespace zyf {

// Turns text into code-point items stamped with byte offsets, and cuts pieces of that text back
// out by such offsets. ASCII bytes become one item directly; anything else goes through the
// decoder, whose length moves the cursor on. The reader keeps only a view, so the text must
// outlive it.
Reader Reader::make(std::string_view text, bool unicode_mode) {
  Reader reader;
  reader.text = text;
  // Never more items than bytes: a split character takes four bytes.
  reader.items.reserve(text.size());
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p < end) {
    const auto start = static_cast<std::uint32_t>(p - begin);
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      reader.items.push_back(ReaderItem{start, start + 1, byte});
      ++p;
      continue;
    }
    const DecodedChar c = decode_utf8_slow(p, end);
    const std::uint32_t item_end = start + c.length;
    // U+1F600 leaves v = 0xF600: the high half is 0xD800 + 0x3D = 0xD83D, the low half 0xDC00 +
    // 0x200 = 0xDE00.
    if (!unicode_mode && c.code_point > 0xFFFF) {
      const std::uint32_t v = c.code_point - 0x10000;
      reader.items.push_back(ReaderItem{start, item_end, 0xD800 + (v >> 10)});
      reader.items.push_back(ReaderItem{start, item_end, 0xDC00 + (v & 0x3FF)});
    } else {
      reader.items.push_back(ReaderItem{start, item_end, c.code_point});
    }
    p += c.length;
  }
  return reader;
}

std::string_view Reader::slice(std::uint32_t start, std::uint32_t end) const {
  if (start > end || end > text.size()) zyf_abort("regular expression: slice out of range");
  const auto boundary = [&](std::uint32_t at) {
    // The end of the text is tested first, because there is no byte to read there.
    return at == text.size() || is_utf8_boundary(static_cast<std::uint8_t>(text[at]));
  };
  if (!boundary(start) || !boundary(end)) zyf_abort("regular expression: slice inside a character");
  return text.substr(start, end - start);
}

}  // namespace zyf
