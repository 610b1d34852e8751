// The dispatch point of the semantic checks: leave_node calls check_node for
// every node left while checks are enabled, with the node still current.
// NODE_KIND_HAS_CHECKS marks the kinds that have checks; the others cost
// nothing beyond the table lookup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zyf_semantic/generated/node_kind.h"

namespace zyf {

class SemanticBuilder;

// The kinds that check_node has checks for (the program's run once, when it
// is left, outside this table).
inline constexpr NodeKind KINDS_WITH_CHECKS[] = {
    NodeKind::IdentifierReference,
    NodeKind::BindingIdentifier,
    NodeKind::LabelIdentifier,
    NodeKind::ObjectExpression,
    NodeKind::ObjectProperty,
    NodeKind::PrivateFieldExpression,
    NodeKind::MetaProperty,
    NodeKind::UnaryExpression,
    NodeKind::AssignmentExpression,
    NodeKind::UpdateExpression,
    NodeKind::Super,
    NodeKind::AwaitExpression,
    NodeKind::Directive,
    NodeKind::VariableDeclaration,
    NodeKind::VariableDeclarator,
    NodeKind::IfStatement,
    NodeKind::DoWhileStatement,
    NodeKind::WhileStatement,
    NodeKind::ForStatement,
    NodeKind::ForInStatement,
    NodeKind::ForOfStatement,
    NodeKind::ContinueStatement,
    NodeKind::BreakStatement,
    NodeKind::WithStatement,
    NodeKind::SwitchStatement,
    NodeKind::LabeledStatement,
    NodeKind::Function,
    NodeKind::FormalParameters,
    NodeKind::YieldExpression,
    NodeKind::Class,
    NodeKind::MethodDefinition,
    NodeKind::PrivateIdentifier,
    NodeKind::ImportDeclaration,
    NodeKind::ExportNamedDeclaration,
    NodeKind::ExportDefaultDeclaration,
    NodeKind::ExportAllDeclaration,
    NodeKind::NumericLiteral,
    NodeKind::StringLiteral,
    NodeKind::JSXExpressionContainer,
    NodeKind::TSEnumDeclaration,
    NodeKind::TSTypeAnnotation,
    NodeKind::TSTypeParameter,
    NodeKind::TSTypeAliasDeclaration,
    NodeKind::TSInterfaceDeclaration,
    NodeKind::TSModuleDeclaration,
    NodeKind::TSGlobalDeclaration,
    NodeKind::TSImportEqualsDeclaration,
    NodeKind::TSExportAssignment,
    NodeKind::TSNamespaceExportDeclaration,
};

inline constexpr std::array<bool, NODE_KIND_COUNT> NODE_KIND_HAS_CHECKS = [] {
  std::array<bool, NODE_KIND_COUNT> table{};
  for (NodeKind kind : KINDS_WITH_CHECKS) table[static_cast<std::size_t>(kind)] = true;
  return table;
}();

// The only names the checks of an identifier (reference, binding or label)
// can report: the words reserved in strict code, `await`, `eval` and
// `arguments`. Their lengths, then for each first byte the lengths those
// names have, reject almost every name before the checks are called; the
// length is in the node, so most names are rejected without loading a byte
// of the source text.
inline constexpr std::string_view CHECKED_IDENTIFIER_NAMES[] = {
    "await",  "arguments", "eval",    "let",       "yield",     "public",
    "static", "package",   "private", "interface", "protected", "implements",
};
inline constexpr std::array<std::uint16_t, 256> CHECKED_NAME_LENGTHS = [] {
  std::array<std::uint16_t, 256> table{};
  for (std::string_view name : CHECKED_IDENTIFIER_NAMES) {
    table[static_cast<unsigned char>(name[0])] |= static_cast<std::uint16_t>(1u << name.size());
  }
  return table;
}();
inline constexpr std::uint16_t CHECKED_LENGTHS = [] {
  std::uint16_t lengths = 0;
  for (std::string_view name : CHECKED_IDENTIFIER_NAMES) {
    lengths |= static_cast<std::uint16_t>(1u << name.size());
  }
  return lengths;
}();
inline bool may_be_checked_identifier_name(std::string_view name) {
  const std::size_t n = name.size();
  if (n > 15 || ((CHECKED_LENGTHS >> n) & 1u) == 0) return false;
  return ((CHECKED_NAME_LENGTHS[static_cast<unsigned char>(name[0])] >> n) & 1u) != 0;
}

// Runs the checks of `kind` on `node`, pushing what they find.
void check_node(NodeKind kind, const void* node, SemanticBuilder& builder);

}  // namespace zyf
