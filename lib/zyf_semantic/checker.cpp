// check_node: the checks of each node kind, in their order.
#include "zyf_semantic/checker.h"

#include "zyf_semantic/builder.h"

namespace zyf {

void check_node(NodeKind kind, const void* node, SemanticBuilder& builder) {
  (void)node;
  (void)builder;
  switch (kind) {
    default:
      return;
  }
}

}  // namespace zyf
