// The command-line options of zyf-dump and the reading of its input file.
#include "options.h"

#include <fstream>
#include <sstream>

namespace zyf::dump {

namespace {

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
  ModuleKind kind;
};

constexpr ModuleKindName MODULE_KINDS[] = {
    {"script", ModuleKind::Script},
    {"module", ModuleKind::Module},
    {"unambiguous", ModuleKind::Unambiguous},
};

constexpr std::string_view USE_STRICT_PREFIX = "\"use strict\";\n";

}  // namespace

int apply_option(std::string_view arg, std::string_view value, bool has_value, Options& options) {
  if (arg == "--tokens") return options.tokens = true, 1;
  if (arg == "--tree") return options.tree = true, 1;
  if (arg == "--module-record") return options.module_record = true, 1;
  if (arg == "--comments") return options.comments = true, 1;
  if (arg == "--utf16") return options.utf16 = true, 1;
  if (arg == "--no-preserve-parens") return options.preserve_parens = false, 1;
  if (arg == "--return-outside-functions") return options.return_outside_functions = true, 1;
  if (arg == "--v8-intrinsics") return options.v8_intrinsics = true, 1;
  if (arg == "--use-strict") return options.use_strict = true, 1;
  if (arg == "--estree") return options.estree = true, 1;
  if (arg == "--range") return options.range = true, 1;
  if (arg == "--ast-type" && has_value) {
    if (value == "js") return options.ast_type = EstreeFlavour::Js, 2;
    if (value == "ts") return options.ast_type = EstreeFlavour::Ts, 2;
    return 0;
  }
  if (arg == "--lang" && has_value) {
    for (const Lang& l : LANGS) {
      if (l.name == value) return options.lang = l.type, 2;
    }
    return 0;
  }
  if (arg == "--source-type" && has_value) {
    for (const ModuleKindName& m : MODULE_KINDS) {
      if (m.name == value) return options.module_kind = m.kind, 2;
    }
    return 0;
  }
  return 0;
}

bool load_input(const char* path, const Options& options, Input& input) {
  input.path = path;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  if (options.use_strict) contents << USE_STRICT_PREFIX;
  contents << file.rdbuf();
  if (file.bad()) return false;
  input.text = contents.str();
  if (input.text.size() >= 0xFFFFFFFFull || !is_valid_utf8(input.text)) return false;
  input.source_type = options.lang ? *options.lang
                                   : SourceType::from_path(input.path).value_or(SourceType::js());
  if (options.module_kind) {
    input.source_type = input.source_type.with_module_kind(*options.module_kind);
  }
  input.tree = options.tree;
  input.module_record = options.module_record;
  input.comments = options.comments;
  input.utf16 = options.utf16;
  input.preserve_parens = options.preserve_parens;
  input.return_outside_functions = options.return_outside_functions;
  input.v8_intrinsics = options.v8_intrinsics;
  input.range = options.range;
  // The flavour follows the language unless --ast-type says otherwise.
  input.ast_type = options.ast_type.value_or(input.source_type.is_typescript() ? EstreeFlavour::Ts
                                                                               : EstreeFlavour::Js);
  return true;
}

}  // namespace zyf::dump
