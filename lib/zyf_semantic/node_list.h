// The nodes a semantic walk entered, in pre-order: kind, syntax-tree node,
// scope and flags of each, and its parent, in two columns indexed by
// NodeId. The program is the first node and its own parent.
#pragma once

#include <cstdint>

#include "zyf_index/index_vec.h"
#include "zyf_semantic/flags.h"

namespace zyf {

// A record's own NodeId is its index in the column, so it is not stored.
struct NodeRecord {
  // The syntax-tree node (for a span kept in a cell's payload, the cell),
  // valid while the parse arena lives.
  const void* node;
  ScopeId scope;
  NodeKind kind;
  NodeFlags flags;
};
static_assert(sizeof(NodeRecord) == 16);

class NodeList {
 public:
  IndexVec<NodeId, NodeRecord> records;
  IndexVec<NodeId, NodeId> parents;

  std::uint32_t size() const { return records.size(); }
  bool empty() const { return records.empty(); }
  void reserve(std::size_t n) {
    records.reserve(n);
    parents.reserve(n);
  }

  NodeId add_node(NodeKind kind, const void* node, NodeId parent, ScopeId scope, NodeFlags node_flags) {
    parents.push(parent);
    return records.push(NodeRecord{node, scope, kind, node_flags});
  }
  // The first record; the program is its own parent. Aborts with "Program
  // node must be the first node in the AST." when the list is not empty.
  NodeId add_program_node(const void* program, ScopeId scope, NodeFlags node_flags);

  NodeKind kind(NodeId id) const { return records[id].kind; }
  NodeFlags flags(NodeId id) const { return records[id].flags; }
  const void* node(NodeId id) const { return records[id].node; }
  NodeId parent(NodeId id) const { return parents[id]; }
  NodeKind parent_kind(NodeId id) const { return records[parents[id]].kind; }
  const void* parent_node(NodeId id) const { return records[parents[id]].node; }
  // The next ancestor of `id` (its parent), or none after the program.
  NodeId ancestors_next(NodeId id) const {
    return id == NodeId::from_index(0) ? NodeId::none() : parents[id];
  }
};

}  // namespace zyf
