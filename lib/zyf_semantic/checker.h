// The dispatch point of the semantic checks: leave_node calls check_node for
// every node left while checks are enabled, with the node still current.
// NODE_KIND_HAS_CHECKS marks the kinds that have checks; the others cost
// nothing beyond the table lookup.
#pragma once

#include <array>
#include <cstddef>

#include "zyf_semantic/generated/node_kind.h"

namespace zyf {

class SemanticBuilder;

// No kind has a check yet.
inline constexpr std::array<bool, NODE_KIND_COUNT> NODE_KIND_HAS_CHECKS{};

// Runs the checks of `kind` on `node`, pushing what they find.
void check_node(NodeKind kind, const void* node, SemanticBuilder& builder);

}  // namespace zyf
