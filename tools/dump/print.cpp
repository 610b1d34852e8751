// Text forms shared by the modes of zyf-dump.
#include "print.h"

#include <cstdio>

namespace zyf::dump {

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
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
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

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
