// zyf-bench-growth [--bytes N] [--cap SECONDS] [--filter TEXT]: parses
// each shape of growth_shapes.h, in each language it is written for, at
// n, 2n, 4n and 8n repetitions and prints the time and the arena bytes at
// each size and the factor per doubling: about 2 is linear, 4 quadratic,
// more exponential.
//
// The sizes double from one repetition up to at most N bytes (default 2 MB),
// until a size ends in the nesting error or does not finish; the four
// largest sizes below that are the ladder. Each size runs in a child
// process, stopped after SECONDS (default 2) or past 2 GB of memory: such
// a size is reported as too slow and ends the ladder, so that the growth
// that led to it shows.
//
// Then the output shapes: the same ladder over what follows the parse, the
// ESTree writer of one flavour or the code frames of every error, timed
// alone after an untimed parse, with the bytes that stage writes in place
// of the arena.
//
// A ladder that ends at the nesting error is measured a second time from
// memory: the caches emptied before each run. Its recursion takes a few
// hundred bytes of stack a level, and the sizes below the limit straddle
// the step where that stack, with the tree, leaves the last-level cache
// (here a bare recursion of 336 bytes a level took 8 ns a level up to
// 11 MB of stack and 26 to 110 ns past 22 MB): run warm, each doubling
// there takes up to three times as long though the work only doubles.
// From memory every size pays that step, so the time of the work shows;
// work that grows faster than linearly still shows there.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "growth_shapes.h"
#include "types/error_record.h"
#include "zyf_allocator/allocator.h"
#include "zyf_estree/estree.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace {

using namespace zyf;
using namespace zyf::bench;
using Clock = std::chrono::steady_clock;

struct LanguageRow {
  std::uint8_t bit;
  const char* name;
  SourceType type;
};

constexpr LanguageRow LANGUAGES[] = {
    {JS, "js", SourceType::js()},    {JSX, "jsx", SourceType::jsx()}, {TS, "ts", SourceType::ts()},
    {TSX, "tsx", SourceType::tsx()}, {DTS, "dts", SourceType::dts()},
};

// The sizes of a ladder are measured again in this many rounds, each taking
// the best of the runs that fit in REPEAT_SECONDS: rounds spread over time
// keep a moment when the machine is busy from skewing one size.
constexpr int ROUNDS = 3;
constexpr double REPEAT_SECONDS = 0.1;
constexpr std::size_t MEMORY_CAP_BYTES = std::size_t{2} << 30;

enum class Outcome : std::uint8_t { Ok, DepthError, OtherErrors, TooSlow, TooMuchMemory };

struct Measure {
  std::size_t repetitions = 0;
  std::size_t bytes = 0;
  Outcome outcome = Outcome::TooSlow;
  double seconds = 0;
  std::size_t arena = 0;
  bool finished() const { return outcome != Outcome::TooSlow && outcome != Outcome::TooMuchMemory; }
};

// How a child runs its size: once; repeated, warm; or repeated with the
// caches emptied before each run.
enum class Runs : std::uint8_t { Once, Warm, Cold };

// What the child writes to its pipe.
struct ChildReport {
  double seconds;
  std::size_t arena;
  std::uint8_t outcome;
};

Outcome outcome_of(const ParserReturn& r) {
  if (r.errors.empty()) return Outcome::Ok;
  static const std::string depth(diagnostics::nesting_depth_exceeded(Span{}).message());
  for (const ZyfDiagnostic& e : r.errors) {
    if (e.message() == depth) return Outcome::DepthError;
  }
  return Outcome::OtherErrors;
}

// The bytes that `stage` writes from the parse `r` of `text`: the JSON
// document of one flavour into `json` (the buffer of the run before, so
// that the pages a fresh buffer of that size takes from the system, a
// step at the allocator's size thresholds, do not hide the writer's own
// growth), or every code frame, as the addon renders them.
std::size_t run_stage(Stage stage, const std::string& text, ParserReturn& r, ByteBuffer& json) {
  switch (stage) {
    case Stage::Parse:
      return 0;
    case Stage::JsonJs:
    case Stage::JsonTs: {
      const EstreeFlavour flavour = stage == Stage::JsonJs ? EstreeFlavour::Js : EstreeFlavour::Ts;
      json = serialize_program(r.program, flavour, false, std::move(json));
      return json.size();
    }
    case Stage::CodeFrames: {
      std::size_t bytes = 0;
      for (const napi::ErrorRecord& record : napi::convert_diagnostics(
               "growth.js", text, std::move(r.errors), FrameForm::Graphical)) {
        bytes += record.codeframe ? record.codeframe->size() : 0;
      }
      return bytes;
    }
  }
  return 0;
}

