// The TypeScript grammar driven directly through its entries: types,
// type arguments after expressions, and declarations that hold no
// statements.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "zyf_ast/dump.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// Parses `text` as one type; returns the errors, where the parse stopped
// when it did not read the whole text, and the tree of the type.
std::string parse_type(std::string_view text, ParsingOptions options = ParsingOptions{}) {
  Allocator arena;
  Parser parser(text, text, arena, options, SourceType::ts());
  TSType ty;
  // On the deep stack, as Parser::parse runs.
  with_deep_stack([&] {
    parser.token = parser.lexer.next_token();
    ty = parser.parse_ts_type();
  });
  std::string out;
  for (const ZyfDiagnostic& e : parser.lexer.errors) out += "lexer: " + std::string(e.message()) + "\n";
  for (const ZyfDiagnostic& e : parser.errors) out += "error: " + std::string(e.message()) + "\n";
  if (parser.fatal) out += "fatal: " + std::string(parser.fatal->diagnostic.message()) + "\n";
  if (!parser.at(Kind::Eof)) out += "stopped at " + std::to_string(parser.cur_start()) + "\n";
  // The tree printer prints programs: the type goes in as a type alias.
  Program program{};
  program.source_text = ArenaStr::from_source(text);
  program.hashbang = Hashbang::absent();
  program.sourceType = SourceType::ts();
  program.comments = ArenaVec<CommentRecord>::make(arena);
  program.directives = ArenaVec<Directive>::make(arena);
  program.body = ArenaVec<Statement>::make(arena);
  program.body.push(Statement::from(arena.alloc_value(TSTypeAliasDeclaration{
      .span = Span{0, 0},
      .id = BindingIdentifier{.span = Span{0, 0}, .name = ArenaStr::from_source("T"), .symbol_id = 0},
      .typeParameters = ArenaBox<TSTypeParameterDeclaration>::none(),
      .typeAnnotation = ty,
      .scope_id = 0,
      .declare = false})));
  std::string tree;
  dump_program(program, tree);
  // Keep the lines below `typeAnnotation:`, without their common indent.
  constexpr std::string_view marker = "      typeAnnotation:\n";
  std::size_t at = tree.find(marker);
  std::size_t pos = at == std::string::npos ? 0 : at + marker.size();
  while (pos < tree.size()) {
    std::size_t eol = tree.find('\n', pos);
    std::string_view line(tree.data() + pos, eol - pos);
    out += line.substr(line.size() >= 8 ? 8 : line.size());
    out += '\n';
    pos = eol + 1;
  }
  return out;
}

// Parses `text` as one expression (with the `In` flag as given) and prints
// the errors and the tree of its expression statement.
std::string parse_expr(std::string_view text, bool in = true) {
  Allocator arena;
  Parser parser(text, text, arena, ParsingOptions{}, SourceType::ts());
  parser.token = parser.lexer.next_token();
  parser.set_context(ParserContext::In, in);
  Expression expression = with_deep_stack([&] { return parser.parse_expression(); });
  std::string out;
  for (const ZyfDiagnostic& e : parser.lexer.errors) out += "lexer: " + std::string(e.message()) + "\n";
  for (const ZyfDiagnostic& e : parser.errors) out += "error: " + std::string(e.message()) + "\n";
  if (parser.fatal) out += "fatal: " + std::string(parser.fatal->diagnostic.message()) + "\n";
  if (!parser.at(Kind::Eof)) out += "stopped at " + std::to_string(parser.cur_start()) + "\n";
  Program program{};
  program.source_text = ArenaStr::from_source(text);
  program.hashbang = Hashbang::absent();
  program.sourceType = SourceType::ts();
  program.comments = ArenaVec<CommentRecord>::make(arena);
  program.directives = ArenaVec<Directive>::make(arena);
  program.body = ArenaVec<Statement>::make(arena);
  program.body.push(Statement::from(arena.alloc_value(
      ExpressionStatement{.span = expression.span(), .expression = expression})));
  std::string tree;
  dump_program(program, tree);
  constexpr std::string_view marker = "      expression:\n";
  std::size_t at = tree.find(marker);
  std::size_t pos = at == std::string::npos ? 0 : at + marker.size();
  while (pos < tree.size()) {
    std::size_t eol = tree.find('\n', pos);
    std::string_view line(tree.data() + pos, eol - pos);
    out += line.substr(line.size() >= 8 ? 8 : line.size());
    out += '\n';
    pos = eol + 1;
  }
  return out;
}

// Parses `text` as one declaration with its modifiers and prints the
// errors and the declaration's tree.
std::string parse_decl(std::string_view text, SourceType type = SourceType::ts()) {
  Allocator arena;
  Parser parser(text, text, arena, ParsingOptions{}, type);
  parser.token = parser.lexer.next_token();
  Declaration declaration = parser.parse_declaration_with_modifiers(parser.cur_start());
  std::string out;
  for (const ZyfDiagnostic& e : parser.lexer.errors) out += "lexer: " + std::string(e.message()) + "\n";
  for (const ZyfDiagnostic& e : parser.errors) out += "error: " + std::string(e.message()) + "\n";
  if (parser.fatal) out += "fatal: " + std::string(parser.fatal->diagnostic.message()) + "\n";
  if (!parser.at(Kind::Eof)) out += "stopped at " + std::to_string(parser.cur_start()) + "\n";
  Program program{};
  program.source_text = ArenaStr::from_source(text);
  program.hashbang = Hashbang::absent();
  program.sourceType = type;
  program.comments = ArenaVec<CommentRecord>::make(arena);
  program.directives = ArenaVec<Directive>::make(arena);
  program.body = ArenaVec<Statement>::make(arena);
  program.body.push(Statement::from(declaration));
  std::string tree;
  dump_program(program, tree);
  constexpr std::string_view marker = "  body: [1]\n";
  std::size_t at = tree.find(marker);
  std::size_t pos = at == std::string::npos ? 0 : at + marker.size();
  while (pos < tree.size()) {
    std::size_t eol = tree.find('\n', pos);
    std::string_view line(tree.data() + pos, eol - pos);
    out += line.substr(line.size() >= 4 ? 4 : line.size());
    out += '\n';
    pos = eol + 1;
  }
  return out;
}

struct Case {
  std::string_view source;
  std::string_view expected;
};

void check_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(parse_type(c->source), c->expected) << c->source;
  }
}

