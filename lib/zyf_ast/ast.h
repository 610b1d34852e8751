// The syntax tree: node records, sums, enumerations and placeholders (all
// generated from lib/zyf_ast/schema/ast.mjs).
#pragma once

#include "zyf_ast/generated/ast_nodes.h"
