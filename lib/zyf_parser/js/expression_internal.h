// Helpers shared by the expression grammar's files: the annotation flags
// kept across look-aheads, readers of names and leaves, and small token
// classifications.
#pragma once

#include <array>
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
  if (token.escaped) [[unlikely]]
    return ArenaStr::from_source(parser.lexer.string_value(token));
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
// parameters and declarators bind one. Their readers (declaration.cpp,
// parameters.cpp) share it from here, inline, as they read one per name. The name's level counts in the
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
    case Kind::LessThan:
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

// The operators after the first operand `left` (starting at `start`, its
// subtree `left_height` high), by precedence climbing.
[[gnu::noinline]] Expression parse_binary_operators(Parser& parser, std::uint32_t start,
                                                    Precedence min_precedence, Expression left,
                                                    std::uint32_t left_height);

// `operand++` or `operand--`, the operator current.
[[gnu::noinline]] Expression parse_postfix_update(Parser& parser, std::uint32_t start,
                                                  Expression operand);

// parse_binary_expression(min_precedence) where the first token, which
// begins a leaf (is_leaf_start) without annotation comments, has been read
// already as `leaf`.
inline Expression binary_expression_after_leaf(Parser& parser, std::uint32_t start, Expression leaf,
                                               Precedence min_precedence) {
  // As in parse_binary_expression; reading a leaf raises no height, so the
  // probes measure the same from here.
  HeightProbe head(parser);
  Expression left = leaf;
  if (may_continue_chain(parser.token.kind, parser.is_ts)) {
    left = parse_left_hand_side_rest(parser, start, left, 0);
  }
  if ((parser.at(Kind::Increment) || parser.at(Kind::Decrement)) && !parser.token.is_on_new_line) {
    left = parse_postfix_update(parser, start, left);
  }
  if (binary_precedence(parser.token.kind) == Precedence::None) return left;
  return parse_binary_operators(parser, start, min_precedence, left, head.height());
}

// The next token, read by the lexer alone.
inline Token peek_token(Parser& parser) {
  KeepAnnotationFlags keep(parser);
  return parser.lexer.lookahead();
}

// The prefix operators of a unary expression: each token and the operator
// it applies. `await`, `++`/`--` and `<` begin other expressions.
struct UnaryOperatorToken {
  Kind kind;
  UnaryOperator op;
};
inline constexpr UnaryOperatorToken UNARY_OPERATOR_TOKENS[] = {
    {Kind::Delete, UnaryOperator::Delete},       {Kind::Typeof, UnaryOperator::Typeof},
    {Kind::Void, UnaryOperator::Void},           {Kind::Bang, UnaryOperator::LogicalNot},
    {Kind::Minus, UnaryOperator::UnaryNegation}, {Kind::Plus, UnaryOperator::UnaryPlus},
    {Kind::Tilde, UnaryOperator::BitwiseNot},
};

// For each kind, its unary operator plus one, or 0 where it applies none.
inline constexpr std::array<std::uint8_t, KIND_COUNT> UNARY_OPERATOR_BY_KIND = [] {
  std::array<std::uint8_t, KIND_COUNT> table{};
  for (const UnaryOperatorToken& entry : UNARY_OPERATOR_TOKENS) {
    table[kind_number(entry.kind)] = static_cast<std::uint8_t>(static_cast<int>(entry.op) + 1);
  }
  return table;
}();

inline bool is_unary_operator_token(Kind kind) {
  return UNARY_OPERATOR_BY_KIND[kind_number(kind)] != 0;
}

// The operator of a token for which is_unary_operator_token holds.
inline UnaryOperator unary_operator(Kind kind) {
  return static_cast<UnaryOperator>(UNARY_OPERATOR_BY_KIND[kind_number(kind)] - 1);
}

inline UpdateOperator update_operator(Kind kind) {
  return kind == Kind::Increment ? UpdateOperator::Increment : UpdateOperator::Decrement;
}

// The tokens that begin a unary expression (rather than an update or a
// left-hand-side expression): `<` only where it cannot begin JSX.
inline bool is_unary_operator_start(Kind kind, bool jsx) {
  return is_unary_operator_token(kind) || kind == Kind::Await || (kind == Kind::LessThan && !jsx);
}

// A call, a member expression or a non-null assertion becomes the element
// of a ChainExpression with `span`; any other expression is returned as is.
Expression map_to_chain_expression(Allocator& allocator, Span span, Expression expression);

}  // namespace zyf
