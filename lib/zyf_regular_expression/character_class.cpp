// Character classes: the ClassRanges form (with Annex B's relaxed ranges
// outside unicode mode) and, with the `v` flag, class set expressions with
// nested classes, string disjunctions, subtraction and intersection.
#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/regex_parser.h"

namespace zyf {

using namespace regex_diagnostics;

namespace {

// ( ) [ ] { } / - \ |
bool is_class_set_syntax_character(std::uint32_t c) {
  // Unescaped, these stop parse_class_set_character. That leaves `-` free for ranges and `--`, `|`
  // and `}` for string disjunctions, and `]` for the end of the class.
  switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '-':
    case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

// The characters that may not appear twice in a row unescaped.
bool is_class_set_reserved_double_punctuator(std::uint32_t c) {
  // One of these alone is an ordinary character. Only a pair stops the reading, which keeps `&&`
  // available as an operator. `-` is missing because it is refused even when single.
  switch (c) {
    case '&':
    case '!':
    case '#':
    case '$':
    case '%':
    case '*':
    case '+':
    case ',':
    case '.':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '@':
    case '^':
    case '`':
    case '~':
      return true;
    default:
      return false;
  }
}

// The punctuators that may be escaped inside a class set.
bool is_class_set_reserved_punctuator(std::uint32_t c) {
  // Consulted only after parse_character_escape has declined the escape, so `\&` and `\-` get
  // their plain meaning here.
  switch (c) {
    case '&':
    case '-':
    case '!':
    case '#':
    case '%':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '@':
    case '`':
    case '~':
      return true;
    default:
      return false;
  }
}

// Looks at the letter after the backslash and consumes nothing; the callers step over it
// themselves.
std::optional<CharacterClassEscapeKind> class_escape_kind(std::uint32_t c) {
  switch (c) {
    case 'd':
      return CharacterClassEscapeKind::D;
    case 'D':
      return CharacterClassEscapeKind::NegativeD;
    case 's':
      return CharacterClassEscapeKind::S;
    case 'S':
      return CharacterClassEscapeKind::NegativeS;
    case 'w':
      return CharacterClassEscapeKind::W;
    case 'W':
      return CharacterClassEscapeKind::NegativeW;
    default:
      return std::nullopt;
  }
}

bool item_has_strings(const ClassContentsItem& item) {
  // The flags were worked out when the items were built, so nested classes are not walked again.
  // Characters, ranges and escapes such as `\d` match one character each and fall to the default.
  switch (item.tag) {
    case ClassContentsItemTag::UnicodePropertyEscape:
      return item.as<UnicodePropertyEscape>().strings;
    case ClassContentsItemTag::NestedClass:
      return item.as<CharacterClass>().strings;
    case ClassContentsItemTag::ClassStringDisjunction:
      return item.as<ClassStringDisjunction>().strings;
    default:
      return false;
  }
}

// Whether a class of these contents may match a string of other than one
// character.
bool may_contain_strings(const ClassContents& contents) {
  // Also guarantees that front() below has an item to read.
  if (contents.items.empty()) return false;
  switch (contents.kind) {
    case ClassContentsKind::Union:
      for (const ClassContentsItem& item : contents.items) {
        if (item_has_strings(item)) return true;
      }
      return false;
    case ClassContentsKind::Intersection:
      // A string can be in an intersection only if each operand has it, so one operand without
      // strings settles the answer: `[\q{ab}&&a]` has none.
      for (const ClassContentsItem& item : contents.items) {
        if (!item_has_strings(item)) return false;
      }
      return true;
    case ClassContentsKind::Subtraction:
      // Taking members away cannot add strings, so only the first operand counts: `[a--\q{ab}]`
      // has none.
      return item_has_strings(contents.items.front());
  }
  return false;
}

}  // namespace

std::optional<Term> RegexParser::parse_character_class() {
  const std::uint32_t start = reader.offset;
  // An empty result without an error means that no class starts here. With an error set it means
  // the class is broken, and callers tell the two apart with failed().
  if (!reader.peek_is('[')) return std::nullopt;
  // Must live until the end of the function, since parse_class_contents can come back to nested
  // classes.
  RegexNesting nesting(*this, start);
  if (nesting.exceeded()) return std::nullopt;
  reader.advance();
  const bool negative = reader.eat('^');
  std::optional<ClassContents> contents = parse_class_contents();
  if (!contents) return std::nullopt;
  // The contents can also stop before `]`, at the end of the pattern or, with the `v` flag, at a
  // character that no operand may start with, as in `[a(]`.
  if (!reader.eat(']'))
    return fail<Term>(regex_unterminated("character class", span(start, reader.offset)));
  const bool strings = may_contain_strings(*contents);
  // A negated class matches exactly one character, so `[^\q{ab}]` has no meaning and is refused.
  if (negative && strings) {
    return fail<Term>(regex_invalid_character_class_with_strings(span(start, reader.offset)));
  }
  return Term::boxed(TermTag::CharacterClass,
                     make(CharacterClass{span(start, reader.offset), contents->items, negative,
                                         strings, contents->kind}));
}

std::optional<ClassContents> RegexParser::parse_class_contents() {
  ClassContents contents{ArenaVec<ClassContentsItem>::make(allocator), ClassContentsKind::Union};
  // `[]` and `[^]` give an empty union. At the end of the pattern the caller reports the missing
  // bracket.
  if (reader.at_end() || reader.peek_is(']')) return contents;

  if (!unicode_sets_mode) {
    const auto push_character = [&](const Character& c) {
      contents.items.push(ClassContentsItem::boxed(ClassContentsItemTag::Character, make(c)));
    };
    while (true) {
      const std::uint32_t start = reader.offset;
      std::optional<ClassContentsItem> first = parse_class_atom();
      // Without an error, no atom means `]` or the end of the pattern, and the class is done.
      if (!first) {
        if (failed()) return std::nullopt;
        return contents;
      }
      if (!reader.peek_is('-')) {
        contents.items.push(*first);
        continue;
      }
      const std::uint32_t dash_start = take();
      const Character dash = character(dash_start, '-', CharacterKind::PatternCharacter);
      std::optional<ClassContentsItem> second = parse_class_atom();
      // Checked before the test for a missing atom, because a failed atom is empty too and would
      // pass for a trailing dash.
      if (failed()) return std::nullopt;
      // In `[a-]` the dash has no upper end and stands for itself.
      if (!second) {
        contents.items.push(*first);
        push_character(dash);
        continue;
      }
      // A set such as `\d` cannot be the end of a range. `[\d-z]` is an error in unicode mode;
      // otherwise it becomes three items: `\d`, `-` and `z`.
      if (first->tag != ClassContentsItemTag::Character ||
          second->tag != ClassContentsItemTag::Character) {
        if (unicode_mode) {
          return fail<ClassContents>(
              regex_character_class_range_invalid_atom(span(start, reader.offset)));
        }
        contents.items.push(*first);
        push_character(dash);
        contents.items.push(*second);
        continue;
      }
      const Character& min = first->as<Character>();
      const Character& max = second->as<Character>();
      // `[a-a]` is allowed, `[z-a]` is not. In `[a--]` the upper end is the dash itself, 45
      // against 97 for `a`, and that case has its own message.
      if (max.value < min.value) {
        const Span at = span(dash_start, reader.offset);
        if (max.value == '-')
          return fail<ClassContents>(regex_character_class_range_out_of_order(at));
        return fail<ClassContents>(regex_character_range_out_of_order("class atom", at));
      }
      // The next round starts after the upper end, so `[a-c-e]` gives the range `a-c` and then the
      // single characters `-` and `e`.
      contents.items.push(ClassContentsItem::boxed(
          ClassContentsItemTag::CharacterClassRange,
          make(CharacterClassRange{Span::merge(min.span, max.span), min, max})));
    }
  }

  // A range is tried first because an operand would take only the `a` of `a-z`. A class that
  // begins with a range is always a union.
  if (std::optional<ClassContentsItem> range = parse_class_set_range())
    return parse_class_union(*range);
  if (failed()) return std::nullopt;
  std::optional<ClassContentsItem> operand = parse_class_set_operand();
  // `]` and the end of the pattern were handled at the top, so what stands here is a character
  // that cannot start an operand, as in `[(]`.
  if (!operand) {
    if (failed()) return std::nullopt;
    return fail<ClassContents>(
        regex_empty_class_set_expression(span(reader.offset, reader.offset)));
  }
  // The operator after the first operand fixes the kind for the whole class. The chosen function
  // accepts no other operator.
  if (reader.peek_is("--")) return parse_class_subtraction(*operand);
  if (reader.peek_is("&&")) return parse_class_intersection(*operand);
  return parse_class_union(*operand);
}

std::optional<ClassContentsItem> RegexParser::parse_class_atom() {
  const std::uint32_t start = reader.offset;
  const std::uint32_t c = reader.peek();
  // Returns without an error; parse_class_contents takes this as the end of the class.
  if (c == END_OF_ITEMS || c == ']') return std::nullopt;
  const auto item = [&](const Character& character) {
    return ClassContentsItem::boxed(ClassContentsItemTag::Character, make(character));
  };
  if (c != '\\') {
    reader.advance();
    return item(character(start, c, CharacterKind::PatternCharacter));
  }
  reader.advance();
  const std::uint32_t next = reader.peek();
  // With a letter after the `c`, or in unicode mode, the escape goes on to parse_character_escape.
  if (next == 'c' && !unicode_mode && !is_ascii_letter(reader.peek(1))) {
    // Annex B: a digit or `_` is a control letter too; before anything
    // else the backslash stands for itself and the `c` is read next.
    const std::uint32_t letter = reader.peek(1);
    if (is_decimal_digit(letter) || letter == '_') {
      reader.advance();
      reader.advance();
      // The low five bits are kept: `\c1` has 0x31 and gives 0x11, `\c_` has 0x5F and gives 0x1F.
      return item(character(start, letter & 0x1F, CharacterKind::ControlLetter));
    }
    return item(character(start, '\\', CharacterKind::PatternCharacter));
  }
  // Inside a class `\b` is the backspace character, not a word boundary.
  if (next == 'b') {
    reader.advance();
    return item(character(start, 0x08, CharacterKind::ControlEscape));
  }
  if (next == '-' && unicode_mode) {
    reader.advance();
    return item(character(start, '-', CharacterKind::ControlEscape));
  }
  if (std::optional<CharacterClassEscapeKind> kind = class_escape_kind(next)) {
    reader.advance();
    return ClassContentsItem::boxed(ClassContentsItemTag::CharacterClassEscape,
                                    make(CharacterClassEscape{span(start, reader.offset), *kind}));
  }
  if (std::optional<UnicodePropertyEscape> property = parse_unicode_property_escape(start)) {
    return ClassContentsItem::boxed(ClassContentsItemTag::UnicodePropertyEscape, make(*property));
  }
  // Both escape readers return empty either for "not mine" or for an error. The check after each
  // keeps a real error from being replaced by a later one.
  if (failed()) return std::nullopt;
  if (std::optional<Character> escaped = parse_character_escape(start)) return item(*escaped);
  if (failed()) return std::nullopt;
  return fail<ClassContentsItem>(regex_invalid_class_atom(span(start, reader.offset)));
}

std::optional<Character> RegexParser::parse_class_set_character() {
  // The escape branch steps over the backslash before it knows whether the escape is a character,
  // so the position is kept for the way back.
  const ReaderPosition before = reader.position();
  const std::uint32_t start = reader.offset;
  const std::uint32_t c = reader.peek();
  const std::uint32_t next = reader.peek(1);
  if (c == END_OF_ITEMS) return std::nullopt;
  if (c != '\\') {
    // A character with nothing after it cannot be in a closed class. For doubles, the first `&` of
    // `a&&b` is refused while the one in `a&b` is taken.
    if (next == END_OF_ITEMS || is_class_set_syntax_character(c) ||
        (is_class_set_reserved_double_punctuator(c) && next == c)) {
      return std::nullopt;
    }
    reader.advance();
    return character(start, c, CharacterKind::PatternCharacter);
  }
  reader.advance();
  if (std::optional<Character> escaped = parse_character_escape(start)) return escaped;
  if (failed()) return std::nullopt;
  // Relies on parse_character_escape leaving the reader behind the backslash when it declines
  // without an error.
  const std::uint32_t escaped = reader.peek();
  if (escaped != END_OF_ITEMS && is_class_set_reserved_punctuator(escaped)) {
    reader.advance();
    return character(start, escaped, CharacterKind::IdentityEscape);
  }
  if (escaped == 'b') {
    reader.advance();
    return character(start, 0x08, CharacterKind::ControlEscape);
  }
  // `\d`, `\p{...}` and `\q{...}` are not single characters. The backslash is given back so that
  // parse_class_set_operand can read them.
  reader.restore(before);
  return std::nullopt;
}

std::optional<ClassContentsItem> RegexParser::parse_class_set_range() {
  const ReaderPosition before = reader.position();
  std::optional<Character> min = parse_class_set_character();
  // A lone character is given back too and read again as an operand. After an error the reader is
  // not restored.
  if (!min || !reader.eat('-')) {
    if (!failed()) reader.restore(before);
    return std::nullopt;
  }
  std::optional<Character> max = parse_class_set_character();
  // In `a--b` the first dash is eaten above, but the second is a syntax character and no upper
  // end. Restoring puts both dashes back for parse_class_subtraction.
  if (!max) {
    if (!failed()) reader.restore(before);
    return std::nullopt;
  }
  const Span covering = Span::merge(min->span, max->span);
  if (max->value < min->value) {
    // The result is empty here just as for "no range", so callers must ask failed() before they
    // try an operand.
    error = regex_character_range_out_of_order("class set", covering);
    return std::nullopt;
  }
  return ClassContentsItem::boxed(ClassContentsItemTag::CharacterClassRange,
                                  make(CharacterClassRange{covering, *min, *max}));
}

std::optional<ClassContentsItem> RegexParser::parse_class_set_operand() {
  const ReaderPosition before = reader.position();
  const std::uint32_t start = reader.offset;
  if (reader.peek_is('[')) {
    RegexNesting nesting(*this, start);
    if (nesting.exceeded()) return std::nullopt;
    reader.advance();
    const bool negative = reader.eat('^');
    // Nested contents choose their own kind, which is how `[[a-z]--[aeiou]]` combines a range with
    // an operator.
    std::optional<ClassContents> contents = parse_class_contents();
    if (!contents) return std::nullopt;
    if (!reader.eat(']')) {
      return fail<ClassContentsItem>(
          regex_unterminated("nested class", span(start, reader.offset)));
    }
    const bool strings = may_contain_strings(*contents);
    // The same rule as for the outer class, reported with a message of its own.
    if (negative && strings) {
      return fail<ClassContentsItem>(regex_invalid_class_operands(span(start, reader.offset)));
    }
    return ClassContentsItem::boxed(ClassContentsItemTag::NestedClass,
                                    make(CharacterClass{span(start, reader.offset), contents->items,
                                                        negative, strings, contents->kind}));
  }
  if (reader.peek_is('\\')) {
    // Tested before the single character below, so that `\d` is taken as a set.
    if (std::optional<CharacterClassEscapeKind> kind = class_escape_kind(reader.peek(1))) {
      reader.advance();
      reader.advance();
      return ClassContentsItem::boxed(
          ClassContentsItemTag::CharacterClassEscape,
          make(CharacterClassEscape{span(start, reader.offset), *kind}));
    }
    // parse_unicode_property_escape starts after the backslash, while the two readings after it
    // need the backslash back, hence the restore.
    reader.advance();
    if (std::optional<UnicodePropertyEscape> property = parse_unicode_property_escape(start)) {
      return ClassContentsItem::boxed(ClassContentsItemTag::UnicodePropertyEscape, make(*property));
    }
    if (failed()) return std::nullopt;
    reader.restore(before);
    if (reader.peek_is("\\q{")) return parse_class_string_disjunction(start);
  }
  std::optional<Character> c = parse_class_set_character();
  // Without an error this means that no operand starts here, and the reader has not moved.
  if (!c) return std::nullopt;
  return ClassContentsItem::boxed(ClassContentsItemTag::Character, make(*c));
}

std::optional<ClassContentsItem> RegexParser::parse_class_string_disjunction(std::uint32_t start) {
  // The caller has already seen `\q{`, so the result is not checked.
  reader.eat("\\q{");
  ArenaVec<ClassString> strings = ArenaVec<ClassString>::make(allocator);
  bool any_strings = false;
  while (true) {
    const std::uint32_t string_start = reader.offset;
    ArenaVec<Character> characters = ArenaVec<Character>::make(allocator);
    while (std::optional<Character> c = parse_class_set_character()) characters.push(*c);
    if (failed()) return std::nullopt;
    // An empty string counts as well: in `\q{a|bc|}` the sizes are 1, 2 and 0, and the last two
    // set the flag.
    const bool not_one = characters.size() != 1;
    any_strings = any_strings || not_one;
    strings.push(ClassString{span(string_start, reader.offset), characters, not_one});
    // `|` and `}` are syntax characters, so the loop above has stopped in front of them. Anything
    // else here, the end of the pattern included, is an error.
    if (reader.eat('|')) continue;
    if (reader.eat('}')) break;
    return fail<ClassContentsItem>(
        regex_unterminated("class string disjunction", span(start, reader.offset)));
  }
  return ClassContentsItem::boxed(
      ClassContentsItemTag::ClassStringDisjunction,
      make(ClassStringDisjunction{span(start, reader.offset), strings, any_strings}));
}

std::optional<ClassContents> RegexParser::parse_class_union(ClassContentsItem first) {
  ClassContents contents{ArenaVec<ClassContentsItem>::make(allocator), ClassContentsKind::Union};
  contents.items.push(first);
  while (true) {
    // Tried first in each round, for the same reason as at the start of the class.
    if (std::optional<ClassContentsItem> range = parse_class_set_range()) {
      contents.items.push(*range);
      continue;
    }
    if (failed()) return std::nullopt;
    if (std::optional<ClassContentsItem> operand = parse_class_set_operand()) {
      contents.items.push(*operand);
      continue;
    }
    if (failed()) return std::nullopt;
    // Whatever stopped the reading is left for the caller, which expects `]`. In `[ab--c]` that is
    // the `--`, so operators cannot be mixed into a union.
    return contents;
  }
}

std::optional<ClassContents> RegexParser::parse_class_subtraction(ClassContentsItem first) {
  ClassContents contents{ArenaVec<ClassContentsItem>::make(allocator),
                         ClassContentsKind::Subtraction};
  // The first item is what the others are taken from, and may_contain_strings relies on it being
  // at the front.
  contents.items.push(first);
  while (!reader.peek_is(']')) {
    // Each further operand needs its own `--`: `[a--b--c]` gives three items. Operands are never
    // ranges, so `[a--b-c]` stops at the single dash.
    if (reader.eat("--")) {
      if (std::optional<ClassContentsItem> operand = parse_class_set_operand()) {
        contents.items.push(*operand);
        continue;
      }
      if (failed()) return std::nullopt;
    }
    // Reached when the operator is missing, as in `[a--bc]`, when no operand follows it, and at
    // the end of the pattern.
    return fail<ClassContents>(
        regex_unexpected_character_inside("class subtraction", span(reader.offset, reader.offset)));
  }
  return contents;
}

std::optional<ClassContents> RegexParser::parse_class_intersection(ClassContentsItem first) {
  ClassContents contents{ArenaVec<ClassContentsItem>::make(allocator),
                         ClassContentsKind::Intersection};
  contents.items.push(first);
  while (!reader.peek_is(']')) {
    if (reader.eat("&&")) {
      // Checked before the operand because a single `&` is a valid character there: `[a&&&b]`
      // would otherwise take the third one as an operand.
      if (reader.peek_is('&')) {
        const std::uint32_t third = take();
        return fail<ClassContents>(
            regex_unexpected_ampersand_in_intersection(span(third, reader.offset)));
      }
      if (std::optional<ClassContentsItem> operand = parse_class_set_operand()) {
        contents.items.push(*operand);
        continue;
      }
      if (failed()) return std::nullopt;
    }
    // As in a subtraction, a missing operator, a missing operand and the end of the pattern all
    // come here.
    return fail<ClassContents>(regex_unexpected_character_inside(
        "class intersection", span(reader.offset, reader.offset)));
  }
  return contents;
}

}  // namespace zyf
