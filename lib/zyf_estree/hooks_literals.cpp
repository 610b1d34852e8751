// Hooks for literals and templates: number values, raw texts of null and
// booleans, the BigInt and regular-expression values that JSON cannot
// carry, string values with lone surrogates, and template elements.
#include <cmath>

#include "zyf_estree/generated/estree_writers.h"
#include "zyf_estree/number_text.h"

namespace zyf {

void write_number_value(EstreeSerializer& s, double value) {
  if (std::isnan(value)) {
    s.put("null");
  } else if (std::isinf(value)) {
    // Valid JSON that JSON.parse reads back as an infinity.
    s.put(value > 0 ? "1e+400" : "-1e+400");
  } else {
    s.output.reserve(NUMBER_TEXT_MAX);
    s.output.advance(number_text(value, s.output.cursor()));
  }
}

// A literal made by the parser while it unwinds has the span 0..0 and no
// text of its own.
static bool is_placeholder_span(Span span) { return span.start == 0 && span.end == 0; }

void serialize_null_raw(EstreeSerializer& s, const NullLiteral& node) {
  s.put(is_placeholder_span(node.span) ? "null" : "\"null\"");
}

void serialize_boolean_raw(EstreeSerializer& s, const BooleanLiteral& node) {
  if (is_placeholder_span(node.span)) s.put("null");
  else s.put(node.value ? "\"true\"" : "\"false\"");
}

// JSON has no BigInt or RegExp value: the Literal's value is null, and its
// path goes into "fixes" for the reader to put the value back.
void serialize_bigint_value(EstreeSerializer& s, const ArenaStr&) {
  s.record_fix();
  s.put("null");
}

void serialize_regexp_value(EstreeSerializer& s, const ArenaStr&, const RegExpFlags&) {
  s.record_fix();
  s.put("null");
}

void serialize_regexp_regex(EstreeSerializer& s, const RegExpLiteral& node) {
  s.put("{\"pattern\":");
  s.write_json_string(node.pattern);
  // The flags in one fixed order, whatever the order in the source.
  constexpr struct {
    std::uint8_t bit;
    char letter;
  } ORDER[] = {{RegExpFlags::D, 'd'}, {RegExpFlags::G, 'g'}, {RegExpFlags::I, 'i'},
               {RegExpFlags::M, 'm'}, {RegExpFlags::S, 's'}, {RegExpFlags::U, 'u'},
               {RegExpFlags::V, 'v'}, {RegExpFlags::Y, 'y'}};
  char flags[20] = ",\"flags\":\"";  // the key, a quote and up to 8 letters
  std::size_t n = 10;
  for (auto [bit, letter] : ORDER) {
    if ((node.flags.bits & bit) != 0) flags[n++] = letter;
  }
  s.put(std::string_view(flags, n));
  s.put("\"}");
}

void serialize_string_value(EstreeSerializer& s, const StringLiteral& node) {
  if (node.lone_surrogates == 1) s.write_json_string_lone_surrogates(node.value);
  else s.write_json_string(node.value);
}

void serialize_template_element_value(EstreeSerializer& s, const TemplateElement& node) {
  s.put("{\"raw\":");
  s.write_json_string(node.raw);
  s.put(",\"cooked\":");
  if (node.cooked.is_absent()) s.put("null");
  else if (node.lone_surrogates) s.write_json_string_lone_surrogates(node.cooked);
  else s.write_json_string(node.cooked);
  s.put("}");
}

Span template_element_span_ts(const TemplateElement& node) {
  // The ts flavour covers the delimiters: the backtick or `}` before, and
  // `${` (or the closing backtick of the tail) after.
  std::uint32_t start = node.span.start == 0 ? 0 : node.span.start - 1;
  return Span{start, node.span.end + (node.tail ? 1u : 2u)};
}

}  // namespace zyf
