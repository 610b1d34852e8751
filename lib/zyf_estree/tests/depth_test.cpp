// The writers recurse once per level of the tree and follow chains in a
// loop: the deepest input that the parser's nesting limit accepts, of every
// nested shape, is written in both flavours from a 1 MiB thread within a
// quarter of its deep stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyf_estree/estree.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// One nested form and the text around it. The parts before and after are written once, outside the
// nesting, for forms that are only valid in some context: one level of "object patterns" is let
// {a:b} = x.
struct Shape {
  const char* name;
  std::string_view open, middle, close;
  SourceType type;
  std::string_view before = "", after = "";
  std::string text(std::size_t n) const {
    return std::string(before) + nested(open, middle, close, n) + std::string(after);
  }
};

// An empty close marks a prefix form such as !x, where nothing follows the operand; an empty
// middle marks a form whose innermost body may be empty, such as a block. The source type must
// allow the syntax, so the JSX rows name jsx. A new row needs a form that can contain itself.
const Shape SHAPES[] = {
    {"parentheses", "(", "x", ")", SourceType::js()},
    {"arrays", "[", "x", "]", SourceType::js()},
    {"unary", "!", "x", "", SourceType::js()},
    {"calls", "f(", "x", ")", SourceType::js()},
    {"templates", "`${", "x", "}`", SourceType::js()},
    {"computed members", "a[", "x", "]", SourceType::js()},
    {"assignments", "a=", "x", "", SourceType::js()},
    {"conditionals", "a?b:", "x", "", SourceType::js()},
    {"operands", "a+(", "x", ")", SourceType::js()},
    {"new", "new ", "A", "", SourceType::js()},
    {"arrows", "x=>", "x", "", SourceType::js()},
    {"objects", "({a:", "x", "})", SourceType::js()},
    {"spreads", "[...", "x", "]", SourceType::js()},
    {"function expressions", "(function(){return ", "x", "})", SourceType::js()},
    {"class expressions", "(class{[", "x", "](){}})", SourceType::js()},
    {"arrows with blocks", "x=>{return ", "x", "}", SourceType::js()},
    {"blocks", "{", "", "}", SourceType::js()},
    {"if", "if(a)", "b", "", SourceType::js()},
    {"labels", "a:", "b", "", SourceType::js()},
    {"for-of", "for(x of y)", "b", "", SourceType::js()},
    {"try", "try{", "", "}finally{}", SourceType::js()},
    {"switch", "switch(a){case 1:", "", "}", SourceType::js()},
    {"function declarations", "function f(){", "", "}", SourceType::js()},
    {"object patterns", "{a:", "b", "}", SourceType::js(), "let ", " = x"},
    {"array patterns", "[", "b", "]", SourceType::ts(), "let ", " = x"},
    {"pattern defaults", "[a = ", "b", "]", SourceType::js(), "let ", " = x"},
    {"rest elements", "[...", "b", "]", SourceType::ts(), "let ", " = x"},
    {"destructuring assignments", "[", "b", "]", SourceType::js(), "", " = x"},
    {"object parameters", "{a:", "b", "}", SourceType::ts(), "function f(", "){}"},
    {"jsx elements", "<a>", "", "</a>", SourceType::jsx()},
    {"jsx containers", "<a>{", "x", "}</a>", SourceType::jsx()},
    {"jsx attribute values", "<a b=", "<c/>", " />", SourceType::jsx()},
};

// Only a panicked parse counts as a refusal here; errors the parser recovers from do not. The text
// is a temporary and the arena is local, so nothing but the flag may leave this function.
bool accepted(const Shape& shape, std::size_t n) {
  Allocator arena;
  return !Parser::parse(shape.text(n), arena, ParsingOptions{}, shape.type).panicked;
}

// For each shape the depth is searched first, then that input is parsed again and its tree written
// once per flavour.
TEST(WriterDepth, TheDeepestAcceptedInputIsWrittenOnAMebibyteStack) {
  for (const Shape& shape : SHAPES) {
    const std::size_t depth = deepest_accepted([&](std::size_t n) { return accepted(shape, n); });
    // Guards the test itself: a shape refused after a few levels, through a typing slip in its row
    // for instance, would otherwise meet the stack budget without testing depth. A failed ASSERT
    // also ends the whole test, so later shapes are not run.
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    // Names in the tree are slices of the text: it outlives the writing.
    const std::string text = shape.text(depth);
    // Declared outside the flavour loop because both passes write the same tree, which lives in
    // this arena.
    Allocator arena;
    ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, shape.type);
    ASSERT_FALSE(result.panicked) << shape.name;
    for (EstreeFlavour flavour : {EstreeFlavour::Js, EstreeFlavour::Ts}) {
      std::size_t length = 0;
      // Only the writing runs inside the measured call; the parse above happens on the test's own
      // thread and does not count towards the use. The length comes out through the captured
      // variable.
      const std::size_t used = deep_stack_use_on_small_thread(
          [&] { length = serialize_program(result.program, flavour, true).size(); });
      // Each level adds at least one byte to the JSON, so a writer that stopped part way down
      // would tend to show up here.
      EXPECT_GT(length, depth) << shape.name;
      // In builds without lean frames the stack figure is not checked, but the writing must still
      // finish and give the expected length.
      if (LEAN_FRAMES) {
        EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
      }
    }
  }
}

// The TypeScript shapes of the parser's nesting tests, and namespaces.
TEST(WriterDepth, TheDeepestAcceptedTypeScriptIsWrittenOnAMebibyteStack) {
  // Copied into a vector so that the shapes below can join the shared ones and go through the same
  // loop.
  std::vector<ProgramShape> shapes;
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    if (shape.type.is_typescript()) shapes.push_back(shape);
  }
  // Here the fields run before, open, middle, close, after, unlike Shape, which has the outer
  // parts last. Only the close repeats in this form: two levels give namespace A.B.B {}.
  shapes.push_back({"dotted namespaces", "namespace ", "", "A", ".B", " {}", SourceType::ts()});
  shapes.push_back({"namespaces", "", "namespace A {", "", "}", "", SourceType::ts()});
  // Two levels give interface I {a:{b:{b:X}}}, with the interface itself written once.
  shapes.push_back(
      {"interfaces in type literals", "interface I {a:", "{b:", "X", "}", "}", SourceType::ts()});
  for (const ProgramShape& shape : shapes) {
    const std::size_t depth = deepest_accepted(shape);
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    // Kept in a named variable for the same reason as in the test above: the tree's names point
    // into it while both flavours are written.
    const std::string text = shape.text(depth);
    Allocator arena;
    ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, shape.type);
    // Stricter than the first test, which looks only at panicked: here an error the parser
    // recovered from fails the test too.
    ASSERT_TRUE(result.errors.empty()) << shape.name;
    for (EstreeFlavour flavour : {EstreeFlavour::Js, EstreeFlavour::Ts}) {
      std::size_t length = 0;
      const std::size_t used = deep_stack_use_on_small_thread(
          [&] { length = serialize_program(result.program, flavour, true).size(); });
      // The js flavour leaves out the annotation of `let x: T`.
      if (flavour == EstreeFlavour::Ts) {
        EXPECT_GT(length, depth) << shape.name;
      }
      // The budget holds for both flavours, also for js, where the nested type may be left out and
      // the length is not checked.
      if (LEAN_FRAMES) {
        EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
      }
    }
  }
}

}  // namespace
}  // namespace zyf
