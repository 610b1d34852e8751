// What the benchmarks share: reading a file whole, the timing of repeated
// runs over it, their median, and the name a row of the table shows.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zyf::bench {

// The bytes of the file at `path`; false when it cannot be read.
inline bool read_file(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// The middle value of `values` (the upper one of an even count).
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The throughputs in MB/s of repeated runs of `run` over `bytes` bytes,
// lowest first: at least `min_runs`, then more until `max_runs` or until
// `budget` has passed.
template <class Run>
std::vector<double> measure_rates(std::size_t bytes, std::size_t min_runs, std::size_t max_runs,
                                  std::chrono::seconds budget, Run&& run) {
  std::vector<double> rates;
  const auto begin = std::chrono::steady_clock::now();
  while (rates.size() < min_runs ||
         (rates.size() < max_runs && std::chrono::steady_clock::now() - begin < budget)) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const auto t1 = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    rates.push_back(static_cast<double>(bytes) / 1e6 / seconds);
  }
  std::sort(rates.begin(), rates.end());
  return rates;
}

// The file name of `path`, without its folders.
inline std::string file_name(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace zyf::bench
