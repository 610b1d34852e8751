// Small helpers shared by the TypeScript grammar files.
#pragma once

#include "zyf_parser/lexer/kind.h"
#include "zyf_parser/parser.h"

namespace zyf::ts {

// The contextual keywords from `async` through `static` (not `yield`).
constexpr bool is_contextual_keyword_before_yield(Kind kind) {
  return kind_in(kind, Kind::Async, Kind::Static);
}

// Saves the context byte and puts it back when it goes out of scope.
class ContextScope {
 public:
  explicit ContextScope(Parser& parser) : parser_(parser), saved_(parser.context) {}
  ~ContextScope() { parser_.context = saved_; }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
  ParserContext saved() const { return saved_; }

 private:
  Parser& parser_;
  ParserContext saved_;
};

}  // namespace zyf::ts
