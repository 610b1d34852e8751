// Hooks of patterns and parameters: the outermost pattern of a declarator
// or catch clause, which takes its annotation from the node around it; the
// shapes of a formal parameter; the rest parameter's span; and the value of
// a shorthand property in a destructuring assignment.
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

namespace {

// The pattern's span, widened over its annotation.
Span merged_span(Span pattern, const ArenaBox<TSTypeAnnotation>& annotation) {
  return annotation.get() == nullptr ? pattern : Span::merge(pattern, annotation->span);
}

PatternOuter outer_of(const BindingPattern& pattern, const ArenaBox<TSTypeAnnotation>& annotation) {
  return PatternOuter{merged_span(pattern.span(), annotation), ArenaVec<Decorator>::none(),
                      annotation, false};
}

void write_decorators_ts(EstreeSerializer& s, const ArenaVec<Decorator>& decorators) {
  s.begin_array();
  std::uint64_t index = 0;
  for (const Decorator& d : decorators) {
    s.element(index++);
    serialize_decorator_ts(s, d);
  }
  s.end_array();
}

// {"type":"AssignmentPattern",[ts: decorators,] "left": <left>, "right":
// <initializer>, [ts: optional, typeAnnotation null,] span}.
template <class WriteLeft>
void write_assignment_pattern(EstreeSerializer& s, bool ts, const ArenaVec<Decorator>& decorators,
                              WriteLeft write_left, const Expression& right, bool optional,
                              Span span) {
  s.push_path();
  s.put("{\"type\":\"AssignmentPattern\"");
  if (ts) {
    s.set_key("decorators", 10);
    s.put(",\"decorators\":");
    write_decorators_ts(s, decorators);
  }
  s.set_key("left", 4);
  s.put(",\"left\":");
  write_left();
  s.set_key("right", 5);
  s.put(",\"right\":");
  if (ts) serialize_expression_ts(s, right);
  else serialize_expression_js(s, right);
  if (ts)
    s.put(optional ? ",\"optional\":true,\"typeAnnotation\":null"
                   : ",\"optional\":false,\"typeAnnotation\":null");
  s.end_node(span);
}

}  // namespace

void serialize_annotated_pattern_js(EstreeSerializer& s, const BindingPattern& id,
                                    const ArenaBox<TSTypeAnnotation>& type_annotation) {
  serialize_binding_pattern_annotated_js(s, id, outer_of(id, type_annotation));
}

void serialize_annotated_pattern_ts(EstreeSerializer& s, const BindingPattern& id,
                                    const ArenaBox<TSTypeAnnotation>& type_annotation) {
  serialize_binding_pattern_annotated_ts(s, id, outer_of(id, type_annotation));
}

void serialize_catch_parameter_js(EstreeSerializer& s, const CatchParameter& param) {
  if (param.is_absent()) s.put("null");
  else serialize_annotated_pattern_js(s, param.pattern, param.typeAnnotation);
}

void serialize_catch_parameter_ts(EstreeSerializer& s, const CatchParameter& param) {
  if (param.is_absent()) s.put("null");
  else serialize_annotated_pattern_ts(s, param.pattern, param.typeAnnotation);
}

void serialize_formal_parameter_js(EstreeSerializer& s, const FormalParameter& node) {
  // Decorators, modifiers, the annotation and `?` are not written; the
  // pattern keeps its own span.
  if (node.initializer.get() == nullptr) {
    serialize_binding_pattern_js(s, node.pattern);
    return;
  }
  write_assignment_pattern(
      s, false, node.decorators, [&] { serialize_binding_pattern_js(s, node.pattern); },
      *node.initializer, false, node.span);
}

void serialize_formal_parameter_ts(EstreeSerializer& s, const FormalParameter& node) {
  const Span pattern = node.pattern.span();
  const bool has_annotation = node.typeAnnotation.get() != nullptr;
  const bool property =
      node.accessibility != Accessibility::Absent || node.readonly || node.override;
  if (!property) {
    if (node.initializer.get() == nullptr) {
      // The pattern carries the decorators, the annotation and `?`; an
      // optional parameter spans the whole parameter.
      PatternOuter outer{node.optional ? node.span : merged_span(pattern, node.typeAnnotation),
                         node.decorators, node.typeAnnotation, node.optional};
      serialize_binding_pattern_annotated_ts(s, node.pattern, outer);
      return;
    }
    PatternOuter left = outer_of(node.pattern, node.typeAnnotation);
    write_assignment_pattern(
        s, true, node.decorators,
        [&] { serialize_binding_pattern_annotated_ts(s, node.pattern, left); }, *node.initializer,
        node.optional, node.span);
    return;
  }

  // A parameter property: TSParameterProperty around the inner parameter.
  s.push_path();
  s.put("{\"type\":\"TSParameterProperty\",\"accessibility\":");
  s.put(json_text(node.accessibility));
  s.set_key("decorators", 10);
  s.put(",\"decorators\":");
  write_decorators_ts(s, node.decorators);
  s.put(node.override ? ",\"override\":true" : ",\"override\":false");
  s.set_key("parameter", 9);
  s.put(",\"parameter\":");
  const std::uint32_t annotated_end = has_annotation ? node.typeAnnotation->span.end : pattern.end;
  if (node.initializer.get() != nullptr) {
    PatternOuter left{Span{pattern.start, annotated_end}, ArenaVec<Decorator>::none(),
                      node.typeAnnotation, false};
    // Ends where the parameter ends, so that a default in parentheses keeps
    // its `)` when parentheses are not preserved.
    const Span whole{pattern.start, node.span.end};
    write_assignment_pattern(
        s, true, ArenaVec<Decorator>::none(),
        [&] { serialize_binding_pattern_annotated_ts(s, node.pattern, left); }, *node.initializer,
        false, whole);
  } else {
    Span span = node.optional ? Span{pattern.start, has_annotation ? annotated_end : node.span.end}
                              : merged_span(pattern, node.typeAnnotation);
    PatternOuter outer{span, ArenaVec<Decorator>::none(), node.typeAnnotation, node.optional};
    serialize_binding_pattern_annotated_ts(s, node.pattern, outer);
  }
  s.put(node.readonly ? ",\"readonly\":true,\"static\":false"
                      : ",\"readonly\":false,\"static\":false");
  s.end_node(node.span);
}

Span rest_parameter_span(const FormalParameterRest& node) {
  return merged_span(node.rest.span, node.typeAnnotation);
}

namespace {

template <bool TS>
void write_shorthand_value(EstreeSerializer& s, const AssignmentPropertyShorthand& node) {
  auto write_identifier = [&] {
    if (TS) serialize_identifier_reference_ts(s, node.binding);
    else serialize_identifier_reference_js(s, node.binding);
  };
  if (node.init.is_absent()) {
    write_identifier();
    return;
  }
  // `{a = 1} = x`: the default makes an AssignmentPattern over the whole
  // property.
  write_assignment_pattern(s, TS, ArenaVec<Decorator>::none(), write_identifier, node.init, false,
                           node.span);
}

}  // namespace

void serialize_shorthand_property_value_js(EstreeSerializer& s,
                                           const AssignmentPropertyShorthand& node) {
  write_shorthand_value<false>(s, node);
}

void serialize_shorthand_property_value_ts(EstreeSerializer& s,
                                           const AssignmentPropertyShorthand& node) {
  write_shorthand_value<true>(s, node);
}

}  // namespace zyf
