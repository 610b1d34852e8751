// JSX sources cut at every length: names extended over `-` and non-ASCII
// parts, attribute strings and text that run into the end of the source.
// Each prefix lives in an allocation of exactly its size, so a read past
// the end shows up in the address-sanitizer build.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// The parse of one JSX expression, entered as the unary layer enters it.
void parse_prefix(std::string_view source, std::size_t length, SourceType type) {
  std::unique_ptr<char[]> owned(new char[length == 0 ? 1 : length]);
  std::memcpy(owned.get(), source.data(), length);
  std::string_view text(owned.get(), length);
  Allocator arena;
  Parser parser(text, text, arena, ParsingOptions{}, type);
  parser.token = parser.lexer.next_token();
  if (!parser.at(Kind::LessThan)) return;
  parser.parse_jsx_expression();
  EXPECT_LE(parser.prev_token_end, length);
  EXPECT_LE(parser.token.end, length);
  auto check = [&](const ZyfDiagnostic& error) {
    if (!error.label_list()) return;
    for (const LabeledSpan& label : *error.label_list()) {
      EXPECT_LE(label.span.offset + label.span.length, length) << text;
    }
  };
  for (const ZyfDiagnostic& error : parser.errors) check(error);
  if (parser.fatal) check(parser.fatal->diagnostic);
}

TEST(JsxTruncation, EveryPrefixStaysInsideTheSource) {
  // No braces: only the JSX grammar runs.
  constexpr std::string_view SOURCES[] = {
      "<my-element data-long-attribute-name-x='v' aria:label-text=\"w\">text</my-element>",
      "<a-b\xC3\xBC-c\xE2\x80\xBF-d x-\xC3\xA9t\xC3\xA9='1'></a-b\xC3\xBC-c\xE2\x80\xBF-d>",
      "<ns:name-with-hyphens-and-more-than-thirty-two-bytes-long />",
      "<A.b.c><this.x></this.x><>frag</></A.b.c>",
      "<a.b-c />",
      "<x-----------------------------------------y z-------------------------w/>",
  };
  for (std::string_view source : SOURCES) {
    for (std::size_t length = 0; length <= source.size(); ++length) {
      // Cuts fall on character boundaries: the lexer takes valid UTF-8.
      if (length < source.size() && (static_cast<unsigned char>(source[length]) & 0xC0) == 0x80) {
        continue;
      }
      parse_prefix(source, length, SourceType::jsx());
    }
  }
}

}  // namespace
}  // namespace zyf
