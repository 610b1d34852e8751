// The graphical code frame: a heading with the severity marker and the
// message, frames of numbered source lines with underlined labels, help,
// related diagnostics and a footer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_report/renderer.h"
#include "zyf_report/source_file.h"

namespace zyf {

// A label prepared for drawing: its text cut at each line feed (absent when
// it has none), its span and its highlight style.
struct FancySpan {
  std::optional<std::vector<std::string>> label;
  SourceSpan span;
  Style style;

  bool has_text() const { return label.has_value(); }
  std::uint64_t offset() const { return span.offset; }
  std::uint64_t end() const { return span.offset + span.length; }
  // The same label: equal texts and spans, whatever the style.
  bool same_as(const FancySpan& other) const { return label == other.label && span == other.span; }
};

// One source line of a frame.
struct FrameLine {
  std::string_view text;  // without its line break
  std::uint64_t number;   // 1-based
  std::uint64_t offset;   // of its first byte in the source
  std::uint64_t length;   // up to the next line's start, line break included
};

// The columns at which bytes of a line's text are drawn: the display width
// of the text before them, where an escape sequence (ESC to "m") takes
// none, a tab reaches the next tab stop (stops 0 apart are 1 apart), and
// the first character of a grapheme cluster takes the width of the whole
// cluster. Every byte wanted is asked for first, then one walk over the
// line answers them all.
class LineColumns {
 public:
  explicit LineColumns(std::string_view text) : text_(text) {}
  // Asks for the column of byte `t`, taken back to the start of its
  // character when `is_start`, else on to its end.
  void ask(std::uint64_t t, bool is_start);
  void measure(std::size_t tab_width);
  // The column at which byte `t` of the line is drawn: in the line break,
  // at the text's width, one column further past the break's first byte.
  // `t` must have been asked for.
  std::uint64_t visual_offset(std::uint64_t t, bool is_start) const;

 private:
  std::uint64_t boundary(std::uint64_t t, bool is_start) const;

  std::string_view text_;
  bool plain_ = true;                   // ASCII without tabs or ESC: the column is the byte
  std::vector<std::uint64_t> asked_;    // sorted once measured
  std::vector<std::uint64_t> columns_;  // the column of each byte asked for
};

enum class LabelRowKind : std::uint8_t { Single, FirstOfMany, RestOfMany };

class GraphicalRenderer final : public ReportRenderer {
 public:
  std::optional<WordRule> word_rule;
  std::optional<SplitRule> split_rule;
  RenderTheme theme;
  std::optional<std::string> footer;
  std::optional<std::string> link_text;  // "(link)" when absent
  std::size_t width = 80;
  std::size_t context_lines = 1;
  std::size_t tab_width = 4;
  bool cause_chain = true;
  bool wrap_lines = true;
  bool break_words = true;
  LinkStyle link_style = LinkStyle::Text;

  const void* type_identity() const override;
  bool debug(const Reportable& diagnostic, Formatter& f) const override;

  // The whole report; false when a span of its source cannot be read.
  bool write_report(const Reportable& diagnostic, std::string& out) const;
  void write_heading(std::string& out, const Reportable& diagnostic) const;
  bool write_snippets(std::string& out, const Reportable& diagnostic,
                      const SourceFile* source) const;
  void write_help(std::string& out, const Reportable& diagnostic) const;
  bool write_related(std::string& out, const Reportable& diagnostic,
                     const SourceFile* source) const;
  // `text` wrapped to `width` columns (or only indented when wrap_lines is off).
  std::string wrap_text(std::string_view text, std::size_t width, std::string_view first_indent,
                        std::string_view rest_indent) const;

 private:
  struct Frame;

  // `contents`: the read of the context's span with its context lines.
  bool write_snippet(std::string& out, const SourceFile& source, const LabeledSpan& context,
                     const SnippetContents& contents, const std::vector<LabeledSpan>& labels) const;
  // The read `contents` cut into lines.
  static void lines_of_span(const SnippetContents& contents, std::vector<FrameLine>& lines);
  // `carries_labels`: whether any label is drawn under the line or in its
  // gutter.
  void write_line(std::string& out, const Frame& frame, const FrameLine& line,
                  bool carries_labels) const;
  void write_line_gutter(std::string& out, const Frame& frame, const FrameLine& line) const;
  void write_single_line_labels(std::string& out, const Frame& frame, const FrameLine& line,
                                const std::vector<const FancySpan*>& single,
                                const LineColumns& columns) const;
  void write_label_row(std::string& out, const Frame& frame, const FrameLine& line,
                       const std::vector<std::pair<const FancySpan*, std::uint64_t>>& columns,
                       const FancySpan& label, std::string_view text, LabelRowKind kind) const;
  void write_end_rows(std::string& out, const Frame& frame, const FrameLine& line,
                      const FancySpan& label) const;
  void write_annotation_gutter(std::string& out, const Frame& frame, const FrameLine& line,
                               LabelRowKind kind) const;
  void write_row_prefix(std::string& out, const Frame& frame) const;
  const Style& severity_style(const Reportable& diagnostic) const;
};

}  // namespace zyf
