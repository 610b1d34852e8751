// The narrated renderer: message, severity, causes, one snippet per group of
// nearby labels with every line numbered and every label placed by line and
// column, then help, code, URL and related diagnostics.
#include "zyf_report/handlers/narrated.h"

#include <algorithm>
#include <charconv>

#include "zyf_report/unicode_text.h"

namespace zyf {

namespace {

// Serves by its address: type_identity() returns a pointer to it, so the value is never read and
// the object must stay one distinct static.
constexpr char NARRATED_IDENTITY = 0;

std::string_view severity_name(Severity severity) {
  switch (severity) {
    case Severity::Advice:
      return "advice";
    case Severity::Warning:
      return "warning";
    case Severity::Error:
      // Error leaves the switch to share the final return, so a value outside the enumerators also
      // reads as "error".
      break;
  }
  return "error";
}

std::string_view severity_word(Severity severity) {
  switch (severity) {
    case Severity::Advice:
      return "Advice: ";
    case Severity::Warning:
      return "Warning: ";
    case Severity::Error:
      break;
  }
  return "Error: ";
}

}  // namespace

// Turns a byte position in a line into a column by measuring the display width of the text before
// it. With plus_one the result is the 1-based column of the character at position; without it, the
// column of the last character before position. In "abc", position 1 with plus_one gives 2, and
// position 3 without it gives 3.
std::uint64_t narratable_column(std::string_view text, std::uint64_t position, bool plus_one) {
  std::uint64_t width = 0;
  // The size test must come first, since a position past the end takes the loop below, which stops
  // at the end of the text and yields the full width.
  if (position <= text.size() && is_char_boundary(text, position)) {
    width = display_width(text.substr(0, position));
  } else {
    // Inside a character or past the end: the characters that start before it.
    for (std::size_t pos = 0; pos < text.size() && pos < position;) {
      const DecodedChar c = decode_utf8(text, pos);
      width += char_display_width_no_controls(c.code_point);
      pos += c.length;
    }
  }
  return width + (plus_one ? 1 : 0);
}

// Compares the label's byte range with the line's to decide which ends of the label belong here.
// The line's text runs from o to o + t, without its line break.
LabelAttachment narratable_label_position(const NarratedLine& line, SourceSpan span) {
  const std::uint64_t o = line.offset;
  const std::uint64_t t = line.text.size();
  const std::uint64_t s = span.offset;
  const std::uint64_t end = span.offset + span.length;
  // A final line takes in ends that lie beyond its text. For the text "ab" plus a newline, a label
  // over its three bytes ends at 3, past o + t = 2, yet is contained in columns 1 to 2.
  const bool ends_before = line.final || end <= o + t;
  using Kind = LabelAttachment::Kind;
  if (s >= o && ends_before) {
    const std::uint64_t start = narratable_column(line.text, s - o, true);
    // An empty label has no last character, so its end repeats the start. A label on the "b" of
    // "abc" also gets 2 and 2, and both are announced as a single column.
    const std::uint64_t last =
        span.length == 0 ? start : narratable_column(line.text, end - o, false);
    return {Kind::Contained, start, last};
  }
  // The end lies past this line, so just the start is placed. A start directly after the last
  // character still counts as being on this line.
  if (s >= o && s <= o + t) return {Kind::Starts, narratable_column(line.text, s - o, true), 0};
  if (s < o && end >= o && ends_before) {
    return {Kind::Ends, 0, narratable_column(line.text, end - o, false)};
  }
  // Neither end of the label falls on this line. A label running right across it also comes here,
  // so the middle lines of a long label get no label entry.
  return {};
}

const void* NarratableRenderer::type_identity() const { return &NARRATED_IDENTITY; }

bool NarratableRenderer::debug(const Reportable& diagnostic, Formatter& f) const {
  if (f.alternate) {
    diagnostic.write_debug(f.out);
    return true;
  }
  return write_report(diagnostic, f.out);
}

// Appends to out as it goes. A false return means a snippet could not be read or decoded, and the
// text appended up to then stays in out.
bool NarratableRenderer::write_report(const Reportable& diagnostic, std::string& out) const {
  out += diagnostic.message();
  out += '\n';
  out += "    Diagnostic severity: ";
  out += severity_name(diagnostic.severity());
  out += '\n';
  if (cause_chain) write_causes(out, diagnostic);
  const SourceFile* source = diagnostic.source_code();
  if (!write_snippets(out, diagnostic, source)) return false;
  write_footer(out, diagnostic);
  if (!write_related(out, diagnostic, source)) return false;
  // Written here and not in write_related, so it appears once, after the nested diagnostics.
  if (footer) {
    out += *footer;
    out += '\n';
  }
  return true;
}

// Starts at the diagnostic's source, not the diagnostic itself, and follows the links until a null
// one, so the chain must end.
void NarratableRenderer::write_causes(std::string& out, const Reportable& diagnostic) const {
  for (const Reportable* cause = diagnostic.diagnostic_source(); cause != nullptr;
       cause = cause->diagnostic_source()) {
    out += "    Caused by: ";
    out += cause->message();
    out += '\n';
  }
}

bool NarratableRenderer::write_snippets(std::string& out, const Reportable& diagnostic,
                                        const SourceFile* source) const {
  // Having no source or no labels is not a failure: there is no snippet to show and the report
  // goes on.
  if (source == nullptr) return true;
  std::optional<LabelIter> iter = diagnostic.labels();
  if (!iter) return true;
  std::vector<LabeledSpan> labels;
  while (std::optional<LabeledSpan> label = iter->next()) labels.push_back(std::move(*label));
  if (labels.empty()) return true;
  // Grouping compares a label with the latest context alone and keeps that context's start when
  // merging, so labels must come in offset order. The stable sort keeps labels with equal offsets
  // in the order given.
  std::stable_sort(labels.begin(), labels.end(), [](const LabeledSpan& a, const LabeledSpan& b) {
    return a.span.offset < b.span.offset;
  });

  struct Context {
    SourceSpan span;
    SnippetContents contents;  // of its first label, for the grouping test
    SnippetContents read;      // of `span`, what the snippet shows
  };
  std::vector<Context> contexts;
  for (const LabeledSpan& label : labels) {
    std::optional<SnippetContents> contents =
        source->read_span(label.span, context_lines, context_lines);
    if (!contents) return false;
    if (!contexts.empty()) {
      Context& last = contexts.back();
      // Merging replaces span and read but leaves contents alone, so this test keeps measuring
      // from the group's first label, however far the group has grown.
      if (last.contents.line + last.contents.line_count >= contents->line) {
        const std::uint64_t start = last.span.offset;
        const std::uint64_t label_end = label.span.offset + label.span.length;
        // The merged span ends at the later of the two ends, so a nested label cannot shrink it.
        // With a group at 10 of length 20, a label at 15 of length 5 keeps length 20, while one at
        // 25 of length 10 makes it 25.
        const SourceSpan merged{
            start, label_end >= start + last.span.length ? label_end - start : last.span.length};
        // If the joined span cannot be read, the group stays as it was and the label opens a
        // context of its own below.
        if (std::optional<SnippetContents> m =
                source->read_span(merged, context_lines, context_lines)) {
          last.span = merged;
          last.read = *m;
          continue;
        }
      }
    }
    contexts.push_back(Context{label.span, *contents, *contents});
  }

  for (const Context& context : contexts) {
    std::vector<NarratedLine> lines;
    if (!lines_of_span(*source, context.read, lines)) return false;
    const SnippetContents& contents = context.read;
    out += "Begin snippet";
    if (contents.name) {
      out += " for ";
      out += *contents.name;
    }
    out += " starting at line ";
    // Line and column are counted from zero in the contents and from one in the output.
    append_number(out, contents.line + 1);
    out += ", column ";
    append_number(out, contents.column + 1);
    out += "\n\n";
    for (const NarratedLine& line : lines) {
      // "snippet line 12: " in one piece: most lines of a large snippet
      // are only this and their text.
      char head[40] = "snippet line ";
      // The prefix fills 13 characters. The 21 after it are enough for a 64-bit number, which has
      // at most 20 digits, and the last 6 leave room for the colon and space.
      char* p = std::to_chars(head + 13, head + 34, line.number).ptr;
      *p++ = ':';
      *p++ = ' ';
      out.append(head, static_cast<std::size_t>(p - head));
      out += line.text;
      out += '\n';
      // Tests the labels of the whole diagnostic, not just this group's, so a label is also
      // announced where its line appears as context in another snippet.
      for (const LabeledSpan& label : labels) {
        const LabelAttachment at = narratable_label_position(line, label.span);
        using Kind = LabelAttachment::Kind;
        switch (at.kind) {
          case Kind::None:
            // Goes on to the next label, skipping the label text and newline below the switch.
            continue;
          case Kind::Contained:
            out += "    label at line ";
            append_number(out, line.number);
            if (at.start == at.end) {
              out += ", column ";
              append_number(out, at.start);
            } else {
              out += ", columns ";
              append_number(out, at.start);
              out += " to ";
              append_number(out, at.end);
            }
            break;
          case Kind::Starts:
            out += "    label starting at line ";
            append_number(out, line.number);
            out += ", column ";
            append_number(out, at.start);
            break;
          case Kind::Ends:
            out += "    label ending at line ";
            append_number(out, line.number);
            out += ", column ";
            append_number(out, at.end);
            break;
        }
        if (label.label) {
          out += ": ";
          out += *label.label;
        }
        out += '\n';
      }
    }
  }
  return true;
}

// Splits the contents into numbered lines with absolute offsets, so they can be compared with
// label spans directly. Returns false before adding lines if the text cannot be decoded.
bool NarratableRenderer::lines_of_span(const SourceFile& source, const SnippetContents& contents,
                                       std::vector<NarratedLine>& lines) {
  const std::string_view data = contents.data;
  // The source of a parse is UTF-8; anything else gives no frame rather
  // than misplaced columns. A piece of a valid text cut at character
  // boundaries is valid, so the text is checked once for all its frames.
  const std::string_view text = source.text();
  const std::size_t begin = contents.span.offset;
  // When the whole text is not valid UTF-8, the piece is checked by itself, so bad bytes elsewhere
  // do not prevent this snippet.
  const bool valid = source.is_valid_utf8() ? is_char_boundary(text, begin) &&
                                                  is_char_boundary(text, begin + data.size())
                                            : is_valid_utf8(data);
  if (!valid) return false;
  const bool ends_at_end_of_text =
      contents.span.offset + contents.span.length == source.text().size();
  std::uint64_t number = contents.line + 1;
  const std::uint64_t offset = contents.span.offset;
  // The read counted every line break, lone CRs too: at least as many.
  lines.reserve(lines.size() + (contents.line_count - contents.line) + 1);
  for_each_data_line(data, [&](std::size_t begin, std::size_t text_length, std::size_t length) {
    const bool at_end = begin + length >= data.size();
    const bool ended = length > text_length;
    // Here begin is relative to data and hides the outer variable of that name; adding offset
    // makes it a position in the source. The last flag marks a line whose break closes the whole
    // text.
    lines.push_back(NarratedLine{data.substr(begin, text_length), number++, offset + begin,
                                 at_end && ended && ends_at_end_of_text});
  });
  return true;
}

void NarratableRenderer::write_footer(std::string& out, const Reportable& diagnostic) const {
  if (std::optional<std::string_view> help = diagnostic.help()) {
    out += "diagnostic help: ";
    out += *help;
    out += '\n';
  }
  if (std::optional<std::string> code = diagnostic.code()) {
    out += "diagnostic code: ";
    out += *code;
    out += '\n';
  }
  if (std::optional<std::string_view> url = diagnostic.url()) {
    out += "For more details, see:\n";
    out += *url;
    out += '\n';
  }
}

// Goes depth first: a related diagnostic is written in full, then its own related ones, before its
// next sibling. The first failure stops the walk.
bool NarratableRenderer::write_related(std::string& out, const Reportable& diagnostic,
                                       const SourceFile* parent_source) const {
  const std::vector<const Reportable*> related = diagnostic.related();
  if (related.empty()) return true;
  out += '\n';
  for (const Reportable* r : related) {
    out += severity_word(r->severity());
    out += r->message();
    out += '\n';
    out += "    Diagnostic severity: ";
    out += severity_name(r->severity());
    out += "\n\n";
    write_causes(out, *r);
    // A diagnostic without its own source borrows the parent's. The result is handed down in turn,
    // so deeper levels use the nearest source above them.
    const SourceFile* source = r->source_code() != nullptr ? r->source_code() : parent_source;
    if (!write_snippets(out, *r, source)) return false;
    write_footer(out, *r);
    if (!write_related(out, *r, source)) return false;
  }
  return true;
}

}  // namespace zyf
