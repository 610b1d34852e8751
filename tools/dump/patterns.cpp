// The regular-expression views of zyf-dump: the pattern trees shown under
// their literals in --tree, and --patterns, which runs the pattern parser
// alone over a list of literals.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "modes.h"
#include "print.h"
#include "zyf_allocator/allocator.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_regular_expression/pattern_text.h"
#include "zyf_regular_expression/regular_expression.h"

namespace zyf::dump {

namespace {

// The pattern of the literal `/BODY/FLAGS` at `start`, parsed as the parser
// parses it; false for an error.
bool append_literal_pattern(std::string_view literal, std::uint32_t start, std::string& out) {
  // The last slash closes the literal, because a body can hold slashes of its own. For "/[/]/g" at
  // offset 10 it is at 4, giving body "[/]" at offset 11 and flags "g" at 15.
  const std::size_t close = literal.rfind('/');
  // The size test has to come before literal[0]. A close of 0 means that the opening slash is the
  // only one.
  if (literal.size() < 2 || literal[0] != '/' || close == 0) return false;
  Allocator arena;
  RegexLiteralResult result = parse_regex_literal(RegexLiteralInput{
      .allocator = arena,
      .pattern = literal.substr(1, close - 1),
      .flags = literal.substr(close + 1),
      .pattern_offset = start + 1,
      .flags_offset = start + static_cast<std::uint32_t>(close) + 1,
  });
  if (!result.ok()) return false;
  // The text is built while the arena that the pattern was parsed into still exists; the arena
  // ends with this call.
  out += pattern_to_string(result.pattern, true);
  return true;
}

// Reads a number from the front of the text and removes it, leaving the rest for the caller:
// "12..20" gives 12 and leaves "..20". On failure the text is unchanged.
bool read_number(std::string_view& text, std::uint32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

std::string with_pattern_trees(const std::string& tree, std::string_view source) {
  constexpr std::string_view NODE = "RegExpLiteral ";
  std::string out;
  std::size_t at = 0;
  while (at < tree.size()) {
    std::size_t end = tree.find('\n', at);
    // A last line without a line feed is handled too, and gets one in the output. `at` then passes
    // the end of the tree, which stops the loop.
    if (end == std::string::npos) end = tree.size();
    const std::string_view line = std::string_view(tree).substr(at, end - at);
    out += line;
    out += '\n';
    at = end + 1;
    const std::size_t indent = line.find_first_not_of(' ');
    // The node name must come right after the indentation, so a line that merely quotes it
    // elsewhere does not count.
    if (indent == std::string_view::npos || line.substr(indent).find(NODE) != 0 ||
        line.find(" parsed_pattern") == std::string_view::npos) {
      continue;
    }
    std::string_view span = line.substr(indent + NODE.size());
    std::uint32_t start = 0;
    std::uint32_t finish = 0;
    if (!read_number(span, start) || !span.starts_with("..")) continue;
    span.remove_prefix(2);
    // These bounds must hold before the substr below, which would throw for a start beyond the
    // source. A span that does not fit leaves the line without a pattern.
    if (!read_number(span, finish) || finish > source.size() || start > finish) continue;
    // Two more spaces than the literal's own line put the pattern one level below it. The line is
    // built apart from `out`, so a literal that fails to parse leaves nothing behind.
    std::string pattern(indent + 2, ' ');
    pattern += "pattern ";
    if (append_literal_pattern(source.substr(start, finish - start), start, pattern)) {
      out += pattern;
      out += '\n';
    }
  }
  return out;
}

// The status tells only whether the list could be opened: patterns with errors still give 0,
// unlike in the single-file modes.
int run_patterns(const char* list_path) {
  std::ifstream list(list_path, std::ios::binary);
  if (!list) {
    std::fprintf(stderr, "zyf-dump: cannot read %s\n", list_path);
    return 2;
  }
  std::string line;
  std::string out;
  while (std::getline(list, line)) {
    out.clear();
    // Without a tab the whole line is the body and the flags are empty. "g<TAB>a+" gives flags "g"
    // and body "a+".
    const std::size_t tab = line.find('\t');
    const std::string_view flags =
        std::string_view(line).substr(0, tab == std::string::npos ? 0 : tab);
    const std::string_view body =
        tab == std::string::npos ? std::string_view(line) : std::string_view(line).substr(tab + 1);
    // A body that is not UTF-8 still gets a line, so output and input lines keep matching one to
    // one.
    if (!is_valid_utf8(body)) {
      out += "unreadable\n";
      std::fwrite(out.data(), 1, out.size(), stdout);
      continue;
    }
    Allocator arena;
    // The offsets are those of a literal /BODY/FLAGS that starts at 0. For body "a+" the body is
    // at 1, the closing slash at 3 and the flags at 2 + 2 = 4.
    RegexLiteralResult result = parse_regex_literal(RegexLiteralInput{
        .allocator = arena,
        .pattern = body,
        .flags = flags,
        .pattern_offset = 1,
        .flags_offset = static_cast<std::uint32_t>(body.size()) + 2,
    });
    if (result.ok()) {
      out += "ok\t";
      out += pattern_to_string(result.pattern, true);
    } else {
      const ZyfDiagnostic& e = *result.error;
      out += "error\t";
      out += e.message();
      out += '\t';
      // Both tabs are written even when there are no labels or no help, so the fields keep their
      // places. Labels hold a length, so the end is computed: offset 3 and length 2 end at 5.
      if (e.label_list()) {
        bool first = true;
        for (const LabeledSpan& l : *e.label_list()) {
          if (!first) out += ' ';
          first = false;
          append_span(out, l.span.offset, l.span.offset + l.span.length);
        }
      }
      out += '\t';
      if (e.help()) out += *e.help();
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace zyf::dump
