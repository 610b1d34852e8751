// Helpers that the statement, control-flow and function parsers share.
#pragma once

#include "zyf_parser/parser.h"

namespace zyf {

// Moves past the token that closes a construct opened at `open`: a token
// other than `closing` is the fatal "Expected `}` but found ..." error with
// "Opened here" on the opener, and is passed over all the same.
void expect_closing_token(Parser& p, Kind closing, Span open);

// A TypeScript annotation at `:`; nothing in JavaScript or elsewhere.
inline ArenaBox<TSTypeAnnotation> optional_type_annotation(Parser& p) {
  if (!p.is_ts || !p.at(Kind::Colon)) return ArenaBox<TSTypeAnnotation>::none();
  return p.parse_ts_type_annotation();
}

}  // namespace zyf
