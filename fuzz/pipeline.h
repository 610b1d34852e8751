// The fuzz targets: what runs over one decoded input. Each target aborts on
// a fault it can see (a span outside the source, tokens out of order, an
// arena past its limit), so that the fuzzer reports it as a crash.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_case.h"

namespace zyf::fuzz {

// The stack the targets run on, whatever stack the fuzzer has: 1 MiB, the
// least a host's worker thread may give the parser, in an optimised build.
// Under AddressSanitizer at -O1 (the fuzzers) the deepest accepted inputs
// take four to five times the stack of an optimised build, so the fuzzers
// get four times as much; unoptimised frames vary too widely to scale.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYF_FUZZ_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZYF_FUZZ_ADDRESS_SANITIZER)
#define ZYF_FUZZ_ADDRESS_SANITIZER 1
#endif
#if !defined(__OPTIMIZE__)
inline constexpr std::size_t FUZZ_STACK_BYTES = std::size_t{64} << 20;
#elif defined(ZYF_FUZZ_ADDRESS_SANITIZER)
inline constexpr std::size_t FUZZ_STACK_BYTES = std::size_t{4} << 20;
#else
inline constexpr std::size_t FUZZ_STACK_BYTES = std::size_t{1} << 20;
#endif

// The arena of one parse may not grow past this; a source that needs more
// is a finding (the allocator aborts with "out of memory").
inline constexpr std::size_t ARENA_LIMIT_BYTES = std::size_t{100} << 20;

// The whole parse, then every stage over what it gives: the diagnostics'
// labels checked against the source, the tree dump.
void run_parse_target(const FuzzCase& fuzz_case);

// The parse, the analysis, code frames of every error in both forms, the
// UTF-16 offsets, both JSON flavours with and without ranges (each checked
// as strict JSON), then the raw road into a buffer of the format's size.
void run_pipeline_target(const FuzzCase& fuzz_case);

// Both of the addon's roads over one input: the tree laid into the raw
// buffer must write the JSON road's text, with the same comments, errors
// and module record.
void run_roads_target(const FuzzCase& fuzz_case);

// The lexer alone: every token to the end of the file, each compared with
// the lookahead taken before it, templates followed as the parser does.
void run_lex_target(const FuzzCase& fuzz_case);

// `slow_after`: when an input's stack is printed, just below the seconds
// that fuzz/run.mjs gives each input of the target (the targets that draw
// code frames have ten).
struct FuzzTarget {
  std::string_view name;
  void (*run)(const FuzzCase&);
  std::chrono::milliseconds slow_after;
};

inline constexpr FuzzTarget FUZZ_TARGETS[] = {
    {"parse", run_parse_target, std::chrono::milliseconds{800}},
    {"lex", run_lex_target, std::chrono::milliseconds{800}},
    {"pipeline", run_pipeline_target, std::chrono::milliseconds{9000}},
    {"roads", run_roads_target, std::chrono::milliseconds{9000}},
};

// The target named `name`, or nullptr.
const FuzzTarget* find_fuzz_target(std::string_view name);

// An input still running after `after` is reported: `announce` (when set)
// names it, then the stack of its thread is printed where the sanitizers can
// print one.
struct SlowInputReport {
  std::chrono::milliseconds after{800};
  void (*announce)() = nullptr;
};

// Decodes `input` and runs `target` over it on a thread of FUZZ_STACK_BYTES,
// its stack printed after the target's `slow_after`.
void run_fuzz_input(const FuzzTarget& target, std::span<const std::uint8_t> input);

// Runs `target` over `fuzz_case` on the same thread.
void run_fuzz_case(const FuzzTarget& target, const FuzzCase& fuzz_case,
                   const SlowInputReport& slow = {});

}  // namespace zyf::fuzz
