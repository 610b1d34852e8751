// The serializer state: numbers, the path stack, fix paths, the first
// reservation, spans the writer computes, and the aborts on broken
// invariants.
#include <gtest/gtest.h>

#include <string>

#include "zyf_allocator/allocator.h"
#include "zyf_estree/estree.h"
#include "zyf_estree/generated/estree_writers.h"
#include "zyf_parser/parser.h"

namespace zyf {
namespace {

TEST(Serializer, WritesUnsignedDecimals) {
  // The values sit on both sides of a change in digit count, and end with the largest 32-bit
  // value.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0"},
      {9, "9"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {9999, "9999"},
      {10000, "10000"},
      {99999999, "99999999"},
      {100000000, "100000000"},
      {4294967295u, "4294967295"},
  };
  for (auto [value, text] : cases) {
    EstreeSerializer s(0, false);
    s.write_u32(value);
    EXPECT_EQ(s.output.view(), text);
  }
}

TEST(Serializer, SpanFieldsWithAndWithoutRange) {
  EstreeSerializer plain(0, false), ranged(0, true);
  // The largest 32-bit offset must come out unsigned; read as a signed number it would be -1.
  plain.write_span_fields(Span{3, 4294967295u});
  ranged.write_span_fields(Span{0, 12});
  EXPECT_EQ(plain.output.view(), R"(,"start":3,"end":4294967295)");
  EXPECT_EQ(ranged.output.view(), R"(,"start":0,"end":12,"range":[0,12])");
}

TEST(Serializer, ThePathStackGrowsOnItsFifthPushAndKeepsItsEntries) {
  // The root takes an entry before any node is opened, so root, node, array and node fill the
  // first four places without growing.
  EstreeSerializer s(0, false);
  EXPECT_EQ(s.path.capacity(), 4u);
  s.begin_node("{");
  s.set_key("body", 4);
  s.begin_array();
  s.element(3);
  s.begin_node("{");
  s.set_key("expression", 10);
  EXPECT_EQ(s.path.capacity(), 4u);
  s.begin_node("{");  // the fifth entry
  EXPECT_EQ(s.path.capacity(), 8u);
  // The path is made of the key or index set at each open level: "body", then 3, then
  // "expression". The node opened last has no key yet and adds nothing. The entries must have
  // survived the growth for this text to come out.
  s.record_fix();
  EXPECT_EQ(s.fix_paths.view(), R"(,["body",3,"expression"])");
}

// Each recorded path is written with a leading comma, even an empty one, so paths can be appended
// without asking whether one came before.
TEST(Serializer, AFixWithOnlyTheProgramOpenIsAnEmptyPath) {
  EstreeSerializer s(0, false);
  s.begin_node("{");
  s.record_fix();
  EXPECT_EQ(s.fix_paths.view(), ",[]");
}

// record_fix needs at least one begin_node before it; the root entry alone does not count as a
// place in the tree.
TEST(SerializerDeathTest, AFixAtTheRootAborts) {
  EstreeSerializer s(0, false);
  EXPECT_DEATH(s.record_fix(), "a fix recorded with only the root on the path");
}

// 16 bytes per source byte, but never more than 64 MiB at first.
TEST(Serializer, TheFirstReservationIsCapped) {
  // 1000 source bytes times 16 gives 16000. A length of 2^36 would ask for 2^40 bytes and gets the
  // cap instead; the constructor must not try to reserve the product. An empty source reserves
  // nothing.
  EXPECT_EQ(EstreeSerializer(1000, false).output.capacity(), 16000u);
  EXPECT_EQ(EstreeSerializer(std::size_t{1} << 36, false).output.capacity(),
            JSON_FIRST_RESERVATION_MAX);
  EXPECT_EQ(EstreeSerializer(0, false).output.capacity(), 0u);
}

// The ts template element covers its delimiters; one that starts at 0 (a
// recovered element) does not wrap below zero.
TEST(Serializer, TsTemplateElementSpans) {
  // Text at 5 to 8 starts one byte earlier, at its opening backtick or brace. A middle element
  // ends two bytes later, past the dollar sign and brace, giving 4 to 10; the tail ends one byte
  // later, past the backtick, giving 4 to 9. The last case is still a tail, so its end becomes 1
  // while its start stays 0.
  TemplateElement e{};
  e.span = Span{5, 8};
  e.tail = false;
  EXPECT_EQ(template_element_span_ts(e), (Span{4, 10}));
  e.tail = true;
  EXPECT_EQ(template_element_span_ts(e), (Span{4, 9}));
  e.span = Span{0, 0};
  EXPECT_EQ(template_element_span_ts(e), (Span{0, 1}));
}

TEST(SerializerDeathTest, AnUnknownTagAborts) {
  EstreeSerializer s(0, false);
  Expression e = Expression::absent();
  // The cast forges a tag outside the enum's variants. Both writers must stop on it, since each
  // dispatches on the tag by itself.
  e.tag = static_cast<ExpressionTag>(45);
  EXPECT_DEATH(serialize_expression_js(s, e), "Expression holds a tag that no variant uses");
  EXPECT_DEATH(serialize_expression_ts(s, e), "Expression holds a tag that no variant uses");
}

TEST(SerializerDeathTest, AnUnambiguousProgramAborts) {
  Allocator arena;
  ParserReturn r = Parser::parse("x", arena, ParsingOptions{}, SourceType::js());
  // The kind is overwritten after an ordinary parse, so the tree is well formed and the abort can
  // come from the source type alone.
  r.program.sourceType = r.program.sourceType.with_module_kind(ModuleKind::Unambiguous);
  EXPECT_DEATH(serialize_program_js(r.program, false), "still unambiguous");
}

}  // namespace
}  // namespace zyf
