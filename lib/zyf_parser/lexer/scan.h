// Byte scans of the lexer: find the first byte of a stop set in [p, end).
// Each scan has a fast body (SSE2, 16 bytes per step, only while a whole
// block lies before `end`) and a plain body (byte by byte); the fast one
// finishes with the plain one, so no scan ever reads at or past `end`.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace zyf::scan {

// A stop set of up to a few literal bytes.
template <std::uint8_t... Bytes>
struct AnyOf {
  static bool scalar(std::uint8_t b) { return ((b == Bytes) || ...); }
  static __m128i simd(__m128i v) {
    __m128i m = _mm_setzero_si128();
    ((m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(Bytes))))), ...);
    return m;
  }
};

// The ASCII digits among 16 bytes. A range test is one signed compare once
// the range is moved to end at 127: the compare is then `greater than`, its
// constant second, where the instruction may read it from memory with no
// register copied for it. Bytes from 0x80 up fall outside the range.
inline __m128i ascii_digits(__m128i v) {
  return _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(127 - '9')), _mm_set1_epi8(127 - 10));
}

// Stops at every byte that is not an ASCII identifier part ([0-9A-Za-z$_]),
// so at every byte from 0x80 up and at `\`.
struct NotIdentifierPart {
  static bool scalar(std::uint8_t b) {
    std::uint8_t lower = b | 0x20;
    return !((lower >= 'a' && lower <= 'z') || (b >= '0' && b <= '9') || b == '$' || b == '_');
  }
  // The identifier parts: letters tested as ascii_digits tests digits.
  static __m128i part(__m128i v) {
    __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
    __m128i letter =
        _mm_cmpgt_epi8(_mm_add_epi8(lower, _mm_set1_epi8(127 - 'z')), _mm_set1_epi8(127 - 26));
    __m128i digit = ascii_digits(v);
    __m128i other =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('$')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
    return _mm_or_si128(_mm_or_si128(letter, digit), other);
  }
  static __m128i simd(__m128i v) { return _mm_xor_si128(part(v), _mm_set1_epi8(-1)); }
};

// Stops at every byte that is not TAB, LF, CR or space.
struct NotLineBreakRun {
  static bool scalar(std::uint8_t b) { return !(b == ' ' || b == '\n' || b == '\r' || b == '\t'); }
  static __m128i simd(__m128i v) {
    return _mm_xor_si128(AnyOf<' ', '\n', '\r', '\t'>::simd(v), _mm_set1_epi8(-1));
  }
};

// Stops at every byte that is not TAB or space.
struct NotSpaceOrTab {
  static bool scalar(std::uint8_t b) { return !(b == ' ' || b == '\t'); }
  static __m128i simd(__m128i v) {
    return _mm_xor_si128(AnyOf<' ', '\t'>::simd(v), _mm_set1_epi8(-1));
  }
};

template <class Set>
inline const char* find_plain(const char* p, const char* end) {
  while (p < end && !Set::scalar(static_cast<std::uint8_t>(*p))) ++p;
  return p;
}

template <class Set>
inline const char* find_fast(const char* p, const char* end) {
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(Set::simd(v)));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
  return find_plain<Set>(p, end);
}

// The stop sets, by scan.
using StringDouble = AnyOf<'\n', '\r', '"', '\\'>;
using StringSingle = AnyOf<'\n', '\r', '\'', '\\'>;
using StringDoubleEscaped = AnyOf<'\n', '\r', '"', '\\', 0xEF>;
using StringSingleEscaped = AnyOf<'\n', '\r', '\'', '\\', 0xEF>;
using Template = AnyOf<'\r', '$', '\\', '`'>;
using TemplateCooked = AnyOf<'\r', '$', '\\', '`', 0xEF>;
using LineComment = AnyOf<'\n', '\r', 0xE2>;
using BlockComment = AnyOf<'\n', '\r', '*', 0xE2>;
using JsxText = AnyOf<'<', '>', '{', '}'>;
using Star = AnyOf<'*'>;
using At = AnyOf<'@'>;

inline const char* find_identifier_end(const char* p, const char* end) {
  // find_fast's loop, with the mask of parts inverted in a register.
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned parts = static_cast<unsigned>(_mm_movemask_epi8(NotIdentifierPart::part(v)));
    if (parts != 0xFFFF) return p + __builtin_ctz(~parts);
    p += 16;
  }
  return find_plain<NotIdentifierPart>(p, end);
}
// The block scans below give a count, not an address: the caller tests it
// against 16 and adds it to a pointer with no sign extension.
// How many of the 16 bytes at p are ASCII identifier parts before the first
// that is not (16 when all are); the 16 bytes must lie before the end. Most
// names end there.
inline unsigned identifier_parts_in_block(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  unsigned parts = static_cast<unsigned>(_mm_movemask_epi8(NotIdentifierPart::part(v)));
  return static_cast<unsigned>(__builtin_ctz(~parts));
}
inline const char* skip_spaces_and_tabs(const char* p, const char* end) {
  return find_fast<NotSpaceOrTab>(p, end);
}
inline const char* skip_line_break_run(const char* p, const char* end) {
  return find_fast<NotLineBreakRun>(p, end);
}
// How many of the 16 bytes at p are ASCII digits before the first that is
// not (16 when all are); the 16 bytes must lie before the end.
inline unsigned digits_in_block(const char* p) {
  __m128i digit = ascii_digits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return static_cast<unsigned>(__builtin_ctz(~static_cast<unsigned>(_mm_movemask_epi8(digit))));
}
// How many of the 16 bytes at p are TAB, LF, CR or space before the first
// that is not (16 when all are); the 16 bytes must lie before the end.
inline unsigned line_break_run_in_block(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  unsigned run = static_cast<unsigned>(_mm_movemask_epi8(AnyOf<' ', '\n', '\r', '\t'>::simd(v)));
  return static_cast<unsigned>(__builtin_ctz(~run));
}

// The bytes of the 16 at p where a block comment's quick scan stops: `*`,
// `@`, and every byte below 0x0E (line breaks among them) or from 0x80 up,
// as a bit mask.
inline unsigned block_comment_quick_stops(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // One signed compare takes both the control bytes and the non-ASCII ones.
  __m128i low_or_high = _mm_cmplt_epi8(v, _mm_set1_epi8(0x0E));
  __m128i marks =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('*')), _mm_cmpeq_epi8(v, _mm_set1_epi8('@')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low_or_high, marks)));
}

// The first "*/" in [p, end): the address of its `*`, or end.
inline const char* find_comment_end_plain(const char* p, const char* end) {
  for (; end - p >= 2; ++p) {
    if (p[0] == '*' && p[1] == '/') return p;
  }
  return end;
}

inline const char* find_comment_end(const char* p, const char* end) {
  // A block and the block one byte later: `*` in the first where `/` is in the second.
  while (end - p >= 17) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i hit =
        _mm_and_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8('*')), _mm_cmpeq_epi8(b, _mm_set1_epi8('/')));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
  return find_comment_end_plain(p, end);
}

}  // namespace zyf::scan
