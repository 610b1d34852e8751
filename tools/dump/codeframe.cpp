// The code-frame mode of zyf-dump: every error of the file drawn as the
// code frame that a parse result carries.
#include "modes.h"
#include "zyf_allocator/allocator.h"
#include "zyf_report/report.h"

namespace zyf::dump {

namespace {

ZyfDiagnostic make_diagnostic(const DiagnosticSpec& spec) {
  ZyfDiagnostic d = ZyfDiagnostic::error(DiagText(spec.message)).with_severity(spec.severity);
  if (spec.code)
    d = std::move(d).with_error_code(DiagText(spec.code->first), DiagText(spec.code->second));
  if (spec.help) d = std::move(d).with_help(DiagText(*spec.help));
  if (spec.url) d = std::move(d).with_url(DiagText(*spec.url));
  if (!spec.labels.empty()) d.inner_mut().label_list = spec.labels;
  return d;
}

}  // namespace

bool dump_codeframes(const Input& input, std::string& out) {
  // Read once for the whole file, as a parse call does.
  const FrameForm form = frame_form_from_environment();
  std::vector<ZyfDiagnostic> errors;
  if (!input.diagnostics.empty()) {
    for (const DiagnosticSpec& spec : input.diagnostics) errors.push_back(make_diagnostic(spec));
  } else {
    Allocator allocator;
    errors = std::move(parse_input(input, allocator).errors);
  }
  if (errors.empty()) return false;
  const SharedSourceFile source = SourceFile::make(input.name, input.text);
  for (const ZyfDiagnostic& e : errors) {
    if (std::optional<std::string> frame = render_code_frame(e.reportable(), source, form)) {
      out += *frame;
    } else {
      out += "(no code frame)\n";
    }
  }
  return true;
}

}  // namespace zyf::dump
