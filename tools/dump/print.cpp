// Text forms shared by the modes of zyf-dump.
#include "print.h"

namespace zyf::dump {

namespace {

// append_comment indexes both tables by the enum's numeric value, so entries must stay in
// enumerator order and a new enumerator needs its entry here.
constexpr std::string_view COMMENT_KINDS[] = {"Line", "SingleLineBlock", "MultiLineBlock"};
constexpr std::string_view ANNOTATIONS[] = {"None",       "Legal", "Jsdoc",
                                            "JsdocLegal", "Pure",  "NoSideEffects",
                                            "Webpack",    "Qelv",  "CoverageIgnore"};

}  // namespace

void append_span(std::string& out, std::uint64_t start, std::uint64_t end) {
  out += std::to_string(start);
  out += '-';
  out += std::to_string(end);
}

// Keeps the diagnostic to one line: the message is quoted, and the code, label texts and help are
// left out. Without labels the line ends after the message.
void append_error_line(std::string& out, const ZyfDiagnostic& e) {
  out += "error ";
  append_quoted(out, e.message());
  if (e.label_list()) {
    for (const LabeledSpan& l : *e.label_list()) {
      out += ' ';
      append_span(out, l.span.offset, l.span.offset + l.span.length);
    }
  }
  out += '\n';
}

void append_error(std::string& out, const ZyfDiagnostic& e, Utf16OffsetConverter* utf16) {
  out += "error";
  if (std::optional<std::string> code = e.code()) {
    out += '[';
    out += *code;
    out += ']';
  }
  out += ": ";
  // Written raw, unlike in append_error_line, so a line break in the message reaches the output.
  out += e.message();
  out += '\n';
  if (e.label_list()) {
    for (const LabeledSpan& l : *e.label_list()) {
      out += "  label ";
      if (utf16 != nullptr) {
        // convert rewrites its argument in place, so the bounds go into 32-bit locals first.
        // Offset 10 with length 5 gives 10 and 15; the end is converted separately because a
        // length in UTF-8 bytes can differ from its length in UTF-16 units.
        auto start = static_cast<std::uint32_t>(l.span.offset);
        auto end = static_cast<std::uint32_t>(l.span.offset + l.span.length);
        utf16->convert(start);
        utf16->convert(end);
        append_span(out, start, end);
      } else {
        append_span(out, l.span.offset, l.span.offset + l.span.length);
      }
      if (l.primary) out += " primary";
      if (l.label) {
        out += ' ';
        append_quoted(out, *l.label);
      }
      out += '\n';
    }
  }
  if (std::optional<std::string_view> help = e.help()) {
    out += "  help: ";
    out += *help;
    out += '\n';
  }
}

void append_comment(std::string& out, const CommentRecord& c) {
  out += "comment ";
  out += COMMENT_KINDS[static_cast<int>(c.kind)];
  out += ' ';
  append_span(out, c.start, c.end);
  // Any position other than Leading prints as trailing.
  out += c.position == CommentPosition::Leading ? " leading " : " trailing ";
  out += std::to_string(c.attached_to);
  out += " newlines=" + std::to_string(c.newlines) + ' ';
  out += ANNOTATIONS[static_cast<int>(c.annotation)];
  out += '\n';
}

}  // namespace zyf::dump
