// Replays of units: what a unit's parse left behind is kept while a
// checkpoint is open, and a later parse of the same unit at the same token in
// the same context takes it over: the node it gave, the parser's position
// after it, and every error, lexer error and module-record entry it made.
#include "zyf_parser/replay.h"

#include <vector>

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace {

// The unit, the token's start, the context and the token's annotation flags.
std::uint64_t replay_key(const Parser& p, ReplayUnit unit) {
  const std::uint64_t flags = (p.lexer.trivia.has_pure_comment ? 1u : 0u) |
                              (p.lexer.trivia.has_no_side_effects_comment ? 2u : 0u);
  return (std::uint64_t{p.token.start} << 32) | (std::uint64_t{static_cast<std::uint8_t>(unit)} << 16) |
         (std::uint64_t{static_cast<std::uint8_t>(p.context)} << 8) | flags;
}

constexpr std::uint8_t PURE = 1;
constexpr std::uint8_t PARENTHESIZED = 2;

}  // namespace

std::uint8_t node_flags(Expression expression) {
  switch (expression.tag) {
    case ExpressionTag::ArrowFunctionExpression: {
      const ArrowFunctionExpression* arrow = expression.as_arrow_function_expression();
      return (arrow->pure ? PURE : 0) | (arrow->parenthesized ? PARENTHESIZED : 0);
    }
    case ExpressionTag::Function: {
      const Function* function = expression.as_function();
      return (function->pure ? PURE : 0) | (function->parenthesized ? PARENTHESIZED : 0);
    }
    case ExpressionTag::CallExpression:
      return expression.as_call_expression()->pure ? PURE : 0;
    case ExpressionTag::NewExpression:
      return expression.as_new_expression()->pure ? PURE : 0;
    case ExpressionTag::ChainExpression: {
      const ChainElement element = expression.as_chain_expression()->expression;
      return element.is_call_expression() && element.as_call_expression()->pure ? PURE : 0;
    }
    default:
      return 0;
  }
}

void set_node_flags(Expression expression, std::uint8_t flags) {
  const bool pure = (flags & PURE) != 0;
  switch (expression.tag) {
    case ExpressionTag::ArrowFunctionExpression: {
      ArrowFunctionExpression* arrow = expression.as_arrow_function_expression();
      arrow->pure = pure;
      arrow->parenthesized = (flags & PARENTHESIZED) != 0;
      return;
    }
    case ExpressionTag::Function: {
      Function* function = expression.as_function();
      function->pure = pure;
      function->parenthesized = (flags & PARENTHESIZED) != 0;
      return;
    }
    case ExpressionTag::CallExpression:
      expression.as_call_expression()->pure = pure;
      return;
    case ExpressionTag::NewExpression:
      expression.as_new_expression()->pure = pure;
      return;
    case ExpressionTag::ChainExpression: {
      const ChainElement element = expression.as_chain_expression()->expression;
      if (element.is_call_expression()) element.as_call_expression()->pure = pure;
      return;
    }
    default:
      return;
  }
}

ReplayRecorder::ReplayRecorder(Parser& parser, ReplayUnit unit)
    : parser_(parser),
      key_(replay_key(parser, unit)),
      start_(parser.token.start),
      first_token_end_(parser.token.end),
      errors_before_(parser.errors.size()),
      lexer_errors_before_(parser.lexer.errors.size()),
      taken_before_(parser.taken_lexer_errors.size()),
      module_before_(parser.module_record_builder.mark()),
      log_before_(parser.replay_log.size()),
      // A unit parsed after a fatal error only unwinds.
      skip_(parser.has_fatal_error()),
      height_(parser) {
  ++parser.open_recordings;
}

