// The two modifier readers and the checks run on what they read, driven
// directly on a Parser: which keywords become modifiers, where the reader
// stops, and the diagnostics with their codes, spans and help texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zyf_parser/parser.h"
#include "zyf_parser/tests/parser_fixture.h"

namespace zyf {
namespace {

// "keyword@start-end" for each modifier of the run.
std::string describe(const Modifiers& modifiers) {
  // An absent list iterates like an empty one, so a run with no modifiers comes out as the empty
  // string that the cases expect.
  std::string out;
  for (const Modifier& m : modifiers.list) {
    if (!out.empty()) out += ' ';
    out += modifier_kind_to_str(m.kind);
    // The char sits next to a std::string here, so + concatenates; two adjacent char operands
    // would be added as integers instead. The end offset is exclusive: `public` at the start of
    // the text gives public@0-6.
    out += '@' + std::to_string(m.span.start) + '-' + std::to_string(m.span.end);
  }
  return out;
}

// "code message @start-end [help]" for each error.
std::vector<std::string> describe(const ReplayList<ZyfDiagnostic>& errors) {
  // The result keeps report order, so comparing it with a case's vector checks the number and
  // order of the errors as well as their text.
  std::vector<std::string> out;
  for (const ZyfDiagnostic& e : errors) {
    // An error without a code prints `-` in its place, which is why the verify_modifiers cases
    // expect lines that start with a dash.
    std::string line = e.code().value_or("-") + " " + std::string(e.message());
    // The label list is dereferenced without a check, so an error passed here must carry one.
    for (const LabeledSpan& l : *e.label_list()) {
      // Labels store offset and length while modifiers store start and end. Adding the two puts
      // both in the same notation: offset 7 with length 6 prints as @7-13, the second modifier of
      // `public public x`.
      line += " @" + std::to_string(l.span.offset) + '-' +
              std::to_string(l.span.offset + l.span.length);
    }
    // Brackets appear only with a help text, so an expected line without them also asserts that
    // the error has none.
    if (e.help()) line += " [" + std::string(*e.help()) + "]";
    out.push_back(line);
  }
  return out;
}

// One row for either reader. The two flags reach parse_class_element_modifiers alone; rows for
// parse_statement_modifiers fill them with false, which has no effect there.
struct ReaderCase {
  std::string_view text;
  // Decides whether `const` may join the run: `const x` reads const@0-5 when true, and stops at
  // `const` with nothing read when false.
  bool allow_const;
  // When true, a `static` followed by `{`, even on the next line, is left unread as the start of a
  // static block. When false it is consumed as a modifier and the reader stops at `{`.
  bool stop_at_static_block;
  std::string_view modifiers;
  // The text of the token where the reader stopped.
  std::string_view stopped_at;
  // Expected lines in the format of the second describe; an empty vector asserts that the run was
  // read without a report.
  std::vector<std::string> errors;
};

// Runs `read` on the case's text and checks what it read, where it stopped
// and what it reported.
template <class Read>
void expect_read(const ReaderCase& c, Read read) {
  SCOPED_TRACE(c.text);
  ParserFixture f(c.text);
  Parser& p = *f.parser;
  // Reading starts at the first token of the text. The stopping token and the errors are checked
  // after this call because both are effects of it.
  Modifiers m = read(p, c);
  EXPECT_EQ(describe(m), c.modifiers);
  // The token that ended the run must still be current, so that parsing of the member or
  // declaration can begin there.
  EXPECT_EQ(p.cur_src(), c.stopped_at);
  EXPECT_EQ(describe(p.errors), c.errors);
  // Repeated and misplaced modifiers are ordinary errors: the run goes on past them and parsing is
  // not ended.
  EXPECT_FALSE(p.fatal);
}

// A keyword joins the run when what follows can begin a member. In `static static static` the
// first is taken, while the second is left as the member's name even though a third follows,
// because `static` is accepted as a modifier once.
TEST(MemberModifiers, ReadsTheRunAndStopsWhereAMemberBegins) {
  const ReaderCase cases[] = {
      {"x", true, true, "", "x", {}},
      {"public static readonly x", true, true, "public@0-6 static@7-13 readonly@14-22", "x", {}},
      {"declare abstract override accessor x",
       true,
       true,
       "declare@0-7 abstract@8-16 override@17-25 accessor@26-34",
       "x",
       {}},
      {"async *m() {}", true, true, "async@0-5", "*", {}},
      {"private #x", true, true, "private@0-7", "#x", {}},
      {"static [k]() {}", true, true, "static@0-6", "[", {}},
      {"static 'k'() {}", true, true, "static@0-6", "'k'", {}},
      {"static 1() {}", true, true, "static@0-6", "1", {}},
      // Not followed by a member: the keyword is the member's name.
      {"public = 1", true, true, "", "public", {}},
      {"static() {}", true, true, "", "static", {}},
      {"readonly;", true, true, "", "readonly", {}},
      {"async?: T", true, true, "", "async", {}},
      // A line break ends the run, except after `static`.
      {"public\nfoo", true, true, "", "public", {}},
      {"static\nfoo() {}", true, true, "static@0-6", "foo", {}},
      // A second `static` names the member.
      {"static static() {}", true, true, "static@0-6", "static", {}},
      {"static static static", true, true, "static@0-6", "static", {}},
      // Static blocks.
      {"static {}", true, true, "", "static", {}},
      {"static\n{}", true, true, "", "static", {}},
      {"static {}", false, false, "static@0-6", "{", {}},
      // `const` is a modifier only where allowed and followed on its line.
      {"const x = 1", true, true, "const@0-5", "x", {}},
      {"const\nx", true, true, "", "const", {}},
      {"const = 1", true, true, "", "const", {}},
      {"const x", false, false, "", "const", {}},
      {"in T", true, false, "in@0-2", "T", {}},
      {"const in out T", true, false, "const@0-5 in@6-8 out@9-12", "T", {}},
      {"get x() {}", true, true, "", "get", {}},
      // Repeats are reported and kept.
      {"public public x",
       true,
       true,
       "public@0-6 public@7-13",
       "x",
       {"TS(1028) Accessibility modifier already seen. @7-13 [Remove the duplicate modifier.]"}},
      {"private protected x",
       true,
       true,
       "private@0-7 protected@8-17",
       "x",
       {"TS(1028) Accessibility modifier already seen. @8-17 [Remove the duplicate modifier.]"}},
      {"readonly readonly x",
       true,
       true,
       "readonly@0-8 readonly@9-17",
       "x",
       {"TS(1030) 'readonly' modifier already seen. @9-17 [Remove the duplicate modifier.]"}},
      {"async static async x",
       true,
       true,
       "async@0-5 static@6-12 async@13-18",
       "x",
       {"TS(1030) 'async' modifier already seen. @13-18 [Remove the duplicate modifier.]"}},
  };
  for (const ReaderCase& c : cases) {
    expect_read(c, [](Parser& p, const ReaderCase& c) {
      return p.parse_class_element_modifiers(c.allow_const, c.stop_at_static_block);
    });
  }
}

// The flags summarize the list for set tests: 0x0008, 0x0010 and 0x0020 for the three keywords
// combine to 0x0038. contains is tried with a kind that was read and with one that was not.
TEST(MemberModifiers, FlagsAreTheUnionOfTheKindsRead) {
  ParserFixture f("public static readonly x");
  Modifiers m = f.parser->parse_class_element_modifiers(true, true);
  EXPECT_EQ(m.flags, ModifierFlags::PUBLIC | ModifierFlags::STATIC | ModifierFlags::READONLY);
  EXPECT_TRUE(m.contains(ModifierKind::Static));
  EXPECT_FALSE(m.contains(ModifierKind::Private));
}

// A member without modifiers must cost no arena storage. The list is therefore checked with
// is_absent and not for size zero, which an allocated empty list would also satisfy.
TEST(MemberModifiers, ARunOfNoneAllocatesNothing) {
  ParserFixture f("x");
  Modifiers m = f.parser->parse_class_element_modifiers(true, true);
  EXPECT_TRUE(m.list.is_absent());
  EXPECT_EQ(bits(m.flags), 0);
}

TEST(MemberModifiers, ATriedKeywordLeavesNoTrace) {
  // `public` followed by a line break is tried and given back, with the
  // escaped-keyword report it made on the way.
  ParserFixture f("p\\u0075blic\nx");
  Parser& p = *f.parser;
  // Copied before the read so that the comparison at the end catches a context left changed by the
  // attempt.
  ParserContext before = p.context;
  Modifiers m = p.parse_class_element_modifiers(true, true);
  EXPECT_TRUE(m.list.is_absent());
  // The current token must be the keyword again, not `x`, since it is now the member's name. The
  // escape does not alter its kind, which is still Kind::Public.
  EXPECT_EQ(p.token.kind, Kind::Public);
  // Going past the keyword reported its escape. Giving the token back has to drop that report too,
  // or a keyword that turned out to be a name would leave an error behind.
  EXPECT_TRUE(p.errors.empty());
  EXPECT_EQ(p.context, before);
}

TEST(StatementModifiers, ReadsDeclarationModifiers) {
  // `const` is read before `enum`, while `const x = 1` reads nothing and stays a variable
  // declaration. With several modifiers ahead of `export`, the error names the nearest one:
  // `abstract declare export` blames `declare` at 9-16, not `abstract` at 0-8.
  const ReaderCase cases[] = {
      {"declare function f(): void;", false, false, "declare@0-7", "function", {}},
      {"declare const enum E {}", false, false, "declare@0-7 const@8-13", "enum", {}},
      {"const x = 1", false, false, "", "const", {}},
      {"declare\nfunction f() {}", false, false, "", "declare", {}},
      {"abstract class C {}", false, false, "abstract@0-8", "class", {}},
      {"async function f() {}", false, false, "async@0-5", "function", {}},
      {"declare = 1", false, false, "", "declare", {}},
      // `export` after another modifier names the one it must precede.
      {"declare export function f(): void;",
       false,
       false,
       "declare@0-7 export@8-14",
       "function",
       {"TS(1029) 'export' modifier must precede 'declare' modifier. @8-14"}},
      {"abstract export class C {}",
       false,
       false,
       "abstract@0-8 export@9-15",
       "class",
       {"TS(1029) 'export' modifier must precede 'abstract' modifier. @9-15"}},
      {"async export function f() {}",
       false,
       false,
       "async@0-5 export@6-12",
       "function",
       {"TS(1029) 'export' modifier must precede 'async' modifier. @6-12"}},
      {"abstract declare export class C {}",
       false,
       false,
       "abstract@0-8 declare@9-16 export@17-23",
       "class",
       {"TS(1029) 'export' modifier must precede 'declare' modifier. @17-23"}},
      {"declare declare x",
       false,
       false,
       "declare@0-7 declare@8-15",
       "x",
       {"TS(1030) 'declare' modifier already seen. @8-15 [Remove the duplicate modifier.]"}},
  };
  for (const ReaderCase& c : cases) {
    // The case parameter is unnamed because this reader takes no options.
    expect_read(c, [](Parser& p, const ReaderCase&) { return p.parse_statement_modifiers(); });
  }
}

// The text is first read into modifiers, then `check` runs on them, and `errors` lists what
// `check` alone must add.
struct CheckCase {
  std::string_view text;
  // A callable and not just an allowed set, since the checks differ in signature: some take the
  // permitted flags, verify_modifiers also takes a bool, and others take the modifiers alone.
  std::function<void(Parser&, const Modifiers&)> check;
  std::vector<std::string> errors;
};

TEST(ModifierChecks, ReportEachOffendingModifierAtItsPlace) {
  using F = ModifierFlags;
  // Errors come in source order, while the help lists the allowed set in flag order. `accessor
  // async readonly static x` reports `async` at 9-14, then `readonly` at 15-23, and passes over
  // `static`, which is allowed. The bool given to verify_modifiers turns the help on, so the
  // `async x` row with false expects no brackets.
  const CheckCase cases[] = {
      {"public async x",
       [](Parser& p, const Modifiers& m) { p.verify_modifiers(m, F::ASYNC, true); },
       {"- 'public' modifier cannot be used here. @0-6 [Only 'async' modifier is allowed here.]"}},
      {"static readonly x",
       [](Parser& p, const Modifiers& m) { p.verify_modifiers(m, F{}, true); },
       {"- 'static' modifier cannot be used here. @0-6 [No modifiers are allowed here.]",
        "- 'readonly' modifier cannot be used here. @7-15 [No modifiers are allowed here.]"}},
      {"public x",
       [](Parser& p, const Modifiers& m) { p.verify_modifiers(m, F::DECLARE | F::ABSTRACT, true); },
       {"- 'public' modifier cannot be used here. @0-6 [Allowed modifiers are: declare, abstract]"}},
      {"async x",
       [](Parser& p, const Modifiers& m) { p.verify_modifiers(m, F{}, false); },
       {"- 'async' modifier cannot be used here. @0-5"}},
      {"declare async x",
       [](Parser& p, const Modifiers& m) { p.verify_modifiers(m, F::DECLARE | F::ASYNC, true); },
       {}},
      {"public static x",
       [](Parser& p, const Modifiers& m) {
         // `static` is within the permitted set and passes; `public` is outside it and gives the
         // one error.
         p.verify_index_signature_modifiers(m, F::STATIC | F::READONLY);
       },
       {"TS(1071) 'public' modifier cannot appear on an index signature. @0-6 [Allowed modifiers "
        "are: static, readonly]"}},
      {"public readonly x",
       [](Parser& p, const Modifiers& m) {
         // ACCESSIBILITY stands for private, protected and public together, so `public` passes
         // without being listed on its own.
         p.verify_parameter_modifiers(m, F::ACCESSIBILITY | F::READONLY | F::OVERRIDE);
       },
       {}},
      {"static x",
       [](Parser& p, const Modifiers& m) { p.verify_parameter_modifiers(m, F{}); },
       {"TS(1090) 'static' modifier cannot appear on a parameter. @0-6 [No modifiers are allowed "
        "here.]"}},
      {"public x",
       [](Parser& p, const Modifiers& m) { p.reject_parameter_modifiers_in_js(m); },
       {"TS(8012) Parameter modifiers can only be used in TypeScript files. @0-6 [No modifiers are "
        "allowed here.]"}},
      {"declare readonly static x",
       [](Parser& p, const Modifiers& m) { p.verify_method_modifiers(m); },
       {"TS(1031) 'declare' modifier cannot appear on class elements of this kind. @0-7 [Allowed "
        "modifiers are: private, protected, public, static, abstract, override, async]",
        "TS(1024) 'readonly' modifier can only appear on a property declaration or index "
        "signature. @8-16 [Allowed modifiers are: private, protected, public, static, abstract, "
        "override, async]"}},
      {"export static x",
       [](Parser& p, const Modifiers& m) { p.reject_export_on_class_element(m); },
       {"TS(1031) 'export' modifier cannot appear on class elements of this kind. @0-6"}},
      {"accessor async readonly static x",
       [](Parser& p, const Modifiers& m) { p.verify_accessor_modifiers(m); },
       {"TS(1243) 'accessor' modifier cannot be used with 'async' modifier. @9-14 [Allowed "
        "modifiers are: private, protected, public, static, abstract, override]",
        "TS(1243) 'accessor' modifier cannot be used with 'readonly' modifier. @15-23 [Allowed "
        "modifiers are: private, protected, public, static, abstract, override]"}},
      {"const in out x",
       [](Parser& p, const Modifiers& m) { p.verify_class_member_modifiers(m); },
       {"TS(1248) A class member cannot have the 'const' keyword. @0-5 [Did you mean `readonly`?]",
        "TS(1274) 'in' modifier can only appear on a type parameter of a class, interface or type "
        "alias. @6-8",
        "TS(1274) 'out' modifier can only appear on a type parameter of a class, interface or type "
        "alias. @9-12"}},
      {"static private #x",
       [](Parser& p, const Modifiers& m) { p.reject_accessibility_on_private_name(m); },
       {"TS(18010) An accessibility modifier cannot be used with a private identifier. @7-14 "
        "[Private identifiers are enforced at runtime, while accessibility modifiers only affect "
        "type checking, so using both is redundant.]"}},
      {"public async x",
       [](Parser& p, const Modifiers& m) { p.reject_all_modifiers(m); },
       {"TS(1184) Modifiers cannot appear here. @0-6",
        "TS(1184) Modifiers cannot appear here. @7-12"}},
      {"public readonly x",
       [](Parser& p, const Modifiers& m) { p.verify_type_member_modifiers(m); },
       {"TS(1070) 'public' modifier cannot appear on a type member. @0-6 [Only 'readonly' modifier "
        "is allowed here.]"}},
      {"static readonly x",
       [](Parser& p, const Modifiers& m) { p.reject_readonly_modifier(m); },
       {"TS(1024) 'readonly' modifier can only appear on a property declaration or index "
        "signature. @7-15"}},
      {"const in public out T",
       [](Parser& p, const Modifiers& m) { p.verify_type_parameter_modifiers(m); },
       {"TS(1273) 'public' modifier cannot be used on a type parameter. @9-15"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    ParserFixture f(c.text);
    Parser& p = *f.parser;
    // Each row is read with the class element reader, including those whose check concerns
    // parameters or types. allow_const must be true, or `const in out x` would stop at its first
    // word and leave the check nothing to report.
    Modifiers m = p.parse_class_element_modifiers(true, false);
    // The reader reports repeats itself, and such an error would mix with those of the check in
    // the comparison below. A row must therefore hold no repeated modifier.
    ASSERT_TRUE(p.errors.empty());
    c.check(p, m);
    EXPECT_EQ(describe(p.errors), c.errors);
  }
}

}  // namespace
}  // namespace zyf
