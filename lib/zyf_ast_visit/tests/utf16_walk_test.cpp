// The span walk: an ASCII tree is not touched, names that share a span are
// still right when the spans differ, and the deepest trees the parser
// accepts are converted on a 1 MiB thread. Every span of every node against
// an independent count is the business of utf16_offsets.test.mjs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zyf_ast/ast.h"
#include "zyf_ast/dump.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/deepest_trees.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

std::string dump(const Program& program) {
  std::string out;
  dump_program(program, out);
  return out;
}

TEST(Utf16Walk, AnAsciiTreeIsLeftAsItIs) {
  const std::string text =
      "import { a } from 'm';\nexport class C { m({ b }, ...c) { return `${a}` } }\n";
  Allocator arena;
  ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, SourceType::ts());
  const std::string before = dump(result.program);
  Utf16OffsetTable table(text);
  EXPECT_TRUE(table.is_empty());
  table.convert_program(result.program);
  table.convert_module_record(result.module_record);
  EXPECT_EQ(dump(result.program), before);
}

TEST(Utf16Walk, SharedNamesWhoseSpansDifferAreConvertedEach) {
  // The parser gives a shorthand's two names one span; a tree that does
  // not is still converted name by name. "é" ends at byte 2.
  const std::string text = "\xC3\xA9 abcdefgh";
  Utf16OffsetTable table(text);
  Allocator arena;
  IdentifierName key{.span = Span{3, 4}, .name = ArenaStr::from_source("a")};
  IdentifierReference value{
      .span = Span{5, 6}, .name = ArenaStr::from_source("b"), .reference_id = 0};
  ObjectProperty property{.span = Span{3, 6},
                          .key = PropertyKey::from(arena.alloc_value(key)),
                          .value = Expression::from(arena.alloc_value(value)),
                          .kind = PropertyKind::Init,
                          .method = false,
                          .shorthand = true,
                          .computed = false};
  Utf16OffsetConverter converter(table);
  converter.visit_object_property(property);
  EXPECT_EQ(property.span, (Span{2, 5}));
  EXPECT_EQ(property.key.as_static_identifier()->span, (Span{2, 3}));
  EXPECT_EQ(property.value.as_identifier_reference()->span, (Span{4, 5}));

  const IdentifierReference local{
      .span = Span{3, 4}, .name = ArenaStr::from_source("a"), .reference_id = 0};
  const IdentifierName exported{.span = Span{7, 8}, .name = ArenaStr::from_source("b")};
  ExportSpecifier specifier{.span = Span{3, 8},
                            .local = ModuleExportName::from(local),
                            .exported = ModuleExportName::from(exported),
                            .exportKind = ImportOrExportKind::Value};
  Utf16OffsetConverter again(table);
  again.visit_export_specifier(specifier);
  EXPECT_EQ(specifier.span, (Span{2, 7}));
  EXPECT_EQ(specifier.local.span(), (Span{2, 3}));
  EXPECT_EQ(specifier.exported.span(), (Span{6, 7}));
}

// A leading comment with one non-ASCII character, so that the walk runs
// and every later offset drops by one.
constexpr std::string_view PREFIX = "/*\xC3\xA9*/";

TEST(Utf16Walk, TheDeepestAcceptedTreesAreConvertedOnAMebibyteStack) {
  for (const ProgramShape& shape : PROGRAM_SHAPES) {
    const std::size_t depth = deepest_accepted(
        [&](std::size_t n) { return accepted(std::string(PREFIX) + shape.text(n), shape.type); });
    ASSERT_GE(depth, LEAN_FRAMES ? 10'000u : INSTRUMENTED_DEPTH) << shape.name;
    const std::string text = std::string(PREFIX) + shape.text(depth);
    Allocator arena;
    ParserReturn result = Parser::parse(text, arena, ParsingOptions{}, shape.type);
    ASSERT_TRUE(result.errors.empty()) << shape.name;
    Utf16OffsetTable table(text);
    const std::size_t used =
        deep_stack_use_on_small_thread([&] { table.convert_program(result.program); });
    EXPECT_EQ(result.program.span.end, text.size() - 1) << shape.name;
    if (LEAN_FRAMES) {
      EXPECT_LE(used, STACK_BUDGET) << shape.name << " at depth " << depth;
    }
  }
}

}  // namespace
}  // namespace zyf
