// Assignment targets from expressions: a left side is parsed as an ordinary
// expression (an array or object literal, a member expression, parentheses)
// and only becomes a target, or a destructuring pattern, once the `=` (or
// `in`/`of`, or `++`) after it is seen.
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

// These conversions call one another, so they are declared ahead: an element may hold a nested
// literal, which comes back in through Parser::expression_to_assignment_target. In `[{a: [b]}] =
// c` the walk goes array, object, property, array, and only then reaches the name `b`.
ArrayAssignmentTarget array_expression_to_assignment_target(Parser& p,
                                                            ArenaBox<ArrayExpression> array);
ObjectAssignmentTarget object_expression_to_assignment_target(Parser& p,
                                                              ArenaBox<ObjectExpression> object);
AssignmentProperty object_property_to_assignment_property(Parser& p,
                                                          ArenaBox<ObjectProperty> property);

// The expression inside any parentheses and TypeScript wrappers.
Expression innermost(Expression expression) {
  while (const Expression* inner = wrapped_expression(expression)) expression = *inner;
  return expression;
}

bool is_identifier_or_member(Expression expression) {
  switch (expression.tag) {
    case ExpressionTag::IdentifierReference:
    case ExpressionTag::ComputedMemberExpression:
    case ExpressionTag::StaticMemberExpression:
    case ExpressionTag::PrivateMemberExpression:
      return true;
    default:
      return false;
  }
}

// The argument of a rest element: a name or a member, or in an array
// pattern also a nested pattern.
void check_rest_argument(Parser& p, Expression argument, bool in_array) {
  // Wrappers are looked through, so `[...(a)] = b` passes as `[...a] = b` does. This only reports;
  // the caller goes on to convert the argument, and that conversion has errors of its own.
  const Expression inner = innermost(argument);
  if (is_identifier_or_member(inner)) return;
  // `[...[a, b]] = c` is legal, while `({...{a}} = c)` is not, which is why the caller says what
  // kind of literal it is converting.
  if (in_array && (inner.is_array_expression() || inner.is_object_expression())) return;
  p.push_error(diagnostics::invalid_rest_argument(inner.span()));
}

void check_rest_trailing_comma(Parser& p, std::uint32_t literal_start) {
  // The comma adds no element to the literal, so in `[...a,] = b` the spread is last by index and
  // passes the not-last test. The comma is found in a side table instead, keyed by the offset
  // where the literal starts.
  auto comma = p.trailing_commas.find(literal_start);
  if (comma != p.trailing_commas.end()) {
    p.push_error(diagnostics::trailing_comma_not_allowed("A rest parameter or binding pattern",
                                                         comma->second));
  }
}

// A nested target in parentheses that were not preserved: `[(a = 1)] = b`
// and `[([a])] = b` are errors, as they are when the parentheses are kept.
bool is_parenthesized_pattern(const Parser& p, Expression expression) {
  // The empty test comes first so that sources with no such parentheses skip the lookup. Entries
  // are keyed by node address, so the expression given here must refer to the very node the parser
  // built, not to a copy of it.
  return !p.parenthesized_patterns.empty() &&
         (expression.is_array_expression() || expression.is_object_expression() ||
          expression.is_assignment_expression()) &&
         p.parenthesized_patterns.contains(expression.node_address());
}

}  // namespace

// Only a bare array or object literal becomes a pattern. Everything else, parenthesized literals
// included, goes to the simple conversion, which rejects those. The literal branches do not pass
// call_target on, so what is allowed for `f() = 1` is not carried into `[f()] = 1`.
AssignmentTarget Parser::expression_to_assignment_target(Expression expression, bool call_target) {
  if (expression.is_array_expression()) {
    ArrayAssignmentTarget target = array_expression_to_assignment_target(
        *this, ArenaBox<ArrayExpression>{expression.as_array_expression()});
    return AssignmentTarget::from(alloc(target));
  }
  if (expression.is_object_expression()) {
    ObjectAssignmentTarget target = object_expression_to_assignment_target(
        *this, ArenaBox<ObjectExpression>{expression.as_object_expression()});
    return AssignmentTarget::from(alloc(target));
  }
  return AssignmentTarget::from(expression_to_simple_assignment_target(expression, call_target));
}

