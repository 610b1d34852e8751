// zyf-bench-semantic FILE...: the cost of showSemanticErrors against the
// plain parse. For each file, the runs alternate (so that all see the same
// load on the machine): the parse alone, the semantic analysis alone over a
// parsed tree with its checks off, and the same with the checks on, both as
// the binding runs them (references not resolved, only the nodes the checks
// read kept); medians in milliseconds, the analysis with checks as a
// share of the parse, and what the checks add. The ratio of the best runs
// is printed too: on a loaded machine the medians move with the state of
// the heap (a parse that gets freshly mapped pages takes half as long
// again), the best runs much less. The counting walk, which the analysis
// does not run, is timed apart.
#include <algorithm>
#include <chrono>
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
using Clock = std::chrono::steady_clock;

template <class Run>
double time_ms(Run&& run) {
  const auto t0 = Clock::now();
  run();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zyf-bench-semantic FILE...\n");
    return 2;
  }
  std::printf("%-28s %7s %9s %11s %9s %11s %9s %10s %11s %8s %8s\n", "file", "MB", "parse ms",
              "no checks ms", "checks ms", "semantic ms", "ratio", "best ratio", "counting ms",
              "nodes", "errors");
  for (int i = 1; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const SourceType type = SourceType::from_path(argv[i]).value_or(SourceType::js());
    Allocator arena;
    ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, type);
    std::vector<double> parse, unchecked, semantic, counting;
    std::size_t nodes = 0;
    std::size_t errors = 0;
    const auto begin = Clock::now();
    while (parse.size() < 10 ||
           (parse.size() < 60 && Clock::now() - begin < std::chrono::seconds(4))) {
      parse.push_back(time_ms([&] {
        Allocator fresh;
        ParserReturn r = Parser::parse(text, fresh, ParsingOptions{}, type);
        errors = r.errors.size();
      }));
      unchecked.push_back(time_ms([&] {
        SemanticBuilder builder;
        builder.keep_all_nodes = false;
        SemanticResult result = std::move(builder).build(parsed.program);
      }));
      semantic.push_back(time_ms([&] {
        SemanticBuilder builder;
        builder.checks_enabled = true;
        builder.keep_all_nodes = false;
        SemanticResult result = std::move(builder).build(parsed.program);
        errors = result.errors.size();
      }));
      counting.push_back(time_ms([&] {
        const Stats stats = Stats::count(parsed.program);
        nodes = stats.nodes;
      }));
    }
    const double p = bench::median(parse);
    const double u = bench::median(unchecked);
    const double s = bench::median(semantic);
    const double best = *std::min_element(semantic.begin(), semantic.end()) /
                        *std::min_element(parse.begin(), parse.end());
    std::printf("%-28s %7.2f %9.2f %12.2f %+9.2f %11.2f %8.2fx %9.2fx %11.2f %8zu %8zu\n",
                bench::file_name(argv[i]).c_str(), static_cast<double>(text.size()) / 1e6, p, u,
                s - u, s, s / p, best, bench::median(counting), nodes, errors);
  }
  return 0;
}
