// Replays of the units parsed while a checkpoint is open (see Replay in
// parser.h): recording one, taking one over, and the parse of a unit that
// does either.
#pragma once

#include <cstdint>

#include "zyf_parser/nesting.h"
#include "zyf_parser/parser.h"

namespace zyf {

// Records what the parse of one unit from the current token leaves behind.
class ReplayRecorder {
 public:
  ReplayRecorder(Parser& parser, ReplayUnit unit);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder() { --parser_.open_recordings; }
  // The unit is parsed, or failed: keep it.
  void finish(Expression expression);
  void finish(TSType type);

 private:
  // The state after the unit; false when it cannot be replayed.
  bool capture(Replay& replay);
  void keep(Replay&& replay);

  Parser& parser_;
  std::uint64_t key_;
  std::uint32_t start_;
  std::uint32_t first_token_end_;
  std::size_t errors_before_;
  std::size_t lexer_errors_before_;
  std::size_t taken_before_;
  ModuleRecordBuilder::Mark module_before_;
  bool skip_;
  HeightProbe height_;
};

// The unit recorded at the current token in the current context, the parser
// moved past it as its parse left it; null when there is none, or when its
// parse would pass the nesting limit here (parsed again, it finds where).
const Replay* take_replay(Parser& parser, ReplayUnit unit);

// The flags that the callers of a unit set on the node it gave (`pure`,
// `parenthesized`): a replay gives the node back as the unit left it.
std::uint8_t node_flags(Expression expression);
void set_node_flags(Expression expression, std::uint8_t flags);

// `parse()` as the unit `unit` at the current token: taken over from a
// replay when one is recorded, and recorded while a checkpoint is open.
template <class Result, class Parse>
Result parse_unit(Parser& parser, ReplayUnit unit, Parse parse) {
  if (const Replay* replay = take_replay(parser, unit)) {
    if constexpr (std::is_same_v<Result, Expression>) {
      return replay->expression;
    } else {
      return replay->type;
    }
  }
  if (parser.open_checkpoints == 0) return parse();
  ReplayRecorder recorder(parser, unit);
  Result result = parse();
  recorder.finish(result);
  return result;
}

}  // namespace zyf
