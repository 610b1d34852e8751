// Deep shapes through every stage after the parse, not the parser alone:
// analysis, code frames, UTF-16 offsets, both JSON flavours and the raw
// road, on the small stack a host's worker thread may have.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "fuzz_case.h"
#include "json_check.h"
#include "parse.h"
#include "pipeline.h"
#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf::fuzz {
namespace {

constexpr std::string_view NESTING_ERROR = "Maximum nesting depth exceeded";

// Ten times the limit where the build is lean, twice in instrumented
// builds: past the limit nothing more is read.
const std::size_t DEEP = LEAN_FRAMES ? 1'000'000 : 200'000;

// The fuzzers' pipeline target over `text`: every stage, each checked (it
// aborts on a label outside the source, JSON that is not sound, a raw
// result outside the arena), on the fuzzers' thread of FUZZ_STACK_BYTES.
void run_pipeline(const std::string& text, SourceType type) {
  std::string input(1, static_cast<char>(encode_fuzz_options(type, ParsingOptions{})));
  input += text;
  run_fuzz_input(*find_fuzz_target("pipeline"),
                 std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
}

// The addon's JSON road over `text` on a small stack, with or without the
// semantic errors.
napi::ParseResult parse_on_small_stack(const std::string& text, SourceType type,
                                       bool semantic = true) {
  napi::ParserOptions options;
  options.lang = napi::language_named(language_name(type));
  options.source_type = type.module_kind;
  options.show_semantic_errors = semantic;
  options.range = true;
  napi::ParseResult result;
  run_on_stack(SMALL_STACK,
               [&] { result = napi::parse_impl("input", text, options, FrameForm::Graphical); });
  return result;
}

std::optional<std::string> json_fault(const napi::ParseResult& result, const std::string& text) {
  return check_json(napi::json_text(result.program), utf16_length(text));
}

TEST(HostilePipeline, FarPastTheLimitEveryStageEndsInTheNestingError) {
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    if (shape.chain()) continue;
    const std::string text = shape.text(DEEP);
    run_pipeline(text, shape.type);
    const napi::ParseResult result = parse_on_small_stack(text, shape.type);
    ASSERT_EQ(result.errors.size(), 1u) << shape.name;
    const napi::ErrorRecord& error = result.errors[0];
    EXPECT_EQ(error.message, NESTING_ERROR) << shape.name;
    ASSERT_TRUE(error.codeframe.has_value()) << shape.name;
    EXPECT_NE(error.codeframe->find(NESTING_ERROR), std::string::npos) << shape.name;
    ASSERT_EQ(error.labels.size(), 1u) << shape.name;
    EXPECT_LE(error.labels[0].end, text.size()) << shape.name;
    EXPECT_EQ(json_fault(result, text), std::nullopt) << shape.name;
  }
}

// A chain read in a loop costs no nesting: a million links pass every
// stage, with the analysis, from a 1 MiB thread; a tenth of that (within
// the fuzzers' arena limit) passes the fuzzers' checks of every stage.
TEST(HostilePipeline, ChainsOfAMillionLinksPassEveryStage) {
  const std::size_t links = LEAN_FRAMES ? 1'000'000 : 20'000;
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    if (!shape.chain()) continue;
    run_pipeline(shape.text(links / 10), shape.type);
    const std::string text = shape.text(links);
    const napi::ParseResult result = parse_on_small_stack(text, shape.type);
    EXPECT_EQ(result.errors.size(), 0u) << shape.name;
    EXPECT_EQ(json_fault(result, text), std::nullopt) << shape.name;
    EXPECT_GT(napi::json_text(result.program).size(), links) << shape.name;
  }
}

// Below the limit nothing stops early: the deepest tree the limit lets
// through is walked by the analysis, the offset conversion and both
// writers, and laid into the raw buffer. Some shapes are semantic errors
// at every level (a label inside itself, `with` in strict code): tens of
// thousands of errors, framed until the budget of frames runs out.
TEST(HostilePipeline, TheDeepestAcceptedTreesPassEveryStage) {
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    const std::size_t depth = deepest_accepted(shape);
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    const std::string text = shape.text(depth);
    run_pipeline(text, shape.type);
    const napi::ParseResult parsed = parse_on_small_stack(text, shape.type, false);
    EXPECT_EQ(parsed.errors.size(), 0u) << shape.name << " at " << depth;
    EXPECT_EQ(json_fault(parsed, text), std::nullopt) << shape.name;
    const napi::ParseResult checked = parse_on_small_stack(text, shape.type);
    bool framed = true;
    for (const napi::ErrorRecord& error : checked.errors) {
      if (!framed) {
        ASSERT_FALSE(error.codeframe.has_value()) << shape.name << ": " << error.message;
      }
      framed = error.codeframe.has_value();
    }
    if (!checked.errors.empty()) {
      EXPECT_TRUE(checked.errors[0].codeframe.has_value()) << shape.name;
    }
    EXPECT_EQ(checked.program.size(), parsed.program.size()) << shape.name;
  }
}

}  // namespace
}  // namespace zyf::fuzz
