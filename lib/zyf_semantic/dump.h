// The text form of a build's scope tree, for zyf-dump --scopes and golden
// tests: each scope with its flags and opening node, each binding with its
// symbol, flags, span, redeclarations and resolved references, then the
// unresolved references by name.
#pragma once

#include <string>

#include "zyf_semantic/builder.h"

namespace zyf {

void dump_scopes(const SemanticResult& result, std::string& out);

}  // namespace zyf
