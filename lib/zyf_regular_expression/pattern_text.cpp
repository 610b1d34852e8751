// The one-line text of a pattern tree.
#include "zyf_regular_expression/pattern_text.h"

#include <cstdio>

namespace zyf {

namespace {

// Renders a pattern tree as one line of text by a recursive walk that appends to a single string.
// The function at the end creates that string, hands the root disjunction to the walker and adds
// the pattern's own span last. Terms dispatch on their tag, and group bodies come back to the
// disjunction step, so recursion follows the nesting of the tree. Output is append-only, so a
// node's span goes in once its text is complete. The tables are indexed by the enum values of the
// header and must keep their order.
constexpr const char* CHARACTER_KINDS[] = {
    "ControlLetter", "Hex",          "IdentityEscape", "Null", "LegacyOctal1",
    "LegacyOctal2",  "LegacyOctal3", "ControlEscape",  "",     "UnicodeEscape",
};
constexpr const char* BOUNDARIES[] = {"^", "$", "\\b", "\\B"};
constexpr const char* LOOKAROUNDS[] = {"(?=", "(?!", "(?<=", "(?<!"};
constexpr const char* CLASS_ESCAPES[] = {"\\d", "\\D", "\\s", "\\S", "\\w", "\\W"};
// The trailing space sets the operator off from the first item, so an intersection of `a` and `b`
// reads `[&& 'a' 'b']`.
constexpr const char* CLASS_KINDS[] = {"", "&& ", "-- "};

// `@start..end`, appended piece by piece: a text built with `+` on a
// temporary trips g++ 12's overlap warning at -O3.
void append_span(std::string& out, Span span) {
  out += '@';
  out += std::to_string(span.start);
  out += "..";
  out += std::to_string(span.end);
}

// Holds a reference to the caller's string, which must outlive the walker.
class PatternText {
 public:
  PatternText(std::string& out, bool spans) : out_(out), spans_(spans) {}

  // With spans on, a lone `a` at the top is followed by four of them: the character's, the
  // alternative's, the disjunction's and the pattern's.
  void disjunction(const Disjunction& d) {
    for (std::uint32_t i = 0; i < d.body.size(); ++i) {
      if (i != 0) out_ += " | ";
      const Alternative& alternative = d.body[i];
      for (std::uint32_t j = 0; j < alternative.body.size(); ++j) {
        if (j != 0) out_ += ' ';
        term(alternative.body[j]);
      }
      // Keeps an empty branch visible: `a||b` gives `'a' | <empty> | 'b'`.
      if (alternative.body.empty()) out_ += "<empty>";
      at(alternative.span);
    }
    at(d.span);
  }

  void character(const Character& c) {
    const auto kind = static_cast<std::size_t>(c.kind);
    // A character written as itself gets no prefix; its empty table slot only keeps UnicodeEscape
    // at index 9.
    if (c.kind != CharacterKind::PatternCharacter && kind < std::size(CHARACTER_KINDS)) {
      out_ += CHARACTER_KINDS[kind];
      out_ += ':';
    }
    // Printable ASCII is quoted. Space and the quote itself would be hard to read that way, so
    // they become U+0020 and U+0027.
    if (c.value >= 0x21 && c.value < 0x7F && c.value != '\'') {
      out_ += '\'';
      out_ += static_cast<char>(c.value);
      out_ += '\'';
    } else {
      char text[16];
      // Four digits is a minimum width: 0xE9 gives U+00E9 and 0x1F600 gives U+1F600. Even eight
      // digits fit the buffer.
      std::snprintf(text, sizeof text, "U+%04X", c.value);
      out_ += text;
    }
    at(c.span);
  }

  // Each case returns, so the text after the switch appears only for a tag outside the enum.
  void term(const Term& t) {
    switch (t.tag) {
      case TermTag::BoundaryAssertion: {
        const auto& node = t.as<BoundaryAssertion>();
        // The mask keeps the index within the four entries.
        out_ += BOUNDARIES[static_cast<std::size_t>(node.kind) & 3];
        return at(node.span);
      }
      case TermTag::LookAroundAssertion: {
        const auto& node = t.as<LookAroundAssertion>();
        out_ += LOOKAROUNDS[static_cast<std::size_t>(node.kind) & 3];
        return group(node.body, node.span);
      }
      case TermTag::Quantifier: {
        const auto& node = t.as<Quantifier>();
        // The operand comes first, with its own span, then the bounds. A lazy quantifier with min
        // 1 and no max ends in `{1,}?`.
        term(node.body);
        out_ += '{';
        out_ += std::to_string(node.min);
        out_ += ',';
        if (node.has_max()) out_ += std::to_string(node.max);
        out_ += '}';
        if (!node.greedy) out_ += '?';
        return at(node.span);
      }
      case TermTag::Character:
        return character(t.as<Character>());
      case TermTag::Dot:
        out_ += '.';
        // A dot has no boxed node; its span sits in the term itself, where other terms keep their
        // pointer.
        return at(t.dot_span);
      case TermTag::CharacterClassEscape:
        return class_escape(t.as<CharacterClassEscape>());
      case TermTag::UnicodePropertyEscape:
        return property(t.as<UnicodePropertyEscape>());
      case TermTag::CharacterClass:
        return character_class(t.as<CharacterClass>());
      case TermTag::CapturingGroup: {
        const auto& node = t.as<CapturingGroup>();
        out_ += '(';
        if (!node.name.is_absent()) {
          out_ += "?<";
          out_ += node.name.view();
          out_ += '>';
        }
        return group(node.body, node.span);
      }
      case TermTag::IgnoreGroup: {
        const auto& node = t.as<IgnoreGroup>();
        out_ += "(?";
        if (!node.modifiers.is_absent()) {
          modifier_letters(node.modifiers.enabling);
          if (node.modifiers.disabling != 0) {
            out_ += '-';
            modifier_letters(node.modifiers.disabling);
          }
          at(node.modifiers.span);
        }
        out_ += ':';
        return group(node.body, node.span);
      }
      case TermTag::IndexedReference: {
        const auto& node = t.as<IndexedReference>();
        out_ += '\\';
        out_ += std::to_string(node.index);
        return at(node.span);
      }
      case TermTag::NamedReference: {
        const auto& node = t.as<NamedReference>();
        out_ += "\\k<";
        out_ += node.name.view();
        out_ += '>';
        return at(node.span);
      }
    }
    out_ += "<bad term>";
  }

