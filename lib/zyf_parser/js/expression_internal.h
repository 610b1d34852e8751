// Helpers shared by the expression grammar's files: the annotation flags
// kept across look-aheads, readers of names and leaves, and small token
// classifications.
#pragma once

#include <cstdint>

#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/nesting.h"
#include "zyf_parser/parser.h"

namespace zyf {

// The annotation flags of the current token, kept across a look-ahead or a
// rewind: the lexer computes them afresh for every token it reads, so
// reading ahead leaves the flags of a later token behind.
class KeepAnnotationFlags {
 public:
  explicit KeepAnnotationFlags(Parser& parser)
      : parser_(parser),
        pure_(parser.lexer.trivia.has_pure_comment),
        no_side_effects_(parser.lexer.trivia.has_no_side_effects_comment) {}
  KeepAnnotationFlags(const KeepAnnotationFlags&) = delete;
  KeepAnnotationFlags& operator=(const KeepAnnotationFlags&) = delete;
  ~KeepAnnotationFlags() {
    parser_.lexer.trivia.has_pure_comment = pure_;
    parser_.lexer.trivia.has_no_side_effects_comment = no_side_effects_;
  }

 private:
  Parser& parser_;
  bool pure_;
  bool no_side_effects_;
};

// Whether `expression`, which starts the expression at `start`, is an `as`
// or `satisfies` expression or a type assertion outside parentheses: one in
// parentheses starts after them, or is held by a ParenthesizedExpression.
inline bool is_bare_type_wrapper(Expression expression, std::uint32_t start) {
  switch (expression.tag) {
    case ExpressionTag::TSAsExpression:
    case ExpressionTag::TSSatisfiesExpression:
    case ExpressionTag::TSTypeAssertion:
      return expression.span().start == start;
    default:
      return false;
  }
}

// The name an identifier or keyword token spells: its source text (never
// empty), or the cooked text when it was written with escapes.
inline ArenaStr token_name(const Parser& parser) {
  const Token& token = parser.token;
  if (token.escaped) [[unlikely]] return ArenaStr::from_source(parser.lexer.string_value(token));
  return ArenaStr{parser.lexer.source_text().data() + token.start, token.end - token.start};
}

// An identifier name at a token that is one (kind_is_identifier_name):
// parse_identifier_name's common case, inline where member names are read.
inline IdentifierName read_identifier_name(Parser& parser) {
  const IdentifierName name{.span = parser.cur_span(), .name = token_name(parser)};
  parser.bump_any();
  return name;
}

// An identifier reference at an Ident token (not `await` or `yield`, whose
// use as a name is checked): parse_identifier_reference's common case, inline
// where most names are read.
inline IdentifierReference* read_plain_identifier_reference(Parser& parser) {
  IdentifierReference* reference = parser.build([&] {
    return IdentifierReference{
        .span = parser.cur_span(), .name = token_name(parser), .reference_id = 0};
  });
  parser.bump_any();
  return reference;
}

// A token that begins a leaf (is_leaf_start) read as the leaf: a plain
// name or a literal.
inline Expression read_leaf(Parser& parser) {
  return parser.at(Kind::Ident) ? Expression::from(read_plain_identifier_reference(parser))
                                : parser.parse_literal_expression();
}

// Parser::parse_binding_pattern with a plain name read in place: most
// parameters and declarators bind one. The name's level counts in the
// height measured (depth_peak) as the pattern's guard would have counted it.
inline BindingPattern binding_pattern(Parser& parser) {
  if (!parser.at(Kind::Ident) || parser.depth >= parser.peak_cap) {
    return parser.parse_binding_pattern();
  }
  parser.reach_depth_within_cap(parser.depth + 1);
  BindingIdentifier* name = parser.build([&] {
    return BindingIdentifier{.span = parser.cur_span(), .name = token_name(parser), .symbol_id = 0};
  });
  parser.bump_any();
  return BindingPattern::from(name);
}

// Whether the token after a primary expression may continue it.
inline bool may_continue_chain(Kind kind, bool is_ts) {
  switch (kind) {
    case Kind::Dot:
    case Kind::QuestionDot:
    case Kind::LBrack:
    case Kind::LParen:
    case Kind::NoSubstitutionTemplate:
    case Kind::TemplateHead:
      return true;
    case Kind::Bang:
    case Kind::LAngle:
    case Kind::ShiftLeft:
      return is_ts;
    default:
      return false;
  }
}

// may_continue_chain without `(`: the tokens at which parse_member_chain
// may take a link (at any other it returns at once).
inline bool may_continue_chain_without_call(Kind kind, bool is_ts) {
  return kind != Kind::LParen && may_continue_chain(kind, is_ts);
}

// Member accesses, calls and optional links after a primary expression.
[[gnu::noinline]] Expression parse_left_hand_side_rest(Parser& parser, std::uint32_t start,
                                                       Expression expression,
                                                       std::uint32_t head_height);

// Parser::parse_left_hand_side_expression, inline in the binary layer, which
// reads most operands: a name or a literal takes no frame of its own.
inline Expression left_hand_side_expression(Parser& parser) {
  const std::uint32_t start = parser.cur_start();
  if (parser.at(Kind::Ident)) {
    // A name raises no height: the chain after it starts at height 0,
    // without a probe.
    const Expression name = Expression::from(read_plain_identifier_reference(parser));
    if (!may_continue_chain(parser.token.kind, parser.is_ts)) return name;
    return parse_left_hand_side_rest(parser, start, name, 0);
  }
  HeightProbe head(parser);
  Expression expression = parser.parse_primary_expression();
  if (!may_continue_chain(parser.token.kind, parser.is_ts)) return expression;
  return parse_left_hand_side_rest(parser, start, expression, head.height());
}

// The first tokens of the leaves that an assignment expression reads in
// place: a plain name, a string, a number, a boolean or null (each read
// without raising the nesting height).
inline bool is_leaf_start(Kind kind) {
  switch (kind) {
    case Kind::Ident:
    case Kind::Str:
    case Kind::True:
    case Kind::False:
    case Kind::Null:
      return true;
    default:
      return kind_is_number(kind);
  }
}

// The tokens that end an assignment expression made of a leaf: no operator,
// member access, call, arrow or conditional continues it.
inline bool ends_expression_after_leaf(Kind kind) {
  switch (kind) {
    case Kind::Comma:
    case Kind::RParen:
    case Kind::Semicolon:
    case Kind::RBrack:
    case Kind::RCurly:
    case Kind::Colon:
      return true;
    default:
      return false;
  }
}

// Binding power of a binary operator token; 0 for every other token. A
// larger number binds tighter.
inline constexpr std::uint8_t PRECEDENCE_COALESCE = 6;
inline constexpr std::uint8_t PRECEDENCE_RELATIONAL = 13;
inline constexpr std::uint8_t PRECEDENCE_EXPONENTIAL = 17;

inline std::uint8_t binary_precedence(Kind kind) {
  switch (kind) {
    case Kind::Question2:
      return PRECEDENCE_COALESCE;
    case Kind::Pipe2:
      return 7;
    case Kind::Amp2:
      return 8;
    case Kind::Pipe:
      return 9;
    case Kind::Caret:
      return 10;
    case Kind::Amp:
      return 11;
    case Kind::Eq2:
    case Kind::Neq:
    case Kind::Eq3:
    case Kind::Neq2:
      return 12;
    case Kind::LAngle:
    case Kind::RAngle:
    case Kind::LtEq:
    case Kind::GtEq:
    case Kind::Instanceof:
    case Kind::In:
    case Kind::As:
    case Kind::Satisfies:
      return PRECEDENCE_RELATIONAL;
    case Kind::ShiftLeft:
    case Kind::ShiftRight:
    case Kind::ShiftRight3:
      return 14;
    case Kind::Plus:
    case Kind::Minus:
      return 15;
    case Kind::Star:
    case Kind::Slash:
    case Kind::Percent:
      return 16;
    case Kind::Star2:
      return PRECEDENCE_EXPONENTIAL;
    default:
      return 0;
  }
}

// The operators after the first operand `left` (starting at `start`, its
// subtree `left_height` high), by precedence climbing.
[[gnu::noinline]] Expression parse_binary_operators(Parser& parser, std::uint32_t start,
                                                    std::uint8_t min_precedence, Expression left,
                                                    std::uint32_t left_height);

// `operand++` or `operand--`, the operator current.
[[gnu::noinline]] Expression parse_postfix_update(Parser& parser, std::uint32_t start,
                                                  Expression operand);

// parse_binary_expression(min_precedence) where the first token, which
// begins a leaf (is_leaf_start) without annotation comments, has been read
// already as `leaf`.
inline Expression binary_expression_after_leaf(Parser& parser, std::uint32_t start,
                                               Expression leaf, std::uint8_t min_precedence) {
  // As in parse_binary_expression; reading a leaf raises no height, so the
  // probes measure the same from here.
  HeightProbe head(parser);
  Expression left = leaf;
  if (may_continue_chain(parser.token.kind, parser.is_ts)) {
    left = parse_left_hand_side_rest(parser, start, left, 0);
  }
  if ((parser.at(Kind::Plus2) || parser.at(Kind::Minus2)) && !parser.token.is_on_new_line) {
    left = parse_postfix_update(parser, start, left);
  }
  if (binary_precedence(parser.token.kind) == 0) return left;
  return parse_binary_operators(parser, start, min_precedence, left, head.height());
}

// The next token, read by the lexer alone.
inline Token peek_token(Parser& parser) {
  KeepAnnotationFlags keep(parser);
  return parser.lexer.lookahead();
}

// The tokens that begin a unary operator (rather than an update or a
// left-hand-side expression): `<` only where it cannot begin JSX.
inline bool is_unary_operator_start(Kind kind, bool jsx) {
  switch (kind) {
    case Kind::Await:
    case Kind::Delete:
    case Kind::Typeof:
    case Kind::Void:
    case Kind::Bang:
    case Kind::Minus:
    case Kind::Plus:
    case Kind::Tilde:
      return true;
    case Kind::LAngle:
      return !jsx;
    default:
      return false;
  }
}

// A call, a member expression or a non-null assertion becomes the element
// of a ChainExpression with `span`; any other expression is returned as is.
Expression map_to_chain_expression(Allocator& allocator, Span span, Expression expression);

}  // namespace zyf
