// The two class rules of JavaScript that are not about names: a class
// declaration needs a name unless it is the default export, and a class has
// at most one constructor implementation.
#include "zyf_semantic/checks.h"

namespace zyf::checks {

namespace {

// Where the `class` keyword starts: after the decorators and the modifiers
// that may precede it in the class's span.
std::uint32_t class_keyword_start(const SemanticBuilder& b, const Class& klass) {
  std::uint32_t start = klass.span.start;
  if (!klass.decorators.empty()) start = klass.decorators[klass.decorators.size() - 1].span.end;
  const std::size_t at = b.source_text.find("class", start);
  return at == std::string_view::npos || at >= klass.span.end ? klass.span.start
                                                              : static_cast<std::uint32_t>(at);
}

Span constructor_label(const MethodDefinition& method) {
  switch (method.key.tag) {
    case PropertyKeyTag::StaticIdentifier:
    case PropertyKeyTag::IdentifierReference:
    case PropertyKeyTag::StringLiteral:
      return method.key.span();
    default:
      return method.span;
  }
}

}  // namespace

void check_class_name_required(SemanticBuilder& b, const Class& klass) {
  if (klass.type != ClassType::ClassDeclaration || !klass.id.is_absent()) return;
  if (parent_of_current(b).kind == NodeKind::ExportDefaultDeclaration) return;
  const std::uint32_t start = class_keyword_start(b, klass);
  b.push_error(semantic::class_name_required(Span{start, start + 5}));
}

void check_duplicate_constructor(SemanticBuilder& b, const Class& klass) {
  const MethodDefinition* first = nullptr;
  for (const ClassElement& element : klass.body->body) {
    if (!element.is_method_definition()) continue;
    const MethodDefinition& method = *element.as_method_definition();
    if (method.kind != MethodDefinitionKind::Constructor || method.value->body.get() == nullptr)
      continue;
    if (first == nullptr) {
      first = &method;
      continue;
    }
    b.push_error(
        semantic::duplicate_constructor(constructor_label(*first), constructor_label(method)));
    return;
  }
}

}  // namespace zyf::checks