bool ReplayRecorder::capture(Replay& replay) {
  Parser& p = parser_;
  if (skip_) return false;
  // Past the nesting limit the parse is over: nothing is taken again.
  if (p.fatal && p.fatal->nesting_limit) return false;
  // A unit of one token that left nothing behind is read again as fast.
  if (p.prev_token_end == first_token_end_ && !p.fatal && p.errors.size() == errors_before_ &&
      p.lexer.errors.size() == lexer_errors_before_) {
    return false;
  }
  // A fatal error that took over a lexer error made before the unit began
  // (at its first token) would have to be taken from the list again.
  std::optional<TakenLexerError> taken;
  if (p.taken_lexer_errors.size() > taken_before_) {
    const TakenLexerError& last = p.taken_lexer_errors.back();
    if (last.index < lexer_errors_before_ || p.lexer.errors.size() < lexer_errors_before_) {
      return false;
    }
    taken = TakenLexerError{last.index - lexer_errors_before_, last.diagnostic.clone()};
  }
  replay.token = p.token;
  replay.prev_token_end = p.prev_token_end;
  replay.lexer_offset = p.lexer.offset();
  replay.height = height_.height();
  replay.pure = p.lexer.trivia.has_pure_comment;
  replay.no_side_effects = p.lexer.trivia.has_no_side_effects_comment;
  replay.has_module_syntax = p.module_record_builder.record().has_module_syntax;
  ReplayEffects* effects = record_effects();
  if (effects != nullptr && p.fatal) {
    FatalError fatal = p.fatal->clone();
    fatal.errors_len = fatal.errors_len > errors_before_ ? fatal.errors_len - errors_before_ : 0;
    fatal.depth = fatal.depth > p.depth ? fatal.depth - p.depth : 0;
    effects->fatal = std::move(fatal);
    effects->taken_lexer_error = std::move(taken);
  }
  replay.effects = effects;
  return true;
}

ReplayEffects* ReplayRecorder::record_effects() {
  Parser& p = parser_;
  const ModuleRecord& record = p.module_record_builder.record();
  const std::size_t errors_end = p.errors.size();
  const std::size_t lexer_errors_end = p.lexer.errors.size();
  const std::uint32_t dynamic_imports_end = record.dynamic_imports.size();
  const std::uint32_t import_metas_end = record.import_metas.size();
  if (!p.fatal && errors_end == errors_before_ && lexer_errors_end == lexer_errors_before_ &&
      dynamic_imports_end == module_before_.dynamic_imports &&
      import_metas_end == module_before_.import_metas) [[likely]] {
    return nullptr;
  }
  // The log since the unit began holds the units directly inside it, each
  // with its items whole in the lists (a rewind or a taken lexer error that
  // cut into them took them off the log), in order and apart.
  std::size_t first_inner = log_before_;
  {
    std::size_t errors = errors_before_, lexer_errors = lexer_errors_before_;
    std::uint32_t dynamic_imports = module_before_.dynamic_imports;
    std::uint32_t import_metas = module_before_.import_metas;
    for (std::size_t i = log_before_; i < p.replay_log.size(); ++i) {
      const ReplayLogEntry& entry = p.replay_log[i];
      if (entry.errors_begin < errors || entry.lexer_errors_begin < lexer_errors ||
          entry.dynamic_imports_begin < dynamic_imports || entry.import_metas_begin < import_metas ||
          entry.errors_end > errors_end || entry.lexer_errors_end > lexer_errors_end ||
          entry.dynamic_imports_end > dynamic_imports_end ||
          entry.import_metas_end > import_metas_end) [[unlikely]] {
        ZYF_DEBUG_ASSERT(false && "a replay log entry outside its unit's items");
        // Copying every item is right whatever the log holds.
        first_inner = p.replay_log.size();
        break;
      }
      errors = entry.errors_end;
      lexer_errors = entry.lexer_errors_end;
      dynamic_imports = entry.dynamic_imports_end;
      import_metas = entry.import_metas_end;
    }
  }
  ReplayEffects& effects = p.replay_effects.emplace_back();
  std::size_t errors = errors_before_, lexer_errors = lexer_errors_before_;
  std::uint32_t dynamic_imports = module_before_.dynamic_imports;
  std::uint32_t import_metas = module_before_.import_metas;
  auto copy_until = [&](std::size_t errors_to, std::size_t lexer_errors_to,
                        std::uint32_t dynamic_imports_to, std::uint32_t import_metas_to) {
    for (; errors < errors_to; ++errors) effects.errors.push_back(p.errors[errors].clone());
    for (; lexer_errors < lexer_errors_to; ++lexer_errors) {
      effects.lexer_errors.push_back(p.lexer.errors[lexer_errors].clone());
    }
    for (; dynamic_imports < dynamic_imports_to; ++dynamic_imports) {
      effects.dynamic_imports.push_back(record.dynamic_imports[dynamic_imports]);
    }
    for (; import_metas < import_metas_to; ++import_metas) {
      effects.import_metas.push_back(record.import_metas[import_metas]);
    }
  };
  for (std::size_t i = first_inner; i < p.replay_log.size(); ++i) {
    const ReplayLogEntry& entry = p.replay_log[i];
    copy_until(entry.errors_begin, entry.lexer_errors_begin, entry.dynamic_imports_begin,
               entry.import_metas_begin);
    // A record that only wraps another (a unit around one inner unit that
    // left all its items) is skipped, so that a replay never walks down a
    // chain of such wrappers.
    const ReplayEffects* target = entry.effects;
    while (target->inner.size() == 1 && target->errors.empty() && target->lexer_errors.empty() &&
           target->dynamic_imports.empty() && target->import_metas.empty()) {
      target = target->inner.front().effects;
    }
    effects.inner.push_back(ReplayEffects::Inner{
        target, static_cast<std::uint32_t>(effects.errors.size()),
        static_cast<std::uint32_t>(effects.lexer_errors.size()),
        static_cast<std::uint32_t>(effects.dynamic_imports.size()),
        static_cast<std::uint32_t>(effects.import_metas.size())});
    effects.items += target->items;
    errors = entry.errors_end;
    lexer_errors = entry.lexer_errors_end;
    dynamic_imports = entry.dynamic_imports_end;
    import_metas = entry.import_metas_end;
  }
  copy_until(errors_end, lexer_errors_end, dynamic_imports_end, import_metas_end);
  effects.items += effects.errors.size() + effects.lexer_errors.size() +
                   effects.dynamic_imports.size() + effects.import_metas.size();
  return &effects;
}

