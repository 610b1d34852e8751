// Token kinds: one byte naming every keyword, punctuator, literal form and
// special token, with each kind's category and binary precedence from kinds.def.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyf {

enum class Kind : std::uint8_t {
#define ZYF_KIND(name, ...) name,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

// What a kind is. The order of the keyword categories follows the numbering,
// so that a run of them is one range of kinds.
enum class KindCategory : std::uint8_t {
  Special,         // end of input, unknown and skipped tokens, the hashbang
  Identifier,      // a name or a private name
  ModuleReserved,  // `await`: reserved in modules and async code
  Reserved,        // reserved words
  Contextual,      // names except where the grammar gives them a meaning
  TypeScript,      // contextual keywords that only TypeScript gives a meaning
  StrictReserved,  // reserved only in strict-mode code
  LiteralKeyword,  // true, false, null
  Punctuator,
  Number,
  BigInt,
  Template,  // the pieces of a template literal
  Literal,   // strings, regular expressions, JSX text
};

// How tightly a binary operator binds its operands: a later level binds
// tighter. None for every token that is no binary operator; Lowest is below
// every operator (a binary expression of any operators).
enum class Precedence : std::uint8_t {
  None,
  Lowest,
  Coalesce,
  LogicalOr,
  LogicalAnd,
  BitwiseOr,
  BitwiseXor,
  BitwiseAnd,
  Equality,
  Relational,
  Shift,
  Additive,
  Multiplicative,
  Exponentiation,
};

inline constexpr auto KIND_CATEGORIES = std::to_array<KindCategory>({
#define ZYF_KIND(name, text, category, precedence) KindCategory::category,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
});

inline constexpr int KIND_COUNT = static_cast<int>(KIND_CATEGORIES.size());

inline constexpr std::array<Precedence, KIND_COUNT> KIND_PRECEDENCES = {
#define ZYF_KIND(name, text, category, precedence) Precedence::precedence,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

// The display text that messages show for a kind ("EOF", ";", "=>").
std::string_view kind_to_str(Kind kind);
// The kind's name ("Eof", "Semicolon"), its debug text.
std::string_view kind_debug_name(Kind kind);
inline void kind_fmt_debug(Kind kind, std::string& sink) { sink += kind_debug_name(kind); }

// The keyword kind whose text is exactly `text`, else Ident.
Kind match_keyword(std::string_view text);

// Whether a token of this kind can begin the operand of `await` or `yield`
// written where those words could also be identifiers.
bool kind_is_after_await_or_yield(Kind kind);

constexpr std::uint8_t kind_number(Kind k) { return static_cast<std::uint8_t>(k); }

constexpr bool kind_in(Kind k, Kind first, Kind last) {
  return kind_number(first) <= kind_number(k) && kind_number(k) <= kind_number(last);
}

// The binary precedence of a token: None for every token that is no binary
// operator.
constexpr Precedence binary_precedence(Kind k) { return KIND_PRECEDENCES[kind_number(k)]; }

// The first and last kind of a run of the numbering.
struct KindRange {
  Kind first;
  Kind last;
};

// The kinds of the categories `first` to `last`, which must be one run of
// the numbering: the predicates below test a range, and a table that breaks
// the run does not compile.
consteval KindRange category_range(KindCategory first, KindCategory last) {
  int lo = -1;
  int hi = -1;
  for (int k = 0; k < KIND_COUNT; ++k) {
    if (KIND_CATEGORIES[k] < first || KIND_CATEGORIES[k] > last) continue;
    if (lo < 0) {
      lo = k;
    } else if (hi != k - 1) {
      throw "the kinds of these categories are not one run of the numbering";
    }
    hi = k;
  }
  if (lo < 0) throw "no kind of these categories";
  return KindRange{static_cast<Kind>(lo), static_cast<Kind>(hi)};
}

constexpr bool kind_in(Kind k, KindRange range) { return kind_in(k, range.first, range.last); }

// All keywords, reserved or contextual, and true/false/null.
inline constexpr KindRange KEYWORD_KINDS =
    category_range(KindCategory::ModuleReserved, KindCategory::LiteralKeyword);
// The reserved words other than `await`.
inline constexpr KindRange RESERVED_WORD_KINDS =
    category_range(KindCategory::Reserved, KindCategory::Reserved);
// The keywords that may also name a binding or a label (async ... yield).
inline constexpr KindRange CONTEXTUAL_KEYWORD_KINDS =
    category_range(KindCategory::Contextual, KindCategory::StrictReserved);
inline constexpr KindRange NUMBER_KINDS =
    category_range(KindCategory::Number, KindCategory::BigInt);
inline constexpr KindRange BIGINT_KINDS =
    category_range(KindCategory::BigInt, KindCategory::BigInt);

// The BigInt kind of a binary, octal or hex number is the number's kind plus
// this offset (the lexer turns one into the other by adding it).
inline constexpr int BIGINT_KIND_OFFSET =
    kind_number(Kind::BinaryBigInt) - kind_number(Kind::Binary);
static_assert(kind_number(Kind::OctalBigInt) - kind_number(Kind::Octal) == BIGINT_KIND_OFFSET);
static_assert(kind_number(Kind::HexBigInt) - kind_number(Kind::Hex) == BIGINT_KIND_OFFSET);

constexpr bool kind_is_keyword(Kind k) { return kind_in(k, KEYWORD_KINDS); }
constexpr bool kind_is_reserved_word(Kind k) { return kind_in(k, RESERVED_WORD_KINDS); }
constexpr bool kind_is_contextual_keyword(Kind k) { return kind_in(k, CONTEXTUAL_KEYWORD_KINDS); }
// An identifier, `await`, or a contextual keyword: what may name a binding.
constexpr bool kind_is_identifier_like(Kind k) {
  return k == Kind::Ident || k == Kind::Await || kind_is_contextual_keyword(k);
}
// Any identifier name: identifiers and every keyword.
constexpr bool kind_is_identifier_name(Kind k) { return k == Kind::Ident || kind_is_keyword(k); }
constexpr bool kind_is_number(Kind k) { return kind_in(k, NUMBER_KINDS); }
constexpr bool kind_is_bigint(Kind k) { return kind_in(k, BIGINT_KINDS); }
constexpr bool kind_is_template_start(Kind k) {
  return k == Kind::NoSubstitutionTemplate || k == Kind::TemplateHead;
}

}  // namespace zyf
