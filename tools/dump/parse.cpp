// The parse mode of zyf-dump: the parser's errors and, on request, its tree.
#include "modes.h"
#include "print.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast/dump.h"
#include "zyf_parser/parser.h"

namespace zyf::dump {

ParserReturn parse_input(const Input& input, Allocator& allocator) {
  ParsingOptions options;
  options.preserve_parens = input.preserve_parens;
  options.return_outside_functions = input.return_outside_functions;
  options.v8_intrinsics = input.v8_intrinsics;
  options.regex_patterns = input.regex_patterns;
  return Parser::parse(input.text, allocator, options, input.source_type);
}

bool dump_parse(const Input& input, std::string& out) {
  Allocator allocator;
  ParserReturn result = parse_input(input, allocator);
  for (const ZyfDiagnostic& e : result.errors) append_error(out, e);
  if (result.panicked) out += "panicked\n";
  if (input.tree) {
    std::string tree;
    dump_program(result.program, tree);
    out += input.regex_patterns ? with_pattern_trees(tree, input.text) : tree;
  }
  if (input.module_record) dump_module_record(result.module_record, out);
  return !result.errors.empty();
}

}  // namespace zyf::dump
