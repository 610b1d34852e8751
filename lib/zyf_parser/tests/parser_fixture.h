// A parser over a text with its first token read, as Parser::parse leaves
// it, for the tests that drive one grammar entry directly.
#pragma once

#include <memory>
#include <string_view>

#include "zyf_parser/parser.h"

namespace zyf {

struct ParserFixture {
  explicit ParserFixture(std::string_view text, SourceType type = SourceType::ts())
      : parser(std::make_unique<Parser>(text, text, arena, ParsingOptions{}, type)) {
    parser->token = parser->lexer.next_token();
  }
  Allocator arena;
  std::unique_ptr<Parser> parser;
};

}  // namespace zyf
