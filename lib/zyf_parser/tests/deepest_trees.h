// The deepest trees of every node family, as whole programs: each shape
// nested in itself, for the tests that walk the deepest tree the nesting
// limit lets through on a small stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"
#include "zyf_span/source_type.h"

namespace zyf {

// The nested shapes of the parser's own nesting tests, as whole programs:
// `prefix`, then `open` n times, `middle`, `close` n times and `suffix`. A
// chain that the parser builds in a loop has its head in `middle` and its
// link in `close`.
struct ProgramShape {
  const char* name;
  std::string_view prefix, open, middle, close, suffix;
  SourceType type;

  std::string text(std::size_t n) const {
    return std::string(prefix) + nested(open, middle, close, n) + std::string(suffix);
  }
  // A chain read in a loop: any length parses, and costs no nesting.
  bool chain() const { return open.empty(); }
};

inline const ProgramShape PROGRAM_SHAPES[] = {
    // Expressions.
    {"parentheses", "", "(", "x", ")", "", SourceType::js()},
    {"arrays", "", "[", "x", "]", "", SourceType::js()},
    {"unary", "", "!", "x", "", "", SourceType::js()},
    {"calls", "", "f(", "x", ")", "", SourceType::js()},
    {"templates", "", "`${", "x", "}`", "", SourceType::js()},
    {"computed members", "", "a[", "x", "]", "", SourceType::js()},
    {"assignments", "", "a=", "x", "", "", SourceType::js()},
    {"conditionals in the consequent", "", "a?", "x", ":b", "", SourceType::js()},
    {"exponents", "", "a**", "x", "", "", SourceType::js()},
    {"operands", "", "a+(", "x", ")", "", SourceType::js()},
    {"new", "", "new ", "A", "", "", SourceType::js()},
    {"arrows", "", "x=>", "x", "", "", SourceType::js()},
    {"objects", "", "({a:", "x", "})", "", SourceType::js()},
    {"spreads", "", "[...", "x", "]", "", SourceType::js()},
    {"function expressions", "", "(function(){return ", "x", "})", "", SourceType::js()},
    {"class expressions", "", "(class{[", "x", "](){}})", "", SourceType::js()},
    {"arrows with blocks", "", "x=>{return ", "x", "}", "", SourceType::js()},
    {"member chains", "", "", "a", ".b", "", SourceType::js()},
    {"operator chains", "", "", "a", "+a", "", SourceType::js()},
    {"call chains", "", "", "f", "()", "", SourceType::js()},
    // Statements.
    {"blocks", "", "{", "", "}", "", SourceType::js()},
    {"if", "", "if(a)", "b", "", "", SourceType::js()},
    {"else if", "", "", "if(a)b", ";else if(a)b", "", SourceType::js()},
    {"conditionals in the alternate", "", "", "x", "?b:x", "", SourceType::js()},
    {"labels", "", "a:", "b", "", "", SourceType::js()},
    {"for", "", "for(;;)", "b", "", "", SourceType::js()},
    {"for-of", "", "for(x of y)", "b", "", "", SourceType::js()},
    {"while", "", "while(a)", "b", "", "", SourceType::js()},
    {"do-while", "", "do ", "b;", " while(a)", "", SourceType::js()},
    {"with", "", "with(a)", "b", "", "", SourceType::js()},
    {"try", "", "try{", "", "}finally{}", "", SourceType::js()},
    {"switch", "", "switch(a){case 1:", "", "}", "", SourceType::js()},
    {"function declarations", "", "function f(){", "", "}", "", SourceType::js()},
    {"arrow bodies", "", "()=>{", "", "}", "", SourceType::js()},
    // JSX.
    {"elements", "", "<a>", "", "</a>", "", SourceType::jsx()},
    {"fragments", "", "<>", "", "</>", "", SourceType::jsx()},
    {"member names", "", "<a.b.c>", "", "</a.b.c>", "", SourceType::jsx()},
    {"attribute values", "", "<a b=", "<c/>", " />", "", SourceType::jsx()},
    {"containers", "", "<a>{", "x", "}</a>", "", SourceType::jsx()},
    {"spread children", "", "<a>{...", "x", "}</a>", "", SourceType::jsx()},
    {"spread attributes", "", "<a {...", "<b/>", "} />", "", SourceType::jsx()},
    // TypeScript types, in a type alias.
    {"type parentheses", "type T = ", "(", "X", ")", "", SourceType::ts()},
    {"tuples", "type T = ", "[", "X", "]", "", SourceType::ts()},
    {"type arguments", "type T = ", "A<", "X", ">", "", SourceType::ts()},
    {"keyof", "type T = ", "keyof ", "X", "", "", SourceType::ts()},
    {"type literals", "type T = ", "{a:", "X", "}", "", SourceType::ts()},
    {"mapped types", "type T = ", "{[K in ", "X", "]:Y}", "", SourceType::ts()},
    {"conditional types", "type T = ", "A extends B ? ", "X", " : Y", "", SourceType::ts()},
    {"function types", "type T = ", "(a: ", "X", ") => Y", "", SourceType::ts()},
    {"return types", "type T = ", "() => ", "X", "", "", SourceType::ts()},
    {"template types", "type T = ", "`${", "X", "}`", "", SourceType::ts()},
    {"unions", "type T = ", "A | (", "X", ")", "", SourceType::ts()},
    {"indexed access", "type T = ", "T[", "X", "]", "", SourceType::ts()},
    // Chains that the parser builds in a loop, one node per link.
    {"array types", "type T = ", "", "A", "[]", "", SourceType::ts()},
    {"indexed access chains", "type T = ", "", "A", "[0]", "", SourceType::ts()},
    {"non-null types", "type T = ", "", "A", "!", "", SourceType::ts()},
    {"qualified names", "let x: ", "", "A", ".B", "", SourceType::ts()},
    {"type query names", "let x: typeof ", "", "A", ".B", "", SourceType::ts()},
    {"import type qualifiers", "let x: import('a')", "", ".A", ".B", "", SourceType::ts()},
    {"import-equals names", "import x = ", "", "A", ".B", "", SourceType::ts()},
    {"non-null chains", "", "", "a", "!", "", SourceType::ts()},
    {"JSX member chains", "<", "", "a", ".b", " />", SourceType::jsx()},
};

// Whether the parse of `text` gave no error at all.
inline bool accepted(const std::string& text, SourceType type) {
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, type);
  return result.errors.empty();
}

// The deepest nesting of `shape` the parser accepts.
inline std::size_t deepest_accepted(const ProgramShape& shape) {
  return deepest_accepted([&](std::size_t n) { return accepted(shape.text(n), shape.type); });
}

}  // namespace zyf
