// The inputs of the growth benchmark: each shape is a construct repeated n
// times, `prefix + open×n + middle + close×n + suffix`, at the places where
// the parser speculates (and may redo work) or recurses (and may need stack
// or tree depth in proportion to n), and runs of flat constructs that
// speculate once each (where work kept from one to the next would show).
// The output shapes time what follows the parse: the ESTree writers of both
// flavours over deep trees and long lists, and the code frames of many
// errors and of errors on very long lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyf::bench {

enum LanguageBits : std::uint8_t {
  JS = 1,
  JSX = 2,
  TS = 4,
  TSX = 8,
  DTS = 16,
  JS_ALL = JS | JSX | TS | TSX,
  TS_ALL = TS | TSX | DTS,
};

// What a shape's measure times: the parse, or one stage after it alone.
enum class Stage : std::uint8_t { Parse, JsonJs, JsonTs, CodeFrames };

struct GrowthShape {
  std::string_view name;
  std::string_view prefix, open, middle, close, suffix;
  std::uint8_t languages;
  Stage stage = Stage::Parse;
  // The largest input, when the shape needs more than the run's --bytes.
  std::size_t min_top_bytes = 0;

  std::string text(std::size_t n) const {
    std::string out;
    out.reserve(prefix.size() + (open.size() + close.size()) * n + middle.size() + suffix.size());
    out += prefix;
    for (std::size_t i = 0; i < n; ++i) out += open;
    out += middle;
    for (std::size_t i = 0; i < n; ++i) out += close;
    out += suffix;
    return out;
  }
};

