/*
 * Checks that placeholders are filled and validated, and that a table row turns into the right
 * diagnostic. Filling and building are checked at run time, while validation is checked by
 * static_assert, so a wrong result there stops the build.
 */
#include "zyf_diagnostics/message_row.h"

#include <gtest/gtest.h>

namespace zyf::diagnostics {
namespace {

TEST(MessageRow, PlaceholdersAreFilledInPlace) {
  struct Case {
    std::string_view text;
    std::initializer_list<std::string_view> arguments;
    std::string_view filled;
  };
  // The array keeps the brace lists behind its arguments members alive; an initializer_list copied
  // out of it would only refer to them.
  const Case cases[] = {
      {"Unexpected token", {}, "Unexpected token"},
      {"Invalid Number %0", {"x"}, "Invalid Number x"},
      {"%0 may not have a trailing comma.", {"Lists"}, "Lists may not have a trailing comma."},
      {"`export { %0 as %1 }`", {"a", "b"}, "`export { a as b }`"},
      {"%1 before %0", {"a", "b"}, "b before a"},
      {"%0 and %0", {"a"}, "a and a"},
      {"100%% of %0", {"a"}, "100% of a"},
      {"%%0 is not a placeholder", {}, "%0 is not a placeholder"},
      {"empty: '%0'", {""}, "empty: ''"},
      // An argument is copied as it stands, a `%` in it included.
      {"'%0'", {"%1%%"}, "'%1%%'"},
  };
  for (const Case& c : cases) {
    // Adds the case's text to a failure message, since the cases share the checks below.
    SCOPED_TRACE(c.text);
    DiagText text = fill_placeholders(c.text, c.arguments);
    EXPECT_EQ(text.view(), c.filled);
    // Any % makes the text owned, even when it is only an escape such as %%.
    EXPECT_EQ(text.is_owned(), c.text.find('%') != std::string_view::npos);
  }
}

TEST(MessageRow, RowsWhosePlaceholdersDoNotMatchTheirArgumentsAreRejected) {
  static_assert(placeholders_match("a", "", 0));
  static_assert(placeholders_match("%0", "", 1));
  static_assert(placeholders_match("a", "b %0", 1));
  static_assert(placeholders_match("%1 %0", "%2", 3));
  static_assert(placeholders_match("100%%", "", 0));
  static_assert(!placeholders_match("a", "", 1));    // an argument unused
  static_assert(!placeholders_match("%1", "", 1));   // past the last argument
  static_assert(!placeholders_match("%1", "", 2));   // %0 unused
  static_assert(!placeholders_match("50%", "", 0));  // `%` at the end
  static_assert(!placeholders_match("%a", "", 0));   // `%` before a letter
  static_assert(!placeholders_match("%3", "", 4));   // above the maximum
  static_assert(!placeholders_match("%%0", "", 1));  // an escaped `%`, not a placeholder
  SUCCEED();
}

TEST(MessageRow, ARowBuildsItsCodeHelpAndLabel) {
  static constexpr MessageRow row{Catalogue::TypeScript, "1267", "Property '%0' is %1.",
                                  "Remove %1"};
  // Both texts are filled from the same arguments, so %1 may appear in each; %0 occurs only in the
  // message, which is enough, as an argument has to be used by just one of the two.
  ZyfDiagnostic d = from_row(row, {4, 9}, {"p", "abstract"});
  EXPECT_EQ(d.message(), "Property 'p' is abstract.");
  EXPECT_EQ(d.help(), "Remove abstract");
  EXPECT_EQ(d.code(), "TS(1267)");
  ASSERT_TRUE(d.label_list());
  ASSERT_EQ(d.label_list()->size(), 1u);
  EXPECT_EQ(d.label_list()->front(), LabeledSpan::underline({4, 9}));

  // An empty number and an empty help leave code and help absent rather than present and empty.
  static constexpr MessageRow bare{Catalogue::Parser, "", "Unexpected token", ""};
  ZyfDiagnostic plain = from_row(bare, {0, 1});
  EXPECT_EQ(plain.help(), std::nullopt);
  EXPECT_EQ(plain.code(), std::nullopt);
  EXPECT_FALSE(plain.inner().message_text.is_owned());
}

}  // namespace
}  // namespace zyf::diagnostics
