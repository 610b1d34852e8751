// TypeScript types, loosest level first: function and constructor types,
// unions and conditional types; intersections; type operators and the
// postfix forms `T[]`, `T[K]`, `T?` and `T!`. Primary types are in
// primary_types.cpp.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/nesting.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/replay.h"
#include "zyf_parser/ts/ts_internal.h"

namespace zyf {

using ts::ContextScope;

namespace {

// A union or an intersection of the members parsed so far; `first` is
// already parsed and `separator` is current.
template <class Node>
[[gnu::noinline]] TSType parse_ts_type_list_of(Parser& p, std::uint32_t start, TSType first, Kind separator,
                             TSType (Parser::*member)()) {
  ArenaVec<TSType> types = p.new_vec<TSType>();
  types.push(first);
  while (p.at(separator)) {
    p.advance(separator);
    types.push((p.*member)());
  }
  return TSType::from(p.build([&] { return Node{.span = p.end_span(start), .types = types}; }));
}

}  // namespace

namespace {

// At `(`: does a function type start here? Runs ahead and comes back.
[[gnu::noinline]] bool is_function_type_at_paren(Parser& p) {
  return p.lookahead([&] { return p.is_ts_function_type_after_paren(); });
}

// `extends U ? X : Y` after the check type `check` that starts at `start`.
[[gnu::noinline]] TSType parse_conditional_rest(Parser& p, std::uint32_t start, TSType check) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  ContextScope scope(p);
  p.advance(Kind::Extends);
  p.set_context(ParserContext::DisallowConditionalTypes, true);
  TSType extends_type = p.parse_ts_type();
  if (!p.at(Kind::Question)) p.set_expect_error(Kind::Question);
  const Span question = p.cur_span();
  p.advance(Kind::Question);
  p.set_context(ParserContext::DisallowConditionalTypes, false);
  TSType true_type = p.parse_ts_type();
  if (!p.at(Kind::Colon)) {
    p.set_fatal_error(
        diagnostics::expect_conditional_colon(kind_to_str(p.cur_kind()), p.cur_span(), question));
  }
  p.advance(Kind::Colon);
  TSType false_type = p.parse_ts_type();
  return TSType::from(p.build([&] {
    return TSConditionalType{.span = p.end_span(start),
                             .checkType = check,
                             .extendsType = extends_type,
                             .trueType = true_type,
                             .falseType = false_type,
                             .scope_id = 0};
  }));
}

}  // namespace

namespace {

// A type as a unit that replays take over (see Replay).
[[gnu::noinline]] TSType parse_type_unit(Parser& p) {
  return parse_unit<TSType>(p, ReplayUnit::Type, [&] { return p.parse_ts_type_level(); });
}

}  // namespace

TSType Parser::parse_ts_type() {
  if (replaying) [[unlikely]] return parse_type_unit(*this);
  return parse_ts_type_level();
}

TSType Parser::parse_ts_type_level() {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<TSType>();
  const std::uint32_t start = cur_start();
  TSType result;
  switch (cur_kind()) {
    case Kind::Pipe: {
      advance(Kind::Pipe);
      TSType first = parse_ts_intersection_type();
      result = parse_ts_type_list_of<TSUnionType>(*this, start, first, Kind::Pipe,
                                                  &Parser::parse_ts_intersection_type);
      break;
    }
    case Kind::New:
    case Kind::LessThan:
      return parse_ts_function_or_constructor_type();
    case Kind::Abstract:
      if (lexer.lookahead().kind == Kind::New) return parse_ts_function_or_constructor_type();
      [[fallthrough]];
    default:
      if (at(Kind::LParen) && is_function_type_at_paren(*this)) {
        return parse_ts_function_or_constructor_type();
      }
      result = parse_ts_intersection_type();
      if (at(Kind::Pipe)) {
        result = parse_ts_type_list_of<TSUnionType>(*this, start, result, Kind::Pipe,
                                                    &Parser::parse_ts_intersection_type);
      }
      break;
  }
  if (in_context(ParserContext::DisallowConditionalTypes) || !at(Kind::Extends) ||
      token.is_on_new_line) {
    return result;
  }
  return parse_conditional_rest(*this, start, result);
}

