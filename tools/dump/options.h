// The command-line options of zyf-dump, shared by the single-file modes and
// the lines of a --batch list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modes.h"
#include "zyf_span/source_type.h"

namespace zyf::dump {

struct Options {
  bool tokens = false;
  bool tree = false;
  bool ids = false;
  bool module_record = false;
  bool comments = false;
  // Every offset printed in UTF-16 code units rather than UTF-8 bytes.
  bool utf16 = false;
  bool preserve_parens = true;
  bool return_outside_functions = false;
  bool v8_intrinsics = false;
  // Parse the pattern of every regular-expression literal.
  bool regular_expressions = false;
  // Run the semantic analysis after the parse (its errors follow the
  // parser's); --scopes also prints the scope tree.
  bool semantic = false;
  bool scopes = false;
  // Put `"use strict";` and a line feed before the text.
  bool use_strict = false;
  // --estree [--ast-type js|ts] [--range]: the ESTree JSON document.
  bool estree = false;
  std::optional<EstreeFlavour> ast_type;
  bool range = false;
  std::optional<SourceType> lang;
  std::optional<ModuleKind> module_kind;
  // --codeframe: each error as its code frame.
  bool codeframe = false;
  // --name: the file name the frames show, in place of the path.
  std::optional<std::string> name;
  // Diagnostics made on the command line (--message and the options after
  // it), rendered in place of the parser's.
  std::vector<DiagnosticSpec> diagnostics;
};

// Applies the option `arg`, with `value` the word after it (when
// `has_value`). Returns how many words it used: 1 or 2, 0 when `arg` is
// unknown or its value is missing or wrong.
int apply_option(std::string_view arg, std::string_view value, bool has_value, Options& options);

// Reads `path` into `input` with the source type and parse options that
// `options` give (the language from the extension unless --lang).
// False when the file cannot be read, is not UTF-8 or is too long.
bool load_input(const char* path, const Options& options, Input& input);

// --batch LISTFILE; returns the exit status.
int run_batch(const char* list_path);

}  // namespace zyf::dump
