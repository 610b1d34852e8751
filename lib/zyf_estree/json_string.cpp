// JSON string escaping. The scan tests 8 bytes per step; in a word with a
// byte to escape only the lowest flagged byte is certain (a borrow can flag
// the byte above a real one), so the scan restarts after every escape.
#include "zyf_estree/json_string.h"

#include <array>
#include <cstring>

namespace zyf {

namespace {

constexpr std::array<std::uint8_t, 256> make_escapes() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 0x20; ++b) t[b] = 'u';
  t[0x08] = 'b';
  t[0x09] = 't';
  t[0x0A] = 'n';
  t[0x0C] = 'f';
  t[0x0D] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}

constexpr std::array<std::uint8_t, 256> ESCAPES = make_escapes();

// The first byte of U+FFFD (EF BF BD), the lone-surrogate marker.
constexpr std::uint8_t MARKER = 0xEF;

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGHS = 0x8080808080808080ull;

// Flags (top bit of the byte) the ASCII bytes that need an escape.
inline std::uint64_t escape_mask(std::uint64_t w) {
  std::uint64_t below_space = w - 0x20 * ONES;
  std::uint64_t quote = (w ^ (0x22 * ONES)) - ONES;
  std::uint64_t backslash = (w ^ (0x5C * ONES)) - ONES;
  return (below_space | quote | backslash) & ~w & HIGHS;
}

// Flags the bytes equal to the marker.
inline std::uint64_t marker_mask(std::uint64_t w) {
  std::uint64_t x = w ^ (MARKER * ONES);
  return (x - ONES) & ~x & HIGHS;
}

inline bool is_hex_digit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Handles a marker byte at `i`: returns the index to scan on from and
// updates the start of the pending run.
inline std::size_t on_marker(ByteBuffer& out, const std::uint8_t* p, std::size_t length,
                             std::size_t i, std::size_t& run) {
  if (i + 7 > length || p[i + 1] != 0xBF || p[i + 2] != 0xBD || !is_hex_digit(p[i + 3]) ||
      !is_hex_digit(p[i + 4]) || !is_hex_digit(p[i + 5]) || !is_hex_digit(p[i + 6])) {
    return i + 1;  // an ordinary character (or a broken marker): copied
  }
  out.append(reinterpret_cast<const char*>(p) + run, i - run);
  if (std::memcmp(p + i + 3, "fffd", 4) == 0) {
    out.append("\xEF\xBF\xBD", 3);
    run = i + 7;
  } else {
    out.append("\\u", 2);
    run = i + 3;  // the four digits are copied with the run
  }
  return i + 7;
}

inline void escape_at(ByteBuffer& out, const std::uint8_t* p, std::size_t i, std::size_t& run) {
  out.append(reinterpret_cast<const char*>(p) + run, i - run);
  write_escape(out, ESCAPES[p[i]], p[i]);
  run = i + 1;
}

template <bool LONE_SURROGATES>
void write_string(ByteBuffer& out, const char* bytes, std::size_t length) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
  out.reserve(length + 2);
  out.push_unchecked('"');
  std::size_t run = 0;
  std::size_t i = 0;
  while (i + 8 <= length) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    std::uint64_t mask = escape_mask(w);
    if constexpr (LONE_SURROGATES) mask |= marker_mask(w);
    if (mask == 0) {
      i += 8;
      continue;
    }
    i += static_cast<std::size_t>(__builtin_ctzll(mask)) / 8;
    if (LONE_SURROGATES && p[i] == MARKER) {
      i = on_marker(out, p, length, i, run);
    } else {
      escape_at(out, p, i, run);
      ++i;
    }
  }
  while (i < length) {
    if (LONE_SURROGATES && p[i] == MARKER) {
      i = on_marker(out, p, length, i, run);
    } else if (ESCAPES[p[i]] != 0) {
      escape_at(out, p, i, run);
      ++i;
    } else {
      ++i;
    }
  }
  out.append(bytes + run, length - run);
  out.push('"');
}

template <bool LONE_SURROGATES>
void write_string_bytewise(ByteBuffer& out, const char* bytes, std::size_t length) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes);
  out.push('"');
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < length) {
    if (LONE_SURROGATES && p[i] == MARKER) {
      i = on_marker(out, p, length, i, run);
    } else if (ESCAPES[p[i]] != 0) {
      escape_at(out, p, i, run);
      ++i;
    } else {
      ++i;
    }
  }
  out.append(bytes + run, length - run);
  out.push('"');
}

}  // namespace

void write_escape(ByteBuffer& out, std::uint8_t letter, std::uint8_t byte) {
  constexpr char HEX[] = "0123456789abcdef";
  if (letter == 'u') {
    const char six[6] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
    out.append(six, 6);
  } else {
    const char two[2] = {'\\', static_cast<char>(letter)};
    out.append(two, 2);
  }
}

void write_json_string(ByteBuffer& out, const char* bytes, std::size_t length) {
  write_string<false>(out, bytes, length);
}

void write_json_string_lone_surrogates(ByteBuffer& out, const char* bytes, std::size_t length) {
  write_string<true>(out, bytes, length);
}

void write_json_string_bytewise(ByteBuffer& out, const char* bytes, std::size_t length) {
  write_string_bytewise<false>(out, bytes, length);
}

void write_json_string_lone_surrogates_bytewise(ByteBuffer& out, const char* bytes,
                                                std::size_t length) {
  write_string_bytewise<true>(out, bytes, length);
}

}  // namespace zyf