bool Parser::is_ts_function_type_after_paren() {
  ContextScope scope(*this);
  advance(Kind::LParen);
  if (at(Kind::RParen) || at(Kind::Ellipsis)) return true;
  parse_class_element_modifiers(false, false);
  const Kind kind = cur_kind();
  if (kind == Kind::Ident || kind == Kind::This || ts::is_contextual_keyword_before_yield(kind)) {
    advance(kind);
  } else if (kind == Kind::LBrack || kind == Kind::LCurly) {
    const std::size_t errors_before = lexer.errors.size() + errors.size();
    if (kind == Kind::LBrack) {
      parse_array_pattern();
    } else {
      parse_object_pattern();
    }
    if (is_list_end(cur_kind()) || has_fatal_error() ||
        lexer.errors.size() + errors.size() != errors_before) {
      return false;
    }
  } else {
    return false;
  }
  switch (cur_kind()) {
    case Kind::Colon:
    case Kind::Comma:
    case Kind::Assign:
    case Kind::Question:
      return true;
    case Kind::RParen:
      advance(Kind::RParen);
      return at(Kind::Arrow);
    default:
      return false;
  }
}

TSType Parser::parse_ts_function_or_constructor_type() {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<TSType>();
  const std::uint32_t start = cur_start();
  bool abstract = false;
  const bool constructor = at(Kind::New) || at(Kind::Abstract);
  if (constructor) {
    if (at(Kind::Abstract)) {
      abstract = true;
      advance(Kind::Abstract);
    }
    expect(Kind::New);
  }
  ArenaBox<TSTypeParameterDeclaration> type_parameters = parse_ts_type_parameters();
  FormalParametersResult params =
      parse_formal_parameters(FunctionKind::Declaration, FormalParameterKind::Signature);
  if (!at(Kind::Arrow)) set_expect_error(Kind::Arrow);
  advance(Kind::Arrow);
  ArenaBox<TSTypeAnnotation> return_type = parse_ts_return_type();
  if (!constructor) {
    return TSType::from(build([&] {
      return TSFunctionType{.span = end_span(start),
                            .typeParameters = type_parameters,
                            .this_param = params.this_param,
                            .params = params.params,
                            .returnType = return_type,
                            .scope_id = 0};
    }));
  }
  if (params.this_param) push_error(diagnostics::constructor_this_parameter(params.this_param->span));
  return TSType::from(build([&] {
    return TSConstructorType{.span = end_span(start),
                             .typeParameters = type_parameters,
                             .params = params.params,
                             .returnType = return_type,
                             .scope_id = 0,
                             .abstract = abstract};
  }));
}

TSType Parser::parse_ts_intersection_type() {
  const std::uint32_t start = cur_start();
  if (at(Kind::Amp)) {
    advance(Kind::Amp);
    TSType first = parse_ts_type_operator();
    return parse_ts_type_list_of<TSIntersectionType>(*this, start, first, Kind::Amp,
                                                     &Parser::parse_ts_type_operator);
  }
  TSType first = parse_ts_type_operator();
  if (!at(Kind::Amp)) return first;
  return parse_ts_type_list_of<TSIntersectionType>(*this, start, first, Kind::Amp,
                                                   &Parser::parse_ts_type_operator);
}

namespace {

// `keyof T`, `unique T`, `readonly T`, after which `keyword` is current.
[[gnu::noinline]] TSType parse_type_operator_keyword(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  const std::uint32_t start = p.cur_start();
  const Kind keyword = p.cur_kind();
  const Span keyword_span = p.cur_span();
  p.advance(keyword);
  TSType operand = p.parse_ts_type_operator();
  TSTypeOperatorKind op = keyword == Kind::KeyOf    ? TSTypeOperatorKind::Keyof
                          : keyword == Kind::Unique ? TSTypeOperatorKind::Unique
                                                    : TSTypeOperatorKind::Readonly;
  if (op == TSTypeOperatorKind::Readonly && !operand.is_ts_array_type() &&
      !operand.is_ts_tuple_type()) {
    p.push_error(diagnostics::readonly_on_non_array_type(keyword_span));
  }
  return TSType::from(p.build([&] {
    return TSTypeOperator{.span = p.end_span(start), .typeAnnotation = operand, .operator_ = op};
  }));
}

// `infer U` and `infer U extends C`.
[[gnu::noinline]] TSType parse_infer_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  const bool constraint_kept_always = p.in_context(ParserContext::DisallowConditionalTypes);
  p.advance(Kind::Infer);
  BindingIdentifier name = p.parse_binding_identifier();
  TSType constraint = TSType::absent();
  if (p.at(Kind::Extends)) {
    ParserCheckpoint cp = p.checkpoint();
    {
      ContextScope scope(p);
      p.advance(Kind::Extends);
      p.set_context(ParserContext::DisallowConditionalTypes, true);
      constraint = p.parse_ts_type();
    }
    if (constraint_kept_always || !p.at(Kind::Question)) {
      p.commit(std::move(cp));
    } else {
      // `extends` belongs to the enclosing conditional type.
      p.rewind(std::move(cp));
      constraint = TSType::absent();
    }
  }
  TSTypeParameter* parameter = p.build([&] {
    return TSTypeParameter{.span = p.end_span(name.span.start),
                           .name = name,
                           .constraint = constraint,
                           .default_ = TSType::absent(),
                           .in_ = false,
                           .out_ = false,
                           .const_ = false};
  });
  return TSType::from(p.build([&] {
    return TSInferType{.span = p.end_span(start),
                       .typeParameter = ArenaBox<TSTypeParameter>{parameter}};
  }));
}

