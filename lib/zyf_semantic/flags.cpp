// The text forms of the symbol and reference flags, for dumps.
#include <string>
#include <string_view>

#include "zyf_semantic/flags.h"

namespace zyf {

namespace {

// Turns a flag set into its names joined by "|", appended to the output. One template walks a
// table of flag and name pairs, and the two public functions only choose the table. The text
// follows the order of the rows, not the order in which flags were set. Bits without a row are
// silent, so a value made only of such bits prints "None", like an empty one.
template <class Flags, std::size_t N>
void append_names(Flags flags, const std::pair<Flags, std::string_view> (&names)[N],
                  std::string& out) {
  bool first = true;
  for (const auto& [flag, name] : names) {
    if (!has(flags, flag)) continue;
    if (!first) out += '|';
    out += name;
    first = false;
  }
  if (first) out += "None";
}

// SymbolFlags value 0x21 prints as `Var|Function`. The combined masks have no row here, since
// their bits are named one by one.
constexpr std::pair<SymbolFlags, std::string_view> SYMBOL_FLAG_NAMES[] = {
    {SymbolFlags::Var, "Var"},
    {SymbolFlags::Lexical, "Lexical"},
    {SymbolFlags::Const, "Const"},
    {SymbolFlags::Class, "Class"},
    {SymbolFlags::Catch, "Catch"},
    {SymbolFlags::Function, "Function"},
    {SymbolFlags::Import, "Import"},
    {SymbolFlags::TypeImport, "TypeImport"},
    {SymbolFlags::TypeAlias, "TypeAlias"},
    {SymbolFlags::Interface, "Interface"},
    {SymbolFlags::Enum, "Enum"},
    {SymbolFlags::ConstEnum, "ConstEnum"},
    {SymbolFlags::EnumMember, "EnumMember"},
    {SymbolFlags::TypeParameter, "TypeParameter"},
    {SymbolFlags::TypeNamespace, "TypeNamespace"},
    {SymbolFlags::ValueNamespace, "ValueNamespace"},
    {SymbolFlags::Declared, "Declared"},
};

constexpr std::pair<ReferenceFlags, std::string_view> REFERENCE_FLAG_NAMES[] = {
    {ReferenceFlags::Read, "Read"},
    {ReferenceFlags::Write, "Write"},
    {ReferenceFlags::Type, "Type"},
    {ReferenceFlags::TypeQuery, "TypeQuery"},
};

}  // namespace

void append_symbol_flags(SymbolFlags flags, std::string& out) {
  append_names(flags, SYMBOL_FLAG_NAMES, out);
}

void append_reference_flags(ReferenceFlags flags, std::string& out) {
  append_names(flags, REFERENCE_FLAG_NAMES, out);
}

}  // namespace zyf
