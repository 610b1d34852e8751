// zyf-fuzz-replay [--time-limit-ms N] TARGET PATH...: runs the fuzz target
// TARGET (parse, lex) over each input file, and over every file under each
// folder, as the fuzzer would, and prints one line per input: its options,
// its size and the time it took. A fault aborts the run, as it aborts the
// fuzzer; an input that takes longer than N ms fails it.
// zyf-fuzz-replay --options PATH... prints the lines without running.
// Exit status: 0 when every input ran (in time), 1 when one was too slow,
// 2 on a usage or read failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline.h"

namespace {

namespace fs = std::filesystem;

bool read_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The input files that `path` names, in a fixed order.
bool collect(const fs::path& path, std::vector<fs::path>& files) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
      if (entry.is_regular_file()) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return !ec;
  }
  if (!fs::is_regular_file(path, ec)) return false;
  files.push_back(path);
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: zyf-fuzz-replay [--time-limit-ms N] parse|lex PATH...\n"
               "       zyf-fuzz-replay --options PATH...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  double time_limit_ms = 0;
  if (argc > 2 && std::string_view(argv[1]) == "--time-limit-ms") {
    time_limit_ms = std::strtod(argv[2], nullptr);
    if (time_limit_ms <= 0) return usage();
    first = 3;
  }
  if (argc < first + 2) return usage();
  const bool options_only = std::string_view(argv[first]) == "--options";
  const zyf::fuzz::FuzzTarget* target =
      options_only ? nullptr : zyf::fuzz::find_fuzz_target(argv[first]);
  if (target == nullptr && !options_only) return usage();
  std::vector<fs::path> files;
  for (int i = first + 1; i < argc; ++i) {
    if (!collect(argv[i], files)) {
      std::fprintf(stderr, "zyf-fuzz-replay: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<std::uint8_t> bytes;
  for (const fs::path& file : files) {
    if (!read_file(file, bytes)) {
      std::fprintf(stderr, "zyf-fuzz-replay: cannot read %s\n", file.c_str());
      return 2;
    }
    const zyf::fuzz::FuzzCase c = zyf::fuzz::decode_fuzz_case(bytes.data(), bytes.size());
    if (options_only) {
      std::printf("%s: %s, %zu bytes\n", file.c_str(), zyf::fuzz::describe_options(c).c_str(),
                  c.source.size());
      continue;
    }
    const auto t0 = std::chrono::steady_clock::now();
    zyf::fuzz::run_fuzz_input(*target, bytes);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %s, %zu bytes, %.1f ms\n", file.c_str(),
                zyf::fuzz::describe_options(c).c_str(), c.source.size(), ms);
    if (time_limit_ms > 0 && ms > time_limit_ms) {
      std::printf("%s: slower than %.0f ms\n", file.c_str(), time_limit_ms);
      return 1;
    }
  }
  return 0;
}