inline constexpr GrowthShape GROWTH_SHAPES[] = {
    // Chains that the parser builds in a loop and every walk follows in a loop:
    // each up to a million links (1,048,576).
    {"postfix array types A[][]", "type T = A", "[]", "", "", ";", TS_ALL, Stage::Parse, 2'400'000},
    {"indexed access types A[0][0]", "type T = A", "[0]", "", "", ";", TS_ALL, Stage::Parse,
     3'500'000},
    {"postfix non-null types A!!", "type T = A", "!", "", "", ";", TS_ALL, Stage::Parse, 1'300'000},
    {"qualified type names A.B.B", "declare let x: A", ".B", "", "", ";", TS_ALL, Stage::Parse,
     2'400'000},
    {"type queries typeof A.B.B", "declare let x: typeof A", ".B", "", "", ";", TS_ALL,
     Stage::Parse, 2'400'000},
    {"namespace names A.B.B", "declare namespace A", ".B", "", "", " {}", TS_ALL, Stage::Parse,
     2'400'000},
    {"import-equals names A.B.B", "import x = A", ".B", "", "", ";", TS | TSX, Stage::Parse,
     2'400'000},
    {"JSX member names <a.b.b/>", "x = <a", ".b", "", "", " />;", JSX | TSX, Stage::Parse,
     2'400'000},
    {"JSX member names in both tags", "x = <a", ".b", "></a", ".b", ">;", JSX | TSX},
    {"decorator member chains @a.b.b", "@a", ".b", "", "", " class C {}", JS_ALL, Stage::Parse,
     2'400'000},
    {"as chains x as A as A", "x", " as A", "", "", ";", TS | TSX, Stage::Parse, 5'700'000},
    {"satisfies chains", "x", " satisfies A", "", "", ";", TS | TSX, Stage::Parse, 13'400'000},
    {"non-null chains x!!", "x", "!", "", "", ";", TS | TSX, Stage::Parse, 1'300'000},
    {"member chains a.b.b", "a", ".b", "", "", ";", JS_ALL, Stage::Parse, 2'400'000},
    {"binary chains a+a+a", "a", "+a", "", "", ";", JS_ALL, Stage::Parse, 2'400'000},
    {"union types A|A|A", "type T = A", "|A", "", "", ";", TS_ALL, Stage::Parse, 2'400'000},
    {"string concatenation \"s\" + \"s\"", "x = \"s\"", " + \"s\"", "", "", ";", JS_ALL,
     Stage::Parse, 6'900'000},
    {"then calls p.then(f).then(f)", "p", ".then(f)", "", "", ";", JS_ALL, Stage::Parse, 9'200'000},
    {"conditional alternates a?b:c?b:c", "x = c", "?b:c", "", "", ";", JS_ALL, Stage::Parse,
     4'600'000},
    {"logical chains a&&a&&a", "x = a", "&&a", "", "", ";", JS_ALL, Stage::Parse, 3'500'000},
    {"optional chains a?.b?.b", "a", "?.b", "", "", ";", JS_ALL, Stage::Parse, 3'500'000},
    {"tagged templates f`x``x`", "f", "`x`", "", "", ";", JS_ALL, Stage::Parse, 3'500'000},
    {"comma sequences (a,a,a)", "x = (a", ",a", "", "", ");", JS_ALL, Stage::Parse, 2'400'000},
    {"intersection types A&A&A", "type T = A", "&A", "", "", ";", TS_ALL, Stage::Parse, 2'400'000},
    {"else-if chains", "", "if(a);else ", ";", "", "", JS_ALL, Stage::Parse, 11'800'000},
    {"comparisons like type arguments a<b>c<b>c", "x = a", "<b>c", "", "", ";", TS | TSX},
    {"adjacent block comments /**//**/", "", "/**/", "", "", "", JS_ALL | DTS},
    // Nested type-argument speculation.
    {"type arguments with defaults f<(a=f<(a=0))", "", "f<(a=", "0", ")", ";", JS_ALL},
    {"unclosed a<(b=a<(b=", "", "a<(b=", "", "", "", TS | TSX},
    {"unclosed (b=a<(b=a<(", "", "(b=a<", "", "", "", TS | TSX},
    {"unclosed a<([b=", "", "a<([b=", "", "", "", TS | TSX},
    {"unclosed a<({b=", "", "a<({b=", "", "", "", TS | TSX},
    {"unclosed a<(b,c=", "", "a<(b,c=", "", "", "", TS | TSX},
    // The same nests with an error at every level, which each unit's replay
    // keeps: the records refer to the inner units' records, so memory stays
    // linear, but every replay puts its items back in the lists.
    {"unclosed a<([b=(a,)=> with an error per level", "", "a<([b=(a,)=>", "", "", "", TS | TSX},
    {"unclosed a<([b=\\ with a lexer error per level", "", "a<([b=\\", "", "", "", TS | TSX},
    {"open generic calls f<a<a<a", "f", "<a", "", "", ";", JS_ALL},
    {"generic calls with arrows f<T>(a=>f<T>(a=>0))", "", "f<T>(a=>", "0", ")", ";", JS_ALL},
    {"type arguments A<A<A<B>>>", "declare let x: ", "A<", "B", ">", ";", TS_ALL},
    // Arrow functions and the covers of their heads.
    {"conditionals with arrows x=a?(b):c=>a?(b):c=>0", "x=", "a?(b):c=>", "0", "", ";", JS_ALL},
    {"parenthesised arrow heads ((a))=>0", "", "(", "a", ")", "=>0;", JS_ALL},
    {"nested parentheses ((a))", "", "(", "a", ")", ";", JS_ALL},
    {"arrow heads in defaults (a=(a=0)=>0)=>0", "", "(a=", "0", ")=>0", ";", JS_ALL},
    {"async calls async(async(a))", "", "async(", "a", ")", ";", JS_ALL},
    {"async arrows in defaults async(a=async(a=0)=>0)=>0", "", "async(a=", "0", ")=>0", ";",
     JS_ALL},
    {"pattern covers [{a:[{a:b}]}]=x", "", "[{a:", "b", "}]", "=x;", JS_ALL},
    {"pattern covers in arrow heads ([{a:b}])=>0", "(", "[{a:", "b", "}]", ")=>0;", JS_ALL},
    {"arrow chains a=>a=>0", "x=", "a=>", "0", "", ";", JS_ALL},
    // TypeScript's other speculation points.
    {"generic arrows <T,>()=><T,>()=>0", "x=", "<T,>()=>", "0", "", ";", TS | TSX},
    {"type assertions <T><T>x", "", "<T>", "x", "", ";", TS},
    {"parenthesised types ((A))", "type T = ", "(", "A", ")", ";", TS_ALL},
    {"function types with pattern defaults", "type T = ", "([a=(b:", "A", ")=>0])=>A", ";", TS_ALL},
    {"infer constraints [infer U extends [...]]", "type T = A extends ", "[infer U extends ", "B",
     "]", " ? 1 : 0;", TS_ALL},
    // Other recursion.
    {"JSX elements <a><a></a></a>", "x=", "<a>", "", "</a>", ";", JSX | TSX},
    {"JSX-like tags in plain JavaScript", "x=", "<a>", "", "</a>", ";", JS},
    {"nested templates `${`${0}`}`", "x=", "`${", "0", "}`", ";", JS_ALL},
    // Flat runs: one speculation per statement or member.
    {"statements f<T>(x);", "", "f<T>(x);", "", "", "", JS_ALL},
    {"statements a<b>c;", "", "a<b>c;", "", "", "", JS_ALL},
    {"statements (a,b)=>0;", "", "(a,b)=>0;", "", "", "", JS_ALL},
    {"statements (a,b);", "", "(a,b);", "", "", "", JS_ALL},
    {"statements async(a)=>0;", "", "async(a)=>0;", "", "", "", JS_ALL},
    {"statements <T,>(a)=>0;", "", "<T,>(a)=>0;", "", "", "", TS | TSX},
    {"statements let x: (a) => A;", "", "let x: (a) => A;", "", "", "", TS | TSX},
    {"class members with modifiers", "class C{", "public static readonly a;", "", "", "}",
     TS | TSX},
    {"type members a?(): void;", "type T = {", "a?(): void;", "", "", "};", TS_ALL},
};

