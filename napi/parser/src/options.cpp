// Reading ParserOptions and choosing the source type.
#include "options.h"

#include "layer/values.h"

namespace zyf::napi {

namespace {

// What a failure to read `key` says after its own message. Built only on
// a failure: every call reads six keys.
std::string suffix_of(const char* key) { return std::string(" on ParserOptions.") + key; }

// The value of `key`, or nullptr when it is undefined.
Result<napi_value> read_key(napi_env env, napi_value object, const char* key) {
  napi_value value = nullptr;
  // Node-API looks properties up on any value but undefined and null, as
  // JavaScript's own property access does.
  napi_status s = node_api.napi_get_named_property(env, object, key, &value);
  // A getter that throws ends up here, and so does undefined or null as `object`, which
  // from_js_optional filters out beforehand.
  if (s != napi_ok) {
    return BindError{
        s, "Failed to get property with field `" + std::string(key) + "`" + suffix_of(key)};
  }
  Result<napi_valuetype> type = type_of(env, value);
  ZYF_TRY(type, suffix_of(key));
  // Only undefined turns into nullptr. A JavaScript null has a handle of its own, so it goes on to
  // the caller's get_string or get_bool like any other value.
  return type.value() == napi_undefined ? nullptr : value;
}

// The choice that the text of `key` names, if any, through `named`.
template <class T>
Status read_choice(napi_env env, napi_value object, const char* key,
                   std::optional<T> (*named)(std::string_view), std::optional<T>& field) {
  Result<napi_value> value = read_key(env, object, key);
  // No suffix here: read_key has already put the key's name in its message, and adding it again
  // would name the key twice.
  ZYF_TRY(value);
  if (value.value() == nullptr) return Status::success();
  Result<std::string> text = get_string(env, value.value());
  ZYF_TRY(text, suffix_of(key));
  field = named(text.value());
  return Status::success();
}

// The match is exact: astType "TS" gives nullopt, and flavour_of then goes by the source type.
std::optional<EstreeFlavour> flavour_named(std::string_view name) {
  if (name == "js") return EstreeFlavour::Js;
  if (name == "ts") return EstreeFlavour::Ts;
  return std::nullopt;
}

Status read_bool(napi_env env, napi_value object, const char* key, std::optional<bool>& field) {
  Result<napi_value> value = read_key(env, object, key);
  ZYF_TRY(value);
  // Returning early keeps absent distinct from false, which matters to parse_source: an absent
  // preserveParens counts as true there, an explicit false does not.
  if (value.value() == nullptr) return Status::success();
  Result<bool> flag = get_bool(env, value.value());
  ZYF_TRY(flag, suffix_of(key));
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
  // Primitives pass this check: for the number 5, each lookup in from_js normally finds undefined,
  // so the result is again all absent.
  if (type == napi_undefined || type == napi_null) return ParserOptions{};
  return from_js(env, value);
}

Result<ParserOptions> ParserOptions::from_js(napi_env env, napi_value value) {
  ParserOptions options;
  Status s = read_choice(env, value, "lang", language_named, options.lang);
  // Each read waits for the one before to succeed, so after a failure no later key is looked up
  // and no later getter runs.
  if (s.ok()) s = read_choice(env, value, "sourceType", module_kind_named, options.source_type);
  if (s.ok()) s = read_choice(env, value, "astType", flavour_named, options.ast_type);
  if (s.ok()) s = read_bool(env, value, "range", options.range);
  if (s.ok()) s = read_bool(env, value, "preserveParens", options.preserve_parens);
  if (s.ok()) s = read_bool(env, value, "showSemanticErrors", options.show_semantic_errors);
  ZYF_TRY(s);
  return options;
}

// Whole text and case must match: "TS", ".ts" and "d.ts" all give nullopt, while "dts" is
// accepted.
std::optional<SourceType> language_named(std::string_view name) {
  if (name == "js") return SourceType::js();
  if (name == "jsx") return SourceType::jsx();
  if (name == "ts") return SourceType::ts();
  if (name == "tsx") return SourceType::tsx();
  if (name == "dts") return SourceType::dts();
  return std::nullopt;
}

std::optional<ModuleKind> module_kind_named(std::string_view name) {
  if (name == "script") return ModuleKind::Script;
  if (name == "module") return ModuleKind::Module;
  if (name == "unambiguous") return ModuleKind::Unambiguous;
  return std::nullopt;
}

SourceType source_type_from_options(std::string_view file_name,
                                    const std::optional<SourceType>& lang,
                                    std::optional<ModuleKind> source_type) {
  // A given lang wins outright: "ts" with the file name "a.jsx" is TypeScript, and the name is
  // never examined.
  SourceType result = lang ? *lang : SourceType::from_path(file_name).value_or(SourceType::js());
  // Applied last, so that sourceType overrides the module kind that came with lang or the file
  // name.
  if (source_type) result = result.with_module_kind(*source_type);
  return result;
}

}  // namespace zyf::napi
