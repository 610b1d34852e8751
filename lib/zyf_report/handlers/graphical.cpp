// The frame of a graphical report: the order of its sections, the heading,
// help, related diagnostics and footer, and how their texts are wrapped.
#include "zyf_report/handlers/graphical.h"

namespace zyf {

namespace {

// Builds a report by appending its sections to one string. write_report sets the order: heading,
// snippets, help, related diagnostics, footer. Related diagnostics go through the same section
// writers on a copy of the renderer, and write_related calls itself for theirs in turn. Only
// reading source snippets can fail; the false then passes up through each caller, and the text
// appended so far stays in the output.
constexpr char GRAPHICAL_IDENTITY = 0;
// The OSC 8 terminal sequence: the start, a URL and the end open a link, and the same pair with no
// URL between them closes it.
constexpr std::string_view HYPERLINK_START = "\x1b]8;;";
constexpr std::string_view HYPERLINK_END = "\x1b\\";

// Keeps narrow widths from wrapping round: 3 less 4 gives 0, not a huge unsigned number.
std::size_t saturating_sub(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }

// Empty text counts as blank too, since nothing is found in it.
bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

std::string_view trim_end(std::string_view text) {
  std::size_t end = text.find_last_not_of(" \t\n\r\f\v");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Error leaves the switch and shares the final return, which also serves a value outside the
// enumerators.
std::string_view marker_of(const ThemeChars& chars, Severity severity) {
  switch (severity) {
    case Severity::Warning:
      return chars.warning_marker;
    case Severity::Advice:
      return chars.advice_marker;
    case Severity::Error:
      break;
  }
  return chars.error_marker;
}

std::string_view severity_word(Severity severity) {
  switch (severity) {
    case Severity::Warning:
      return "Warning: ";
    case Severity::Advice:
      return "Advice: ";
    case Severity::Error:
      break;
  }
  return "Error: ";
}

}  // namespace

// The address is the identity, not the value: it is the same for every GraphicalRenderer and
// differs from that of any other object.
const void* GraphicalRenderer::type_identity() const { return &GRAPHICAL_IDENTITY; }

// The alternate form hands over to the diagnostic's own debug text and can't fail; otherwise the
// result is that of the full report.
bool GraphicalRenderer::debug(const Reportable& diagnostic, Formatter& f) const {
  if (f.alternate) {
    diagnostic.write_debug(f.out);
    return true;
  }
  return write_report(diagnostic, f.out);
}

// The reference points into this renderer's theme, so it must not outlive the renderer or a change
// of its theme.
const Style& GraphicalRenderer::severity_style(const Reportable& diagnostic) const {
  switch (diagnostic.severity()) {
    case Severity::Warning:
      return theme.styles.warning;
    case Severity::Advice:
      return theme.styles.advice;
    case Severity::Error:
      break;
  }
  return theme.styles.error;
}

bool GraphicalRenderer::write_report(const Reportable& diagnostic, std::string& out) const {
  out += '\n';
  write_heading(out, diagnostic);
  const SourceFile* source = diagnostic.source_code();
  if (!write_snippets(out, diagnostic, source)) return false;
  write_help(out, diagnostic);
  if (!write_related(out, diagnostic, source)) return false;
  // Only this method writes the footer, so it appears once, after all nested diagnostics.
  if (footer) {
    out += '\n';
    out += wrap_text(*footer, saturating_sub(width, 4), "  ", "  ");
    out += '\n';
  }
  return true;
}

void GraphicalRenderer::write_heading(std::string& out, const Reportable& diagnostic) const {
  const Style& style = severity_style(diagnostic);
  std::string first_indent = "  ";
  write_styled_str(first_indent, style, marker_of(theme.characters, diagnostic.severity()));
  first_indent += ' ';
  std::string rest_indent = "  ";
  write_styled_char(rest_indent, style, theme.characters.vertical);
  rest_indent += ' ';

  std::string title;
  const std::optional<std::string> code = diagnostic.code();
  const std::optional<std::string_view> url = diagnostic.url();
  // A hyperlink needs a code here, because the code is the visible text of the link. A URL without
  // a code is not shown in the heading.
  if (link_style == LinkStyle::Hyperlink && url && code) {
    title += HYPERLINK_START;
    title += *url;
    title += HYPERLINK_END;
    write_styled_str(title, style, *code);
    // An empty target ends the link, so the message after it is not clickable.
    title += HYPERLINK_START;
    title += HYPERLINK_END;
    title += ": ";
    write_styled_str(title, style, diagnostic.message());
  } else if (code) {
    std::string text = *code;
    text += ": ";
    text += diagnostic.message();
    write_styled_str(title, style, text);
  } else {
    write_styled_str(title, style, diagnostic.message());
  }

  // The heading is wrapped whatever wrap_lines says.
  WrapOptions options;
  // Two columns are held back: the default width of 80 gives 78.
  options.width = saturating_sub(width, 2);
  options.initial_indent = first_indent;
  options.subsequent_indent = rest_indent;
  options.break_words = break_words;
  // An absent rule leaves the default of WrapOptions in force.
  if (word_rule) options.word_rule = *word_rule;
  if (split_rule) options.split_rule = *split_rule;
  out += ::zyf::wrap_text(title, options);
  out += '\n';
}

void GraphicalRenderer::write_help(std::string& out, const Reportable& diagnostic) const {
  const std::optional<std::string_view> help = diagnostic.help();
  if (!help) return;
  std::string first_indent;
  write_styled_str(first_indent, theme.styles.help, "  help: ");
  // The eight spaces match the length of "  help: ", so continuation lines start under the first
  // word of the help text.
  out += wrap_text(*help, saturating_sub(width, 4), first_indent, "        ");
  out += '\n';
}

bool GraphicalRenderer::write_related(std::string& out, const Reportable& diagnostic,
                                      const SourceFile* source) const {
  const std::vector<const Reportable*> related = diagnostic.related();
  if (related.empty()) return true;
  // This method is const, so the setting is changed on a copy; the copy carries over the theme,
  // width and link style.
  GraphicalRenderer inner = *this;
  inner.cause_chain = true;
  out += '\n';
  for (const Reportable* r : related) {
    out += severity_word(r->severity());
    const Style& style = inner.severity_style(*r);
    const std::optional<std::string> code = r->code();
    const std::optional<std::string_view> url = r->url();
    // Unlike in the heading, a URL is enough here: the link has its own text, "(link)" unless
    // link_text is set, and the code goes before it when there is one.
    if (link_style == LinkStyle::Hyperlink && url) {
      out += HYPERLINK_START;
      out += *url;
      out += HYPERLINK_END;
      write_styled_str(out, style, code ? *code + " " : std::string());
      write_styled_str(out, theme.styles.link, link_text ? std::string_view(*link_text) : "(link)");
      out += HYPERLINK_START;
      out += HYPERLINK_END;
      out += "\n\n";
    } else if (code) {
      write_styled_str(out, style, *code);
      if (link_style == LinkStyle::Text && url) {
        out += " (";
        write_styled_str(out, theme.styles.link, *url);
        out += ')';
      }
      out += "\n\n";
    }
    // A diagnostic without a source borrows its parent's. The choice is passed down, so a deeper
    // one gets the source of its nearest ancestor that has one.
    const SourceFile* own = r->source_code() != nullptr ? r->source_code() : source;
    inner.write_heading(out, *r);
    if (!inner.write_snippets(out, *r, own)) return false;
    inner.write_help(out, *r);
    // The recursion ends only at an empty related list, so the diagnostics must form a finite
    // tree.
    if (!inner.write_related(out, *r, own)) return false;
  }
  return true;
}

std::string GraphicalRenderer::wrap_text(std::string_view text, std::size_t columns,
                                         std::string_view first_indent,
                                         std::string_view rest_indent) const {
  if (wrap_lines) {
    WrapOptions options;
    options.width = columns;
    options.initial_indent = first_indent;
    options.subsequent_indent = rest_indent;
    options.break_words = break_words;
    if (word_rule) options.word_rule = *word_rule;
    if (split_rule) options.split_rule = *split_rule;
    return ::zyf::wrap_text(text, options);
  }
  // Only indented: one piece per line, a blank piece with its indent's
  // trailing white space taken off.
  std::string out;
  std::size_t index = 0;
  // Stepping past each line feed ends the loop after the last piece, where begin becomes size + 1.
  // With indents "> " and two spaces, "a\n\nb" gives "> a\n\n  b": the empty middle line gets no
  // spaces. Empty text gives an empty result, without even the first indent.
  for (std::size_t begin = 0; begin < text.size(); ++index) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(begin, end - begin);
    if (index > 0) out += '\n';
    const std::string_view indent = index == 0 ? first_indent : rest_indent;
    out += is_blank(piece) ? trim_end(indent) : indent;
    out += piece;
    begin = end + 1;
  }
  // The loop writes line feeds only between pieces, so for "a\n" it stops after "a" and the final
  // one must be put back here.
  if (!text.empty() && text.back() == '\n') out += '\n';
  return out;
}

}  // namespace zyf
