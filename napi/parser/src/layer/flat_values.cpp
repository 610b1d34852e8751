// The builders of flat values: one script per environment, run when the
// environment registers the module, its functions kept by reference.
#include "layer/flat_values.h"

#include <cstring>

#include "layer/classes.h"
#include "layer/values.h"

namespace zyf::napi {

namespace {

// Each function reads the words in the order its encoder wrote them
// (types/comment.cpp, types/module_js.cpp): a string is its range in the
// text, or NONE; an optional number is NONE when absent; a list is its
// length, then its items.
constexpr const char* BUILDERS_SOURCE = R"js((() => {
  "use strict";
  const NONE = 0xFFFFFFFF;
  // Taken now: code that runs later may replace String.prototype.slice.
  const slice = Function.prototype.call.bind(String.prototype.slice);
  const COMMENT_TYPES = ["Line", "Block"];
  const IMPORT_NAME_KINDS = ["Name", "NamespaceObject", "Default"];
  const EXPORT_IMPORT_NAME_KINDS = ["Name", "All", "AllButDefault", "None"];
  const EXPORT_NAME_KINDS = ["Name", "Default", "None"];
  function comments(w, t) {
    const out = new Array(w[0]);
    for (let i = 0, k = 1; i < out.length; i++, k += 5) {
      out[i] = { type: COMMENT_TYPES[w[k]], value: slice(t, w[k + 1], w[k + 2]), start: w[k + 3], end: w[k + 4] };
    }
    return out;
  }
  function module(w, t) {
    let k = 0;
    const str = () => { const a = w[k++], b = w[k++]; return a === NONE ? null : slice(t, a, b); };
    const opt = () => { const v = w[k++]; return v === NONE ? null : v; };
    const list = (item) => { const out = new Array(w[k++]); for (let i = 0; i < out.length; i++) out[i] = item(); return out; };
    const name = (kinds) => ({ kind: kinds[w[k++]], name: str(), start: opt(), end: opt() });
    const valueSpan = () => ({ value: str(), start: w[k++], end: w[k++] });
    const importEntry = () => ({ importName: name(IMPORT_NAME_KINDS), localName: valueSpan(), isType: w[k++] !== 0 });
    const staticImport = () => ({ start: w[k++], end: w[k++], moduleRequest: valueSpan(), entries: list(importEntry) });
    const exportEntry = () => ({
      start: w[k++], end: w[k++], moduleRequest: w[k++] !== 0 ? valueSpan() : null,
      importName: name(EXPORT_IMPORT_NAME_KINDS), exportName: name(EXPORT_NAME_KINDS),
      localName: name(EXPORT_NAME_KINDS), isType: w[k++] !== 0,
    });
    const staticExport = () => ({ start: w[k++], end: w[k++], entries: list(exportEntry) });
    const dynamicImport = () => ({ start: w[k++], end: w[k++], moduleRequest: { start: w[k++], end: w[k++] } });
    const span = () => ({ start: w[k++], end: w[k++] });
    return {
      hasModuleSyntax: w[k++] !== 0, staticImports: list(staticImport), staticExports: list(staticExport),
      dynamicImports: list(dynamicImport), importMetas: list(span),
    };
  }
  return [comments, module];
})())js";

}  // namespace

// Appends `text` and records where it will lie once the whole text is a JavaScript string, whose
// `slice` counts UTF-16 units, not bytes. An empty `text` gives two equal words and is read back
// as "", while no_string is read back as null.
void FlatValues::string(std::string_view text) {
  std::uint32_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Counts one unit for each byte that is not a continuation byte, and one more for a lead byte
    // from 0xF0 up, whose character needs a surrogate pair. "aé😀" is 7 bytes and 1 + 1 + 2 = 4
    // units: with `units_` at 10 the words are 10 and 14. This holds for well-formed UTF-8 only; a
    // wrong count would shift every later string.
    units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  words_.push_back(units_);
  units_ += units;
  words_.push_back(units_);
  text_.append(text);
}

