// The out-of-line pieces of the serializer: setup, span fields and fix paths.
#include "zyf_estree/serializer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zyf {

// The root entry pushed here stays at the bottom of the path for the whole document. record_fix
// counts on it and skips it.
EstreeSerializer::EstreeSerializer(std::size_t source_length, bool range_option)
    : path(PathSegment{nullptr, 0}, 4), with_range(range_option) {
  // The bound is 2^59 - 1, so source_length * 16 below stays under 2^63 and cannot wrap to a small
  // reservation.
  constexpr std::size_t MAX_LENGTH = ((std::size_t{1} << 63) - 1) / 16;
  if (source_length > MAX_LENGTH) zyf_abort("capacity overflow");
  // A 1 MiB source reserves 16 MiB; from 4 MiB of source on, the cap of 64 MiB applies.
  output.reserve(std::min(source_length * 16, JSON_FIRST_RESERVATION_MAX));
}

EstreeSerializer::EstreeSerializer(std::size_t source_length, bool range_option,
                                   ByteBuffer&& reused)
    : output(std::move(reused)), path(PathSegment{nullptr, 0}, 4), with_range(range_option) {
  // Emptied before the reserve, which asks for room past the current size: the old document's
  // bytes would otherwise stay in front and count on top.
  output.clear();
  constexpr std::size_t MAX_LENGTH = ((std::size_t{1} << 63) - 1) / 16;
  if (source_length > MAX_LENGTH) zyf_abort("capacity overflow");
  output.reserve(std::min(source_length * 16, JSON_FIRST_RESERVATION_MAX));
}

namespace {

// The two digits of v, from 0 to 99, stand at offset 2 * v: 7 is "07" at offset 14.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of `value` at `out`; returns the end. The span fields
// take a quarter of the writer's time, so this is the two-digit method with
// the length found first, not a general formatter.
inline char* write_decimal(char* out, std::uint32_t value) {
  // Zero counts as one digit, and the largest 32-bit value, 4294967295, takes the last branch with
  // 10.
  int digits = value < 100000       ? (value < 100     ? (value < 10 ? 1 : 2)
                                       : value < 1000  ? 3
                                       : value < 10000 ? 4
                                                       : 5)
               : value < 10000000   ? (value < 1000000 ? 6 : 7)
               : value < 100000000  ? 8
               : value < 1000000000 ? 9
                                    : 10;
  char* end = out + digits;
  char* p = end;
  // Pairs go in from the right. 12345 has 5 digits: "45" lands at offset 3, "23" at offset 1, and
  // the 1 left over is written at offset 0 below.
  while (value >= 100) {
    const std::uint32_t pair = (value % 100) * 2;
    value /= 100;
    p -= 2;
    std::memcpy(p, DIGIT_PAIRS + pair, 2);
  }
  if (value >= 10) {
    std::memcpy(p - 2, DIGIT_PAIRS + value * 2, 2);
  } else {
    p[-1] = static_cast<char>('0' + value);
  }
  return end;
}

}  // namespace

void EstreeSerializer::write_span_fields(Span span) {
  // ,"start":S,"end":E and ,"range":[S,E]: at most 60 bytes.
  output.reserve(64);
  char* p = output.cursor();
  std::memcpy(p, ",\"start\":", 9);
  p = write_decimal(p + 9, span.start);
  std::memcpy(p, ",\"end\":", 7);
  p = write_decimal(p + 7, span.end);
  if (with_range) [[unlikely]] {
    std::memcpy(p, ",\"range\":[", 10);
    p = write_decimal(p + 10, span.start);
    *p++ = ',';
    p = write_decimal(p, span.end);
    *p++ = ']';
  }
  // Nothing has advanced the buffer since p was taken, so cursor() still gives the start and the
  // difference is the bytes written.
  output.advance(static_cast<std::size_t>(p - output.cursor()));
}

// Each path is appended with a leading comma, so whoever uses fix_paths must deal with the first
// one. With the entries root, "body", 3, "expression" and the open object on top, the text added
// is ,["body",3,"expression"].
void EstreeSerializer::record_fix() {
  const PathSegment* begin = path.begin();
  // The top entry holds the last key set inside the open object, which is not part of the path to
  // that object.
  const PathSegment* top = path.end() - 1;
  if (top == begin) zyf_abort("a fix recorded with only the root on the path");
  fix_paths.append(",[", 2);
  for (const PathSegment* s = begin + 1; s < top; ++s) {
    if (s != begin + 1) fix_paths.push(',');
    // Keys are copied between quotes without escaping, so set_key must only be given text that
    // needs none.
    if (s->key != nullptr) {
      fix_paths.push('"');
      fix_paths.append(s->key, s->length_or_index);
      fix_paths.push('"');
    } else {
      // Twenty digits hold the largest 64-bit index, 18446744073709551615, so to_chars cannot run
      // out of room.
      char digits[20];
      auto r = std::to_chars(digits, digits + 20, s->length_or_index);
      fix_paths.append(digits, static_cast<std::size_t>(r.ptr - digits));
    }
  }
  fix_paths.push(']');
}

// Must reject the same bytes that the table in json_string.cpp escapes. Empty text passes without
// its pointer being read.
bool EstreeSerializer::needs_no_escape(ArenaStr text) {
  for (std::uint64_t i = 0; i < text.len; ++i) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // would wrongly test as below 0x20.
    unsigned char c = static_cast<unsigned char>(text.ptr[i]);
    if (c < 0x20 || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace zyf
