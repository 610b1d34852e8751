// Formal parameter lists of functions, methods, arrow functions and
// TypeScript signatures: the TypeScript `this` parameter, decorators and
// parameter properties, defaults, and the rest parameter.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/expression_internal.h"
#include "zyf_parser/js/statement_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The modifiers a TypeScript constructor parameter may carry: it is then a
// parameter property.
constexpr ModifierFlags PARAMETER_PROPERTY_FLAGS =
    ModifierFlags::ACCESSIBILITY | ModifierFlags::READONLY | ModifierFlags::OVERRIDE;

// `@expr` decorators in front of a parameter.
ArenaVec<Decorator> parse_parameter_decorators(Parser& p) {
  ArenaVec<Decorator> decorators = p.new_vec<Decorator>();
  while (p.at(Kind::At)) {
    const std::uint32_t start = p.cur_start();
    p.advance(Kind::At);
    ContextGuard context_guard(p);
    p.set_context(ParserContext::Decorator, true);
    Expression expression = p.parse_left_hand_side_expression();
    decorators.push(Decorator{.span = p.end_span(start), .expression = expression});
  }
  return decorators;
}

void check_parameter_modifiers(Parser& p, const Modifiers& modifiers, FunctionKind kind) {
  if (bits(modifiers.flags) == 0) return;
  if (!p.is_ts) {
    p.reject_parameter_modifiers_in_js(modifiers);
  } else if (kind == FunctionKind::ClassConstructor) {
    p.verify_parameter_modifiers(modifiers, PARAMETER_PROPERTY_FLAGS);
  } else {
    p.verify_parameter_modifiers(modifiers, ModifierFlags{});
  }
}

// TypeScript's `this` parameter, first in the list: what follows it is
// read as the first parameter, with or without a `,` between.
ArenaBox<TSThisParameter> parse_this_parameter(Parser& p) {
  const Span this_span = p.cur_span();
  p.advance(Kind::This);
  ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(p);
  ArenaBox<TSThisParameter> this_param{p.build([&] {
    return TSThisParameter{
        .span = p.end_span(this_span.start), .this_span = this_span, .typeAnnotation = annotation};
  })};
  p.eat(Kind::Comma);
  return this_param;
}

// `...pattern` with its type annotation; a `?` or an initializer after the
// pattern is reported and kept. The rest's span leaves the annotation out.
ArenaBox<FormalParameterRest> parse_rest_parameter(Parser& p) {
  const std::uint32_t start = p.cur_start();
  p.advance(Kind::Ellipsis);
  BindingPattern argument = p.parse_binding_pattern();
  if (p.is_ts && p.at(Kind::Question)) {
    p.push_error(diagnostics::optional_rest_parameter(p.cur_span()));
    p.advance(Kind::Question);
  }
  if (p.at(Kind::Assign)) {
    const std::uint32_t argument_start = argument.span().start;
    p.advance(Kind::Assign);
    Expression initializer = p.parse_assignment_expression_with_in();
    AssignmentPattern* pattern = p.build([&] {
      return AssignmentPattern{
          .span = p.end_span(argument_start), .left = argument, .right = initializer};
    });
    p.push_error(diagnostics::rest_element_initializer(pattern->span));
    argument = BindingPattern::from(pattern);
  }
  const Span span = p.end_span(start);
  ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(p);
  return ArenaBox<FormalParameterRest>{p.build([&] {
    return FormalParameterRest{.span = span,
                               .rest = BindingRestElement{.span = span, .argument = argument},
                               .typeAnnotation = annotation};
  })};
}

