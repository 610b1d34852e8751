// The one reader of comma-separated lists between an opener and a closer:
// literals and patterns, parameters, arguments, specifiers, attributes,
// type parameters and arguments, tuples, enum members.
#pragma once

#include <cstdint>

#include "zyf_parser/parser.h"

namespace zyf {

// What ends a list before its closer without an error of the list's own: the
// end of the input, and for most lists the token of a lexer error too (the
// lexer has reported it). Import and export specifiers and import attributes
// stop at the end of the input only, so a stray token inside their braces
// is reported as a missing separator.
// The end of the input or the token of a lexer error: where a list, a body
// or a look-ahead gives up without an error of its own.
constexpr bool is_list_end(Kind kind) { return kind == Kind::Eof || kind == Kind::Undetermined; }

enum class ListStop : std::uint8_t { EofOrUnknown, EofOnly };

template <ListStop STOP>
inline bool at_delimited_list_end(const Parser& p, Kind closing) {
  const bool at_end = STOP == ListStop::EofOrUnknown ? is_list_end(p.cur_kind()) : p.at(Kind::Eof);
  return at_end || p.at(closing) || p.has_fatal_error();
}

// The fatal "expected `,` or the closer" error at the current token, the
// opener at `open` pointed at as where the list began.
[[gnu::cold]] [[gnu::noinline]] void report_missing_list_separator(Parser& p, Kind closing,
                                                                   Span open);

struct NoTrailingCommaRule {
  void operator()(Span) const {}
};

// The step after an element: true when a comma and another element follow.
// A comma right before the closer, whose span is passed, goes to
// `trailing_comma`; any other token where a comma belongs is the fatal
// missing-separator error.
template <ListStop STOP, typename TrailingComma>
inline bool next_delimited_element(Parser& p, Kind closing, Span open,
                                   TrailingComma& trailing_comma) {
  if (at_delimited_list_end<STOP>(p, closing)) return false;
  if (!p.at(Kind::Comma)) {
    report_missing_list_separator(p, closing, open);
    return false;
  }
  const Span comma = p.cur_span();
  p.advance(Kind::Comma);
  if (p.at(closing)) {
    trailing_comma(comma);
    return false;
  }
  return true;
}

// A whole list after its opener (at `open`): `element ("," element)* ","?`
// up to `closing`, which the caller then expects. `element()` reads one
// element and may set a fatal error, which ends the list. (Each reader calls
// `element` from one place only, so that it is inlined.)
template <ListStop STOP = ListStop::EofOrUnknown, typename Element,
          typename TrailingComma = NoTrailingCommaRule>
inline void parse_delimited_list(Parser& p, Kind closing, Span open, Element&& element,
                                 TrailingComma&& trailing_comma = {}) {
  if (at_delimited_list_end<STOP>(p, closing)) return;
  do {
    element();
  } while (next_delimited_element<STOP>(p, closing, open, trailing_comma));
}

// The rest of a list whose first element has been read.
template <ListStop STOP = ListStop::EofOrUnknown, typename Element,
          typename TrailingComma = NoTrailingCommaRule>
inline void parse_delimited_list_tail(Parser& p, Kind closing, Span open, Element&& element,
                                      TrailingComma&& trailing_comma = {}) {
  while (next_delimited_element<STOP>(p, closing, open, trailing_comma)) element();
}

}  // namespace zyf
