// The frames of a graphical report: numbered source lines around the
// labels, with underlines, label texts, and the gutter connectors of labels
// that span several lines.
#include <algorithm>

#include "zyf_report/handlers/graphical.h"
#include "zyf_report/unicode_text.h"

namespace zyf {

namespace {

constexpr char32_t ESC = 0x1B;

std::size_t digit_count(std::uint64_t n) {
  std::size_t digits = 1;
  while (n >= 10) n /= 10, ++digits;
  return digits;
}

void append_repeated(std::string& out, char32_t c, std::uint64_t n) {
  if (c < 0x80) {
    out.append(n, static_cast<char>(c));
    return;
  }
  for (std::uint64_t k = 0; k < n; ++k) append_utf8(out, c);
}

std::uint64_t char_count(std::string_view text) {
  std::uint64_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A label text cut at every line feed; a final line feed leaves an empty
// last line.
std::optional<std::vector<std::string>> split_label_lines(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *text;
  for (;;) {
    std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

// How a label relates to a line [lo, le): drawn on it alone, in its gutter
// (a span over several lines), or not at all.
bool is_single_line(const FancySpan& label, const FrameLine& line) {
  const std::uint64_t lo = line.offset, le = line.offset + line.length;
  const std::uint64_t o = label.offset();
  return lo <= o && o < le && label.end() <= le;
}

bool in_gutter(const FancySpan& label, const FrameLine& line) {
  const std::uint64_t lo = line.offset, le = line.offset + line.length;
  const std::uint64_t o = label.offset();
  const std::uint64_t k = std::max<std::uint64_t>(label.span.length, 1);
  return (o < lo && o + k > lo) || (lo <= o && o < le && label.end() > le);
}

// For a label in the gutter of the line.
bool starts_on(const FancySpan& label, const FrameLine& line) {
  return label.offset() >= line.offset;
}
bool ends_on(const FancySpan& label, const FrameLine& line) {
  return label.offset() < line.offset && label.end() >= line.offset &&
         label.end() <= line.offset + line.length;
}

}  // namespace

struct GraphicalRenderer::Frame {
  const std::vector<FancySpan>& labels;
  std::size_t number_width;  // w: digits of the last line number
  std::uint64_t gutter;      // g: most labels in the gutter of any line
};

// The display widths of the characters of `text`, from its start: an escape
// sequence (ESC to "m") takes none, a tab reaches the next tab stop, and in
// a text that is not pure ASCII the first character of each grapheme
// cluster takes the width of the whole cluster.
template <class Visit>
void for_each_char_width(std::string_view text, std::size_t tab_width, Visit&& visit) {
  tab_width = std::max<std::size_t>(tab_width, 1);  // stops 0 apart are 1 apart
  std::uint64_t column = 0;
  bool escape = false;
  auto width_of = [&](char32_t c, std::uint64_t cluster_width) -> std::uint64_t {
    if (escape) {
      if (c == U'm') escape = false;
      return 0;
    }
    if (c == ESC) {
      escape = true;
      return 0;
    }
    if (c == U'\t') return tab_width - column % tab_width;
    return cluster_width;
  };
  if (is_ascii(text)) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const std::uint64_t w = width_of(static_cast<unsigned char>(text[pos]), 1);
      column += w;
      visit(pos, std::size_t{1}, w);
    }
    return;
  }
  ClusterWalk walk(text);
  while (walk.next()) {
    const std::uint64_t cluster_width = walk.width();
    bool first = true;
    for (const ClusterChar& c : walk.chars()) {
      const std::uint64_t w = width_of(c.code_point, first ? cluster_width : 0);
      first = false;
      column += w;
      visit(c.offset, std::size_t{c.length}, w);
    }
  }
}

void LineColumns::measure(std::string_view text, std::size_t tab_width) {
  text_ = text;
  columns_.clear();
  plain_ = is_ascii(text) && text.find_first_of("\t\x1b") == std::string_view::npos;
  if (plain_) return;
  // text_width of every prefix: a prefix that cuts a cluster ends with that
  // cluster's first characters, whose width is measured without the rest.
  // A control character (a tab, ESC) is a cluster of its own, so only the
  // first character of a cluster can take a width of its own.
  columns_.assign(text.size() + 1, 0);
  tab_width = std::max<std::size_t>(tab_width, 1);
  std::uint64_t column = 0;
  bool escape = false;
  if (is_ascii(text)) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      columns_[pos] = column;
      const char c = text[pos];
      if (escape) {
        escape = c != 'm';
      } else if (c == '\x1b') {
        escape = true;
      } else {
        column += c == '\t' ? tab_width - column % tab_width : 1;
      }
    }
    columns_[text.size()] = column;
    return;
  }
  ClusterWalk walk(text);
  while (walk.next()) {
    const std::vector<ClusterChar>& chars = walk.chars();
    const char32_t first = chars.front().code_point;
    // What the first character takes when the cluster is cut after
    // `width` columns' worth of it.
    const bool silent = escape || first == ESC;
    const std::uint64_t tab = tab_width - column % tab_width;
    auto first_width = [&](std::uint64_t width) -> std::uint64_t {
      return silent ? 0 : first == U'\t' ? tab : width;
    };
    const std::uint64_t before = column;
    for (std::size_t k = 0; k < chars.size(); ++k) {
      columns_[chars[k].offset] = k == 0 ? before : before + first_width(chars[k - 1].width);
      const char32_t c = chars[k].code_point;
      if (escape) {
        if (c == U'm') escape = false;
      } else if (c == ESC) {
        escape = true;
      }
    }
    column = before + first_width(walk.width());
  }
  columns_[text.size()] = column;
}

