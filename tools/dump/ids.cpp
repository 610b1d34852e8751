// --ids: the lines of the tree that hold an id cell, as --tree prints them
// (indentation kept, so that a reader still sees which node holds which),
// for comparing the cells of many files without the whole trees.
#include <string>
#include <string_view>

#include "modes.h"
#include "zyf_ast/dump.h"

namespace zyf::dump {

namespace {

constexpr std::string_view ID_KEYS[] = {" scope_id=", " symbol_id=", " reference_id="};

// Whether an id key starts at `at`.
bool id_key_at(std::string_view line, std::size_t at) {
  for (std::string_view key : ID_KEYS) {
    if (line.substr(at, key.size()) == key) return true;
  }
  return false;
}

// Whether the line names an id cell outside its quoted texts.
bool holds_id(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ' ' && id_key_at(line, i)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void append_id_lines(const Program& program, std::string_view prefix, std::string& out) {
  std::string tree;
  dump_program(program, tree);
  std::string_view rest = tree;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!holds_id(line)) continue;
    out += prefix;
    out += line;
    out += '\n';
  }
}

}  // namespace zyf::dump
