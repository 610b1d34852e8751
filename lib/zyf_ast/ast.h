// The syntax tree: node records, sums, enumerations and placeholders (all
// generated from lib/zyf_ast/schema/ast.mjs), and the queries on them.
#pragma once

#include "zyf_ast/generated/ast_nodes.h"
#include "zyf_ast/queries.h"
