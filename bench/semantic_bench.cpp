// zyf-bench-semantic FILE...: the cost of showSemanticErrors against the
// plain parse. For each file: the parse alone, the semantic analysis alone
// over the parsed tree (checks on, as the binding runs it), and of that the
// counting walk that sizes its tables; medians in milliseconds, and the
// analysis as a share of the parse.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "zyf_allocator/allocator.h"
#include "zyf_parser/parser.h"
#include "zyf_semantic/builder.h"

namespace {

using namespace zyf;

// The median of repeated runs, in milliseconds.
template <class Run>
double median_ms(Run&& run) {
  std::vector<double> times;
  const auto begin = std::chrono::steady_clock::now();
  while (times.size() < 10 || (times.size() < 100 && std::chrono::steady_clock::now() - begin <
                                                         std::chrono::seconds(3))) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zyf-bench-semantic FILE...\n");
    return 2;
  }
  std::printf("%-28s %7s %9s %11s %11s %9s %8s %8s\n", "file", "MB", "parse ms", "semantic ms",
              "counting ms", "ratio", "scopes", "errors");
  for (int i = 1; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const SourceType type = SourceType::from_path(argv[i]).value_or(SourceType::js());
    const bool only = std::getenv("ONLY") != nullptr;
    const double parse = only ? 1.0 : median_ms([&] {
      Allocator arena;
      ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, type);
      if (r.program.body.size() == 0xFFFFFFFF) std::puts("");
    });
    Allocator arena;
    ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, type);
    std::size_t scopes = 0;
    std::size_t errors = 0;
    const double semantic = median_ms([&] {
      SemanticBuilder builder;
      builder.checks_enabled = true;
      SemanticResult result = std::move(builder).build(parsed.program);
      scopes = result.scoping.scopes_len();
      errors = result.errors.size();
    });
    const double counting = only ? 1.0 : median_ms([&] {
      const Stats stats = Stats::count(parsed.program);
      if (stats.nodes == 0) std::puts("");
    });
    std::printf("%-28s %7.2f %9.2f %11.2f %11.2f %8.2fx %8zu %8zu\n",
                bench::file_name(argv[i]).c_str(), static_cast<double>(text.size()) / 1e6, parse,
                semantic, counting, semantic / parse, scopes, errors);
  }
  return 0;
}
