// Cells: typed construction and access, and moves between sums that share
// tags (no re-tagging), absent values included.
#include <gtest/gtest.h>

#include "zyf_ast/ast.h"
#include "zyf_ast/tests/builders.h"

namespace zyf {
namespace {

using namespace test;

// The overload of from is chosen by the static type of the pointer, so the caller names no tag
// here. The two operands are cells themselves, made in the same arena, which has to outlive the
// cell that points into it.
TEST(Cell, FromPicksTheTagByRecordType) {
  Allocator arena;
  auto* binary = arena.alloc_value(BinaryExpression{.span = {2, 7},
                                                    .left = ident(arena, "a"),
                                                    .right = ident(arena, "b"),
                                                    .operator_ = BinaryOperator::Addition});
  Expression e = Expression::from(binary);
  EXPECT_EQ(e.tag, ExpressionTag::BinaryExpression);
  // The number is checked beside the enumerator because renumbering the enum would leave the check
  // by name passing while the stored byte changed.
  EXPECT_EQ(static_cast<int>(e.tag), 14);
  EXPECT_TRUE(e.is_binary_expression());
  EXPECT_FALSE(e.is_call_expression());
  EXPECT_EQ(e.as_binary_expression(), binary);
  EXPECT_EQ(e.node_address(), binary);
  EXPECT_EQ(e.span(), (Span{2, 7}));
}

// Expression is a subset of six wider sums, and the conversion carries both tag and payload over.
// An identifier reference is tag 7 in Expression and stays 7 in each of them.
TEST(Cell, ExtensionsOfExpressionKeepTheTag) {
  Allocator arena;
  Expression e = ident(arena, "a");
  ArrayElement element = ArrayElement::from(e);
  CallArgument argument = CallArgument::from(e);
  PropertyKey key = PropertyKey::from(e);
  ForInit init = ForInit::from(e);
  JSXExpression jsx = JSXExpression::from(e);
  ExportDefaultValue value = ExportDefaultValue::from(e);
  // The six tags have six different enum types, so they are cast to one integer type before a
  // single loop can compare them.
  for (std::uint8_t tag :
       {static_cast<std::uint8_t>(element.tag), static_cast<std::uint8_t>(argument.tag),
        static_cast<std::uint8_t>(key.tag), static_cast<std::uint8_t>(init.tag),
        static_cast<std::uint8_t>(jsx.tag), static_cast<std::uint8_t>(value.tag)}) {
    EXPECT_EQ(tag, 7u);
  }
  EXPECT_EQ(element.payload, e.payload);
  EXPECT_EQ(init.as_expression().payload, e.payload);

  // An absent expression is an absent for-init (65), and back.
  ForInit none = ForInit::from(Expression::absent());
  // Absence is the exception to keeping the tag: Expression marks it with 51 and ForInit with 65,
  // so the conversion has to translate the value in both directions.
  EXPECT_EQ(static_cast<int>(none.tag), 65);
  EXPECT_TRUE(none.as_expression().is_absent());

  // Own variants are not expressions.
  auto* spread = arena.alloc_value(SpreadElement{.span = {}, .argument = e});
  EXPECT_FALSE(CallArgument::from(spread).is_expression());
  auto* declaration = arena.alloc_value(
      VariableDeclaration{.span = {},
                          .declarations = ArenaVec<VariableDeclarator>::make(arena),
                          .kind = VariableDeclarationKind::Let,
                          .declare = false});
  ForInit declaration_init = ForInit::from(declaration);
  EXPECT_EQ(static_cast<int>(declaration_init.tag), 64);
  EXPECT_FALSE(declaration_init.is_expression());
}

// Statement takes in the declaration tags as they are, so as_declaration can undo from without
// touching the record.
TEST(Cell, DeclarationsAreStatements) {
  Allocator arena;
  Statement s = Statement::from(Declaration::placeholder(arena));
  // This is fatal on failure because the next line reads the statement as a declaration.
  ASSERT_TRUE(s.is_declaration());
  Declaration d = s.as_declaration();
  EXPECT_EQ(d.tag, DeclarationTag::VariableDeclaration);
  EXPECT_EQ(Statement::from(d).payload, s.payload);
  // Declaration marks absence with 31 and Statement with 70, so here too the absent tag is
  // translated and not copied.
  EXPECT_EQ(static_cast<int>(Statement::from(Declaration::absent()).tag), 70);
  EXPECT_FALSE(Statement::placeholder(arena).is_declaration());
}

// Two levels of nesting are wrapped and unwrapped: a simple target inside a target inside an
// element. Tag 0, the identifier reference, survives the whole way, and the payload comes back
// equal.
TEST(Cell, AssignmentTargetsNest) {
  Allocator arena;
  SimpleAssignmentTarget simple = SimpleAssignmentTarget::placeholder(arena);
  AssignmentTarget target = AssignmentTarget::from(simple);
  ForInOfLeft left = ForInOfLeft::from(simple);
  AssignmentElement element = AssignmentElement::from(target);
  EXPECT_EQ(static_cast<int>(left.tag), 0);
  EXPECT_TRUE(element.is_simple_assignment_target());
  EXPECT_EQ(element.as_assignment_target().as_simple_assignment_target().payload, simple.payload);
  EXPECT_EQ(static_cast<int>(AssignmentElement::absent().tag), 51);

  auto* array =
      arena.alloc_value(ArrayAssignmentTarget{.span = {},
                                              .elements = ArenaVec<AssignmentElement>::make(arena),
                                              .rest = ArenaBox<AssignmentTargetRest>::none()});
  AssignmentTarget array_target = AssignmentTarget::from(array);
  EXPECT_EQ(static_cast<int>(array_target.tag), 8);
  EXPECT_FALSE(array_target.is_simple_assignment_target());
  EXPECT_EQ(static_cast<int>(ForInOfLeft::from(array_target).tag), 8);
}

// Two variants of one sum can hold the same record type, so the pointer type alone cannot select
// between them and the caller picks a constructor by name.
TEST(Cell, VariantsSharingARecordHaveNamedConstructors) {
  Allocator arena;
  auto* literal = arena.alloc_value(string_literal("a", "'a'"));
  EXPECT_EQ(static_cast<int>(TSEnumMemberName::from_string(literal).tag), 1);
  EXPECT_EQ(static_cast<int>(TSEnumMemberName::from_computed_string(literal).tag), 2);
  Function f = Function::placeholder(arena);
  EXPECT_EQ(static_cast<int>(ExportDefaultValue::from_function(&f).tag), 19);
  EXPECT_EQ(static_cast<int>(ExportDefaultValue::from_function_declaration(&f).tag), 64);
}

TEST(Cell, TagValidity) {
  // Brace initialization sets tag, padding and payload directly, which gives a tag value that lies
  // in a gap between variants.
  Expression e{static_cast<ExpressionTag>(44), {}, 0};
  EXPECT_FALSE(e.has_valid_tag());
  TSType unused{static_cast<TSTypeTag>(25), {}, 0};
  EXPECT_FALSE(unused.has_valid_tag());
  // The payload is null here and the tag still counts as valid.
  EXPECT_TRUE(TSTupleElement::from_ts_rest_type(nullptr).has_valid_tag());
}

// EXPECT_DEATH runs the call in a child process and matches the text against its error output.
// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(CellDeathTest, SpanOfAnUnusedJsxExpressionTagStopsTheProcess) {
  JSXExpression bad{static_cast<JSXExpressionTag>(45), {}, 0};
  EXPECT_DEATH(bad.span(), "JSXExpression holds a tag that no variant uses");
}

TEST(Enums, JsonTexts) {
  // The backslash between the question marks keeps the literal from containing a trigraph, which
  // older language modes would turn into another character. json_text adds the quotes; as_str
  // returns the bare word.
  EXPECT_EQ(json_text(AssignmentOperator::LogicalNullish), "\"?\?=\"");
  EXPECT_EQ(as_str(BinaryOperator::Instanceof), "instanceof");
  EXPECT_EQ(as_str(VariableDeclarationKind::AwaitUsing), "await using");
  // This modifier mixes JSON types: True becomes a bare boolean and Absent becomes null, neither
  // of them quoted.
  EXPECT_EQ(json_text(MappedTypeModifier::True), "true");
  EXPECT_EQ(json_text(MappedTypeModifier::Absent), "null");
  EXPECT_EQ(json_text(Accessibility::Absent), "null");
  EXPECT_EQ(as_str(FunctionType::TSEmptyBodyFunctionExpression), "TSEmptyBodyFunctionExpression");
  EXPECT_EQ(static_cast<int>(ImportPhase::Absent), 2);
}

}  // namespace
}  // namespace zyf
