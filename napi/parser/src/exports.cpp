// parseSync, parse, parseRawSync, parseRaw, getBufferOffset and
// rawTransferSupported, and the registration table of everything on the
// exports object.
#include "exports.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "layer/async_task.h"
#include "layer/values.h"
#include "options.h"
#include "parse.h"
#include "raw_transfer.h"
#include "types/error_record.h"
#include "types/module.h"
#include "types/parse_result.h"

namespace zyf::napi {

namespace {

constexpr const char* CALL_FAILED = "Failed to initialize napi function call.";

// The arguments of parseSync and parse, converted in order.
struct ParseArguments {
  std::string file_name;
  ByteBuffer source_text;
  ParserOptions options;
};

// Exactly `count` arguments into `argv`: missing ones read as undefined,
// further ones are ignored.
Status read_call_arguments(napi_env env, napi_callback_info info, napi_value* argv,
                           std::size_t count) {
  std::size_t argc = count;
  napi_status s = node_api.napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (s != napi_ok) return BindError{s, CALL_FAILED};
  for (std::size_t i = argc; i < count; i++) {
    Result<napi_value> undefined = make_undefined(env);
    ZYF_TRY(undefined);
    argv[i] = undefined.value();
  }
  return Status::success();
}

Result<ParseArguments> read_parse_arguments(napi_env env, napi_callback_info info) {
  napi_value argv[3] = {nullptr, nullptr, nullptr};
  Status called = read_call_arguments(env, info, argv, 3);
  ZYF_TRY(called);
  Result<std::string> file_name = get_string(env, argv[0]);
  ZYF_TRY(file_name);
  Result<ByteBuffer> source_text = get_string_bytes(env, argv[1]);
  ZYF_TRY(source_text);
  Result<ParserOptions> options = ParserOptions::from_js_optional(env, argv[2]);
  ZYF_TRY(options);
  return ParseArguments{file_name.take(), source_text.take(), options.take()};
}

napi_value parse_sync(napi_env env, napi_callback_info info) {
  Result<ParseArguments> arguments = read_parse_arguments(env, info);
  if (!arguments.ok()) {
    throw_error(env, arguments.error());
    return nullptr;
  }
  const FrameForm form = frame_form_from_environment();
  // Before the parse, so that its document can take the room of one freed.
  ParseResult::free_unreachable(env);
  ParseResult result;
  {
    ParseArguments taken = arguments.take();
    result = parse_impl(taken.file_name, taken.source_text.view(), taken.options, form);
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
    const ByteBuffer source_text = std::move(arguments_.source_text);
    result_ = parse_impl(arguments_.file_name, source_text.view(), arguments_.options, form_);
    prepare_program_text(result_->program);
  }

  Result<napi_value> resolve_value(napi_env env) {
    ParseResult::free_unreachable(env);
    return ParseResult::to_js(env, std::move(*result_));
  }

 private:
  ParseArguments arguments_;
  FrameForm form_;
  std::optional<ParseResult> result_;
};

napi_value parse(napi_env env, napi_callback_info info) { return start_parse(env, info, nullptr); }

// The arguments of parseRawSync and parseRaw, converted in order. The
// buffer's reference is released by its owner.
struct RawParseArguments {
  std::string file_name;
  Uint8ArrayRef buffer;
  std::uint32_t source_length;
  ParserOptions options;
};

// A raw call ready to run: its arguments, their buffer checked after every
// piece of the caller's code that could run while they were read, and the
// buffer's claim.
struct RawCall {
  RawParseArguments arguments;
  RawBufferClaim claim;
};

constexpr std::string_view NOT_A_LENGTH = "Source length must be a whole number of bytes";
constexpr std::string_view TOO_LONG = "Source text is too long";

Result<RawParseArguments> read_raw_parse_arguments(napi_env env, napi_value argv[4]) {
  Result<std::string> file_name = get_string(env, argv[0]);
  ZYF_TRY(file_name);
  napi_value array_buffer = nullptr;
  Result<Uint8ArrayRef> buffer = get_uint8_array(env, argv[1], &array_buffer);
  ZYF_TRY(buffer);
  Uint8ArrayRef array = buffer.take();
  // Another thread could write a shared buffer while the parse reads it.
  Result<bool> unshared = is_array_buffer(env, array_buffer);
  if (!unshared.ok() || !unshared.value()) {
    array.release(env);
    ZYF_TRY(unshared);
    return BindError{napi_invalid_arg, std::string(SHARED_BUFFER)};
  }
  Result<std::uint32_t> source_length = get_whole_u32(env, argv[2], NOT_A_LENGTH, TOO_LONG);
  if (!source_length.ok()) {
    array.release(env);
    return source_length.take_error();
  }
  // The options run the caller's code (getters, a Proxy's traps), which may
  // detach or resize the buffer: its address and length are read again.
  Result<ParserOptions> options = ParserOptions::from_js_optional(env, argv[3]);
  Status refreshed = options.ok() ? array.refresh(env) : Status(options.take_error());
  if (!refreshed.ok()) {
    array.release(env);
    return refreshed.take_error();
  }
  return RawParseArguments{file_name.take(), array, source_length.value(), options.take()};
}

// The buffer's preconditions and its claim, checked on the JavaScript thread
// before anything runs.
Result<RawBufferClaim> claim_raw_buffer(const RawParseArguments& arguments) {
  const auto address = reinterpret_cast<std::uintptr_t>(arguments.buffer.data);
  if (std::optional<std::string_view> refusal =
          raw_buffer_refusal(address, arguments.buffer.length, arguments.source_length)) {
    return BindError{napi_invalid_arg, std::string(*refusal)};
  }
  std::optional<RawBufferClaim> claim = RawBufferClaim::take(address);
  if (!claim) return BindError{napi_invalid_arg, std::string(BUFFER_IN_USE)};
  return std::move(*claim);
}

// After a refused call, the buffer argument holds no result, when it is one
// a raw parse could have filled: its last result was of a text it may no
// longer hold, and a reader would mix the two.
void clear_refused_buffer(napi_env env, napi_value value) {
  napi_typedarray_type type = napi_int8_array;
  std::size_t length = 0;
  void* data = nullptr;
  napi_value array_buffer = nullptr;
  if (value == nullptr ||
      node_api.napi_get_typedarray_info(env, value, &type, &length, &data, &array_buffer,
                                        nullptr) != napi_ok ||
      type != napi_uint8_array || data == nullptr) {
    return;
  }
  bool plain = false;
  if (node_api.napi_is_arraybuffer(env, array_buffer, &plain) != napi_ok || !plain) return;
  if (raw_buffer_refusal(reinterpret_cast<std::uintptr_t>(data), length, 0)) return;
  clear_raw_result(static_cast<std::uint8_t*>(data));
}

// Reads and checks a raw call's arguments; a refusal clears the buffer.
Result<RawCall> prepare_raw_call(napi_env env, napi_callback_info info) {
  napi_value argv[4] = {nullptr, nullptr, nullptr, nullptr};
  Status called = read_call_arguments(env, info, argv, 4);
  ZYF_TRY(called);
  Result<RawParseArguments> read = read_raw_parse_arguments(env, argv);
  if (!read.ok()) {
    clear_refused_buffer(env, argv[1]);
    return read.take_error();
  }
  RawParseArguments arguments = read.take();
  Result<RawBufferClaim> claim = claim_raw_buffer(arguments);
  if (!claim.ok()) {
    arguments.buffer.release(env);
    clear_refused_buffer(env, argv[1]);
    return claim.take_error();
  }
  return RawCall{std::move(arguments), claim.take()};
}

napi_value parse_raw_sync(napi_env env, napi_callback_info info) {
  Result<RawCall> prepared = prepare_raw_call(env, info);
  if (!prepared.ok()) {
    throw_error(env, prepared.error());
    return nullptr;
  }
  Status parsed = Status::success();
  {
    // No code of the caller's runs from here to the end of the parse: the
    // buffer stays as it was just read.
    RawCall call = prepared.take();
    RawParseArguments& arguments = call.arguments;
    parsed =
        parse_raw_impl(arguments.file_name, arguments.buffer.data, arguments.buffer.length,
                       arguments.source_length, arguments.options, frame_form_from_environment());
    arguments.buffer.release(env);
  }
  if (!parsed.ok()) {
    throw_error(env, parsed.error());
    return nullptr;
  }
  Result<napi_value> undefined = make_undefined(env);
  if (!undefined.ok()) {
    throw_error(env, undefined.error());
    return nullptr;
  }
  return undefined.value();
}

// One call of `parseRaw`, owned by its work item; it holds the buffer (its
// reference and its claim) until the work is complete. The parse runs on a
// copy of the source in a region of its own, never in the caller's buffer,
// which the caller may detach, transfer or write while the work runs: the
// result is copied in at completion, on the JavaScript thread, when the
// buffer is still the one the call was given, whole.
class RawParseTask {
 public:
  RawParseTask(RawCall call, FrameForm form)
      : arguments_(std::move(call.arguments)),
        claim_(std::move(call.claim)),
        address_(arguments_.buffer.data),
        source_(reinterpret_cast<const char*>(address_), arguments_.source_length),
        form_(form) {}