 private:
  void at(Span span) {
    if (spans_) append_span(out_, span);
  }

  // Finishes a group whose opening text the caller has already written. The group's span follows
  // the parenthesis, after the span of the body.
  void group(const Disjunction& body, Span span) {
    disjunction(body);
    out_ += ')';
    at(span);
  }

  // Letters come out in the fixed order i, m, s, whatever order the source used: bits 0x05 give
  // `is`.
  void modifier_letters(std::uint8_t bits) {
    if (bits & GroupModifierFlags::I) out_ += 'i';
    if (bits & GroupModifierFlags::M) out_ += 'm';
    if (bits & GroupModifierFlags::S) out_ += 's';
  }

  void class_escape(const CharacterClassEscape& node) {
    out_ += CLASS_ESCAPES[static_cast<std::size_t>(node.kind) % 6];
    at(node.span);
  }

  void property(const UnicodePropertyEscape& node) {
    out_ += node.negative ? "\\P{" : "\\p{";
    out_ += node.name.view();
    // A lone general category was stored under its long name, so `\p{L}` prints as
    // `\p{General_Category=L}`, while `\p{gc=L}` keeps `gc`.
    if (!node.value.is_absent()) {
      out_ += '=';
      out_ += node.value.view();
    }
    out_ += '}';
    if (node.strings) out_ += "strings";
    at(node.span);
  }

  void character_class(const CharacterClass& node) {
    // Negation precedes the operator, so a negated subtraction starts with `[^-- `.
    out_ += node.negative ? "[^" : "[";
    out_ += CLASS_KINDS[static_cast<std::size_t>(node.kind) % 3];
    for (std::uint32_t i = 0; i < node.body.size(); ++i) {
      if (i != 0) out_ += ' ';
      class_item(node.body[i]);
    }
    out_ += ']';
    if (node.strings) out_ += "strings";
    at(node.span);
  }

  // A nested class goes back through character_class, so brackets nest as deeply as the tree does.
  void class_item(const ClassContentsItem& item) {
    switch (item.tag) {
      case ClassContentsItemTag::CharacterClassRange: {
        const auto& node = item.as<CharacterClassRange>();
        character(node.min);
        out_ += '-';
        character(node.max);
        return at(node.span);
      }
      case ClassContentsItemTag::CharacterClassEscape:
        return class_escape(item.as<CharacterClassEscape>());
      case ClassContentsItemTag::UnicodePropertyEscape:
        return property(item.as<UnicodePropertyEscape>());
      case ClassContentsItemTag::Character:
        return character(item.as<Character>());
      case ClassContentsItemTag::NestedClass:
        return character_class(item.as<CharacterClass>());
      case ClassContentsItemTag::ClassStringDisjunction: {
        const auto& node = item.as<ClassStringDisjunction>();
        out_ += "\\q{";
        // An empty string gets no marker here: `\q{a|}` prints as `\q{'a'|}`.
        for (std::uint32_t i = 0; i < node.body.size(); ++i) {
          if (i != 0) out_ += '|';
          const ClassString& string = node.body[i];
          for (std::uint32_t j = 0; j < string.body.size(); ++j) {
            if (j != 0) out_ += ' ';
            character(string.body[j]);
          }
          at(string.span);
        }
        out_ += '}';
        if (node.strings) out_ += "strings";
        return at(node.span);
      }
    }
    out_ += "<bad class item>";
  }

  std::string& out_;
  bool spans_;
};

}  // namespace

std::string pattern_to_string(const Pattern& pattern, bool spans) {
  std::string out;
  PatternText text(out, spans);
  text.disjunction(pattern.body);
  if (spans) append_span(out, pattern.span);
  return out;
}

}  // namespace zyf
