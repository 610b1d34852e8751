// The state of one pattern parse and its grammar routines, spread over
// pattern.cpp (pre-scan, disjunctions, terms, groups, quantifiers),
// escape.cpp, character_class.cpp and property.cpp. Every routine has three
// outcomes: found (a value), not found (an empty optional, with the reader
// where it started) or an error (an empty optional with `error` set), which
// ends the whole parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "absl/container/flat_hash_set.h"
#include "zyf_allocator/allocator.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_regular_expression/pattern.h"
#include "zyf_regular_expression/reader.h"

namespace zyf {

// A run of decimal digits: its value (saturated at UINT64_MAX) and its text.
struct DecimalDigits {
  std::uint64_t value;
  bool overflowed;
  std::string_view text;
};

struct QuantifierBounds {
  std::uint64_t min;
  std::uint64_t max;  // Quantifier::UNBOUNDED when there is none
  bool greedy;
};

struct ClassContents {
  ArenaVec<ClassContentsItem> items;
  ClassContentsKind kind;
};

class RegexParser {
 public:
  RegexParser(Reader reader, Allocator& allocator, bool unicode_mode, bool unicode_sets_mode,
              std::uint32_t span_offset);

  std::optional<Pattern> parse_pattern();

  std::optional<ZyfDiagnostic> error;

 private:
  friend class RegexNesting;

  // ---- pattern.cpp ----------------------------------------------------------
  bool scan_capturing_groups();
  std::optional<Disjunction> parse_disjunction();
  std::optional<Term> parse_term();
  std::optional<Term> parse_assertion();
  [[gnu::noinline]] std::optional<Term> parse_atom_escape(std::uint32_t backslash);
  std::optional<Term> parse_capturing_group();
  std::optional<Term> parse_ignore_group();
  [[gnu::noinline]] std::optional<ArenaStr> parse_group_name();
  std::optional<std::uint32_t> parse_group_name_character(bool first, std::uint32_t name_start,
                                                          std::uint32_t opening);
  [[gnu::noinline]] std::optional<QuantifierBounds> parse_quantifier();
  [[gnu::noinline]] std::optional<DecimalDigits> parse_decimal_digits();
  // Wraps `body` of a group or lookaround: the disjunction up to `)`.
  std::optional<Disjunction> parse_group_body(std::uint32_t open, std::string_view what);

  // ---- escape.cpp -----------------------------------------------------------
  [[gnu::noinline]] std::optional<Character> parse_character_escape(std::uint32_t backslash);
  [[gnu::noinline]] std::optional<std::uint32_t> parse_unicode_escape(bool unicode_forms);

  // ---- character_class.cpp --------------------------------------------------
  std::optional<Term> parse_character_class();
  std::optional<ClassContents> parse_class_contents();
  [[gnu::noinline]] std::optional<ClassContentsItem> parse_class_atom();
  [[gnu::noinline]] std::optional<ClassContentsItem> parse_class_set_range();
  std::optional<ClassContents> parse_class_union(ClassContentsItem first);
  std::optional<ClassContents> parse_class_subtraction(ClassContentsItem first);
  std::optional<ClassContents> parse_class_intersection(ClassContentsItem first);
  std::optional<ClassContentsItem> parse_class_set_operand();
  [[gnu::noinline]] std::optional<Character> parse_class_set_character();
  [[gnu::noinline]] std::optional<ClassContentsItem> parse_class_string_disjunction(
      std::uint32_t start);

  // ---- property.cpp ---------------------------------------------------------
  [[gnu::noinline]] std::optional<UnicodePropertyEscape> parse_unicode_property_escape(
      std::uint32_t backslash);
  std::optional<std::string_view> parse_property_text();

  // ---- shared ---------------------------------------------------------------
  Span span(std::uint32_t start, std::uint32_t end) const {
    return Span{start + span_offset, end + span_offset};
  }
  template <class T = bool>
  std::optional<T> fail(ZyfDiagnostic diagnostic) {
    error = std::move(diagnostic);
    return std::nullopt;
  }
  bool failed() const { return error.has_value(); }
  template <class T>
  T* make(const T& node) {
    return allocator.alloc_value(node);
  }
  Character character(std::uint32_t start, std::uint32_t value, CharacterKind kind) const {
    return Character{span(start, reader.offset), value, kind};
  }
  // Consumes one item; returns the offset it started at.
  std::uint32_t take() {
    const std::uint32_t start = reader.offset;
    reader.advance();
    return start;
  }
  // The name a group or reference is known by: its text with the `\u`
  // escapes decoded, so that `a` and `\u0061` are one name.
  static std::string group_name_key(std::string_view written);

  Reader reader;
  Allocator& allocator;
  // The decoded names of the capturing groups, and their written forms in
  // order of first appearance (for the help of a bad `\k<...>`).
  absl::flat_hash_set<std::string> group_names;
  std::vector<std::string_view> group_names_in_order;
  std::uint32_t capturing_group_count = 0;
  bool unicode_mode;
  bool unicode_sets_mode;
  bool named_capture_groups = false;
  std::uint32_t span_offset;
  std::uint32_t depth = 0;
};

// One level of groups, lookarounds or classes while it lives; past
// MAX_PATTERN_NESTING_DEPTH it records the nesting error at `open`.
class RegexNesting {
 public:
  RegexNesting(RegexParser& parser, std::uint32_t open);
  ~RegexNesting() { --parser_.depth; }
  RegexNesting(const RegexNesting&) = delete;
  RegexNesting& operator=(const RegexNesting&) = delete;
  bool exceeded() const { return exceeded_; }

 private:
  RegexParser& parser_;
  bool exceeded_;
};

// Code-point classes of the pattern grammar.
inline bool is_decimal_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }
inline bool is_octal_digit(std::uint32_t c) { return c >= '0' && c <= '7'; }
inline bool is_ascii_letter(std::uint32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline int hex_value(std::uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return static_cast<int>((c | 0x20) - 'a' + 10);
  return -1;
}
inline bool is_high_surrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool is_low_surrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline std::uint32_t combine_surrogates(std::uint32_t high, std::uint32_t low) {
  return (high - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
}
// ^ $ \ . * + ? ( ) [ ] { } |
inline bool is_syntax_character(std::uint32_t c) {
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
    case ']':
    case '{':
    case '}':
    case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace zyf