  void execute() {
    const ParserOptions options = std::move(arguments_.options);
    region_ = RawRegion::take();
    if (!region_) {
      status_ = BindError{napi_generic_failure, std::string(NO_REGION)};
      return;
    }
    if (!source_.empty()) std::memcpy(region_->data(), source_.data(), source_.size());
    std::string().swap(source_);
    status_ = parse_raw_into(arguments_.file_name, region_->data(), arguments_.source_length,
                             RAW_METADATA_OFFSET, options, form_);
  }

  // At completion (or when the work never started): the result goes into
  // the caller's buffer if that is still whole; a buffer that is not is
  // left alone, and the call fails.
  void release(napi_env env) {
    Status refreshed = arguments_.buffer.refresh(env);
    const bool whole = refreshed.ok() && arguments_.buffer.data == address_ &&
                       arguments_.buffer.length == RAW_BUFFER_SIZE;
    if (region_ && whole) {
      copy_raw_result(region_->data(), address_, arguments_.source_length);
    } else if (whole) {
      clear_raw_result(address_);
    } else if (status_.ok()) {
      status_ = BindError{napi_invalid_arg, std::string(BUFFER_MOVED)};
    }
    region_.reset();
    arguments_.buffer.release(env);
    claim_.reset();
  }

  Result<napi_value> resolve_value(napi_env env) {
    ZYF_TRY(status_);
    Result<napi_value> undefined = make_undefined(env);
    ZYF_TRY(undefined);
    return undefined.value();
  }

