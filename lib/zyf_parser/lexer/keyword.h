// Keyword recognition on the identifier hot path: a slot per keyword found
// by a multiplicative hash of the name's two words, then two word compares.
// Always agrees with match_keyword.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "zyf_parser/lexer/kind.h"

namespace zyf {

namespace keyword_detail {

struct Entry {
  std::uint64_t w0;  // the text's bytes 0 to 7, zero-padded
  std::uint64_t w1;  // bytes 8 to 15, zero-padded
  Kind kind;
};

inline constexpr std::size_t MAX_LEN = 11;
inline constexpr int FIRST = kind_number(KEYWORD_KINDS.first);
inline constexpr int LAST = kind_number(KEYWORD_KINDS.last);
inline constexpr int COUNT = LAST - FIRST + 1;

inline constexpr std::array<std::string_view, KIND_COUNT> TEXTS = {
#define ZYF_KIND(name, text, ...) text,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

constexpr std::uint64_t word(std::string_view text, std::size_t from) {
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < 8 && from + i < text.size(); ++i) {
    w |= std::uint64_t{static_cast<std::uint8_t>(text[from + i])} << (8 * i);
  }
  return w;
}

// A keyword's slot: its two words (masked to its length) summed and
// multiplied, the top nine bits of the product. The multiplier gives every
// keyword a slot of its own (build() checks it).
inline constexpr std::uint64_t SLOT_MULTIPLIER = 0xf931d7d72ec12e67;
inline constexpr int SLOT_BITS = 9;
constexpr std::size_t slot_of(std::uint64_t w0, std::uint64_t w1) {
  return static_cast<std::size_t>(((w0 + w1) * SLOT_MULTIPLIER) >> (64 - SLOT_BITS));
}

struct Tables {
  // The keywords, then one entry that no name matches (its first word is
  // zero: a name's first byte is not).
  std::array<Entry, COUNT + 1> entries{};
  // The entry of each slot.
  std::array<std::uint8_t, std::size_t{1} << SLOT_BITS> slots{};
  // The bytes of a text of each length within its two words.
  std::array<std::uint64_t, MAX_LEN + 1> mask0{};
  std::array<std::uint64_t, MAX_LEN + 1> mask1{};
};

constexpr Tables build() {
  Tables t;
  for (int k = FIRST; k <= LAST; ++k) {
    std::string_view text = TEXTS[k];
    t.entries[k - FIRST] = Entry{word(text, 0), word(text, 8), static_cast<Kind>(k)};
  }
  t.entries[COUNT] = Entry{0, 0, Kind::Ident};
  t.slots.fill(static_cast<std::uint8_t>(COUNT));
  for (std::size_t i = 0; i < COUNT; ++i) {
    std::uint8_t& slot = t.slots[slot_of(t.entries[i].w0, t.entries[i].w1)];
    // Two keywords in one slot: no constant table (a compile error).
    if (slot != COUNT) throw "two keywords share a slot";
    slot = static_cast<std::uint8_t>(i);
  }
  for (std::size_t len = 0; len <= MAX_LEN; ++len) {
    t.mask0[len] = len >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (len * 8)) - 1;
    t.mask1[len] = len <= 8 ? 0 : (std::uint64_t{1} << ((len - 8) * 8)) - 1;
  }
  return t;
}

inline constexpr Tables TABLES = build();

}  // namespace keyword_detail

// The keyword kind of the name whose two words are w0 and w1 (its bytes
// past `len` left anything), else Ident. `len` is 1 to MAX_LEN.
inline Kind match_keyword_words(std::uint64_t w0, std::uint64_t w1, std::size_t len) {
  using namespace keyword_detail;
  w0 &= TABLES.mask0[len];
  w1 &= TABLES.mask1[len];
  const Entry& e = TABLES.entries[TABLES.slots[slot_of(w0, w1)]];
  return e.w0 == w0 && e.w1 == w1 ? e.kind : Kind::Ident;
}

// The keyword kind of `text` (else Ident). When `readable16` is set, the 16
// bytes from `text` may be read (they lie inside the source). `len` is at
// least 1.
inline Kind match_keyword_fast(const char* text, std::size_t len, bool readable16) {
  using namespace keyword_detail;
  if (len > MAX_LEN) return Kind::Ident;
  std::uint64_t w0 = 0;
  std::uint64_t w1 = 0;
  if (readable16) [[likely]] {
    std::memcpy(&w0, text, 8);
    std::memcpy(&w1, text + 8, 8);
  } else {
    char buf[16] = {};
    std::memcpy(buf, text, len);
    std::memcpy(&w0, buf, 8);
    std::memcpy(&w1, buf + 8, 8);
  }
  return match_keyword_words(w0, w1, len);
}

// For each first byte, bit n set when a keyword of length n begins with it:
// a name whose bit is clear is no keyword, with no lookup.
constexpr std::array<std::uint32_t, 256> keyword_lengths_by_first_byte() {
  using namespace keyword_detail;
  std::array<std::uint32_t, 256> t{};
  for (int k = FIRST; k <= LAST; ++k) {
    const std::string_view text = TEXTS[k];
    t[static_cast<std::uint8_t>(text[0])] |= std::uint32_t{1} << text.size();
  }
  return t;
}

}  // namespace zyf
