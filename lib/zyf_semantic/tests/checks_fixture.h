// The semantic errors of a small program, each rendered on one line with
// its code, message, labels (the labelled text, its offset and the label's
// own text) and, on request, its help:
//   TS(1016) A required parameter cannot follow an optional parameter. [b: number@23]
//   Identifier `a` has already been declared [a@4 "`a` has already been declared here"] [a@11 "It can not be redeclared here"]
// A case must parse without error, so that every error is the analysis's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zyf_semantic/tests/semantic_fixture.h"

namespace zyf {

inline std::string render(const ZyfDiagnostic& e, std::string_view text, bool with_help) {
  std::string out;
  if (std::optional<std::string> code = e.code()) out += *code + " ";
  out += e.message();
  if (e.label_list()) {
    for (const LabeledSpan& label : *e.label_list()) {
      out += " [";
      out += text.substr(label.span.offset, label.span.length);
      out += "@" + std::to_string(label.span.offset);
      if (label.label) out += " \"" + *label.label + "\"";
      out += "]";
    }
  }
  if (with_help) {
    if (std::optional<std::string_view> help = e.help()) {
      out += " help: ";
      out += *help;
    }
  }
  return out;
}

// Script sources are sloppy unless they say "use strict". The analysis runs
// as the binding runs it: checks on, references not resolved.
inline std::vector<std::string> semantic_errors(std::string_view source, SourceType type,
                                                bool with_help = false) {
  Analysed a(source, type, false);
  std::vector<std::string> out;
  for (const ZyfDiagnostic& e : a.parsed.errors)
    out.push_back("parser: " + std::string(e.message()));
  for (const ZyfDiagnostic& e : a.result.errors) out.push_back(render(e, a.text, with_help));
  return out;
}

struct CheckCase {
  std::string_view source;
  SourceType type;
  std::vector<std::string> errors;
};

inline void expect_errors(const std::vector<CheckCase>& cases, bool with_help = false) {
  for (const CheckCase& c : cases) {
    EXPECT_EQ(semantic_errors(c.source, c.type, with_help), c.errors) << c.source;
  }
}

}  // namespace zyf