// One parameter other than the rest: decorators, modifiers (a parameter
// property in a TypeScript constructor), the pattern, `?`, its type and
// its default, appended to `items`.
void parse_parameter(Parser& p, ScratchList<FormalParameter>& items, FunctionKind kind,
                     bool decorators_allowed) {
  const std::uint32_t start = p.cur_start();
  ArenaVec<Decorator> decorators = parse_parameter_decorators(p);
  Modifiers modifiers = p.parse_class_element_modifiers(false, false);
  check_parameter_modifiers(p, modifiers, kind);
  BindingPattern pattern = binding_pattern(p);
  bool optional = false;
  if (p.is_ts && p.at(Kind::Question)) {
    optional = true;
    p.advance(Kind::Question);
  }
  ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(p);
  ArenaBox<Expression> initializer = ArenaBox<Expression>::none();
  if (p.at(Kind::Assign)) {
    p.advance(Kind::Assign);
    initializer = ArenaBox<Expression>{p.alloc(p.parse_assignment_expression_with_in())};
    if (optional) p.push_error(diagnostics::optional_parameter_initializer(pattern.span()));
  }
  if (has(modifiers.flags, PARAMETER_PROPERTY_FLAGS) && !pattern.is_binding_identifier()) {
    p.push_error(diagnostics::parameter_property_binding_pattern(p.end_span(start)));
  }
  if (!decorators_allowed) {
    for (const Decorator& decorator : decorators) {
      p.push_error(diagnostics::decorators_not_valid_here(decorator.span));
    }
  }
  items.build([&] {
    return FormalParameter{.span = p.end_span(start),
                           .decorators = decorators,
                           .pattern = pattern,
                           .typeAnnotation = annotation,
                           .initializer = initializer,
                           .optional = optional,
                           .accessibility = accessibility_of(modifiers),
                           .readonly = modifiers.contains(ModifierKind::Readonly),
                           .override = modifiers.contains(ModifierKind::Override)};
  });
}

}  // namespace

FormalParametersResult Parser::parse_formal_parameters(FunctionKind kind,
                                                       FormalParameterKind parameter_kind) {
  const Span open = cur_span();
  expect(Kind::LParen);
  ArenaBox<TSThisParameter> this_param = ArenaBox<TSThisParameter>::none();
  if (is_ts && at(Kind::This)) this_param = parse_this_parameter(*this);

  // The list after its items, at its `)`.
  const auto finish = [&](ArenaVec<FormalParameter> items, ArenaBox<FormalParameterRest> rest) {
    expect(Kind::RParen);
    return FormalParametersResult{
        this_param, ArenaBox<FormalParameters>{build([&] {
          return FormalParameters{
              .span = end_span(open.start), .items = items, .rest = rest, .kind = parameter_kind};
        })}};
  };
  // `()`, the list of many functions and methods, has nothing to collect.
  if (at(Kind::RParen)) {
    return finish(new_vec<FormalParameter>(), ArenaBox<FormalParameterRest>::none());
  }

  // Decorators on parameters belong to class methods and constructors.
  const bool decorators_allowed =
      is_ts && (kind == FunctionKind::ClassConstructor || kind == FunctionKind::ClassMethod);
  ScratchList<FormalParameter> items = scratch_list<FormalParameter>();
  ArenaBox<FormalParameterRest> rest = ArenaBox<FormalParameterRest>::none();
  // The rest with its annotation, where a parameter after it is reported.
  Span rest_extent{0, 0};
  parse_delimited_list(
      *this, Kind::RParen, open,
      [&] {
        if (rest) {
          set_fatal_error(diagnostics::rest_parameter_not_last(rest_extent));
        } else if (at(Kind::Ellipsis)) {
          const std::uint32_t start = cur_start();
          rest = parse_rest_parameter(*this);
          rest_extent = end_span(start);
        } else {
          parse_parameter(*this, items, kind, decorators_allowed);
        }
      },
      [&](Span comma) {
        if (rest && !in_context(ParserContext::Ambient)) {
          push_error(diagnostics::trailing_comma_not_allowed("A rest parameter or binding pattern",
                                                             comma));
        }
      });
  return finish(items.finish(allocator), rest);
}

}  // namespace zyf
