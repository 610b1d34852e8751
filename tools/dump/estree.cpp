// The ESTree mode of zyf-dump: the JSON document of the parsed program, its
// offsets converted to UTF-16 code units first, as the binding writes it.
#include "zyf_estree/estree.h"
#include "modes.h"
#include "zyf_ast_visit/utf8_to_utf16.h"

namespace zyf::dump {

bool dump_estree(const Input& input, std::string& out) {
  Allocator allocator;
  ParserReturn result = parse_input(input, allocator);
  Utf16OffsetTable(input.text).convert_program(result.program);
  ByteBuffer json = serialize_program(result.program, input.ast_type, input.range);
  out.append(json.data(), json.size());
  return !result.errors.empty();
}

}  // namespace zyf::dump
