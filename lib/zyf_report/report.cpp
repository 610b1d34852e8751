// Reports, the sourced wrapper, the top renderer and the report hook.
#include "zyf_report/report.h"

#include <algorithm>
#include <exception>

namespace zyf {

namespace {

// Renders a diagnostic as a code frame and keeps the frames of a parse within a byte budget.
// FrameBudget calls render_code_frame, which attaches the source to the diagnostic and asks the
// hook for a renderer. The resulting TopRenderer hands the work to the inner renderer that the
// options built. A failed or refused frame comes back as nullopt.
constexpr char TOP_IDENTITY = 0;

}  // namespace

bool DiagnosticReport::write_debug(Formatter& f) const {
  if (renderer_ == nullptr) {
    diagnostic_->write_debug(f.out);
    return true;
  }
  return renderer_->debug(*diagnostic_, f);
}

bool DiagnosticReport::write_display(Formatter& f) const {
  if (renderer_ == nullptr) {
    f.out += diagnostic_->message();
    return true;
  }
  return renderer_->display(*diagnostic_, f);
}

void SourcedDiagnostic::write_debug(std::string& out) const {
  // The alternate flag makes TopRenderer write the wrapped diagnostic's debug text, so no frame is
  // drawn here.
  Formatter f{out, true};
  report_.write_debug(f);
}

// The address of the constant is the identity; its value is not used.
const void* TopRenderer::type_identity() const { return &TOP_IDENTITY; }

bool TopRenderer::debug(const Reportable& diagnostic, Formatter& f) const {
  if (f.alternate) {
    diagnostic.write_debug(f.out);
    return true;
  }
  return inner_->debug(diagnostic, f);
}

std::unique_ptr<ReportRenderer> default_report_hook(const Reportable&, FrameForm form) {
  RendererOptions options;
  // Setting this option in both cases keeps build() from reading NO_GRAPHICS again, so the
  // caller's form holds.
  options.use_graphical = form == FrameForm::Graphical;
  return std::make_unique<TopRenderer>(options.build());
}

ReportHook init_report_hook() { return &default_report_hook; }

std::unique_ptr<ReportRenderer> capture_renderer(const Reportable& diagnostic, FrameForm form) {
  // A function-local static: initialised exactly once, the other threads
  // blocking until it is, and read without a lock afterwards.
  static const ReportHook hook = init_report_hook();
  return hook(diagnostic, form);
}

std::optional<std::string> render_code_frame(const Reportable& diagnostic,
                                             const SharedSourceFile& source, FrameForm form) {
  try {
    DiagnosticReport inner(diagnostic, capture_renderer(diagnostic, form));
    SourcedDiagnostic sourced(std::move(inner), source);
    // The report keeps a pointer to `sourced`, so it must be declared after it and destroyed
    // first.
    DiagnosticReport report(sourced, capture_renderer(sourced, form));
    std::string frame;
    Formatter f{frame, false};
    if (!report.write_debug(f)) return std::nullopt;
    return frame;
  } catch (const std::exception&) {
    // A frame too large to hold: the parse's result stands without it.
    return std::nullopt;
  }
}

std::optional<std::string> FrameBudget::render(const Reportable& diagnostic,
                                               const SharedSourceFile& source, FrameForm form) {
  if (spent_) return std::nullopt;
  std::optional<std::string> frame = render_code_frame(diagnostic, source, form);
  // A failed frame leaves the budget untouched, and the next one can still count as the first.
  if (!frame) return frame;
  if (first_) {
    first_ = false;
  } else if (frame->size() > remaining_) {
    spent_ = true;
    return std::nullopt;
  }
  // The first frame may exceed the budget, so the subtraction is clamped: with 100 bytes left, a
  // 150-byte first frame leaves 0, not a wrapped value.
  remaining_ -= std::min(remaining_, frame->size());
  return frame;
}

}  // namespace zyf
