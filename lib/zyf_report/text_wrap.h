// Wrapping texts of code frames (headings, help, footers) to a width in
// display columns: words at Unicode line-break opportunities, split after
// hyphens inside words, and laid out by an optimal-fit search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyf {

// How words are found.
enum class WordRule : std::uint8_t {
  UnicodeBreaks,  // at the line-break opportunities of Unicode (UAX #14)
  AsciiSpace,     // after each run of spaces
};

// How an over-long compound word may be split.
enum class SplitRule : std::uint8_t {
  Hyphens,  // after a hyphen between two letters or digits
  None,
};

struct WrapOptions {
  std::size_t width = 80;  // display columns, indents included
  std::string_view initial_indent;
  std::string_view subsequent_indent;
  bool break_words = true;  // a word wider than a line is cut into pieces
  WordRule word_rule = WordRule::UnicodeBreaks;
  SplitRule split_rule = SplitRule::Hyphens;
};

// Penalties of the optimal-fit search.
inline constexpr std::int64_t NLINE_PENALTY = 1000;
inline constexpr std::int64_t OVERFLOW_PENALTY = 2500;  // per column past the width
inline constexpr std::int64_t SHORT_LAST_LINE_FRACTION = 4;
inline constexpr std::int64_t SHORT_LAST_LINE_PENALTY = 25;
inline constexpr std::int64_t HYPHEN_PENALTY = 25;

// `text` wrapped: every line feed ends a line and each line is wrapped on
// its own; the first output line starts with the initial indent, every
// later one with the subsequent indent; trailing spaces of each line are
// dropped. Lines are joined by "\n", with none at the end. Escape
// sequences in the text or the indents take no columns.
std::string wrap_text(std::string_view text, const WrapOptions& options);

}  // namespace zyf
