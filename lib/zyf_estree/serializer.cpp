// The out-of-line pieces of the serializer: setup, span fields and fix paths.
#include "zyf_estree/serializer.h"

#include <algorithm>
#include <cstring>

namespace zyf {

EstreeSerializer::EstreeSerializer(std::size_t source_length, bool range_option)
    : path(PathSegment{nullptr, 0}, 4), range(range_option) {
  constexpr std::size_t MAX_LENGTH = ((std::size_t{1} << 63) - 1) / 16;
  if (source_length > MAX_LENGTH) zyf_abort("capacity overflow");
  output.reserve(std::min(source_length * 16, JSON_FIRST_RESERVATION_MAX));
}

void EstreeSerializer::write_span_fields(Span span) {
  // ,"start":S,"end":E and ,"range":[S,E]: at most 60 bytes.
  output.reserve(64);
  char* p = output.cursor();
  std::memcpy(p, ",\"start\":", 9);
  p = std::to_chars(p + 9, p + 19, span.start).ptr;
  std::memcpy(p, ",\"end\":", 7);
  p = std::to_chars(p + 7, p + 17, span.end).ptr;
  if (range) {
    std::memcpy(p, ",\"range\":[", 10);
    p = std::to_chars(p + 10, p + 20, span.start).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 10, span.end).ptr;
    *p++ = ']';
  }
  output.advance(static_cast<std::size_t>(p - output.cursor()));
}

void EstreeSerializer::record_fix() {
  const PathSegment* begin = path.begin();
  const PathSegment* top = path.end() - 1;
  if (top == begin) zyf_abort("a fix recorded with only the root on the path");
  fixes.append(",[", 2);
  for (const PathSegment* s = begin + 1; s < top; ++s) {
    if (s != begin + 1) fixes.push(',');
    if (s->key != nullptr) {
      fixes.push('"');
      fixes.append(s->key, s->length_or_index);
      fixes.push('"');
    } else {
      char digits[20];
      auto r = std::to_chars(digits, digits + 20, s->length_or_index);
      fixes.append(digits, static_cast<std::size_t>(r.ptr - digits));
    }
  }
  fixes.push(']');
}

bool EstreeSerializer::needs_no_escape(ArenaStr text) {
  for (std::uint64_t i = 0; i < text.len; ++i) {
    unsigned char c = static_cast<unsigned char>(text.ptr[i]);
    if (c < 0x20 || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace zyf
