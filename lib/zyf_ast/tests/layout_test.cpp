// Byte layout of hand-built nodes: absent encodings, inline spans in cell
// payloads, offsets of inline records, and padding that stays zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

#include "zyf_ast/ast.h"
#include "zyf_ast/tests/builders.h"

namespace zyf {
namespace {

using namespace test;

// The offsets follow from the field sizes: a span takes 8 bytes, a string 16 and a list 24. That
// puts the comments at 24, the hashbang at 48, the directives at 72 and the body at 96. The
// hashbang begins with its span, so its next word is at 56.
TEST(Layout, ProgramWithoutHashbangHasAZeroWordAt56) {
  Allocator arena;
  Program program{.span = {0, 0},
                  .source_text = ArenaStr::empty_string(),
                  .comments = ArenaVec<CommentRecord>::make(arena),
                  .hashbang = Hashbang::absent(),
                  .directives = ArenaVec<Directive>::make(arena),
                  .body = ArenaVec<Statement>::make(arena),
                  .scope_id = 0,
                  .sourceType = SourceType::js()};
  // Zero here means absent. A string that is present but empty has 1 as its data word, so the two
  // cannot be confused.
  EXPECT_EQ(word_at(&program, 56), 0u);
  EXPECT_TRUE(program.hashbang.is_absent());
  // Empty lists hold their element alignment; the comment list's is 4.
  EXPECT_EQ(word_at(&program, 72), 8u);
  // The nonzero word matters because a list that is absent has zero in this place, as the import
  // further down shows.
  EXPECT_EQ(word_at(&program, 96), 8u);
  EXPECT_EQ(word_at(&program, 24), 4u);
  EXPECT_EQ(byte_at(&program, 125), 1u);  // module
  EXPECT_EQ(byte_at(&program, 127), 0u);
}

// The absent tag belongs to the sum and not to the idea of absence, so a reader must know the
// declared type of a field before testing its first byte. In one for statement, init uses 65 while
// test and update use 51.
TEST(Layout, AbsentOptionalCellsHoldTheirSumsAbsentTag) {
  Allocator arena;
  Statement empty = Statement::from(arena.alloc_value(EmptyStatement{.span = {}}));
  // The records can live on the stack because the checks read just their own bytes. With a span of
  // 8 bytes and cells of 16, test is at 8, consequent at 24 and alternate at 40.
  IfStatement if_statement{
      .span = {}, .test = ident(arena, "a"), .consequent = empty, .alternate = Statement::absent()};
  ReturnStatement return_statement{.span = {}, .argument = Expression::absent()};
  ForStatement for_statement{.span = {},
                             .init = ForInit::absent(),
                             .test = Expression::absent(),
                             .update = Expression::absent(),
                             .body = empty,
                             .scope_id = 0};
  SwitchCase default_case{
      .span = {}, .test = Expression::absent(), .consequent = ArenaVec<Statement>::make(arena)};
  // The parameter is an inline record with a span of its own at 8, so the pattern cell whose tag
  // is checked begins at 16.
  CatchClause catch_clause{
      .span = {},
      .param = CatchParameter::absent(),
      .body = {arena.alloc_value(
          BlockStatement{.span = {}, .body = ArenaVec<Statement>::make(arena), .scope_id = 0})},
      .scope_id = 0};
  ExportAllDeclaration export_all{.span = {},
                                  .exported = ModuleExportName::absent(),
                                  .source = string_literal("m", "'m'"),
                                  .attributes = ArenaBox<WithClause>::none(),
                                  .exportKind = ImportOrExportKind::Value};
  // The source is an inline StringLiteral and not a cell, so its absence is marked inside the
  // record, in byte 40. The declaration takes 8 to 24, the specifiers 24 to 48, and the literal
  // starts at 48, which puts the marker at 48 + 40 = 88.
  ExportNamedDeclaration export_named{.span = {},
                                      .declaration = Declaration::absent(),
                                      .specifiers = ArenaVec<ExportSpecifier>::make(arena),
                                      .source = StringLiteral::absent(),
                                      .attributes = ArenaBox<WithClause>::none(),
                                      .exportKind = ImportOrExportKind::Value};
  JSXAttribute attribute{.span = {},
                         .name = JSXAttributeName::from(
                             arena.alloc_value(JSXIdentifier{.span = {}, .name = str("disabled")})),
                         .value = JSXAttributeValue::absent()};

  // Each row gives the offset of the byte that marks absence and the value expected there. A field
  // added ahead of one of these moves the offset and fails its row.
  struct Case {
    const char* what;
    const void* record;
    std::size_t offset;
    std::uint8_t tag;
  } cases[] = {
      {"if without else", &if_statement, 40, 70},
      {"return without argument", &return_statement, 8, 51},
      {"for (;;) init", &for_statement, 8, 65},
      {"for (;;) test", &for_statement, 24, 51},
      {"for (;;) update", &for_statement, 40, 51},
      {"default clause test", &default_case, 8, 51},
      {"catch without parameter", &catch_clause, 16, 4},  // param.pattern
      {"export * without a name", &export_all, 8, 3},
      {"export {} without a source", &export_named, 88, 2},
      {"export {} declaration", &export_named, 8, 31},
      {"attribute without a value", &attribute, 24, 4},
  };
  // The rows share this one expectation, so the label is what identifies the one that failed.
  for (const Case& c : cases) EXPECT_EQ(byte_at(c.record, c.offset), c.tag) << c.what;
}

// A hole needs no record: its payload word is the span itself, start at 8 and end at 12, where
// other elements keep a pointer.
TEST(Layout, ElisionKeepsTheHolesSpanInThePayload) {
  Allocator arena;  // [, x]
  auto elements = ArenaVec<ArrayElement>::make(arena);
  elements.push(ArrayElement::from_elision(Span{1, 1}));
  elements.push(ArrayElement::from(ident(arena, "x", Span{3, 4})));
  // The list is copied into the record here, after both elements have been pushed.
  ArrayExpression array{.span = {0, 5}, .elements = elements};

  const ArrayElement& hole = array.elements[0];
  EXPECT_EQ(byte_at(&hole, 0), 65u);
  EXPECT_TRUE(zero_bytes(&hole, 1, 8));
  EXPECT_EQ(u32_at(&hole, 8), 1u);
  EXPECT_EQ(u32_at(&hole, 12), 1u);
  // span() has to look at the tag first. For the hole it returns the payload, while for x it
  // follows the pointer and reads the span at the start of the record. Treating the hole's payload
  // as a pointer would read from a meaningless address.
  EXPECT_EQ(hole.span(), (Span{1, 1}));
  EXPECT_EQ(array.elements[1].span(), (Span{3, 4}));
  EXPECT_FALSE(hole.is_expression());
  EXPECT_TRUE(array.elements[1].is_expression());
}

// Two more sums have a variant that is nothing but a span, stored in the payload in the same way.
// Code that walks cells must handle these tags before it follows a payload as a pointer.
TEST(Layout, InlineSpanVariantsOfJsxAndTypePredicates) {
  Allocator arena;
  JSXExpressionContainer empty{.span = {5, 7},
                               .expression = JSXExpression::from_jsx_empty_expression(Span{6, 6})};
  EXPECT_EQ(byte_at(&empty, 8), 64u);
  EXPECT_EQ(word_at(&empty, 16), (Span{6, 6}).to_u64());
  EXPECT_EQ(empty.expression.span(), (Span{6, 6}));

  JSXExpression inner = JSXExpression::from(ident(arena, "a", Span{1, 2}));
  EXPECT_EQ(inner.span(), (Span{1, 2}));

  // Start and end differ in this span, so the two checks on 16 and 20 also fix their order, which
  // equal ends such as (6, 6) cannot show.
  TSTypePredicate predicate{.span = {0, 14},
                            .parameterName = TSTypePredicateName::from_this(Span{0, 4}),
                            .typeAnnotation = ArenaBox<TSTypeAnnotation>::none(),
                            .asserts = true};
  EXPECT_EQ(byte_at(&predicate, 8), 1u);
  EXPECT_EQ(u32_at(&predicate, 16), 0u);
  EXPECT_EQ(u32_at(&predicate, 20), 4u);
}

// Some records are embedded in their owner instead of being reached through a pointer, so their
// sizes decide where the later fields begin.
TEST(Layout, InlineRecordsSitAtTheirOffsets) {
  Allocator arena;
  // #x in o
  PrivateInExpression private_in{.span = {0, 7},
                                 .left = PrivateIdentifier{.span = {0, 2}, .name = str("x")},
                                 .right = ident(arena, "o", Span{6, 7})};
  EXPECT_EQ(u32_at(&private_in, 12), 2u);  // left.span.end
  // The name's address is not known in advance, so the word at 16 is compared with the first word
  // of the field itself. This proves the offset without relying on the value.
  EXPECT_EQ(word_at(&private_in, 16), word_at(&private_in.left.name, 0));
  EXPECT_EQ(byte_at(&private_in, 32), 7u);  // right: IdentifierReference

  // export { a as "b" }
  ExportSpecifier specifier{
      .span = {9, 17},
      .local = ModuleExportName::from(identifier_reference("a", Span{9, 10})),
      .exported = ModuleExportName::from(string_literal("b", "\"b\"", Span{14, 17})),
      .exportKind = ImportOrExportKind::Value};
  // A ModuleExportName keeps its record inside the cell: 8 bytes for the tag and its padding, then
  // room for the largest variant, the 48 bytes of a StringLiteral. The first one runs from 8 to
  // 64, so the second has its tag at 64 and its record at 72.
  EXPECT_EQ(byte_at(&specifier, 8), 1u);
  EXPECT_EQ(byte_at(&specifier, 64), 2u);
  EXPECT_EQ(u32_at(&specifier, 72), 14u);  // the StringLiteral's span
  // Byte 40 of a StringLiteral is 0 in a literal that is present and 2 in an absent one.
  EXPECT_EQ(byte_at(&specifier, 72 + 40), 0u);
  // The bytes after the identifier reference inside `local` are zero.
  EXPECT_TRUE(zero_bytes(&specifier, 16 + 32, 64));

  // declare module "m"; (no body)
  TSModuleDeclaration module{.span = {},
                             .id = TSModuleDeclarationName::from(string_literal("m", "\"m\"")),
                             .body = TSModuleBody::absent(),
                             .scope_id = 0,
                             .kind = TSModuleDeclarationKind::Module,
                             .declare = true};
  // The id has the same inline form, 56 bytes from offset 8, so the body's tag falls on 64. There
  // 2 is the absent tag of TSModuleBody.
  EXPECT_EQ(byte_at(&module, 8), 1u);
  EXPECT_EQ(byte_at(&module, 64), 2u);
}

// An optional enum has no separate presence flag: absence is one more value of the same byte, and
// that value differs from enum to enum, 3 for MappedTypeModifier and 2 for ImportPhase.
TEST(Layout, OptionalByteEnumsAndFlags) {
  Allocator arena;
  // This record only gives the mapped type a parameter to point to; its own bytes are not checked.
  auto* parameter = arena.alloc_value(TSTypeParameter{.span = {},
                                                      .name = BindingIdentifier::absent(),
                                                      .constraint = TSType::absent(),
                                                      .default_ = TSType::absent(),
                                                      .in_ = false,
                                                      .out_ = false,
                                                      .const_ = false});
  TSMappedType mapped{.span = {},
                      .typeParameter = {parameter},
                      .nameType = TSType::absent(),
                      .typeAnnotation = TSType::absent(),
                      .scope_id = 0,
                      .optional = MappedTypeModifier::Minus,
                      .readonly = MappedTypeModifier::Absent};
  // The scope id ends at 52, so the two modifiers take the next two bytes.
  EXPECT_EQ(byte_at(&mapped, 52), 2u);
  EXPECT_EQ(byte_at(&mapped, 53), 3u);
  EXPECT_EQ(byte_at(&mapped, 16), 38u);
  EXPECT_EQ(byte_at(&mapped, 32), 38u);

  RegExpLiteral regexp{.span = {},
                       .pattern = str("a"),
                       .parsed_pattern = ArenaBox<Pattern>::none(),
                       .flags = RegExpFlags{RegExpFlags::G | RegExpFlags::U},
                       .raw = str("/a/gu")};
  // The flags are combined as bits, 16 + 1 = 17, in the byte after the box of the parsed pattern.
  // That box is null when there is none.
  EXPECT_EQ(byte_at(&regexp, 32), 17u);
  EXPECT_EQ(word_at(&regexp, 24), 0u);

  ImportDeclaration import{.span = {},
                           .specifiers = ArenaVec<ImportDeclarationSpecifier>::none(),
                           .source = string_literal("m", "'m'"),
                           .attributes = ArenaBox<WithClause>::none(),
                           .phase = ImportPhase::Absent,
                           .importKind = ImportOrExportKind::Value};
  // An import without a clause has zero as the data word of its list. An empty clause would have a
  // nonzero word, which keeps the two forms distinct.
  EXPECT_EQ(word_at(&import, 8), 0u);
  EXPECT_EQ(byte_at(&import, 88), 2u);
}

// Records written over dirty memory keep their padding zero: arena memory
// can hold earlier bytes (a reused raw-transfer buffer), and these bytes
// reach the caller.
TEST(Layout, PaddingIsZeroOverDirtyMemory) {
  // Placement new requires storage aligned for the record, and these records contain 8-byte words.
  alignas(8) unsigned char buffer[256];
  std::memset(buffer, 0xAA, sizeof buffer);
  // The value is one byte at offset 8, so bytes 9 to 16 carry no data. Any that the write did not
  // reach would still read 0xAA.
  auto* boolean = ::new (buffer) BooleanLiteral(BooleanLiteral{.span = {1, 5}, .value = true});
  EXPECT_TRUE(zero_bytes(boolean, 9, 16));

  // The buffer is filled again before the next record, since zeros left by the previous one would
  // let a gap in the padding pass unnoticed.
  std::memset(buffer, 0xAA, sizeof buffer);
  auto* reference = ::new (buffer) IdentifierReference(identifier_reference("a"));
  EXPECT_TRUE(zero_bytes(reference, 28, 32));

  std::memset(buffer, 0xAA, sizeof buffer);
  Allocator arena;
  auto* cell = ::new (buffer) Expression(ident(arena, "a"));
  EXPECT_TRUE(zero_bytes(cell, 1, 8));

  std::memset(buffer, 0xAA, sizeof buffer);
  auto* name = ::new (buffer) ModuleExportName(ModuleExportName::from(identifier_name("a")));
  EXPECT_TRUE(zero_bytes(name, 1, 8));
  // An IdentifierName takes 24 of the 48 bytes reserved for the record. The unused rest, from 32
  // to 56, must be cleared as well, because the smaller variant does not cover it.
  EXPECT_TRUE(zero_bytes(name, 8 + 24, 56));

  std::memset(buffer, 0xAA, sizeof buffer);
  auto* absent = ::new (buffer) StringLiteral(StringLiteral::absent());
  // An absent literal is zero throughout except for the marker at 40, so its span and both strings
  // are cleared too.
  EXPECT_TRUE(zero_bytes(absent, 0, 40));
  EXPECT_EQ(byte_at(absent, 40), 2u);
  EXPECT_TRUE(zero_bytes(absent, 41, 48));
}

}  // namespace
}  // namespace zyf
