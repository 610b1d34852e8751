// What one fuzz input asks for: its first byte chooses the source type and
// the parse options, the bytes after it are the source text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zyf_parser/parser.h"
#include "zyf_span/source_type.h"

namespace zyf::fuzz {

struct FuzzCase {
  SourceType source_type;
  ParsingOptions options;
  // Valid UTF-8, as the lexer requires.
  std::string source;
};

// The first byte read as a number in mixed radix, lowest digit first: the
// language (js, jsx, ts, tsx, dts), the module kind (script, module,
// unambiguous), then one binary digit per parse option, each 0 for its
// default: preserve_parens, return_outside_functions, v8_intrinsics,
// regex_patterns. Values past the last combination wrap around. Committed
// inputs carry their options in this byte, and its 240 combinations leave
// no room for another digit: a stage added later runs over every input, in
// each of its own modes, rather than change what a byte means.
inline constexpr std::uint32_t OPTION_COMBINATIONS = 5 * 3 * 2 * 2 * 2 * 2;

// An empty input is an empty script in JavaScript with the default options.
FuzzCase decode_fuzz_case(const std::uint8_t* data, std::size_t size);

// The first byte that decode_fuzz_case reads as `source_type` and `options`.
std::uint8_t encode_fuzz_options(SourceType source_type, ParsingOptions options);

// The bytes `data[0, size)` with every byte that begins no valid UTF-8 sequence
// replaced by `?`, so that mutated inputs stay parseable at the same length.
std::string repair_utf8(const std::uint8_t* data, std::size_t size);

// "js", "jsx", "ts", "tsx" or "dts", as the addon's lang option names it.
std::string_view language_name(SourceType source_type);
// "script", "module" or "unambiguous", as the addon's sourceType names it.
std::string_view module_kind_name(ModuleKind kind);

// "ts module no-preserve-parens", for reports and notes.
std::string describe_options(const FuzzCase& fuzz_case);

}  // namespace zyf::fuzz
