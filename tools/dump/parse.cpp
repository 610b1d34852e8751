// The parse mode of zyf-dump: the parser's errors and, on request, its tree,
// its comments and its module record, in UTF-8 bytes or UTF-16 units.
#include <optional>

#include "modes.h"
#include "print.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast/dump.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/parser.h"
#include "zyf_semantic/builder.h"
#include "zyf_semantic/dump.h"

namespace zyf::dump {

ParserReturn parse_input(const Input& input, Allocator& allocator, std::string* scopes) {
  ParsingOptions options;
  options.preserve_parens = input.preserve_parens;
  options.return_outside_functions = input.return_outside_functions;
  options.v8_intrinsics = input.v8_intrinsics;
  options.regex_patterns = input.regex_patterns;
  ParserReturn result = Parser::parse(input.text, allocator, options, input.source_type);
  if (input.semantic) {
    // As the binding runs it: checks on, the errors after the parser's.
    SemanticBuilder builder;
    builder.checks_enabled = true;
    // Only the scope tree shows what each reference resolves to.
    builder.link_references = input.scopes;
    // The scope tree names the node of each reference; the errors need only
    // the nodes the binding keeps.
    builder.keep_all_nodes = input.scopes;
    SemanticResult semantic = std::move(builder).build(result.program);
    for (ZyfDiagnostic& e : semantic.errors) result.errors.push_back(std::move(e));
    if (scopes != nullptr && input.scopes) dump_scopes(semantic, *scopes);
  }
  return result;
}

bool dump_parse(const Input& input, std::string& out) {
  Allocator allocator;
  std::string scopes;
  ParserReturn result = parse_input(input, allocator, &scopes);
  // The binding's order: program, comments, module record, error labels,
  // each group through a converter of its own.
  std::optional<Utf16OffsetTable> table;
  std::optional<Utf16OffsetConverter> labels;
  if (input.utf16) {
    table.emplace(input.text);
    table->convert_program(result.program);
    ArenaVec<CommentRecord>& comments = result.program.comments;
    table->convert_comments(std::span<CommentRecord>(comments.data(), comments.size()));
    table->convert_module_record(result.module_record);
    if (!table->is_empty()) labels.emplace(*table);
  }
  for (const ZyfDiagnostic& e : result.errors) append_error(out, e, labels ? &*labels : nullptr);
  if (result.panicked) out += "panicked\n";
  if (input.ids && !input.tree) append_id_lines(result.program, "", out);
  if (input.tree) {
    std::string tree;
    dump_program(result.program, tree);
    // The pattern trees are found by the literals' spans, so only in UTF-8
    // offsets: the UTF-16 step does not reach into a parsed pattern.
    out += input.regex_patterns && !input.utf16 ? with_pattern_trees(tree, input.text) : tree;
  }
  if (input.comments) {
    for (const CommentRecord& c : result.program.comments) append_comment(out, c);
  }
  if (input.module_record) dump_module_record(result.module_record, out);
  // Spans in UTF-8 bytes, as the analysis saw them.
  out += scopes;
  return !result.errors.empty();
}

}  // namespace zyf::dump
