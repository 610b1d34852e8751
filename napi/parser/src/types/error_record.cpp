// Diagnostics to error records with code frames, and their JavaScript form.
#include "types/error_record.h"

#include "layer/values.h"
#include "zyf_report/report.h"

namespace zyf::napi {

// Turns parser diagnostics into owned records, and those records into JavaScript objects.
// convert_diagnostics makes one source file and one frame budget for the whole batch;
// from_diagnostic then copies each diagnostic's text through fill_from_diagnostic and draws its
// code frame from that shared source. The to_js functions later consume the records, building
// child values before the object that holds them. Severity passes between the two halves as a
// number, so the order used here must match the table in ErrorRecord::to_js.
ErrorRecord ErrorRecord::fill_from_diagnostic(const ZyfDiagnostic& diagnostic) {
  const ZyfDiagnosticInner& inner = diagnostic.inner();
  ErrorRecord record;
  record.message = std::string(inner.message());
  if (inner.label_list) {
    record.labels.reserve(inner.label_list->size());
    for (const LabeledSpan& label : *inner.label_list) {
      // A label arrives as offset and length and leaves as a half-open range: offset 10 with
      // length 4 becomes start 10, end 14.
      const auto start = static_cast<std::uint32_t>(label.span.offset);
      const auto end =
          static_cast<std::uint32_t>(start + static_cast<std::uint32_t>(label.span.length));
      record.labels.push_back(ErrorLabel{label.label, start, end});
    }
  }
  if (std::optional<std::string_view> help = inner.help()) record.help_message = std::string(*help);
  // The diagnostic counts severity in the opposite direction: 2 becomes 0 (Error), 1 stays 1
  // (Warning) and 0 becomes 2 (Advice).
  record.severity = static_cast<std::uint8_t>(2 - static_cast<std::uint8_t>(inner.severity()));
  return record;
}

ErrorRecord ErrorRecord::from_diagnostic(const SharedSourceFile& source, ZyfDiagnostic diagnostic,
                                         FrameForm form, FrameBudget& frames) {
  ErrorRecord record = fill_from_diagnostic(diagnostic);
  // Filling the record copied the strings and left the diagnostic intact, so the renderer still
  // sees it whole.
  record.codeframe = frames.render(diagnostic.reportable(), source, form);
  return record;
}

std::vector<ErrorRecord> convert_diagnostics(std::string_view file_name,
                                             std::string_view source_text,
                                             std::vector<ZyfDiagnostic> diagnostics,
                                             FrameForm form) {
  std::vector<ErrorRecord> records;
  if (diagnostics.empty()) return records;
  const SharedSourceFile source =
      SourceFile::make(std::string(file_name), std::string(source_text));
  records.reserve(diagnostics.size());
  // Passed by reference to each call, so what earlier diagnostics spend on frames is gone for
  // later ones.
  FrameBudget frames;
  for (ZyfDiagnostic& diagnostic : diagnostics) {
    records.push_back(ErrorRecord::from_diagnostic(source, std::move(diagnostic), form, frames));
  }
  return records;
}

Result<napi_value> ErrorLabel::to_js(napi_env env, ErrorLabel&& label) {
  Result<napi_value> message = make_optional_string(env, label.message);
  ZYF_TRY(message);
  Result<napi_value> start = make_u32(env, label.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, label.end);
  ZYF_TRY(end);
  return make_object(
      env, {{"message", message.value()}, {"start", start.value()}, {"end", end.value()}});
}

Result<napi_value> ErrorRecord::to_js(napi_env env, ErrorRecord&& record) {
  static constexpr std::string_view SEVERITIES[] = {"Error", "Warning", "Advice"};
  Result<napi_value> severity =
      make_string(env, SEVERITIES[record.severity < 3 ? record.severity : 0]);
  ZYF_TRY(severity);
  Result<napi_value> message = make_string(env, record.message);
  ZYF_TRY(message);
  Result<napi_value> labels = make_array_of(env, std::move(record.labels), ErrorLabel::to_js);
  ZYF_TRY(labels);
  Result<napi_value> help = make_optional_string(env, record.help_message);
  ZYF_TRY(help);
  Result<napi_value> codeframe = make_optional_string(env, record.codeframe);
  ZYF_TRY(codeframe);
  return make_object(env, {{"severity", severity.value()},
                           {"message", message.value()},
                           {"labels", labels.value()},
                           {"helpMessage", help.value()},
                           {"codeframe", codeframe.value()}});
}

Result<napi_value> create_severity_enum(napi_env env) {
  // These texts must stay equal to SEVERITIES in ErrorRecord::to_js, which is what a record's
  // severity is written as.
  return make_string_enum(env, {"Error", "Warning", "Advice"});
}

}  // namespace zyf::napi
