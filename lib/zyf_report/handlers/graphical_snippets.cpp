// The frames of a graphical report: numbered source lines around the
// labels, with underlines, label texts, and the gutter connectors of labels
// that span several lines.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "zyf_data_structures/abort.h"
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

std::uint64_t LineColumns::boundary(std::uint64_t t, bool is_start) const {
  while (t <= text_.size() && !is_char_boundary(text_, t)) t = is_start ? t - 1 : t + 1;
  return t;
}

void LineColumns::ask(std::uint64_t t, bool is_start) {
  asked_.push_back(std::min<std::uint64_t>(boundary(t, is_start), text_.size()));
}

void LineColumns::measure(std::size_t tab_width) {
  if (asked_.empty()) return;
  std::sort(asked_.begin(), asked_.end());
  asked_.erase(std::unique(asked_.begin(), asked_.end()), asked_.end());
  columns_.assign(asked_.size(), 0);
  const std::string_view text = text_;
  plain_ = is_ascii(text) && text.find('\t') == std::string_view::npos &&
           text.find('\x1b') == std::string_view::npos;
  if (plain_) return;
  // Every character that starts at or before the last byte asked for is
  // read as in the whole text (a character is at most 4 bytes), and so is
  // its column: one cut short at the end only starts a cluster of its own,
  // whose column is where the cluster before it ends either way.
  const std::uint64_t last = asked_.back();
  const std::string_view measured =
      text.substr(0, last + 4 >= text.size() ? text.size() : last + 4);
  std::size_t next = 0;  // the first byte asked for not answered yet
  auto answer = [&](std::uint64_t offset, std::uint64_t column) {
    while (next < asked_.size() && asked_[next] <= offset) columns_[next++] = column;
  };
  tab_width = std::max<std::size_t>(tab_width, 1);
  bool escape = false;
  if (is_ascii(measured)) {
    std::uint64_t column = 0;
    for (std::size_t pos = 0; pos < measured.size() && next < asked_.size(); ++pos) {
      answer(pos, column);
      const char c = measured[pos];
      if (escape) {
        escape = c != 'm';
      } else if (c == '\x1b') {
        escape = true;
      } else {
        column += c == '\t' ? tab_width - column % tab_width : 1;
      }
    }
    answer(measured.size(), column);
    return;
  }
  // The width of every prefix, measured alone: a prefix that
  // cuts a cluster ends with the cluster's first characters, which take
  // the width of that part alone. A tab or ESC is a cluster of its own, so
  // only the first character of a cluster has a width of its own.
  std::uint64_t before = 0;   // where the current cluster starts
  std::uint64_t tab = 0;      // what a tab there takes
  char32_t first = 0;         // its first character
  bool silent = false;        // whether that character takes no width
  std::uint64_t cluster = 0;  // the current cluster's width so far
  auto first_width = [&](std::uint64_t width) -> std::uint64_t {
    return silent ? 0 : first == U'\t' ? tab : width;
  };
  for_each_cluster_char(
      measured, [&](std::size_t offset, char32_t c, std::size_t, bool starts, std::size_t width) {
        if (starts) {
          if (offset > 0) before += first_width(cluster);
          first = c;
          silent = escape || c == ESC;
          tab = tab_width - before % tab_width;
          answer(offset, before);
        } else {
          answer(offset, before + first_width(cluster));
        }
        cluster = width;
        if (escape) {
          if (c == U'm') escape = false;
        } else if (c == ESC) {
          escape = true;
        }
      });
  answer(measured.size(), measured.empty() ? 0 : before + first_width(cluster));
}

