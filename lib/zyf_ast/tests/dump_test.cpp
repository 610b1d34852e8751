// The tree dump of small hand-built trees, compared as whole text.
#include "zyf_ast/dump.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "zyf_ast/ast.h"
#include "zyf_ast/tests/builders.h"

namespace zyf {
namespace {

using namespace test;

// Builds a root whose comments, hashbang and directives are empty or absent, so they add no lines
// to the dump and the expected texts need only cover the header and the body.
Program program(Allocator& a, Span span, std::initializer_list<Statement> body,
                SourceType source_type = SourceType::js()) {
  return Program{.span = span,
                 .source_text = ArenaStr::empty_string(),
                 .comments = ArenaVec<CommentRecord>::make(a),
                 .hashbang = Hashbang::absent(),
                 .directives = ArenaVec<Directive>::make(a),
                 .body = ArenaVec<Statement>::from(a, body),
                 .scope_id = 0,
                 .sourceType = source_type};
}

// dump_program writes into a string owned by the caller. Starting from an empty one lets the tests
// compare the complete output, trailing newline included.
std::string dump(const Program& tree) {
  std::string out;
  dump_program(tree, out);
  return out;
}

// The record goes into the arena and the returned cell refers to it, so the arena must live until
// the dump is done.
Statement expression_statement(Allocator& a, Expression expression, Span span) {
  return Statement::from(
      a.alloc_value(ExpressionStatement{.span = span, .expression = expression}));
}

// The value and its source text are passed separately and nothing here checks that they agree, so
// a test must keep the two in step itself.
Expression numeric(Allocator& a, double value, std::string_view raw, Span span) {
  return Expression::from(a.alloc_value(
      NumericLiteral{.span = span, .value = value, .raw = str(raw), .base = NumberBase::Decimal}));
}

// Parameters follow source order, left, operator, right. The initializer names the operator last
// because designated initializers must follow the order in which the fields are declared.
Expression binary(Allocator& a, Expression left, BinaryOperator op, Expression right, Span span) {
  return Expression::from(
      a.alloc_value(BinaryExpression{.span = span, .left = left, .right = right, .operator_ = op}));
}

// The one-statement program `<expression>;` whose spans are all (0, 0).
std::string dump_expression(Allocator& a, Expression expression) {
  // The empty braces are spans of (0, 0), which is what the 0..0 entries in expression_dump
  // expect. The two helpers have to change together.
  return dump(program(a, {}, {expression_statement(a, expression, {})}));
}

// Supplies the expected lines around one expression. The caller's text must already be indented by
// eight spaces and end in a newline, since it is appended unchanged. The view is converted to a
// string first because the concatenation needs one.
std::string expression_dump(std::string_view expression_lines) {
  return "Program 0..0 sourceType=module\n"
         "  body: [1]\n"
         "    ExpressionStatement 0..0\n"
         "      expression:\n" +
         std::string(expression_lines);
}

// The statement ends at 6 and the expression at 5, since the semicolon belongs to the statement. A
// field label sits two spaces under its record and the child two more, so one level of nesting
// moves the text by four columns.
TEST(Dump, ExpressionStatementWithBinaryExpression) {
  Allocator a;
  // a + 1;
  Expression sum = binary(a, ident(a, "a", {0, 1}), BinaryOperator::Addition,
                          numeric(a, 1, "1", {4, 5}), {0, 5});
  EXPECT_EQ(dump(program(a, {0, 6}, {expression_statement(a, sum, {0, 6})})),
            "Program 0..6 sourceType=module\n"
            "  body: [1]\n"
            "    ExpressionStatement 0..6\n"
            "      expression:\n"
            "        BinaryExpression 0..5 operator=\"+\"\n"
            "          left:\n"
            "            IdentifierReference 0..1 name=\"a\"\n"
            "          right:\n"
            "            NumericLiteral 4..5 value=1 raw=\"1\" base=Decimal\n");
}

// An absent optional child leaves no trace: there is no alternate label in the expected text. The
// offsets count characters of the source line, so b is at 7, c at 11 and the final semicolon at
// 16.
TEST(Dump, IfStatementWithoutElse) {
  Allocator a;
  // if (a) b = c + 1;
  Expression sum = binary(a, ident(a, "c", {11, 12}), BinaryOperator::Addition,
                          numeric(a, 1, "1", {15, 16}), {11, 16});
  // The left side is wrapped as an AssignmentTarget, not an Expression. The dump names the record
  // and not the sum around it, so it reads as a plain IdentifierReference under left.
  Expression assignment = Expression::from(a.alloc_value(AssignmentExpression{
      .span = {7, 16},
      .left = AssignmentTarget::from(a.alloc_value(identifier_reference("b", {7, 8}))),
      .right = sum,
      .operator_ = AssignmentOperator::Assign}));
  Statement if_statement = Statement::from(
      a.alloc_value(IfStatement{.span = {0, 17},
                                .test = ident(a, "a", {4, 5}),
                                .consequent = expression_statement(a, assignment, {7, 17}),
                                .alternate = Statement::absent()}));
  EXPECT_EQ(dump(program(a, {0, 17}, {if_statement})),
            "Program 0..17 sourceType=module\n"
            "  body: [1]\n"
            "    IfStatement 0..17\n"
            "      test:\n"
            "        IdentifierReference 4..5 name=\"a\"\n"
            "      consequent:\n"
            "        ExpressionStatement 7..17\n"
            "          expression:\n"
            "            AssignmentExpression 7..16 operator=\"=\"\n"
            "              left:\n"
            "                IdentifierReference 7..8 name=\"b\"\n"
            "              right:\n"
            "                BinaryExpression 11..16 operator=\"+\"\n"
            "                  left:\n"
            "                    IdentifierReference 11..12 name=\"c\"\n"
            "                  right:\n"
            "                    NumericLiteral 15..16 value=1 raw=\"1\" base=Decimal\n");
}

// The hole counts towards the list length, giving [3], and prints as an item with its own span. It
// has no record behind it, so the dumper must take that span from the cell.
TEST(Dump, ArrayWithElision) {
  Allocator a;
  // [a, , b]
  Expression array = Expression::from(a.alloc_value(ArrayExpression{
      .span = {0, 8},
      .elements = ArenaVec<ArrayElement>::from(
          a, {ArrayElement::from(ident(a, "a", {1, 2})), ArrayElement::from_elision({3, 4}),
              ArrayElement::from(ident(a, "b", {6, 7}))})}));
  EXPECT_EQ(dump_expression(a, array),
            expression_dump("        ArrayExpression 0..8\n"
                            "          elements: [3]\n"
                            "            IdentifierReference 1..2 name=\"a\"\n"
                            "            Elision 3..4\n"
                            "            IdentifierReference 6..7 name=\"b\"\n"));
}

// Shows how much of a record is left out by default. The absent name, body and return type and the
// false flags print nothing, while params stays because the placeholder does have a parameter
// record, though an empty one.
TEST(Dump, PlaceholderFunction) {
  Allocator a;
  Statement declaration = Statement::from_function(a.alloc_value(Function::placeholder(a)));
  EXPECT_EQ(dump(program(a, {}, {declaration})),
            "Program 0..0 sourceType=module\n"
            "  body: [1]\n"
            "    Function 0..0 type=\"FunctionDeclaration\"\n"
            "      params:\n"
            "        FormalParameters 0..0 kind=FormalParameter\n");
}

// The header gives the variant name first and the record in parentheses when the two differ. The
// same Function record under a Statement, as in the test above, prints as plain Function because
// that variant shares the record's name.
TEST(Dump, VariantNamedApartFromItsRecord) {
  Allocator a;
  Statement export_default = Statement::from(a.alloc_value(ExportDefaultDeclaration{
      .span = {},
      .declaration =
          ExportDefaultValue::from_function_declaration(a.alloc_value(Function::placeholder(a)))}));
  EXPECT_EQ(dump(program(a, {}, {export_default})),
            "Program 0..0 sourceType=module\n"
            "  body: [1]\n"
            "    ExportDefaultDeclaration 0..0\n"
            "      declaration:\n"
            "        FunctionDeclaration(Function) 0..0 type=\"FunctionDeclaration\"\n"
            "          params:\n"
            "            FormalParameters 0..0 kind=FormalParameter\n");
}

// Works on a copy of the cell and replaces the tag alone, leaving the payload as it was. This
// yields combinations that the typed constructors used elsewhere in these tests do not give.
template <class Cell>
Cell with_tag(std::uint8_t tag, Cell cell) {
  cell.tag = static_cast<typename Cell::Tag>(tag);
  return cell;
}

// The dumper survives tags that it cannot interpret: it prints the number in place of the node and
// carries on with the next sibling. With an unused tag nothing says what the payload means, so no
// child lines follow.
TEST(Dump, TagsNoVariantUses) {
  Allocator a;
  // 51 is Expression's absent tag, which an array element cannot hold; 66
  // is past ArrayElement's variants. A required expression that is absent
  // prints as such.
  Expression array = Expression::from(
      a.alloc_value(ArrayExpression{.span = {},
                                    .elements = ArenaVec<ArrayElement>::from(
                                        a, {with_tag(51, ArrayElement::from(ident(a, "a"))),
                                            with_tag(66, ArrayElement::from(ident(a, "a")))})}));
  // The bad statement is placed between two good ones, so the output also proves that the third
  // statement is still reached and that its indentation is unaffected.
  Program tree =
      program(a, {},
              {expression_statement(a, array, {}), with_tag(200, Statement::placeholder(a)),
               expression_statement(a, Expression::absent(), {})});
  EXPECT_EQ(dump(tree),
            "Program 0..0 sourceType=module\n"
            "  body: [3]\n"
            "    ExpressionStatement 0..0\n"
            "      expression:\n"
            "        ArrayExpression 0..0\n"
            "          elements: [2]\n"
            "            <bad tag 51>\n"
            "            <bad tag 66>\n"
            "    <bad tag 200>\n"
            "    ExpressionStatement 0..0\n"
            "      expression:\n"
            "        <absent>\n");
}

// The value goes through a StringLiteral without raw text, so the line ends after value= and the
// escaping is the one thing that varies between cases.
TEST(Dump, StringTexts) {
  struct Case {
    std::string_view value;
    std::string_view text;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string_view("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"\u00e9\u20ac\U0001F600", "\"\u00e9\u20ac\U0001F600\""},  // printable UTF-8 as is
      {"\u0085\u2028\u2029", R"("\u0085\u2028\u2029")"},
      {"\xff\xc0\x80", R"("\xff\xc0\x80")"},          // no UTF-8; an overlong form
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},          // a surrogate
      {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // past U+10FFFF
      {"a\xe2\x82", R"("a\xe2\x82")"},                // cut short
  };
  // A fresh arena for each case keeps the trees apart. The expectation is not fatal, so one wrong
  // text does not hide the results of the later cases, and the streamed text tells which case
  // failed.
  for (const Case& c : cases) {
    Allocator a;
    EXPECT_EQ(
        dump_expression(a, Expression::from(a.alloc_value(StringLiteral{.span = {},
                                                                        .value = str(c.value),
                                                                        .raw = ArenaStr::none(),
                                                                        .lone_surrogates = 0}))),
        expression_dump("        StringLiteral 0..0 value=" + std::string(c.text) + "\n"))
        << c.text;
  }
}

// The numbers read as JavaScript would print them, with the shortest digits that give the same
// double back and an exponent from 1e21 upwards. Negative zero differs: JavaScript prints it as 0,
// while the dump keeps the sign so that the two zeros can be told apart.
TEST(Dump, NumberTexts) {
  struct Case {
    double value;
    std::string_view text;
  };
  // The last two values are the smallest positive and the largest finite double, the ends of the
  // range that the formatting must handle.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {0.1, "0.1"},
      {123456789012, "123456789012"},
      {1e21, "1e+21"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    Allocator a;
    // No raw= is expected here, unlike in the trees built with numeric, which pass a source text
    // along.
    EXPECT_EQ(dump_expression(a, number(a, c.value)),
              expression_dump("        NumericLiteral 0..0 value=" + std::string(c.text) +
                              " base=Decimal\n"))
        << c.text;
  }
}

// Absent and empty are different states of an optional list, and the dump has to keep them apart:
// none() prints nothing and make() prints specifiers: [0]. The phase follows the same rule, since
// Absent leaves out the attribute and Source prints it.
TEST(Dump, OptionalFieldsPrintOnlyWhenPresent) {
  Allocator a;
  // An import without a clause (its list absent) and one with an empty
  // clause: only the second prints its list. A regular expression's flags.
  const auto import = [&](ArenaVec<ImportDeclarationSpecifier> specifiers, ImportPhase phase) {
    return Statement::from(
        a.alloc_value(ImportDeclaration{.span = {},
                                        .specifiers = specifiers,
                                        .source = string_literal("m", "\"m\""),
                                        .attributes = ArenaBox<WithClause>::none(),
                                        .phase = phase,
                                        .importKind = ImportOrExportKind::Value}));
  };
  // The flags are bits in one byte and print as letters, "gv" here. The unparsed pattern and the
  // absent raw text add nothing to the line.
  Expression regexp = Expression::from(a.alloc_value(RegExpLiteral{
      .span = {},
      .pattern = str("x"),
      .parsed_pattern = ArenaBox<Pattern>::none(),
      .flags = RegExpFlags{static_cast<std::uint8_t>(RegExpFlags::G | RegExpFlags::V)},
      .raw = ArenaStr::none()}));
  Program tree =
      program(a, {},
              {import(ArenaVec<ImportDeclarationSpecifier>::none(), ImportPhase::Absent),
               import(ArenaVec<ImportDeclarationSpecifier>::make(a), ImportPhase::Source),
               expression_statement(a, regexp, {})});
  // The raw text is escaped twice in this literal. The source text "m" with its quotes is printed
  // by the dumper as raw="\"m\"", and the C++ literal then has to escape those backslashes and
  // quotes once more.
  EXPECT_EQ(dump(tree),
            "Program 0..0 sourceType=module\n"
            "  body: [3]\n"
            "    ImportDeclaration 0..0 importKind=\"value\"\n"
            "      source:\n"
            "        StringLiteral 0..0 value=\"m\" raw=\"\\\"m\\\"\"\n"
            "    ImportDeclaration 0..0 phase=\"source\" importKind=\"value\"\n"
            "      specifiers: [0]\n"
            "      source:\n"
            "        StringLiteral 0..0 value=\"m\" raw=\"\\\"m\\\"\"\n"
            "    ExpressionStatement 0..0\n"
            "      expression:\n"
            "        RegExpLiteral 0..0 pattern=\"x\" flags=\"gv\"\n");
}

// The module kind is printed in each case, while language and variant appear just where they
// differ from plain JavaScript. For tsx() both are added, for dts() the language alone.
TEST(Dump, SourceTypes) {
  struct Case {
    SourceType type;
    std::string_view line;
  };
  const Case cases[] = {
      {SourceType::js(), "Program 0..0 sourceType=module\n"},
      {SourceType::cjs(), "Program 0..0 sourceType=script\n"},
      {SourceType::tsx(), "Program 0..0 sourceType=module language=typescript variant=jsx\n"},
      {SourceType::dts(), "Program 0..0 sourceType=module language=typescript-definition\n"},
  };
  for (const Case& c : cases) {
    Allocator a;
    // The expected text is a single line, so an empty body prints no label, in contrast to the
    // specifiers: [0] of an optional list that is present.
    EXPECT_EQ(dump(program(a, {}, {}, c.type)), c.line);
  }
}

}  // namespace
}  // namespace zyf