std::uint64_t LineColumns::at(std::uint64_t t) const {
  if (plain_) return t;
  return columns_[t];
}

std::uint64_t LineColumns::visual_offset(std::uint64_t t, bool is_start) const {
  const std::uint64_t len = text_.size();
  while (t <= len && !is_char_boundary(text_, t)) t = is_start ? t - 1 : t + 1;
  return at(std::min(t, len)) + (t > len ? 1 : 0);
}

std::uint64_t GraphicalRenderer::text_width(std::string_view text) const {
  std::uint64_t total = 0;
  for_each_char_width(text, tab_width,
                      [&](std::size_t, std::size_t, std::uint64_t w) { total += w; });
  return total;
}

std::uint64_t GraphicalRenderer::visual_offset(const FrameLine& line, std::uint64_t offset,
                                               bool is_start) const {
  const std::uint64_t len = line.text.size();
  std::uint64_t t = offset - line.offset;
  while (t <= len && !is_char_boundary(line.text, t)) t = is_start ? t - 1 : t + 1;
  return text_width(line.text.substr(0, std::min(t, len))) + (t > len ? 1 : 0);
}

bool GraphicalRenderer::write_snippets(std::string& out, const Reportable& diagnostic,
                                       const SourceFile* source) const {
  if (source == nullptr) return true;
  std::optional<LabelIter> iter = diagnostic.labels();
  if (!iter) return true;
  std::vector<LabeledSpan> labels;
  while (std::optional<LabeledSpan> label = iter->next()) labels.push_back(std::move(*label));
  std::stable_sort(labels.begin(), labels.end(), [](const LabeledSpan& a, const LabeledSpan& b) {
    return a.span.offset < b.span.offset;
  });

  // Labels whose context lines touch or overlap share one frame.
  struct Context {
    LabeledSpan label;
    SnippetContents contents;
  };
  std::vector<Context> contexts;
  for (const LabeledSpan& label : labels) {
    std::optional<SnippetContents> contents =
        source->read_span(label.span, context_lines, context_lines);
    if (!contents) return false;
    if (!contexts.empty()) {
      Context& last = contexts.back();
      if (last.contents.line + last.contents.line_count >= contents->line) {
        const std::uint64_t start = last.label.span.offset;
        const std::uint64_t end =
            std::max(start + last.label.span.length, label.span.offset + label.span.length);
        LabeledSpan merged{last.label.label, SourceSpan{start, end - start}, false};
        if (std::optional<SnippetContents> m =
                source->read_span(merged.span, context_lines, context_lines)) {
          last = Context{std::move(merged), *m};
          continue;
        }
      }
    }
    contexts.push_back(Context{label, *contents});
  }
  for (const Context& context : contexts) {
    if (!write_snippet(out, *source, context.label, context.contents, labels)) return false;
  }
  return true;
}

