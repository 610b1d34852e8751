// The options object of every parse call, read key by key, and the source
// type chosen from it and the file name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layer/status.h"
#include "zyf_span/source_type.h"

namespace zyf::napi {

// Each field absent when its key is absent or undefined.
struct ParserOptions {
  std::optional<std::string> lang;
  std::optional<std::string> source_type;
  std::optional<std::string> ast_type;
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

// lang when it is one of the five languages, else the file name's
// extension, else a JavaScript module; then sourceType's module kind.
SourceType source_type_from_options(std::string_view file_name,
                                    const std::optional<std::string>& lang,
                                    const std::optional<std::string>& source_type);

}  // namespace zyf::napi
