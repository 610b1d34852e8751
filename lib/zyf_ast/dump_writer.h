// The line-level pieces of the tree dump: indentation, node headers,
// `key=value` scalars and string quoting (which zyf-dump's other modes use
// too). The walk generated into generated/ast_dump.cpp decides what goes on
// each line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zyf_ast/spine.h"
#include "zyf_span/source_type.h"
#include "zyf_span/span.h"

namespace zyf {

// `text` as a JSON string, on the end of `out`. Control characters (C0, DEL,
// C1) and the line separators U+2028 and U+2029 become \u escapes so that
// the string stays on one line; bytes that are not UTF-8 become \xNN, which
// no JSON escape can express.
void append_quoted(std::string& out, std::string_view text);

class DumpWriter {
 public:
  explicit DumpWriter(std::string& out) : out_(out) {}

  // `<name> <start>..<end>`: the start of a node's line; its scalars follow,
  // then end_line().
  void open(int depth, std::string_view name, Span span);
  void end_line() { out_ += '\n'; }

  // Scalars on the open line, each as ` key=value` (a flag as ` key`).
  void flag(std::string_view key);
  void number(std::string_view key, double value);
  void byte(std::string_view key, std::uint8_t value);
  // An id cell as the raw word in hex (semantic analysis writes the
  // complement of an index; the parser leaves 0, which is not printed).
  void id(std::string_view key, std::uint32_t value);
  // `value` quoted by append_quoted.
  void string(std::string_view key, std::string_view value);
  void span(std::string_view key, Span value);
  void source_type(std::string_view key, SourceType value);
  // An enumeration byte through its table of texts; a byte past the table
  // (a tree written wrongly) prints as `<bad N>`.
  template <std::size_t N>
  void enumeration(std::string_view key, std::uint8_t value, const std::string_view (&texts)[N]) {
    if (value < N) {
      text(key, texts[value]);
    } else {
      bad_value(key, value);
    }
  }
  // The set bits, lowest first, each by its name, quoted as one string.
  void bits(std::string_view key, std::uint8_t value, const std::string_view (&names)[8]);

  // Lines of their own.
  void key(int depth, std::string_view key);
  void list_key(int depth, std::string_view key, std::uint32_t size);
  void span_line(int depth, std::string_view name, Span span);
  // An absent value where the position must show one: a hole in a list, or
  // an absent tag in a required cell.
  void absent(int depth);
  void bad_tag(int depth, std::uint8_t tag);
  // A required box that holds no record.
  void null_box(int depth);

  // The chain links the printers are inside.
  SpineStack spine;

 private:
  void indent(int depth);
  void text(std::string_view key, std::string_view value);
  void bad_value(std::string_view key, std::uint8_t value);
  void line(int depth, std::string_view text);

  std::string& out_;
};

}  // namespace zyf
