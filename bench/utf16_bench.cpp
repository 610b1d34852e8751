// zyf-bench-utf16 FILE...: the UTF-16 offset conversion of each file's
// parse (table, tree walk, comments and module record), timed apart from
// the parse, in MB of source per second; then the same for a non-ASCII
// variant of the file, where every line ends in a comment holding a 2-, a
// 3- and a 4-byte character, so that offsets move between ranges all the
// time. The last column is the conversion's time against the parse's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/parser.h"

namespace {

using namespace zyf;
using Clock = std::chrono::steady_clock;

std::string non_ascii_variant(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.append(text.substr(start, end - start));
    out += " // \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80";
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

struct Times {
  double parse = 0;
  double table = 0;
  double convert = 0;  // the walk, comments and module record
  std::size_t entries = 0;
  std::size_t errors = 0;
};

Times run_once(std::string_view text, SourceType type) {
  Times t;
  Allocator allocator;
  const auto t0 = Clock::now();
  ParserReturn r = Parser::parse(text, allocator, ParsingOptions{}, type);
  const auto t1 = Clock::now();
  Utf16OffsetTable table(text);
  const auto t2 = Clock::now();
  table.convert_program(r.program);
  ArenaVec<CommentRecord>& comments = r.program.comments;
  table.convert_comments(std::span<CommentRecord>(comments.data(), comments.size()));
  table.convert_module_record(r.module_record);
  const auto t3 = Clock::now();
  t.parse = std::chrono::duration<double>(t1 - t0).count();
  t.table = std::chrono::duration<double>(t2 - t1).count();
  t.convert = std::chrono::duration<double>(t3 - t2).count();
  t.entries = table.entries().size();
  t.errors = r.errors.size();
  return t;
}

void report(const std::string& name, std::string_view text, SourceType type) {
  run_once(text, type);  // warm-up
  std::vector<double> parse, table, convert;
  Times last;
  const auto begin = Clock::now();
  while (parse.size() < 10 ||
         (parse.size() < 100 && Clock::now() - begin < std::chrono::seconds(3))) {
    last = run_once(text, type);
    parse.push_back(last.parse);
    table.push_back(last.table);
    convert.push_back(last.convert);
  }
  const double mb = static_cast<double>(text.size()) / 1e6;
  const double t_table = bench::median(table);
  const double t_convert = bench::median(convert);
  const double t_all = t_table + t_convert;
  // The empty table of an ASCII text walks nothing.
  char walk[32] = "-";
  if (last.entries != 0) std::snprintf(walk, sizeof walk, "%.0f", mb / t_convert);
  std::printf("%-34s %7.2f %8zu %6zu %11.0f %11s %11.0f %8.2f%%\n", name.c_str(), mb, last.entries,
              last.errors, mb / t_table, walk, mb / t_all, 100.0 * t_all / bench::median(parse));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zyf-bench-utf16 FILE...\n");
    return 2;
  }
  std::printf("%-34s %7s %8s %6s %11s %11s %11s %9s\n", "file", "MB", "entries", "errors",
              "table MB/s", "walk MB/s", "total MB/s", "of parse");
  for (int i = 1; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const SourceType type = SourceType::from_path(argv[i]).value_or(SourceType::js());
    const std::string name = bench::file_name(argv[i]);
    report(name, text, type);
    report(name + " (non-ASCII)", non_ascii_variant(text), type);
  }
  return 0;
}
