// The builder's tables for small programs: the node list and its order,
// node flags, the id cells, the counting walk, labels, classes and eval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zyf_semantic/tests/semantic_fixture.h"

namespace zyf {
namespace {

// Kind names in list order, which is the order the walk entered the nodes. A `from` of 1 leaves
// out the program, and a `from` past the end gives an empty vector.
std::vector<std::string> kinds(const Analysed& a, std::uint32_t from = 0) {
  std::vector<std::string> out;
  for (std::uint32_t i = from; i < a.result.nodes.size(); ++i) {
    out.emplace_back(node_kind_name(a.result.nodes.kind(NodeId::from_index(i))));
  }
  return out;
}

TEST(SemanticBuilder, AnEmptyProgramHasOneNodeOneScopeAndNothingElse) {
  struct Case {
    const char* text;
    SourceType type;
    ScopeFlags root;
  };
  // The empty text is strict as js() and not as cjs(), so the source type alone can set the flag.
  // In the last case the doubled backslash leaves an escape in the JavaScript source: the string's
  // value equals the directive's, but its raw text does not, and such a string does not turn
  // strict mode on.
  const Case cases[] = {
      {"", SourceType::cjs(), ScopeFlags::Root},
      {"", SourceType::js(), ScopeFlags::Root | ScopeFlags::Strict},
      {"'use strict';", SourceType::cjs(), ScopeFlags::Root | ScopeFlags::Strict},
      {"'use\\x20strict';", SourceType::cjs(), ScopeFlags::Root},
  };
  for (const Case& c : cases) {
    Analysed a(c.text, c.type);
    EXPECT_EQ(a.result.scoping.scopes_len(), 1u) << c.text;
    // The root is the first scope made, so it has index 0. The flags are compared whole, so an
    // unexpected extra flag fails as well.
    EXPECT_EQ(a.result.scoping.scope_flags[ScopeId::from_index(0)], c.root) << c.text;
    EXPECT_EQ(a.result.scoping.symbols_len(), 0u) << c.text;
    EXPECT_EQ(a.result.scoping.references_len(), 0u) << c.text;
    EXPECT_TRUE(a.result.errors.empty()) << c.text;
  }
  Analysed empty("", SourceType::js());
  EXPECT_EQ(empty.result.nodes.size(), 1u);
  // The program is its own parent, and ancestor iteration from it ends.
  const NodeId program = NodeId::from_index(0);
  EXPECT_EQ(program.raw(), 0xFFFFFFFFu);
  EXPECT_EQ(empty.result.nodes.parent(program), program);
  EXPECT_TRUE(empty.result.nodes.ancestors_next(program).is_none());
  EXPECT_EQ(empty.parsed.program.scope_id, 0xFFFFFFFFu);
}

TEST(SemanticBuilder, AHashbangIsNodeOneUnderTheProgram) {
  // The hashbang comes before the directive in the list, and the directive before the statements,
  // which matches their order in the source.
  Analysed a("#!/usr/bin/env node\n'use strict'; x", SourceType::cjs());
  const NodeId hashbang = NodeId::from_index(1);
  EXPECT_EQ(a.result.nodes.kind(hashbang), NodeKind::Hashbang);
  EXPECT_EQ(a.result.nodes.parent(hashbang), NodeId::from_index(0));
  EXPECT_EQ(kinds(a), (std::vector<std::string>{"Program", "Hashbang", "Directive", "StringLiteral",
                                                "ExpressionStatement", "IdentifierReference"}));
}

TEST(SemanticBuilder, NodesAreRecordedInTheWalksOrder) {
  struct Case {
    const char* text;
    SourceType type;
    std::vector<std::string> kinds;  // from node 1
  };
  // The order is that of the walk over the tree's fields, which is not always source order. In the
  // template literal the three TemplateElements for a, c and e come first, then the references b
  // and d.
  const Case cases[] = {
      {"<Foo.Bar x={1} {...y}>{z}</Foo.Bar>",
       SourceType::jsx(),
       {"ExpressionStatement", "JSXElement", "JSXOpeningElement", "JSXMemberExpression",
        "IdentifierReference", "JSXIdentifier", "JSXAttribute", "JSXIdentifier",
        "JSXExpressionContainer", "NumericLiteral", "JSXSpreadAttribute", "IdentifierReference",
        "JSXExpressionContainer", "IdentifierReference", "JSXClosingElement", "JSXMemberExpression",
        "IdentifierReference", "JSXIdentifier"}},
      {"<>{}</>",
       SourceType::jsx(),
       {"ExpressionStatement", "JSXFragment", "JSXOpeningFragment", "JSXExpressionContainer",
        "JSXEmptyExpression", "JSXClosingFragment"}},
      {"type T = [string?, ...number[]]",
       SourceType::ts(),
       {"TSTypeAliasDeclaration", "BindingIdentifier", "TSTupleType", "TSOptionalType",
        "TSStringKeyword", "TSRestType", "TSArrayType", "TSNumberKeyword"}},
      {"`a${b}c${d}e`",
       SourceType::js(),
       {"ExpressionStatement", "TemplateLiteral", "TemplateElement", "TemplateElement",
        "TemplateElement", "IdentifierReference", "IdentifierReference"}},
      {"function f() { new.target }",
       SourceType::js(),
       {"Function", "BindingIdentifier", "FormalParameters", "FunctionBody", "ExpressionStatement",
        "MetaProperty", "IdentifierName", "IdentifierName"}},
      {"[, a]",
       SourceType::js(),
       {"ExpressionStatement", "ArrayExpression", "Elision", "IdentifierReference"}},
      {"({ a, b: c = d } = e)",
       SourceType::js(),
       {"ExpressionStatement", "ParenthesizedExpression", "AssignmentExpression",
        "ObjectAssignmentTarget", "AssignmentTargetPropertyIdentifier", "IdentifierReference",
        "AssignmentTargetPropertyProperty", "IdentifierName", "AssignmentTargetWithDefault",
        "IdentifierReference", "IdentifierReference", "IdentifierReference"}},
      {"type P = (x: A) => asserts x is B",
       SourceType::ts(),
       {"TSTypeAliasDeclaration", "BindingIdentifier", "TSFunctionType", "FormalParameters",
        "FormalParameter", "BindingIdentifier", "TSTypeAnnotation", "TSTypeReference",
        "IdentifierReference", "TSTypeAnnotation", "TSTypePredicate", "IdentifierName",
        "TSTypeAnnotation", "TSTypeReference", "IdentifierReference"}},
  };
  for (const Case& c : cases) {
    Analysed a(c.text, c.type);
    // The expected lists hold for a clean parse; a case with parse errors ends the test here
    // instead of failing later on a confusing difference in kinds.
    ASSERT_TRUE(a.parsed.errors.empty()) << c.text;
    // Starts at node 1, because the program at index 0 is common to the cases and left out of
    // their lists.
    EXPECT_EQ(kinds(a, 1), c.kinds) << c.text;
  }
}

TEST(SemanticBuilder, TheCountingWalkCountsWhatTheWalkRecords) {
  struct Case {
    const char* text;
    SourceType type;
    Stats expected;
  };
  // The numbers are nodes, scopes, symbols and references. `function f(x) { return x; }` has nine
  // nodes: program, function, the name f, parameter list, parameter, the name x, body, return
  // statement and the reference x. Its scopes are the program and the function, its symbols f and
  // x. The try case has five scopes: the program, the three blocks and the catch clause itself.
  const Case cases[] = {
      {"", SourceType::js(), {1, 1, 0, 0}},
      {"#!x\n'a'; 'b';", SourceType::js(), {6, 1, 0, 0}},
      {"let a = b;", SourceType::js(), {5, 1, 1, 1}},
      {"function f(x) { return x; }", SourceType::js(), {9, 2, 2, 1}},
      {"try {} catch (e) {} finally {}", SourceType::js(), {8, 5, 1, 0}},
      {"import a, { b as c } from 'm' with { type: 'json' };", SourceType::js(), {12, 1, 2, 0}},
      {"namespace a.b {}", SourceType::ts(), {6, 3, 2, 0}},
      {"declare module 'm' {}", SourceType::ts(), {4, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    Analysed a(c.text, c.type);
    ASSERT_TRUE(a.parsed.errors.empty()) << c.text;
    // Counted from the same tree the semantic walk ran over, so the two sets of totals can be
    // compared directly below.
    const Stats counted = Stats::count(a.parsed.program);
    EXPECT_EQ(counted.nodes, c.expected.nodes) << c.text;
    EXPECT_EQ(counted.scopes, c.expected.scopes) << c.text;
    EXPECT_EQ(counted.symbols, c.expected.symbols) << c.text;
    EXPECT_EQ(counted.references, c.expected.references) << c.text;
    // The walk makes exactly what was counted.
    EXPECT_EQ(a.result.nodes.size(), counted.nodes) << c.text;
    EXPECT_EQ(a.result.scoping.scopes_len(), counted.scopes) << c.text;
    EXPECT_EQ(a.result.scoping.symbols_len(), counted.symbols) << c.text;
    EXPECT_EQ(a.result.scoping.references_len(), counted.references) << c.text;
  }
}

TEST(SemanticBuilder, GivenStatsAreUsedUnscaledAndNeverLimitTheTables) {
  Allocator arena;
  // The text and the arena are declared before the results and so outlive them; symbol names are
  // views into the one or the other.
  const std::string source = "let a = b; { let c = d; }";
  ParserReturn parsed = Parser::parse(source, arena, ParsingOptions{}, SourceType::js());
  SemanticBuilder builder;
  // Too small on purpose: the source makes two symbols, a and c, and two references, b and d,
  // while the counts given for both are zero. The columns have to grow during the walk.
  builder.given_stats = Stats{1, 1, 0, 0};
  builder.excess_factor = 0.5;
  // The build is called on an rvalue, so the builder is given up here and its result is what the
  // checks read.
  SemanticResult result = std::move(builder).build(parsed.program);
  EXPECT_EQ(result.scoping.symbols_len(), 2u);
  EXPECT_EQ(result.scoping.references_len(), 2u);
  // The expected total comes from the counting walk, not from given_stats, whose node count of 1
  // is far below it.
  EXPECT_EQ(result.nodes.size(), Stats::count(parsed.program).nodes);
}

TEST(SemanticBuilder, IdCellsHoldTheComplementsOfTheIndexes) {
  Analysed a("let a = b; { let c = a; }", SourceType::js());
  const Program& p = a.parsed.program;
  // An id cell holds 0xFFFFFFFF minus the index: index 0 reads 0xFFFFFFFF and index 1 reads
  // 0xFFFFFFFE.
  EXPECT_EQ(p.scope_id, 0xFFFFFFFFu);
  const auto& first = *p.body[0].as_variable_declaration();
  EXPECT_EQ(first.declarations[0].id.as_binding_identifier()->symbol_id, 0xFFFFFFFFu);
  // The reference b gets its id although nothing declares b: numbering happens when the reference
  // is made, before any resolution.
  EXPECT_EQ(first.declarations[0].init.as_identifier_reference()->reference_id, 0xFFFFFFFFu);
  const auto& block = *p.body[1].as_block_statement();
  // The block is the second scope entered, index 1, so its cell is one lower than the program's.
  EXPECT_EQ(block.scope_id, 0xFFFFFFFEu);
  const auto& inner = *block.body[0].as_variable_declaration();
  // Symbols are numbered across the whole program and do not restart in a scope: c follows a and
  // has index 1.
  EXPECT_EQ(inner.declarations[0].id.as_binding_identifier()->symbol_id, 0xFFFFFFFEu);
  EXPECT_EQ(inner.declarations[0].init.as_identifier_reference()->reference_id, 0xFFFFFFFEu);
  // The inner reference resolved one scope up.
  const Reference& ref = a.result.scoping.refs[ReferenceId::from_index(1)];
  // The block binds only c, so resolve_references finds no match for a on leaving it and splices
  // the list one depth up, where it meets symbol 0.
  EXPECT_EQ(ref.symbol, SymbolId::from_index(0));
}

TEST(SemanticBuilder, RedeclarationsListEveryDeclaration) {
  Analysed twice("var a; var a;", SourceType::js());
  Analysed thrice("var a; var a; var a;", SourceType::js());
  Analysed once("var a;", SourceType::js());
  // A symbol declared once has no entry in the map, and the lookup answers null, not a list of
  // one.
  EXPECT_EQ(once.result.scoping.redeclarations(SymbolId::from_index(0)), nullptr);
  // The second `var a` makes the entry, which takes in the first declaration and the second
  // together; a third declaration then adds one more item, giving 3.
  EXPECT_EQ(twice.result.scoping.redeclarations(SymbolId::from_index(0))->size(), 2u);
  EXPECT_EQ(thrice.result.scoping.redeclarations(SymbolId::from_index(0))->size(), 3u);
  // Repeating a `var` is legal JavaScript, so recording the redeclarations must not also report an
  // error.
  EXPECT_TRUE(thrice.result.errors.empty());
}

TEST(SemanticBuilder, YieldMarksOnlyItsFunction) {
  Analysed a("function* g() { yield 1; function h() {} }", SourceType::js());
  for (std::uint32_t i = 0; i < a.result.nodes.size(); ++i) {
    const NodeId id = NodeId::from_index(i);
    const bool yields = has(a.result.nodes.flags(id), NodeFlags::ContainsYield);
    // Index 0 is the program and index 1 the function g. The flag must be on g alone: not on the
    // program around it, not on g's body or the yield expression, and not on h, which is nested in
    // g but has no yield of its own.
    EXPECT_EQ(yields, i == 1) << node_kind_name(a.result.nodes.kind(id));
  }
}

TEST(SemanticBuilder, ClassAndExportSpecifierNodesCarryTheirFlags) {
  Analysed a("class A { m() {} } let x; export { x };", SourceType::js());
  const NodeList& nodes = a.result.nodes;
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    const NodeId id = NodeId::from_index(i);
    const NodeKind kind = nodes.kind(id);
    if (kind == NodeKind::Class) {
      // InClass describes what surrounds a node. This class stands at the top level, so its own
      // record lacks the flag while the method inside it has it.
      EXPECT_FALSE(has(nodes.flags(id), NodeFlags::InClass));
    }
    if (kind == NodeKind::MethodDefinition) {
      EXPECT_TRUE(has(nodes.flags(id), NodeFlags::InClass));
    }
    if (kind == NodeKind::ExportSpecifier) {
      EXPECT_FALSE(has(nodes.flags(id), NodeFlags::InExportSpecifier));
      // In pre-order the record right after a node with children is its first child, here the
      // specifier's local name x. As with the class, the flag starts at the child and not at the
      // specifier.
      EXPECT_TRUE(has(nodes.flags(NodeId::from_index(i + 1)), NodeFlags::InExportSpecifier));
    }
  }
}

TEST(SemanticBuilder, UnusedLabelsAreListed) {
  Analysed used("a: for (;;) { break a; }", SourceType::js());
  EXPECT_TRUE(used.result.unreferenced_labels.empty());
  // `break outer` leaves both loops but names only the outer label, so inner is the one left
  // unused.
  Analysed nested("outer: for (;;) { inner: for (;;) break outer; }", SourceType::js());
  // The size is asserted, not merely expected, because the next line reads element 0.
  ASSERT_EQ(nested.result.unreferenced_labels.size(), 1u);
  const NodeId inner = nested.result.unreferenced_labels[0];
  EXPECT_EQ(nested.result.nodes.kind(inner), NodeKind::LabeledStatement);
  // Node 1 is the first node under the program, the outer labeled statement. Both labels have the
  // same kind, so this inequality is what shows that the inner one was listed.
  EXPECT_NE(inner, NodeId::from_index(1));
}

TEST(SemanticBuilder, DirectEvalMarksEveryScopeUpToTheRoot) {
  // Scopes are numbered as they are entered: program 0, f 1, the block in f 2, g 3. The call in
  // the block marks scope 2 and then its parents 1 and 0. In g, the optional call is an indirect
  // eval by the language's rules and `obj.eval()` is a method call, so scope 3 stays unmarked.
  Analysed a("function f() { { eval('x'); } } function g() { eval?.('x'); obj.eval(); }",
             SourceType::js());
  const Scoping& s = a.result.scoping;
  auto direct = [&](std::uint32_t i) {
    return has(s.scope_flags[ScopeId::from_index(i)], ScopeFlags::DirectEval);
  };
  EXPECT_TRUE(direct(0));
  EXPECT_TRUE(direct(1));   // f
  EXPECT_TRUE(direct(2));   // its block
  EXPECT_FALSE(direct(3));  // g
}

TEST(SemanticBuilder, ClassesRecordMembersAndPrivateUses) {
  // C's elements in order are #a, the getter #b, the setter #b, m and n, at indexes 0 to 4. The
  // private uses filed under C are #b and #a in m, then #a in n after D has closed.
  Analysed a(
      "class C { #a; get #b() {} set #b(v) {} static m() { this.#b; this.#a; } "
      "n() { class D { #a; } this.#a; } }",
      SourceType::js());
  const ClassTable& classes = a.result.classes;
  ASSERT_EQ(classes.size(), 2u);
  const ClassId c = ClassId::from_index(0);
  const ClassId d = ClassId::from_index(1);
  EXPECT_EQ(classes.parent_class[d], c);
  // A class that is not nested in another has no parent, which is an empty value and not some
  // class id.
  EXPECT_FALSE(classes.parent_class[c].has_value());
  const auto& elements = classes.class_elements[c];
  ASSERT_EQ(elements.size(), 5u);
  // Accessors carry the Method bit as well as their own, so a test for Method alone also matches
  // getters and setters.
  EXPECT_EQ(elements[1].kind, ClassElementKind::Getter | ClassElementKind::Method);
  EXPECT_EQ(elements[2].kind, ClassElementKind::Setter | ClassElementKind::Method);
  EXPECT_TRUE(elements[3].is_static);
  const auto& refs = classes.private_refs[c];
  ASSERT_EQ(refs.size(), 3u);
  // One use of a private name can stand for two elements. `this.#b` matches the getter at index 1
  // and the setter at index 2, so its count is 2 and its second id is 2.
  EXPECT_EQ(refs[0].element_count, 2);  // the getter and the setter of #b
  EXPECT_EQ(refs[0].element_ids[1], 2u);
  EXPECT_EQ(refs[1].element_count, 1);
  // After D, C is current again: the last #a is C's.
  EXPECT_EQ(refs[2].name, "a");
  // D declares its own #a, but `this.#a` comes after D's closing brace, so the use must not be
  // filed under D.
  EXPECT_TRUE(classes.private_refs[d].empty());
}

TEST(SemanticBuilder, NoSideEffectFunctionsAreMarkedPure) {
  Analysed a(
      "const f = /* #__NO_SIDE_EFFECTS__ */ () => 1; const g = (/* #__NO_SIDE_EFFECTS__ */ () => 1);"
      "/* #__NO_SIDE_EFFECTS__ */ function h() {}",
      SourceType::js());
  const auto& pure = a.result.scoping.pure_functions;
  EXPECT_TRUE(pure.contains(SymbolId::from_index(0)));
  // g differs from f in the parentheses that enclose both the comment and the arrow function; with
  // them in between, the symbol g is not marked.
  EXPECT_FALSE(pure.contains(SymbolId::from_index(1)));
  // Symbols are numbered f 0, g 1, h 2, so this is the declared function, where the comment stands
  // before the whole declaration.
  EXPECT_TRUE(pure.contains(SymbolId::from_index(2)));
}

TEST(SemanticBuilder, UnresolvedGlobalsKeepTheirReferencesInOrder) {
  Analysed a("g; function f() { g; function h() { g; } }", SourceType::js());
  const Scoping& s = a.result.scoping;
  ASSERT_EQ(s.unresolved_globals.size(), 1u);
  // The lists join as the scopes close: h's list holding 2 is spliced after f's holding 1, and the
  // result 1, 2 after the program's holding 0. Splicing at the tail is what keeps the order 0, 1,
  // 2.
  const std::vector<ReferenceId> refs = s.list(s.unresolved_globals.at("g"));
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0], ReferenceId::from_index(0));
  EXPECT_EQ(refs[1], ReferenceId::from_index(1));
  EXPECT_EQ(refs[2], ReferenceId::from_index(2));
}

// A node as the checks see it: its kind, its syntax-tree node and scope,
// then the same of each ancestor up to the program.
std::vector<std::string> path(const NodeList& nodes, NodeId id) {
  std::vector<std::string> out;
  // The program is included before ancestors_next gives none and ends the loop. An id of none
  // gives an empty path.
  for (NodeId at = id; at.is_some(); at = nodes.ancestors_next(at)) {
    const NodeRecord& r = nodes.records[at];
    // The node's address identifies it across two lists, as long as both were built from the same
    // tree. NodeIds would not do, since dropping nodes shifts the indexes of later ones.
    out.push_back(std::string(node_kind_name(r.kind)) + " " +
                  std::to_string(reinterpret_cast<std::uintptr_t>(r.node)) + " " +
                  std::to_string(r.scope.raw()));
  }
  return out;
}

TEST(SemanticBuilder, AListOfTheNamedNodesKeepsEveryNodeSomethingNames) {
  // The binding drops the nodes nothing names; every node that a scope, a
  // symbol, a redeclaration, a class, a private name or an unused label
  // names must still be there, with the same ancestors, after the nodes
  // around it were dropped.
  const std::string_view source =
      "#!/usr/bin/env node\n"
      "a: for (;;) { b: { break a; } } d: x;\n"
      "function f(p, [q = 1]) { var v = p + q; { var v; let w = [1, 2].map((x) => x * w); } return v; }\n"
      "try { g(); } catch ({ e }) { var h; } try {} catch (e2) { let z; }\n"
      "class C extends f { #a = 1; get #b() { return this.#a; } m() { class D { #a; n() { this.#a; } } } }\n"
      "var f; label: function k() {} function k() {} let dup; let dup;\n";
  // The source needs sloppy mode: a label on a function declaration is a syntax error in strict
  // code, and cjs() is not strict by default.
  const SourceType type = SourceType::cjs();
  std::string text(source);
  Allocator arena;
  // Parsed once and analysed twice, so the node addresses in the two results' paths can be equal.
  ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, type);
  ASSERT_TRUE(parsed.errors.empty());
  SemanticResult all = Analysed::analyse(parsed.program, true);
  SemanticBuilder builder;
  // The diagnostics of both builds are compared at the end, so this build has to run the checks
  // too.
  builder.checks_enabled = true;
  builder.keep_all_nodes = false;
  SemanticResult named = std::move(builder).build(parsed.program);

