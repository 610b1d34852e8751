// The parse pipeline of the JSON road: a file name, a source text and the
// options in, the four results of a ParseResult out.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "options.h"
#include "program_json.h"
#include "types/error_record.h"
#include "types/parse_result.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/parser.h"
#include "zyf_report/renderer.h"

namespace zyf::napi {

// The flavour the tree is presented in: astType when it is "js" or "ts",
// else the language's.
EstreeFlavour flavour_of(const ParserOptions& options, SourceType source_type);

// The parse both roads share: the parser over `source_text` (which must be
// valid UTF-8) into `allocator`, and the semantic errors after the parser's
// when the options ask for them.
ParserReturn parse_source(std::string_view source_text, Allocator& allocator,
                          const ParserOptions& options, SourceType source_type);

// The UTF-16 step of both roads, after the error records are built (their
// code frames need byte offsets): the program's spans, its comment records
// in place, the module record, then the start and end of every label of
// `errors` (records with `labels`, each with `start` and `end`), in that
// order, so that the two roads cannot convert differently.
template <class Errors>
void convert_offsets(std::string_view source_text, Program& program, ModuleRecord& module_record,
                     Errors& errors) {
  const Utf16OffsetTable table(source_text);
  if (table.is_empty()) return;
  table.convert_program(program);
  table.convert_comments(std::span<CommentRecord>(program.comments.ptr, program.comments.len));
  table.convert_module_record(module_record);
  Utf16OffsetConverter labels(table);
  for (auto& error : errors) {
    for (auto& label : error.labels) {
      labels.convert(label.start);
      labels.convert(label.end);
    }
  }
}

// The stages after the parse, the same for both roads and in one order:
// the error records, each with its code frame drawn from the UTF-8 text
// (the parse's diagnostics are consumed); then `at_byte_offsets`, for what
// a road takes while every offset is still a byte offset (the JSON road
// cuts the comments' values); then every offset moved to UTF-16 units.
template <class AtByteOffsets>
std::vector<ErrorRecord> finish_parse(std::string_view file_name, std::string_view source_text,
                                      ParserReturn& parsed, FrameForm form,
                                      AtByteOffsets&& at_byte_offsets) {
  std::vector<ErrorRecord> errors =
      convert_diagnostics(file_name, source_text, std::move(parsed.errors), form);
  at_byte_offsets();
  convert_offsets(source_text, parsed.program, parsed.module_record, errors);
  return errors;
}

// Never fails: every outcome of a parse, a source that is not JavaScript
// at all included, is a result. `form` is the code frames' form, read from
// the environment by the caller on the JavaScript thread. Re-entrant: runs
// on the JavaScript thread or on any worker.
ParseResult parse_impl(std::string_view file_name, std::string_view source_text,
                       const ParserOptions& options, FrameForm form);

}  // namespace zyf::napi
