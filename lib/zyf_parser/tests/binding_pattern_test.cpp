// Binding patterns driven directly on a Parser: nesting that would exhaust
// the stack stops with a fatal error instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zyf_parser/parser.h"

namespace zyf {
namespace {

struct Fixture {
  explicit Fixture(std::string_view text, SourceType type = SourceType::js())
      : parser(std::make_unique<Parser>(text, text, arena, ParsingOptions{}, type)) {
    parser->token = parser->lexer.next_token();
  }
  Allocator arena;
  std::unique_ptr<Parser> parser;
};

TEST(BindingPatterns, DeepNestingIsAFatalErrorNotACrash) {
  std::string arrays(200000, '[');
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{a:";
  for (const std::string& text : {arrays, objects}) {
    Fixture f(text);
    Parser& p = *f.parser;
    p.parse_binding_pattern();
    ASSERT_TRUE(p.fatal);
    EXPECT_EQ(p.fatal->diagnostic.message(), "Maximum nesting depth exceeded");
    EXPECT_EQ(p.depth, 0u);
  }
}

}  // namespace
}  // namespace zyf