void GraphicalRenderer::lines_of_span(const SnippetContents& contents,
                                      std::vector<FrameLine>& lines) {
  const std::string_view data = contents.data;
  std::uint64_t number = contents.line + 1;
  const std::uint64_t offset = contents.span.offset;
  for_each_data_line(data, [&](std::size_t begin, std::size_t text_length, std::size_t length) {
    lines.push_back(FrameLine{data.substr(begin, text_length), number++, offset + begin, length});
  });
}

bool GraphicalRenderer::write_snippet(std::string& out, const SourceFile& source,
                                      const LabeledSpan& context, const SnippetContents& contents,
                                      const std::vector<LabeledSpan>& labels) const {
  std::vector<FrameLine> lines;
  lines_of_span(contents, lines);

  const std::uint64_t context_end = context.span.offset + context.span.length;
  // The label the header points at: the first primary one inside the
  // context, else the first one inside it.
  const LabeledSpan* primary = nullptr;
  const LabeledSpan* first_inside = nullptr;
  for (const LabeledSpan& label : labels) {
    if (label.span.offset < context.span.offset ||
        label.span.offset + label.span.length > context_end) {
      continue;
    }
    if (first_inside == nullptr) first_inside = &label;
    if (label.primary) {
      primary = &label;
      break;
    }
  }
  if (primary == nullptr) primary = first_inside;

  // Every label is drawn where it shows, not only those of this context.
  std::vector<FancySpan> fancy;
  const std::vector<Style>& highlights = theme.styles.highlights;
  if (!highlights.empty()) {
    fancy.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      fancy.push_back(FancySpan{split_label_lines(labels[i].label), labels[i].span,
                                highlights[i % highlights.size()]});
    }
  }
  std::uint64_t gutter = 0;
  for (const FrameLine& line : lines) {
    std::uint64_t n = 0;
    for (const FancySpan& label : fancy) n += in_gutter(label, line);
    gutter = std::max(gutter, n);
  }
  const Frame frame{fancy, digit_count(lines.empty() ? 1 : lines.back().number), gutter};
  const ThemeChars& chars = theme.characters;

  out.append(frame.number_width + 2, ' ');
  append_utf8(out, chars.top_left);
  append_utf8(out, chars.horizontal);
  std::optional<SnippetContents> primary_contents;
  if (primary != nullptr) {
    primary_contents = source.read_span(primary->span, 0, 0);
    if (!primary_contents) return false;
  }
  const SnippetContents& at = primary_contents ? *primary_contents : contents;
  if (at.name || lines.size() >= 2) {
    out += '[';
    if (at.name) {
      write_styled_str(out, theme.styles.link, *at.name);
      out += ':';
    }
    append_number(out, at.line + 1);
    out += ':';
    append_number(out, at.column + 1);
    out += "]\n";
  } else {
    append_repeated(out, chars.horizontal, 3);
    out += '\n';
  }

  for (const FrameLine& line : lines) write_line(out, frame, line);

  out.append(frame.number_width + 2, ' ');
  append_utf8(out, chars.bottom_left);
  append_repeated(out, chars.horizontal, 4);
  out += '\n';
  return true;
}

