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
    const ParserContext saved = p.context;
    p.set_context(ParserContext::Decorator, true);
    Expression expression = p.parse_left_hand_side_expression();
    p.context = saved;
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

}  // namespace

FormalParametersResult Parser::parse_formal_parameters(FunctionKind kind,
                                                       FormalParameterKind parameter_kind) {
  const Span open = cur_span();
  expect(Kind::LParen);

  ArenaBox<TSThisParameter> this_param = ArenaBox<TSThisParameter>::none();
  if (is_ts && at(Kind::This)) {
    const Span this_span = cur_span();
    advance(Kind::This);
    ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(*this);
    this_param = ArenaBox<TSThisParameter>{build([&] {
      return TSThisParameter{
          .span = end_span(this_span.start), .this_span = this_span, .typeAnnotation = annotation};
    })};
    // What follows is parsed as the first parameter, without a `,` before it.
    eat(Kind::Comma);
  }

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
  Span rest_extent{0, 0};
  const auto parse_parameter = [&] {
    if (rest) {
      set_fatal_error(diagnostics::rest_parameter_not_last(rest_extent));
      return;
    }

    const std::uint32_t start = cur_start();
    if (at(Kind::Ellipsis)) {
      advance(Kind::Ellipsis);
      BindingPattern argument = parse_binding_pattern();
      if (is_ts && at(Kind::Question)) {
        push_error(diagnostics::optional_rest_parameter(cur_span()));
        advance(Kind::Question);
      }
      if (at(Kind::Assign)) {
        const std::uint32_t argument_start = argument.span().start;
        advance(Kind::Assign);
        const ParserContext saved = context;
        set_context(ParserContext::In, true);
        Expression initializer = parse_assignment_expression(true);
        context = saved;
        AssignmentPattern* pattern = build([&] {
          return AssignmentPattern{
              .span = end_span(argument_start), .left = argument, .right = initializer};
        });
        push_error(diagnostics::rest_element_initializer(pattern->span));
        argument = BindingPattern::from(pattern);
      }
      const Span span = end_span(start);
      ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(*this);
      rest = ArenaBox<FormalParameterRest>{build([&] {
        return FormalParameterRest{.span = span,
                                   .rest = BindingRestElement{.span = span, .argument = argument},
                                   .typeAnnotation = annotation};
      })};
      rest_extent = end_span(start);
      return;
    }

    ArenaVec<Decorator> decorators = parse_parameter_decorators(*this);
    Modifiers modifiers = parse_class_element_modifiers(false, false);
    check_parameter_modifiers(*this, modifiers, kind);
    BindingPattern pattern = binding_pattern(*this);
    bool optional = false;
    if (is_ts && at(Kind::Question)) {
      optional = true;
      advance(Kind::Question);
    }
    ArenaBox<TSTypeAnnotation> annotation = optional_type_annotation(*this);
    ArenaBox<Expression> initializer = ArenaBox<Expression>::none();
    if (at(Kind::Assign)) {
      advance(Kind::Assign);
      const ParserContext saved = context;
      set_context(ParserContext::In, true);
      initializer = ArenaBox<Expression>{alloc(parse_assignment_expression(true))};
      context = saved;
      if (optional) push_error(diagnostics::optional_parameter_initializer(pattern.span()));
    }
    if (has(modifiers.flags, PARAMETER_PROPERTY_FLAGS) && !pattern.is_binding_identifier()) {
      push_error(diagnostics::parameter_property_binding_pattern(end_span(start)));
    }
    if (!decorators_allowed) {
      for (const Decorator& decorator : decorators) {
        push_error(diagnostics::decorators_not_valid_here(decorator.span));
      }
    }
    items.build([&] {
      return FormalParameter{.span = end_span(start),
                             .decorators = decorators,
                             .pattern = pattern,
                             .typeAnnotation = annotation,
                             .initializer = initializer,
                             .optional = optional,
                             .accessibility = accessibility_of(modifiers),
                             .readonly = modifiers.contains(ModifierKind::Readonly),
                             .override = modifiers.contains(ModifierKind::Override)};
    });
  };
  parse_delimited_list(*this, Kind::RParen, open, parse_parameter, [&](Span comma) {
    if (rest && !in_context(ParserContext::Ambient)) {
      push_error(diagnostics::trailing_comma_not_allowed("A rest parameter or binding pattern", comma));
    }
  });
  return finish(items.finish(allocator), rest);
}

}  // namespace zyf
