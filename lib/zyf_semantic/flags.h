// The identifiers and bit sets of semantic analysis: node, scope, symbol and
// reference ids (complemented, so 0 is none), class ids (plain), and the
// flags of symbols, references and node records. The scope flags and the
// node kinds come from the schema (generated/node_kind.h).
#pragma once

#include <cstdint>
#include <string>

#include "zyf_data_structures/bit_flags.h"
#include "zyf_index/index_vec.h"
#include "zyf_semantic/generated/node_kind.h"

namespace zyf {

using NodeId = ComplementId<struct NodeIdTag>;
using ScopeId = ComplementId<struct ScopeIdTag>;
using SymbolId = ComplementId<struct SymbolIdTag>;
using ReferenceId = ComplementId<struct ReferenceIdTag>;
using ClassId = PlainId<struct ClassIdTag>;

// What a declared name is; a redeclaration ORs its flags in.
enum class SymbolFlags : std::uint32_t {
  None = 0,
  Var = 0x1,
  Lexical = 0x2,
  Const = 0x4,
  Class = 0x8,
  Catch = 0x10,
  Function = 0x20,
  Import = 0x40,
  TypeImport = 0x80,
  TypeAlias = 0x100,
  Interface = 0x200,
  Enum = 0x400,
  ConstEnum = 0x800,
  EnumMember = 0x1000,
  TypeParameter = 0x2000,
  TypeNamespace = 0x4000,
  ValueNamespace = 0x8000,
  Declared = 0x10000,
  // The symbol has a value meaning.
  ValueMask = 0x9C6B,
  // The symbol has a type meaning.
  TypeMask = 0xFFC8,
  // A `typeof` type query may name the symbol.
  TypeofMask = 0x9CEB,
};
ZYF_BIT_FLAGS(SymbolFlags)

// How an identifier reference uses its name.
enum class ReferenceFlags : std::uint8_t {
  None = 0,
  Read = 0x1,
  Write = 0x2,
  Type = 0x4,
  TypeQuery = 0x8,
};
ZYF_BIT_FLAGS(ReferenceFlags)

// Stored with every node record.
enum class NodeFlags : std::uint8_t {
  None = 0,
  InClass = 0x2,
  ContainsYield = 0x4,
  InExportSpecifier = 0x8,
};
ZYF_BIT_FLAGS(NodeFlags)

// The nearest scope with one of these bits receives `var` declarations.
inline constexpr ScopeFlags VAR_TARGET_MASK =
    ScopeFlags::Root | ScopeFlags::Function | ScopeFlags::StaticBlock | ScopeFlags::NamespaceBlock;

// The flags' names joined by "|" ("None" for none), for dumps.
void append_symbol_flags(SymbolFlags flags, std::string& out);
void append_reference_flags(ReferenceFlags flags, std::string& out);

}  // namespace zyf
