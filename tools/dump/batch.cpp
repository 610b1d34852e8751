// --batch LISTFILE: parses many files in one process, for the conformance
// runners. Each line of LISTFILE is `OPTIONS<TAB>PATH` (the options as on
// the command line, separated by spaces) or just `PATH`. For each file one
// line is printed and flushed, so that a caller can tell which file a
// crashed process was on:
//   ok<TAB>PATH
//   error<TAB>PATH<TAB>MESSAGE<TAB>START-END     (the first error)
//   unreadable<TAB>PATH
//   usage<TAB>PATH                               (a bad option on the line)
// With --ids on its line (and --semantic to fill them) a file's line is
// followed by the lines of its tree that hold an id cell, each after
// `id<TAB>` (offsets in UTF-16 units with --utf16).
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "print.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_parser/parser.h"

namespace zyf::dump {

namespace {

bool parse_line_options(std::string_view words, Options& options) {
  std::vector<std::string_view> args;
  while (!words.empty()) {
    std::size_t space = words.find(' ');
    std::string_view word = words.substr(0, space);
    if (!word.empty()) args.push_back(word);
    if (space == std::string_view::npos) break;
    words.remove_prefix(space + 1);
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool has_value = i + 1 < args.size();
    int used =
        apply_option(args[i], has_value ? args[i + 1] : std::string_view(), has_value, options);
    if (used == 0) return false;
    i += static_cast<std::size_t>(used) - 1;
  }
  return true;
}

void append_ids(std::string& out, const Input& input, Program& program) {
  if (!input.ids) return;
  if (input.utf16) Utf16OffsetTable(input.text).convert_program(program);
  out += '\n';
  append_id_lines(program, "id\t", out);
  out.pop_back();
}

void append_result(std::string& out, const Input& input) {
  Allocator allocator;
  ParserReturn result = parse_input(input, allocator);
  if (result.errors.empty()) {
    out += "ok\t";
    out += input.path;
    append_ids(out, input, result.program);
    return;
  }
  const ZyfDiagnostic& first = result.errors.front();
  out += "error\t";
  out += input.path;
  out += '\t';
  for (char c : first.message()) out += (c == '\t' || c == '\n') ? ' ' : c;
  out += '\t';
  if (first.label_list() && !first.label_list()->empty()) {
    const SourceSpan& span = first.label_list()->front().span;
    append_span(out, span.offset, span.offset + span.length);
  }
  append_ids(out, input, result.program);
}

}  // namespace

int run_batch(const char* list_path) {
  std::ifstream list(list_path);
  if (!list) {
    std::fprintf(stderr, "zyf-dump: cannot read %s\n", list_path);
    return 2;
  }
  std::string line;
  std::string out;
  while (std::getline(list, line)) {
    if (line.empty()) continue;
    std::string_view words;
    std::string path = line;
    if (std::size_t tab = line.rfind('\t'); tab != std::string::npos) {
      words = std::string_view(line).substr(0, tab);
      path = line.substr(tab + 1);
    }
    out.clear();
    Options options;
    Input input;
    if (!parse_line_options(words, options)) {
      out += "usage\t" + path;
    } else if (!load_input(path.c_str(), options, input)) {
      out += "unreadable\t" + path;
    } else {
      append_result(out, input);
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace zyf::dump
