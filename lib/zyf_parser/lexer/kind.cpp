// The kinds' display texts and debug names, and keyword lookup off the hot path.
#include "zyf_parser/lexer/kind.h"

#include <array>
#include <cstring>

namespace zyf {

namespace {

// Expands kinds.def into arrays indexed by kind number, so a kind's text or name is one array
// read. The keywords among those texts are grouped by length at compile time, and match_keyword
// compares a text only with keywords of its own length.
constexpr std::array<std::string_view, KIND_COUNT> TEXTS = {
#define ZYF_KIND(name, text, ...) text,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

constexpr std::array<std::string_view, KIND_COUNT> NAMES = {
#define ZYF_KIND(name, ...) #name,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

constexpr int FIRST_KEYWORD = kind_number(KEYWORD_KINDS.first);
constexpr int LAST_KEYWORD = kind_number(KEYWORD_KINDS.last);
constexpr std::size_t MAX_KEYWORD_LEN = 11;

// Keyword kinds grouped by text length, for match_keyword.
struct KeywordsByLength {
  std::array<std::array<std::uint8_t, 32>, MAX_KEYWORD_LEN + 1> kinds{};
  std::array<std::uint8_t, MAX_KEYWORD_LEN + 1> counts{};
};

constexpr KeywordsByLength build_keywords() {
  KeywordsByLength table;
  for (int k = FIRST_KEYWORD; k <= LAST_KEYWORD; ++k) {
    std::size_t len = TEXTS[k].size();
    // A keyword over 11 bytes, or a 33rd of one length, would index out of bounds, which stops the
    // constant evaluation and so the build.
    table.kinds[len][table.counts[len]++] = static_cast<std::uint8_t>(k);
  }
  return table;
}

constexpr KeywordsByLength KEYWORDS = build_keywords();

}  // namespace

std::string_view kind_to_str(Kind kind) { return TEXTS[kind_number(kind)]; }

std::string_view kind_debug_name(Kind kind) { return NAMES[kind_number(kind)]; }

Kind match_keyword(std::string_view text) {
  std::size_t len = text.size();
  // The length tests come first: they keep text[0] off an empty text and len within the table.
  if (len < 2 || len > MAX_KEYWORD_LEN || text[0] < 'a' || text[0] > 'z') return Kind::Ident;
  for (std::uint8_t i = 0; i < KEYWORDS.counts[len]; ++i) {
    std::uint8_t k = KEYWORDS.kinds[len][i];
    if (std::memcmp(TEXTS[k].data(), text.data(), len) == 0) return static_cast<Kind>(k);
  }
  return Kind::Ident;
}

bool kind_is_after_await_or_yield(Kind kind) {
  if (kind == Kind::Ident) return true;
  // `in` and `instanceof` continue an expression as binary operators, so in `await in x` the first
  // word is a name.
  if (kind_is_keyword(kind)) return kind != Kind::In && kind != Kind::Instanceof;
  return kind_is_number(kind) || kind == Kind::Str || kind == Kind::RegExp;
}

}  // namespace zyf
