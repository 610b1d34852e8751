// zyf-fuzz-replay [--time-limit-ms N] TARGET PATH...: runs the fuzz target
// TARGET (parse, lex, pipeline, roads) over each input file, and over every
// file under each folder, as the fuzzer would, and prints one line per input:
// its options, its size and the time it took. A fault aborts the run, as it
// aborts the fuzzer; an input that takes more than N ms of processor time
// fails it (the process's time, not the wall clock's, so that a loaded
// machine does not fail an input that a fuzzing core runs in time).
// zyf-fuzz-replay [--time-limit-ms N] TARGET --list LIST...: runs TARGET over
// the plain source files a list names, each with the options the list gives
// it (see corpus_list.h), and prints one line per list: its files, parses,
// bytes, time and slowest parse. A fault names the file and options it came
// from.
// zyf-fuzz-replay --options PATH... prints the lines without running.
// Exit status: 0 when every input ran (in time), 1 when one was too slow,
// 2 on a usage or read failure.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_list.h"
#include "pipeline.h"

// The sanitizers' runtime, when one is linked in, calls this back before it
// ends the process after a report; weak, so that other builds link too.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// UndefinedBehaviorSanitizer ends the process after its report without
// that callback; aborting instead lets the handler below name the input. Its
// report gets the stack it happened at, as AddressSanitizer's has.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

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

// Runs `run` and gives the wall clock's and the process's processor time it
// took, in milliseconds; the main thread only waits meanwhile.
struct Took {
  double wall_ms;
  double processor_ms;
};

double processor_ms_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class F>
Took timed(F&& run) {
  const auto wall0 = std::chrono::steady_clock::now();
  const double processor0 = processor_ms_now();
  run();
  return {
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count(),
      processor_ms_now() - processor0};
}

int usage() {
  std::fprintf(
      stderr,
      "usage: zyf-fuzz-replay [--time-limit-ms N] parse|lex|pipeline|roads PATH...\n"
      "       zyf-fuzz-replay [--time-limit-ms N] parse|lex|pipeline|roads --list LIST...\n"
      "       zyf-fuzz-replay --options PATH...\n");
  return 2;
}

// ---- Naming the input a fault came from ---------------------------------------

// A sanitizer's report, a failed check (an abort) or a signal ends the
// process from the target's thread, with no word on which input it was
// running: the handlers below write it, from this buffer, with write(2)
// alone.
char running[4096];
std::atomic<std::size_t> running_length{0};
std::atomic<bool> named{false};

