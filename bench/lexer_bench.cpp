// zyf-bench-lexer [--once] FILE...: lexes every token and comment of each
// file many times and prints the median throughput; with --once each file is
// lexed a single time, for instruction counts under callgrind. Templates are continued at their
// closing braces and regular expressions skipped over, as the parser drives
// the lexer, so that the token stream is the real one.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "support/template_follower.h"
#include "zyf_allocator/allocator.h"
#include "zyf_parser/lexer/lexer.h"

namespace {

using namespace zyf;

// Whether a `/` after a token of this kind starts a regular expression.
bool regex_allowed_after(Kind previous) {
  switch (previous) {
    case Kind::Ident:
    case Kind::This:
    case Kind::Super:
    case Kind::True:
    case Kind::False:
    case Kind::Null:
    case Kind::RParen:
    case Kind::RBrack:
    case Kind::RCurly:
    case Kind::Str:
    case Kind::NoSubstitutionTemplate:
    case Kind::TemplateTail:
    case Kind::PrivateIdentifier:
    case Kind::RegExp:
      return false;
    default:
      return !kind_is_number(previous) && !kind_is_contextual_keyword(previous);
  }
}

// The body and flags of a regular expression, from after its `/`.
std::uint32_t skip_regex(std::string_view text, std::uint32_t i) {
  bool in_class = false;
  while (i < text.size()) {
    char c = text[i++];
    if (c == '\\') {
      ++i;
    } else if (c == '[') {
      in_class = true;
    } else if (c == ']') {
      in_class = false;
    } else if (c == '/' && !in_class) {
      break;
    } else if (c == '\n') {
      break;
    }
  }
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
    ++i;
  return std::min<std::uint32_t>(i, static_cast<std::uint32_t>(text.size()));
}

// The kinds after which the driver has more to do than count.
constexpr auto NEEDS_CARE = [] {
  std::array<bool, KIND_COUNT> t{};
  for (Kind k : {Kind::Eof, Kind::Slash, Kind::SlashAssign, Kind::LCurly, Kind::RCurly,
                 Kind::TemplateHead, Kind::TemplateMiddle}) {
    t[kind_number(k)] = true;
  }
  return t;
}();

struct Counts {
  std::size_t tokens = 0;
  std::size_t comments = 0;
  std::size_t errors = 0;
};

Counts lex_all(std::string_view text) {
  Allocator allocator;
  Lexer lexer(allocator, text, SourceType::cjs());
  TemplateFollower templates;
  Counts counts;
  Kind previous = Kind::Undetermined;
  Token t;
  for (;;) {
    // As the parser reads tokens: into the place where it keeps them.
    lexer.next_token_into(t);
    if (!NEEDS_CARE[kind_number(t.kind)]) [[likely]] {
      ++counts.tokens;
      previous = t.kind;
      continue;
    }
    if ((t.kind == Kind::Slash || t.kind == Kind::SlashAssign) && regex_allowed_after(previous)) {
      lexer.set_offset(skip_regex(text, t.start + 1));
      t = lexer.finish_token_at(t.start, Kind::RegExp);
    } else {
      t = templates.follow(lexer, t);
    }
    ++counts.tokens;
    previous = t.kind;
    if (t.kind == Kind::Eof) break;
  }
  counts.comments = lexer.trivia.comments.size();
  counts.errors = lexer.errors.size();
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  const bool once = argc > 1 && std::string_view(argv[1]) == "--once";
  const int first = once ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: zyf-bench-lexer [--once] FILE...\n");
    return 2;
  }
  // The median is the figure; the best run shows what the machine gives
  // when nothing else competes for it.
  std::printf("%-28s %9s %9s %9s %7s %10s %10s\n", "file", "MB", "tokens", "comments", "errors",
              "MB/s", "best MB/s");
  for (int i = first; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    Counts counts = lex_all(text);  // warm-up
    if (once) {
      std::printf("%-28s %9.2f %9zu %9zu %7zu %10s %10s\n", bench::file_name(argv[i]).c_str(),
                  static_cast<double>(text.size()) / 1e6, counts.tokens, counts.comments,
                  counts.errors, "-", "-");
      continue;
    }
    const std::vector<double> rates = bench::measure_rates(
        text.size(), 15, 200, std::chrono::seconds(2), [&] { counts = lex_all(text); });
    const std::string name = bench::file_name(argv[i]);
    std::printf("%-28s %9.2f %9zu %9zu %7zu %10.0f %10.0f\n", name.c_str(),
                static_cast<double>(text.size()) / 1e6, counts.tokens, counts.comments,
                counts.errors, rates[rates.size() / 2], rates.back());
  }
  return 0;
}
