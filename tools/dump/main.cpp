// zyf-dump [--tokens] [--lang js|jsx|ts|tsx|dts] [--source-type script|module|unambiguous]
//          [--tree] [--module-record] [--no-preserve-parens] FILE
// Without --tokens the file is parsed and its errors printed.
// Exit status: 0 when no error was reported, 1 when any was, 2 on a usage
// or read failure.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "modes.h"

namespace {

using zyf::SourceType;
using zyf::dump::Input;

struct Mode {
  std::string_view option;
  bool (*run)(const Input&, std::string&);
};

constexpr Mode MODES[] = {
    {"--tokens", zyf::dump::dump_tokens},
};

struct Lang {
  std::string_view name;
  SourceType type;
};

constexpr Lang LANGS[] = {
    {"js", SourceType::js()},   {"jsx", SourceType::jsx()}, {"ts", SourceType::ts()},
    {"tsx", SourceType::tsx()}, {"dts", SourceType::dts()},
};

struct ModuleKindName {
  std::string_view name;
  zyf::ModuleKind kind;
};

constexpr ModuleKindName MODULE_KINDS[] = {
    {"script", zyf::ModuleKind::Script},
    {"module", zyf::ModuleKind::Module},
    {"unambiguous", zyf::ModuleKind::Unambiguous},
};

int usage() {
  std::cerr << "usage: zyf-dump [--tokens] [--lang js|jsx|ts|tsx|dts] "
               "[--source-type script|module|unambiguous] [--tree] [--module-record] [--no-preserve-parens] FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const Mode* mode = nullptr;
  const Lang* lang = nullptr;
  const ModuleKindName* module_kind = nullptr;
  const char* path = nullptr;
  Input input;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--tree") {
      input.tree = true;
      continue;
    }
    if (arg == "--module-record") {
      input.module_record = true;
      continue;
    }
    if (arg == "--no-preserve-parens") {
      input.preserve_parens = false;
      continue;
    }
    if (arg == "--source-type") {
      if (++i == argc) return usage();
      for (const ModuleKindName& m : MODULE_KINDS) {
        if (m.name == argv[i]) module_kind = &m;
      }
      if (module_kind == nullptr) return usage();
      continue;
    }
    if (arg == "--lang") {
      if (++i == argc) return usage();
      for (const Lang& l : LANGS) {
        if (l.name == argv[i]) lang = &l;
      }
      if (lang == nullptr) return usage();
      continue;
    }
    bool matched = false;
    for (const Mode& m : MODES) {
      if (m.option == arg) {
        mode = &m;
        matched = true;
      }
    }
    if (matched) continue;
    if (arg.starts_with("--") || path != nullptr) return usage();
    path = argv[i];
  }
  if (path == nullptr) return usage();

  input.path = path;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "zyf-dump: cannot read " << path << "\n";
    return 2;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  input.text = contents.str();
  if (file.bad()) {
    std::cerr << "zyf-dump: cannot read " << path << "\n";
    return 2;
  }
  if (input.text.size() >= 0xFFFFFFFFull || !zyf::dump::is_valid_utf8(input.text)) {
    std::cerr << "zyf-dump: " << path << " is not valid UTF-8 or too long\n";
    return 2;
  }
  if (lang != nullptr) {
    input.source_type = lang->type;
  } else {
    input.source_type = SourceType::from_path(input.path).value_or(SourceType::js());
  }
  if (module_kind != nullptr) input.source_type = input.source_type.with_module_kind(module_kind->kind);

  std::string out;
  bool had_errors = mode != nullptr ? mode->run(input, out) : zyf::dump::dump_parse(input, out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return had_errors ? 1 : 0;
}
