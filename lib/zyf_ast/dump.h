// The tree as compact indented text, one node a line (past 50 levels, the
// depth as a number): what golden tests of the parser compare. Comments are not part of it.
#pragma once

#include <string>

#include "zyf_ast/generated/ast_nodes.h"

namespace zyf {

// Appends a compact, indented text form of the tree to `out`.
void dump_program(const Program& program, std::string& out);

}  // namespace zyf
