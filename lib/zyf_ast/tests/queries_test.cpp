// The tree queries: directive prologues, expression shapes, static names of
// keys and enum members, lone-surrogate escapes and parameter lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "zyf_ast/ast.h"
#include "zyf_ast/tests/builders.h"

namespace zyf {
namespace {

using namespace test;

// The expression's string value stays "use strict" whatever the argument is, and only the raw text
// and the `directive` field vary. A query that read the value would therefore accept
// "use\x20strict", "use strict " and a lone "use asm", so these cases pin the check to the text as
// written between the quotes.
Directive directive(std::string_view raw_between_quotes) {
  return Directive{.span = {},
                   .expression = string_literal("use strict", raw_between_quotes),
                   .directive = str(raw_between_quotes)};
}

// One matching directive anywhere in the prologue is enough, so "use asm" followed by "use strict"
// counts. The match is on the exact text: a trailing space or an escape that would evaluate to the
// same string does not count, and an empty prologue gives false.
TEST(Queries, UseStrictDirective) {
  struct Case {
    // The arrays behind these lists live as long as `cases`, because the braces initialize each
    // member in place. Returning a Case with such a list from a helper function would leave the
    // list pointing at a dead array.
    std::initializer_list<std::string_view> directives;
    bool expected;
  } cases[] = {
      {{"use strict"}, true},
      {{"use\\x20strict"}, false},  // spelled with an escape
      {{"use asm", "use strict"}, true},
      {{"use strict "}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    Allocator arena;
    auto list = ArenaVec<Directive>::make(arena);
    // The list is filled before it is placed in the three nodes below, so each of them is built
    // from the finished prologue.
    for (std::string_view d : c.directives) list.push(directive(d));
    auto* body = arena.alloc_value(FunctionBody{
        .span = {}, .directives = list, .statements = ArenaVec<Statement>::make(arena)});
    Function f = Function::placeholder(arena);
    f.body = {body};
    auto* block = arena.alloc_value(
        TSModuleBlock{.span = {}, .directives = list, .body = ArenaVec<Statement>::make(arena)});
    Program program{.span = {},
                    .source_text = ArenaStr::empty_string(),
                    .comments = ArenaVec<CommentRecord>::make(arena),
                    .hashbang = Hashbang::absent(),
                    .directives = list,
                    .body = ArenaVec<Statement>::make(arena),
                    .scope_id = 0,
                    .sourceType = SourceType::cjs()};
    // Program, function and module block are given the same directives and must agree, so a change
    // to the rule for one of them shows up here as a mismatch.
    EXPECT_EQ(has_use_strict_directive(program), c.expected);
    EXPECT_EQ(has_use_strict_directive(f), c.expected);
    EXPECT_EQ(has_use_strict_directive(TSModuleBody::from(block)), c.expected);
  }
  Allocator arena;
  // An absent body means there is no prologue to search, and the answer is false rather than a
  // failure.
  EXPECT_FALSE(has_use_strict_directive(Function::placeholder(arena)));  // no body
  EXPECT_FALSE(has_use_strict_directive(TSModuleBody::absent()));
}

// Parentheses, `as`, `!` and the angle-bracket assertion are peeled off, however they are nested,
// until an identifier is reached. The name must then match in full: "aa" does not match `a`.
TEST(Queries, IsIdentifierNamedLooksThroughWrappers) {
  Allocator arena;
  Expression a = ident(arena, "a");
  // ((a as any)!)
  Expression wrapped = paren(arena, non_null(arena, paren(arena, any_type_as(arena, a))));
  EXPECT_TRUE(is_identifier_named(wrapped, "a"));
  EXPECT_FALSE(is_identifier_named(wrapped, "b"));
  EXPECT_FALSE(is_identifier_named(wrapped, "aa"));
  Expression assertion = Expression::from(arena.alloc_value(
      TSTypeAssertion{.span = {}, .typeAnnotation = TSType::placeholder(arena), .expression = a}));
  EXPECT_TRUE(is_identifier_named(assertion, "a"));
  // Object and property are both called `a`, so a query that wrongly stepped into either side of
  // the member access would answer true. `this` is a node of its own and not an identifier, even
  // when asked for by the name "this".
  EXPECT_FALSE(is_identifier_named(static_member(arena, a, "a"), "a"));
  EXPECT_FALSE(is_identifier_named(this_expression(arena), "this"));
}

// Parentheses are accepted around a plain identifier, to any depth tried here, but not around a
// member access. So (a).b passes while (a.b).c fails, although both are static chains once the
// parentheses are removed. Computed and private members break the chain, and `this` may start one.
TEST(Queries, IdentifierOrStaticMemberChain) {
  Allocator arena;
  // Each call builds a new identifier, so the trees in the table do not share their `a` node.
  auto a = [&] { return ident(arena, "a"); };
  Expression computed = Expression::from(arena.alloc_value(ComputedMemberExpression{
      .span = {}, .object = a(), .property = ident(arena, "b"), .optional = false}));
  Expression private_member = Expression::from(arena.alloc_value(
      PrivateMemberExpression{.span = {},
                              .object = a(),
                              .property = PrivateIdentifier{.span = {}, .name = str("b")},
                              .optional = false}));
  struct Case {
    const char* source;
    Expression expression;
    bool expected;
  } cases[] = {
      {"a", a(), true},
      {"a.b.c", static_member(arena, static_member(arena, a(), "b"), "c"), true},
      {"this.x", static_member(arena, this_expression(arena), "x"), true},
      {"(a).b", static_member(arena, paren(arena, a()), "b"), true},
      {"((a))", paren(arena, paren(arena, a())), true},
      {"(a.b).c", static_member(arena, paren(arena, static_member(arena, a(), "b")), "c"), false},
      {"(a.b)", paren(arena, static_member(arena, a(), "b")), false},
      {"a[b]", computed, false},
      {"a.#b", private_member, false},
      {"1", number(arena, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_identifier_or_static_member_chain(c.expression), c.expected) << c.source;
  }
}

// The key carries a double and no source spelling, so the names expected below derive from the
// value alone: 1.0 gives "1", with no trailing fraction.
PropertyKey numeric_key(Allocator& arena, double value) {
  return PropertyKey::from(number(arena, value));
}

// Numbers are written out in plain decimal digits without an exponent: 1e21 becomes a one with 21
// zeros and 1e-7 becomes 0.0000001, where JavaScript's own conversion would switch to exponent
// form. A template counts only when it has a single quasi with cooked text. A plain reference such
// as [a] has no static name, since its value is known only at run time.
TEST(Queries, StaticNamesOfKeys) {
  Allocator arena;
  // No parsed pattern is attached, so the name /x/gi has to be obtained without one.
  auto* regexp =
      arena.alloc_value(RegExpLiteral{.span = {},
                                      .pattern = str("x"),
                                      .parsed_pattern = ArenaBox<Pattern>::none(),
                                      .flags = RegExpFlags{RegExpFlags::I | RegExpFlags::G},
                                      .raw = str("/x/gi")});
  // Value and raw text differ on purpose: 0x10n is 16, and the expected name is "16", so neither
  // the hexadecimal spelling nor the `n` suffix reaches the name.
  auto* bigint = arena.alloc_value(
      BigIntLiteral{.span = {}, .value = str("16"), .raw = str("0x10n"), .base = BigintBase::Hex});
  struct Case {
    const char* source;
    PropertyKey key;
    const char* expected;  // nullptr: absent
  } cases[] = {
      {"a", PropertyKey::from(arena.alloc_value(identifier_name("a"))), "a"},
      {"'b c'", PropertyKey::from(string_expression(arena, "b c")), "b c"},
      {"0x10n", PropertyKey::from(bigint), "16"},
      {"null", PropertyKey::from(arena.alloc_value(NullLiteral{.span = {}})), "null"},
      {"1.0", numeric_key(arena, 1.0), "1"},
      {"0.1", numeric_key(arena, 0.1), "0.1"},
      {"1e21", numeric_key(arena, 1e21), "1000000000000000000000"},
      {"1e400", numeric_key(arena, std::numeric_limits<double>::infinity()), "inf"},
      {"0.000001", numeric_key(arena, 0.000001), "0.000001"},
      {"1e-7", numeric_key(arena, 1e-7), "0.0000001"},
      {"2**53", numeric_key(arena, 9007199254740992.0), "9007199254740992"},
      {"/x/gi", PropertyKey::from(regexp), "/x/gi"},
      {"`t`", PropertyKey::from(template_literal(arena, {quasi("t", "t", true)})), "t"},
      {"`\\u{`", PropertyKey::from(template_literal(arena, {quasi("\\u{", std::nullopt, true)})),
       nullptr},
      {"`a${x}b`",
       PropertyKey::from(template_literal(arena, {quasi("a", "a", false), quasi("b", "b", true)})),
       nullptr},
      {"#p", PropertyKey::from(arena.alloc_value(PrivateIdentifier{.span = {}, .name = str("p")})),
       nullptr},
      {"[a]", PropertyKey::from(ident(arena, "a")), nullptr},
      {"true", PropertyKey::from(arena.alloc_value(BooleanLiteral{.span = {}, .value = true})),
       nullptr},
  };
  for (const Case& c : cases) {
    std::optional<StaticName> name = static_name(c.key);
    // A null pointer asks for no name at all, which differs from the text "null" expected for the
    // null literal.
    if (c.expected == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.source;
    } else {
      // ASSERT leaves the whole test on failure, so an empty optional is not dereferenced on the
      // next line; the remaining cases are then not run.
      ASSERT_TRUE(name.has_value()) << c.source;
      EXPECT_EQ(name->view(), c.expected) << c.source;
    }
  }
  // static_name reports nothing for this kind of key, while static_name_or_private gives its name
  // without the leading #. Callers choose between the two by whether #p and p may be treated
  // alike.
  PropertyKey private_key =
      PropertyKey::from(arena.alloc_value(PrivateIdentifier{.span = {}, .name = str("p")}));
  ASSERT_TRUE(static_name_or_private(private_key).has_value());
  EXPECT_EQ(static_name_or_private(private_key)->view(), "p");
  // The view is read while the temporary optional is still alive, which lasts until the end of the
  // full expression.
  EXPECT_EQ(static_name_or_private(numeric_key(arena, 2.5))->view(), "2.5");
  EXPECT_TRUE(static_name(numeric_key(arena, 3))->is_owned());

  // The node kind matters as well as the text: the key 'k' matches, while the identifier key k,
  // with the same static name, does not.
  EXPECT_TRUE(is_string_literal_named(PropertyKey::from(string_expression(arena, "k")), "k"));
  EXPECT_FALSE(
      is_string_literal_named(PropertyKey::from(arena.alloc_value(identifier_name("k"))), "k"));
}

// This query is narrower than static_name on the key alone. It refuses shorthand entries, computed
// keys, numeric keys and spreads, so the key 1 gives nothing here although static_name turns it
// into "1".
TEST(Queries, StaticKeyNameOfObjectEntries) {
  Allocator arena;
  // Only the key and the two flags vary; the value is a fresh identifier `v` each time and plays
  // no part in the expected names.
  auto entry = [&](PropertyKey key, bool shorthand, bool computed) {
    return ObjectLiteralEntry::from(arena.alloc_value(ObjectProperty{.span = {},
                                                                     .key = key,
                                                                     .value = ident(arena, "v"),
                                                                     .kind = PropertyKind::Init,
                                                                     .method = false,
                                                                     .shorthand = shorthand,
                                                                     .computed = computed}));
  };
  // The spans have the widths of the real spellings: nine characters for __proto__ (1 to 10) and
  // eleven with quotes (2 to 13). The checks below thus show that the reported span is that of the
  // whole key, quotes included.
  PropertyKey proto_name =
      PropertyKey::from(arena.alloc_value(identifier_name("__proto__", Span{1, 10})));
  PropertyKey proto_string = PropertyKey::from(string_expression(arena, "__proto__", Span{2, 13}));

  auto name = static_key_name(entry(proto_name, false, false));
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->name, "__proto__");
  EXPECT_EQ(name->span, (Span{1, 10}));
  name = static_key_name(entry(proto_string, false, false));
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->span, (Span{2, 13}));
  // A key held as an identifier reference still yields its name as long as the entry is not marked
  // computed.
  name = static_key_name(entry(PropertyKey::from(ident(arena, "r", Span{3, 4})), false, false));
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->name, "r");

