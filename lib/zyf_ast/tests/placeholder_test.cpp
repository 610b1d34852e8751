// The placeholder nodes, byte by byte: span (0, 0), empty strings (data 1),
// empty lists (data 8, arena word set), zero ids, absent optional fields.
#include <gtest/gtest.h>

#include "zyf_ast/ast.h"
#include "zyf_ast/tests/builders.h"

namespace zyf {
namespace {

using namespace test;

// Reads the payload word of a cell as a pointer. This holds for variants that point to a record;
// where the payload is an inline span, the result is not an address.
const void* target(const void* cell) { return reinterpret_cast<const void*>(word_at(cell, 8)); }

// A cell: the tag, seven zero bytes, and a box of `size` bytes that are all
// zero (a span-only record).
void expect_cell_of_zero_record(const void* cell, std::uint8_t tag, std::size_t size) {
  EXPECT_EQ(byte_at(cell, 0), tag);
  EXPECT_TRUE(zero_bytes(cell, 1, 8));
  // A fatal check guards the read that follows. It leaves this helper alone, and the test that
  // called it continues.
  ASSERT_NE(target(cell), nullptr);
  EXPECT_TRUE(zero_bytes(target(cell), 0, size));
}
// The data word of an empty string is 1 and not null, which separates a name that is present but
// empty from one that is absent.
void expect_empty_string(const void* record, std::size_t offset) {
  EXPECT_EQ(word_at(record, offset), 1u) << "data at " << offset;
  EXPECT_EQ(word_at(record, offset + 8), 0u) << "length at " << offset;
}
// Length and capacity are covered by one 8-byte read. The list also remembers its arena, so the
// caller must pass the same Allocator that made the placeholder.
void expect_empty_list(const void* record, std::size_t offset, const Allocator& arena) {
  EXPECT_EQ(word_at(record, offset), 8u) << "data at " << offset;
  EXPECT_EQ(word_at(record, offset + 8), 0u) << "length and capacity at " << offset;
  EXPECT_EQ(word_at(record, offset + 16), reinterpret_cast<std::uintptr_t>(&arena));
}
// TSTypeAnnotation boxed at `offset`, holding a TSAnyKeyword.
void expect_any_annotation(const void* record, std::size_t offset) {
  const void* annotation = reinterpret_cast<const void*>(word_at(record, offset));
  ASSERT_NE(annotation, nullptr);
  EXPECT_TRUE(zero_bytes(annotation, 0, 8));
  // The annotation starts with its span, so the type cell is 8 bytes in. The cast to a char
  // pointer makes the addition count bytes.
  expect_cell_of_zero_record(static_cast<const char*>(annotation) + 8, 0, 8);
}

TEST(Placeholder, SpanOnlyRecords) {
  Allocator arena;
  Expression expression = Expression::placeholder(arena);
  Statement statement = Statement::placeholder(arena);
  TSType type = TSType::placeholder(arena);
  JSXElementName name = JSXElementName::placeholder(arena);
  expect_cell_of_zero_record(&expression, 1, 8);  // NullLiteral
  expect_cell_of_zero_record(&statement, 3, 8);   // DebuggerStatement
  expect_cell_of_zero_record(&type, 0, 8);        // TSAnyKeyword
  expect_cell_of_zero_record(&name, 4, 8);        // ThisExpression
}

// Two placeholders must not share a record, or a change made through one would show up in the
// other.
TEST(Placeholder, FreshlyAllocatedEachTime) {
  Allocator arena;
  Expression a = Expression::placeholder(arena);
  Expression b = Expression::placeholder(arena);
  EXPECT_NE(a.node_address(), b.node_address());
}

// A declaration's placeholder is a variable declaration with no declarators. The list occupies 8
// to 32 of the record, which leaves the last 8 bytes for the kind, the declare flag and padding.
TEST(Placeholder, Declaration) {
  Allocator arena;
  Declaration s = Declaration::placeholder(arena);
  EXPECT_EQ(byte_at(&s, 0), 32u);
  EXPECT_TRUE(s.is_variable_declaration());
  const void* d = target(&s);
  EXPECT_TRUE(zero_bytes(d, 0, 8));
  expect_empty_list(d, 8, arena);
  EXPECT_TRUE(zero_bytes(d, 32, 40));  // var, not declare, padding
}

TEST(Placeholder, IdentifiersHaveEmptyNames) {
  Allocator arena;
  // The local is called target_cell because a variable named target would hide the helper used two
  // lines below.
  SimpleAssignmentTarget target_cell = SimpleAssignmentTarget::placeholder(arena);
  EXPECT_EQ(byte_at(&target_cell, 0), 0u);
  const void* reference = target(&target_cell);
  EXPECT_TRUE(zero_bytes(reference, 0, 8));
  expect_empty_string(reference, 8);
  EXPECT_TRUE(zero_bytes(reference, 24, 32));

  TSEnumMemberName member = TSEnumMemberName::placeholder(arena);
  EXPECT_EQ(byte_at(&member, 0), 0u);
  expect_empty_string(target(&member), 8);

  // The binding is an inline identifier reference that starts at 8, so its name is at 16, its id
  // at 32, and the init cell follows at 40.
  AssignmentProperty property = AssignmentProperty::placeholder(arena);
  EXPECT_EQ(byte_at(&property, 0), 0u);
  const void* shorthand = target(&property);
  EXPECT_TRUE(zero_bytes(shorthand, 0, 16));  // span, binding.span
  expect_empty_string(shorthand, 16);
  EXPECT_TRUE(zero_bytes(shorthand, 32, 40));  // reference id, padding
  EXPECT_EQ(byte_at(shorthand, 40), 51u);      // init absent
}

// The parameters are the one part of a placeholder function that needs a record of its own. The
// word at 56 is therefore the only nonzero one in its 96 bytes.
TEST(Placeholder, Function) {
  Allocator arena;
  Function f = Function::placeholder(arena);
  EXPECT_TRUE(zero_bytes(&f, 0, 56));  // span, absent id, no type parameters or this
  const void* params = reinterpret_cast<const void*>(word_at(&f, 56));
  ASSERT_NE(params, nullptr);
  EXPECT_TRUE(zero_bytes(params, 0, 8));
  expect_empty_list(params, 8, arena);
  EXPECT_TRUE(zero_bytes(params, 32, 48));  // no rest, kind 0
  EXPECT_TRUE(zero_bytes(&f, 64, 96));      // return type, body, scope, type 0, flags
}

// Key and value are cells at 8 and 24, and the flags fill the last 8 bytes. The property itself is
// returned by value, so the checks start from its own address.
TEST(Placeholder, Properties) {
  Allocator arena;
  ObjectProperty object_property = ObjectProperty::placeholder(arena);
  expect_cell_of_zero_record(&object_property.key, 1, 8);
  expect_cell_of_zero_record(&object_property.value, 1, 8);
  EXPECT_TRUE(zero_bytes(&object_property, 40, 48));

  BindingProperty binding_property = BindingProperty::placeholder(arena);
  expect_cell_of_zero_record(&binding_property.key, 1, 8);
  // A binding's value is an identifier with an empty name, where an object property has a null
  // literal in the same position.
  EXPECT_EQ(byte_at(&binding_property, 24), 0u);
  expect_empty_string(target(&binding_property.value), 8);
  EXPECT_TRUE(zero_bytes(&binding_property, 40, 48));

  ClassElement element = ClassElement::placeholder(arena);
  EXPECT_EQ(byte_at(&element, 0), 0u);
  expect_empty_list(target(&element), 8, arena);
  EXPECT_EQ(u32_at(target(&element), 32), 0u);
}

// The object is a cell at 8 and the property an inline record at 24, whose span comes before its
// name at 32.
TEST(Placeholder, Jsx) {
  Allocator arena;
  JSXMemberExpression member = JSXMemberExpression::placeholder(arena);
  expect_cell_of_zero_record(&member.object, 2, 8);
  EXPECT_TRUE(zero_bytes(&member, 24, 32));
  expect_empty_string(&member, 32);

  // The container's expression is an inline span variant, so the chain of pointers ends at the
  // container and the payload is checked as zero bytes instead of being followed.
  JSXAttributeValue value = JSXAttributeValue::placeholder(arena);
  EXPECT_EQ(byte_at(&value, 0), 1u);
  const void* container = target(&value);
  EXPECT_TRUE(zero_bytes(container, 0, 8));
  EXPECT_EQ(byte_at(container, 8), 64u);  // the empty expression, span (0, 0) in the payload
  EXPECT_TRUE(zero_bytes(container, 9, 24));
}

// The parameter list starts empty, but the annotation is filled in with a real type, so code that
// walks a placeholder signature finds one there.
TEST(Placeholder, IndexSignatures) {
  Allocator arena;
  TSIndexSignature signature = TSIndexSignature::placeholder(arena);
  EXPECT_TRUE(zero_bytes(&signature, 0, 8));
  expect_empty_list(&signature, 8, arena);
  expect_any_annotation(&signature, 32);
  EXPECT_TRUE(zero_bytes(&signature, 40, 48));

  // The name is a string held directly in the parameter, so the box of the annotation comes right
  // after it at 24.
  TSIndexSignatureParameter parameter = TSIndexSignatureParameter::placeholder(arena);
  EXPECT_TRUE(zero_bytes(&parameter, 0, 8));
  expect_empty_string(&parameter, 8);
  expect_any_annotation(&parameter, 24);
}

}  // namespace
}  // namespace zyf
