// The ESTree mode of zyf-dump: the JSON document of the parsed program.
#include "modes.h"
#include "zyf_estree/estree.h"

namespace zyf::dump {

bool dump_estree(const Input& input, std::string& out) {
  Allocator allocator;
  ParserReturn result = parse_input(input, allocator);
  ByteBuffer json = serialize_program(result.program, input.ast_type, input.range);
  out.append(json.data(), json.size());
  return !result.errors.empty();
}

}  // namespace zyf::dump
