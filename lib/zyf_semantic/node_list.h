// The nodes a semantic walk entered, in pre-order: kind, syntax-tree node,
// scope and flags of each, and its parent, in two columns indexed by
// NodeId. The program is the first node and its own parent. A list that
// keeps only what is named drops each node when it is left, unless a node
// at or after it was kept: then the records are the open nodes, the kept
// ones and their ancestors, a few in a hundred of a large program's nodes.
#pragma once

#include <cstdint>

#include "zyf_data_structures/abort.h"
#include "zyf_index/stack_vec.h"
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
  StackVec<NodeId, NodeRecord> records;
  StackVec<NodeId, NodeId> parents;

  // Whether every entered node stays; otherwise a node stays only when
  // keep() named it or one of its descendants.
  bool keeps_all = true;

  std::uint32_t size() const { return records.size(); }
  bool empty() const { return records.empty(); }
  void reserve(std::size_t n) {
    records.reserve(n);
    parents.reserve(n);
  }

  [[gnu::always_inline]] NodeId add_node(NodeKind kind, const void* node, NodeId parent,
                                         ScopeId scope, NodeFlags node_flags) {
    parents.push(parent);
    return records.push(NodeRecord{node, scope, kind, node_flags});
  }
  // The first record; the program is its own parent. Aborts with "Program
  // node must be the first node in the AST." when the list is not empty.
  NodeId add_program_node(const void* program, ScopeId scope, NodeFlags node_flags);

  // `id` stays in the list, and with it its ancestors: something (a
  // scope, a symbol, a class, a label) refers to it past its leaving.
  [[gnu::always_inline]] void keep(NodeId id) {
    if (id.index() >= kept_end_) kept_end_ = id.index() + 1;
  }
  // `id`, the innermost open node, is left. Nothing after a kept node is
  // still in the list once its parent is left, so a node past the last
  // kept one is the last record.
  [[gnu::always_inline]] void leave(NodeId id) {
    if (keeps_all || id.index() < kept_end_) return;
    if (id.index() + 1 != records.size())
      zyf_abort("internal error: a dropped node is not the last one");
    records.pop();
    parents.pop();
  }

  NodeKind kind(NodeId id) const { return records[id].kind; }
  NodeFlags flags(NodeId id) const { return records[id].flags; }
  const void* node(NodeId id) const { return records[id].node; }
  [[gnu::always_inline]] NodeId parent(NodeId id) const { return parents[id]; }
  NodeKind parent_kind(NodeId id) const { return records[parents[id]].kind; }
  // The next ancestor of `id` (its parent), or none after the program.
  NodeId ancestors_next(NodeId id) const {
    return id == NodeId::from_index(0) ? NodeId::none() : parents[id];
  }

 private:
  // One past the last kept record.
  std::uint32_t kept_end_ = 0;
};

}  // namespace zyf
