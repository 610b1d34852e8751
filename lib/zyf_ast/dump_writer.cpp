// The pieces of the tree dump's lines, and the quoting of its strings.
#include "zyf_ast/dump_writer.h"

#include <charconv>
#include <string>

#include "zyf_ast/dump.h"

namespace zyf {
namespace {

// Turns names, spans, scalars and strings into the text of the tree dump by appending to one
// output string, which the writer holds by reference and does not clear. A node's line is built in
// steps: open() writes indentation, name and span, the scalar methods add their pieces behind it,
// and end_line() closes it, so scalars belong between those two calls. The methods that take a
// depth, other than open(), write a whole line and belong after a newline. String values go
// through append_quoted, which decodes UTF-8 to tell text it can copy from characters and bytes it
// must escape.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Writes exactly `digits` digits, highest first, with leading zeros; bits above them are dropped.
// For 0x9f and two digits the shift is 4, then 0, which gives "9f".
void append_hex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += HEX_DIGITS[(value >> shift) & 0xf];
}

void append_unicode_escape(std::string& out, std::uint32_t code_point) {
  out += "\\u";
  append_hex(out, code_point, 4);
}

bool is_continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` (a lead byte of 0x80
// or more) and its code point; 0 when the bytes there are not one: a stray
// continuation, an overlong form, a surrogate, past U+10FFFF, or cut short.
std::size_t utf8_sequence(std::string_view text, std::size_t at, std::uint32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  // `at` must lie inside the text. `code_point` is overwritten before the later bytes are checked,
  // so it means something only after a nonzero result.
  const unsigned char lead = byte(0);
  std::size_t length;
  // Bounds of the second byte, narrowed after four leads: below a0 after e0 and below 90 after f0
  // is overlong, above 9f after ed is a surrogate, above 8f after f4 is past U+10FFFF. The leads
  // c0, c1 and f5 upward start no valid sequence and end in the last branch.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code_point = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code_point = lead & 0x0f;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  // Each continuation byte adds six bits: e2 80 a8 goes from 0x2 to 0x80 to 0x2028.
  code_point = (code_point << 6) | (byte(1) & 0x3f);
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) return 0;
    code_point = (code_point << 6) | (byte(i) & 0x3f);
  }
  return length;
}

// These tables are indexed by the enumerator's numeric value, so their order must follow the
// enumerations.
constexpr std::string_view LANGUAGE_TEXTS[] = {"javascript", "typescript", "typescript-definition"};
constexpr std::string_view MODULE_KIND_TEXTS[] = {"script", "module", "unambiguous"};
constexpr std::string_view VARIANT_TEXTS[] = {"standard", "jsx"};

}  // namespace

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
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
          if (c < 0x20 || c == 0x7f) {
            append_unicode_escape(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    std::uint32_t code_point = 0;
    const std::size_t length = utf8_sequence(text, i, code_point);
    // Only one byte is consumed, so decoding starts afresh at the next: c3 28 becomes \xc3 and
    // then a plain parenthesis.
    if (length == 0) {
      out += "\\x";
      append_hex(out, c, 2);
      ++i;
    } else {
      if (code_point <= 0x9f || code_point == 0x2028 || code_point == 0x2029) {
        append_unicode_escape(out, code_point);
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
    }
  }
  out += '"';
}

void append_dump_indent(std::string& out, int depth) {
  constexpr int DEEPEST_INDENT = 50;
  // Depth 50 gives 100 spaces. The depth must not be negative, as the cast to an unsigned size
  // would make it enormous.
  if (depth <= DEEPEST_INDENT) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    return;
  }
  out += '[';
  out += std::to_string(depth);
  out += "] ";
}

void DumpWriter::indent(int depth) { append_dump_indent(out_, depth); }

void DumpWriter::open(int depth, std::string_view name, Span span) {
  indent(depth);
  out_ += name;
  out_ += ' ';
  out_ += std::to_string(span.start);
  out_ += "..";
  out_ += std::to_string(span.end);
}

void DumpWriter::flag(std::string_view key) {
  out_ += ' ';
  out_ += key;
}

// The value is written as it stands and the line stays open, which lets bad_value, string and span
// append the rest themselves.
void DumpWriter::text(std::string_view key, std::string_view value) {
  flag(key);
  out_ += '=';
  out_ += value;
}

void DumpWriter::bad_value(std::string_view key, std::uint8_t value) {
  text(key, "<bad ");
  out_ += std::to_string(value);
  out_ += '>';
}

void DumpWriter::number(std::string_view key, double value) {
  // Shortest text that reads back as the same double.
  char buffer[32];
  // The text has no terminator, so its length comes from `ptr`. The buffer is ample:
  // -2.2250738585072014e-308 takes 24 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text(key, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void DumpWriter::byte(std::string_view key, std::uint8_t value) {
  text(key, std::to_string(value));
}

// Prints all eight digits: the complement of index 5 appears as 0xFFFFFFFA.
void DumpWriter::id(std::string_view key, std::uint32_t value) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string hex = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) hex += DIGITS[(value >> shift) & 0xF];
  text(key, hex);
}

void DumpWriter::string(std::string_view key, std::string_view value) {
  text(key, "");
  append_quoted(out_, value);
}

void DumpWriter::span(std::string_view key, Span value) {
  text(key, std::to_string(value.start));
  out_ += "..";
  out_ += std::to_string(value.end);
}

// The module kind is printed even at its default, under the caller's key; language and variant
// appear only when they differ from plain JavaScript.
void DumpWriter::source_type(std::string_view key, SourceType value) {
  enumeration(key, static_cast<std::uint8_t>(value.module_kind), MODULE_KIND_TEXTS);
  if (value.language != Language::JavaScript) {
    enumeration("language", static_cast<std::uint8_t>(value.language), LANGUAGE_TEXTS);
  }
  if (value.variant != LanguageVariant::Standard) {
    enumeration("variant", static_cast<std::uint8_t>(value.variant), VARIANT_TEXTS);
  }
}

void DumpWriter::bits(std::string_view key, std::uint8_t value,
                      const std::string_view (&names)[8]) {
  // Names are joined without a separator. A set bit whose name is empty still shows, as `<bit N>`,
  // and a value of 0 gives an empty quoted string.
  std::string set;
  for (int bit = 0; bit < 8; ++bit) {
    if ((value & (1u << bit)) == 0) continue;
    if (names[bit].empty()) {
      set += "<bit " + std::to_string(bit) + ">";
    } else {
      set += names[bit];
    }
  }
  string(key, set);
}

void DumpWriter::line(int depth, std::string_view text) {
  indent(depth);
  out_ += text;
  out_ += '\n';
}

void DumpWriter::key(int depth, std::string_view key) {
  indent(depth);
  out_ += key;
  out_ += ":\n";
}

void DumpWriter::list_key(int depth, std::string_view key, std::uint32_t size) {
  indent(depth);
  out_ += key;
  out_ += ": [";
  out_ += std::to_string(size);
  out_ += "]\n";
}

void DumpWriter::span_line(int depth, std::string_view name, Span span) {
  open(depth, name, span);
  end_line();
}

void DumpWriter::absent(int depth) { line(depth, "<absent>"); }

void DumpWriter::bad_tag(int depth, std::uint8_t tag) {
  line(depth, "<bad tag " + std::to_string(tag) + ">");
}

void DumpWriter::null_box(int depth) { line(depth, "<null>"); }

}  // namespace zyf
