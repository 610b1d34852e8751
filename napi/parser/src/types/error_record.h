// Error records: every diagnostic of a parse with its labels, help and
// code frame, as JavaScript receives it; and the Severity enum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layer/status.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_report/renderer.h"
#include "zyf_report/report.h"
#include "zyf_report/source_file.h"

namespace zyf::napi {

struct ErrorLabel {
  std::optional<std::string> message;
  // UTF-8 bytes when built, UTF-16 units once the pipeline has converted them.
  std::uint32_t start;
  std::uint32_t end;

  static Result<napi_value> to_js(napi_env env, ErrorLabel&& label);
};

struct ErrorRecord {
  std::string message;
  std::vector<ErrorLabel> labels;
  std::optional<std::string> help_message;
  // Absent when the frame could not be rendered or the parse's frame budget
  // was spent.
  std::optional<std::string> codeframe;
  // 0 Error, 1 Warning, 2 Advice.
  std::uint8_t severity;

  // Everything but the code frame.
  static ErrorRecord fill_from_diagnostic(const ZyfDiagnostic& diagnostic);
  static ErrorRecord from_diagnostic(const SharedSourceFile& source, ZyfDiagnostic diagnostic,
                                     FrameForm form, FrameBudget& frames);
  static Result<napi_value> to_js(napi_env env, ErrorRecord&& record);
};

// One record per diagnostic, in order, each with its code frame drawn from
// the UTF-8 text in `form`, within one frame budget. The source is copied for the frames only when
// there is an error.
std::vector<ErrorRecord> convert_diagnostics(std::string_view file_name,
                                             std::string_view source_text,
                                             std::vector<ZyfDiagnostic> diagnostics,
                                             FrameForm form);

Result<napi_value> create_severity_enum(napi_env env);

}  // namespace zyf::napi
