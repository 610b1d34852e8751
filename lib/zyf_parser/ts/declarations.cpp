// Not yet built: every entry records the unexpected-token error.
#include "zyf_parser/parser.h"

namespace zyf {

Declaration Parser::parse_declaration_with_modifiers(std::uint32_t) {
  return unexpected<Declaration>();
}

Declaration Parser::parse_declaration(std::uint32_t, const Modifiers&, ArenaVec<Decorator>) {
  return unexpected<Declaration>();
}

bool Parser::is_ts_declaration_start() {
  return false;
}

ArenaBox<TSEnumDeclaration> Parser::parse_ts_enum_declaration(std::uint32_t, const Modifiers&) {
  set_unexpected();
  return {};
}

Declaration Parser::parse_ts_import_equals_declaration(ImportOrExportKind, BindingIdentifier, std::uint32_t) {
  return unexpected<Declaration>();
}

}  // namespace zyf