void ReplayRecorder::keep(Replay&& replay) {
  Parser& p = parser_;
  if (start_ >= p.replay_horizon) p.replay_horizon = start_ + 1;
  // The unit stands for what its inner units left, for the units around it.
  p.truncate_replay_log(log_before_);
  if (replay.effects != nullptr && replay.effects->items != 0 && p.open_recordings > 1) {
    const ModuleRecord& record = p.module_record_builder.record();
    p.replay_log.push_back(ReplayLogEntry{
        replay.effects, static_cast<std::uint32_t>(errors_before_),
        static_cast<std::uint32_t>(p.errors.size()),
        static_cast<std::uint32_t>(lexer_errors_before_),
        static_cast<std::uint32_t>(p.lexer.errors.size()), module_before_.dynamic_imports,
        record.dynamic_imports.size(), module_before_.import_metas, record.import_metas.size()});
  }
  p.replays.insert_or_assign(key_, std::move(replay));
  p.set_replaying(true);
}

void ReplayRecorder::finish(Expression expression) {
  Replay replay{};
  if (!capture(replay)) return;
  replay.expression = expression;
  replay.type = TSType::absent();
  replay.node_flags = node_flags(expression);
  keep(std::move(replay));
}

void ReplayRecorder::finish(TSType type) {
  Replay replay{};
  if (!capture(replay)) return;
  replay.expression = Expression::absent();
  replay.type = type;
  keep(std::move(replay));
}

