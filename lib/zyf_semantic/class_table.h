// The classes of one build and their named members, the uses of private
// names inside each class, and which class encloses which.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zyf_ast/ast.h"
#include "zyf_index/heap_allocator.h"
#include "zyf_index/index_vec.h"
#include "zyf_semantic/flags.h"

namespace zyf {

enum class ClassElementKind : std::uint8_t {
  None = 0,
  Accessor = 1,
  Method = 2,
  Property = 4,
  Setter = 8,
  Getter = 16,
};
ZYF_BIT_FLAGS(ClassElementKind)

struct PrivateNameReference {
  // Indexes into the class's elements: at most a getter and a setter.
  std::array<std::uint32_t, 2> element_ids;
  std::uint8_t element_count;
  std::string_view name;
  Span span;
  NodeId node;
};

// At most two element indexes.
struct FoundElements {
  std::array<std::uint32_t, 2> ids{};
  std::uint8_t count = 0;
};

class ClassTable {
 public:
  // A named member (the tree's own ClassElement is the member's node).
  struct ClassElement {
    StaticName name;  // a private name without its #
    Span span;        // the key's
    bool is_private;
    bool is_static;
    ClassElementKind kind;
  };
  using Elements = std::vector<ClassElement, HeapAllocator<ClassElement>>;
  using PrivateRefs = std::vector<PrivateNameReference, HeapAllocator<PrivateNameReference>>;

  IndexVec<ClassId, NodeId> class_nodes;
  IndexVec<ClassId, Elements> class_elements;
  IndexVec<ClassId, PrivateRefs> private_refs;
  // The enclosing class of a nested class.
  IndexVec<ClassId, std::optional<ClassId>> parent_class;
  std::optional<ClassId> current_class;

  std::uint32_t size() const { return class_nodes.size(); }

  // Appends a class (its parent the current class) and makes it current.
  ClassId declare_class(NodeId class_node);
  // declare_class for the class owning the body, then its named members.
  void declare_class_elements(const ClassBody& body, NodeId class_node);
  // The current class's elements with this name and privacy, in order,
  // stopping after the second or after a field or accessor property.
  FoundElements find_elements(ClassId id, std::string_view name, bool is_private) const;
};

}  // namespace zyf
