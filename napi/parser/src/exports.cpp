// parseSync, parse, getBufferOffset and rawTransferSupported, and the
// registration table of everything on the exports object.
#include "exports.h"

#include <array>
#include <optional>
#include <string>

#include "layer/async_task.h"
#include "layer/values.h"
#include "options.h"
#include "parse.h"
#include "types/error_record.h"
#include "types/module.h"
#include "types/parse_result.h"

namespace zyf::napi {

namespace {

constexpr const char* CALL_FAILED = "Failed to initialize napi function call.";

// The arguments of parseSync and parse, converted in order.
struct ParseArguments {
  std::string file_name;
  std::string source_text;
  ParserOptions options;
};

Result<ParseArguments> read_parse_arguments(napi_env env, napi_callback_info info) {
  std::size_t argc = 3;
  napi_value argv[3] = {nullptr, nullptr, nullptr};
  napi_status s = node_api.napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (s != napi_ok) return BindError{s, CALL_FAILED};
  // Missing arguments read as undefined.
  for (std::size_t i = argc; i < 3; i++) {
    Result<napi_value> undefined = make_undefined(env);
    if (!undefined.ok()) return undefined.take_error();
    argv[i] = undefined.value();
  }
  Result<std::string> file_name = get_string(env, argv[0]);
  if (!file_name.ok()) return file_name.take_error();
  Result<std::string> source_text = get_string(env, argv[1]);
  if (!source_text.ok()) return source_text.take_error();
  Result<ParserOptions> options = ParserOptions::from_js_optional(env, argv[2]);
  if (!options.ok()) return options.take_error();
  return ParseArguments{file_name.take(), source_text.take(), options.take()};
}

napi_value parse_sync(napi_env env, napi_callback_info info) {
  Result<ParseArguments> arguments = read_parse_arguments(env, info);
  if (!arguments.ok()) {
    throw_error(env, arguments.error());
    return nullptr;
  }
  const FrameForm form = frame_form_from_environment();
  ParseResult result;
  {
    ParseArguments taken = arguments.take();
    result = parse_impl(taken.file_name, taken.source_text, taken.options, form);
  }
  Result<napi_value> object = ParseResult::to_js(env, std::move(result));
  if (!object.ok()) {
    throw_error(env, object.error());
    return nullptr;
  }
  return object.value();
}

// One call of `parse`, owned by its work item.
class ParseTask {
 public:
  ParseTask(ParseArguments arguments, FrameForm form)
      : arguments_(std::move(arguments)), form_(form) {}

  void execute() {
    // The text is released as soon as the parse is done with it.
    const std::string source_text = std::move(arguments_.source_text);
    result_ = parse_impl(arguments_.file_name, source_text, arguments_.options, form_);
  }

  Result<napi_value> resolve_value(napi_env env) {
    return ParseResult::to_js(env, std::move(*result_));
  }

 private:
  ParseArguments arguments_;
  FrameForm form_;
  std::optional<ParseResult> result_;
};

napi_value parse(napi_env env, napi_callback_info info) { return start_parse(env, info, nullptr); }

napi_value get_buffer_offset(napi_env env, napi_callback_info info) {
  std::size_t argc = 1;
  napi_value argv[1] = {nullptr};
  napi_status s = node_api.napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (s != napi_ok) {
    throw_error(env, BindError{s, CALL_FAILED});
    return nullptr;
  }
  if (argc == 0) {
    Result<napi_value> undefined = make_undefined(env);
    if (!undefined.ok()) {
      throw_error(env, undefined.error());
      return nullptr;
    }
    argv[0] = undefined.value();
  }
  Result<Uint8ArrayRef> array = get_uint8_array(env, argv[0]);
  if (!array.ok()) {
    throw_error(env, array.error());
    return nullptr;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(array.value().data);
  array.value().release(env);
  // The distance to the next multiple of 4 GiB, 0 when already on one.
  const auto offset = static_cast<std::uint32_t>(0 - static_cast<std::uint32_t>(address));
  Result<napi_value> value = make_u32(env, offset);
  if (!value.ok()) {
    throw_error(env, value.error());
    return nullptr;
  }
  return value.value();
}

napi_value raw_transfer_supported(napi_env env, napi_callback_info) {
  Result<napi_value> value = make_bool(env, true);
  if (!value.ok()) {
    throw_error(env, value.error());
    return nullptr;
  }
  return value.value();
}

Result<napi_value> register_get_buffer_offset_function(napi_env env) {
  return create_function(env, "getBufferOffset", "get_buffer_offset", get_buffer_offset);
}
Result<napi_value> register_parse_function(napi_env env) {
  return create_function(env, "parse", "parse", parse);
}
Result<napi_value> register_parse_sync_function(napi_env env) {
  return create_function(env, "parseSync", "parse_sync", parse_sync);
}
Result<napi_value> register_raw_transfer_supported_function(napi_env env) {
  return create_function(env, "rawTransferSupported", "raw_transfer_supported", raw_transfer_supported);
}

constexpr napi_property_attributes ACCESSOR =
    static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable);

constexpr napi_property_descriptor PARSE_RESULT_PROPERTIES[] = {
    {"comments", nullptr, nullptr, ParseResult::get_comments, nullptr, nullptr, ACCESSOR, nullptr},
    {"errors", nullptr, nullptr, ParseResult::get_errors, nullptr, nullptr, ACCESSOR, nullptr},
    {"module", nullptr, nullptr, ParseResult::get_module, nullptr, nullptr, ACCESSOR, nullptr},
    {"program", nullptr, nullptr, ParseResult::get_program, nullptr, nullptr, ACCESSOR, nullptr},
};

using Kind = Registration::Kind;

constexpr Registration EXPORTS[] = {
    {Kind::Function, "getBufferOffset", register_get_buffer_offset_function},
    {Kind::Function, "parse", register_parse_function},
    {Kind::Function, "parseSync", register_parse_sync_function},
    // The task type of `parse`: a class without members.
    {Kind::Class, "ResolveTask"},
    {Kind::Function, "rawTransferSupported", register_raw_transfer_supported_function},
    {Kind::Class, ParseResult::CLASS_NAME, nullptr, PARSE_RESULT_PROPERTIES,
     std::size(PARSE_RESULT_PROPERTIES)},
    {Kind::Enum, "ImportNameKind", create_import_name_kind_enum},
    {Kind::Enum, "ExportLocalNameKind", create_export_name_kind_enum},
    {Kind::Enum, "ExportExportNameKind", create_export_name_kind_enum},
    {Kind::Enum, "ExportImportNameKind", create_export_import_name_kind_enum},
    {Kind::Enum, "Severity", create_severity_enum},
};

}  // namespace

std::span<const Registration> module_exports() { return EXPORTS; }

napi_value start_parse(napi_env env, napi_callback_info info, napi_async_work* queued) {
  Result<ParseArguments> arguments = read_parse_arguments(env, info);
  if (!arguments.ok()) {
    throw_error(env, arguments.error());
    return nullptr;
  }
  // NO_GRAPHICS is read here, on the JavaScript thread, not on the worker.
  auto task = std::make_unique<ParseTask>(arguments.take(), frame_form_from_environment());
  Result<napi_value> promise = AsyncTask<ParseTask>::start(env, std::move(task), queued);
  if (!promise.ok()) {
    throw_error(env, promise.error());
    return nullptr;
  }
  return promise.value();
}

}  // namespace zyf::napi