TEST(TsType, Operators) {
  const Case cases[] = {
      {"| A", R"(TSUnionType 0..3
  types: [1]
    TSTypeReference 2..3
      typeName:
        IdentifierReference 2..3 name="A"
)"},
      {"& A", R"(TSIntersectionType 0..3
  types: [1]
    TSTypeReference 2..3
      typeName:
        IdentifierReference 2..3 name="A"
)"},
      {"A | B & C", R"(TSUnionType 0..9
  types: [2]
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="A"
    TSIntersectionType 4..9
      types: [2]
        TSTypeReference 4..5
          typeName:
            IdentifierReference 4..5 name="B"
        TSTypeReference 8..9
          typeName:
            IdentifierReference 8..9 name="C"
)"},
      {"keyof A | B", R"(TSUnionType 0..11
  types: [2]
    TSTypeOperator 0..7 operator="keyof"
      typeAnnotation:
        TSTypeReference 6..7
          typeName:
            IdentifierReference 6..7 name="A"
    TSTypeReference 10..11
      typeName:
        IdentifierReference 10..11 name="B"
)"},
      {"keyof T[]", R"(TSTypeOperator 0..9 operator="keyof"
  typeAnnotation:
    TSArrayType 6..9
      elementType:
        TSTypeReference 6..7
          typeName:
            IdentifierReference 6..7 name="T"
)"},
      {"readonly string", R"(error: 'readonly' type modifier is only permitted on array and tuple literal types.
TSTypeOperator 0..15 operator="readonly"
  typeAnnotation:
    TSStringKeyword 9..15
)"},
      {"readonly string[]", R"(TSTypeOperator 0..17 operator="readonly"
  typeAnnotation:
    TSArrayType 9..17
      elementType:
        TSStringKeyword 9..15
)"},
      {"readonly [A]", R"(TSTypeOperator 0..12 operator="readonly"
  typeAnnotation:
    TSTupleType 9..12
      elementTypes: [1]
        TSTypeReference 10..11
          typeName:
            IdentifierReference 10..11 name="A"
)"},
      {"unique symbol", R"(TSTypeOperator 0..13 operator="unique"
  typeAnnotation:
    TSSymbolKeyword 7..13
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Conditional) {
  const Case cases[] = {
      {"T extends U ? X : Y", R"(TSConditionalType 0..19
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
  extendsType:
    TSTypeReference 10..11
      typeName:
        IdentifierReference 10..11 name="U"
  trueType:
    TSTypeReference 14..15
      typeName:
        IdentifierReference 14..15 name="X"
  falseType:
    TSTypeReference 18..19
      typeName:
        IdentifierReference 18..19 name="Y"
)"},
      {"T\nextends U ? X : Y", R"(stopped at 2
TSTypeReference 0..1
  typeName:
    IdentifierReference 0..1 name="T"
)"},
      {"A extends B extends C ? X : Y", R"(fatal: Expected `?` but found `extends`
TSConditionalType 0..29
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="A"
  extendsType:
    TSTypeReference 10..11
      typeName:
        IdentifierReference 10..11 name="B"
  trueType:
    TSTypeReference 29..19
      typeName:
        IdentifierReference 0..0 name=""
  falseType:
    TSTypeReference 29..29
      typeName:
        IdentifierReference 0..0 name=""
)"},
      {"A extends B ? C D", R"(fatal: Expected `:` but found `Identifier`
TSConditionalType 0..17
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="A"
  extendsType:
    TSTypeReference 10..11
      typeName:
        IdentifierReference 10..11 name="B"
  trueType:
    TSTypeReference 14..15
      typeName:
        IdentifierReference 14..15 name="C"
  falseType:
    TSTypeReference 17..17
      typeName:
        IdentifierReference 0..0 name=""
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Postfix) {
  const Case cases[] = {
      {"T[]\n[K]", R"(stopped at 4
TSArrayType 0..3
  elementType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
)"},
      {"T[K][]", R"(TSArrayType 0..6
  elementType:
    TSIndexedAccessType 0..4
      objectType:
        TSTypeReference 0..1
          typeName:
            IdentifierReference 0..1 name="T"
      indexType:
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="K"
)"},
      {"T? ", R"(TSJSDocNullableType 0..2 postfix
  typeAnnotation:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
)"},
      {"T!", R"(TSJSDocNonNullableType 0..2 postfix
  typeAnnotation:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
)"},
      {"T[", R"(fatal: Expected `]` but found `EOF`
TSArrayType 0..2
  elementType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, References) {
  const Case cases[] = {
      {"string.x", R"(TSTypeReference 0..8
  typeName:
    TSQualifiedName 0..8
      left:
        IdentifierReference 0..6 name="string"
      right:
        IdentifierName 7..8 name="x"
)"},
      {"string[]", R"(TSArrayType 0..8
  elementType:
    TSStringKeyword 0..6
)"},
      {"intrinsic", R"(TSTypeReference 0..9
  typeName:
    IdentifierReference 0..9 name="intrinsic"
)"},
      {"default", R"(TSTypeReference 0..7
  typeName:
    IdentifierReference 0..7 name="default"
)"},
      {"typeof a.b<T>", R"(TSTypeQuery 0..13
  exprName:
    TSQualifiedName 7..10
      left:
        IdentifierReference 7..8 name="a"
      right:
        IdentifierName 9..10 name="b"
  typeArguments:
    TSTypeParameterInstantiation 10..13
      params: [1]
        TSTypeReference 11..12
          typeName:
            IdentifierReference 11..12 name="T"
)"},
      {"typeof a.b\n<T>", R"(stopped at 11
TSTypeQuery 0..10
  exprName:
    TSQualifiedName 7..10
      left:
        IdentifierReference 7..8 name="a"
      right:
        IdentifierName 9..10 name="b"
)"},
      {"typeof this.x", R"(TSTypeQuery 0..13
  exprName:
    TSQualifiedName 7..13
      left:
        ThisExpression 7..11
      right:
        IdentifierName 12..13 name="x"
)"},
      {"Array<Array<number>>", R"(TSTypeReference 0..20
  typeName:
    IdentifierReference 0..5 name="Array"
  typeArguments:
    TSTypeParameterInstantiation 5..20
      params: [1]
        TSTypeReference 6..19
          typeName:
            IdentifierReference 6..11 name="Array"
          typeArguments:
            TSTypeParameterInstantiation 11..19
              params: [1]
                TSNumberKeyword 12..18
)"},
      {"A<>", R"(error: Type argument list cannot be empty.
TSTypeReference 0..3
  typeName:
    IdentifierReference 0..1 name="A"
  typeArguments:
    TSTypeParameterInstantiation 1..3
)"},
      {"A<B,>", R"(TSTypeReference 0..5
  typeName:
    IdentifierReference 0..1 name="A"
  typeArguments:
    TSTypeParameterInstantiation 1..5
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="B"
)"},
      {"A\n<B>", R"(stopped at 2
TSTypeReference 0..1
  typeName:
    IdentifierReference 0..1 name="A"
)"},
      {"abstract", R"(TSTypeReference 0..8
  typeName:
    IdentifierReference 0..8 name="abstract"
)"},
      {"a.b.c", R"(TSTypeReference 0..5
  typeName:
    TSQualifiedName 0..5
      left:
        TSQualifiedName 0..3
          left:
            IdentifierReference 0..1 name="a"
          right:
            IdentifierName 2..3 name="b"
      right:
        IdentifierName 4..5 name="c"
)"},
      {"a.", R"(fatal: Unexpected token
TSTypeReference 0..2
  typeName:
    TSQualifiedName 0..2
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierName 0..0 name=""
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, JsDoc) {
  const Case cases[] = {
      {"?", R"(fatal: Unexpected token
TSJSDocNullableType 0..1
  typeAnnotation:
    TSTypeReference 1..1
      typeName:
        IdentifierReference 0..0 name=""
)"},
      {"?string", R"(TSJSDocNullableType 0..7
  typeAnnotation:
    TSStringKeyword 1..7
)"},
      {"!string", R"(TSJSDocNonNullableType 0..7
  typeAnnotation:
    TSStringKeyword 1..7
)"},
      {"A<?>", R"(TSTypeReference 0..4
  typeName:
    IdentifierReference 0..1 name="A"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSJSDocUnknownType 2..3
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Tuples) {
  const Case cases[] = {
      {"[a?: string]", R"(TSTupleType 0..12
  elementTypes: [1]
    TSNamedTupleMember 1..11 optional
      label:
        IdentifierName 1..2 name="a"
      elementType:
        TSStringKeyword 5..11
)"},
      {"[a: string?]", R"(error: A labeled tuple element is declared as optional with a question mark after the name and before the colon, rather than after the type.
TSTupleType 0..12
  elementTypes: [1]
    TSNamedTupleMember 1..11
      label:
        IdentifierName 1..2 name="a"
      elementType:
        TSOptionalType 4..11
          typeAnnotation:
            TSStringKeyword 4..10
)"},
      {"[...a: T]", R"(TSTupleType 0..9
  elementTypes: [1]
    TSRestType 1..8
      typeAnnotation:
        TSNamedTupleMember 4..8
          label:
            IdentifierName 4..5 name="a"
          elementType:
            TSTypeReference 7..8
              typeName:
                IdentifierReference 7..8 name="T"
)"},
      {"[...a?: T]", R"(error: A tuple member cannot be both optional and rest.
TSTupleType 0..10
  elementTypes: [1]
    TSRestType 1..9
      typeAnnotation:
        TSNamedTupleMember 4..9 optional
          label:
            IdentifierName 4..5 name="a"
          elementType:
            TSTypeReference 8..9
              typeName:
                IdentifierReference 8..9 name="T"
)"},
      {"[a: ...T]", R"(error: A labeled tuple element is declared as rest with a '...' before the name, rather than before the type.
TSTupleType 0..9
  elementTypes: [1]
    TSNamedTupleMember 1..8
      label:
        IdentifierName 1..2 name="a"
      elementType:
        TSTypeReference 7..8
          typeName:
            IdentifierReference 7..8 name="T"
)"},
      {"[T?]", R"(TSTupleType 0..4
  elementTypes: [1]
    TSOptionalType 1..3
      typeAnnotation:
        TSTypeReference 1..2
          typeName:
            IdentifierReference 1..2 name="T"
)"},
      {"[?T]", R"(TSTupleType 0..4
  elementTypes: [1]
    TSJSDocNullableType 1..3
      typeAnnotation:
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
)"},
      {"[A, B,]", R"(TSTupleType 0..7
  elementTypes: [2]
    TSTypeReference 1..2
      typeName:
        IdentifierReference 1..2 name="A"
    TSTypeReference 4..5
      typeName:
        IdentifierReference 4..5 name="B"
)"},
      {"[A B]", R"(fatal: Expected `,` or `]` but found `Identifier`
TSTupleType 0..4
  elementTypes: [1]
    TSTypeReference 1..2
      typeName:
        IdentifierReference 1..2 name="A"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Parenthesized) {
  const Case cases[] = {
      {"(string)", R"(TSParenthesizedType 0..8
  typeAnnotation:
    TSStringKeyword 1..7
)"},
      {"(A | B)", R"(TSParenthesizedType 0..7
  typeAnnotation:
    TSUnionType 1..6
      types: [2]
        TSTypeReference 1..2
          typeName:
            IdentifierReference 1..2 name="A"
        TSTypeReference 5..6
          typeName:
            IdentifierReference 5..6 name="B"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}



TEST(TsType, Literals) {
  const Case cases[] = {
      {"1", R"(TSLiteralType 0..1
  literal:
    NumericLiteral 0..1 value=1 raw="1" base=Decimal
)"},
      {"-1", R"(TSLiteralType 0..2
  literal:
    UnaryExpression 0..2 operator="-"
      argument:
        NumericLiteral 1..2 value=1 raw="1" base=Decimal
)"},
      {"-1n", R"(TSLiteralType 0..3
  literal:
    UnaryExpression 0..3 operator="-"
      argument:
        BigIntLiteral 1..3 value="1" raw="1n" base=Decimal
)"},
      {"-x", R"(fatal: Unexpected token
stopped at 0
TSTypeReference 0..0
  typeName:
    IdentifierReference 0..0 name=""
)"},
      {"'a'", R"(TSLiteralType 0..3
  literal:
    StringLiteral 0..3 value="a" raw="'a'"
)"},
      {"true", R"(TSLiteralType 0..4
  literal:
    BooleanLiteral 0..4 value
)"},
      {"`a`", R"(TSLiteralType 0..3
  literal:
    TemplateLiteral 0..3
      quasis: [1]
        TemplateElement 1..2 raw="a" cooked="a" tail
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, TemplateLiterals) {
  const Case cases[] = {
      {"`a${B}c${D}e`", R"(TSTemplateLiteralType 0..13
  quasis: [3]
    TemplateElement 1..2 raw="a" cooked="a"
    TemplateElement 6..7 raw="c" cooked="c"
    TemplateElement 11..12 raw="e" cooked="e" tail
  types: [2]
    TSTypeReference 4..5
      typeName:
        IdentifierReference 4..5 name="B"
    TSTypeReference 9..10
      typeName:
        IdentifierReference 9..10 name="D"
)"},
      {"`a${A B}c`", R"(fatal: Expected `}` but found `Identifier`
stopped at 6
TSTemplateLiteralType 0..5
  quasis: [1]
    TemplateElement 1..2 raw="a" cooked="a"
  types: [1]
    TSTypeReference 4..5
      typeName:
        IdentifierReference 4..5 name="A"
)"},
      {"`a${A}", R"(fatal: Unterminated string
stopped at 5
TSTemplateLiteralType 0..5
  quasis: [1]
    TemplateElement 1..2 raw="a" cooked="a"
  types: [1]
    TSTypeReference 4..5
      typeName:
        IdentifierReference 4..5 name="A"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Infer) {
  const Case cases[] = {
      {"T extends infer U extends string ? A : B", R"(TSConditionalType 0..40
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
  extendsType:
    TSInferType 10..32
      typeParameter:
        TSTypeParameter 16..32
          name:
            BindingIdentifier 16..17 name="U"
          constraint:
            TSStringKeyword 26..32
  trueType:
    TSTypeReference 35..36
      typeName:
        IdentifierReference 35..36 name="A"
  falseType:
    TSTypeReference 39..40
      typeName:
        IdentifierReference 39..40 name="B"
)"},
      {"T extends [infer U extends string] ? A : B", R"(TSConditionalType 0..42
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
  extendsType:
    TSTupleType 10..34
      elementTypes: [1]
        TSInferType 11..33
          typeParameter:
            TSTypeParameter 17..33
              name:
                BindingIdentifier 17..18 name="U"
              constraint:
                TSStringKeyword 27..33
  trueType:
    TSTypeReference 37..38
      typeName:
        IdentifierReference 37..38 name="A"
  falseType:
    TSTypeReference 41..42
      typeName:
        IdentifierReference 41..42 name="B"
)"},
      {"T extends (infer U extends string ? 1 : 2) ? A : B", R"(TSConditionalType 0..50
  checkType:
    TSTypeReference 0..1
      typeName:
        IdentifierReference 0..1 name="T"
  extendsType:
    TSParenthesizedType 10..42
      typeAnnotation:
        TSConditionalType 11..41
          checkType:
            TSInferType 11..18
              typeParameter:
                TSTypeParameter 17..18
                  name:
                    BindingIdentifier 17..18 name="U"
          extendsType:
            TSStringKeyword 27..33
          trueType:
            TSLiteralType 36..37
              literal:
                NumericLiteral 36..37 value=1 raw="1" base=Decimal
          falseType:
            TSLiteralType 40..41
              literal:
                NumericLiteral 40..41 value=2 raw="2" base=Decimal
  trueType:
    TSTypeReference 45..46
      typeName:
        IdentifierReference 45..46 name="A"
  falseType:
    TSTypeReference 49..50
      typeName:
        IdentifierReference 49..50 name="B"
)"},
      {"infer U", R"(TSInferType 0..7
  typeParameter:
    TSTypeParameter 6..7
      name:
        BindingIdentifier 6..7 name="U"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, MappedTypes) {
  const Case cases[] = {
      {"{ readonly [K in T]-?: X; }", R"(TSMappedType 0..27 optional="-" readonly=true
  typeParameter:
    TSTypeParameter 12..18
      name:
        BindingIdentifier 12..13 name="K"
      constraint:
        TSTypeReference 17..18
          typeName:
            IdentifierReference 17..18 name="T"
  typeAnnotation:
    TSTypeReference 23..24
      typeName:
        IdentifierReference 23..24 name="X"
)"},
      {"{ +readonly [K in T]+?: X }", R"(TSMappedType 0..27 optional="+" readonly="+"
  typeParameter:
    TSTypeParameter 13..19
      name:
        BindingIdentifier 13..14 name="K"
      constraint:
        TSTypeReference 18..19
          typeName:
            IdentifierReference 18..19 name="T"
  typeAnnotation:
    TSTypeReference 24..25
      typeName:
        IdentifierReference 24..25 name="X"
)"},
      {"{ [K in T as Uppercase<K>]: X }", R"(TSMappedType 0..31
  typeParameter:
    TSTypeParameter 3..9
      name:
        BindingIdentifier 3..4 name="K"
      constraint:
        TSTypeReference 8..9
          typeName:
            IdentifierReference 8..9 name="T"
  nameType:
    TSTypeReference 13..25
      typeName:
        IdentifierReference 13..22 name="Uppercase"
      typeArguments:
        TSTypeParameterInstantiation 22..25
          params: [1]
            TSTypeReference 23..24
              typeName:
                IdentifierReference 23..24 name="K"
  typeAnnotation:
    TSTypeReference 28..29
      typeName:
        IdentifierReference 28..29 name="X"
)"},
      {"{ [K in T]: X, }", R"(fatal: Expected `}` but found `,`
TSMappedType 0..14
  typeParameter:
    TSTypeParameter 3..9
      name:
        BindingIdentifier 3..4 name="K"
      constraint:
        TSTypeReference 8..9
          typeName:
            IdentifierReference 8..9 name="T"
  typeAnnotation:
    TSTypeReference 12..13
      typeName:
        IdentifierReference 12..13 name="X"
)"},
      {"{ [1 in T]: X }", R"(fatal: Unexpected token
stopped at 3
TSAnyKeyword 0..0
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, TypeLiteralMembers) {
  const Case cases[] = {
      {"{ a: string b: number }", R"(TSTypeLiteral 0..23
  members: [2]
    TSPropertySignature 2..11
      key:
        StaticIdentifier(IdentifierName) 2..3 name="a"
      typeAnnotation:
        TSTypeAnnotation 3..11
          typeAnnotation:
            TSStringKeyword 5..11
    TSPropertySignature 12..21
      key:
        StaticIdentifier(IdentifierName) 12..13 name="b"
      typeAnnotation:
        TSTypeAnnotation 13..21
          typeAnnotation:
            TSNumberKeyword 15..21
)"},
      {"{ a; b, c }", R"(TSTypeLiteral 0..11
  members: [3]
    TSPropertySignature 2..4
      key:
        StaticIdentifier(IdentifierName) 2..3 name="a"
    TSPropertySignature 5..7
      key:
        StaticIdentifier(IdentifierName) 5..6 name="b"
    TSPropertySignature 8..9
      key:
        StaticIdentifier(IdentifierName) 8..9 name="c"
)"},
      {"{ new: T }", R"(TSTypeLiteral 0..10
  members: [1]
    TSPropertySignature 2..8
      key:
        StaticIdentifier(IdentifierName) 2..5 name="new"
      typeAnnotation:
        TSTypeAnnotation 5..8
          typeAnnotation:
            TSTypeReference 7..8
              typeName:
                IdentifierReference 7..8 name="T"
)"},
      {"{ get: T }", R"(TSTypeLiteral 0..10
  members: [1]
    TSPropertySignature 2..8
      key:
        StaticIdentifier(IdentifierName) 2..5 name="get"
      typeAnnotation:
        TSTypeAnnotation 5..8
          typeAnnotation:
            TSTypeReference 7..8
              typeName:
                IdentifierReference 7..8 name="T"
)"},
      {"{ public a: T }", R"(error: 'public' modifier cannot appear on a type member.
TSTypeLiteral 0..15
  members: [1]
    TSPropertySignature 2..13
      key:
        StaticIdentifier(IdentifierName) 9..10 name="a"
      typeAnnotation:
        TSTypeAnnotation 10..13
          typeAnnotation:
            TSTypeReference 12..13
              typeName:
                IdentifierReference 12..13 name="T"
)"},
      {"{ [x]: T }", R"(TSTypeLiteral 0..10
  members: [1]
    TSPropertySignature 2..8 computed
      key:
        IdentifierReference 3..4 name="x"
      typeAnnotation:
        TSTypeAnnotation 5..8
          typeAnnotation:
            TSTypeReference 7..8
              typeName:
                IdentifierReference 7..8 name="T"
)"},
      {"{ ['x']: T }", R"(TSTypeLiteral 0..12
  members: [1]
    TSPropertySignature 2..10 computed
      key:
        StringLiteral 3..6 value="x" raw="'x'"
      typeAnnotation:
        TSTypeAnnotation 7..10
          typeAnnotation:
            TSTypeReference 9..10
              typeName:
                IdentifierReference 9..10 name="T"
)"},
      {"{ a?: T; readonly b: U }", R"(TSTypeLiteral 0..24
  members: [2]
    TSPropertySignature 2..8 optional
      key:
        StaticIdentifier(IdentifierName) 2..3 name="a"
      typeAnnotation:
        TSTypeAnnotation 4..7
          typeAnnotation:
            TSTypeReference 6..7
              typeName:
                IdentifierReference 6..7 name="T"
    TSPropertySignature 9..22 readonly
      key:
        StaticIdentifier(IdentifierName) 18..19 name="b"
      typeAnnotation:
        TSTypeAnnotation 19..22
          typeAnnotation:
            TSTypeReference 21..22
              typeName:
                IdentifierReference 21..22 name="U"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, IndexSignatures) {
  const Case cases[] = {
      {"{ [k: string]: T }", R"(TSTypeLiteral 0..18
  members: [1]
    TSIndexSignature 2..16
      parameters: [1]
        TSIndexSignatureParameter 3..12 name="k"
          typeAnnotation:
            TSTypeAnnotation 4..12
              typeAnnotation:
                TSStringKeyword 6..12
      typeAnnotation:
        TSTypeAnnotation 13..16
          typeAnnotation:
            TSTypeReference 15..16
              typeName:
                IdentifierReference 15..16 name="T"
)"},
      {"{ [k?: string]: T }", R"(error: An index signature parameter cannot have a question mark.
TSTypeLiteral 0..19
  members: [1]
    TSIndexSignature 2..17
      parameters: [1]
        TSIndexSignatureParameter 3..13 name="k"
          typeAnnotation:
            TSTypeAnnotation 5..13
              typeAnnotation:
                TSStringKeyword 7..13
      typeAnnotation:
        TSTypeAnnotation 14..17
          typeAnnotation:
            TSTypeReference 16..17
              typeName:
                IdentifierReference 16..17 name="T"
)"},
      {"{ [a: string, b: number]: T }", R"(error: An index signature must have exactly one parameter.
TSTypeLiteral 0..29
  members: [1]
    TSIndexSignature 2..27
      parameters: [2]
        TSIndexSignatureParameter 3..12 name="a"
          typeAnnotation:
            TSTypeAnnotation 4..12
              typeAnnotation:
                TSStringKeyword 6..12
        TSIndexSignatureParameter 14..23 name="b"
          typeAnnotation:
            TSTypeAnnotation 15..23
              typeAnnotation:
                TSNumberKeyword 17..23
      typeAnnotation:
        TSTypeAnnotation 24..27
          typeAnnotation:
            TSTypeReference 26..27
              typeName:
                IdentifierReference 26..27 name="T"
)"},
      {"{ [k: string,]: T }", R"(error: Index signature declarations may not have a trailing comma.
TSTypeLiteral 0..19
  members: [1]
    TSIndexSignature 2..17
      parameters: [1]
        TSIndexSignatureParameter 3..12 name="k"
          typeAnnotation:
            TSTypeAnnotation 4..12
              typeAnnotation:
                TSStringKeyword 6..12
      typeAnnotation:
        TSTypeAnnotation 14..17
          typeAnnotation:
            TSTypeReference 16..17
              typeName:
                IdentifierReference 16..17 name="T"
)"},
      {"{ [k: string] }", R"(fatal: An index signature must have a type annotation.
TSTypeLiteral 0..15
  members: [1]
    TSIndexSignature 0..0
      typeAnnotation:
        TSTypeAnnotation 0..0
          typeAnnotation:
            TSAnyKeyword 0..0
)"},
      {"{ readonly [k: string]: T }", R"(TSTypeLiteral 0..27
  members: [1]
    TSIndexSignature 2..25 readonly
      parameters: [1]
        TSIndexSignatureParameter 12..21 name="k"
          typeAnnotation:
            TSTypeAnnotation 13..21
              typeAnnotation:
                TSStringKeyword 15..21
      typeAnnotation:
        TSTypeAnnotation 22..25
          typeAnnotation:
            TSTypeReference 24..25
              typeName:
                IdentifierReference 24..25 name="T"
)"},
      {"{ static [k: string]: T }", R"(error: 'static' modifier cannot appear on an index signature.
TSTypeLiteral 0..25
  members: [1]
    TSIndexSignature 2..23 static
      parameters: [1]
        TSIndexSignatureParameter 10..19 name="k"
          typeAnnotation:
            TSTypeAnnotation 11..19
              typeAnnotation:
                TSStringKeyword 13..19
      typeAnnotation:
        TSTypeAnnotation 20..23
          typeAnnotation:
            TSTypeReference 22..23
              typeName:
                IdentifierReference 22..23 name="T"
)"},
      {"{ [readonly: string]: T }", R"(TSTypeLiteral 0..25
  members: [1]
    TSIndexSignature 2..23
      parameters: [1]
        TSIndexSignatureParameter 3..19 name="readonly"
          typeAnnotation:
            TSTypeAnnotation 11..19
              typeAnnotation:
                TSStringKeyword 13..19
      typeAnnotation:
        TSTypeAnnotation 20..23
          typeAnnotation:
            TSTypeReference 22..23
              typeName:
                IdentifierReference 22..23 name="T"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, ImportTypes) {
  const Case cases[] = {
      {"import('m')", R"(TSImportType 0..11
  source:
    StringLiteral 7..10 value="m" raw="'m'"
)"},
      {"import(x)", R"(error: String literal expected.
TSImportType 0..9
  source:
    StringLiteral 7..8 value=""
)"},
      {"import('m', { with: { type: 'json' } }).A.B<C>", R"(TSImportType 0..46
  source:
    StringLiteral 7..10 value="m" raw="'m'"
  options:
    ObjectExpression 12..38
      properties: [1]
        ObjectProperty 14..36 kind="init"
          key:
            StaticIdentifier(IdentifierName) 14..18 name="with"
          value:
            ObjectExpression 20..36
              properties: [1]
                ObjectProperty 22..34 kind="init"
                  key:
                    StaticIdentifier(IdentifierName) 22..26 name="type"
                  value:
                    StringLiteral 28..34 value="json" raw="'json'"
  qualifier:
    TSImportTypeQualifiedName 40..43
      left:
        IdentifierName 40..41 name="A"
      right:
        IdentifierName 42..43 name="B"
  typeArguments:
    TSTypeParameterInstantiation 43..46
      params: [1]
        TSTypeReference 44..45
          typeName:
            IdentifierReference 44..45 name="C"
)"},
      {"typeof import('m')", R"(TSTypeQuery 0..18
  exprName:
    TSImportType 7..18
      source:
        StringLiteral 14..17 value="m" raw="'m'"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, Predicates) {
  const Case cases[] = {
      {"asserts x", R"(TSTypePredicate 0..9 asserts
  parameterName:
    Identifier(IdentifierName) 8..9 name="x"
)"},
      {"asserts x is T", R"(TSTypePredicate 0..14 asserts
  parameterName:
    Identifier(IdentifierName) 8..9 name="x"
  typeAnnotation:
    TSTypeAnnotation 13..14
      typeAnnotation:
        TSTypeReference 13..14
          typeName:
            IdentifierReference 13..14 name="T"
)"},
      {"asserts this", R"(TSTypePredicate 0..12 asserts
  parameterName:
    This 8..12
)"},
      {"asserts", R"(TSTypeReference 0..7
  typeName:
    IdentifierReference 0..7 name="asserts"
)"},
      {"this is T", R"(TSTypePredicate 0..9
  parameterName:
    This 0..4
  typeAnnotation:
    TSTypeAnnotation 8..9
      typeAnnotation:
        TSTypeReference 8..9
          typeName:
            IdentifierReference 8..9 name="T"
)"},
      {"this", R"(TSThisType 0..4
)"},
      {"x is T", R"(stopped at 2
TSTypeReference 0..1
  typeName:
    IdentifierReference 0..1 name="x"
)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST(TsType, ExpressionTypeArgumentsKept) {
  const Case cases[] = {
      {"f<T>(x)", R"(CallExpression 0..7
  callee:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
  arguments: [1]
    IdentifierReference 5..6 name="x"
)"},
      {"f<T>\ng", R"(stopped at 5
TSInstantiationExpression 0..4
  expression:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
)"},
      {"f<T>;", R"(stopped at 4
TSInstantiationExpression 0..4
  expression:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
)"},
      {"f<T> || g", R"(LogicalExpression 0..9 operator="||"
  left:
    TSInstantiationExpression 0..4
      expression:
        IdentifierReference 0..1 name="f"
      typeArguments:
        TSTypeParameterInstantiation 1..4
          params: [1]
            TSTypeReference 2..3
              typeName:
                IdentifierReference 2..3 name="T"
  right:
    IdentifierReference 8..9 name="g"
)"},
      {"f<>()", R"(error: Type argument list cannot be empty.
CallExpression 0..5
  callee:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..3
)"},
      {"f<T>`x`", R"(TaggedTemplateExpression 0..7
  tag:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
  quasi:
    TemplateLiteral 4..7
      quasis: [1]
        TemplateElement 5..6 raw="x" cooked="x" tail
)"},
      // Kept, and reported: a property read cannot follow type arguments.
      {"f<T>.x", R"(error: An instantiation expression cannot be followed by a property access.
StaticMemberExpression 0..6
  object:
    TSInstantiationExpression 0..4
      expression:
        IdentifierReference 0..1 name="f"
      typeArguments:
        TSTypeParameterInstantiation 1..4
          params: [1]
            TSTypeReference 2..3
              typeName:
                IdentifierReference 2..3 name="T"
  property:
    IdentifierName 5..6 name="x"
)"},
      {"f<T>?.()", R"(ChainExpression 0..8
  expression:
    CallExpression 0..8 optional
      callee:
        TSInstantiationExpression 0..4
          expression:
            IdentifierReference 0..1 name="f"
          typeArguments:
            TSTypeParameterInstantiation 1..4
              params: [1]
                TSTypeReference 2..3
                  typeName:
                    IdentifierReference 2..3 name="T"
)"},
      {"a?.b<T>()", R"(ChainExpression 0..9
  expression:
    CallExpression 0..9
      callee:
        StaticMemberExpression 0..4 optional
          object:
            IdentifierReference 0..1 name="a"
          property:
            IdentifierName 3..4 name="b"
      typeArguments:
        TSTypeParameterInstantiation 4..7
          params: [1]
            TSTypeReference 5..6
              typeName:
                IdentifierReference 5..6 name="T"
)"},
      {"f<T, U,>(x)", R"(CallExpression 0..11
  callee:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..8
      params: [2]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
        TSTypeReference 5..6
          typeName:
            IdentifierReference 5..6 name="U"
  arguments: [1]
    IdentifierReference 9..10 name="x"
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_expr(c.source), c.expected) << c.source;
}

TEST(TsType, ExpressionTypeArgumentsRejected) {
  const Case cases[] = {
      {"a < b > c", R"(BinaryExpression 0..9 operator=">"
  left:
    BinaryExpression 0..5 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 4..5 name="b"
  right:
    IdentifierReference 8..9 name="c"
)"},
      {"a<b>-1", R"(BinaryExpression 0..6 operator=">"
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    UnaryExpression 4..6 operator="-"
      argument:
        NumericLiteral 5..6 value=1 raw="1" base=Decimal
)"},
      {"a<b>+1", R"(BinaryExpression 0..6 operator=">"
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    UnaryExpression 4..6 operator="+"
      argument:
        NumericLiteral 5..6 value=1 raw="1" base=Decimal
)"},
      {"a<b>[0]", R"(BinaryExpression 0..7 operator=">"
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    ArrayExpression 4..7
      elements: [1]
        NumericLiteral 5..6 value=0 raw="0" base=Decimal
)"},
      {"a<b>'x'", R"(BinaryExpression 0..7 operator=">"
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    StringLiteral 4..7 value="x" raw="'x'"
)"},
      {"a<b>x", R"(BinaryExpression 0..5 operator=">"
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    IdentifierReference 4..5 name="x"
)"},
      {"a<b>=c", R"(BinaryExpression 0..6 operator=">="
  left:
    BinaryExpression 0..3 operator="<"
      left:
        IdentifierReference 0..1 name="a"
      right:
        IdentifierReference 2..3 name="b"
  right:
    IdentifierReference 5..6 name="c"
)"},
      {"a<b>>c", R"(BinaryExpression 0..6 operator="<"
  left:
    IdentifierReference 0..1 name="a"
  right:
    BinaryExpression 2..6 operator=">>"
      left:
        IdentifierReference 2..3 name="b"
      right:
        IdentifierReference 5..6 name="c"
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_expr(c.source), c.expected) << c.source;
}

// Type arguments before `in` stay, with or without the `In` flag, as the
// TypeScript compiler keeps them: `for (f<T> in o);` iterates over `o`.
TEST(TsType, ExpressionTypeArgumentsBeforeIn) {
  EXPECT_EQ(parse_expr("f<T> in o"), R"(BinaryExpression 0..9 operator="in"
  left:
    TSInstantiationExpression 0..4
      expression:
        IdentifierReference 0..1 name="f"
      typeArguments:
        TSTypeParameterInstantiation 1..4
          params: [1]
            TSTypeReference 2..3
              typeName:
                IdentifierReference 2..3 name="T"
  right:
    IdentifierReference 8..9 name="o"
)");
  EXPECT_EQ(parse_expr("f<T> in o", /*in=*/false), R"(stopped at 5
TSInstantiationExpression 0..4
  expression:
    IdentifierReference 0..1 name="f"
  typeArguments:
    TSTypeParameterInstantiation 1..4
      params: [1]
        TSTypeReference 2..3
          typeName:
            IdentifierReference 2..3 name="T"
)");
}

TEST(TsDeclaration, Enums) {
  const Case cases[] = {
      {"enum E { A, B = 2, 'c', ['d'], }", R"(TSEnumDeclaration 0..32
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..32
      members: [4]
        TSEnumMember 9..10
          id:
            Identifier(IdentifierName) 9..10 name="A"
        TSEnumMember 12..17
          id:
            Identifier(IdentifierName) 12..13 name="B"
          initializer:
            NumericLiteral 16..17 value=2 raw="2" base=Decimal
        TSEnumMember 19..22
          id:
            String(StringLiteral) 19..22 value="c" raw="'c'"
        TSEnumMember 24..29
          id:
            ComputedString(StringLiteral) 25..28 value="d" raw="'d'"
)"},
      {"enum E { [`t`] }", R"(TSEnumDeclaration 0..16
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..16
      members: [1]
        TSEnumMember 9..14
          id:
            TemplateString(TemplateLiteral) 10..13
              quasis: [1]
                TemplateElement 11..12 raw="t" cooked="t" tail
)"},
      {"enum E { 1 }", R"(fatal: An enum member cannot have a numeric name.
TSEnumDeclaration 0..10
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..10
      members: [1]
        TSEnumMember 9..8
          id:
            Identifier(IdentifierName) 0..0 name=""
)"},
      {"enum E { [1] }", R"(fatal: An enum member cannot have a numeric name.
TSEnumDeclaration 0..14
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..14
      members: [1]
        TSEnumMember 9..12
          id:
            Identifier(IdentifierName) 0..0 name=""
)"},
      {"enum E { [x] }", R"(fatal: Computed property names are not allowed in enums.
TSEnumDeclaration 0..14
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..14
      members: [1]
        TSEnumMember 9..12
          id:
            Identifier(IdentifierName) 0..0 name=""
)"},
      {"enum E { [`a${b}`] }", R"(fatal: Computed property names are not allowed in enums.
TSEnumDeclaration 0..20
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..20
      members: [1]
        TSEnumMember 9..18
          id:
            Identifier(IdentifierName) 0..0 name=""
)"},
      {"enum E { `t` }", R"(fatal: Computed property names are not allowed in enums.
TSEnumDeclaration 0..12
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..12
      members: [1]
        TSEnumMember 9..8
          id:
            Identifier(IdentifierName) 0..0 name=""
)"},
      {"enum E { A B }", R"(fatal: Expected `,` or `}` but found `Identifier`
TSEnumDeclaration 0..12
  id:
    BindingIdentifier 5..6 name="E"
  body:
    TSEnumBody 7..12
      members: [1]
        TSEnumMember 9..10
          id:
            Identifier(IdentifierName) 9..10 name="A"
)"},
      {"const enum E {}", R"(TSEnumDeclaration 0..15 const
  id:
    BindingIdentifier 11..12 name="E"
  body:
    TSEnumBody 13..15
)"},
      {"declare const enum E {}", R"(TSEnumDeclaration 0..23 const declare
  id:
    BindingIdentifier 19..20 name="E"
  body:
    TSEnumBody 21..23
)"},
      {"abstract enum E {}", R"(error: 'abstract' modifier cannot be used here.
TSEnumDeclaration 0..18
  id:
    BindingIdentifier 14..15 name="E"
  body:
    TSEnumBody 16..18
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decl(c.source), c.expected) << c.source;
}

TEST(TsDeclaration, Interfaces) {
  const Case cases[] = {
      {"interface I extends A, B.C<T> {}", R"(TSInterfaceDeclaration 0..32
  id:
    BindingIdentifier 10..11 name="I"
  extends: [2]
    TSInterfaceHeritage 20..21
      expression:
        IdentifierReference 20..21 name="A"
    TSInterfaceHeritage 23..29
      expression:
        StaticMemberExpression 23..26
          object:
            IdentifierReference 23..24 name="B"
          property:
            IdentifierName 25..26 name="C"
      typeArguments:
        TSTypeParameterInstantiation 26..29
          params: [1]
            TSTypeReference 27..28
              typeName:
                IdentifierReference 27..28 name="T"
  body:
    TSInterfaceBody 30..32
)"},
      {"interface I extends f() {}", R"(error: An interface can only extend an identifier/qualified-name with optional type arguments.
TSInterfaceDeclaration 0..26
  id:
    BindingIdentifier 10..11 name="I"
  extends: [1]
    TSInterfaceHeritage 20..23
      expression:
        CallExpression 20..23
          callee:
            IdentifierReference 20..21 name="f"
  body:
    TSInterfaceBody 24..26
)"},
      {"interface I implements X {}", R"(error: Interface declaration cannot have 'implements' clause.
TSInterfaceDeclaration 0..27
  id:
    BindingIdentifier 10..11 name="I"
  body:
    TSInterfaceBody 25..27
)"},
      {"interface I<T, U = string> { a: T }", R"(TSInterfaceDeclaration 0..35
  id:
    BindingIdentifier 10..11 name="I"
  typeParameters:
    TSTypeParameterDeclaration 11..26
      params: [2]
        TSTypeParameter 12..13
          name:
            BindingIdentifier 12..13 name="T"
        TSTypeParameter 15..25
          name:
            BindingIdentifier 15..16 name="U"
          default:
            TSStringKeyword 19..25
  body:
    TSInterfaceBody 27..35
      body: [1]
        TSPropertySignature 29..33
          key:
            StaticIdentifier(IdentifierName) 29..30 name="a"
          typeAnnotation:
            TSTypeAnnotation 30..33
              typeAnnotation:
                TSTypeReference 32..33
                  typeName:
                    IdentifierReference 32..33 name="T"
)"},
      {"declare interface I {}", R"(TSInterfaceDeclaration 0..22 declare
  id:
    BindingIdentifier 18..19 name="I"
  body:
    TSInterfaceBody 20..22
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decl(c.source), c.expected) << c.source;
}

TEST(TsDeclaration, TypeAliases) {
  const Case cases[] = {
      {"type A = intrinsic;", R"(TSTypeAliasDeclaration 0..19
  id:
    BindingIdentifier 5..6 name="A"
  typeAnnotation:
    TSIntrinsicKeyword 9..18
)"},
      {"type A = intrinsic.B;", R"(TSTypeAliasDeclaration 0..21
  id:
    BindingIdentifier 5..6 name="A"
  typeAnnotation:
    TSTypeReference 9..20
      typeName:
        TSQualifiedName 9..20
          left:
            IdentifierReference 9..18 name="intrinsic"
          right:
            IdentifierName 19..20 name="B"
)"},
      {"type A = intrinsic | B;", R"(fatal: Expected a semicolon or an implicit semicolon after a statement, but found none
stopped at 19
TSTypeAliasDeclaration 0..18
  id:
    BindingIdentifier 5..6 name="A"
  typeAnnotation:
    TSIntrinsicKeyword 9..18
)"},
      {"type A = B\nlet x", R"(stopped at 11
TSTypeAliasDeclaration 0..10
  id:
    BindingIdentifier 5..6 name="A"
  typeAnnotation:
    TSTypeReference 9..10
      typeName:
        IdentifierReference 9..10 name="B"
)"},
      {"type A = B C", R"(fatal: Expected a semicolon or an implicit semicolon after a statement, but found none
stopped at 11
TSTypeAliasDeclaration 0..10
  id:
    BindingIdentifier 5..6 name="A"
  typeAnnotation:
    TSTypeReference 9..10
      typeName:
        IdentifierReference 9..10 name="B"
)"},
      {"declare type A = B;", R"(TSTypeAliasDeclaration 0..19 declare
  id:
    BindingIdentifier 13..14 name="A"
  typeAnnotation:
    TSTypeReference 17..18
      typeName:
        IdentifierReference 17..18 name="B"
)"},
      {"static type A = B;", R"(error: 'static' modifier cannot be used here.
TSTypeAliasDeclaration 0..18
  id:
    BindingIdentifier 12..13 name="A"
  typeAnnotation:
    TSTypeReference 16..17
      typeName:
        IdentifierReference 16..17 name="B"
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decl(c.source), c.expected) << c.source;
}

TEST(TsDeclaration, TypeParameters) {
  const Case cases[] = {
      {"type A<in T, out U, const V> = T", R"(TSTypeAliasDeclaration 0..32
  id:
    BindingIdentifier 5..6 name="A"
  typeParameters:
    TSTypeParameterDeclaration 6..28
      params: [3]
        TSTypeParameter 7..11 in
          name:
            BindingIdentifier 10..11 name="T"
        TSTypeParameter 13..18 out
          name:
            BindingIdentifier 17..18 name="U"
        TSTypeParameter 20..27 const
          name:
            BindingIdentifier 26..27 name="V"
  typeAnnotation:
    TSTypeReference 31..32
      typeName:
        IdentifierReference 31..32 name="T"
)"},
      {"type A<public T> = T", R"(error: 'public' modifier cannot be used on a type parameter.
TSTypeAliasDeclaration 0..20
  id:
    BindingIdentifier 5..6 name="A"
  typeParameters:
    TSTypeParameterDeclaration 6..16
      params: [1]
        TSTypeParameter 7..15
          name:
            BindingIdentifier 14..15 name="T"
  typeAnnotation:
    TSTypeReference 19..20
      typeName:
        IdentifierReference 19..20 name="T"
)"},
      {"type A<> = T", R"(error: Type parameter list cannot be empty.
TSTypeAliasDeclaration 0..12
  id:
    BindingIdentifier 5..6 name="A"
  typeParameters:
    TSTypeParameterDeclaration 6..8
  typeAnnotation:
    TSTypeReference 11..12
      typeName:
        IdentifierReference 11..12 name="T"
)"},
      {"type A<T,> = T", R"(TSTypeAliasDeclaration 0..14
  id:
    BindingIdentifier 5..6 name="A"
  typeParameters:
    TSTypeParameterDeclaration 6..10
      params: [1]
        TSTypeParameter 7..8
          name:
            BindingIdentifier 7..8 name="T"
  typeAnnotation:
    TSTypeReference 13..14
      typeName:
        IdentifierReference 13..14 name="T"
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decl(c.source), c.expected) << c.source;
}

TEST(TsDeclaration, ImportEquals) {
  const Case cases[] = {
      {"import x = require('m');", R"(TSImportEqualsDeclaration 0..24 importKind="value"
  id:
    BindingIdentifier 7..8 name="x"
  moduleReference:
    TSExternalModuleReference 11..23
      expression:
        StringLiteral 19..22 value="m" raw="'m'"
)"},
      {"import x = require(y);", R"(fatal: Unexpected token
TSImportEqualsDeclaration 0..20 importKind="value"
  id:
    BindingIdentifier 7..8 name="x"
  moduleReference:
    TSExternalModuleReference 11..20
      expression:
        StringLiteral 0..0 value=""
)"},
      {"import x = a.b.c", R"(TSImportEqualsDeclaration 0..16 importKind="value"
  id:
    BindingIdentifier 7..8 name="x"
  moduleReference:
    TSQualifiedName 11..16
      left:
        TSQualifiedName 11..14
          left:
            IdentifierReference 11..12 name="a"
          right:
            IdentifierName 13..14 name="b"
      right:
        IdentifierName 15..16 name="c"
)"},
      {"import type x = require('m')", R"(TSImportEqualsDeclaration 0..28 importKind="type"
  id:
    BindingIdentifier 12..13 name="x"
  moduleReference:
    TSExternalModuleReference 16..28
      expression:
        StringLiteral 24..27 value="m" raw="'m'"
)"},
      {"import type = require('m')", R"(TSImportEqualsDeclaration 0..26 importKind="value"
  id:
    BindingIdentifier 7..11 name="type"
  moduleReference:
    TSExternalModuleReference 14..26
      expression:
        StringLiteral 22..25 value="m" raw="'m'"
)"},
      {"import x = y z", R"(fatal: Expected a semicolon or an implicit semicolon after a statement, but found none
stopped at 13
TSImportEqualsDeclaration 0..12 importKind="value"
  id:
    BindingIdentifier 7..8 name="x"
  moduleReference:
    IdentifierReference 11..12 name="y"
)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decl(c.source), c.expected) << c.source;
}

TEST(TsDeclaration, ImportEqualsInJavaScript) {
  EXPECT_EQ(parse_decl("import x = y", SourceType::js()), R"(error: 'import ... =' can only be used in TypeScript files.
TSImportEqualsDeclaration 0..12 importKind="value"
  id:
    BindingIdentifier 7..8 name="x"
  moduleReference:
    IdentifierReference 11..12 name="y"
)");
}

// The TypeScript compiler's grammar checks of tuples, class fields,
// declarations outside blocks, type-only imports and accessors, at the
// compiler's positions.
TEST(TsGrammarChecks, TuplesFieldsDeclarationsImportsAndAccessors) {
  const struct {
    std::string_view text;
    std::vector<std::pair<std::string_view, Span>> errors;
  } cases[] = {
      // Only the first required element after an optional one; rest elements
      // are neither.
      {"type A = [string?, number, boolean];",
       {{"A required element cannot follow an optional element.", {19, 25}}}},
      {"type B = [x?: A, y: B];",
       {{"A required element cannot follow an optional element.", {17, 21}}}},
      {"type C = [string?, ...number[]]; type D = [a?: A, ...b: B[]]; type E = [string, number?];",
       {}},
      // `!` asserts a field nothing initialises, of the type it names.
      {"class F { x!: number = 1; y!; accessor z!: number = 1; accessor w!; v!: number; }",
       {{"Declarations with initializers cannot also have definite assignment assertions.", {11, 12}}, {"Declarations with definite assignment assertions must also have type annotations.", {27, 28}}, {"Declarations with initializers cannot also have definite assignment assertions.", {40, 41}}, {"Declarations with definite assignment assertions must also have type annotations.", {65, 66}}}},
      // A declared field, or any field of an ambient class, has no initialiser.
      {"class G { declare a: string = \"s\"; b = 1; }",
       {{"Initializers are not allowed in ambient contexts.", {30, 33}}}},
      {"declare class H { a = 1; readonly t = 'x'; } declare namespace N { class I { b = 2; } }",
       {{"Initializers are not allowed in ambient contexts.", {22, 23}}, {"Initializers are not allowed in ambient contexts.", {81, 82}}}},
      // An interface or type alias is the body of no `if`, loop or `with`; a
      // label may stand before one.
      {"if (a) interface J {} for (;;) type K = 1; while (a) interface L {}",
       {{"'interface' declarations can only be declared inside a block.", {17, 18}}, {"'type' declarations can only be declared inside a block.", {36, 37}}, {"'interface' declarations can only be declared inside a block.", {63, 64}}}},
      {"if (a) { interface M {} } label: type N = 1; if (a) enum O {}",
       {}},
      // A type-only import is a default import or named bindings.
      {"import type A, * as B from 'm'; import type C, { D } from 'm'; import type E from 'm';",
       {{"A type-only import can specify a default import or named bindings, but not both.", {7, 21}},
        {"A type-only import can specify a default import or named bindings, but not both.", {39, 52}}}},
      // Accessors of classes and interfaces bind no `this` type; setters take
      // one required parameter. An object literal's accessor may name the
      // type of its `this`, as @babel/parser and typescript-estree accept.
      {"class A { get a(this: A) { return 1; } set a(this: A, v) {} set b(v?: number) {} }",
       {{"'get' and 'set' accessors cannot declare 'this' parameters.", {16, 23}},
        {"'get' and 'set' accessors cannot declare 'this' parameters.", {45, 52}},
        {"A 'set' accessor cannot have an optional parameter.", {67, 68}}}},
      {"const o = { get c(this: any) { return 1; }, set d(v?) {} };",
       {{"A 'set' accessor cannot have an optional parameter.", {51, 52}}}},
      {"interface I { get e(this: I): number; set f(g?: number); get h(p): number; set i(); set j(...k); }",
       {{"'get' and 'set' accessors cannot declare 'this' parameters.", {20, 27}},
        {"A 'set' accessor cannot have an optional parameter.", {45, 46}},
        {"A 'get' accessor must not have any formal parameters.", {62, 65}},
        {"A 'set' accessor must have exactly one parameter.", {80, 82}},
        {"A 'set' accessor cannot have rest parameter.", {90, 94}}}},
  };
  for (const auto& c : cases) {
    Allocator arena;
    ParserReturn r = Parser::parse(c.text, arena, ParsingOptions{}, SourceType::ts());
    EXPECT_FALSE(r.panicked) << c.text;
    std::vector<std::pair<std::string_view, Span>> errors;
    for (const ZyfDiagnostic& e : r.errors) {
      const SourceSpan label = e.label_list()->front().span;
      const auto start = static_cast<std::uint32_t>(label.offset);
      errors.emplace_back(e.message(), Span{start, start + static_cast<std::uint32_t>(label.length)});
    }
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

// Types nested past the limit end in the nesting error, not in a stack
// overflow, whatever construct does the nesting.
TEST(TsType, DeepNestingStopsAtTheLimit) {
  constexpr std::size_t N = 1'000'000;
  const std::string sources[] = {
      repeat("A<", N) + "B",
      repeat("[", N),
      repeat("keyof ", N) + "X",
      repeat("{a:", N) + "X",
      repeat("(", N) + "X",
      repeat("X extends Y ? ", N) + "X",
      repeat("!", N) + "X",
      repeat("? ", N) + "X",
      repeat("`${", N) + "X",
      repeat("A | (", N) + "X",
      repeat("typeof import(", N),
  };
  for (const std::string& source : sources) {
    std::string out = parse_type(source);
    EXPECT_NE(out.find("fatal: Maximum nesting depth exceeded"), std::string::npos)
        << source.substr(0, 20);
  }
}

// The stack the parse of the deepest accepted type of each shape takes: at
// most a quarter of the deep stack.
TEST(TsType, TheDeepestAcceptedTypeFitsTheDeepStack) {
  if (!LEAN_FRAMES) GTEST_SKIP() << "frames of instrumented builds are larger";
  const NestedShape shapes[] = {
      {"parentheses", "(", "X", ")"},
      {"tuples", "[", "X", "]"},
      {"type arguments", "A<", "X", ">"},
      {"keyof", "keyof ", "X", ""},
      {"type literals", "{a:", "X", "}"},
      {"mapped types", "{[K in ", "X", "]:Y}"},
      {"conditionals", "A extends B ? ", "X", " : Y"},
      {"function types", "(a: ", "X", ") => Y"},
      {"return types", "() => ", "X", ""},
      {"templates", "`${", "X", "}`"},
      {"unions", "A | (", "X", ")"},
      {"non-null", "!", "X", ""},
      {"indexed access", "T[", "X", "]"},
  };
  auto accepted = [](const std::string& text) {
    return parse_type(text).find("fatal:") == std::string::npos;
  };
  for (const NestedShape& shape : shapes) {
    expect_deepest_within_budget(shape, accepted);
  }
}

}  // namespace
}  // namespace zyf
