// The TypeScript grammar driven directly through its entries: types,
// type arguments after expressions, and declarations that hold no
// statements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_ast/dump.h"
#include "zyf_parser/parser.h"
#include "zyf_parser/tests/stack_harness.h"

namespace zyf {
namespace {

// Most cases are files of tests/ts_grammar/, one per test below: each
// source with what its entry prints (docs/testing.md).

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
  for (const ZyfDiagnostic& e : parser.lexer.errors)
    out += "lexer: " + std::string(e.message()) + "\n";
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
      .id =
          BindingIdentifier{.span = Span{0, 0}, .name = ArenaStr::from_source("T"), .symbol_id = 0},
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
  for (const ZyfDiagnostic& e : parser.lexer.errors)
    out += "lexer: " + std::string(e.message()) + "\n";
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
  program.body.push(Statement::from(
      arena.alloc_value(ExpressionStatement{.span = expression.span(), .expression = expression})));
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
  for (const ZyfDiagnostic& e : parser.lexer.errors)
    out += "lexer: " + std::string(e.message()) + "\n";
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

// The grammar entry that a case file drives.
enum class Entry { Type, Expression, Declaration };

std::string parse_entry(Entry entry, std::string_view text) {
  switch (entry) {
    case Entry::Type:
      return parse_type(text);
    case Entry::Expression:
      return parse_expr(text);
    case Entry::Declaration:
      return parse_decl(text);
  }
  return {};
}

// A source as a case file writes it on one line: \\, \n, \r and \t escaped.
std::string escape_source(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescape_source(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    switch (line[++i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        out += line[i];
    }
  }
  return out;
}

// Checks the cases of tests/ts_grammar/NAME.cases against what `entry`
// prints: each `--- SOURCE` line is followed by the expected output, up to
// the next such line, and `#` lines before it comment the case. With
// ZYF_UPDATE_GOLDEN set, rewrites the file with what the entry prints.
void check_case_file(std::string_view name, Entry entry) {
  const std::string path = std::string(ZYF_SOURCE_DIR) + "/lib/zyf_parser/tests/ts_grammar/" +
                           std::string(name) + ".cases";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream contents;
  contents << in.rdbuf();
  const std::string text = contents.str();

  struct FileCase {
    std::string comments;
    std::string source;
    std::string expected;
  };
  std::vector<FileCase> cases;
  std::string comments;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    pos = eol + 1;
    if (line.starts_with("--- ")) {
      cases.push_back({std::move(comments), unescape_source(line.substr(4)), {}});
      comments.clear();
    } else if (line.starts_with("#") && (cases.empty() || !cases.back().expected.empty())) {
      comments.append(line).append("\n");
    } else {
      ASSERT_FALSE(cases.empty()) << path << ": a line before the first case: " << line;
      cases.back().expected.append(line).append("\n");
    }
  }
  ASSERT_FALSE(cases.empty()) << path;

  const bool update = std::getenv("ZYF_UPDATE_GOLDEN") != nullptr;
  std::string rewritten;
  for (const FileCase& c : cases) {
    const std::string actual = parse_entry(entry, c.source);
    if (update) {
      rewritten += c.comments + "--- " + escape_source(c.source) + "\n" + actual;
    } else {
      EXPECT_EQ(actual, c.expected) << path << ": " << c.source;
    }
  }
  if (update) std::ofstream(path, std::ios::binary) << rewritten;
}

TEST(TsType, Operators) { check_case_file("operators", Entry::Type); }

TEST(TsType, Conditional) { check_case_file("conditional", Entry::Type); }

TEST(TsType, Postfix) { check_case_file("postfix", Entry::Type); }

TEST(TsType, References) { check_case_file("references", Entry::Type); }

TEST(TsType, JsDoc) { check_case_file("js_doc", Entry::Type); }

TEST(TsType, Tuples) { check_case_file("tuples", Entry::Type); }

TEST(TsType, Parenthesized) { check_case_file("parenthesized", Entry::Type); }

TEST(TsType, Literals) { check_case_file("literals", Entry::Type); }

TEST(TsType, TemplateLiterals) { check_case_file("template_literals", Entry::Type); }

TEST(TsType, Infer) { check_case_file("infer", Entry::Type); }

TEST(TsType, MappedTypes) { check_case_file("mapped_types", Entry::Type); }

TEST(TsType, TypeLiteralMembers) { check_case_file("type_literal_members", Entry::Type); }

TEST(TsType, IndexSignatures) { check_case_file("index_signatures", Entry::Type); }

TEST(TsType, ImportTypes) { check_case_file("import_types", Entry::Type); }

TEST(TsType, Predicates) { check_case_file("predicates", Entry::Type); }

TEST(TsType, ExpressionTypeArgumentsKept) {
  check_case_file("expression_type_arguments_kept", Entry::Expression);
}

TEST(TsType, ExpressionTypeArgumentsRejected) {
  check_case_file("expression_type_arguments_rejected", Entry::Expression);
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

TEST(TsDeclaration, Enums) { check_case_file("enums", Entry::Declaration); }

TEST(TsDeclaration, Interfaces) { check_case_file("interfaces", Entry::Declaration); }

TEST(TsDeclaration, TypeAliases) { check_case_file("type_aliases", Entry::Declaration); }

TEST(TsDeclaration, TypeParameters) { check_case_file("type_parameters", Entry::Declaration); }

TEST(TsDeclaration, ImportEquals) { check_case_file("import_equals", Entry::Declaration); }

TEST(TsDeclaration, ImportEqualsInJavaScript) {
  EXPECT_EQ(parse_decl("import x = y", SourceType::js()),
            R"(error: 'import ... =' can only be used in TypeScript files.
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
       {{"Declarations with initializers cannot also have definite assignment assertions.",
         {11, 12}},
        {"Declarations with definite assignment assertions must also have type annotations.",
         {27, 28}},
        {"Declarations with initializers cannot also have definite assignment assertions.",
         {40, 41}},
        {"Declarations with definite assignment assertions must also have type annotations.",
         {65, 66}}}},
      // A declared field, or any field of an ambient class, has no initialiser.
      {"class G { declare a: string = \"s\"; b = 1; }",
       {{"Initializers are not allowed in ambient contexts.", {30, 33}}}},
      {"declare class H { a = 1; readonly t = 'x'; } declare namespace N { class I { b = 2; } }",
       {{"Initializers are not allowed in ambient contexts.", {22, 23}},
        {"Initializers are not allowed in ambient contexts.", {81, 82}}}},
      // An interface or type alias is the body of no `if`, loop or `with`; a
      // label may stand before one.
      {"if (a) interface J {} for (;;) type K = 1; while (a) interface L {}",
       {{"'interface' declarations can only be declared inside a block.", {17, 18}},
        {"'type' declarations can only be declared inside a block.", {36, 37}},
        {"'interface' declarations can only be declared inside a block.", {63, 64}}}},
      {"if (a) { interface M {} } label: type N = 1; if (a) enum O {}", {}},
      // A type-only import is a default import or named bindings.
      {"import type A, * as B from 'm'; import type C, { D } from 'm'; import type E from 'm';",
       {{"A type-only import can specify a default import or named bindings, but not both.",
         {7, 21}},
        {"A type-only import can specify a default import or named bindings, but not both.",
         {39, 52}}}},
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
      errors.emplace_back(e.message(),
                          Span{start, start + static_cast<std::uint32_t>(label.length)});
    }
    EXPECT_EQ(errors, c.errors) << c.text;
  }
}

// Types nested past the limit end in the nesting error, not in a stack
// overflow, whatever construct does the nesting.
TEST(TsType, DeepNestingStopsAtTheLimit) {
  constexpr std::size_t N = 1'000'000;
  const std::string sources[] = {
      repeat("A<", N) + "B",       repeat("[", N),
      repeat("keyof ", N) + "X",   repeat("{a:", N) + "X",
      repeat("(", N) + "X",        repeat("X extends Y ? ", N) + "X",
      repeat("!", N) + "X",        repeat("? ", N) + "X",
      repeat("`${", N) + "X",      repeat("A | (", N) + "X",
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
