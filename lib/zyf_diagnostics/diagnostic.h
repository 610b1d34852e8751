// The error record of the lexer, the parser, the regular-expression parser
// and semantic analysis: a message with labelled source ranges, optional
// help, a code and a severity. Plain values collected in lists; the report
// renderer reads them through Reportable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zyf_span/span.h"

namespace zyf {

// A text that is either static (never freed) or owned.
class DiagText {
 public:
  DiagText() = default;
  // String literals and other texts that outlive every diagnostic.
  static DiagText borrowed(std::string_view text) { return DiagText(text); }
  DiagText(std::string text) : value_(std::move(text)) {}
  template <std::size_t N>
  DiagText(const char (&literal)[N]) : value_(std::string_view(literal, N - 1)) {}

  std::string_view view() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    return std::get<std::string_view>(value_);
  }
  bool is_owned() const { return std::holds_alternative<std::string>(value_); }

 private:
  explicit DiagText(std::string_view text) : value_(text) {}
  std::variant<std::string_view, std::string> value_;
};

enum class Severity : std::uint8_t { Advice = 0, Warning = 1, Error = 2 };

struct SourceSpan {
  std::uint64_t offset;  // UTF-8 bytes while diagnostics are built
  std::uint64_t length;
  bool operator==(const SourceSpan&) const = default;
};

struct LabeledSpan {
  std::optional<std::string> label;
  SourceSpan span;
  bool primary = false;

  static LabeledSpan underline(Span s) {
    return LabeledSpan{std::nullopt, SourceSpan{s.start, std::uint64_t{s.end - s.start}}, false};
  }
  static LabeledSpan at(Span s, std::string text) {
    return LabeledSpan{std::move(text), SourceSpan{s.start, std::uint64_t{s.end - s.start}}, false};
  }
  bool operator==(const LabeledSpan&) const = default;
};

struct ZyfCode {
  std::optional<DiagText> scope;
  std::optional<DiagText> number;
  bool is_some() const { return scope.has_value() || number.has_value(); }
};

// Walks a diagnostic's labels in stored order, yielding copies.
class LabelIter {
 public:
  explicit LabelIter(const std::vector<LabeledSpan>& labels) : labels_(&labels) {}
  std::optional<LabeledSpan> next();
  // Exact number of labels left (both bounds of the hint).
  std::pair<std::size_t, std::size_t> size_hint() const;
  // Skips n labels; returns how many of the n could not be skipped.
  std::size_t advance_by(std::size_t n);
  std::optional<LabeledSpan> nth(std::size_t n);

 private:
  const std::vector<LabeledSpan>* labels_;
  std::size_t index_ = 0;
};

class SourceFile;

// The operations through which the report renderer reads a diagnostic.
class Reportable {
 public:
  virtual ~Reportable() = default;
  virtual std::string_view message() const = 0;
  virtual std::optional<std::string> code() const = 0;
  virtual Severity severity() const = 0;
  virtual std::optional<std::string_view> help() const = 0;
  virtual std::optional<std::string_view> url() const = 0;
  virtual std::optional<LabelIter> labels() const = 0;
  // Source code, cause and related diagnostics: absent for every
  // diagnostic of this system; the renderer takes the source from the call.
  virtual const SourceFile* source_code() const { return nullptr; }
  virtual const Reportable* diagnostic_source() const { return nullptr; }
  virtual std::vector<const Reportable*> related() const { return {}; }
  // The diagnostic's own debug text, written in place of a code frame when
  // one is asked for in the alternate form.
  virtual void write_debug(std::string& out) const { out += message(); }
};

struct ZyfDiagnosticInner final : Reportable {
  DiagText message_text;
  std::optional<std::vector<LabeledSpan>> label_list;
  std::optional<DiagText> help_text;
  Severity severity_value = Severity::Error;
  ZyfCode code_value;
  std::optional<DiagText> url_text;

  std::string_view message() const override { return message_text.view(); }
  std::optional<std::string> code() const override;
  Severity severity() const override { return severity_value; }
  std::optional<std::string_view> help() const override;
  std::optional<std::string_view> url() const override;
  std::optional<LabelIter> labels() const override;
  void write_debug(std::string& out) const override;
};

class ZyfDiagnostic {
 public:
  // An error with `message`; no labels, help, code or URL.
  static ZyfDiagnostic error(DiagText message);

  ZyfDiagnostic(ZyfDiagnostic&&) noexcept = default;
  ZyfDiagnostic& operator=(ZyfDiagnostic&&) noexcept = default;
  ZyfDiagnostic clone() const;

  ZyfDiagnostic&& with_error_code(DiagText scope, DiagText number) &&;
  ZyfDiagnostic&& with_error_code_scope(DiagText scope) &&;
  ZyfDiagnostic&& with_help(DiagText help) &&;
  ZyfDiagnostic&& with_url(DiagText url) &&;
  ZyfDiagnostic&& with_severity(Severity severity) &&;
  // Each replaces the whole label list.
  ZyfDiagnostic&& with_span_label(Span span) &&;
  ZyfDiagnostic&& with_labeled_span(LabeledSpan label) &&;
  ZyfDiagnostic&& with_label_pair(LabeledSpan first, LabeledSpan second) &&;

  const ZyfDiagnosticInner& inner() const { return *inner_; }
  ZyfDiagnosticInner& inner_mut() { return *inner_; }
  const Reportable& reportable() const { return *inner_; }

  std::string_view message() const { return inner_->message(); }
  std::optional<std::string> code() const { return inner_->code(); }
  std::optional<std::string_view> help() const { return inner_->help(); }
  const std::optional<std::vector<LabeledSpan>>& label_list() const { return inner_->label_list; }

  // The record with its fields, for debugging only.
  std::string debug_string() const;

 private:
  explicit ZyfDiagnostic(std::unique_ptr<ZyfDiagnosticInner> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<ZyfDiagnosticInner> inner_;
};
static_assert(sizeof(ZyfDiagnostic) == sizeof(void*));

}  // namespace zyf
