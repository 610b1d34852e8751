// The merge-conflict report: one error for the whole conflict region instead
// of a cascade of token errors, labelling each marker that was found.
#include <vector>

#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

namespace {

constexpr char CONFLICT_HELP[] =
    "Conflict markers indicate that a merge was started but could not be completed due to merge "
    "conflicts.\n"
    "To resolve a conflict, keep only the code you want and then delete the lines containing "
    "conflict markers.\n"
    "If you're having merge conflicts after pulling new code, the top section is the code you "
    "already had and the bottom section is the remote code.\n"
    "If you're in the middle of a rebase, the top section is the code being rebased onto and the "
    "bottom section is the code coming from the current commit being rebased.\n"
    "If you have nested conflicts, resolve the outermost conflict first.";

// Without a middle marker the region cannot be split into the two sides.
constexpr char INCOMPLETE_CONFLICT_HELP[] =
    "This conflict marker appears to be incomplete (missing `=======` or `>>>>>>>`).\n"
    "Check if the conflict markers were accidentally modified or partially deleted.";

}  // namespace

ZyfDiagnostic diff_marker(Span start, std::optional<Span> middle, std::optional<Span> end) {
  std::vector<LabeledSpan> labels;
  labels.reserve(3);
  labels.push_back(LabeledSpan::at(
      start, "between this marker and `=======` is the code that we're merging into"));
  labels.back().primary = true;
  if (middle) {
    labels.push_back(
        LabeledSpan::at(*middle, "between this marker and `>>>>>>>` is the incoming code"));
  }
  if (end) labels.push_back(LabeledSpan::at(*end, "this marker concludes the conflict region"));
  ZyfDiagnostic d =
      ZyfDiagnostic::error("Encountered diff marker")
          .with_help(middle ? DiagText(CONFLICT_HELP) : DiagText(INCOMPLETE_CONFLICT_HELP));
  d.inner_mut().label_list = std::move(labels);
  return d;
}

}  // namespace zyf::diagnostics
