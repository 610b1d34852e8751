// Text forms shared by the modes of zyf-dump.
#include "print.h"

namespace zyf::dump {

void append_span(std::string& out, std::uint64_t start, std::uint64_t end) {
  out += std::to_string(start);
  out += '-';
  out += std::to_string(end);
}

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

void append_error(std::string& out, const ZyfDiagnostic& e) {
  out += "error";
  if (std::optional<std::string> code = e.code()) {
    out += '[';
    out += *code;
    out += ']';
  }
  out += ": ";
  out += e.message();
  out += '\n';
  if (e.label_list()) {
    for (const LabeledSpan& l : *e.label_list()) {
      out += "  label ";
      append_span(out, l.span.offset, l.span.offset + l.span.length);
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

}  // namespace zyf::dump
