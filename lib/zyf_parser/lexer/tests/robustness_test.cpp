// Random texts built from the lexer's tricky pieces: every one lexes to
// Eof without reading past the source (checked by the sanitizer build),
// with lookahead and rewind mixed in, and every token lies inside the text.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "zyf_allocator/allocator.h"
#include "zyf_parser/lexer/lexer.h"

namespace zyf {
namespace {

TEST(Robustness, RandomPiecesLexToEof) {
  const char* pieces[] = {
      "a",
      "Z9",
      " ",
      "\t",
      "\n",
      "\r",
      "\r\n",
      "\"",
      "'",
      "`",
      "\\",
      "\\u",
      "\\u{",
      "\\x",
      "${",
      "}",
      "{",
      "$",
      "#",
      "/",
      "*",
      "/*",
      "*/",
      "//",
      "<!--",
      "-->",
      "-",
      "<",
      ">",
      "=",
      "?",
      ".",
      "0",
      "0x",
      "0b",
      "1_",
      "1e",
      "n",
      "_",
      "\xC3\xA9",
      "\xE2\x80\xA8",
      "\xEF\xBF\xBD",
      "\xC2\xA0",
      "\xF0\x9F\x98\x80",
      "\x01",
      "@",
      "\\uD800",
      "\\u{10FFFF}",
      "8",
      "\\0",
  };
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    // Exactly the text's bytes on the heap, so an over-read is caught.
    auto bytes = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(bytes.get(), text.data(), text.size());
    std::string_view source(bytes.get(), text.size());
    for (SourceType type : {SourceType::js(), SourceType::cjs(), SourceType::jsx()}) {
      Allocator arena;
      Lexer lexer(arena, source, type);
      std::vector<int> substitutions;
      int steps = 0;
      for (;; ++steps) {
        ASSERT_LT(steps, 1000) << text;
        if (rng() % 4 == 0) lexer.lookahead();
        LexerCheckpoint cp = lexer.checkpoint_with_errors();
        Token t = lexer.next_token();
        if (rng() % 5 == 0) {
          lexer.rewind(std::move(cp));
          t = lexer.next_token();
        }
        if (t.kind == Kind::RCurly && rng() % 2 == 0) t = lexer.read_template_continuation(t.start);
        if (type.is_jsx() && t.kind == Kind::GreaterThan && rng() % 2 == 0)
          t = lexer.next_jsx_child();
        ASSERT_LE(t.start, t.end) << text;
        ASSERT_LE(t.end, source.size()) << text;
        if (t.kind == Kind::Str || t.kind == Kind::PrivateIdentifier ||
            kind_is_identifier_name(t.kind)) {
          lexer.string_value(t);
        }
        if (t.kind == Kind::Eof) break;
      }
    }
  }
}

}  // namespace
}  // namespace zyf
