// zyf-bench-report: renders code frames of errors spread evenly over one
// 10 MB source, for 1,250 to 10,000 errors, in both forms. Each run pays
// once for the source's copy and line index, then per frame; the time per
// error past that fixed part stays flat when rendering grows linearly with
// the number of errors. Then the cost of one snippet read with the line
// index against a scan from the start of the text.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "zyf_report/report.h"

namespace {

using namespace zyf;
using Clock = std::chrono::steady_clock;

// Lines of 30 to 90 bytes, every seventh with a non-ASCII name.
std::string make_source(std::size_t size) {
  std::string text;
  text.reserve(size + 128);
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += i % 7 == 0 ? "  const n\xc3\xa4me" : "  let value";
    text += std::to_string(i);
    text += " = call(first, second";
    text.append(i % 5 * 12, ' ');
    text += ");\n";
  }
  return text;
}

// Errors like the parser's: an expected token with the place it was
// opened, spread evenly over the text.
std::vector<ZyfDiagnostic> make_errors(const std::string& text, std::size_t count) {
  std::vector<ZyfDiagnostic> errors;
  errors.reserve(count);
  const std::size_t step = text.size() / count;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t open = text.find('(', k * step);
    const std::size_t close = text.find(')', open);
    errors.push_back(
        ZyfDiagnostic::error("Expected `,` or `)` but found `;`")
            .with_error_code("TS", "1005")
            .with_label_pair(LabeledSpan{"`,` or `)` expected", SourceSpan{close + 1, 1}, true},
                             LabeledSpan{"Opened here", SourceSpan{open, 1}, false}));
  }
  return errors;
}

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main() {
  const std::string text = make_source(10'000'000);
  std::printf("source: %.1f MB, %zu lines\n", static_cast<double>(text.size()) / 1e6,
              build_line_starts(text).size() - 1);
  // The part of a run that does not depend on the number of errors.
  double fixed = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = Clock::now();
    const SharedSourceFile source = SourceFile::make("bench.js", text);
    source->read_span(SourceSpan{0, 1}, 1, 1);
    fixed = std::min(fixed, seconds_since(t0));
  }
  std::printf("source copy and line index: %.1f ms\n\n", fixed * 1e3);
  std::printf("%-9s %8s %10s %12s %12s\n", "form", "errors", "total ms", "us per frame",
              "frame bytes");
  for (FrameForm form : {FrameForm::Graphical, FrameForm::Narrated}) {
    for (std::size_t count : {1250, 2500, 5000, 10000}) {
      const std::vector<ZyfDiagnostic> errors = make_errors(text, count);
      double best = 1e9;
      std::size_t bytes = 0;
      for (int run = 0; run < 3; ++run) {
        const auto t0 = Clock::now();
        // One source per parse, with its line index built on the first read.
        const SharedSourceFile source = SourceFile::make("bench.js", text);
        bytes = 0;
        for (const ZyfDiagnostic& e : errors) {
          bytes += render_code_frame(e.reportable(), source, form).value_or("").size();
        }
        best = std::min(best, seconds_since(t0));
      }
      std::printf("%-9s %8zu %10.1f %12.2f %12zu\n",
                  form == FrameForm::Graphical ? "graphical" : "narrated", count, best * 1e3,
                  (best - fixed) * 1e6 / static_cast<double>(count), bytes);
    }
  }

  // What the index saves: reads at 200 evenly spread labels.
  const std::vector<std::size_t> starts = build_line_starts(text);
  const std::size_t reads = 200;
  std::size_t sink = 0;
  auto t0 = Clock::now();
  for (std::size_t k = 0; k < reads; ++k) {
    sink += read_text_span_indexed(text, starts, SourceSpan{k * (text.size() / reads), 1}, 1, 1)
                ->data.size();
  }
  const double indexed = seconds_since(t0);
  t0 = Clock::now();
  for (std::size_t k = 0; k < reads; ++k) {
    sink += read_text_span(text, SourceSpan{k * (text.size() / reads), 1}, 1, 1)->data.size();
  }
  const double scanned = seconds_since(t0);
  t0 = Clock::now();
  sink += build_line_starts(text).size();
  const double index_build = seconds_since(t0);
  std::printf(
      "\nsnippet read, us each: %.2f with the line index, %.0f scanning from the start; "
      "the index takes %.1f ms to build (%zu)\n",
      indexed * 1e6 / reads, scanned * 1e6 / reads, index_build * 1e3, sink % 10);
  return 0;
}
