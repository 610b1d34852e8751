// Reading ParserOptions and choosing the source type.
#include "options.h"

#include "layer/values.h"

namespace zyf::napi {

namespace {

// The value of `key`, or nullptr when it is undefined.
Result<napi_value> read_key(napi_env env, napi_value object, const char* key,
                            std::string_view suffix) {
  napi_value name = nullptr;
  napi_status s = node_api.napi_create_string_utf8(env, key, NAPI_AUTO_LENGTH, &name);
  if (s != napi_ok) {
    return BindError{s, "Failed to create property key with `" + std::string(key) + "`" +
                            std::string(suffix)};
  }
  napi_value value = nullptr;
  // Node-API looks properties up on any value but undefined and null, as
  // JavaScript's own property access does.
  s = node_api.napi_get_property(env, object, name, &value);
  if (s != napi_ok) {
    return BindError{s, "Failed to get property with field `" + std::string(key) + "`" +
                            std::string(suffix)};
  }
  Result<napi_valuetype> type = type_of(env, value);
  if (!type.ok()) return type.take_error().with_suffix(suffix);
  return type.value() == napi_undefined ? nullptr : value;
}

Status read_string(napi_env env, napi_value object, const char* key,
                   std::optional<std::string>& field) {
  const std::string suffix = std::string(" on ParserOptions.") + key;
  Result<napi_value> value = read_key(env, object, key, suffix);
  if (!value.ok()) return value.take_error();
  if (value.value() == nullptr) return Status::success();
  Result<std::string> text = get_string(env, value.value());
  if (!text.ok()) return text.take_error().with_suffix(suffix);
  field = text.take();
  return Status::success();
}

Status read_bool(napi_env env, napi_value object, const char* key, std::optional<bool>& field) {
  const std::string suffix = std::string(" on ParserOptions.") + key;
  Result<napi_value> value = read_key(env, object, key, suffix);
  if (!value.ok()) return value.take_error();
  if (value.value() == nullptr) return Status::success();
  Result<bool> flag = get_bool(env, value.value());
  if (!flag.ok()) return flag.take_error().with_suffix(suffix);
  field = flag.value();
  return Status::success();
}

}  // namespace

Result<ParserOptions> ParserOptions::from_js_optional(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  napi_status s = node_api.napi_typeof(env, value, &type);
  if (s != napi_ok) {
    return BindError{s, "Failed to convert JavaScript value into optional `ParserOptions`"};
  }
  if (type == napi_undefined || type == napi_null) return ParserOptions{};
  return from_js(env, value);
}

Result<ParserOptions> ParserOptions::from_js(napi_env env, napi_value value) {
  ParserOptions options;
  Status s = read_string(env, value, "lang", options.lang);
  if (s.ok()) s = read_string(env, value, "sourceType", options.source_type);
  if (s.ok()) s = read_string(env, value, "astType", options.ast_type);
  if (s.ok()) s = read_bool(env, value, "range", options.range);
  if (s.ok()) s = read_bool(env, value, "preserveParens", options.preserve_parens);
  if (s.ok()) s = read_bool(env, value, "showSemanticErrors", options.show_semantic_errors);
  if (!s.ok()) return s.take_error();
  return options;
}

SourceType source_type_from_options(std::string_view file_name,
                                    const std::optional<std::string>& lang,
                                    const std::optional<std::string>& source_type) {
  std::optional<SourceType> chosen;
  if (lang) {
    if (*lang == "js") chosen = SourceType::js();
    else if (*lang == "jsx") chosen = SourceType::jsx();
    else if (*lang == "ts") chosen = SourceType::ts();
    else if (*lang == "tsx") chosen = SourceType::tsx();
    else if (*lang == "dts") chosen = SourceType::dts();
  }
  if (!chosen) chosen = SourceType::from_path(file_name);
  SourceType result = chosen.value_or(SourceType::js());
  if (source_type) {
    if (*source_type == "script") result = result.with_module_kind(ModuleKind::Script);
    else if (*source_type == "module") result = result.with_module_kind(ModuleKind::Module);
    else if (*source_type == "unambiguous") result = result.with_module_kind(ModuleKind::Unambiguous);
  }
  return result;
}

}  // namespace zyf::napi
