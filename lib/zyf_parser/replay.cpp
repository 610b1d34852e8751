// Replays of units: what a unit's parse left behind is kept while a
// checkpoint is open, and a later parse of the same unit at the same token in
// the same context takes it over: the node it gave, the parser's position
// after it, and every error, lexer error and module-record entry it made.
#include "zyf_parser/replay.h"

namespace zyf {

namespace {

// The unit, the token's start, the context and the token's annotation flags.
std::uint64_t replay_key(const Parser& p, ReplayUnit unit) {
  const std::uint64_t flags = (p.lexer.trivia.has_pure_comment ? 1u : 0u) |
                              (p.lexer.trivia.has_no_side_effects_comment ? 2u : 0u);
  return (std::uint64_t{p.token.start} << 32) |
         (std::uint64_t{static_cast<std::uint8_t>(unit)} << 16) |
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
  replay.effects = nullptr;
  ReplayList<DynamicImportEntry>& dynamic_imports = p.module_record_builder.dynamic_imports();
  ReplayList<Span>& import_metas = p.module_record_builder.import_metas();
  if (!p.fatal && p.errors.size() == errors_before_ &&
      p.lexer.errors.size() == lexer_errors_before_ &&
      dynamic_imports.size() == module_before_.dynamic_imports &&
      import_metas.size() == module_before_.import_metas) [[likely]] {
    return true;
  }
  // What the unit left becomes one entry of each list, which its replays
  // and the records of the units around it take as it stands.
  ReplayEffects& effects = p.replay_effects.emplace_back();
  effects.errors = p.errors.record_from(errors_before_);
  effects.lexer_errors = p.lexer.errors.record_from(lexer_errors_before_);
  effects.dynamic_imports = dynamic_imports.record_from(module_before_.dynamic_imports);
  effects.import_metas = import_metas.record_from(module_before_.import_metas);
  if (p.fatal) {
    FatalError fatal = p.fatal->clone();
    fatal.errors_len = fatal.errors_len > errors_before_ ? fatal.errors_len - errors_before_ : 0;
    fatal.depth = fatal.depth > p.depth ? fatal.depth - p.depth : 0;
    effects.fatal = std::move(fatal);
    effects.taken_lexer_error = std::move(taken);
  }
  replay.effects = &effects;
  return true;
}

void ReplayRecorder::keep(Replay&& replay) {
  Parser& p = parser_;
  if (start_ >= p.replay_horizon) p.replay_horizon = start_ + 1;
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

// Frees every record once no unit can be taken again and none is being
// recorded: the slices still in the lists are written out as items first.
void drop_replays(Parser& p) {
  p.replays.clear();
  if (p.open_recordings != 0) return;
  p.errors.expand_runs();
  p.lexer.errors.expand_runs();
  p.module_record_builder.dynamic_imports().expand_runs();
  p.module_record_builder.import_metas().expand_runs();
  p.replay_effects.clear();
}

}  // namespace

const Replay* take_replay(Parser& p, ReplayUnit unit) {
  if (p.replays.empty() || p.fatal) return nullptr;
  if (p.open_checkpoints == 0 && p.token.start >= p.replay_horizon) {
    // With no checkpoint open the parse only moves on: no unit recorded
    // before here can be met again.
    drop_replays(p);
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
    p.lexer.errors.append(effects.lexer_errors);
    p.errors.append(effects.errors);
    p.module_record_builder.dynamic_imports().append(effects.dynamic_imports);
    p.module_record_builder.import_metas().append(effects.import_metas);
    if (effects.import_metas.count != 0) p.module_record_builder.set_has_module_syntax();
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