namespace {

// Pushes a record's items into the parser's lists, its inner records' in
// their places, by a loop over a stack of its own: a record may refer
// through as many levels as the units nested.
void expand_effects(Parser& p, const ReplayEffects& root) {
  struct Frame {
    const ReplayEffects* effects;
    std::uint32_t inner, errors, lexer_errors, dynamic_imports, import_metas;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{&root, 0, 0, 0, 0, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const ReplayEffects& effects = *frame.effects;
    const bool at_inner = frame.inner < effects.inner.size();
    const ReplayEffects::Inner* inner = at_inner ? &effects.inner[frame.inner] : nullptr;
    const std::uint32_t errors_to =
        inner ? inner->errors_at : static_cast<std::uint32_t>(effects.errors.size());
    const std::uint32_t lexer_errors_to =
        inner ? inner->lexer_errors_at : static_cast<std::uint32_t>(effects.lexer_errors.size());
    const std::uint32_t dynamic_imports_to =
        inner ? inner->dynamic_imports_at
              : static_cast<std::uint32_t>(effects.dynamic_imports.size());
    const std::uint32_t import_metas_to =
        inner ? inner->import_metas_at : static_cast<std::uint32_t>(effects.import_metas.size());
    for (; frame.errors < errors_to; ++frame.errors) {
      p.errors.push_back(effects.errors[frame.errors].clone());
    }
    for (; frame.lexer_errors < lexer_errors_to; ++frame.lexer_errors) {
      p.lexer.errors.push_back(effects.lexer_errors[frame.lexer_errors].clone());
    }
    for (; frame.dynamic_imports < dynamic_imports_to; ++frame.dynamic_imports) {
      p.module_record_builder.add_dynamic_import(effects.dynamic_imports[frame.dynamic_imports]);
    }
    for (; frame.import_metas < import_metas_to; ++frame.import_metas) {
      p.module_record_builder.visit_import_meta(effects.import_metas[frame.import_metas]);
    }
    if (inner) {
      ++frame.inner;
      stack.push_back(Frame{inner->effects, 0, 0, 0, 0, 0});
    } else {
      stack.pop_back();
    }
  }
}

}  // namespace

const Replay* take_replay(Parser& p, ReplayUnit unit) {
  if (p.replays.empty() || p.fatal) return nullptr;
  if (p.open_checkpoints == 0 && p.token.start >= p.replay_horizon) {
    // With no checkpoint open the parse only moves on: no unit recorded
    // before here can be met again.
    p.replays.clear();
    if (p.open_recordings == 0) {
      p.replay_log.clear();
      p.replay_effects.clear();
    }
    p.update_replaying();
    return nullptr;
  }
  auto found = p.replays.find(replay_key(p, unit));
  if (found == p.replays.end()) return nullptr;
  const Replay& replay = found->second;
  // The height counts every level the unit's parse reached before it
  // ended or failed, its speculations' included: deeper than that allows,
  // the same parse passes the limit, and parsing it again finds where.
  if (p.depth + replay.height > MAX_NESTING_DEPTH) return nullptr;
  p.reach_depth(p.depth + replay.height);
  if (replay.effects) [[unlikely]] {
    const ReplayEffects& effects = *replay.effects;
    const std::size_t lexer_errors_before = p.lexer.errors.size();
    const std::size_t errors_before = p.errors.size();
    const ModuleRecordBuilder::Mark module_before = p.module_record_builder.mark();
    if (effects.items != 0) expand_effects(p, effects);
    if (effects.items != 0 && p.open_recordings > 0) {
      const ModuleRecord& record = p.module_record_builder.record();
      p.replay_log.push_back(ReplayLogEntry{
          &effects, static_cast<std::uint32_t>(errors_before),
          static_cast<std::uint32_t>(p.errors.size()),
          static_cast<std::uint32_t>(lexer_errors_before),
          static_cast<std::uint32_t>(p.lexer.errors.size()), module_before.dynamic_imports,
          record.dynamic_imports.size(), module_before.import_metas, record.import_metas.size()});
    }
    if (effects.fatal) {
      FatalError fatal = effects.fatal->clone();
      fatal.errors_len += errors_before;
      fatal.depth += p.depth;
      p.fatal = std::move(fatal);
      p.sync_peak_cap();
      if (effects.taken_lexer_error) {
        p.taken_lexer_errors.push_back(
            TakenLexerError{lexer_errors_before + effects.taken_lexer_error->index,
                            effects.taken_lexer_error->diagnostic.clone()});
      }
    }
  }
  if (replay.has_module_syntax) p.module_record_builder.set_has_module_syntax();
  if (!replay.expression.is_absent()) set_node_flags(replay.expression, replay.node_flags);
  p.lexer.set_offset(replay.lexer_offset);
  p.token = replay.token;
  p.prev_token_end = replay.prev_token_end;
  // As if the lexer had just read the token after the replayed text.
  p.lexer.trivia.has_pure_comment = replay.pure;
  p.lexer.trivia.has_no_side_effects_comment = replay.no_side_effects;
  p.lexer.trivia.previous_kind = replay.token.kind;
  p.lexer.trivia.saw_newline = false;
  return &replay;
}

}  // namespace zyf