// At a `?` after a type: is it the postfix `T?` (true, consumed), or the
// `?` of a conditional type (false, left)?
[[gnu::noinline]] bool eat_postfix_question(Parser& p) {
  ParserCheckpoint cp = p.checkpoint();
  p.advance(Kind::Question);
  if (p.is_start_of_ts_type(false)) {
    p.rewind(std::move(cp));
    return false;
  }
  p.commit(std::move(cp));
  return true;
}

}  // namespace

TSType Parser::parse_ts_type_operator() {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder<TSType>();
  switch (cur_kind()) {
    case Kind::KeyOf:
    case Kind::Unique:
    case Kind::Readonly:
      return parse_type_operator_keyword(*this);
    case Kind::Infer:
      return parse_infer_type(*this);
    default:
      break;
  }

  const std::uint32_t start = cur_start();
  ContextScope scope(*this);
  set_context(ParserContext::DisallowConditionalTypes, false);
  HeightProbe head(*this);
  TSType type = parse_ts_non_array_type();
  // `T[][]`, `T[K][K]` and `T!!` nest one node per postfix operator: a
  // chain built in this loop, counted against the limit link by link.
  ChainHeight chain(*this, head.height());
  while (!token.is_on_new_line && !has_fatal_error()) {
    std::uint32_t levels = 1;
    switch (cur_kind()) {
      case Kind::Question:
        if (!eat_postfix_question(*this)) return type;
        type = TSType::from(build([&] {
          return TSJSDocNullableType{
              .span = end_span(start), .typeAnnotation = type, .postfix = true};
        }));
        break;
      case Kind::LBrack:
        advance(Kind::LBrack);
        if (is_start_of_ts_type(false)) {
          HeightProbe index_height(*this);
          TSType index = parse_ts_type();
          levels = index_height.height();
          expect(Kind::RBrack);
          type = TSType::from(build([&] {
            return TSIndexedAccessType{
                .span = end_span(start), .objectType = type, .indexType = index};
          }));
        } else {
          expect(Kind::RBrack);
          type = TSType::from(
              build([&] { return TSArrayType{.span = end_span(start), .elementType = type}; }));
        }
        break;
      case Kind::Bang:
        advance(Kind::Bang);
        type = TSType::from(build([&] {
          return TSJSDocNonNullableType{
              .span = end_span(start), .typeAnnotation = type, .postfix = true};
        }));
        break;
      default:
        return type;
    }
    if (!chain.grow(levels)) break;
  }
  return type;
}

bool Parser::is_start_of_ts_type(bool in_start_of_parameter) {
  const Kind kind = cur_kind();
  if (ts::is_contextual_keyword_before_yield(kind) || kind_is_number(kind)) return true;
  switch (kind) {
    case Kind::Ident:
    case Kind::Break:
    case Kind::Import:
    case Kind::New:
    case Kind::This:
    case Kind::Typeof:
    case Kind::Void:
    case Kind::True:
    case Kind::False:
    case Kind::Null:
    case Kind::Amp:
    case Kind::Ellipsis:
    case Kind::LessThan:
    case Kind::LBrack:
    case Kind::LCurly:
    case Kind::Pipe:
    case Kind::Question:
    case Kind::Star:
    case Kind::Str:
    case Kind::NoSubstitutionTemplate:
    case Kind::TemplateHead:
      return true;
    case Kind::Function:
      return !in_start_of_parameter;
    case Kind::Minus:
      return !in_start_of_parameter && kind_is_number(lexer.lookahead().kind);
    case Kind::LParen:
      return !in_start_of_parameter && is_start_of_function_type();
    default:
      return false;
  }
}

}  // namespace zyf