// Read after each write over the buffer of empty_caches, so that the write
// stays.
volatile unsigned char cache_sink = 0;

// Writes over a buffer of twice the last-level cache (64 MB at least), so
// that what the next run reads comes from memory.
void empty_caches() {
  static std::vector<unsigned char> buffer(std::max<std::size_t>(
      std::size_t{64} << 20,
      2 * static_cast<std::size_t>(std::max(0L, sysconf(_SC_LEVEL3_CACHE_SIZE)))));
  static unsigned char round = 0;
  std::memset(buffer.data(), ++round, buffer.size());
  cache_sink = buffer[buffer.size() / 2];
}

// The parse of `text`, or the stage after it, timed: repeated, a first run
// that warms the heap (a fresh process pays for every page of its first
// arena, which would dominate large sizes) and then the best of the runs
// that fit in REPEAT_SECONDS; else one run. The arena's bytes for the
// parse, the stage's output bytes for the others.
ChildReport parse_in_child(const std::string& text, SourceType type, Stage stage, Runs runs) {
  const bool repeat = runs != Runs::Once;
  ChildReport report{1e30, 0, 0};
  ByteBuffer json;
  if (repeat) {
    Allocator allocator;
    ParserReturn r = Parser::parse(text, allocator, ParsingOptions{}, type);
    (void)run_stage(stage, text, r, json);
  }
  double spent = 0;
  do {
    Allocator allocator;
    const auto start = Clock::now();
    if (runs == Runs::Cold && stage == Stage::Parse) empty_caches();
    auto t0 = Clock::now();
    ParserReturn r = Parser::parse(text, allocator, ParsingOptions{}, type);
    report.outcome = static_cast<std::uint8_t>(outcome_of(r));
    report.arena = allocator.used_bytes();
    if (stage != Stage::Parse) {
      if (runs == Runs::Cold) empty_caches();
      t0 = Clock::now();
      report.arena = run_stage(stage, text, r, json);
    }
    const auto end = Clock::now();
    report.seconds = std::min(report.seconds, std::chrono::duration<double>(end - t0).count());
    // The untimed parse counts here: a stage that takes no time would
    // otherwise repeat past the child's deadline.
    spent += std::chrono::duration<double>(end - start).count();
  } while (repeat && spent < REPEAT_SECONDS);
  return report;
}

