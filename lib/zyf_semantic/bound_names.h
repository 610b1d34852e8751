// The binding identifiers of a binding pattern in source order: an object
// pattern's property values then its rest, an array pattern's elements
// (holes skipped) then its rest, an assignment pattern's left side.
#pragma once

#include "zyf_ast/ast.h"

namespace zyf {

template <class Visit>
void for_each_binding(const BindingPattern& pattern, Visit&& visit) {
  switch (pattern.tag) {
    case BindingPatternTag::BindingIdentifier:
      visit(*pattern.as_binding_identifier());
      return;
    case BindingPatternTag::ObjectPattern: {
      ObjectPattern& object = *pattern.as_object_pattern();
      for (BindingProperty& property : object.properties) for_each_binding(property.value, visit);
      if (object.rest.get() != nullptr) for_each_binding(object.rest->argument, visit);
      return;
    }
    case BindingPatternTag::ArrayPattern: {
      ArrayPattern& array = *pattern.as_array_pattern();
      for (BindingPattern& element : array.elements) {
        if (!element.is_absent()) for_each_binding(element, visit);
      }
      if (array.rest.get() != nullptr) for_each_binding(array.rest->argument, visit);
      return;
    }
    case BindingPatternTag::AssignmentPattern:
      for_each_binding(pattern.as_assignment_pattern()->left, visit);
      return;
    default:
      return;
  }
}

}  // namespace zyf