void make_flat_builders(napi_env env, EnvironmentData& data) {
  // Each step runs only if the one before it succeeded. A failure is not reported to the caller:
  // it shows only as flat_builders_available returning false.
  Result<napi_value> source = make_string(env, BUILDERS_SOURCE);
  napi_value builders = nullptr;
  // The value of the script is its array of two functions, so a single strong reference to the
  // array keeps both alive.
  if (source.ok() && node_api.napi_run_script(env, source.value(), &builders) == napi_ok &&
      node_api.napi_create_reference(env, builders, 1, &data.flat_builders) == napi_ok) {
    return;
  }
  data.flat_builders = nullptr;
  // A script the host refused may leave its exception behind.
  bool pending = false;
  // Left pending, the exception would make later Node-API calls fail and would be thrown into
  // JavaScript when the native call returns, though missing builders are a case callers can
  // handle.
  if (node_api.napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value ignored = nullptr;
    node_api.napi_get_and_clear_last_exception(env, &ignored);
  }
}

bool flat_builders_available(napi_env env) {
  const EnvironmentData* data = environment_data(env);
  return data != nullptr && data->flat_builders != nullptr;
}

// Copies the words into a Uint32Array, makes one string of the text and calls the builder with
// both. Nothing checks that the words fit `shape`: a builder follows its own order, so a word too
// many or too few misplaces all that come after it.
Result<napi_value> build_flat(napi_env env, FlatShape shape, const FlatValues& values) {
  EnvironmentData* data = environment_data(env);
  napi_value builders = nullptr;
  napi_status s = data == nullptr || data->flat_builders == nullptr
                      ? napi_generic_failure
                      : node_api.napi_get_reference_value(env, data->flat_builders, &builders);
  napi_value builder = nullptr;
  if (s == napi_ok && builders != nullptr) {
    // The index follows the order of the array at the end of the script: `comments` is 0, `module`
    // is 1. Any shape other than Comments takes 1, so a new shape needs its own index here as well
    // as its function there.
    s = node_api.napi_get_element(env, builders, shape == FlatShape::Comments ? 0 : 1, &builder);
  }
  if (s != napi_ok || builder == nullptr)
    return BindError{s, "Failed to get the builders of values"};

  const std::vector<std::uint32_t>& words = values.words();
  napi_value buffer = nullptr;
  void* bytes = nullptr;
  // The size is in bytes: two comments make 1 + 2 * 5 = 11 words, hence 44 bytes.
  s = node_api.napi_create_arraybuffer(env, words.size() * sizeof(std::uint32_t), &bytes, &buffer);
  if (s != napi_ok) return BindError{s, "Failed to create ArrayBuffer"};
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  // The words need no conversion, as a Uint32Array reads in the machine's own byte order.
  if (!words.empty()) std::memcpy(bytes, words.data(), words.size() * sizeof(std::uint32_t));
  napi_value argv[2] = {nullptr, nullptr};
  // Here the length is in elements, not bytes, and the 0 is the byte offset into the buffer.
  s = node_api.napi_create_typedarray(env, napi_uint32_array, words.size(), buffer, 0, &argv[0]);
  if (s != napi_ok) return BindError{s, "Failed to create Uint32Array"};
  Result<napi_value> text = make_long_string(env, values.text());
  if (!text.ok()) return text;
  argv[1] = text.value();
  // The builders do not use `this`, so undefined serves as the receiver.
  Result<napi_value> receiver = make_undefined(env);
  if (!receiver.ok()) return receiver;
  napi_value result = nullptr;
  // The argument order is that of the builders' parameters: `w` the words, then `t` the text.
  s = node_api.napi_call_function(env, receiver.value(), builder, 2, argv, &result);
  if (s != napi_ok) return BindError{s, "Failed to build values"};
  return result;
}

}  // namespace zyf::napi