std::size_t resident_bytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Parses `text` in a child process, stopped past `cap` seconds or
// MEMORY_CAP_BYTES.
Measure measure(const std::string& text, SourceType type, Stage stage, std::size_t repetitions,
                double cap, Runs runs) {
  const bool repeat = runs != Runs::Once;
  Measure m;
  m.repetitions = repetitions;
  m.bytes = text.size();
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    close(fds[0]);
    const ChildReport report = parse_in_child(text, type, stage, runs);
    if (write(fds[1], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  // A repeated size runs its warm-up and REPEAT_SECONDS past one more run.
  const auto deadline =
      Clock::now() + std::chrono::duration<double>(repeat ? 2 * cap + REPEAT_SECONDS : cap);
  ChildReport report{};
  bool have = false;
  while (Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      have = read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
      break;
    }
    if (resident_bytes(pid) > MEMORY_CAP_BYTES) {
      m.outcome = Outcome::TooMuchMemory;
      break;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  if (have && report.seconds <= cap) {
    m.outcome = static_cast<Outcome>(report.outcome);
    m.seconds = report.seconds;
    m.arena = report.arena;
  }
  return m;
}

// The sizes of `steps` measured again in ROUNDS, run as `runs`, each
// keeping its best.
void remeasure(std::vector<Measure>& steps, const GrowthShape& shape, SourceType type, double cap,
               Runs runs) {
  for (int round = 0; round < ROUNDS; ++round) {
    for (Measure& step : steps) {
      if (!step.finished()) continue;
      const Measure again =
          measure(shape.text(step.repetitions), type, shape.stage, step.repetitions, cap, runs);
      if (round == 0 || (again.finished() && again.seconds < step.seconds)) step = again;
    }
  }
}

struct Ladder {
  std::vector<Measure> warm;
  // From memory, for a ladder that ends at the nesting error.
  std::vector<Measure> cold;
  // The first size with the nesting error, or 0.
  std::size_t depth_error_at = 0;
};

// The ladder of `shape`: sizes from one repetition up, doubling, to `top`
// at most, measured once each until one ends in the nesting error or does
// not finish; then the last four below that, measured again with repeats,
// and from memory too when the nesting error ended it.
Ladder ladder(const GrowthShape& shape, SourceType type, std::size_t top, double cap) {
  Ladder out;
  std::vector<Measure> probes;
  for (std::size_t n = 1; n <= top; n *= 2) {
    Measure m = measure(shape.text(n), type, shape.stage, n, cap, Runs::Once);
    if (m.outcome == Outcome::DepthError) {
      out.depth_error_at = n;
      break;
    }
    probes.push_back(m);
    if (!m.finished()) break;
  }
  if (probes.empty()) return out;
  const std::size_t first = probes.size() > 4 ? probes.size() - 4 : 0;
  out.warm.assign(probes.begin() + static_cast<std::ptrdiff_t>(first), probes.end());
  if (out.depth_error_at != 0) out.cold = out.warm;
  remeasure(out.warm, shape, type, cap, Runs::Warm);
  if (!out.cold.empty()) remeasure(out.cold, shape, type, cap, Runs::Cold);
  return out;
}

std::string human_bytes(double bytes) {
  char buf[32];
  if (bytes >= 1e6) {
    std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
  } else if (bytes >= 1e3) {
    std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1e3);
  } else {
    std::snprintf(buf, sizeof buf, "%.0f B", bytes);
  }
  return buf;
}

std::string human_time(const Measure& m) {
  if (m.outcome == Outcome::TooSlow) return "too slow";
  if (m.outcome == Outcome::TooMuchMemory) return "> 2 GB";
  char buf[32];
  if (m.seconds >= 1) {
    std::snprintf(buf, sizeof buf, "%.2f s", m.seconds);
  } else if (m.seconds >= 1e-3) {
    std::snprintf(buf, sizeof buf, "%.2f ms", m.seconds * 1e3);
  } else {
    std::snprintf(buf, sizeof buf, "%.0f us", m.seconds * 1e6);
  }
  return buf;
}

std::string factor(double a, double b, bool known) {
  if (!known || a <= 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", b / a);
  return buf;
}

// The factor of each doubling of `steps` in what `of` reads, separated by
// spaces.
template <class Of>
std::string factors(const std::vector<Measure>& steps, Of of) {
  std::string out;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    if (i > 1) out += ' ';
    out += factor(static_cast<double>(of(steps[i - 1])), static_cast<double>(of(steps[i])),
                  steps[i].finished() && steps[i - 1].finished());
  }
  return out;
}

double seconds_of(const Measure& m) { return m.seconds; }

const char* outcome_name(Outcome o) {
  switch (o) {
    case Outcome::Ok:
      return "ok";
    case Outcome::DepthError:
      return "depth error";
    case Outcome::OtherErrors:
      return "errors";
    case Outcome::TooSlow:
      return "too slow";
    case Outcome::TooMuchMemory:
      return "too much memory";
  }
  return "";
}

// Linear: every step finished, the arena grew by at most about 2.3 per
// doubling from 2n to 8n, and so did the time in one of those two
// doublings at least (one step alone is at the mercy of a busy machine; a
// growth faster than linear shows in both).
bool is_linear(const std::vector<Measure>& steps) {
  for (const Measure& m : steps) {
    if (!m.finished()) return false;
  }
  if (steps.size() < 4) return true;
  for (std::size_t i = 2; i < steps.size(); ++i) {
    const double grown = static_cast<double>(steps[i].arena);
    if (grown > 2.3 * static_cast<double>(steps[i - 1].arena)) return false;
  }
  // Times below 50 us are noise; the arena tells alone there.
  if (steps[3].seconds < 50e-6) return true;
  return steps[2].seconds <= 2.3 * steps[1].seconds || steps[3].seconds <= 2.3 * steps[2].seconds;
}

std::string stage_prefix(Stage stage) {
  switch (stage) {
    case Stage::Parse:
      return "";
    case Stage::JsonJs:
      return "js JSON: ";
    case Stage::JsonTs:
      return "ts JSON: ";
    case Stage::CodeFrames:
      return "frames: ";
  }
  return "";
}

// Measures and prints the ladder of every shape of `shapes` that `filter`
// names, in each of its languages; adds those that grow faster than
// linearly to `not_linear`.
template <std::size_t N>
void run_table(const GrowthShape (&shapes)[N], const char* bytes_column, std::size_t target_bytes,
               double cap, std::string_view filter, std::vector<std::string>& not_linear) {
  std::printf("%-46s %-4s %5s %9s  %9s %9s %9s %9s  %-11s  %9s  %-11s  %s\n", "shape", "lang", "n",
              "size 8n", "t(n)", "t(2n)", "t(4n)", "t(8n)", "x per 2n", bytes_column, "x per 2n",
              "result");
  for (const GrowthShape& shape : shapes) {
    const std::string name = stage_prefix(shape.stage) + std::string(shape.name);
    if (!filter.empty() && name.find(filter) == std::string::npos) continue;
    const std::size_t unit = std::max<std::size_t>(1, shape.open.size() + shape.close.size());
    const std::size_t top =
        std::max<std::size_t>(8, std::max(target_bytes, shape.min_top_bytes) / unit);
    for (const LanguageRow& lang : LANGUAGES) {
      if ((shape.languages & lang.bit) == 0) continue;
      const Ladder measured = ladder(shape, lang.type, top, cap);
      const std::vector<Measure>& steps = measured.warm;
      std::string times[4];
      for (std::size_t i = 0; i < 4; ++i) times[i] = i < steps.size() ? human_time(steps[i]) : "-";
      const std::string time_factors = factors(steps, seconds_of);
      const std::string arena_factors = factors(steps, [](const Measure& m) { return m.arena; });
      const Measure* last_done = nullptr;
      for (const Measure& m : steps) {
        if (m.finished()) last_done = &m;
      }
      std::string result = last_done ? outcome_name(last_done->outcome) : "-";
      if (!steps.empty() && !steps.back().finished()) {
        result += ", then ";
        result += outcome_name(steps.back().outcome);
      }
      if (measured.depth_error_at != 0) {
        result += ", nesting error at " + std::to_string(measured.depth_error_at);
      }
      bool linear = is_linear(steps);
      if (!measured.cold.empty()) {
        // A nest past the cache step is judged from memory (see the top).
        const std::vector<Measure>& cold = measured.cold;
        result += ", from memory x " + factors(cold, seconds_of);
        if (!linear && is_linear(cold)) {
          linear = true;
          result += " (linear from memory)";
        }
      }
      if (!linear) {
        result += "  NOT LINEAR";
        not_linear.push_back(name + " (" + lang.name + ")");
      }
      std::printf(
          "%-46.46s %-4s %5zu %9s  %9s %9s %9s %9s  %-11s  %9s  %-11s  %s\n", name.c_str(),
          lang.name, steps.empty() ? std::size_t{0} : steps.front().repetitions,
          steps.empty() ? "-" : human_bytes(static_cast<double>(steps.back().bytes)).c_str(),
          times[0].c_str(), times[1].c_str(), times[2].c_str(), times[3].c_str(),
          time_factors.c_str(),
          last_done ? human_bytes(static_cast<double>(last_done->arena)).c_str() : "-",
          arena_factors.c_str(), result.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t target_bytes = 2'000'000;
  double cap = 2.0;
  std::string_view filter;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--bytes" && i + 1 < argc) {
      target_bytes = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--cap" && i + 1 < argc) {
      cap = std::strtod(argv[++i], nullptr);
    } else if (arg == "--filter" && i + 1 < argc) {
      filter = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zyf-bench-growth [--bytes N] [--cap SECONDS] [--filter TEXT]\n");
      return 2;
    }
  }
  std::vector<std::string> not_linear;
  run_table(GROWTH_SHAPES, "arena 8n", target_bytes, cap, filter, not_linear);
  std::printf(
      "\nwriters and code frames: the stage alone after the parse, and the bytes it writes\n");
  run_table(OUTPUT_SHAPES, "output 8n", target_bytes, cap, filter, not_linear);
  std::printf("\n%zu series grow faster than linearly%s\n", not_linear.size(),
              not_linear.empty() ? "." : ":");
  for (const std::string& s : not_linear) std::printf("  %s\n", s.c_str());
  return 0;
}
