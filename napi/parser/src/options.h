// The options object of every parse call, read key by key into what each
// key chooses, and the source type chosen from it and the file name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layer/status.h"
#include "zyf_estree/estree.h"
#include "zyf_span/source_type.h"

namespace zyf::napi {

// Each field absent when its key is absent or undefined. A text that names
// none of its key's choices is read and then left absent, as if the key
// were: the file name or the language decides instead.
struct ParserOptions {
  std::optional<SourceType> lang;         // "js", "jsx", "ts", "tsx", "dts"
  std::optional<ModuleKind> source_type;  // "script", "module", "unambiguous"
  std::optional<EstreeFlavour> ast_type;  // "js", "ts"
  std::optional<bool> range;
  std::optional<bool> preserve_parens;
  std::optional<bool> show_semantic_errors;

  // undefined and null give every option absent; anything else is read by
  // from_js.
  static Result<ParserOptions> from_js_optional(napi_env env, napi_value value);
  // Reads lang, sourceType, astType, range, preserveParens and
  // showSemanticErrors in that order; the first failure is returned with
  // " on ParserOptions.<key>" appended.
  static Result<ParserOptions> from_js(napi_env env, napi_value value);
};

// The choice that a text of lang or sourceType names, if any.
std::optional<SourceType> language_named(std::string_view name);
std::optional<ModuleKind> module_kind_named(std::string_view name);

// lang when given, else the file name's extension, else a JavaScript
// module; then sourceType's module kind.
SourceType source_type_from_options(std::string_view file_name,
                                    const std::optional<SourceType>& lang,
                                    std::optional<ModuleKind> source_type);

}  // namespace zyf::napi
