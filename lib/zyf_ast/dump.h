// The tree as compact indented text, one node a line: what golden tests of
// the parser compare. Comments are not part of it.
#pragma once

#include <string>

#include "zyf_ast/generated/ast_nodes.h"

namespace zyf {

// Appends a compact, indented text form of the tree to `out`.
void dump_program(const Program& program, std::string& out);

// The indentation of a line `depth` levels deep in the dumps of the tree
// and of its scopes: two spaces a level, and past 50 levels the depth as a
// number (`[51] `) instead, so that the text of a deep tree or a long chain
// stays linear in its size.
void append_dump_indent(std::string& out, int depth);

}  // namespace zyf
