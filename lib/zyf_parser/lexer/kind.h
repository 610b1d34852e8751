// Token kinds: one byte naming every keyword, punctuator, literal form and
// special token. The numbering binds (see kinds.def).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyf {

enum class Kind : std::uint8_t {
#define ZYF_KIND(name, text) name,
#include "zyf_parser/lexer/kinds.def"
#undef ZYF_KIND
};

inline constexpr int KIND_COUNT = 169;
static_assert(static_cast<int>(Kind::At) == KIND_COUNT - 1);

// The display text that messages show for a kind ("EOF", ";", "=>").
std::string_view kind_to_str(Kind kind);
// The kind's name ("Eof", "Semicolon"), its debug text.
std::string_view kind_debug_name(Kind kind);
inline void kind_fmt_debug(Kind kind, std::string& sink) { sink += kind_debug_name(kind); }

// The keyword kind (5-91) whose text is exactly `text`, else Ident.
Kind match_keyword(std::string_view text);

// Whether a token of this kind can begin the operand of `await` or `yield`
// written where those words could also be identifiers.
bool kind_is_after_await_or_yield(Kind kind);

constexpr std::uint8_t kind_number(Kind k) { return static_cast<std::uint8_t>(k); }

constexpr bool kind_in(Kind k, Kind first, Kind last) {
  return kind_number(first) <= kind_number(k) && kind_number(k) <= kind_number(last);
}

// All keywords, reserved or contextual, and true/false/null.
constexpr bool kind_is_keyword(Kind k) { return kind_in(k, Kind::Await, Kind::Null); }
// The keywords that may also name a binding or a label (async ... yield).
constexpr bool kind_is_contextual_keyword(Kind k) { return kind_in(k, Kind::Async, Kind::Yield); }
// An identifier, `await`, or a contextual keyword: what may name a binding.
constexpr bool kind_is_identifier_like(Kind k) {
  return k == Kind::Ident || k == Kind::Await || kind_is_contextual_keyword(k);
}
// Any identifier name: identifiers and every keyword.
constexpr bool kind_is_identifier_name(Kind k) { return k == Kind::Ident || kind_is_keyword(k); }
constexpr bool kind_is_punctuator(Kind k) { return kind_in(k, Kind::Amp, Kind::Arrow); }
constexpr bool kind_is_number(Kind k) { return kind_in(k, Kind::Decimal, Kind::HexBigInt); }
constexpr bool kind_is_bigint(Kind k) { return kind_in(k, Kind::DecimalBigInt, Kind::HexBigInt); }
constexpr bool kind_is_template_start(Kind k) {
  return k == Kind::NoSubstitutionTemplate || k == Kind::TemplateHead;
}

}  // namespace zyf
