// The regular-expression parser's entry: parses and validates the body and
// flags of one regular-expression literal (ECMA-262 with Annex B, `u` and
// `v` modes) into a pattern tree in the parse's arena, or one diagnostic.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_regular_expression/pattern.h"
#include "zyf_regular_expression/reader.h"

namespace zyf {

// The deepest nesting of groups, lookarounds and classes a pattern may
// have; deeper patterns get "Maximum nesting depth exceeded" instead of
// exhausting the stack. Measured (g++ 12, -O2): a level of groups costs at
// most about 820 bytes of stack (four frames), a level of nested classes
// about 520, so the deepest accepted pattern takes at most about a fifth of
// a 1 MiB stack, on top of what the parser used to reach the literal. No
// pattern written by hand comes near it.
inline constexpr std::uint32_t MAX_PATTERN_NESTING_DEPTH = 256;

struct RegexLiteralInput {
  Allocator& allocator;
  // The characters between the two slashes.
  std::string_view pattern;
  // The letters after the closing slash; absent means no flags at all.
  std::optional<std::string_view> flags;
  // Source offsets of the pattern's first byte and of the first flag.
  std::uint32_t pattern_offset = 0;
  std::uint32_t flags_offset = 0;
};

struct RegexLiteralResult {
  // Meaningful only when there is no error.
  Pattern pattern{};
  std::optional<ZyfDiagnostic> error;

  bool ok() const { return !error.has_value(); }
};

// Flags first (their error comes back without the pattern being read),
// then the pattern in the mode they select; an empty pattern is read as
// "(?:)". Every span is an absolute source offset.
RegexLiteralResult parse_regex_literal(const RegexLiteralInput& input);

struct RegexFlagsResult {
  bool unicode_mode = false;       // `u` or `v`
  bool unicode_sets_mode = false;  // `v`
  std::optional<ZyfDiagnostic> error;
};

// Validates the flags that `reader` holds (one item per flag) and derives
// the two modes; `base_offset` is the source offset of the first flag.
RegexFlagsResult parse_regex_flags(const Reader& reader, std::uint32_t base_offset);

}  // namespace zyf
