// Replays of what a failed arrow-head speculation parsed: a parenthesized
// expression or an `async(...)` call inside a head that did not stand is
// parsed again, in the same context, right after the rewind; taking over the
// first parse keeps heads nested in default values (`(a = (b = (c = ...`)
// from costing quadratic work.
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

std::uint64_t replay_key(const Parser& p) {
  return (std::uint64_t{p.token.start} << 8) | static_cast<std::uint8_t>(p.context);
}

}  // namespace

ReplayRecorder::ReplayRecorder(Parser& parser)
    : parser_(parser),
      key_(replay_key(parser)),
      errors_before_(parser.errors.size()),
      lexer_errors_before_(parser.lexer.errors.size()),
      module_before_(parser.module_record_builder.mark()),
      height_(parser) {}

void ReplayRecorder::finish(Expression expression) {
  Parser& p = parser_;
  if (p.has_fatal_error()) return;
  ParenthesizedReplay replay{.expression = expression,
                             .token = p.token,
                             .prev_token_end = p.prev_token_end,
                             .lexer_offset = p.lexer.offset(),
                             .height = height_.height(),
                             .pure = p.lexer.trivia.has_pure_comment,
                             .no_side_effects = p.lexer.trivia.has_no_side_effects_comment,
                             .has_module_syntax = p.module_record_builder.record().has_module_syntax,
                             .errors = {},
                             .lexer_errors = {},
                             .dynamic_imports = {},
                             .import_metas = {}};
  for (std::size_t i = errors_before_; i < p.errors.size(); ++i) {
    replay.errors.push_back(p.errors[i].clone());
  }
  for (std::size_t i = lexer_errors_before_; i < p.lexer.errors.size(); ++i) {
    replay.lexer_errors.push_back(p.lexer.errors[i].clone());
  }
  const ModuleRecord& record = p.module_record_builder.record();
  for (std::uint32_t i = module_before_.dynamic_imports; i < record.dynamic_imports.size(); ++i) {
    replay.dynamic_imports.push_back(record.dynamic_imports[i]);
  }
  for (std::uint32_t i = module_before_.import_metas; i < record.import_metas.size(); ++i) {
    replay.import_metas.push_back(record.import_metas[i]);
  }
  p.parenthesized_replays.insert_or_assign(key_, std::move(replay));
}

Expression take_replay(Parser& p) {
  auto found = p.parenthesized_replays.find(replay_key(p));
  if (found == p.parenthesized_replays.end()) return Expression::absent();
  const ParenthesizedReplay& replay = found->second;
  if (p.depth + replay.height > MAX_NESTING_DEPTH) return Expression::absent();
  for (const ZyfDiagnostic& e : replay.lexer_errors) p.lexer.errors.push_back(e.clone());
  for (const ZyfDiagnostic& e : replay.errors) p.errors.push_back(e.clone());
  for (const DynamicImportEntry& entry : replay.dynamic_imports) {
    p.module_record_builder.add_dynamic_import(entry);
  }
  for (Span span : replay.import_metas) p.module_record_builder.visit_import_meta(span);
  if (replay.has_module_syntax) p.module_record_builder.set_has_module_syntax();
  p.lexer.set_offset(replay.lexer_offset);
  p.token = replay.token;
  p.prev_token_end = replay.prev_token_end;
  // As if the lexer had just read the token after the replayed text.
  p.lexer.trivia.has_pure_comment = replay.pure;
  p.lexer.trivia.has_no_side_effects_comment = replay.no_side_effects;
  p.lexer.trivia.previous_kind = replay.token.kind;
  p.lexer.trivia.saw_newline = false;
  p.reach_depth(p.depth + replay.height);
  return replay.expression;
}

}  // namespace zyf