std::uint64_t LineColumns::visual_offset(std::uint64_t t, bool is_start) const {
  t = boundary(t, is_start);
  const std::uint64_t len = text_.size();
  const std::uint64_t at = std::min(t, len);
  std::uint64_t column = at;
  if (!plain_) {
    const auto found = std::lower_bound(asked_.begin(), asked_.end(), at);
    if (found == asked_.end() || *found != at)
      zyf_abort("a column asked for that was not measured");
    column = columns_[static_cast<std::size_t>(found - asked_.begin())];
  }
  return column + (t > len ? 1 : 0);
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
  // The read counted every line break, lone CRs too: at least as many.
  lines.reserve(lines.size() + (contents.line_count - contents.line) + 1);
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
  // Which lines carry a label (drawn under them or in their gutter). A
  // label in the gutter of some line has a line start or the frame's end
  // strictly inside it; any other label shows on at most one line, the one
  // its start lies on, and only those in a gutter cost a look at every line.
  std::vector<bool> carries(lines.size(), false);
  std::vector<const FancySpan*> spanning;
  for (const FancySpan& label : fancy) {
    const std::uint64_t o = label.offset();
    const std::uint64_t k = std::max<std::uint64_t>(label.span.length, 1);
    auto after = std::upper_bound(lines.begin(), lines.end(), o,
                                  [](std::uint64_t v, const FrameLine& l) { return v < l.offset; });
    const std::uint64_t next_boundary = after != lines.end() ? after->offset
                                        : lines.empty()      ? 0
                                                        : lines.back().offset + lines.back().length;
    if (next_boundary > o && next_boundary < o + k) {
      spanning.push_back(&label);
      continue;
    }
    if (after != lines.begin()) {
      const std::size_t i = static_cast<std::size_t>(after - lines.begin()) - 1;
      if (is_single_line(label, lines[i])) carries[i] = true;
    }
  }
  std::uint64_t gutter = 0;
  for (std::size_t i = 0; i < lines.size() && !spanning.empty(); ++i) {
    std::uint64_t n = 0;
    for (const FancySpan* label : spanning) {
      if (in_gutter(*label, lines[i])) {
        ++n;
        carries[i] = true;
      } else if (is_single_line(*label, lines[i])) {
        carries[i] = true;
      }
    }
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

  for (std::size_t i = 0; i < lines.size(); ++i) write_line(out, frame, lines[i], carries[i]);

  out.append(frame.number_width + 2, ' ');
  append_utf8(out, chars.bottom_left);
  append_repeated(out, chars.horizontal, 4);
  out += '\n';
  return true;
}

void GraphicalRenderer::write_line(std::string& out, const Frame& frame, const FrameLine& line,
                                   bool carries_labels) const {
  const ThemeChars& chars = theme.characters;
  const std::size_t pad =
      frame.number_width - std::min(frame.number_width, digit_count(line.number));
  if (theme.styles.line_number.is_plain() && frame.number_width <= 20) {
    // " 12 | " in one piece: most lines of a large frame are only this and
    // their text.
    char head[32];
    char* p = head;
    *p++ = ' ';
    std::memset(p, ' ', pad);
    p = std::to_chars(p + pad, head + 21, line.number).ptr;
    *p++ = ' ';
    p += encode_utf8(chars.vertical, p);
    *p++ = ' ';
    out.append(head, static_cast<std::size_t>(p - head));
  } else {
    out += ' ';
    std::string number(pad, ' ');
    append_number(number, line.number);
    write_styled_str(out, theme.styles.line_number, number);
    out += ' ';
    append_utf8(out, chars.vertical);
    out += ' ';
  }
  const bool tabs = line.text.find('\t') != std::string_view::npos;
  // Most lines of a large frame carry no label: their gutter is blank and
  // nothing is drawn under them.
  if (!carries_labels) {
    if (frame.gutter > 0) out.append(frame.gutter + 3, ' ');
    if (!tabs) {
      // The text and its LF lie together in the source.
      if (line.length == line.text.size() + 1) {
        out.append(line.text.data(), line.length);
      } else {
        out += line.text;
        out += '\n';
      }
      return;
    }
  } else if (frame.gutter > 0) {
    write_line_gutter(out, frame, line);
  }

  std::vector<const FancySpan*> single;
  for (const FancySpan& label : frame.labels) {
    if (is_single_line(label, line)) single.push_back(&label);
  }
  // One walk over the line measures its tabs and the labels under it.
  LineColumns columns(line.text);
  for (const FancySpan* label : single) {
    columns.ask(label->offset() - line.offset, true);
    columns.ask(label->end() - line.offset, false);
  }
  for (std::size_t tab = line.text.find('\t'); tab != std::string_view::npos;
       tab = line.text.find('\t', tab + 1)) {
    columns.ask(tab, true);
    columns.ask(tab + 1, true);
  }
  columns.measure(tab_width);

  // The text as it stands, control characters included; tabs become spaces.
  if (!tabs) {
    out += line.text;
  } else {
    std::size_t run = 0;
    for (std::size_t tab = line.text.find('\t'); tab != std::string_view::npos;
         tab = line.text.find('\t', tab + 1)) {
      out.append(line.text.substr(run, tab - run));
      out.append(columns.visual_offset(tab + 1, true) - columns.visual_offset(tab, true), ' ');
      run = tab + 1;
    }
    out.append(line.text.substr(run));
  }
  out += '\n';

  if (!single.empty()) write_single_line_labels(out, frame, line, single, columns);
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

void GraphicalRenderer::write_single_line_labels(std::string& out, const Frame& frame,
                                                 const FrameLine& line,
                                                 const std::vector<const FancySpan*>& single,
                                                 const LineColumns& line_columns) const {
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
    // Unstyled, the segment goes straight into the frame: under a long line
    // it is as long as the line.
    std::string styled;
    std::string& segment = label->style.is_plain() ? out : styled;
    segment.append(start - highest, ' ');
    append_repeated(segment, chars.underline_mark, middle - start);
    append_utf8(segment, mark);
    append_repeated(segment, chars.underline_mark, end - middle - 1);
    if (!label->style.is_plain()) write_styled_str(out, label->style, segment);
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
