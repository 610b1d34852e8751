// zyf-bench-parse [--once] FILE...: parses each file (lexer and parser into
// a fresh arena, no output) many times and prints the median throughput and
// the arena's size against the source's. With --once each file is parsed a
// single time, for instruction counts under callgrind.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "zyf_allocator/allocator.h"
#include "zyf_parser/parser.h"

namespace {

using namespace zyf;

struct Result {
  std::size_t statements = 0;
  std::size_t errors = 0;
  std::size_t arena_used = 0;
  std::size_t arena_reserved = 0;
};

Result parse_once(std::string_view text, SourceType type) {
  Allocator allocator;
  ParserReturn r = Parser::parse(text, allocator, ParsingOptions{}, type);
  Result result;
  result.statements = r.program.body.size();
  result.errors = r.errors.size();
  result.arena_used = allocator.used_bytes();
  result.arena_reserved = allocator.current_chunk()->allocated_bytes;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool once = argc > 1 && std::string_view(argv[1]) == "--once";
  const int first = once ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: zyf-bench-parse [--once] FILE...\n");
    return 2;
  }
  std::printf("%-28s %7s %6s %10s %10s %11s %11s\n", "file", "MB", "errors", "MB/s", "best MB/s",
              "arena used", "arena taken");
  for (int i = first; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    SourceType type = SourceType::from_path(argv[i]).value_or(SourceType::js());
    Result result = parse_once(text, type);  // warm-up
    const std::string name = bench::file_name(argv[i]);
    double size = static_cast<double>(text.size());
    if (once) {
      std::printf("%-28s %7.2f %6zu %10s %10s %10.2fx %10.2fx\n", name.c_str(), size / 1e6,
                  result.errors, "-", "-", static_cast<double>(result.arena_used) / size,
                  static_cast<double>(result.arena_reserved) / size);
      continue;
    }
    const std::vector<double> rates = bench::measure_rates(
        text.size(), 10, 100, std::chrono::seconds(3), [&] { result = parse_once(text, type); });
    // The arena's size in multiples of the source size: what it holds, and
    // what its chunks take from the heap.
    std::printf("%-28s %7.2f %6zu %10.0f %10.0f %10.2fx %10.2fx\n", name.c_str(), size / 1e6,
                result.errors, rates[rates.size() / 2], rates.back(),
                static_cast<double>(result.arena_used) / size,
                static_cast<double>(result.arena_reserved) / size);
  }
  return 0;
}