void write_all(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void set_running(std::string_view label) {
  const std::size_t length = std::min(label.size(), sizeof running);
  running_length.store(0);
  std::memcpy(running, label.data(), length);
  running_length.store(length);
}

// Between inputs nothing is named: a leak report at exit belongs to none.
void clear_running() { running_length.store(0); }

void write_running(std::string_view head) {
  const std::size_t length = running_length.load();
  if (length == 0) return;
  write_all(head.data(), head.size());
  write_all(running, length);
  write_all("\n", 1);
}

// Once: a sanitizer's death callback may run after the abort handler.
void name_running_input() {
  if (!named.exchange(true)) write_running("zyf-fuzz-replay: the fault came while running ");
}

void on_fatal_signal(int signal) {
  name_running_input();
  // The handler was installed with SA_RESETHAND: the signal now ends the
  // process as it would have.
  raise(signal);
}

// The slow-input report names the input before its stack is printed.
void announce_slow_input() { write_running("zyf-fuzz-replay: still running: "); }

void install_fault_handlers() {
  if (&__sanitizer_set_death_callback != nullptr)
    __sanitizer_set_death_callback(name_running_input);
  struct sigaction action = {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  // AddressSanitizer takes the memory faults itself and reports through
  // the death callback; replacing its handler would lose its report.
#if defined(ZYF_FUZZ_ADDRESS_SANITIZER)
  sigaction(SIGABRT, &action, nullptr);
#else
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);
#endif
}

// ---- Lists ---------------------------------------------------------------------

struct ListFigures {
  std::size_t entries = 0;
  std::size_t parses = 0;
  std::size_t bytes = 0;
  double slowest_ms = 0;
  std::string slowest;
};

// Runs `target` over every entry of the list `list_path`; 0, 1 (too slow) or
// 2 (a line or a file that cannot be read).
int run_list(const zyf::fuzz::FuzzTarget& target, const char* list_path, double time_limit_ms) {
  std::ifstream in(list_path);
  if (!in) {
    std::fprintf(stderr, "zyf-fuzz-replay: cannot read %s\n", list_path);
    return 2;
  }
  // Slower than this is a hang under any build: the test's own time limit
  // would end it without a word on the input.
  const zyf::fuzz::SlowInputReport slow{std::chrono::seconds{60}, announce_slow_input};
  ListFigures figures;
  const auto t_list = std::chrono::steady_clock::now();
  std::string line;
  std::vector<std::uint8_t> bytes;
  std::size_t line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    std::optional<zyf::fuzz::CorpusEntry> entry = zyf::fuzz::parse_corpus_line(line);
    if (!entry) {
      std::fprintf(stderr, "zyf-fuzz-replay: %s:%zu: not an entry: %s\n", list_path, line_number,
                   line.c_str());
      return 2;
    }
    if (!read_file(entry->path, bytes)) {
      std::fprintf(stderr,
                   "zyf-fuzz-replay: cannot read %s (named by %s; rebuild to remake the lists)\n",
                   entry->path.c_str(), list_path);
      return 2;
    }
    ++figures.entries;
    for (std::uint8_t option_byte : entry->option_bytes) {
      const zyf::fuzz::FuzzCase c = zyf::fuzz::corpus_case(*entry, option_byte, bytes);
      const std::string label = entry->path + " (" + zyf::fuzz::describe_options(c) +
                                (entry->use_strict ? ", \"use strict\" put first" : "") + ")";
      set_running(label);
      const Took took = timed([&] { zyf::fuzz::run_fuzz_case(target, c, slow); });
      clear_running();
      const double ms = took.processor_ms;
      ++figures.parses;
      figures.bytes += c.source.size();
      if (ms > figures.slowest_ms) {
        figures.slowest_ms = ms;
        figures.slowest = label;
      }
      if (time_limit_ms > 0 && ms > time_limit_ms) {
        std::printf("%s: more than %.0f ms of processor time (%.1f ms)\n", label.c_str(),
                    time_limit_ms, ms);
        return 1;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t_list).count();
  std::printf(
      "%s: %zu entries, %zu parses, %zu bytes, %.1f s; slowest %.1f ms of processor time: %s\n",
      list_path, figures.entries, figures.parses, figures.bytes, seconds, figures.slowest_ms,
      figures.slowest.c_str());
  return 0;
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
  install_fault_handlers();
  if (!options_only && std::string_view(argv[first + 1]) == "--list") {
    if (argc < first + 3) return usage();
    for (int i = first + 2; i < argc; ++i) {
      if (const int status = run_list(*target, argv[i], time_limit_ms); status != 0) return status;
    }
    return 0;
  }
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
    set_running(file.native());
    const Took took = timed([&] { zyf::fuzz::run_fuzz_case(*target, c); });
    clear_running();
    std::printf("%s: %s, %zu bytes, %.1f ms (%.1f ms of processor time)\n", file.c_str(),
                zyf::fuzz::describe_options(c).c_str(), c.source.size(), took.wall_ms,
                took.processor_ms);
    if (time_limit_ms > 0 && took.processor_ms > time_limit_ms) {
      std::printf("%s: more than %.0f ms of processor time\n", file.c_str(), time_limit_ms);
      return 1;
    }
  }
  return 0;
}
