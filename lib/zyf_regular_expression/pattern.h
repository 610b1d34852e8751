// The tree of a parsed regular-expression pattern, in the parse's arena.
// Every node starts with its span; the layouts are fixed (the `Pattern`
// root is what a RegExpLiteral boxes) and checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zyf_allocator/arena_box.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_allocator/arena_vec.h"
#include "zyf_span/span.h"

namespace zyf {

enum class TermTag : std::uint8_t {
  BoundaryAssertion = 0,
  LookAroundAssertion = 1,
  Quantifier = 2,
  Character = 3,
  Dot = 4,
  CharacterClassEscape = 5,
  UnicodePropertyEscape = 6,
  CharacterClass = 7,
  CapturingGroup = 8,
  IgnoreGroup = 9,
  IndexedReference = 10,
  NamedReference = 11,
};

// A tag and one word: a box of the node, or for `Dot` the dot's span itself.
struct alignas(8) Term {
  TermTag tag;
  std::uint8_t pad_1_[7] = {};
  union {
    void* box;
    Span dot_span;
  };

  template <class Node>
  static Term boxed(TermTag tag, Node* node) {
    Term term;
    term.tag = tag;
    term.box = node;
    return term;
  }
  static Term dot(Span span) {
    Term term;
    term.tag = TermTag::Dot;
    term.box = nullptr;
    term.dot_span = span;
    return term;
  }
  template <class Node>
  Node& as() const {
    return *static_cast<Node*>(box);
  }
};

enum class ClassContentsItemTag : std::uint8_t {
  CharacterClassRange = 0,
  CharacterClassEscape = 1,
  UnicodePropertyEscape = 2,
  Character = 3,
  NestedClass = 4,  // a CharacterClass
  ClassStringDisjunction = 5,
};

struct alignas(8) ClassContentsItem {
  ClassContentsItemTag tag;
  std::uint8_t pad_1_[7] = {};
  void* box;

  template <class Node>
  static ClassContentsItem boxed(ClassContentsItemTag tag, Node* node) {
    return ClassContentsItem{tag, {}, node};
  }
  template <class Node>
  Node& as() const {
    return *static_cast<Node*>(box);
  }
};

struct alignas(8) Alternative {
  Span span;
  ArenaVec<Term> body;  // possibly empty
};

struct alignas(8) Disjunction {
  Span span;
  ArenaVec<Alternative> body;  // one per `|`-separated branch; never empty
};

struct alignas(8) Pattern {
  Span span;
  Disjunction body;
};

enum class BoundaryAssertionKind : std::uint8_t {
  Start = 0,
  End = 1,
  Boundary = 2,
  NegativeBoundary = 3
};
enum class LookAroundAssertionKind : std::uint8_t {
  Lookahead = 0,
  NegativeLookahead = 1,
  Lookbehind = 2,
  NegativeLookbehind = 3,
};
// `\d` `\D` `\s` `\S` `\w` `\W`, in that order.
enum class CharacterClassEscapeKind : std::uint8_t {
  D = 0,
  NegativeD = 1,
  S = 2,
  NegativeS = 3,
  W = 4,
  NegativeW = 5
};

// The form in which a character was written.
enum class CharacterKind : std::uint8_t {
  ControlLetter = 0,   // `\c` and an ASCII letter
  HexEscape = 1,       // `\x` and two hex digits
  IdentityEscape = 2,  // a backslash and the character itself
  NullEscape = 3,      // `\0`
  LegacyOctal1 = 4,    // a backslash and one, two or three octal digits
  LegacyOctal2 = 5,
  LegacyOctal3 = 6,
  ControlEscape = 7,     // `\f` `\n` `\r` `\t` `\v`; in classes `\b` and `\-`
  PatternCharacter = 8,  // written as itself
  UnicodeEscape = 9,     // the `\u` forms
};

enum class ClassContentsKind : std::uint8_t { Union = 0, Intersection = 1, Subtraction = 2 };

// Bits of GroupModifiers::enabling and ::disabling.
struct GroupModifierFlags {
  static constexpr std::uint8_t I = 0x01;
  static constexpr std::uint8_t M = 0x02;
  static constexpr std::uint8_t S = 0x04;
};

struct alignas(8) BoundaryAssertion {
  Span span;
  BoundaryAssertionKind kind;
};

struct alignas(8) LookAroundAssertion {
  Span span;
  Disjunction body;
  LookAroundAssertionKind kind;
};

// The largest quantifier bound kept; larger bounds in the source are stored
// as this value (they repeat beyond any string an engine can match anyway).
inline constexpr std::uint64_t MAX_QUANTIFIER_BOUND = 9007199254740991ull;  // 2^53 - 1

struct alignas(8) Quantifier {
  // `max` of a quantifier without an upper bound.
  static constexpr std::uint64_t UNBOUNDED = UINT64_MAX;

  Span span;
  std::uint64_t min;
  std::uint64_t max;  // UNBOUNDED when absent
  Term body;
  bool greedy;

