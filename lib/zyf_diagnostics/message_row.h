// One row of a message table (the parser's, TypeScript's, semantic
// analysis's and the regular-expression parser's `.def` files) and the
// constructor it becomes. A row reads
//
//   ZYF_MESSAGE(catalogue, name, number, message, help, arguments...)
//
// and declares `ZyfDiagnostic name(std::string_view argument..., Span span)`:
// an error with one label (no text, not primary) at the span, the message
// and, when not empty, the help and the code ("TS", number). `%0` to `%2` in
// the message or the help stand for the arguments in order and `%%` for a
// percent sign; nothing else may follow a `%`, and every argument must be
// used, which is checked when the row is compiled. A text without
// placeholders stays static; a filled one is owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_span/span.h"

namespace zyf::diagnostics {

// Which table a row belongs to. The regular-expression parser's messages
// all start with "Invalid regular expression: ", which the row leaves out.
enum class Catalogue : std::uint8_t { Parser, TypeScript, Semantic, RegularExpression };

#define ZYF_MESSAGE_PREFIX_Parser ""
#define ZYF_MESSAGE_PREFIX_TypeScript ""
#define ZYF_MESSAGE_PREFIX_Semantic ""
#define ZYF_MESSAGE_PREFIX_RegularExpression "Invalid regular expression: "

struct MessageRow {
  Catalogue catalogue;
  std::string_view number;   // the TypeScript compiler's number; empty: no code
  std::string_view message;  // with the catalogue's prefix
  std::string_view help;     // empty: no help
};

inline constexpr int MESSAGE_ARGUMENTS_MAX = 3;

// How many arguments a text refers to (one more than its highest `%n`), or
// -1 when a `%` is followed by anything but a digit below the maximum or a
// second `%`.
constexpr int placeholder_count(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i == text.size()) return -1;
    if (text[i] == '%') continue;
    int n = text[i] - '0';
    if (n < 0 || n >= MESSAGE_ARGUMENTS_MAX) return -1;
    if (n + 1 > count) count = n + 1;
  }
  return count;
}

// Whether every argument of `count` is used by one of the texts, and no
// placeholder is malformed or out of range.
constexpr bool placeholders_match(std::string_view message, std::string_view help, int count) {
  for (int n = 0; n < count; ++n) {
    bool used = false;
    for (std::string_view text : {message, help}) {
      for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '0' + n) used = true;
        ++i;
      }
    }
    if (!used) return false;
  }
  int in_message = placeholder_count(message);
  int in_help = placeholder_count(help);
  return in_message >= 0 && in_help >= 0 && in_message <= count && in_help <= count;
}

// The text with its placeholders filled: static when it has none.
DiagText fill_placeholders(std::string_view text,
                           std::initializer_list<std::string_view> arguments);

ZyfDiagnostic from_row(const MessageRow& row, Span span,
                       std::initializer_list<std::string_view> arguments = {});

}  // namespace zyf::diagnostics

// The number of a row's arguments, and their parameters.
#define ZYF_MESSAGE_PICK_(_1, _2, _3, n, ...) n
#define ZYF_MESSAGE_COUNT_(...) ZYF_MESSAGE_PICK_(__VA_ARGS__ __VA_OPT__(, ) 3, 2, 1, 0)
#define ZYF_MESSAGE_PARAMS_1_(a) std::string_view a,
#define ZYF_MESSAGE_PARAMS_2_(a, b) std::string_view a, std::string_view b,
#define ZYF_MESSAGE_PARAMS_3_(a, b, c) std::string_view a, std::string_view b, std::string_view c,
#define ZYF_MESSAGE_PARAMS_(...)                                                          \
  __VA_OPT__(ZYF_MESSAGE_PICK_(__VA_ARGS__, ZYF_MESSAGE_PARAMS_3_, ZYF_MESSAGE_PARAMS_2_, \
                               ZYF_MESSAGE_PARAMS_1_, )(__VA_ARGS__))

// What a catalogue's header defines ZYF_MESSAGE as before it includes its
// table, and what its source file defines it as.
#define ZYF_MESSAGE_DECLARATION(catalogue_, name_, number_, message_, help_, ...) \
  ZyfDiagnostic name_(ZYF_MESSAGE_PARAMS_(__VA_ARGS__) Span span);

#define ZYF_MESSAGE_DEFINITION(catalogue_, name_, number_, message_, help_, ...)               \
  ZyfDiagnostic name_(ZYF_MESSAGE_PARAMS_(__VA_ARGS__) Span span) {                            \
    static constexpr ::zyf::diagnostics::MessageRow row{                                       \
        ::zyf::diagnostics::Catalogue::catalogue_, number_,                                    \
        ZYF_MESSAGE_PREFIX_##catalogue_ message_, help_};                                      \
    static_assert(::zyf::diagnostics::placeholders_match(row.message, row.help,                \
                                                         ZYF_MESSAGE_COUNT_(__VA_ARGS__)),     \
                  "the placeholders of " #name_ " do not match its arguments");                \
    static_assert(                                                                             \
        (row.catalogue == ::zyf::diagnostics::Catalogue::TypeScript) == !row.number.empty() || \
            row.catalogue == ::zyf::diagnostics::Catalogue::Semantic,                          \
        "a TypeScript row has a number, a parser or regex row none: " #name_);                 \
    return ::zyf::diagnostics::from_row(row, span __VA_OPT__(, {__VA_ARGS__}));                \
  }

// For a walk over a table (its tests): `then(name)` for a row without
// arguments, nothing for a row with them.
#define ZYF_MESSAGE_IF_SPAN_ONLY(then, name_, ...)                                         \
  ZYF_MESSAGE_PICK_(__VA_ARGS__ __VA_OPT__(, ) ZYF_MESSAGE_NOTHING_, ZYF_MESSAGE_NOTHING_, \
                    ZYF_MESSAGE_NOTHING_, then, )                                          \
  (name_)
#define ZYF_MESSAGE_NOTHING_(name_)
// A row's name as a string and a comma when it takes no arguments: a table
// included with ZYF_MESSAGE defined as this lists them in braces.
#define ZYF_MESSAGE_SPAN_ONLY_NAME(catalogue_, name_, number_, message_, help_, ...) \
  ZYF_MESSAGE_IF_SPAN_ONLY(ZYF_MESSAGE_NAME_, name_, __VA_ARGS__)
#define ZYF_MESSAGE_NAME_(name_) #name_,
