// Unicode property escapes, `\p{...}` and `\P{...}` in unicode mode, checked
// against the static sets of property names and values.
#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/property_sets.h"
#include "zyf_regular_expression/regex_parser.h"

namespace zyf {

using namespace regex_diagnostics;
using namespace unicode_property_sets;

namespace {

// Parses a Unicode property escape from the letter after the backslash and checks it against the
// static sets. It tries name=value first; if that form does not fit, it rewinds to just after the
// brace and looks the text up alone. Outside unicode mode, or at another letter, it declines
// before consuming anything.
bool is_property_name_character(std::uint32_t c) { return is_ascii_letter(c) || c == '_'; }
// Digits are allowed in values and lone texts but end the scan of a name before `=`.
bool is_property_character(std::uint32_t c) {
  return is_property_name_character(c) || is_decimal_digit(c);
}

}  // namespace

// The comparison is exact, so case matters. A name other than these three accepts no value, even
// if it is a binary property.
bool is_valid_property_value(std::string_view name, std::string_view value) {
  if (name == "General_Category" || name == "gc") return GENERAL_CATEGORY_VALUES.contains(value);
  if (name == "Script" || name == "sc") return SCRIPT_VALUES.contains(value);
  if (name == "Script_Extensions" || name == "scx") {
    return SCRIPT_VALUES.contains(value) || SCRIPT_EXTENSIONS_ONLY_VALUES.contains(value);
  }
  return false;
}

// An empty run yields nullopt with the reader unmoved.
std::optional<std::string_view> RegexParser::parse_property_text() {
  const std::uint32_t start = reader.offset;
  while (is_property_character(reader.peek())) reader.advance();
  if (reader.offset == start) return std::nullopt;
  return reader.slice(start, reader.offset);
}

std::optional<UnicodePropertyEscape> RegexParser::parse_unicode_property_escape(
    std::uint32_t backslash) {
  if (!unicode_mode) return std::nullopt;
  const std::uint32_t p = reader.peek();
  if (p != 'p' && p != 'P') return std::nullopt;
  reader.advance();
  // Reads the offset when called, so the reported span runs from the backslash to wherever parsing
  // stopped.
  const auto unterminated = [&] {
    return fail<UnicodePropertyEscape>(
        regex_unterminated("unicode property escape", span(backslash, reader.offset)));
  };
  if (!reader.eat('{')) return unterminated();
  const ReaderPosition value_start = reader.position();
  const std::uint32_t v = reader.offset;

  UnicodePropertyEscape escape{Span{}, ArenaStr::none(), ArenaStr::none(), p == 'P', false};
  bool named = false;
  // name=value: the name is letters and `_` only.
  while (is_property_name_character(reader.peek())) reader.advance();
  const std::uint32_t name_end = reader.offset;
  // An empty name, as in `{=x}`, skips this form; the lone lookup then finds no text and reports
  // the escape as unterminated.
  if (name_end != v && reader.eat('=')) {
    const std::uint32_t e = reader.offset;
    if (std::optional<std::string_view> value = parse_property_text()) {
      const std::string_view name = reader.slice(v, name_end);
      // Once a value has been read, a mismatch is final, with no retry as a lone text.
      if (!is_valid_property_value(name, *value)) {
        return fail<UnicodePropertyEscape>(
            regex_invalid_unicode_property("name", span(e, reader.offset)));
      }
      escape.name = ArenaStr::from_source(name);
      escape.value = ArenaStr::from_source(*value);
      named = true;
    }
  }
  if (!named) {
    reader.restore(value_start);
    std::optional<std::string_view> text = parse_property_text();
    if (!text) return unterminated();
    // The sets are tried in order and the first hit decides; a general category gets its long name
    // filled in.
    if (GENERAL_CATEGORY_VALUES.contains(*text)) {
      escape.name = ArenaStr::from_source("General_Category");
      escape.value = ArenaStr::from_source(*text);
    } else if (BINARY_PROPERTIES.contains(*text)) {
      escape.name = ArenaStr::from_source(*text);
    } else if (PROPERTIES_OF_STRINGS.contains(*text)) {
      if (!unicode_sets_mode) {
        return fail<UnicodePropertyEscape>(
            regex_invalid_unicode_property_of_strings(*text, span(v, reader.offset)));
      }
      escape.name = ArenaStr::from_source(*text);
      escape.strings = true;
    } else {
      return fail<UnicodePropertyEscape>(
          regex_invalid_unicode_property("name and/or value", span(v, reader.offset)));
    }
  }
  if (!reader.eat('}')) return unterminated();
  // Tested after the closing brace so that the diagnostic covers the whole escape. A returned node
  // is therefore never both negative and a property of strings.
  if (escape.negative && escape.strings) {
    return fail<UnicodePropertyEscape>(
        regex_property_not_allowed_here(escape.name.view(), span(backslash, reader.offset)));
  }
  escape.span = span(backslash, reader.offset);
  return escape;
}

}  // namespace zyf