SimpleAssignmentTarget Parser::expression_to_simple_assignment_target(Expression expression,
                                                                      bool call_target) {
  // Each further pass removes one pair of parentheses, and the other cases return, so the loop
  // ends at the first node that is not a parenthesis. `((a)) = 1` takes three passes: two to
  // unwrap and one that returns the identifier `a`.
  for (;;) {
    switch (expression.tag) {
      case ExpressionTag::IdentifierReference:
        return SimpleAssignmentTarget::from(expression.as_identifier_reference());
      case ExpressionTag::ComputedMemberExpression:
        return SimpleAssignmentTarget::from(expression.as_computed_member_expression());
      case ExpressionTag::StaticMemberExpression:
        return SimpleAssignmentTarget::from(expression.as_static_member_expression());
      case ExpressionTag::PrivateMemberExpression:
        return SimpleAssignmentTarget::from(expression.as_private_member_expression());
      case ExpressionTag::ParenthesizedExpression: {
        // Parentheses never reach a target; around a pattern they are an error.
        const Expression inner = expression.as_parenthesized_expression()->expression;
        // Without this test the loop would unwrap `([a]) = 1` and fail in the default case, with
        // the error on `[a]` alone; here the span takes in the parentheses. For `(([a])) = 1` the
        // inner pair is reported, on the second pass.
        if (inner.is_array_expression() || inner.is_object_expression()) {
          return fatal_error<SimpleAssignmentTarget>(diagnostics::cannot_assign(expression.span()));
        }
        expression = inner;
        break;
      }
      case ExpressionTag::TSAsExpression:
      case ExpressionTag::TSSatisfiesExpression:
      case ExpressionTag::TSNonNullExpression:
      case ExpressionTag::TSTypeAssertion: {
        // `(a as T) = 1`: the wrapper itself is the target when a name or a
        // member lies inside it.
        if (!is_identifier_or_member(innermost(expression))) {
          return fatal_error<SimpleAssignmentTarget>(diagnostics::cannot_assign(expression.span()));
        }
        // The target refers to the wrapper node, so the type written there stays in the tree. The
        // inner `default` can only be a type assertion, since the outer case lets in just these
        // four tags.
        switch (expression.tag) {
          case ExpressionTag::TSAsExpression:
            return SimpleAssignmentTarget::from(expression.as_ts_as_expression());
          case ExpressionTag::TSSatisfiesExpression:
            return SimpleAssignmentTarget::from(expression.as_ts_satisfies_expression());
          case ExpressionTag::TSNonNullExpression:
            return SimpleAssignmentTarget::from(expression.as_ts_non_null_expression());
          default:
            return SimpleAssignmentTarget::from(expression.as_ts_type_assertion());
        }
      }
      case ExpressionTag::TSInstantiationExpression:
        return fatal_error<SimpleAssignmentTarget>(
            diagnostics::invalid_assignment_left(expression.span()));
      case ExpressionTag::CallExpression: {
        // Browsers run `f() = 1` in sloppy code, calling `f` and then
        // throwing a ReferenceError; never in a destructuring pattern, a
        // logical assignment, a `super()` call, TypeScript or a module.
        // Strict functions and classes inside a script are left to the
        // semantic analysis, which knows their directives.
        CallExpression* call = expression.as_call_expression();
        if (call_target && !is_ts && !source_type.is_module() && !call->callee.is_super()) {
          return SimpleAssignmentTarget::from(call);
        }
        return fatal_error<SimpleAssignmentTarget>(diagnostics::cannot_assign(expression.span()));
      }
      default:
        return fatal_error<SimpleAssignmentTarget>(diagnostics::cannot_assign(expression.span()));
    }
  }
}

namespace {

AssignmentElement expression_to_assignment_element(Parser& p, Expression expression) {
  // This test has to come before the one for assignments, or `[(a = 1)] = b` would be taken for
  // `a` with the default 1.
  if (is_parenthesized_pattern(p, expression)) [[unlikely]] {
    p.set_fatal_error(diagnostics::cannot_assign(expression.span()));
    return AssignmentElement::from(p.placeholder<SimpleAssignmentTarget>());
  }
  if (expression.is_assignment_expression()) {
    const AssignmentExpression* assignment = expression.as_assignment_expression();
    // `[a += 1] = b` reaches this point as an ordinary literal, but only a plain `=` gives a
    // default. The error does not stop the conversion: the element is still built with 1 as its
    // default.
    if (assignment->operator_ != AssignmentOperator::Assign) {
      p.push_error(diagnostics::default_value_operator(assignment->span));
    }
    // The left side already became a target when the inner assignment was parsed, so it is reused
    // as it stands. `[a = 1] = b` gives left `a` and right `1`.
    return AssignmentElement::from(p.build([&] {
      return AssignmentTargetWithDefault{
          .span = assignment->span, .left = assignment->left, .right = assignment->right};
    }));
  }
  return AssignmentElement::from(p.expression_to_assignment_target(expression));
}

// Elements keep their order, and the rest target is held apart from them. For `[a, , ...b] = c`
// the count is 3: index 0 pushes `a`, index 1 pushes an absent element, and index 2 is the spread,
// which is accepted as 2 + 1 equals 3. The result has two elements and a rest.
ArrayAssignmentTarget array_expression_to_assignment_target(Parser& p,
                                                            ArenaBox<ArrayExpression> array) {
  const ArenaVec<ArrayElement>& elements = array->elements;
  ArenaVec<AssignmentElement> targets = p.new_vec<AssignmentElement>();
  ArenaBox<AssignmentTargetRest> rest = ArenaBox<AssignmentTargetRest>::none();
  const std::uint32_t count = elements.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    const ArrayElement element = elements[i];
    if (element.is_elision()) {
      // A hole must take a slot, or later targets would move down and receive the wrong value: in
      // `[, a] = b` the name `a` takes the second one.
      targets.push(AssignmentElement::absent());
    } else if (element.is_spread_element()) {
      const SpreadElement* spread = element.as_spread_element();
      if (i + 1 != count) {
        return p.fatal_error<ArrayAssignmentTarget>(diagnostics::spread_not_last(spread->span));
      }
      check_rest_argument(p, spread->argument, true);
      if (is_parenthesized_pattern(p, spread->argument)) [[unlikely]] {
        return p.fatal_error<ArrayAssignmentTarget>(
            diagnostics::cannot_assign(spread->argument.span()));
      }
      AssignmentTarget argument = p.expression_to_assignment_target(spread->argument);
      rest = ArenaBox<AssignmentTargetRest>{p.build(
          [&] { return AssignmentTargetRest{.span = spread->span, .argument = argument}; })};
      check_rest_trailing_comma(p, array->span.start);
    } else {
      targets.push(expression_to_assignment_element(p, element.as_expression()));
    }
  }
  return ArrayAssignmentTarget{.span = array->span, .elements = targets, .rest = rest};
}

