// Keyword recognition on the identifier hot path: a bucket per (length,
// first letter) and two word compares per candidate. Always agrees with
// match_keyword.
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

struct Bucket {
  std::uint8_t first;  // index of the bucket's first entry
  std::uint8_t count;
};

inline constexpr std::size_t MAX_LEN = 11;
inline constexpr int FIRST = kind_number(Kind::Await);
inline constexpr int LAST = kind_number(Kind::Null);
inline constexpr int COUNT = LAST - FIRST + 1;

inline constexpr std::array<std::string_view, KIND_COUNT> TEXTS = {
#define ZYF_KIND(name, text) text,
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

// The buckets are indexed by length and by the whole first byte, so that no
// test or mask of the byte comes first. The rows of lengths 0 and 1 are
// empty.
struct Tables {
  std::array<Entry, COUNT> entries{};
  std::array<std::array<Bucket, 256>, MAX_LEN + 1> buckets{};
  // The bytes of a text of each length within its two words.
  std::array<std::uint64_t, MAX_LEN + 1> mask0{};
  std::array<std::uint64_t, MAX_LEN + 1> mask1{};
};

constexpr Tables build() {
  Tables t;
  std::size_t n = 0;
  for (std::size_t len = 2; len <= MAX_LEN; ++len) {
    for (int letter = 'a'; letter <= 'z'; ++letter) {
      t.buckets[len][letter].first = static_cast<std::uint8_t>(n);
      for (int k = FIRST; k <= LAST; ++k) {
        std::string_view text = TEXTS[k];
        if (text.size() != len || text[0] != letter) continue;
        t.entries[n++] = Entry{word(text, 0), word(text, 8), static_cast<Kind>(k)};
        ++t.buckets[len][letter].count;
      }
    }
  }
  for (std::size_t len = 0; len <= MAX_LEN; ++len) {
    t.mask0[len] = len >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (len * 8)) - 1;
    t.mask1[len] = len <= 8 ? 0 : (std::uint64_t{1} << ((len - 8) * 8)) - 1;
  }
  return t;
}

inline constexpr Tables TABLES = build();

}  // namespace keyword_detail

// The keyword kind of `text` (else Ident). When `readable16` is set, the 16
// bytes from `text` may be read (they lie inside the source). `len` is at
// least 1.
inline Kind match_keyword_fast(const char* text, std::size_t len, bool readable16) {
  using namespace keyword_detail;
  if (len > MAX_LEN) return Kind::Ident;
  Bucket bucket = TABLES.buckets[len][static_cast<std::uint8_t>(text[0])];
  if (bucket.count == 0) return Kind::Ident;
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
  w0 &= TABLES.mask0[len];
  w1 &= TABLES.mask1[len];
  // A walk by pointer over a bucket of at least one entry: two registers.
  const Entry* e = &TABLES.entries[bucket.first];
  const Entry* const last = e + bucket.count;
  do {
    if (e->w0 == w0 && e->w1 == w1) return e->kind;
  } while (++e != last);
  return Kind::Ident;
}

}  // namespace zyf
