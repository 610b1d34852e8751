/*
 * Checks the diagnostic record through its builders and readers: how the code is put together,
 * what a fresh error holds, how label lists are replaced and walked, that clones are independent,
 * and the exact debug text. Each test builds its own diagnostics, so none depends on another.
 */
#include "zyf_diagnostics/diagnostic.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

TEST(ZyfDiagnostic, CodeDisplay) {
  EXPECT_EQ(ZyfDiagnostic::error("m").with_error_code("TS", "1005").code(), "TS(1005)");
  // No with_ method sets a number without a scope, so the test writes the field through
  // inner_mut().
  ZyfDiagnostic number_only = ZyfDiagnostic::error("m");
  number_only.inner_mut().code_value.number = DiagText("1005");
  EXPECT_EQ(number_only.code(), "1005");
  EXPECT_EQ(ZyfDiagnostic::error("m").with_error_code_scope("eslint").code(), "eslint");
  EXPECT_EQ(ZyfDiagnostic::error("m").code(), std::nullopt);
}

TEST(ZyfDiagnostic, ANewErrorHasOnlyItsMessage) {
  ZyfDiagnostic d = ZyfDiagnostic::error("Unexpected token");
  EXPECT_EQ(d.message(), "Unexpected token");
  EXPECT_FALSE(d.inner().message_text.is_owned());
  EXPECT_EQ(d.inner().severity(), Severity::Error);
  EXPECT_FALSE(d.label_list().has_value());
  EXPECT_FALSE(d.reportable().labels().has_value());
  EXPECT_EQ(d.help(), std::nullopt);
  EXPECT_EQ(d.reportable().url(), std::nullopt);
  EXPECT_EQ(d.reportable().source_code(), nullptr);
  EXPECT_TRUE(d.reportable().related().empty());
}

TEST(ZyfDiagnostic, SpanLabelsReplaceTheList) {
  struct Case {
    Span span;
    std::uint64_t offset, length;
  };
  // A span's start and end are stored as offset and length: 10 to 15 becomes length 5, and the
  // empty span 7 to 7 still gives a label, of length 0.
  for (const Case& c : {Case{{10, 15}, 10, 5}, Case{{7, 7}, 7, 0}}) {
    ZyfDiagnostic d = ZyfDiagnostic::error("m").with_span_label(c.span);
    ASSERT_TRUE(d.label_list());
    ASSERT_EQ(d.label_list()->size(), 1u);
    const LabeledSpan& l = d.label_list()->front();
    EXPECT_FALSE(l.label.has_value());
    EXPECT_EQ(l.span.offset, c.offset);
    EXPECT_EQ(l.span.length, c.length);
    EXPECT_FALSE(l.primary);
  }
  // The second call drops the first label, leaving 3 to 9 as offset 3, length 6.
  ZyfDiagnostic twice = ZyfDiagnostic::error("m").with_span_label({1, 2}).with_span_label({3, 9});
  ASSERT_EQ(twice.label_list()->size(), 1u);
  EXPECT_EQ(twice.label_list()->front().span, (SourceSpan{3, 6}));

  ZyfDiagnostic pair = ZyfDiagnostic::error("m").with_span_label({0, 1}).with_label_pair(
      LabeledSpan::at({0, 3}, "declared here"), LabeledSpan::at({10, 13}, "redeclared here"));
  ASSERT_EQ(pair.label_list()->size(), 2u);
  EXPECT_EQ((*pair.label_list())[0].label, "declared here");
  EXPECT_EQ((*pair.label_list())[1].span, (SourceSpan{10, 3}));

  LabeledSpan primary = LabeledSpan::at({4, 6}, "here");
  primary.primary = true;
  ZyfDiagnostic one = ZyfDiagnostic::error("m").with_labeled_span(primary);
  EXPECT_EQ(one.label_list()->front(), primary);
}

TEST(ZyfDiagnostic, LabelIterator) {
  ZyfDiagnostic d = ZyfDiagnostic::error("m").with_label_pair(LabeledSpan::at({0, 1}, "a"),
                                                              LabeledSpan::at({2, 3}, "b"));
  // The iterator points into d, so d has to stay alive while it is used; each labels() call starts
  // a new one at the first label.
  LabelIter it = *d.reportable().labels();
  EXPECT_EQ(it.size_hint(), (std::pair<std::size_t, std::size_t>{2, 2}));
  EXPECT_EQ(it.next()->label, "a");
  EXPECT_EQ(it.size_hint().first, 1u);
  EXPECT_EQ(it.next()->label, "b");
  EXPECT_EQ(it.next(), std::nullopt);

  LabelIter skip = *d.reportable().labels();
  EXPECT_EQ(skip.nth(1)->label, "b");
  LabelIter far = *d.reportable().labels();
  EXPECT_EQ(far.nth(5), std::nullopt);
  LabelIter adv = *d.reportable().labels();
  // Five asked, two left: both are skipped and 3 are reported as not skipped.
  EXPECT_EQ(adv.advance_by(5), 3u);
  EXPECT_EQ(adv.size_hint().first, 0u);
}

TEST(ZyfDiagnostic, CloneIsDeep) {
  // The std::string makes the text owned, so the clone has to duplicate it rather than share a
  // view.
  ZyfDiagnostic d = ZyfDiagnostic::error(std::string("owned text"))
                        .with_help("help")
                        .with_error_code("TS", "1030")
                        .with_span_label({1, 4});
  ZyfDiagnostic copy = d.clone();
  // Changing the original's label after cloning would show in the copy if the two shared a list.
  d.inner_mut().label_list->front().span.offset = 99;
  EXPECT_EQ(copy.message(), "owned text");
  EXPECT_TRUE(copy.inner().message_text.is_owned());
  EXPECT_EQ(copy.help(), "help");
  EXPECT_EQ(copy.code(), "TS(1030)");
  EXPECT_EQ(copy.label_list()->front().span.offset, 1u);
}

TEST(ZyfDiagnostic, DebugText) {
  ZyfDiagnostic d =
      ZyfDiagnostic::error("Expected `;`").with_error_code("TS", "1005").with_span_label({10, 15});
  // The whole text is compared, so a change to the order, punctuation or fields in write_debug
  // must be repeated here.
  EXPECT_EQ(d.debug_string(),
            "ZyfDiagnostic { inner: ZyfDiagnosticInner { message: \"Expected `;`\", labels: "
            "Some([LabeledSpan { label: None, span: SourceSpan { offset: SourceOffset(10), "
            "length: 5 }, primary: false }]), help: None, severity: Error, code: ZyfCode { "
            "scope: Some(\"TS\"), number: Some(\"1005\") }, url: None } }");
}

}  // namespace
}  // namespace zyf
