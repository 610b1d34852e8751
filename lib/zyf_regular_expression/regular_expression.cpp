// The entry of the regular-expression parser: flags, then the pattern in the
// mode they select.
#include "zyf_regular_expression/regular_expression.h"

#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/regex_parser.h"

namespace zyf {

using namespace regex_diagnostics;

// Validates a literal's flags, picks the reading mode from them and runs the grammar over the
// body. A flag error returns before the body is read; otherwise the body is cut into items in the
// chosen mode and a parser object walks them, leaving either a pattern or its stored error. The
// parse first collects the groups, then rewinds and builds the tree, while a scope guard bounds
// the nesting depth.
RegexFlagsResult parse_regex_flags(const Reader& reader, std::uint32_t base_offset) {
  RegexFlagsResult result;
  // Flags are ASCII letters; anything else is unknown and never seen twice
  // before it is reported.
  std::uint32_t seen = 0;
  bool u = false;
  bool v = false;
  std::uint32_t previous_end = 0;
  for (const ReaderItem& item : reader.items) {
    const Span span{previous_end + base_offset, item.end + base_offset};
    previous_end = item.end;
    const std::string_view text = reader.slice(item.start, item.end);
    const std::uint32_t c = item.value;
    const bool letter = c >= 'a' && c <= 'z';
    // Only `a` to `z` is shifted, so the count stays within 0 to 25: `g` takes bit 6.
    const std::uint32_t bit = letter ? 1u << (c - 'a') : 0;
    if (letter && (seen & bit) != 0) {
      result.error = regex_duplicated_flag(text, span);
      return result;
    }
    switch (c) {
      case 'd':
      case 'g':
      case 'i':
      case 'm':
      case 's':
      case 'y':
        break;
      case 'u':
        if (v) {
          result.error = regex_invalid_unicode_flags(span);
          return result;
        }
        u = true;
        break;
      case 'v':
        if (u) {
          result.error = regex_invalid_unicode_flags(span);
          return result;
        }
        v = true;
        break;
      default:
        result.error = regex_unknown_flag(text, span);
        return result;
    }
    seen |= bit;
  }
  result.unicode_mode = u || v;
  result.unicode_sets_mode = v;
  return result;
}

RegexLiteralResult parse_regex_literal(const RegexLiteralInput& input) {
  RegexLiteralResult result;
  RegexFlagsResult flags;
  if (input.flags) {
    flags = parse_regex_flags(Reader::make(*input.flags, true), input.flags_offset);
    if (flags.error) {
      result.error = std::move(flags.error);
      return result;
    }
  }
  // The substitute is four bytes long, so at pattern offset 1 an empty body gives a tree spanning
  // 1..5.
  const std::string_view text = input.pattern.empty() ? std::string_view("(?:)") : input.pattern;
  RegexParser parser(Reader::make(text, flags.unicode_mode), input.allocator, flags.unicode_mode,
                     flags.unicode_sets_mode, input.pattern_offset);
  std::optional<Pattern> pattern = parser.parse_pattern();
  if (pattern) {
    result.pattern = *pattern;
  } else {
    result.error = std::move(parser.error);
  }
  return result;
}

RegexParser::RegexParser(Reader reader, Allocator& allocator, bool unicode_mode,
                         bool unicode_sets_mode, std::uint32_t span_offset)
    : reader(std::move(reader)),
      allocator(allocator),
      unicode_mode(unicode_mode),
      unicode_sets_mode(unicode_sets_mode),
      span_offset(span_offset) {}

std::optional<Pattern> RegexParser::parse_pattern() {
  // Group count and names must be known before the tree is built: in `\2(a)(b)` the reference
  // comes ahead of its group.
  if (!scan_capturing_groups()) return std::nullopt;
  named_capture_groups = !group_names.empty() || unicode_mode || unicode_sets_mode;
  reader.restore(ReaderPosition{0, 0});
  if (capturing_group_count == UINT32_MAX) {
    return fail<Pattern>(regex_too_many_capturing_groups(span(0, 0)));
  }
  std::optional<Disjunction> body = parse_disjunction();
  if (!body) return std::nullopt;
  // The disjunction stops at an item it cannot take, such as a lone `]` in unicode mode; whatever
  // is left over is an error.
  if (!reader.at_end()) {
    return fail<Pattern>(regex_incomplete_pattern(span(reader.offset, reader.offset)));
  }
  return Pattern{span(0, reader.offset), *body};
}

// The depth goes up even when the limit is passed, since the destructor lowers it regardless.
// Level 257 is the first refused, and callers must test exceeded() before going deeper.
RegexNesting::RegexNesting(RegexParser& parser, std::uint32_t open) : parser_(parser) {
  ++parser_.depth;
  exceeded_ = parser_.depth > MAX_PATTERN_NESTING_DEPTH;
  if (exceeded_) parser_.error = regex_nesting_depth_exceeded(parser_.span(open, open + 1));
}

}  // namespace zyf
