/*
 * Builds, reads and prints error records. A ZyfDiagnostic owns one heap-allocated
 * ZyfDiagnosticInner: error() allocates it, the with_ methods overwrite its fields in place, and
 * readers get views into it or a LabelIter over its label list. Those views and iterators borrow
 * from the record, so they must be used before it is destroyed or the field behind them is
 * replaced. The debug helpers append to one string that debug_string() starts and returns.
 */
#include "zyf_diagnostics/diagnostic.h"

#include <charconv>

namespace zyf {

// Yields a copy, then moves on. At the end index_ stays at the size, so the subtraction in
// size_hint() cannot wrap while the list is unchanged.
std::optional<LabeledSpan> LabelIter::next() {
  if (index_ >= labels_->size()) return std::nullopt;
  return (*labels_)[index_++];
}

std::pair<std::size_t, std::size_t> LabelIter::size_hint() const {
  std::size_t left = labels_->size() - index_;
  return {left, left};
}

// Clamps the step to what is left and returns the shortfall: with two labels left, advance_by(5)
// moves by 2 and returns 3.
std::size_t LabelIter::advance_by(std::size_t n) {
  std::size_t left = labels_->size() - index_;
  std::size_t step = n < left ? n : left;
  index_ += step;
  return n - step;
}

// nth(0) is next(). When n equals the number left, the skip succeeds and next() returns nullopt; a
// larger n also leaves the iterator at the end.
std::optional<LabeledSpan> LabelIter::nth(std::size_t n) {
  if (advance_by(n) != 0) return std::nullopt;
  return next();
}

std::optional<std::string> ZyfDiagnosticInner::code() const {
  const ZyfCode& c = code_value;
  if (c.scope && c.number) {
    std::string text(c.scope->view());
    text += '(';
    text += c.number->view();
    text += ')';
    return text;
  }
  if (c.scope) return std::string(c.scope->view());
  if (c.number) return std::string(c.number->view());
  return std::nullopt;
}

std::optional<std::string_view> ZyfDiagnosticInner::help() const {
  if (!help_text) return std::nullopt;
  return help_text->view();
}

std::optional<std::string_view> ZyfDiagnosticInner::url() const {
  if (!url_text) return std::nullopt;
  return url_text->view();
}

// An absent list gives nullopt, while a present but empty one gives an iterator with nothing to
// yield.
std::optional<LabelIter> ZyfDiagnosticInner::labels() const {
  if (!label_list) return std::nullopt;
  return LabelIter(*label_list);
}

ZyfDiagnostic ZyfDiagnostic::error(DiagText message) {
  auto inner = std::make_unique<ZyfDiagnosticInner>();
  inner->message_text = std::move(message);
  return ZyfDiagnostic(std::move(inner));
}

// Copies field by field into a new record, so a field added to ZyfDiagnosticInner must be added
// here too or clones lose it. Borrowed texts stay borrowed, owned ones are duplicated.
ZyfDiagnostic ZyfDiagnostic::clone() const {
  auto inner = std::make_unique<ZyfDiagnosticInner>();
  inner->message_text = inner_->message_text;
  inner->label_list = inner_->label_list;
  inner->help_text = inner_->help_text;
  inner->severity_value = inner_->severity_value;
  inner->code_value = inner_->code_value;
  inner->url_text = inner_->url_text;
  return ZyfDiagnostic(std::move(inner));
}

// Like the other with_ methods, returns a reference to this same object, not a new one; a chain
// begun on a temporary must be moved into a variable or read before the full expression ends.
ZyfDiagnostic&& ZyfDiagnostic::with_error_code(DiagText scope, DiagText number) && {
  inner_->code_value.scope = std::move(scope);
  inner_->code_value.number = std::move(number);
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_error_code_scope(DiagText scope) && {
  inner_->code_value.scope = std::move(scope);
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_help(DiagText help) && {
  inner_->help_text = std::move(help);
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_url(DiagText url) && {
  inner_->url_text = std::move(url);
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_severity(Severity severity) && {
  inner_->severity_value = severity;
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_span_label(Span span) && {
  inner_->label_list = std::vector<LabeledSpan>{LabeledSpan::underline(span)};
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_labeled_span(LabeledSpan label) && {
  // Built with push_back because an initializer list would copy the label and its string instead
  // of moving them.
  std::vector<LabeledSpan> list;
  list.push_back(std::move(label));
  inner_->label_list = std::move(list);
  return std::move(*this);
}

ZyfDiagnostic&& ZyfDiagnostic::with_label_pair(LabeledSpan first, LabeledSpan second) && {
  std::vector<LabeledSpan> list;
  list.reserve(2);
  list.push_back(std::move(first));
  list.push_back(std::move(second));
  inner_->label_list = std::move(list);
  return std::move(*this);
}

namespace {

void debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

void debug_optional_text(std::string& out, const std::optional<DiagText>& text) {
  if (!text) {
    out += "None";
    return;
  }
  out += "Some(";
  debug_quoted(out, text->view());
  out += ')';
}

void debug_number(std::string& out, std::uint64_t n) {
  // The largest 64-bit value has 20 digits, so to_chars cannot run out of room and its error code
  // needs no check.
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

void debug_label(std::string& out, const LabeledSpan& label) {
  out += "LabeledSpan { label: ";
  if (label.label) {
    out += "Some(";
    debug_quoted(out, *label.label);
    out += ')';
  } else {
    out += "None";
  }
  out += ", span: SourceSpan { offset: SourceOffset(";
  debug_number(out, label.span.offset);
  out += "), length: ";
  debug_number(out, label.span.length);
  out += " }, primary: ";
  out += label.primary ? "true" : "false";
  out += " }";
}

}  // namespace

void ZyfDiagnosticInner::write_debug(std::string& out) const {
  // Indexed by the numeric value of Severity, so the order must follow the enum; the remainder
  // taken below keeps the index inside the array.
  static constexpr std::string_view SEVERITY[] = {"Advice", "Warning", "Error"};
  out += "ZyfDiagnosticInner { message: ";
  debug_quoted(out, message_text.view());
  out += ", labels: ";
  if (label_list) {
    out += "Some([";
    for (std::size_t i = 0; i < label_list->size(); ++i) {
      if (i != 0) out += ", ";
      debug_label(out, (*label_list)[i]);
    }
    out += "])";
  } else {
    out += "None";
  }
  out += ", help: ";
  debug_optional_text(out, help_text);
  out += ", severity: ";
  out += SEVERITY[static_cast<std::uint8_t>(severity_value) % 3];
  out += ", code: ZyfCode { scope: ";
  debug_optional_text(out, code_value.scope);
  out += ", number: ";
  debug_optional_text(out, code_value.number);
  out += " }, url: ";
  debug_optional_text(out, url_text);
  out += " }";
}

std::string ZyfDiagnostic::debug_string() const {
  std::string out = "ZyfDiagnostic { inner: ";
  inner_->write_debug(out);
  out += " }";
  return out;
}

}  // namespace zyf