  // Shows that nodes really were dropped; if the two lists were the same size, the path
  // comparisons below would prove nothing.
  EXPECT_LT(named.nodes.size(), all.nodes.size());
  // Asserted because the loop runs to the full build's length and uses the same indexes on the
  // other build's columns.
  ASSERT_EQ(named.scoping.scopes_len(), all.scoping.scopes_len());
  for (std::uint32_t i = 0; i < all.scoping.scopes_len(); ++i) {
    const ScopeId scope = ScopeId::from_index(i);
    // Scope numbers agree between the builds but node ids may not, so the two nodes are compared
    // by their whole path to the program.
    EXPECT_EQ(path(named.nodes, named.scoping.scope_node[scope]),
              path(all.nodes, all.scoping.scope_node[scope]))
        << "scope " << i;
  }
  ASSERT_EQ(named.scoping.symbols_len(), all.scoping.symbols_len());
  for (std::uint32_t i = 0; i < all.scoping.symbols_len(); ++i) {
    const SymbolId symbol = SymbolId::from_index(i);
    EXPECT_EQ(path(named.nodes, named.scoping.sym_node[symbol]),
              path(all.nodes, all.scoping.sym_node[symbol]))
        << "symbol " << i;
    const auto* a = all.scoping.redeclarations(symbol);
    const auto* n = named.scoping.redeclarations(symbol);
    // Either both builds have a redeclaration list for the symbol or neither has; after this,
    // testing one pointer for null is enough for both.
    ASSERT_EQ(a == nullptr, n == nullptr) << "symbol " << i;
    if (a == nullptr) continue;
    ASSERT_EQ(a->size(), n->size());
    for (std::size_t k = 0; k < a->size(); ++k) {
      // Earlier declarations count too: the first node of a repeated `var` must survive even
      // though a later declaration was recorded after it.
      EXPECT_EQ(path(named.nodes, (*n)[k].node), path(all.nodes, (*a)[k].node)) << "symbol " << i;
    }
  }
  ASSERT_EQ(named.classes.size(), all.classes.size());
  for (std::uint32_t c = 0; c < all.classes.size(); ++c) {
    const ClassId id = ClassId::from_index(c);
    EXPECT_EQ(path(named.nodes, named.classes.class_nodes[id]),
              path(all.nodes, all.classes.class_nodes[id]));
    ASSERT_EQ(named.classes.private_refs[id].size(), all.classes.private_refs[id].size());
    for (std::size_t k = 0; k < all.classes.private_refs[id].size(); ++k) {
      EXPECT_EQ(path(named.nodes, named.classes.private_refs[id][k].node),
                path(all.nodes, all.classes.private_refs[id][k].node));
    }
  }
  // The unused labels are b, d and label; a is used by `break a`.
  ASSERT_EQ(named.unreferenced_labels.size(), 3u);
  ASSERT_EQ(all.unreferenced_labels.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(path(named.nodes, named.unreferenced_labels[k]),
              path(all.nodes, all.unreferenced_labels[k]));
  }
  // References name no node in such a list.
  ASSERT_GT(named.scoping.references_len(), 0u);
  EXPECT_TRUE(named.scoping.reference(ReferenceId::from_index(0)).node.is_none());
  std::vector<std::string> a, n;
  // Messages are compared as text and in order, so dropping nodes must change neither what the
  // checks report nor the sequence.
  for (const ZyfDiagnostic& e : all.errors) a.emplace_back(e.message());
  for (const ZyfDiagnostic& e : named.errors) n.emplace_back(e.message());
  // Two empty lists would also be equal; the repeated `let dup` makes sure there is something to
  // compare.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(n, a);
}

TEST(SemanticBuilderDeathTest, ABuilderIsUsedForOneProgram) {
  Allocator arena;
  ParserReturn parsed = Parser::parse("", arena, ParsingOptions{}, SourceType::js());
  // The statement runs in a child process, so the abort ends only that child. Adding a record by
  // hand leaves the node list non-empty, as an earlier build would, and add_program_node then
  // refuses to add the program. The expected text is matched as a pattern against what the child
  // writes to standard error.
  EXPECT_DEATH(
      {
        SemanticBuilder builder;
        builder.nodes.add_node(NodeKind::Program, nullptr, NodeId::none(), ScopeId::none(),
                               NodeFlags::None);
        (void)std::move(builder).build(parsed.program);
      },
      "Program node must be the first node in the AST.");
}

}  // namespace
}  // namespace zyf
