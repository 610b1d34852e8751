// The type grammar driven directly through Parser::parse_ts_type, on types
// that need no expression, statement or pattern grammar.
#include <gtest/gtest.h>

#include <iterator>

#include <memory>
#include <string>
#include <string_view>

#include "zyf_ast/dump.h"
#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// Parses `text` as one type; returns the errors, where the parse stopped
// when it did not read the whole text, and the tree of the type.
std::string parse_type(std::string_view text, ParsingOptions options = ParsingOptions{}) {
  // Declared first so that it is destroyed last: the parser and the alias built below both
  // allocate from it, and the tree must still be alive when it is printed. Only the std::string
  // leaves the function.
  Allocator arena;
  Parser parser(text, text, arena, options, SourceType::ts());
  // parse_ts_type starts from the current token, and the test enters the grammar directly, so the
  // first token has to be read by hand. Without this step the parser would look at a token that
  // does not come from the text.
  parser.token = parser.lexer.next_token();
  TSType ty = parser.parse_ts_type();
  std::string out;
  // Diagnostics come before the tree, in a fixed order: lexer errors, parser errors, then the
  // fatal one. Expected strings must follow that order, and the prefixes tell which list a message
  // came from.
  for (const ZyfDiagnostic& e : parser.lexer.errors) out += "lexer: " + std::string(e.message()) + "\n";
  for (const ZyfDiagnostic& e : parser.errors) out += "error: " + std::string(e.message()) + "\n";
  // A fatal error is kept apart from the error list. A tree is still returned and printed after
  // it, filled up with placeholder nodes that have empty names.
  if (parser.fatal) out += "fatal: " + std::string(parser.fatal->diagnostic.message()) + "\n";
  // Catches a type that ended early without an error. For a T followed by a line break and
  // extends, the type is just T and the output says "stopped at 2". The rows with a fatal error
  // expect no such line, because the parser is then at the end of the input.
  if (!parser.at(Kind::Eof)) out += "stopped at " + std::to_string(parser.cur_start()) + "\n";
  // The tree printer prints programs: the type goes in as a type alias.
  Program program{};
  // The wrapper is filled by hand because no program was parsed. The vectors are made from the
  // same arena, and body needs that before the push below.
  program.source_text = ArenaStr::from_source(text);
  program.hashbang = Hashbang::absent();
  program.sourceType = SourceType::ts();
  program.comments = ArenaVec<CommentRecord>::make(arena);
  program.directives = ArenaVec<Directive>::make(arena);
  program.body = ArenaVec<Statement>::make(arena);
  // The zero spans, the name T and the ids are fillers. They are printed ahead of the type and cut
  // off with the rest of the wrapper, so they never appear in an expected string.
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
  // Takes the first match on purpose. A deeper typeAnnotation line, as in a TSTypeOperator, has
  // more leading spaces and so also ends with this marker; the one belonging to the alias comes
  // first.
  std::size_t at = tree.find(marker);
  // If the marker is not found, the whole dump is kept from position 0, so a change in the
  // printer's layout shows up in the failure text instead of giving an empty tree.
  std::size_t pos = at == std::string::npos ? 0 : at + marker.size();
  while (pos < tree.size()) {
    // Relies on the lines of the dump ending in a line break, the last one included, since both
    // the length of the line and the next start are computed from eol.
    std::size_t eol = tree.find('\n', pos);
    std::string_view line(tree.data() + pos, eol - pos);
    // The type is printed two columns deeper than the six-column marker, so eight columns are
    // removed and its own line starts at column 0. substr throws when the start lies beyond the
    // end, so a shorter line asks for its full size and yields an empty string.
    out += line.substr(line.size() >= 8 ? 8 : line.size());
    out += '\n';
    pos = eol + 1;
  }
  return out;
}

// The expected text is compared whole, with indentation and the final line break. That is why the
// raw strings open right after the parenthesis and close on a line of their own.
struct Case {
  std::string_view source;
  std::string_view expected;
};

// Parses with the default options, as no others are passed. EXPECT_EQ does not stop the loop, so
// one wrong case leaves the later ones running, and the source is added to tell them apart.
void check_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(parse_type(c->source), c->expected) << c->source;
  }
}

// Precedence shows in the nesting. In A | B & C the intersection 4..9 is a member of the union
// 0..9, and keyof A | B ends the operator at 7, before the bar. The array suffix binds tighter
// than keyof, so keyof T[] holds an array.
TEST(TsType, Operators) {
  // A leading bar or ampersand still makes a union or intersection with one member, starting at
  // the sign: 0..3 around 2..3. The readonly check reports an ordinary error, so the operator node
  // is built all the same, and string[] and [A] pass it.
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

// A conditional type needs extends on the same line as the checked type, and its extends part does
// not take a second extends.
TEST(TsType, Conditional) {
  // In A extends B extends C the parser wants a question mark after B, so the second extends is
  // fatal. Both fatal rows keep the parts read so far and put empty names in the rest, with spans
  // that start at the length of the text, 29 and 17.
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

// Suffixes wrap what was read before them, so T[K][] is an array 0..6 around an indexed access
// 0..4.
TEST(TsType, Postfix) {
  // A bracket on a new line does not continue the type: in the first case T[] ends at 3, and the
  // parse stops at the bracket at 4. The word postfix in the dump separates T? and T! from the
  // prefix forms in the JsDoc test. The trailing space after T? is not part of the span 0..2.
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

// Shows when a word is a keyword type and when it is a name. Followed by a dot, string becomes the
// left side of a qualified name, while string[] keeps the keyword. The words intrinsic, default
// and abstract are read as plain references without an error.
TEST(TsType, References) {
  // Type arguments must start on the same line, so A and typeof a.b stop before a less-than sign
  // on the next one, at 2 and 11. Two closing signs in a row are split: the inner list ends at 19
  // and the outer at 20. An empty list is an ordinary error and prints no params line, while a
  // trailing comma is accepted and adds no member. Dotted names nest to the left, so a.b.c holds
  // a.b as 0..3.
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

// A question mark directly before the closing sign of an argument list is a type of its own, as in
// A<?>. At the end of the input it is instead taken as a prefix whose operand is absent, which is
// fatal and leaves a placeholder at 1..1.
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

// The place of the question mark and the dots decides the node. They belong with the label, so
// [a?: string] sets the optional mark on the member, while [a: string?] reports an error and keeps
// a TSOptionalType inside it.
TEST(TsType, Tuples) {
  // In [...a: T] the rest node wraps the named member, 1..8 around 4..8. Dots after the colon are
  // reported and then dropped, so [a: ...T] has no TSRestType. Without a label, T? becomes a
  // TSOptionalType here, unlike the bare T? of the Postfix test. In [A B] the absent comma is
  // fatal and only A stays in the list.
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

// Parentheses keep a node of their own, whose span includes both signs: 0..8 around the keyword
// 1..7. Inside them a full type is read again, so a union needs no special handling.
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


}  // namespace
}  // namespace zyf