 private:
  RawParseArguments arguments_;
  std::optional<RawBufferClaim> claim_;
  // Where the buffer's bytes were when the call began.
  std::uint8_t* address_;
  std::string source_;
  std::optional<RawRegion> region_;
  FrameForm form_;
  Status status_;
};

napi_value parse_raw(napi_env env, napi_callback_info info) {
  return start_parse_raw(env, info, nullptr);
}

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
  const std::size_t length = array.value().length;
  array.value().release(env);
  // An empty or detached view has no address to measure from; any number
  // given for it would place a region nowhere.
  if (length == 0) {
    throw_error(env, BindError{napi_invalid_arg,
                               "Expected a Uint8Array of at least one byte (an empty or "
                               "detached view has no address)"});
    return nullptr;
  }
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

Result<napi_value> register_parse_raw_function(napi_env env) {
  return create_function(env, "parseRaw", "parse_raw", parse_raw);
}
Result<napi_value> register_parse_raw_sync_function(napi_env env) {
  return create_function(env, "parseRawSync", "parse_raw_sync", parse_raw_sync);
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
  return create_function(env, "rawTransferSupported", "raw_transfer_supported",
                         raw_transfer_supported);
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
    {Kind::Function, "parseRaw", register_parse_raw_function},
    // The task type of `parseRaw`: a class without members.
    {Kind::Class, "ResolveTask"},
    {Kind::Function, "parseRawSync", register_parse_raw_sync_function},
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

napi_value start_parse_raw(napi_env env, napi_callback_info info, napi_async_work* queued) {
  Result<RawCall> prepared = prepare_raw_call(env, info);
  if (!prepared.ok()) {
    throw_error(env, prepared.error());
    return nullptr;
  }
  // NO_GRAPHICS is read here, on the JavaScript thread, not on the worker.
  auto task = std::make_unique<RawParseTask>(prepared.take(), frame_form_from_environment());
  Result<napi_value> promise = AsyncTask<RawParseTask>::start(env, std::move(task), queued);
  if (!promise.ok()) {
    throw_error(env, promise.error());
    return nullptr;
  }
  return promise.value();
}

}  // namespace zyf::napi
