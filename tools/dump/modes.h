// The modes of zyf-dump. Each prints its view of one source text to `out`
// and returns whether any error was reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_estree/estree.h"
#include "zyf_parser/parser.h"
#include "zyf_span/source_type.h"

namespace zyf::dump {

// A diagnostic given on the command line, for looking at code frames of
// labels that no parser error has.
struct DiagnosticSpec {
  std::string message;
  std::optional<std::pair<std::string, std::string>> code;  // scope, number
  std::optional<std::string> help;
  std::optional<std::string> url;
  Severity severity = Severity::Error;
  std::vector<LabeledSpan> labels;
};

struct Input {
  std::string path;
  std::string text;
  SourceType source_type;
  // Parse mode: what to print besides the errors; `ids` prints only the
  // lines of the tree that hold an id cell.
  bool tree = false;
  bool ids = false;
  bool module_record = false;
  bool comments = false;
  // Offsets in UTF-16 code units: the tree, the comments, the module record
  // and the error labels are converted before they are printed.
  bool utf16 = false;
  bool preserve_parens = true;
  bool return_outside_functions = false;
  bool v8_intrinsics = false;
  bool regex_patterns = false;
  // The semantic analysis after the parse, as showSemanticErrors runs it;
  // `scopes` prints its scope tree after the errors.
  bool semantic = false;
  bool scopes = false;
  // Code-frame mode.
  bool codeframe = false;
  std::string name;  // the file name the frames show
  std::vector<DiagnosticSpec> diagnostics;
  // The ESTree mode: flavour and range option.
  EstreeFlavour ast_type = EstreeFlavour::Js;
  bool range = false;
};

// --tokens: every token (kind, span, flags, value when escaped), then the
// comment records, then the lexer's errors.
bool dump_tokens(const Input& input, std::string& out);

// The default mode: parses the file and prints each error (message, code,
// labels, help), then with `tree` the syntax tree, with `comments` the
// program's comment records and with `module_record` the module record.
bool dump_parse(const Input& input, std::string& out);

// --codeframe: each error (of the parser, or the input's own diagnostics
// when it has any) as its code frame, graphical or, when NO_GRAPHICS is set
// and not "0", narrated; "(no code frame)" for one that cannot be rendered.
bool dump_codeframes(const Input& input, std::string& out);

// --estree: the ESTree JSON document, byte for byte as the binding hands it
// to JavaScript, offsets in UTF-16 code units; nothing else.
bool dump_estree(const Input& input, std::string& out);

// Parses the input's text with its options into `allocator`; with
// `semantic`, runs the analysis (which fills the tree's id cells) and
// appends its errors, and with `scopes` writes its scope tree to `scopes`.
ParserReturn parse_input(const Input& input, Allocator& allocator, std::string* scopes = nullptr);

// The lines of the tree dump of `program` that hold an id cell, each after
// `prefix`.
void append_id_lines(const Program& program, std::string_view prefix, std::string& out);

// --module-record: requested modules, import and export entries (local,
// indirect, star), dynamic imports and import.meta uses.
void dump_module_record(const ModuleRecord& record, std::string& out);

// Under each RegExpLiteral line of a tree text that has a parsed pattern, a
// line `pattern TREE` (the pattern's one-line text with spans), parsed again
// from the literal's source as the parser did.
std::string with_pattern_trees(const std::string& tree, std::string_view source);

// --patterns LISTFILE: each line `FLAGS<TAB>BODY` is one literal /BODY/FLAGS
// handed to the pattern parser; one line is printed per input line:
//   ok<TAB>TREE                          (with spans)
//   error<TAB>MESSAGE<TAB>S-E[ S-E]<TAB>HELP     (spans count from the first /)
int run_patterns(const char* list_path);

}  // namespace zyf::dump
