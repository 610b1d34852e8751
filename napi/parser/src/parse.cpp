// The parse pipeline. Its order carries weight: code frames are drawn from
// UTF-8 offsets, so they come before the UTF-16 conversion, and the JSON
// text and the module record come after it.
#include "parse.h"

#include "types/comment.h"
#include "zyf_data_structures/deep_stack.h"
#include "zyf_semantic/builder.h"

namespace zyf::napi {

EstreeFlavour flavour_of(const ParserOptions& options, SourceType source_type) {
  if (options.ast_type) return *options.ast_type;
  return source_type.is_typescript() ? EstreeFlavour::Ts : EstreeFlavour::Js;
}

ParserReturn parse_source(std::string_view source_text, Allocator& allocator,
                          const ParserOptions& options, SourceType source_type) {
  ParsingOptions parsing;
  parsing.regex_patterns = false;
  parsing.return_outside_functions = false;
  parsing.preserve_parens = options.preserve_parens.value_or(true);
  parsing.v8_intrinsics = false;
  ParserReturn parsed = Parser::parse(source_text, allocator, parsing, source_type);

  // The semantic errors follow the parser's; the rest of the analysis (its
  // scopes, symbols and node list) is dropped at once, before the offsets
  // are converted, so nothing of it outlives this step.
  if (options.show_semantic_errors.value_or(false)) {
    SemanticBuilder builder;
    builder.checks_enabled = true;
    builder.keep_all_nodes = false;
    SemanticResult semantic = std::move(builder).build(parsed.program);
    for (ZyfDiagnostic& error : semantic.errors) parsed.errors.push_back(std::move(error));
  }
  return parsed;
}

namespace {

ParseResult parse_on_deep_stack(std::string_view file_name, std::string_view source_text,
                                const ParserOptions& options, FrameForm form) {
  // Declared first, so that everything that points into it goes before it.
  Allocator allocator;
  const SourceType source_type =
      source_type_from_options(file_name, options.lang, options.source_type);
  const EstreeFlavour flavour = flavour_of(options, source_type);
  ParserReturn parsed = parse_source(source_text, allocator, options, source_type);

  ParseResult result;
  result.errors = finish_parse(file_name, source_text, parsed, form, [&] {
    result.comments = cut_comments(source_text, parsed.program);
  });
  take_converted_offsets(result.comments, parsed.program);

  const Hashbang& hashbang = parsed.program.hashbang;
  if (flavour == EstreeFlavour::Js && !hashbang.is_absent()) {
    result.comments.insert(result.comments.begin(),
                           Comment{"Line", std::string(hashbang.value.view()), hashbang.span.start,
                                   hashbang.span.end});
  }
  result.program = write_program_json(parsed.program, flavour, options.range.value_or(false));
  result.module = EcmaScriptModule::from_module_record(parsed.module_record);
  return result;
}

}  // namespace

ParseResult parse_impl(std::string_view file_name, std::string_view source_text,
                       const ParserOptions& options, FrameForm form) {
  // Every stage on the thread's deep stack, entered once.
  return with_deep_stack(
      [&] { return parse_on_deep_stack(file_name, source_text, options, form); });
}

}  // namespace zyf::napi