ObjectAssignmentTarget object_expression_to_assignment_target(Parser& p,
                                                              ArenaBox<ObjectExpression> object) {
  const ArenaVec<ObjectLiteralEntry>& properties = object->properties;
  ArenaVec<AssignmentProperty> targets = p.new_vec<AssignmentProperty>();
  ArenaBox<AssignmentTargetRest> rest = ArenaBox<AssignmentTargetRest>::none();
  const std::uint32_t count = properties.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    const ObjectLiteralEntry entry = properties[i];
    if (entry.is_spread_element()) {
      const SpreadElement* spread = entry.as_spread_element();
      if (i + 1 != count) {
        return p.fatal_error<ObjectAssignmentTarget>(diagnostics::spread_not_last(spread->span));
      }
      check_rest_argument(p, spread->argument, false);
      check_rest_trailing_comma(p, object->span.start);
      if (is_parenthesized_pattern(p, spread->argument)) [[unlikely]] {
        return p.fatal_error<ObjectAssignmentTarget>(
            diagnostics::cannot_assign(spread->argument.span()));
      }
      AssignmentTarget argument = p.expression_to_assignment_target(spread->argument);
      rest = ArenaBox<AssignmentTargetRest>{p.build(
          [&] { return AssignmentTargetRest{.span = spread->span, .argument = argument}; })};
    } else {
      targets.push(object_property_to_assignment_property(
          p, ArenaBox<ObjectProperty>{entry.as_object_property()}));
    }
  }
  return ObjectAssignmentTarget{.span = object->span, .properties = targets, .rest = rest};
}

AssignmentProperty object_property_to_assignment_property(Parser& p,
                                                          ArenaBox<ObjectProperty> property) {
  if (property->shorthand) {
    if (!property->key.is_static_identifier()) return p.unexpected<AssignmentProperty>();
    const IdentifierName* name = property->key.as_static_identifier();
    Expression init = Expression::absent();
    // `{a = 1}` was legal only as a pattern: the initialiser waited here.
    auto found = p.cover_initializer_index.find(property->span.start);
    // The table maps a property's start offset to a place in cover_initializers. In `({a = 1} =
    // b)` the property starts at offset 2, the lookup with 2 finds the initializer `1`, and it
    // becomes the default of `a`. A plain `{a}` finds nothing and `init` stays absent.
    if (found != p.cover_initializer_index.end()) {
      init = p.cover_initializers[found->second].second.initializer;
      // Only the index entry goes; the slot in cover_initializers stays, so the positions held by
      // the other entries remain right.
      p.cover_initializer_index.erase(found);
    }
    return AssignmentProperty::from(p.build([&] {
      return AssignmentPropertyShorthand{
          .span = property->span,
          .binding = IdentifierReference{.span = name->span, .name = name->name, .reference_id = 0},
          .init = init};
    }));
  }
  // A written-out value takes the same path as an array element, so `{a: b = 1}` gets a default
  // and `{a: [c]}` a nested pattern.
  AssignmentElement value = expression_to_assignment_element(p, property->value);
  return AssignmentProperty::from(p.build([&] {
    return AssignmentPropertyKeyed{.span = property->span,
                                   .key = property->key,
                                   .value = value,
                                   .computed = property->computed};
  }));
}

}  // namespace

}  // namespace zyf
