// Code frames for diagnostics: the report that pairs a diagnostic with its
// renderer, the wrapper that attaches the parse's source, and the
// process-wide hook that supplies renderers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_report/renderer.h"
#include "zyf_report/source_file.h"

namespace zyf {

// A diagnostic with the renderer that reports it. The diagnostic outlives
// the report.
class DiagnosticReport {
 public:
  DiagnosticReport(const Reportable& diagnostic, std::unique_ptr<ReportRenderer> renderer)
      : diagnostic_(&diagnostic), renderer_(std::move(renderer)) {}

  // The renderer's report of the diagnostic (its code frame), or without a
  // renderer the diagnostic's debug text.
  bool write_debug(Formatter& f) const;
  // The renderer's one-line form, or without one the message.
  bool write_display(Formatter& f) const;
  const Reportable& inner_diagnostic() const { return *diagnostic_; }

 private:
  const Reportable* diagnostic_;
  std::unique_ptr<ReportRenderer> renderer_;
};

// A diagnostic with the source of its parse attached: every question goes
// to the wrapped diagnostic except its source code, which is the attached
// file unless the diagnostic carries its own.
class SourcedDiagnostic final : public Reportable {
 public:
  SourcedDiagnostic(DiagnosticReport report, SharedSourceFile source)
      : report_(std::move(report)), source_(std::move(source)) {}

  // Every renderer displays a diagnostic as its message.
  std::string_view message() const override { return inner().message(); }
  std::optional<std::string> code() const override { return inner().code(); }
  Severity severity() const override { return inner().severity(); }
  std::optional<std::string_view> help() const override { return inner().help(); }
  std::optional<std::string_view> url() const override { return inner().url(); }
  std::optional<LabelIter> labels() const override { return inner().labels(); }
  const SourceFile* source_code() const override {
    const SourceFile* own = inner().source_code();
    return own != nullptr ? own : source_.get();
  }
  const Reportable* diagnostic_source() const override { return inner().diagnostic_source(); }
  std::vector<const Reportable*> related() const override { return inner().related(); }
  void write_debug(std::string& out) const override;

 private:
  const Reportable& inner() const { return report_.inner_diagnostic(); }
  DiagnosticReport report_;
  SharedSourceFile source_;
};

// What the hook returns: one inner renderer, graphical or narrated.
class TopRenderer final : public ReportRenderer {
 public:
  explicit TopRenderer(std::unique_ptr<ReportRenderer> inner) : inner_(std::move(inner)) {}
  const void* type_identity() const override;
  bool debug(const Reportable& diagnostic, Formatter& f) const override;
  bool display(const Reportable& diagnostic, Formatter& f) const override {
    return inner_->display(diagnostic, f);
  }

 private:
  std::unique_ptr<ReportRenderer> inner_;
};

// The hook: makes the renderer of a diagnostic in the form the caller chose.
using ReportHook = std::unique_ptr<ReportRenderer> (*)(const Reportable& diagnostic,
                                                       FrameForm form);

// Builds the renderer from settings left unset but the form.
std::unique_ptr<ReportRenderer> default_report_hook(const Reportable& diagnostic, FrameForm form);

// The hook, set once per process on first use; threads that ask while it
// is being set wait for it.
ReportHook init_report_hook();
std::unique_ptr<ReportRenderer> capture_renderer(const Reportable& diagnostic, FrameForm form);

// The code frame of `diagnostic` with the source of its parse, in `form`
// (which the caller takes from NO_GRAPHICS once per call). Offsets are
// UTF-8 bytes. nullopt when it cannot be rendered (a label outside the
// source); never ends the process. The frame copies the source's lines as
// they are, control characters and escape sequences included.
std::optional<std::string> render_code_frame(const Reportable& diagnostic,
                                             const SharedSourceFile& source, FrameForm form);

// The code frames of one parse, drawn against a shared budget of bytes.
// Every frame copies the lines of its labels, so k errors on one long line
// would draw k copies of it: a minified line full of recoverable errors
// grows quadratically and can exhaust the host's memory. The first frame is
// always drawn; after that a frame is kept while it fits in what remains,
// and once one does not fit no further frame is drawn (the errors keep
// their messages, labels and help, without a frame).
class FrameBudget {
 public:
  static constexpr std::size_t BYTES = std::size_t{64} << 20;

  explicit FrameBudget(std::size_t bytes = BYTES) : remaining_(bytes) {}

  std::optional<std::string> render(const Reportable& diagnostic, const SharedSourceFile& source,
                                    FrameForm form);

 private:
  std::size_t remaining_;
  bool first_ = true;
  bool spent_ = false;
};

}  // namespace zyf
