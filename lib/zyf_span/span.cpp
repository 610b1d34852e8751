/*
 * Cuts source text by byte offsets and aborts on a range that can't be cut. The checks run first
 * as one condition; the cold path repeats them in order to choose the message.
 */
#include "zyf_span/span.h"

#include <charconv>
#include <string>

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace {

bool is_char_boundary(std::string_view text, std::uint32_t index) {
  // The end of the text counts as a boundary and has no byte to read.
  if (index == 0 || index >= text.size()) return index <= text.size();
  // UTF-8 continuation bytes have the form 10xxxxxx: 0x82 & 0xC0 is 0x80, so no character starts
  // there.
  return (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

[[noreturn, gnu::cold]] void slice_error(std::string_view text, Span span) {
  std::string message;
  auto num = [&](std::uint64_t n) {
    char buf[24];
    message.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
  };
  if (span.start > span.end) {
    message = "begin <= end (";
    num(span.start);
    message += " <= ";
    num(span.end);
    message += ") when slicing source text";
  } else if (span.end > text.size()) {
    message = "byte index ";
    num(span.end);
    message += " is out of bounds of source text of length ";
    num(text.size());
  } else {
    // Order and bounds already hold here, so a cut character remains; start is named when both
    // ends are bad.
    std::uint32_t bad = is_char_boundary(text, span.start) ? span.end : span.start;
    message = "byte index ";
    num(bad);
    message += " is not a char boundary";
  }
  zyf_abort(message);
}

}  // namespace

std::string_view Span::source_text(std::string_view text) const {
  if (start > end || end > text.size() || !is_char_boundary(text, start) ||
      !is_char_boundary(text, end)) [[unlikely]] {
    slice_error(text, *this);
  }
  return text.substr(start, end - start);
}

}  // namespace zyf
