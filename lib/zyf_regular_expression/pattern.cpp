// Disjunctions, alternatives and terms, in the unicode form and in the
// Annex B form (quantifiable lookaheads, extended atoms, legacy back
// references); assertions, groups, group names, quantifiers and atom
// escapes.
#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/regex_parser.h"
#include "zyf_unicode/identifier.h"

namespace zyf {

using namespace regex_diagnostics;

namespace {

// Parses a pattern by recursive descent: a disjunction collects alternatives, an alternative
// collects terms, and a group term comes back to parse_disjunction through parse_group_body. The
// methods share one reader and one convention: an empty result with failed() false means "not
// found here, try the next form", and with failed() true it means an error that must be passed up
// at once. Callers therefore check failed() before trying another form. The group count and group
// names are read here but not filled in here, so they must be known before references are parsed.
bool is_quantifier_start(std::uint32_t c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

// Exact comparison of two runs of decimal digits by their values.
int compare_decimal(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  // With leading zeros gone, more digits means a larger number, and equal lengths compare as text.
  // "007" against "10" becomes "7" against "10" and gives -1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Clamps to the maximum instead of rejecting, so an enormous bound still yields a usable number.
std::uint64_t quantifier_bound(const DecimalDigits& digits) {
  return digits.overflowed || digits.value > MAX_QUANTIFIER_BOUND ? MAX_QUANTIFIER_BOUND
                                                                  : digits.value;
}

}  // namespace

// Stops at the first item that cannot start a term, without consuming it; the caller decides
// whether that item, such as `)`, is acceptable. Empty alternatives are kept: `a|` gives two, the
// second with no terms.
std::optional<Disjunction> RegexParser::parse_disjunction() {
  const std::uint32_t start = reader.offset;
  ArenaVec<Alternative> alternatives = ArenaVec<Alternative>::make(allocator);
  while (true) {
    const std::uint32_t alternative_start = reader.offset;
    ArenaVec<Term> terms = ArenaVec<Term>::make(allocator);
    while (std::optional<Term> term = parse_term()) terms.push(*term);
    // The term loop ends in the same way for a finished alternative and for an error, so the two
    // are told apart here.
    if (failed()) return std::nullopt;
    alternatives.push(Alternative{span(alternative_start, reader.offset), terms});
    if (!reader.eat('|')) break;
  }
  return Disjunction{span(start, reader.offset), alternatives};
}

// Reads one assertion or one atom with its optional quantifier. An empty result without a failure
// marks the end of the alternative.
std::optional<Term> RegexParser::parse_term() {
  const std::uint32_t start = reader.offset;
  std::optional<Term> atom;
  if (std::optional<Term> assertion = parse_assertion()) {
    // Only lookaheads outside unicode mode may be quantified.
    const bool quantifiable =
        !unicode_mode && assertion->tag == TermTag::LookAroundAssertion &&
        (assertion->as<LookAroundAssertion>().kind == LookAroundAssertionKind::Lookahead ||
         assertion->as<LookAroundAssertion>().kind == LookAroundAssertionKind::NegativeLookahead);
    // Returns before looking for a quantifier, so the `*` in `^*` is left for the next term, which
    // has no atom to apply it to and reports an error.
    if (!quantifiable) return assertion;
    atom = assertion;
  } else if (failed()) {
    return std::nullopt;
  } else {
    const std::uint32_t c = reader.peek();
    if (c == '.') {
      reader.advance();
      atom = Term::dot(span(start, reader.offset));
    } else if (c == '\\') {
      reader.advance();
      atom = parse_atom_escape(start);
      if (failed()) return std::nullopt;
      if (!atom) {
        if (unicode_mode) {
          // Nothing else can start at the item after the backslash.
          return fail<Term>(regex_incomplete_pattern(span(reader.offset, reader.offset)));
        }
        // The reader still stands just after the backslash, so when `\c` becomes a literal
        // backslash the `c` is read as the next term. A backslash at the very end of the pattern
        // gets the error.
        if (!reader.peek_is('c')) {
          return fail<Term>(regex_invalid_extended_atom_escape(span(start, reader.offset)));
        }
        // `\c` without a control letter: the backslash stands for itself.
        atom = Term::boxed(TermTag::Character,
                           make(character(start, '\\', CharacterKind::PatternCharacter)));
      }
    } else if (unicode_mode && c != END_OF_ITEMS && !is_syntax_character(c)) {
      reader.advance();
      atom = Term::boxed(TermTag::Character,
                         make(character(start, c, CharacterKind::PatternCharacter)));
    } else {
      // The order matters. Lookarounds were tried by parse_assertion, so `(?<` can now only open a
      // name, and parse_capturing_group gives `(?` back untouched when no `<` follows, which lets
      // parse_ignore_group have it.
      atom = parse_character_class();
      if (!atom && !failed()) atom = parse_capturing_group();
      if (!atom && !failed()) atom = parse_ignore_group();
      if (failed()) return std::nullopt;
      if (!atom && !unicode_mode && c != END_OF_ITEMS) {
        const ReaderPosition before = reader.position();
        // Outside unicode mode a brace is literal unless it forms a complete quantifier: `{2}`
        // with nothing before it is an error, while `{` or `{a` goes on to become an ordinary
        // character.
        if (is_quantifier_start(c) && parse_quantifier()) {
          return fail<Term>(regex_invalid_braced_quantifier(span(start, reader.offset)));
        }
        if (failed()) return std::nullopt;
        reader.restore(before);
        // The listed characters never stand for themselves, so they leave the atom empty; for `)`
        // and `|` that ends the alternative. `{`, `}` and `]` reach the default and become
        // literals.
        switch (c) {
          case '^':
          case '$':
          case '\\':
          case '.':
          case '*':
          case '+':
          case '?':
          case '(':
          case ')':
          case '[':
          case '|':
            break;
          default:
            reader.advance();
            atom = Term::boxed(TermTag::Character,
                               make(character(start, c, CharacterKind::PatternCharacter)));
        }
      }
    }
  }

  // Tried even when there is no atom, so that a quantifier with nothing before it is reported
  // instead of merely ending the alternative.
  std::optional<QuantifierBounds> bounds = parse_quantifier();
  if (failed()) return std::nullopt;
  if (!atom) {
    if (!bounds) return std::nullopt;
    return fail<Term>(
        regex_lone_quantifier(unicode_mode ? "Atom" : "ExtendedAtom", span(start, reader.offset)));
  }
  if (!bounds) return atom;
  return Term::boxed(TermTag::Quantifier, make(Quantifier{span(start, reader.offset), bounds->min,
                                                          bounds->max, *atom, bounds->greedy}));
}

// Runs before any atom is tried, because outside unicode mode parse_character_escape would accept
// `\b` as a plain `b`, and parse_capturing_group would take `(?<=` for the start of a group name.
std::optional<Term> RegexParser::parse_assertion() {
  const std::uint32_t start = reader.offset;
  const auto boundary = [&](BoundaryAssertionKind kind) {
    return Term::boxed(TermTag::BoundaryAssertion,
                       make(BoundaryAssertion{span(start, reader.offset), kind}));
  };
  if (reader.eat('^')) return boundary(BoundaryAssertionKind::Start);
  if (reader.eat('$')) return boundary(BoundaryAssertionKind::End);
  if (reader.eat("\\b")) return boundary(BoundaryAssertionKind::Boundary);
  if (reader.eat("\\B")) return boundary(BoundaryAssertionKind::NegativeBoundary);

  LookAroundAssertionKind kind;
  if (reader.eat("(?=")) {
    kind = LookAroundAssertionKind::Lookahead;
  } else if (reader.eat("(?!")) {
    kind = LookAroundAssertionKind::NegativeLookahead;
  } else if (reader.eat("(?<=")) {
    kind = LookAroundAssertionKind::Lookbehind;
  } else if (reader.eat("(?<!")) {
    kind = LookAroundAssertionKind::NegativeLookbehind;
  } else {
    return std::nullopt;
  }
  std::optional<Disjunction> body = parse_group_body(start, "lookaround assertion");
  if (!body) return std::nullopt;
  return Term::boxed(TermTag::LookAroundAssertion,
                     make(LookAroundAssertion{span(start, reader.offset), *body, kind}));
}

// Shared by all group kinds and called once the opening has been consumed. `open` is the offset of
// the `(`, so an unterminated group is marked from there, and `what` names the kind in that
// message.
std::optional<Disjunction> RegexParser::parse_group_body(std::uint32_t open,
                                                         std::string_view what) {
  // The guard is created and checked before the recursive call and stays in scope during it, which
  // bounds how deeply nested groups can recurse.
  RegexNesting nesting(*this, open);
  if (nesting.exceeded()) return std::nullopt;
  std::optional<Disjunction> body = parse_disjunction();
  if (!body) return std::nullopt;
  if (!reader.eat(')'))
    return fail<Disjunction>(regex_unterminated(what, span(open, reader.offset)));
  return body;
}

std::optional<Term> RegexParser::parse_capturing_group() {
  const ReaderPosition before = reader.position();
  const std::uint32_t start = reader.offset;
  if (!reader.eat('(')) return std::nullopt;
  ArenaStr name = ArenaStr::none();
  if (reader.eat('?')) {
    std::optional<ArenaStr> found = parse_group_name();
    if (!found) {
      // No name after `(?` means this is another kind of group, so the `(?` is handed back. After
      // a real error the position no longer matters.
      if (!failed()) reader.restore(before);
      return std::nullopt;
    }
    name = *found;
  }
  std::optional<Disjunction> body = parse_group_body(start, "capturing group");
  if (!body) return std::nullopt;
  return Term::boxed(TermTag::CapturingGroup,
                     make(CapturingGroup{span(start, reader.offset), name, *body}));
}

// Being the last form tried for `(?`, it treats anything other than valid modifiers and a `:` as
// an error, not as "not found".
std::optional<Term> RegexParser::parse_ignore_group() {
  const std::uint32_t start = reader.offset;
  if (!reader.eat("(?")) return std::nullopt;
  const std::uint32_t letters = reader.offset;
  // For `(?:` the modifiers remain an empty span just before the colon, with no flags set.
  GroupModifiers modifiers{span(letters, letters), 0, 0};
  if (!reader.peek_is(':')) {
    std::uint8_t enabling = 0;
    std::uint8_t disabling = 0;
    bool duplicate = false;
    bool disabling_part = false;
    // The end of the pattern also ends this loop: it is neither a flag nor `-`, so it takes the
    // unknown-modifier branch.
    while (!reader.peek_is(':')) {
      const std::uint32_t c = reader.peek();
      std::uint8_t bit = 0;
      if (c == 'i') bit = GroupModifierFlags::I;
      if (c == 'm') bit = GroupModifierFlags::M;
      if (c == 's') bit = GroupModifierFlags::S;
      if (bit != 0) {
        std::uint8_t& set = disabling_part ? disabling : enabling;
        // Only noted for now, so that the error can cover all the letters and an unknown letter
        // further on is reported first. Each side of the `-` has its own set: `ii` is a duplicate,
        // while `i-i` is caught below as a conflict.
        if ((set & bit) != 0) duplicate = true;
        set = static_cast<std::uint8_t>(set | bit);
      } else if (c == '-' && !disabling_part) {
        // A second `-` fails the condition above and counts as an unknown modifier.
        disabling_part = true;
      } else {
        return fail<Term>(regex_unknown_modifiers(span(letters, reader.offset)));
      }
      reader.advance();
    }
    const Span letters_span = span(letters, reader.offset);
    if (duplicate) return fail<Term>(regex_duplicated_modifier(letters_span));
    // Catches a lone `-`, as in `(?-:a)`. One side alone may be empty, so `(?-i:a)` passes.
    if (enabling == 0 && disabling == 0) return fail<Term>(regex_empty_modifiers(letters_span));
    if ((enabling & disabling) != 0) return fail<Term>(regex_invalid_modifiers(letters_span));
    modifiers = GroupModifiers{letters_span, enabling, disabling};
  }
  reader.advance();  // the `:`
  std::optional<Disjunction> body = parse_group_body(start, "ignore group");
  if (!body) return std::nullopt;
  return Term::boxed(TermTag::IgnoreGroup,
                     make(IgnoreGroup{span(start, reader.offset), modifiers, *body}));
}

// One character of a group name: its value; not found (the name ends
// there, `first` false) or an error.
std::optional<std::uint32_t> RegexParser::parse_group_name_character(bool first,
                                                                     std::uint32_t name_start,
                                                                     std::uint32_t opening) {
  // The first character has the stricter rule, so a digit may continue a name but not begin one.
  const auto allowed = [first](std::uint32_t c) {
    return first ? is_identifier_start(c) : is_identifier_part(c);
  };
  const std::uint32_t start = reader.offset;
  const std::uint32_t c = reader.peek();
  if (c == '\\') {
    reader.advance();
    std::optional<std::uint32_t> value;
    // Passing true allows braces and surrogate pairs in names even outside unicode mode. Any other
    // escape leaves the value empty and is an error.
    if (reader.peek_is('u')) value = parse_unicode_escape(true);
    if (failed()) return std::nullopt;
    if (!value || !allowed(*value)) {
      return fail<std::uint32_t>(
          regex_invalid_unicode_escape_sequence(span(first ? name_start : start, reader.offset)));
    }
    return value;
  }
  // Outside unicode mode a character above 0xFFFF arrives as two items, which must be joined
  // before the identifier test: 0xD835 and 0xDC9C make 0x1D49C.
  if (!unicode_mode && is_high_surrogate(c) && is_low_surrogate(reader.peek(1))) {
    const std::uint32_t combined = combine_surrogates(c, reader.peek(1));
    reader.advance();
    reader.advance();
    if (!allowed(combined)) {
      return fail<std::uint32_t>(regex_invalid_surrogate_pair(span(start, reader.offset)));
    }
    return combined;
  }
  if (c != END_OF_ITEMS && allowed(c)) {
    reader.advance();
    return c;
  }
  // A name needs at least one character, so `<>` fails here. Later on, an unsuitable character
  // simply ends the name, and parse_group_name then expects `>`.
  if (first) {
    return fail<std::uint32_t>(
        regex_unterminated("capturing group name", span(opening, name_start)));
  }
  return std::nullopt;
}

// Gives an empty result without a failure only when there is no `<`, and then nothing has been
// consumed. Once the `<` is read, every problem is an error.
std::optional<ArenaStr> RegexParser::parse_group_name() {
  const std::uint32_t opening = reader.offset;
  if (!reader.eat('<')) return std::nullopt;
  const std::uint32_t name_start = reader.offset;
  if (!parse_group_name_character(true, name_start, opening)) return std::nullopt;
  // The loop only validates and advances; the decoded values are dropped because the name is taken
  // from the source text below.
  while (parse_group_name_character(false, name_start, opening)) {
  }
  if (failed()) return std::nullopt;
  const std::uint32_t name_end = reader.offset;
  if (!reader.eat('>')) {
    return fail<ArenaStr>(regex_unterminated("capturing group name", span(opening, reader.offset)));
  }
  // Escapes in the name stay as written, which is why looking up a reference goes through
  // group_name_key and not through the raw text.
  return ArenaStr::from_source(reader.slice(name_start, name_end));
}

std::optional<DecimalDigits> RegexParser::parse_decimal_digits() {
  const std::uint32_t start = reader.offset;
  std::uint64_t value = 0;
  bool overflowed = false;
  while (is_decimal_digit(reader.peek())) {
    const std::uint32_t digit = reader.peek() - '0';
    // Once saturated, the value overflows again on each further digit and so stays at the maximum.
    // The remaining digits are still consumed, and the digit text is kept for exact comparison.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, digit, &value)) {
      overflowed = true;
      value = UINT64_MAX;
    }
    reader.advance();
  }
  if (reader.offset == start) return std::nullopt;
  return DecimalDigits{value, overflowed, reader.slice(start, reader.offset)};
}

// Apart from bounds in the wrong order, a malformed brace is not an error here: the reader goes
// back to the `{` and the caller decides what it means.
std::optional<QuantifierBounds> RegexParser::parse_quantifier() {
  const ReaderPosition before = reader.position();
  const std::uint32_t start = reader.offset;
  // The defaults describe a greedy `*`, and each other form changes only what differs.
  QuantifierBounds bounds{0, Quantifier::UNBOUNDED, true};
  if (reader.eat('*')) {
  } else if (reader.eat('+')) {
    bounds.min = 1;
  } else if (reader.eat('?')) {
    bounds.max = 1;
  } else if (reader.eat('{')) {
    std::optional<DecimalDigits> min = parse_decimal_digits();
    if (!min) {
      reader.restore(before);
      return std::nullopt;
    }
    // `{3}` keeps the minimum as its maximum. `{3,}` leaves the maximum empty, which later becomes
    // unbounded, and `{3,5}` replaces it.
    std::optional<DecimalDigits> max = min;
    if (reader.eat(',')) {
      max = parse_decimal_digits();
      if (!max && !reader.peek_is('}')) {
        reader.restore(before);
        return std::nullopt;
      }
    }
    if (!reader.eat('}')) {
      reader.restore(before);
      return std::nullopt;
    }
    // Bounds of any size are valid; they are compared exactly and kept
    // saturated at the largest bound an engine can use.
    if (max && compare_decimal(max->text, min->text) < 0) {
      // The check uses the digit text because two huge bounds could saturate to the same number
      // and hide a wrong order. `{3,2}` ends up here.
      return fail<QuantifierBounds>(
          regex_braced_quantifier_out_of_order(span(start, reader.offset)));
    }
    bounds.min = quantifier_bound(*min);
    bounds.max = max ? quantifier_bound(*max) : Quantifier::UNBOUNDED;
  } else {
    return std::nullopt;
  }
  if (reader.eat('?')) bounds.greedy = false;
  return bounds;
}

// Tries back references, class escapes, property escapes, character escapes and lastly `\k`. The
// character escapes come late because outside unicode mode they accept almost any item, including
// the `d` of `\d`.
std::optional<Term> RegexParser::parse_atom_escape(std::uint32_t backslash) {
  const ReaderPosition after_backslash = reader.position();
  // A back reference starts with 1 to 9; `\0` and what follows it are
  // character escapes.
  const std::uint32_t c = reader.peek();
  if (c >= '1' && c <= '9') {
    const std::uint32_t digits_start = reader.offset;
    // Dereferencing is valid because the current item is known to be a digit, so at least one will
    // be read.
    const DecimalDigits digits = *parse_decimal_digits();
    if (unicode_mode) {
      // Checked before the group count, since an overflowed value is only the saturated maximum
      // and not the number that was written.
      if (digits.overflowed) {
        return fail<Term>(
            regex_too_large_number_in_digits("decimal", span(digits_start, reader.offset)));
      }
      if (digits.value > capturing_group_count) {
        return fail<Term>(
            regex_invalid_indexed_reference(capturing_group_count, span(backslash, reader.offset)));
      }
    }
    // The comparison also ensures that the value fits the 32-bit index. With no groups, `\12`
    // fails it and is read again as octal, 1 * 8 + 2 = 10, while `\8` becomes a plain `8`.
    if (!digits.overflowed && digits.value <= capturing_group_count) {
      return Term::boxed(TermTag::IndexedReference,
                         make(IndexedReference{span(backslash, reader.offset),
                                               static_cast<std::uint32_t>(digits.value)}));
    }
    // Outside unicode mode a number past the groups is a legacy octal or an
    // identity escape.
    reader.restore(after_backslash);
  }

  CharacterClassEscapeKind kind;
  bool class_escape = true;
  switch (c) {
    case 'd':
      kind = CharacterClassEscapeKind::D;
      break;
    case 'D':
      kind = CharacterClassEscapeKind::NegativeD;
      break;
    case 's':
      kind = CharacterClassEscapeKind::S;
      break;
    case 'S':
      kind = CharacterClassEscapeKind::NegativeS;
      break;
    case 'w':
      kind = CharacterClassEscapeKind::W;
      break;
    case 'W':
      kind = CharacterClassEscapeKind::NegativeW;
      break;
    default:
      class_escape = false;
      kind = CharacterClassEscapeKind::D;
  }
  if (class_escape) {
    reader.advance();
    return Term::boxed(TermTag::CharacterClassEscape,
                       make(CharacterClassEscape{span(backslash, reader.offset), kind}));
  }

  // Must come before the character escapes, which outside unicode mode would take `\p` as a plain
  // `p`.
  if (std::optional<UnicodePropertyEscape> property = parse_unicode_property_escape(backslash)) {
    return Term::boxed(TermTag::UnicodePropertyEscape, make(*property));
  }
  if (failed()) return std::nullopt;
  if (std::optional<Character> escaped = parse_character_escape(backslash)) {
    return Term::boxed(TermTag::Character, make(*escaped));
  }
  if (failed()) return std::nullopt;

  // Outside unicode mode a pattern without named groups never gets here with `\k`, because the
  // character escape has already read it as a plain `k`.
  if (named_capture_groups && reader.eat('k')) {
    std::optional<ArenaStr> name = parse_group_name();
    if (failed()) return std::nullopt;
    // parse_group_name found no `<`, so the reference has no name at all; a malformed name has
    // already returned above.
    if (!name) return fail<Term>(regex_empty_group_specifier(span(backslash, reader.offset)));
    if (!group_names.contains(group_name_key(name->view()))) {
      return fail<Term>(
          regex_invalid_named_reference(group_names_in_order, span(backslash, reader.offset)));
    }
    return Term::boxed(TermTag::NamedReference,
                       make(NamedReference{span(backslash, reader.offset), *name}));
  }
  return std::nullopt;
}

}  // namespace zyf
