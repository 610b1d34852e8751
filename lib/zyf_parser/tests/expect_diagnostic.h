// Compares a built diagnostic with what a catalogue row promises, field by
// field, so that a failure names the field that differs.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::diagnostics {

inline constexpr std::optional<std::string_view> NO_HELP = std::nullopt;
inline constexpr std::optional<std::string_view> NO_CODE = std::nullopt;

struct ExpectedLabel {
  std::optional<std::string_view> text;
  std::uint64_t offset;
  std::uint64_t length;
  bool primary;
};

struct Expected {
  std::string_view message;
  std::optional<std::string_view> help;
  // The TypeScript number, shown as "TS(number)".
  std::optional<std::string_view> ts_code;
  // Absent: the diagnostic has no label list at all.
  std::optional<std::vector<ExpectedLabel>> labels;
};

inline void expect_diagnostic(const ZyfDiagnostic& d, const Expected& e) {
  EXPECT_EQ(d.message(), e.message);
  EXPECT_EQ(d.help(), e.help);
  EXPECT_EQ(d.inner().severity_value, Severity::Error);
  EXPECT_EQ(d.inner().url_text.has_value(), false);
  if (e.ts_code) {
    EXPECT_EQ(d.code(), "TS(" + std::string(*e.ts_code) + ")");
    // The code is two static texts, never built per diagnostic.
    ASSERT_TRUE(d.inner().code_value.scope && d.inner().code_value.number);
    EXPECT_FALSE(d.inner().code_value.scope->is_owned());
    EXPECT_FALSE(d.inner().code_value.number->is_owned());
  } else {
    EXPECT_EQ(d.code(), std::nullopt);
  }
  const auto& labels = d.label_list();
  ASSERT_EQ(labels.has_value(), e.labels.has_value());
  if (!labels) return;
  ASSERT_EQ(labels->size(), e.labels->size());
  for (std::size_t i = 0; i < labels->size(); ++i) {
    SCOPED_TRACE(testing::Message() << "label " << i);
    const LabeledSpan& got = (*labels)[i];
    const ExpectedLabel& want = (*e.labels)[i];
    EXPECT_EQ(got.label, want.text ? std::optional<std::string>(*want.text) : std::nullopt);
    EXPECT_EQ(got.span.offset, want.offset);
    EXPECT_EQ(got.span.length, want.length);
    EXPECT_EQ(got.primary, want.primary);
  }
}

// The default layout: one label without text, not primary, at the span.
inline std::vector<ExpectedLabel> plain_label(std::uint32_t start, std::uint32_t end) {
  return {{std::nullopt, start, end - start, false}};
}

// A message of the span-only catalogue built on `span`: its texts, its code
// and one plain label at the span, its fixed texts referenced, never copied.
inline void expect_span_only(const ZyfDiagnostic& d, Span span, std::string_view message,
                             std::optional<std::string_view> help,
                             std::optional<std::string_view> ts_code) {
  expect_diagnostic(d, {message, help, ts_code, plain_label(span.start, span.end)});
  EXPECT_FALSE(d.inner().message_text.is_owned());
  if (d.inner().help_text) {
    EXPECT_FALSE(d.inner().help_text->is_owned());
  }
}

// A built diagnostic, what it should be, and what it is for a failure to
// name.
struct DiagnosticRow {
  std::string_view what;
  ZyfDiagnostic diagnostic;
  Expected expected;
};

inline void expect_rows(const DiagnosticRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].what);
    expect_diagnostic(rows[i].diagnostic, rows[i].expected);
  }
}

}  // namespace zyf::diagnostics