  bool has_max() const { return max != UNBOUNDED; }
};

struct alignas(8) Character {
  Span span;
  std::uint32_t value;  // a scalar value, or a surrogate code unit
  CharacterKind kind;
};

struct alignas(8) CharacterClassEscape {
  Span span;
  CharacterClassEscapeKind kind;
};

struct alignas(8) UnicodePropertyEscape {
  Span span;
  ArenaStr name;
  ArenaStr value;  // absent for binary properties and properties of strings
  bool negative;   // `\P`
  bool strings;    // a property of strings
};

struct alignas(8) CharacterClass {
  Span span;
  ArenaVec<ClassContentsItem> body;
  bool negative;  // `[^`
  bool strings;   // the class may match strings of other than one character
  ClassContentsKind kind;
};

struct alignas(8) CapturingGroup {
  Span span;
  ArenaStr name;  // absent for an unnamed group; as written, escapes kept
  Disjunction body;
};

// Absent (no modifiers) when both bit sets are empty: a group with modifiers
// always enables or disables at least one.
struct alignas(4) GroupModifiers {
  Span span;  // the letters, from after `(?` to before `:`
  std::uint8_t enabling;
  std::uint8_t disabling;

  bool is_absent() const { return enabling == 0 && disabling == 0; }
};

struct alignas(8) IgnoreGroup {
  Span span;
  GroupModifiers modifiers;
  Disjunction body;
};

struct alignas(8) IndexedReference {
  Span span;
  std::uint32_t index;
};

struct alignas(8) NamedReference {
  Span span;
  ArenaStr name;  // as written
};

struct alignas(8) CharacterClassRange {
  Span span;
  Character min;
  Character max;
};

struct alignas(8) ClassString {
  Span span;
  ArenaVec<Character> body;
  bool strings;  // not exactly one character
};

struct alignas(8) ClassStringDisjunction {
  Span span;
  ArenaVec<ClassString> body;
  bool strings;  // one of the strings is not exactly one character
};

static_assert(sizeof(Alternative) == 32 && offsetof(Alternative, body) == 8);
static_assert(sizeof(Disjunction) == 32 && offsetof(Disjunction, body) == 8);
static_assert(sizeof(Pattern) == 40 && offsetof(Pattern, body) == 8);
static_assert(sizeof(Term) == 16 && offsetof(Term, box) == 8 && offsetof(Term, dot_span) == 8);
static_assert(sizeof(BoundaryAssertion) == 16 && offsetof(BoundaryAssertion, kind) == 8);
static_assert(sizeof(LookAroundAssertion) == 48 && offsetof(LookAroundAssertion, body) == 8 &&
              offsetof(LookAroundAssertion, kind) == 40);
static_assert(sizeof(Quantifier) == 48 && offsetof(Quantifier, min) == 8 &&
              offsetof(Quantifier, max) == 16 && offsetof(Quantifier, body) == 24 &&
              offsetof(Quantifier, greedy) == 40);
static_assert(sizeof(Character) == 16 && offsetof(Character, value) == 8 &&
              offsetof(Character, kind) == 12);
static_assert(sizeof(CharacterClassEscape) == 16 && offsetof(CharacterClassEscape, kind) == 8);
static_assert(sizeof(UnicodePropertyEscape) == 48 && offsetof(UnicodePropertyEscape, name) == 8 &&
              offsetof(UnicodePropertyEscape, value) == 24 &&
              offsetof(UnicodePropertyEscape, negative) == 40 &&
              offsetof(UnicodePropertyEscape, strings) == 41);
static_assert(sizeof(CharacterClass) == 40 && offsetof(CharacterClass, body) == 8 &&
              offsetof(CharacterClass, negative) == 32 && offsetof(CharacterClass, strings) == 33 &&
              offsetof(CharacterClass, kind) == 34);
static_assert(sizeof(CapturingGroup) == 56 && offsetof(CapturingGroup, name) == 8 &&
              offsetof(CapturingGroup, body) == 24);
static_assert(sizeof(GroupModifiers) == 12 && offsetof(GroupModifiers, enabling) == 8 &&
              offsetof(GroupModifiers, disabling) == 9);
static_assert(sizeof(IgnoreGroup) == 56 && offsetof(IgnoreGroup, modifiers) == 8 &&
              offsetof(IgnoreGroup, body) == 24);
static_assert(sizeof(IndexedReference) == 16 && offsetof(IndexedReference, index) == 8);
static_assert(sizeof(NamedReference) == 24 && offsetof(NamedReference, name) == 8);
static_assert(sizeof(CharacterClassRange) == 40 && offsetof(CharacterClassRange, min) == 8 &&
              offsetof(CharacterClassRange, max) == 24);
static_assert(sizeof(ClassString) == 40 && offsetof(ClassString, body) == 8 &&
              offsetof(ClassString, strings) == 32);
static_assert(sizeof(ClassStringDisjunction) == 40 && offsetof(ClassStringDisjunction, body) == 8 &&
              offsetof(ClassStringDisjunction, strings) == 32);
static_assert(sizeof(ClassContentsItem) == 16 && offsetof(ClassContentsItem, box) == 8);

}  // namespace zyf