  EXPECT_FALSE(static_key_name(entry(proto_name, true, false)).has_value());
  EXPECT_FALSE(static_key_name(entry(proto_string, false, true)).has_value());
  EXPECT_FALSE(static_key_name(entry(numeric_key(arena, 1), false, false)).has_value());
  auto* spread = arena.alloc_value(SpreadElement{.span = {}, .argument = ident(arena, "s")});
  EXPECT_FALSE(static_key_name(ObjectLiteralEntry::from(spread)).has_value());
}

TEST(Queries, EnumMemberNames) {
  Allocator arena;
  // One literal node serves both string forms, 's' and ['s'], so the two names differ only in how
  // they were constructed and must give the same text.
  auto* literal = arena.alloc_value(string_literal("s", "'s'"));
  struct Case {
    const char* source;
    TSEnumMemberName name;
    const char* expected;
  } cases[] = {
      {"A", TSEnumMemberName::from(arena.alloc_value(identifier_name("A"))), "A"},
      {"'s'", TSEnumMemberName::from_string(literal), "s"},
      {"['s']", TSEnumMemberName::from_computed_string(literal), "s"},
      {"[`t`]", TSEnumMemberName::from(template_literal(arena, {quasi("t", "t", true)})), "t"},
      // A bad escape leaves no cooked text: absent, never a crash.
      {"[`\\u{`]",
       TSEnumMemberName::from(template_literal(arena, {quasi("\\u{", std::nullopt, true)})),
       nullptr},
      {"[`a${x}b`]",
       TSEnumMemberName::from(
           template_literal(arena, {quasi("a", "a", false), quasi("b", "b", true)})),
       nullptr},
  };
  for (const Case& c : cases) {
    // Unlike the overload for property keys, this one returns a bare string view.
    std::optional<std::string_view> text = static_name(c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(text.has_value()) << c.source;
    } else {
      ASSERT_TRUE(text.has_value()) << c.source;
      EXPECT_EQ(*text, c.expected) << c.source;
    }
  }
}

// display appends to the string it is given, which is why `out` is cleared between the groups. A
// string name is put in double quotes with its inner quote left unescaped, hence "c"d" for the
// third name.
TEST(Queries, DisplayTexts) {
  std::string out;
  display(ModuleExportName::from(identifier_name("a")), out);
  out += ' ';
  display(ModuleExportName::from(identifier_reference("b")), out);
  out += ' ';
  display(ModuleExportName::from(string_literal("c\"d", "'c\"d'")), out);
  EXPECT_EQ(out, "a b \"c\"d\"");

  out.clear();
  // With all eight bits set, eight letters come out in alphabetical order. The Y and D case below
  // shows that the order is fixed and does not follow the order in which flags were combined.
  display(RegExpFlags{0xFF}, out);
  EXPECT_EQ(out, "dgimsuvy");
  out.clear();
  display(RegExpFlags{RegExpFlags::Y | RegExpFlags::D}, out);
  EXPECT_EQ(out, "dy");
}

TEST(Queries, LoneSurrogateEscapes) {
  struct Case {
    const char* raw;
    bool expected;
  } cases[] = {
      {"'abc'", true},
      {"'\\uD800'", false},
      {"'\\ud800x'", false},
      {"'\\uDC00'", false},
      {"'\\uD83D\\uDE00'", true},
      {"'\\uD83D\\uDE00\\uDE00'", false},
      {"'\\uD83D\\uD83D\\uDE00'", false},
      {"'\\uD83Dx\\uDE00'", false},
      {"'\\u{D800}\xC3\xA9'", true},  // braced form, then a two-byte character
      {"'\\uD80'", true},             // fewer than four digits
      {"'\\uD80G'", true},
      {"'\\\\uD800'", true},  // an escaped backslash, then plain text
      {"'\\u00e9'", true},
  };
  for (const Case& c : cases) {
    StringLiteral literal = string_literal("", c.raw);
    EXPECT_EQ(has_no_lone_surrogate_escape(literal), c.expected) << c.raw;
  }
}

// Everything except the pattern and the initializer is fixed at absent or false, so differences
// between the lists below come from those two and from the rest parameter.
FormalParameter parameter(Allocator& arena, BindingPattern pattern,
                          ArenaBox<Expression> initializer) {
  return FormalParameter{.span = {},
                         .decorators = ArenaVec<Decorator>::make(arena),
                         .pattern = pattern,
                         .typeAnnotation = ArenaBox<TSTypeAnnotation>::none(),
                         .initializer = initializer,
                         .optional = false,
                         .accessibility = Accessibility::Absent,
                         .readonly = false,
                         .override = false};
}

// A list is simple when each parameter is a bare identifier without a default and there is no rest
// parameter. An empty list meets this trivially.
TEST(Queries, ParameterLists) {
  Allocator arena;
  auto binding = [&](std::string_view name) {
    return BindingPattern::from(
        arena.alloc_value(BindingIdentifier{.span = {}, .name = str(name), .symbol_id = 0}));
  };
  auto list = [&](std::initializer_list<FormalParameter> items, bool rest) {
    FormalParameters params{.span = {},
                            .items = ArenaVec<FormalParameter>::from(arena, items),
                            .rest = ArenaBox<FormalParameterRest>::none(),
                            .kind = FormalParameterKind::FormalParameter};
    // The rest parameter is stored beside `items`, not in it. A list built from `a` and a rest
    // therefore has one item, and parameter_count must add one to reach the expected 2.
    if (rest) {
      params.rest = {arena.alloc_value(
          FormalParameterRest{.span = {},
                              .rest = BindingRestElement{.span = {}, .argument = binding("r")},
                              .typeAnnotation = ArenaBox<TSTypeAnnotation>::none()})};
    }
    return params;
  };
  auto none = ArenaBox<Expression>::none();
  ArenaBox<Expression> one{arena.alloc_value(number(arena, 1))};
  // The pattern has no properties at all, yet it makes the list non-simple: being a pattern is
  // enough, whether or not it binds a name.
  auto* object =
      arena.alloc_value(ObjectPattern{.span = {},
                                      .properties = ArenaVec<BindingProperty>::make(arena),
                                      .rest = ArenaBox<BindingRestElement>::none()});

  FormalParameters simple =
      list({parameter(arena, binding("a"), none), parameter(arena, binding("b"), none)}, false);
  FormalParameters with_default =
      list({parameter(arena, binding("a"), none), parameter(arena, binding("b"), one)}, false);
  FormalParameters with_rest = list({parameter(arena, binding("a"), none)}, true);
  FormalParameters with_pattern =
      list({parameter(arena, BindingPattern::from(object), none)}, false);
  FormalParameters empty = list({}, false);

  EXPECT_TRUE(is_simple_parameter_list(simple));
  EXPECT_FALSE(is_simple_parameter_list(with_default));
  EXPECT_FALSE(is_simple_parameter_list(with_rest));
  EXPECT_FALSE(is_simple_parameter_list(with_pattern));
  EXPECT_TRUE(is_simple_parameter_list(empty));
  EXPECT_EQ(parameter_count(simple), 2u);
  EXPECT_EQ(parameter_count(with_rest), 2u);
  EXPECT_EQ(parameter_count(empty), 0u);
}

// The interface counts as type-only. A class declaration counts if it is abstract or declared, and
// a function declaration if it lacks a body, is declared, or has the TSDeclareFunction type; any
// one of these suffices.
TEST(Queries, TypeOnlyDefaultExports) {
  Allocator arena;
  auto klass = [&](bool declare, bool abstract) {
    return arena.alloc_value(
        Class{.span = {},
              .decorators = ArenaVec<Decorator>::make(arena),
              .id = BindingIdentifier::absent(),
              .typeParameters = ArenaBox<TSTypeParameterDeclaration>::none(),
              .superClass = Expression::absent(),
              .superTypeArguments = ArenaBox<TSTypeParameterInstantiation>::none(),
              .implements = ArenaVec<TSClassImplements>::make(arena),
              .body = {arena.alloc_value(
                  ClassBody{.span = {}, .body = ArenaVec<ClassElement>::make(arena)})},
              .scope_id = 0,
              .type = ClassType::ClassDeclaration,
              .abstract = abstract,
              .declare = declare});
  };
  // Type, body and declare are set independently, so combinations such as a TSDeclareFunction with
  // a body can be built and each condition is tested without help from the others. Body stays
  // absent unless asked for.
  auto function = [&](FunctionType type, bool body, bool declare) {
    Function* f = arena.alloc_value(Function::placeholder(arena));
    f->type = type;
    f->declare = declare;
    if (body) {
      f->body = {arena.alloc_value(FunctionBody{.span = {},
                                                .directives = ArenaVec<Directive>::make(arena),
                                                .statements = ArenaVec<Statement>::make(arena)})};
    }
    return ExportDefaultValue::from_function_declaration(f);
  };
  auto* interface = arena.alloc_value(
      TSInterfaceDeclaration{.span = {},
                             .id = BindingIdentifier::absent(),
                             .typeParameters = ArenaBox<TSTypeParameterDeclaration>::none(),
                             .extends = ArenaVec<TSInterfaceHeritage>::make(arena),
                             .body = {arena.alloc_value(TSInterfaceBody{
                                 .span = {}, .body = ArenaVec<TSSignature>::make(arena)})},
                             .scope_id = 0,
                             .declare = false});

  // The class expression has both flags set and is still expected to be false, so the way the
  // value was wrapped is decisive and not only the flags on the class.
  struct Case {
    const char* source;
    ExportDefaultValue value;
    bool expected;
  } cases[] = {
      {"interface", ExportDefaultValue::from(interface), true},
      {"abstract class", ExportDefaultValue::from_class_declaration(klass(false, true)), true},
      {"declare class", ExportDefaultValue::from_class_declaration(klass(true, false)), true},
      {"class", ExportDefaultValue::from_class_declaration(klass(false, false)), false},
      {"function with body", function(FunctionType::FunctionDeclaration, true, false), false},
      {"declare function with body", function(FunctionType::FunctionDeclaration, true, true), true},
      {"function without body", function(FunctionType::FunctionDeclaration, false, false), true},
      {"TSDeclareFunction", function(FunctionType::TSDeclareFunction, true, false), true},
      {"class expression", ExportDefaultValue::from_class(klass(true, true)), false},
      {"identifier", ExportDefaultValue::from(ident(arena, "a")), false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_type_only_declaration(c.value), c.expected) << c.source;
}

// The same helpers work on different node unions. The address check requires the union to refer to
// the very node allocated in the arena, not to a copy of it.
TEST(Queries, GenericCellAccess) {
  Allocator arena;
  auto* statement =
      arena.alloc_value(ExpressionStatement{.span = {3, 9}, .expression = ident(arena, "a")});
  Statement s = Statement::from(statement);
  EXPECT_EQ(ast_enum_span(s), (Span{3, 9}));
  EXPECT_EQ(ast_enum_node_address(s), statement);
  BindingPattern p = BindingPattern::from(
      arena.alloc_value(BindingIdentifier{.span = {1, 2}, .name = str("b"), .symbol_id = 0}));
  EXPECT_EQ(ast_enum_span(p), (Span{1, 2}));
}

TEST(Queries, NestedNamespaceKinds) {
  int allowed = 0;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int kind = 0; kind < 256; ++kind) {
    if (node_kind_allows_nested_namespace(static_cast<std::uint8_t>(kind))) ++allowed;
  }
  // The total and the list below work together: six kinds are allowed overall and these six
  // distinct ones are among them, so every other value is refused. A renumbering of node kinds has
  // to be reflected here.
  EXPECT_EQ(allowed, 6);
  for (int kind : {83, 89, 90, 91, 182, 183}) {
    EXPECT_TRUE(node_kind_allows_nested_namespace(static_cast<std::uint8_t>(kind))) << kind;
  }
}

}  // namespace
}  // namespace zyf