// Each writer shape runs once per flavour; the tree is parsed untimed first.
inline constexpr GrowthShape OUTPUT_SHAPES[] = {
    // Deep trees: the writers recurse through them.
    {"nested arrays [[x]]", "", "[", "x", "]", ";", JS, Stage::JsonJs},
    {"nested arrays [[x]]", "", "[", "x", "]", ";", JS, Stage::JsonTs},
    {"nested functions", "", "(function(){return ", "x", "})", ";", JS, Stage::JsonJs},
    {"nested functions", "", "(function(){return ", "x", "})", ";", JS, Stage::JsonTs},
    {"JSX elements <a><a></a></a>", "x=", "<a>", "", "</a>", ";", JSX, Stage::JsonJs},
    {"JSX elements <a><a></a></a>", "x=", "<a>", "", "</a>", ";", JSX, Stage::JsonTs},
    {"type arguments A<A<B>>", "declare let x: ", "A<", "B", ">", ";", TS, Stage::JsonJs},
    {"type arguments A<A<B>>", "declare let x: ", "A<", "B", ">", ";", TS, Stage::JsonTs},
    {"member chains a.b.b", "a", ".b", "", "", ";", JS, Stage::JsonJs, 2'400'000},
    {"member chains a.b.b", "a", ".b", "", "", ";", JS, Stage::JsonTs, 2'400'000},
    {"else-if chains", "", "if(a);else ", ";", "", "", JS, Stage::JsonJs, 11'800'000},
    {"else-if chains", "", "if(a);else ", ";", "", "", JS, Stage::JsonTs, 11'800'000},
    // Long lists: an array of 2^20 elements, many statements, many keys.
    {"array elements [0,0,...]", "x=[", "0,", "", "", "];", JS, Stage::JsonJs, 2'100'000},
    {"array elements [0,0,...]", "x=[", "0,", "", "", "];", JS, Stage::JsonTs, 2'100'000},
    {"statements a;a;", "", "a;", "", "", "", JS, Stage::JsonJs},
    {"statements a;a;", "", "a;", "", "", "", JS, Stage::JsonTs},
    {"object keys {a:0,a:0}", "x={", "a:0,", "", "", "};", JS, Stage::JsonJs},
    {"object keys {a:0,a:0}", "x={", "a:0,", "", "", "};", JS, Stage::JsonTs},
    {"union members A|A|A", "type T = A", "|A", "", "", ";", TS, Stage::JsonJs},
    {"union members A|A|A", "type T = A", "|A", "", "", ";", TS, Stage::JsonTs},
    {"one long string 'aaa'", "x='", "a", "", "", "';", JS, Stage::JsonJs},
    {"one long string with escapes '\\n\\n'", "x='", "\\n", "", "", "';", JS, Stage::JsonTs},
    // Code frames: many recoverable errors, each framed, on lines of their
    // own or all on one line; one error at the end of a line of 64 MB (a
    // string, so that the parse before it takes little time), and after
    // 16 million lines. The long line's frame holds it twice: from 8 MB of
    // line on, each step runs from memory, not from the last-level cache
    // (which lines of 2 to 16 MB leave part way, 2.5 to 7 times the time
    // per doubling though no step does more than twice the work).
    {"errors on lines of their own", "", "a??b||c;\n", "", "", "", JS, Stage::CodeFrames},
    {"errors all on one line", "", "a??b||c;", "", "", "", JS, Stage::CodeFrames},
    {"errors in one long statement ({a=1,a=1})", "({", "a=1,", "", "", "});", JS,
     Stage::CodeFrames},
    {"one error at the end of a long line", "x='", "a", "", "", "';)", JS, Stage::CodeFrames,
     80'000'000},
    {"one error after many lines", "", "\n", "", "", ")", JS, Stage::CodeFrames, 20'000'000},
};

}  // namespace zyf::bench
