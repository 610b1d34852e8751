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

namespace {

// Each level calls the next tighter one for its operands, so `keyof A[] & B | C` groups as
// `((keyof (A[])) & B) | C`.
TSType parse_ts_intersection_type(Parser& p);
TSType parse_ts_type_operator(Parser& p);

// At `(` of a type: do a parameter list and `=>` follow? Runs ahead.
bool is_ts_function_type_after_paren(Parser& p);
// Function and constructor types, from `<`, `(`, `new` or `abstract new`.
TSType parse_ts_function_or_constructor_type(Parser& p);
// parse_ts_type without replays: the loosest level of a type.
TSType parse_ts_type_level(Parser& p);

// A union or an intersection of the members parsed so far; `first` is
// already parsed and `separator` is current.
template <class Node>
[[gnu::noinline]] TSType parse_ts_type_list_of(Parser& p, std::uint32_t start, TSType first,
                                               Kind separator, TSType (*element)(Parser&)) {
  // `start` comes from the caller so that a leading separator falls inside the span. After a
  // leading `|` the loop may not run at all, and `| A` becomes a union with one member.
  ScratchList<TSType> types = p.scratch_list<TSType>();
  types.push(first);
  while (p.at(separator)) {
    p.advance(separator);
    types.push(element(p));
  }
  const ArenaVec<TSType> members = types.finish(p.allocator);
  return TSType::from(p.build([&] { return Node{.span = p.end_span(start), .types = members}; }));
}

// At `(`: does a function type start here? Runs ahead and comes back.
[[gnu::noinline]] bool is_function_type_at_paren(Parser& p) {
  return p.lookahead([&] { return is_ts_function_type_after_paren(p); });
}

// `extends U ? X : Y` after the check type `check` that starts at `start`.
[[gnu::noinline]] TSType parse_conditional_rest(Parser& p, std::uint32_t start, TSType check) {
  // Conditional types nest through their branches, so this frame counts against the depth limit as
  // well.
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  ContextGuard context_guard(p);
  p.advance(Kind::Extends);
  // With conditional types off, parse_ts_type stops before a further `extends` and leaves the `?`
  // for this function. In `A extends B ? C : D` it returns just `B`.
  p.set_context(ParserContext::DisallowConditionalTypes, true);
  TSType extends_type = p.parse_ts_type();
  if (!p.at(Kind::Question)) p.set_expect_error(Kind::Question);
  // Kept so that the error for a missing `:` can point back at the `?` it belongs to.
  const Span question = p.cur_span();
  p.advance(Kind::Question);
  // Both branches may be conditional types again, which is how `A extends B ? C : D extends E ? F
  // : G` nests its second condition in the false branch.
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

// A type as a unit that replays take over (see Replay).
[[gnu::noinline]] TSType parse_type_unit(Parser& p) {
  return parse_unit<TSType>(p, ReplayUnit::Type, [&] { return parse_ts_type_level(p); });
}

}  // namespace

TSType Parser::parse_ts_type() {
  // Outside a replay the level is parsed directly; during one it is passed to parse_unit as a
  // callback.
  if (replaying) [[unlikely]]
    return parse_type_unit(*this);
  return parse_ts_type_level(*this);
}

namespace {

TSType parse_ts_type_level(Parser& p) {
  DepthGuard guard(p);
  // Past the limit a placeholder is returned before any token is consumed, so callers still get a
  // value they can store in a node.
  if (guard.exceeded()) return p.placeholder<TSType>();
  const std::uint32_t start = p.cur_start();
  TSType result;
  switch (p.cur_kind()) {
    // A leading `|` makes a union even when a single member follows, whereas `A` without it is
    // returned unwrapped by the default case.
    case Kind::Pipe: {
      p.advance(Kind::Pipe);
      TSType first = parse_ts_intersection_type(p);
      result = parse_ts_type_list_of<TSUnionType>(p, start, first, Kind::Pipe,
                                                  parse_ts_intersection_type);
      break;
    }
    case Kind::New:
    case Kind::LessThan:
      // Returned at once, with no check for `|` or `extends` afterwards: the return type has
      // already taken them. `() => A | B` is a function that returns a union.
      return parse_ts_function_or_constructor_type(p);
    case Kind::Abstract:
      // `abstract` by itself may be the name of a type. Only a following `new` makes it a
      // constructor type, so one token is looked at without consuming it.
      if (p.lexer.lookahead().kind == Kind::New) return parse_ts_function_or_constructor_type(p);
      [[fallthrough]];
    default:
      // `(A | B)[]` and `(a: B) => C` both begin with `(`, so the parser has to run ahead to tell
      // them apart.
      if (p.at(Kind::LParen) && is_function_type_at_paren(p)) {
        return parse_ts_function_or_constructor_type(p);
      }
      result = parse_ts_intersection_type(p);
      if (p.at(Kind::Pipe)) {
        result = parse_ts_type_list_of<TSUnionType>(p, start, result, Kind::Pipe,
                                                    parse_ts_intersection_type);
      }
      break;
  }
  // The check type is everything read so far, so `A | B extends C ? X : Y` tests the whole union.
  // An `extends` on a new line does not continue the type.
  if (p.in_context(ParserContext::DisallowConditionalTypes) || !p.at(Kind::Extends) ||
      p.token.is_on_new_line) {
    return result;
  }
  return parse_conditional_rest(p, start, result);
}

bool is_ts_function_type_after_paren(Parser& p) {
  // This function consumes tokens freely and may be used only inside a lookahead, as
  // is_function_type_at_paren does.
  ContextGuard context_guard(p);
  p.advance(Kind::LParen);
  // `()` is not a type and `(...` can only begin a rest parameter, so neither needs the arrow to
  // be found.
  if (p.at(Kind::RParen) || p.at(Kind::Ellipsis)) return true;
  p.parse_class_element_modifiers(false, false);
  const Kind kind = p.cur_kind();
  if (kind == Kind::Ident || kind == Kind::This || ts::is_contextual_keyword_before_yield(kind)) {
    p.advance(kind);
  } else if (kind == Kind::LBrack || kind == Kind::LCurly) {
    // `({ a: B })` may be a type literal and not a pattern. Errors already present do not count;
    // only new ones from the lexer or the parser show that the pattern reading failed.
    const std::size_t errors_before = p.lexer.errors.size() + p.errors.size();
    if (kind == Kind::LBrack) {
      p.parse_array_pattern();
    } else {
      p.parse_object_pattern();
    }
    if (is_list_end(p.cur_kind()) || p.has_fatal_error() ||
        p.lexer.errors.size() + p.errors.size() != errors_before) {
      return false;
    }
  } else {
    return false;
  }
  // After the first name or pattern, `:`, `,`, `=` or `?` settles it as a parameter. `(A)` could
  // still be a parenthesized type, so there the `=>` decides. A `|`, as in `(A | B)`, means no.
  switch (p.cur_kind()) {
    case Kind::Colon:
    case Kind::Comma:
    case Kind::Assign:
    case Kind::Question:
      return true;
    case Kind::RParen:
      p.advance(Kind::RParen);
      return p.at(Kind::Arrow);
    default:
      return false;
  }
}

TSType parse_ts_function_or_constructor_type(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  const std::uint32_t start = p.cur_start();
  bool abstract = false;
  // Read before the keywords are consumed, as it later selects the node type.
  const bool constructor = p.at(Kind::New) || p.at(Kind::Abstract);
  if (constructor) {
    if (p.at(Kind::Abstract)) {
      abstract = true;
      p.advance(Kind::Abstract);
    }
    p.expect(Kind::New);
  }
  ArenaBox<TSTypeParameterDeclaration> type_parameters = p.parse_ts_type_parameters();
  FormalParametersResult params =
      p.parse_formal_parameters(FunctionKind::Declaration, FormalParameterKind::Signature);
  if (!p.at(Kind::Arrow)) p.set_expect_error(Kind::Arrow);
  // parse_ts_return_type works out the start of its span from the token just consumed, so nothing
  // may come between this advance and that call.
  p.advance(Kind::Arrow);
  ArenaBox<TSTypeAnnotation> return_type = p.parse_ts_return_type();
  if (!constructor) {
    return TSType::from(p.build([&] {
      return TSFunctionType{.span = p.end_span(start),
                            .typeParameters = type_parameters,
                            .this_param = params.this_param,
                            .params = params.params,
                            .returnType = return_type,
                            .scope_id = 0};
    }));
  }
  // A constructor type node has no field for `this`, so the parameter is reported and left out of
  // the node. A function type keeps it.
  if (params.this_param)
    p.push_error(diagnostics::constructor_this_parameter(params.this_param->span));
  return TSType::from(p.build([&] {
    return TSConstructorType{.span = p.end_span(start),
                             .typeParameters = type_parameters,
                             .params = params.params,
                             .returnType = return_type,
                             .scope_id = 0,
                             .abstract = abstract};
  }));
}

TSType parse_ts_intersection_type(Parser& p) {
  const std::uint32_t start = p.cur_start();
  // As with unions, a leading `&` always gives an intersection node, even with one member.
  if (p.at(Kind::Amp)) {
    p.advance(Kind::Amp);
    TSType first = parse_ts_type_operator(p);
    return parse_ts_type_list_of<TSIntersectionType>(p, start, first, Kind::Amp,
                                                     parse_ts_type_operator);
  }
  TSType first = parse_ts_type_operator(p);
  // Without a separator the operand is returned as it is, so a simple type gets no wrapper.
  if (!p.at(Kind::Amp)) return first;
  return parse_ts_type_list_of<TSIntersectionType>(p, start, first, Kind::Amp,
                                                   parse_ts_type_operator);
}

// `keyof T`, `unique T`, `readonly T`, after which `keyword` is current.
[[gnu::noinline]] TSType parse_type_operator_keyword(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  const std::uint32_t start = p.cur_start();
  const Kind keyword = p.cur_kind();
  const Span keyword_span = p.cur_span();
  p.advance(keyword);
  // The operand is read at the same level. This lets operators stack, as in `keyof readonly T[]`,
  // and takes in postfix forms first, so `readonly T[]` applies to the array and not to `T`.
  TSType operand = parse_ts_type_operator(p);
  TSTypeOperatorKind op = keyword == Kind::KeyOf    ? TSTypeOperatorKind::Keyof
                          : keyword == Kind::Unique ? TSTypeOperatorKind::Unique
                                                    : TSTypeOperatorKind::Readonly;
  // `readonly string[]` and `readonly [A, B]` pass, while `readonly string` is reported at the
  // keyword. The node is built either way.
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
  // True directly inside the `extends` clause of a conditional type. In `A extends infer U extends
  // C ? X : Y` the `?` belongs to the outer type, so the constraint `C` stays.
  const bool constraint_kept_always = p.in_context(ParserContext::DisallowConditionalTypes);
  p.advance(Kind::Infer);
  BindingIdentifier name = p.parse_binding_identifier();
  TSType constraint = TSType::absent();
  if (p.at(Kind::Extends)) {
    ParserCheckpoint cp = p.checkpoint();
    {
      ContextGuard context_guard(p);
      p.advance(Kind::Extends);
      // The constraint must stop before a `?` so that the test below can see it.
      p.set_context(ParserContext::DisallowConditionalTypes, true);
      constraint = p.parse_ts_type();
    }
    // Where conditional types are allowed, as within parentheses, `infer U extends C ? X : Y` is
    // itself a conditional type whose check type is `infer U`. The constraint was then only a
    // trial reading.
    if (constraint_kept_always || !p.at(Kind::Question)) {
      p.commit(std::move(cp));
    } else {
      // `extends` belongs to the enclosing conditional type.
      p.rewind(std::move(cp));
      // The tokens of the trial constraint will be read again as the `extends` type, so the
      // parameter must not keep it.
      constraint = TSType::absent();
    }
  }
  TSTypeParameter* parameter = p.build([&] {
    // The parameter's span starts at its name, while the span of the whole type starts at `infer`.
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
  // In `A extends B ? C : D` a type follows the `?`, so it is put back for the conditional type.
  // In `[A?]` a `]` follows and the `?` is a postfix.
  if (p.is_start_of_ts_type(false)) {
    p.rewind(std::move(cp));
    return false;
  }
  p.commit(std::move(cp));
  return true;
}

TSType parse_ts_type_operator(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded()) return p.placeholder<TSType>();
  // The prefix keywords are handled before the context flag is cleared below, because
  // parse_infer_type reads the flag of the enclosing type.
  switch (p.cur_kind()) {
    case Kind::KeyOf:
    case Kind::Unique:
    case Kind::Readonly:
      return parse_type_operator_keyword(p);
    case Kind::Infer:
      return parse_infer_type(p);
    default:
      break;
  }

  const std::uint32_t start = p.cur_start();
  ContextGuard context_guard(p);
  // Inside parentheses, brackets or type arguments a conditional type is allowed again, even
  // within an `extends` clause. The guard restores the flag for the caller.
  p.set_context(ParserContext::DisallowConditionalTypes, false);
  HeightProbe head(p);
  TSType type = p.parse_ts_non_array_type();
  // `T[][]`, `T[K][K]` and `T!!` nest one node per postfix operator: a
  // chain built in &p loop, counted against the limit link by link.
  ChainHeight chain(p, head.height());
  // A postfix has to be on the same line. Otherwise the `[` of an index signature on the line
  // after `a: T` would be taken as an index into `T`.
  while (!p.token.is_on_new_line && !p.has_fatal_error()) {
    // Most postfix operators add one level. An indexed access instead passes on the height of its
    // index type, which may be deeper than one.
    std::uint32_t levels = 1;
    switch (p.cur_kind()) {
      case Kind::Question:
        // The `?` is still current here, and the caller handling the conditional type will consume
        // it.
        if (!eat_postfix_question(p)) return type;
        type = TSType::from(p.build([&] {
          return TSJSDocNullableType{
              .span = p.end_span(start), .typeAnnotation = type, .postfix = true};
        }));
        break;
      case Kind::LBrack:
        p.advance(Kind::LBrack);
        // The token after `[` separates `T[K]` from `T[]`. The new node wraps the type so far, so
        // `T[][]` is an array of `T[]`.
        if (p.is_start_of_ts_type(false)) {
          HeightProbe index_height(p);
          TSType index = p.parse_ts_type();
          levels = index_height.height();
          p.expect(Kind::RBrack);
          type = TSType::from(p.build([&] {
            return TSIndexedAccessType{
                .span = p.end_span(start), .objectType = type, .indexType = index};
          }));
        } else {
          p.expect(Kind::RBrack);
          type = TSType::from(
              p.build([&] { return TSArrayType{.span = p.end_span(start), .elementType = type}; }));
        }
        break;
      case Kind::Bang:
        p.advance(Kind::Bang);
        type = TSType::from(p.build([&] {
          return TSJSDocNonNullableType{
              .span = p.end_span(start), .typeAnnotation = type, .postfix = true};
        }));
        break;
      default:
        return type;
    }
    // When the limit is reached the loop ends and the chain built so far is returned.
    if (!chain.grow(levels)) break;
  }
  return type;
}

}  // namespace

bool Parser::is_start_of_ts_type(bool in_start_of_parameter) {
  const Kind kind = cur_kind();
  // Contextual keywords are ordinary type names in most places, and a number is a literal type.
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
    // `&` here and `|` below count because intersections and unions accept a leading separator.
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
      // Only a negative number literal such as `-1` is a type, so the token after the minus is
      // checked without consuming it.
      return !in_start_of_parameter && kind_is_number(lexer.lookahead().kind);
    case Kind::LParen:
      return !in_start_of_parameter && is_start_of_function_type();
    default:
      return false;
  }
}

}  // namespace zyf