void GraphicalRenderer::write_line(std::string& out, const Frame& frame,
                                   const FrameLine& line) const {
  const ThemeChars& chars = theme.characters;
  out += ' ';
  std::string number(frame.number_width - std::min(frame.number_width, digit_count(line.number)),
                     ' ');
  append_number(number, line.number);
  write_styled_str(out, theme.styles.line_number, number);
  out += ' ';
  append_utf8(out, chars.vertical);
  out += ' ';
  if (frame.gutter > 0) write_line_gutter(out, frame, line);

  // The text as it stands, control characters included; tabs become spaces.
  if (line.text.find('\t') == std::string_view::npos) {
    out += line.text;
  } else {
    for_each_char_width(line.text, tab_width,
                        [&](std::size_t pos, std::size_t len, std::uint64_t w) {
                          if (line.text[pos] == '\t') {
                            out.append(w, ' ');
                          } else {
                            out.append(line.text.substr(pos, len));
                          }
                        });
  }
  out += '\n';

  std::vector<const FancySpan*> single;
  for (const FancySpan& label : frame.labels) {
    if (is_single_line(label, line)) single.push_back(&label);
  }
  if (!single.empty()) {
    LineColumns columns;
    columns.measure(line.text, tab_width);
    write_single_line_labels(out, frame, line, single, columns);
  }
  for (const FancySpan& label : frame.labels) {
    if (label.has_text() && in_gutter(label, line) && ends_on(label, line)) {
      write_end_rows(out, frame, line, label);
    }
  }
}

void GraphicalRenderer::write_line_gutter(std::string& out, const Frame& frame,
                                          const FrameLine& line) const {
  const ThemeChars& chars = theme.characters;
  const std::uint64_t g = frame.gutter;
  std::string appended;
  bool arrow = false;
  std::uint64_t i = 0;
  for (const FancySpan& label : frame.labels) {
    if (!in_gutter(label, line)) continue;
    const bool starts = starts_on(label, line);
    if (starts || ends_on(label, line)) {
      std::string arrow_text;
      append_utf8(arrow_text, starts ? chars.top_left
                                     : (label.has_text() ? chars.left_tee : chars.bottom_left));
      append_repeated(arrow_text, chars.horizontal, g - i);
      append_utf8(arrow_text, chars.arrow_head);
      write_styled_str(appended, label.style, arrow_text);
      arrow = true;
      break;
    }
    write_styled_char(appended, label.style, chars.vertical);
    ++i;
  }
  out += appended;
  const std::uint64_t used = char_count(appended);
  out.append((arrow ? 1 : 3) + (g > used ? g - used : 0), ' ');
}

void GraphicalRenderer::write_row_prefix(std::string& out, const Frame& frame) const {
  out += ' ';
  out.append(frame.number_width, ' ');
  out += ' ';
  append_utf8(out, theme.characters.vertical_gap);
  out += ' ';
}

void GraphicalRenderer::write_single_line_labels(
    std::string& out, const Frame& frame, const FrameLine& line,
    const std::vector<const FancySpan*>& single, const LineColumns& line_columns) const {
  const ThemeChars& chars = theme.characters;
  write_row_prefix(out, frame);
  write_annotation_gutter(out, frame, line, LabelRowKind::Single);
  std::vector<std::pair<const FancySpan*, std::uint64_t>> columns;
  columns.reserve(single.size());
  std::uint64_t highest = 0;
  for (const FancySpan* label : single) {
    const std::uint64_t start =
        std::max(line_columns.visual_offset(label->offset() - line.offset, true), highest);
    const std::uint64_t end =
        label->span.length == 0
            ? start + 1
            : std::max(line_columns.visual_offset(label->end() - line.offset, false), start + 1);
    const std::uint64_t middle = (start + end) / 2;
    const char32_t mark = label->span.length == 0 ? chars.empty_mark
                          : label->has_text()     ? chars.label_mark
                                                  : chars.underline_mark;
    std::string segment(start - highest, ' ');
    append_repeated(segment, chars.underline_mark, middle - start);
    append_utf8(segment, mark);
    append_repeated(segment, chars.underline_mark, end - middle - 1);
    write_styled_str(out, label->style, segment);
    highest = std::max(highest, end);
    columns.emplace_back(label, middle);
  }
  out += '\n';

  for (auto it = single.rbegin(); it != single.rend(); ++it) {
    const FancySpan& label = **it;
    if (!label.has_text()) continue;
    const std::vector<std::string>& text = *label.label;
    if (text.size() == 1) {
      write_label_row(out, frame, line, columns, label, text[0], LabelRowKind::Single);
      continue;
    }
    write_label_row(out, frame, line, columns, label, text[0], LabelRowKind::FirstOfMany);
    for (std::size_t k = 1; k < text.size(); ++k) {
      write_label_row(out, frame, line, columns, label, text[k], LabelRowKind::RestOfMany);
    }
  }
}

