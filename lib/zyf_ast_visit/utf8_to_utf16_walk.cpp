// The hand-written visits of the span walk: exported classes, whose
// decorators may stand before the export keyword, and the shorthand
// properties and specifiers whose two names share one span, which is then
// converted once and copied. A copy is made only when the two spans were
// equal before conversion, so the result is the same as converting both.
#include "zyf_ast/ast.h"
#include "zyf_ast_visit/utf8_to_utf16.h"

namespace zyf {

namespace {

// The copy, or the conversion of `second` when it differs from `first` as
// it was.
inline void convert_second(Utf16OffsetConverter& c, Span first_before, const Span& first,
                           Span& second) {
  if (second == first_before) {
    second = first;
  } else {
    c.convert_span(second);
  }
}

}  // namespace

void Utf16OffsetConverter::visit_exported_class(Span& export_span, Class& node) {
  // Source order: decorators before `export`, the export's start, the
  // class's start, the decorators after `export`, the rest of the class.
  const std::uint32_t export_start = export_span.start;
  bool starts_done = false;
  for (Decorator& decorator : node.decorators) {
    if (!starts_done && decorator.span.start > export_start) {
      convert(export_span.start);
      convert(node.span.start);
      starts_done = true;
    }
    visit_decorator(decorator);
  }
  if (!starts_done) {
    convert(export_span.start);
    convert(node.span.start);
  }
  // The rest of a class as the generated visit_class walks it; a new field
  // of Class must be walked here as well.
  static_assert(sizeof(Class) == 136, "walk the new field of Class here too");
  if (!node.id.is_absent()) visit_binding_identifier(node.id);
  if (node.typeParameters.get() != nullptr) {
    visit_ts_type_parameter_declaration(*node.typeParameters);
  }
  if (!node.superClass.is_absent()) visit_expression(node.superClass);
  if (node.superTypeArguments.get() != nullptr) {
    visit_ts_type_parameter_instantiation(*node.superTypeArguments);
  }
  for (TSClassImplements& item : node.implements) visit_ts_class_implements(item);
  visit_class_body(*node.body);
  convert(node.span.end);
  convert(export_span.end);
}

void Utf16OffsetConverter::visit_export_named_declaration(ExportNamedDeclaration& node) {
  if (node.declaration.is_class()) {
    return visit_exported_class(node.span, *node.declaration.as_class());
  }
  walk_export_named_declaration(node);
}

void Utf16OffsetConverter::visit_export_default_declaration(ExportDefaultDeclaration& node) {
  if (node.declaration.is_class_declaration()) {
    return visit_exported_class(node.span, *node.declaration.as_class_declaration());
  }
  if (node.declaration.is_class()) {
    return visit_exported_class(node.span, *node.declaration.as_class());
  }
  walk_export_default_declaration(node);
}

void Utf16OffsetConverter::visit_object_property(ObjectProperty& node) {
  // `{ a }`: the key and the value are the one identifier.
  if (node.shorthand && node.key.is_static_identifier() && node.value.is_identifier_reference()) {
    convert(node.span.start);
    Span& key = node.key.as_static_identifier()->span;
    const Span before = key;
    convert_span(key);
    convert_second(*this, before, key, node.value.as_identifier_reference()->span);
    convert(node.span.end);
    return;
  }
  walk_object_property(node);
}

void Utf16OffsetConverter::visit_binding_property(BindingProperty& node) {
  if (!node.shorthand || !node.key.is_static_identifier()) return walk_binding_property(node);
  Span& key = node.key.as_static_identifier()->span;
  if (node.value.is_binding_identifier()) {
    // `{ a }`: the key and the binding are the one identifier.
    convert(node.span.start);
    const Span before = key;
    convert_span(key);
    convert_second(*this, before, key, node.value.as_binding_identifier()->span);
    convert(node.span.end);
    return;
  }
  if (node.value.is_assignment_pattern()) {
    // `{ a = 1 }`: the key is the pattern's left identifier, which the
    // pattern converts.
    convert(node.span.start);
    AssignmentPattern& pattern = *node.value.as_assignment_pattern();
    const Span left_before = pattern.left.span();
    visit_assignment_pattern(pattern);
    convert_second(*this, left_before, pattern.left.span(), key);
    convert(node.span.end);
    return;
  }
  walk_binding_property(node);
}

void Utf16OffsetConverter::visit_import_specifier(ImportSpecifier& node) {
  // `import { a }`: two records, often with one span.
  convert(node.span.start);
  const Span before = node.imported.span();
  visit_module_export_name(node.imported);
  convert_second(*this, before, node.imported.span(), node.local.span);
  convert(node.span.end);
}

void Utf16OffsetConverter::visit_export_specifier(ExportSpecifier& node) {
  // `export { a }`: the local name first, then the exported one.
  convert(node.span.start);
  const Span before = node.local.span();
  visit_module_export_name(node.local);
  convert_second(*this, before, node.local.span(), node.exported.span());
  convert(node.span.end);
}

}  // namespace zyf
