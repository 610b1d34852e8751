// The merge-conflict report: which markers are labelled, and which help.
#include <gtest/gtest.h>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/tests/expect_diagnostic.h"

namespace zyf::diagnostics {
namespace {

// The start marker's label is the primary one in every case; the middle and end labels never are.
constexpr std::string_view START_LABEL =
    "between this marker and `=======` is the code that we're merging into";
constexpr std::string_view MIDDLE_LABEL = "between this marker and `>>>>>>>` is the incoming code";
constexpr std::string_view END_LABEL = "this marker concludes the conflict region";

// Five lines joined by `\n`, with none at the end. The first literal is wrapped in std::string
// because two string literals cannot be added with `+`.
const std::string COMPLETE_HELP =
    std::string(
        "Conflict markers indicate that a merge was started but could not be completed due "
        "to merge conflicts.") +
    "\n" +
    "To resolve a conflict, keep only the code you want and then delete the lines containing "
    "conflict markers." +
    "\n" +
    "If you're having merge conflicts after pulling new code, the top section is the code you "
    "already had and the bottom section is the remote code." +
    "\n" +
    "If you're in the middle of a rebase, the top section is the code being rebased onto and the "
    "bottom section is the code coming from the current commit being rebased." +
    "\n" + "If you have nested conflicts, resolve the outermost conflict first.";

const std::string INCOMPLETE_HELP =
    std::string("This conflict marker appears to be incomplete (missing `=======` or `>>>>>>>`).") +
    "\n" + "Check if the conflict markers were accidentally modified or partially deleted.";

// Pins the lengths of the expected texts themselves, so a lost space or line break in the pieces
// above shows here. For the incomplete help that is 79 + 1 + 78 = 158.
TEST(DiffMarker, HelpTextsAreTheFiveAndTheTwoLines) {
  EXPECT_EQ(COMPLETE_HELP.size(), 584u);
  EXPECT_EQ(INCOMPLETE_HELP.size(), 158u);
}

TEST(DiffMarker, LabelsEachMarkerFoundAndChoosesTheHelpByTheMiddleOne) {
  struct Case {
    std::string_view what;
    // Empty when that marker was not found; its label is then left out, and the remaining ones
    // keep source order.
    std::optional<Span> middle, end;
    // Holds its message and help as views, which is why the joined help strings live at namespace
    // scope.
    Expected expected;
  };
  // Only the middle marker decides the help: a missing end still gets the complete text, while an
  // end without a middle gets the incomplete one. Spans give start and end but labels give offset
  // and length, so Span{20, 27} is expected as 20, 7.
  const Case cases[] = {
      {"a complete conflict",
       Span{20, 27},
       Span{40, 47},
       {"Encountered diff marker",
        COMPLETE_HELP,
        NO_CODE,
        {{{START_LABEL, 0, 7, true}, {MIDDLE_LABEL, 20, 7, false}, {END_LABEL, 40, 7, false}}}}},
      {"start and end markers only",
       std::nullopt,
       Span{40, 47},
       {"Encountered diff marker",
        INCOMPLETE_HELP,
        NO_CODE,
        {{{START_LABEL, 0, 7, true}, {END_LABEL, 40, 7, false}}}}},
      {"start and middle markers only",
       Span{20, 27},
       std::nullopt,
       {"Encountered diff marker",
        COMPLETE_HELP,
        NO_CODE,
        {{{START_LABEL, 0, 7, true}, {MIDDLE_LABEL, 20, 7, false}}}}},
      {"a lone start marker",
       std::nullopt,
       std::nullopt,
       {"Encountered diff marker", INCOMPLETE_HELP, NO_CODE, {{{START_LABEL, 0, 7, true}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_diagnostic(diff_marker({0, 7}, c.middle, c.end), c.expected);
  }
}

}  // namespace
}  // namespace zyf::diagnostics