void GraphicalRenderer::write_label_row(
    std::string& out, const Frame& frame, const FrameLine& line,
    const std::vector<std::pair<const FancySpan*, std::uint64_t>>& columns, const FancySpan& label,
    std::string_view text, LabelRowKind kind) const {
  const ThemeChars& chars = theme.characters;
  write_row_prefix(out, frame);
  write_annotation_gutter(out, frame, line, LabelRowKind::Single);
  std::uint64_t p = 1;
  for (const auto& [other, middle] : columns) {
    if (p < middle + 1) {
      out.append(middle + 1 - p, ' ');
      p = middle + 1;
    }
    if (!other->same_as(label)) {
      write_styled_char(out, other->style, chars.vertical);
      ++p;
      continue;
    }
    std::string row;
    switch (kind) {
      case LabelRowKind::Single:
        append_utf8(row, chars.bottom_left);
        append_utf8(row, chars.horizontal);
        append_utf8(row, chars.horizontal);
        break;
      case LabelRowKind::FirstOfMany:
        append_utf8(row, chars.bottom_left);
        append_utf8(row, chars.horizontal);
        append_utf8(row, chars.right_tee);
        break;
      case LabelRowKind::RestOfMany:
        row += "  ";
        append_utf8(row, chars.vertical);
        break;
    }
    row += ' ';
    write_styled_str(row, label.style, text);
    write_styled_str(out, label.style, row);
    break;
  }
  out += '\n';
}

void GraphicalRenderer::write_end_rows(std::string& out, const Frame& frame, const FrameLine& line,
                                       const FancySpan& label) const {
  const ThemeChars& chars = theme.characters;
  const std::vector<std::string>& text = *label.label;
  write_row_prefix(out, frame);
  if (text.size() == 1) {
    write_annotation_gutter(out, frame, line, LabelRowKind::Single);
    write_styled_char(out, label.style, chars.horizontal);
    out += ' ';
    write_styled_str(out, label.style, text[0]);
    out += '\n';
    return;
  }
  write_annotation_gutter(out, frame, line, LabelRowKind::FirstOfMany);
  write_styled_char(out, label.style, chars.right_tee);
  out += ' ';
  write_styled_str(out, label.style, text[0]);
  out += '\n';
  for (std::size_t k = 1; k < text.size(); ++k) {
    write_row_prefix(out, frame);
    write_annotation_gutter(out, frame, line, LabelRowKind::RestOfMany);
    write_styled_char(out, label.style, chars.vertical);
    out += ' ';
    write_styled_str(out, label.style, text[k]);
    out += '\n';
  }
}

void GraphicalRenderer::write_annotation_gutter(std::string& out, const Frame& frame,
                                                const FrameLine& line, LabelRowKind kind) const {
  const std::uint64_t g = frame.gutter;
  if (g == 0) return;
  const ThemeChars& chars = theme.characters;
  std::uint64_t cols = 0;
  for (const FancySpan& label : frame.labels) {
    if (!in_gutter(label, line)) continue;
    if (ends_on(label, line)) {
      const std::uint64_t r = g > cols ? g - cols : 0;
      if (kind == LabelRowKind::RestOfMany) {
        out.append(r + 2, ' ');
      } else {
        std::string corner;
        append_utf8(corner, chars.bottom_left);
        append_repeated(corner, chars.horizontal, kind == LabelRowKind::Single ? r + 2 : r + 1);
        write_styled_str(out, label.style, corner);
      }
      cols += r + 3;
      break;
    }
    write_styled_char(out, label.style, chars.vertical);
    ++cols;
  }
  if (g + 3 > cols) out.append(g + 3 - cols, ' ');
}

}  // namespace zyf
