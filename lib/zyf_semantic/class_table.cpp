// The class table: classes, their named members and private-name uses.
#include "zyf_semantic/class_table.h"

namespace zyf {

// Each class gets one row in four parallel tables: its node, its named members, its private-name
// uses and its enclosing class. A declaration pushes onto all four together, so one id indexes
// them all. The parent is read from the current class before the new id replaces it. Filling in
// members starts with that declaration, and lookups then scan the class's members in source order.
ClassId ClassTable::declare_class(NodeId class_node) {
  const ClassId id = class_nodes.push(class_node);
  class_elements.emplace();
  private_refs.emplace();
  parent_class.push(current_class);
  current_class = id;
  return id;
}

void ClassTable::declare_class_elements(const ClassBody& body, NodeId class_node) {
  const ClassId id = declare_class(class_node);
  Elements& elements = class_elements[id];
  for (const zyf::ClassElement& element : body.body) {
    const PropertyKey* key = nullptr;
    ClassElementKind kind = ClassElementKind::None;
    bool is_static = false;
    switch (element.tag) {
      case ClassElementTag::MethodDefinition: {
        const MethodDefinition& m = *element.as_method_definition();
        const Function& f = *m.value;
        // Constructors and methods without a body get no element, so `f(): void; f() {}` yields a
        // single `f`.
        if (m.kind == MethodDefinitionKind::Constructor || f.body.get() == nullptr ||
            f.type == FunctionType::TSEmptyBodyFunctionExpression || f.declare) {
          continue;
        }
        // An accessor function also carries the Method bit: a getter is 16 | 2 = 18, a setter 8 |
        // 2 = 10.
        kind = m.kind == MethodDefinitionKind::Get
                   ? ClassElementKind::Getter | ClassElementKind::Method
               : m.kind == MethodDefinitionKind::Set
                   ? ClassElementKind::Setter | ClassElementKind::Method
                   : ClassElementKind::Method;
        key = &m.key;
        is_static = m.static_;
        break;
      }
      case ClassElementTag::PropertyDefinition: {
        const PropertyDefinition& p = *element.as_property_definition();
        kind = ClassElementKind::Property;
        key = &p.key;
        is_static = p.static_;
        break;
      }
      case ClassElementTag::AccessorProperty: {
        const AccessorProperty& p = *element.as_accessor_property();
        kind = ClassElementKind::Accessor;
        key = &p.key;
        is_static = p.static_;
        break;
      }
      default:
        continue;
    }
    std::optional<StaticName> name = static_name_or_private(*key);
    // A key without a statically known name can't be looked up by name, so it is left out.
    if (!name) continue;
    // Element indexes are stored as 32-bit numbers, which bounds the list.
    if (elements.size() >= 0xFFFFFFFFu) zyf_abort("assertion failed: idx <= Self::MAX");
    elements.push_back(ClassElement{std::move(*name), ast_enum_span(*key),
                                    key->tag == PropertyKeyTag::PrivateIdentifier, is_static,
                                    kind});
  }
}

FoundElements ClassTable::find_elements(ClassId id, std::string_view name, bool is_private) const {
  FoundElements found;
  const Elements& elements = class_elements[id];
  for (std::uint32_t i = 0; i < elements.size(); ++i) {
    const ClassElement& e = elements[i];
    if (e.is_private != is_private || e.name.view() != name) continue;
    found.ids[found.count++] = i;
    // A getter and a setter can share a name, so one method match keeps the scan going: `get a`,
    // `b`, `set a` gives ids {0, 2}. The array has room for two.
    if (found.count == 2 || has(e.kind, ClassElementKind::Accessor | ClassElementKind::Property))
      break;
  }
  return found;
}

}  // namespace zyf
