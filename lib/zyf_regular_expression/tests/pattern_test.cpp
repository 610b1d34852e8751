// The pattern parser over (body, flags): the tree it builds, or the one
// error with its label and help, for the constructs of every mode and for
// every message that a pattern or its flags can raise.
#include <gtest/gtest.h>

#include <string>

#include "regex_harness.h"

namespace zyf {
namespace {

// Runs bodies and flags through the parser and compares printed results: a tree on success, or a
// message, labels and help on failure. Most tests hand tables of cases to two shared helpers, one
// per outcome, which parse each row in a fresh arena and name a failing row as `/body/flags`.
// Offsets count from the opening slash, so the byte at index n of a body is at n + 1. The last two
// tests have loops of their own, for acceptance per mode and for the spans of the nodes.
struct TreeCase {
  std::string_view body;
  std::string_view flags;
  std::string_view tree;
};

// EXPECT lets the loop go on after a mismatch, so one run reports each row that differs.
void expect_trees(std::initializer_list<TreeCase> cases) {
  for (const TreeCase& c : cases) {
    Allocator arena;
    RegexOutcome r = run_regex(arena, c.body, c.flags);
    // A refused body prints its message and labels here, which the tree comparison below could not
    // show.
    EXPECT_TRUE(r.ok) << "/" << c.body << "/" << c.flags << ": " << r.message << " " << r.labels;
    EXPECT_EQ(r.tree, c.tree) << "/" << c.body << "/" << c.flags;
  }
}

// Labels count from the literal's opening slash: the body starts at 1.
struct ErrorCase {
  std::string_view body;
  std::string_view flags;
  std::string_view message;  // without the "Invalid regular expression: " prefix
  // Written `start..end` with the end excluded, and a space between labels: `4..5 11..12` is two
  // labels of one byte each.
  std::string_view labels;
  std::string_view help;  // "" when not checked here
};

void expect_errors(std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    Allocator arena;
    RegexOutcome r = run_regex(arena, c.body, c.flags);
    std::string where = "/";
    where += c.body;
    where += '/';
    where += c.flags;
    // A body that parses has no error to compare, so ASSERT leaves this helper and skips the
    // table's later rows; the test that called it goes on.
    ASSERT_FALSE(r.ok) << where << " gave " << r.tree;
    // The prefix is added here, so a message without it, such as the one for nesting depth, cannot
    // be checked through this helper.
    EXPECT_EQ(r.message, "Invalid regular expression: " + std::string(c.message)) << where;
    EXPECT_EQ(r.labels, c.labels) << where;
    if (!c.help.empty()) {
      EXPECT_EQ(r.help, c.help) << where;
    }
  }
}

TEST(RegexPattern, TermsAndAssertions) {
  // Alternatives print with ` | ` between them and one without terms prints as `<empty>`, so `a||`
  // has three alternatives, the last two empty. Assertions are terms like characters and stand in
  // the same sequence.
  expect_trees({
      {"a|b", "", "'a' | 'b'"},
      {"a||", "", "'a' | <empty> | <empty>"},
      {"^a.$\\b\\B", "", "^ 'a' . $ \\b \\B"},
      {"(?=a)(?!b)(?<=c)(?<!d)", "u", "(?='a') (?!'b') (?<='c') (?<!'d')"},
      {"\\d\\D\\s\\S\\w\\W", "u", "\\d \\D \\s \\S \\w \\W"},
      // Both modes read a surrogate pair as one item only with `u`.
      {"\xF0\x9F\x98\x80", "", "U+D83D U+DE00"},
      {"\xF0\x9F\x98\x80", "u", "U+1F600"},
      // An empty body is read as an empty non-capturing group.
      {"", "", "(?:<empty>)"},
  });
}

TEST(RegexPattern, Quantifiers) {
  // A quantifier prints as `{min,max}`, with nothing after the comma when there is no maximum and
  // a closing `?` when it is lazy. Bounds are decimal whatever their leading zeros, so `{007,08}`
  // is 7 to 8. The value 18446744073709551616 is one more than 64 bits can hold, and still ends at
  // the same largest bound. A lookahead may be repeated without flags, but not with `u`, as the
  // errors below show.
  expect_trees({
      {"a*b+c?", "", "'a'{0,} 'b'{1,} 'c'{0,1}"},
      {"a*?b+?c??", "", "'a'{0,}? 'b'{1,}? 'c'{0,1}?"},
      {"a{2}b{2,}c{2,3}d{2,3}?", "u", "'a'{2,2} 'b'{2,} 'c'{2,3} 'd'{2,3}?"},
      {"a{9007199254740991}", "", "'a'{9007199254740991,9007199254740991}"},
      // Larger bounds are valid and kept at the largest usable bound.
      {"a{9007199254740992}", "", "'a'{9007199254740991,9007199254740991}"},
      {"a{18446744073709551616,}", "u", "'a'{9007199254740991,}"},
      {"a{007,08}", "", "'a'{7,8}"},
      // Annex B: braces that are no quantifier are characters.
      {"]{}", "", "']' '{' '}'"},
      {"a{,5}", "", "'a' '{' ',' '5' '}'"},
      {"a{1", "", "'a' '{' '1'"},
      {"(?=a)*", "", "(?='a'){0,}"},
      {"(?!a){2}", "", "(?!'a'){2,2}"},
  });
  // The same mistake has one message with `u` and another without it: `a**` is a lone quantifier
  // in the first and an invalid braced quantifier in the second. A lookbehind cannot be repeated
  // even without flags. In the pair ending in 3 and 2, both bounds would be cut to
  // 9007199254740991 and look equal, so only the exact digits show the wrong order. The last three
  // rows fail at an empty span, the place where parsing stopped: `a{1` gives 2..2, just after the
  // `a`.
  expect_errors({
      {"a**", "u", "Lone quantifier found, expected with `Atom`", "3..4",
       "Quantifiers must follow an expression. To match literally, escape it with `\\`"},
      {"^*", "u", "Lone quantifier found, expected with `Atom`", "2..3", ""},
      {"(?=a)*", "u", "Lone quantifier found, expected with `Atom`", "6..7", ""},
      {"*a", "", "Invalid braced quantifier", "1..2",
       "Quantifiers must follow an expression. To match literally, escape it with `\\`"},
      {"a**", "", "Invalid braced quantifier", "3..4", ""},
      {"a|{1,2}", "", "Invalid braced quantifier", "3..8", ""},
      {"(?<=a)*", "", "Invalid braced quantifier", "7..8", ""},
      {"a{2,1}", "", "Numbers out of order in braced quantifier", "2..7",
       "In `{n,m}`, the minimum `n` must be less than or equal to the maximum `m`"},
      // Compared exactly, not as the saturated bounds.
      {"a{9007199254740993,9007199254740992}", "", "Numbers out of order in braced quantifier",
       "2..37", ""},
      {"{", "u", "Could not parse the entire pattern", "1..1",
       "Check for unbalanced brackets or invalid escape sequences"},
      {"a{1", "u", "Could not parse the entire pattern", "2..2", ""},
      {"]", "u", "Could not parse the entire pattern", "1..1", ""},
  });
}

TEST(RegexPattern, Groups) {
  // One name may be used twice when the groups stand in different alternatives, at any level: in
  // the fourth row all three `a` groups exclude each other. Modifiers print as enabled and
  // disabled letters, and a hyphen with nothing after it is dropped, so `(?i-:d)` prints as
  // `(?i:'d')`. A name above U+FFFF is accepted with and without `u`, although the reader splits
  // it in two without the flag.
  expect_trees({
      {"(a)(?:b)", "", "('a') (?:'b')"},
      {"(?<a>x)|(?<a>y)", "", "(?<a>'x') | (?<a>'y')"},
      {"((?<a>x)|(?<a>y))", "", "((?<a>'x') | (?<a>'y'))"},
      {"(?:(?<a>x)|(?<a>y))|(?<a>z)", "", "(?:(?<a>'x') | (?<a>'y')) | (?<a>'z')"},
      // The name as written: escapes are kept.
      {"(?<a$_\\u0062>x)", "", "(?<a$_\\u0062>'x')"},
      {"(?<\\u{1d49c}>.)", "", "(?<\\u{1d49c}>.)"},
      {"(?<\xF0\x9D\x92\x9C>.)", "", "(?<\xF0\x9D\x92\x9C>.)"},
      {"(?<\xF0\x9D\x92\x9C>.)", "u", "(?<\xF0\x9D\x92\x9C>.)"},
      {"(?i:a)(?m-s:b)(?-i:c)(?i-:d)(?ims:e)", "",
       "(?i:'a') (?m-s:'b') (?-i:'c') (?i:'d') (?ims:'e')"},
  });
  // Duplicate names label the names alone: in `(?<a>x)(?<a>y)` they sit at indexes 3 and 10, hence
  // 4..5 and 11..12. When a third group clashes with two earlier ones, only the first of those is
  // labelled beside it. An unterminated group is labelled from its opener to the end of the body,
  // so `(a` gives 1..3. Modifier errors start after `(?`, at 3, and the label can be empty there,
  // as for `(?x:a)`.
  expect_errors({
      {"(?<a>x)(?<a>y)", "", "Duplicated capturing group names", "4..5 11..12",
       "Duplicate names must be in different alternatives"},
      // A group inside an alternative of the other one may take part with it.
      {"(?<a>x|(?<a>y))", "", "Duplicated capturing group names", "4..5 11..12", ""},
      {"(?:a|(?<n>b))(?:(?<n>c))", "", "Duplicated capturing group names", "9..10 20..21", ""},
      {"a|(?:b|(?<n>c))(?<n>d)", "", "Duplicated capturing group names", "11..12 19..20", ""},
      // Equal once escapes are decoded; the first clashing one is labelled.
      {"(?<a>x)(?<\\u0061>y)", "", "Duplicated capturing group names", "4..5 11..17", ""},
      {"(?:(?<a>x)|(?<a>y))(?<a>z)", "", "Duplicated capturing group names", "7..8 23..24", ""},
      // The `|` inside a string disjunction of a nested class separates nothing.
      {"(?<n>a)[[x]\\q{b|c}](?<n>d)", "v", "Duplicated capturing group names", "4..5 23..24", ""},
      {"(a", "", "Unterminated capturing group", "1..3", "Add the missing closing delimiter"},
      {"(?:a", "", "Unterminated ignore group", "1..5", ""},
      {"(?=a", "", "Unterminated lookaround assertion", "1..5", ""},
      {"(?<>a)", "", "Unterminated capturing group name", "3..4", ""},
      {"(?<a", "", "Unterminated capturing group name", "3..5", ""},
      {"(?<a-b>x)", "", "Unterminated capturing group name", "3..5", ""},
      {"(?<\\u0030>x)", "", "Invalid unicode escape sequence", "4..10",
       "Use `\\uXXXX` or `\\u{XXXXX}` format for unicode escapes"},
      {"(?<a\\x41>x)", "", "Invalid unicode escape sequence", "5..6", ""},
      {"(?<a\\u{110000}>x)", "u", "Invalid unicode escape sequence", "6..7", ""},
      // U+1D7CE (a digit) continues a name but cannot start one.
      {"(?<\xF0\x9D\x9F\x8E>x)", "", "Invalid surrogate pair", "4..8",
       "A high surrogate (0xD800-0xDBFF) must be followed by a low surrogate (0xDC00-0xDFFF)"},
      {"(?-:a)", "", "Empty modifiers", "3..4",
       "Use `(?:...)` for non-capturing groups or add modifiers"},
      {"(?i-i:a)", "", "Invalid modifiers", "3..6",
       "A modifier cannot be both enabled and disabled"},
      {"(?ii:a)", "", "Duplicated modifier", "3..5", "Each modifier can only appear once"},
      {"(?i-mm:a)", "", "Duplicated modifier", "3..7", ""},
      {"(?x:a)", "", "Unknown modifiers", "3..3", "Valid modifiers are: i, m, s"},
      {"(?i-m-s:a)", "", "Unknown modifiers", "3..6", ""},
      {"(?i", "", "Unknown modifiers", "3..4", ""},
  });
}

TEST(RegexPattern, BackReferences) {
  // The count of groups decides what a number means, and a modifier group such as `(?i:a)` does
  // not count. So `\1` after it is an octal escape, while `\2` ahead of two groups is a reference.
  // `\8` has no octal reading and becomes the plain digit. In the long run of nines only the first
  // belongs to the escape, and the others are characters of their own. A reference prints its name
  // as written, even when it matches through the decoded form.
  expect_trees({
      {"(a)\\1", "u", "('a') \\1"},
      {"(?<n>a)\\k<n>", "", "(?<n>'a') \\k<n>"},
      // Known by the decoded name.
      {"(?<a>.)\\k<\\u0061>", "u", "(?<a>.) \\k<\\u0061>"},
      // A reference may come before its group.
      {"\\2(a)(b)", "", "\\2 ('a') ('b')"},
      // Outside unicode mode a number past the groups is an octal or an
      // identity escape, and `\k` without any named group is `k`.
      {"(?i:a)\\1", "", "(?i:'a') LegacyOctal1:U+0001"},
      {"(a)\\2", "", "('a') LegacyOctal1:U+0002"},
      {"(a)\\01", "", "('a') LegacyOctal2:U+0001"},
      {"(a)\\8\\99999999999999999999", "",
       "('a') IdentityEscape:'8' IdentityEscape:'9' '9' '9' '9' '9' '9' '9' '9' '9' '9' '9' '9' "
       "'9' '9' '9' '9' '9' '9' '9' '9'"},
      {"\\k<a>", "", "IdentityEscape:'k' '<' 'a' '>'"},
  });
  // With `u` there is no fallback to octal or identity escapes, so a number past the groups is an
  // error. The twenty nines do not fit in 64 bits and are refused as digits, labelled 5..25
  // without the backslash. `\k` must name a group as soon as the pattern has a named one, or in
  // unicode mode even with none; this follows from how `named_capture_groups` is set before
  // parsing. The help lists names in the order they appear.
  expect_errors({
      {"(?i:a)\\1", "u", "Invalid indexed reference", "7..9",
       "There are no capturing groups defined in this pattern"},
      {"(a)\\2", "u", "Invalid indexed reference", "4..6",
       "This pattern only has 1 capturing group"},
      {"(a)(b)\\3", "u", "Invalid indexed reference", "7..9",
       "This pattern only has 2 capturing groups"},
      {"(a)\\99999999999999999999", "u", "Number is too large in decimal digits", "5..25",
       "The number exceeds the maximum allowed value"},
      {"(a)\\01", "u", "Could not parse the entire pattern", "5..5", ""},
      {"\\k<a>", "u", "Invalid named reference", "1..6",
       "There are no named capturing groups defined in this pattern"},
      {"(?<b>.)(?<c>.)\\k<a>", "", "Invalid named reference", "15..20",
       "Valid group names are: b, c"},
      {"(?<a>.)\\k", "", "Group specifier is empty", "8..10",
       "Provide a name for the capturing group: `(?<name>...)`"},
      {"(?<a>.)\\k<a", "", "Unterminated capturing group name", "10..12", ""},
  });
}

TEST(RegexPattern, CharacterEscapes) {
  expect_trees({
      {"\\f\\n\\r\\t\\v", "u",
       "ControlEscape:U+000C ControlEscape:U+000A ControlEscape:U+000D ControlEscape:U+0009 "
       "ControlEscape:U+000B"},
      {"\\cJ\\ca", "u", "ControlLetter:U+000A ControlLetter:U+0001"},
      {"\\0\\08\\101\\477", "",
       "Null:U+0000 LegacyOctal1:U+0000 '8' LegacyOctal3:'A' LegacyOctal2:U+0027 '7'"},
      {"\\x41\\x4g", "", "Hex:'A' IdentityEscape:'x' '4' 'g'"},
      {"\\u{41}", "", "IdentityEscape:'u'{41,41}"},
      {"\\uD83D\\uDE00", "", "UnicodeEscape:U+D83D UnicodeEscape:U+DE00"},
      {"\\uD83D\\uDE00\\u{1F600}\\uD83D", "u",
       "UnicodeEscape:U+1F600 UnicodeEscape:U+1F600 UnicodeEscape:U+D83D"},
      {"\\a\\-\\p{L}", "", "IdentityEscape:'a' IdentityEscape:'-' IdentityEscape:'p' '{' 'L' '}'"},
      {"\\/\\^\\$\\\\\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|", "u",
       "IdentityEscape:'/' IdentityEscape:'^' IdentityEscape:'$' IdentityEscape:'\\' "
       "IdentityEscape:'.' IdentityEscape:'*' IdentityEscape:'+' IdentityEscape:'?' "
       "IdentityEscape:'(' IdentityEscape:')' IdentityEscape:'[' IdentityEscape:']' "
       "IdentityEscape:'{' IdentityEscape:'}' IdentityEscape:'|'"},
      // `\c` without a letter: the backslash stands for itself.
      {"\\c*", "", "'\\' 'c'{0,}"},
  });
  // 110000 is one past the largest code point, 10FFFF, and is refused as an invalid escape with
  // the label on the `u`. The longer number is refused earlier, while its digits are read: the
  // label 4..13 covers nine of the ten, since 0x100000000 already needs more than 32 bits. An
  // escape that unicode mode does not know ends the parse after its backslash, hence the empty
  // label 2..2. A backslash at the very end is an error without flags too.
  expect_errors({
      {"\\u{110000}", "u", "Invalid unicode escape sequence", "2..3", ""},
      {"\\u12", "u", "Invalid unicode escape sequence", "2..3", ""},
      {"\\u{1000000000}", "u", "Number is too large in hex digits", "4..13",
       "Use a valid code point value (0x0 to 0x10FFFF)"},
      {"\\a", "u", "Could not parse the entire pattern", "2..2", ""},
      {"\\-", "u", "Could not parse the entire pattern", "2..2", ""},
      {"\\c1", "u", "Could not parse the entire pattern", "2..2", ""},
      {"a\\", "", "Invalid extended atom escape", "2..3",
       "Use a valid escape sequence or remove the backslash"},
      {"(?<n>.)\\k", "", "Group specifier is empty", "8..10", ""},
  });
}

TEST(RegexPattern, ClassRanges) {
  // A hyphen is a range sign only between two characters: at the end, as in `[a-]`, it stands for
  // itself, and in `[--a]` the first one is the lower bound. Without `u`, a hyphen next to `\d` is
  // a character as well. The control letters again keep five bits: `1` is 0x31 and gives 0x11, `_`
  // is 0x5F and gives 0x1F. Inside a class `\1` is an octal escape, and `\b` is U+0008 instead of
  // a word boundary.
  expect_trees({
      {"[]", "", "[]"},
      {"[^]", "", "[^]"},
      {"[a-z\\d_]", "u", "['a'-'z' \\d '_']"},
      {"[a-]", "", "['a' '-']"},
      {"[--a]", "", "['-'-'a']"},
      {"[\\b\\-]", "u", "[ControlEscape:U+0008 ControlEscape:'-']"},
      {"[\\b\\-]", "", "[ControlEscape:U+0008 IdentityEscape:'-']"},
      {"[\\cJ]", "u", "[ControlLetter:U+000A]"},
      // Annex B: a digit or `_` after `\c` in a class is a control letter
      // too; anything else leaves the backslash as itself.
      {"[\\c1\\c_\\c*]", "", "[ControlLetter:U+0011 ControlLetter:U+001F '\\' 'c' '*']"},
      {"[\\d-z]", "", "[\\d '-' 'z']"},
      {"[\\1\\8]", "", "[LegacyOctal1:U+0001 IdentityEscape:'8']"},
      {"[[(]", "", "['[' '(']"},
      {"[\\p{L}]", "u", "[\\p{General_Category=L}]"},
  });
  // The label of a reversed range starts at the hyphen, so `[z-a]` gives 3..5. `[a--]` runs from
  // `a` (0x61) down to `-` (0x2D) and has a message of its own, because its text looks like the
  // set subtraction of `v` mode. With `u`, a class escape on either side of a hyphen is an error
  // where the table above reads three members. One named group is enough to make `\k` invalid in a
  // class without flags.
  expect_errors({
      {"[z-a]", "", "Character class atom range out of order", "3..5",
       "In a character range `[a-z]`, the first character must have a smaller code point than the "
       "second"},
      {"[a--]", "", "Character class range out of order", "3..5",
       "If you meant to use set subtraction `--`, enable the `v` flag"},
      {"[\\d-z]", "u", "Character class range with invalid atom", "2..6",
       "Character class ranges must use single characters, not character classes or escape "
       "sequences like `\\d`"},
      {"[a-\\w]", "u", "Character class range with invalid atom", "2..6", ""},
      {"[\\c1]", "u", "Invalid class atom", "2..3",
       "This character or escape sequence is not valid inside a character class"},
      {"[\\1]", "u", "Invalid class atom", "2..3", ""},
      {"(?<n>.)[\\k]", "", "Invalid class atom", "9..10", ""},
      {"[a", "", "Unterminated character class", "1..3", ""},
  });
}

TEST(RegexPattern, ClassSets) {
  // The mark `strings` follows a class or operand that may match something other than one
  // character: `\q{ab|c}` and the empty `\q{}` have it, `\q{a|b}` does not. A union has it when a
  // member has it, and the subtraction here has it along with its first operand. An operator
  // prints before its operands, so `a--[b]` becomes `-- 'a' ['b']`.
  expect_trees({
      {"[a-z\\q{a|b}]", "v", "['a'-'z' \\q{'a'|'b'}]"},
      {"[\\q{ab|c}]", "v", "[\\q{'a' 'b'|'c'}strings]strings"},
      {"[\\q{}]", "v", "[\\q{}strings]strings"},
      {"[a--[b]]", "v", "[-- 'a' ['b']]"},
      {"[\\w&&\\d&&[a-z]]", "v", "[&& \\w \\d ['a'-'z']]"},
      {"[\\p{RGI_Emoji}--\\q{ab}]", "v", "[-- \\p{RGI_Emoji}strings \\q{'a' 'b'}strings]strings"},
      // An intersection has strings only when every operand has them.
      {"[\\p{RGI_Emoji}&&a]", "v", "[&& \\p{RGI_Emoji}strings 'a']"},
      {"[^[a]\\q{a}]", "v", "[^['a'] \\q{'a'}]"},
      {"[\\&\\-\\!\\b&a!]", "v",
       "[IdentityEscape:'&' IdentityEscape:'-' IdentityEscape:'!' ControlEscape:U+0008 '&' 'a' '!']"},
  });
  // A negated class may not contain strings, whether they come from a property or from `\q`; a
  // nested class reports this with a different message than the outermost one. One class level
  // holds one kind of operator: `[a--b&&c]` stops at 6, right after `b`, and mixing needs a nested
  // class. In `[a&&&b]` the label 5..6 is the third `&`. Unlike the other modes, `v` does not take
  // a trailing hyphen or a bare `(` as a character.
  expect_errors({
      {"[^\\p{RGI_Emoji}]", "v", "Invalid character class with strings unicode property", "1..17",
       "Properties that match string related unicode properties require the `v` flag"},
      // The strings of a union that starts with a range count as well.
      {"[^a-z\\q{ab}]", "v", "Invalid character class with strings unicode property", "1..13", ""},
      {"[[^\\q{ab}]]", "v", "Invalid class operands inside of character class contents", "2..11",
       "Negated character classes cannot contain string related unicode properties"},
      {"[a&&&b]", "v", "Unexpected `&` inside of class intersection", "5..6",
       "A third `&` is not allowed after `&&`. Did you mean `[a&&[b]]`?"},
      {"[a--b&&c]", "v", "Unexpected character inside of class subtraction", "6..6",
       "Escape this character with `\\` or remove it"},
      {"[a&&b--c]", "v", "Unexpected character inside of class intersection", "6..6", ""},
      {"[a&&]", "v", "Unexpected character inside of class intersection", "5..5", ""},
      {"[(]", "v", "Expected nonempty class set expression", "2..2",
       "Add characters or properties to the class set expression"},
      {"[a-]", "v", "Unterminated character class", "1..3", ""},
      {"[[a]", "v", "Unterminated character class", "1..5", ""},
      // A last character is never plain: a class ends with `]`.
      {"[a&&b", "v", "Unexpected character inside of class intersection", "5..5", ""},
      {"[[a", "v", "Expected nonempty class set expression", "3..3", ""},
      {"[[a(]]", "v", "Unterminated nested class", "2..4", ""},
      {"[\\q{a]", "v", "Unterminated class string disjunction", "2..6", ""},
      {"[z-a]", "v", "Character class set range out of order", "2..5", ""},
      {"[aa&&b]", "v", "Unterminated character class", "1..4", ""},
  });
}

TEST(RegexPattern, PropertyEscapes) {
  // A value alone is read as a general category and printed with that name, so `\p{L}` shows
  // `General_Category=L`, while a written `gc=` is kept as it is. Without flags `\p` is only the
  // letter `p`, and the braces are characters. `RGI_Emoji` needs `v` and carries the `strings`
  // mark.
  expect_trees({
      {"\\p{L}\\p{Letter}\\p{gc=L}\\p{General_Category=Lu}", "u",
       "\\p{General_Category=L} \\p{General_Category=Letter} \\p{gc=L} \\p{General_Category=Lu}"},
      {"\\p{sc=Grek}\\p{Script_Extensions=Latin}\\p{scx=Garay}\\p{Script=Hrkt}", "u",
       "\\p{sc=Grek} \\p{Script_Extensions=Latin} \\p{scx=Garay} \\p{Script=Hrkt}"},
      // Scripts of Unicode 17, by name and by alias.
      {"\\p{Script=Sidetic}\\p{sc=Tols}\\P{scx=Beria_Erfe}[\\p{Script_Extensions=Tayo}]", "u",
       "\\p{Script=Sidetic} \\p{sc=Tols} \\P{scx=Beria_Erfe} [\\p{Script_Extensions=Tayo}]"},
      {"\\p{Alpha}\\P{White_Space}\\p{Any}", "u", "\\p{Alpha} \\P{White_Space} \\p{Any}"},
      {"\\p{RGI_Emoji}", "v", "\\p{RGI_Emoji}strings"},
      {"\\p{L}", "", "IdentityEscape:'p' '{' 'L' '}'"},
  });
  // With a known name and a bad value only the value is labelled: in `\p{gc=Latin}` it begins at
  // index 6, hence 7..12. With no `=`, the whole text between the braces is labelled instead.
  // Spelling is matched by case, so `alpha` fails where `Alpha` is accepted above. Properties of
  // strings fail in two ways: `u` does not offer them, and `v` refuses their negation, in a class
  // or outside one.
  expect_errors({
      {"\\p{gc=Latin}", "u", "Invalid unicode property name", "7..12",
       "Check the property name spelling or use a valid Unicode property"},
      {"\\p{Alpha=Yes}", "u", "Invalid unicode property name", "10..13", ""},
      // Scripts past Unicode 17, and a Unicode 17 script under another name.
      {"\\p{sc=Jurchen}", "u", "Invalid unicode property name", "7..14", ""},
      {"\\p{scx=Seal}", "u", "Invalid unicode property name", "8..12", ""},
      {"\\p{Script=Sidt_}", "u", "Invalid unicode property name", "11..16", ""},
      {"\\p{Sidetic}", "u", "Invalid unicode property name and/or value", "4..11", ""},
      {"\\p{Foo}", "u", "Invalid unicode property name and/or value", "4..7", ""},
      {"\\p{alpha}", "u", "Invalid unicode property name and/or value", "4..9", ""},
      {"\\p{WSpace}", "u", "Invalid unicode property name and/or value", "4..10", ""},
      {"\\p{L", "u", "Unterminated unicode property escape", "1..5",
       "Add the missing closing delimiter"},
      {"\\p", "u", "Unterminated unicode property escape", "1..3", ""},
      {"\\p{}", "u", "Unterminated unicode property escape", "1..4", ""},
      {"\\p{gc=}", "u", "Invalid unicode property name and/or value", "4..6", ""},
      {"\\p{RGI_Emoji}", "u", "Invalid unicode property `RGI_Emoji`", "4..13",
       "Enable `UnicodeSetsMode` to use this property"},
      {"\\P{RGI_Emoji}", "v", "Property name `RGI_Emoji` is not allowed here", "1..14",
       "Negated character classes cannot contain properties that match string related unicode "
       "properties"},
      {"[\\P{Basic_Emoji}]", "v", "Property name `Basic_Emoji` is not allowed here", "2..17", ""},
  });
}

TEST(RegexPattern, Flags) {
  // The order of the flags is free, and `v` needs no companion.
  expect_trees({
      {"a", "gimsuyd", "'a'"},
      {"a", "v", "'a'"},
  });
  // Flags come after `/a/`: the first flag is at offset 3.
  expect_errors({
      {"a", "gg", "Duplicated flag: `g` found", "4..5", "Remove the duplicate flag"},
      {"a", "uu", "Duplicated flag: `u` found", "4..5", ""},
      {"a", "a", "Unknown flag: `a` found", "3..4", "Valid flags are: d, g, i, m, s, u, v, y"},
      {"a", "gxx", "Unknown flag: `x` found", "4..5", ""},
      {"a", "g\xC3\xA9", "Unknown flag: `\xC3\xA9` found", "4..6", ""},
      {"a", "uv", "Invalid unicode flags combination `u` and `v`", "4..5",
       "The `v` flag is a superset of `u`. Use only either of them"},
      {"a", "vgu", "Invalid unicode flags combination `u` and `v`", "5..6", ""},
      // Flags are checked before the pattern.
      {"(", "gg", "Duplicated flag: `g` found", "4..5", ""},
  });
}

// Shows which mode accepts a text rather than how it is read. Without flags `\q` and `\p` are
// identity escapes, so those rows pass as plain characters. `v` takes `\q{a}` only inside a class,
// and it alone refuses `[a&&&b]` and `[(]`, where the other modes see ordinary members.
TEST(RegexPattern, ModesOfTheSameText) {
  // The same text without flags, with `u` and with `v`.
  struct ModeCase {
    std::string_view body;
    bool plain, u, v;
  };
  for (const ModeCase& c : std::initializer_list<ModeCase>{
           {"\\-", true, false, false},
           {"[\\-]", true, true, true},
           {"{", true, false, false},
           {"[a&&&b]", true, true, false},
           {"[(]", true, true, false},
           {"\\q{a}", true, false, false},
           {"[\\q{a}]", true, false, true},
           {"\\p{RGI_Emoji}", true, false, true},
       }) {
    // Each body is parsed three times, and the failure text names the flags, so a wrong cell of
    // the table can be found.
    for (auto [flags, expected] :
         {std::pair{"", c.plain}, std::pair{"u", c.u}, std::pair{"v", c.v}}) {
      Allocator arena;
      EXPECT_EQ(run_regex(arena, c.body, flags).ok, expected) << "/" << c.body << "/" << flags;
    }
  }
}

TEST(RegexPattern, Spans) {
  // Every span is the base offset plus the byte offset in the body, past
  // multi-byte characters too; the second half of a split character has an
  // empty span at the character's end.
  struct SpanCase {
    std::string_view body;
    std::string_view flags;
    std::string_view spanned;
  };
  // A node is followed by its own span, and the enclosing levels close the line: alternative,
  // disjunction, then pattern. In `a|b` each character is followed by its one-term alternative,
  // and both 1..4 spans belong to the whole. The two bytes of U+00E9 give 1..3, and the `+`
  // stretches its term to 4. For a split character the first half already moves the reader's
  // offset to the end, so the second half starts and ends at 5. The empty body spans 1..5 because
  // `(?:)` is read for it.
  for (
      const SpanCase& c : std::initializer_list<SpanCase>{
          {"a|b", "", "'a'@1..2@1..2 | 'b'@3..4@3..4@1..4@1..4"},
          {"\xC3\xA9+", "", "U+00E9@1..3{1,}@1..4@1..4@1..4@1..4"},
          {"\xF0\x9F\x98\x80", "", "U+D83D@1..5 U+DE00@5..5@1..5@1..5@1..5"},
          {"(?<n>x)\\k<n>", "", "(?<n>'x'@6..7@6..7@6..7)@1..8 \\k<n>@8..13@1..13@1..13@1..13"},
          {"(?i-m:.)", "", "(?i-m@3..6:.@7..8@7..8@7..8)@1..9@1..9@1..9@1..9"},
          {"[a-c\\q{xy}]", "v",
           "['a'@2..3-'c'@4..5@2..5 \\q{'x'@8..9 'y'@9..10@8..10}strings@5..11]strings@1..12@1..12@1..12@1..12"},
          {"", "", "(?:<empty>@4..4@4..4)@1..5@1..5@1..5@1..5"},
      }) {
    Allocator arena;
    RegexOutcome r = run_regex(arena, c.body, c.flags);
    EXPECT_EQ(r.spanned, c.spanned) << "/" << c.body << "/" << c.flags;
  }
}

}  // namespace
}  // namespace zyf
