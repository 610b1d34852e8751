// The ParseResult class: wrapping and the four getters. A getter converts
// its field on the first read, frees the native field, and keeps the
// JavaScript value so that every later read returns the same value.
//
// The value is kept as a read-only, non-enumerable own property of the
// result, which shadows the getter from then on: it lives exactly as long as
// the result. A native reference would keep it until the wrap's finalizer,
// which Node runs only once the event loop turns, so a synchronous loop of
// parses kept every program it read (V8's heap ran out after some twenty
// parses of typescript.js). Only a result that takes no new property (frozen
// or sealed by its caller) keeps its values through a reference.
//
// For the same reason the record's fields are not left to the finaliser:
// the environment's registry of live records frees them once V8 has
// collected the instance, and V8 is told of their bytes so that it
// collects at all.
#include "types/parse_result.h"

#include <memory>
#include <optional>
#include <utility>

#include "layer/classes.h"
#include "layer/live_records.h"
#include "layer/values.h"
#include "program_string.h"
#include "types/heap_bytes.h"
#include "zyf_estree/buffer_pool.h"

namespace zyf::napi {

namespace {

enum FieldIndex : std::size_t { PROGRAM, MODULE, COMMENTS, ERRORS, FIELD_COUNT };
constexpr const char* FIELD_NAMES[FIELD_COUNT] = {"program", "module", "comments", "errors"};

// One field after its first read: converted (its value kept as an own
// property of the result, or at its index in the holder), or the failure.
struct ConvertedField {
  bool taken = false;
  bool converted = false;
  bool in_holder = false;
  std::optional<BindError> failure;
};

// What a result holds until its instance is collected; freed as a whole
// then, so that the record left waiting for its finaliser is small.
struct ResultContents {
  ParseResult record;
  ConvertedField fields[FIELD_COUNT];
  // What each field holds until it is read, counted in the record's bytes.
  std::int64_t field_bytes[FIELD_COUNT] = {};
  // For a result that takes no own property: an array of the converted
  // values (Node-API keeps references to objects only, and the program is a
  // string).
  napi_ref holder = nullptr;
};

struct WrappedResult : LiveRecord {
  std::unique_ptr<ResultContents> contents = std::make_unique<ResultContents>();
};

// The program's written bytes: the rest of its buffer's room is address
// space only.
void count_fields(ResultContents& wrapped) {
  const ParseResult& record = wrapped.record;
  wrapped.field_bytes[PROGRAM] = static_cast<std::int64_t>(record.program.size());
  wrapped.field_bytes[MODULE] = static_cast<std::int64_t>(heap_bytes(record.module));
  wrapped.field_bytes[COMMENTS] = static_cast<std::int64_t>(heap_bytes(record.comments));
  wrapped.field_bytes[ERRORS] = static_cast<std::int64_t>(heap_bytes(record.errors));
}

void release_record(napi_env env, LiveRecord& live) {
  std::unique_ptr<ResultContents> contents = std::move(static_cast<WrappedResult&>(live).contents);
  if (!contents) return;
  // A program never read still leaves its room to the next document.
  keep_document_buffer(std::move(contents->record.program.bytes));
  if (contents->holder != nullptr) node_api.napi_delete_reference(env, contents->holder);
}

// The record and both its references, its instance gone.
void destroy_record(napi_env env, LiveRecord& live) {
  std::unique_ptr<WrappedResult> wrapped(static_cast<WrappedResult*>(&live));
  release_record(env, *wrapped);
  node_api.napi_delete_reference(env, wrapped->instance);
}

// Every record enters the registry once wrapped and stays there until a
// sweep finds its instance collected and deletes it (then this never runs),
// or the environment's teardown releases it; this deletes the rest.
void finalize(napi_env env, void* data, void*) {
  auto* wrapped = static_cast<WrappedResult*>(data);
  LiveRecords::leave(env, *wrapped);
  destroy_record(env, *wrapped);
}

Result<napi_value> holder_of(napi_env env, ResultContents& wrapped) {
  napi_value holder = nullptr;
  if (wrapped.holder != nullptr) {
    napi_status s = node_api.napi_get_reference_value(env, wrapped.holder, &holder);
    if (s != napi_ok || holder == nullptr) {
      return BindError{s == napi_ok ? napi_generic_failure : s,
                       "Failed to get the converted fields of `ParseResult`"};
    }
    return holder;
  }
  Result<napi_value> array = make_array(env, FIELD_COUNT);
  ZYF_TRY(array);
  napi_status s = node_api.napi_create_reference(env, array.value(), 1, &wrapped.holder);
  if (s != napi_ok) {
    wrapped.holder = nullptr;
    return BindError{s, "Failed to keep the converted fields of `ParseResult`"};
  }
  return array;
}

Result<napi_value> convert(napi_env env, ResultContents& wrapped, FieldIndex index) {
  ParseResult& record = wrapped.record;
  switch (index) {
    case PROGRAM:
      return make_program_string(env, std::exchange(record.program, ProgramJson()));
    case MODULE:
      return EcmaScriptModule::to_js(env, std::move(record.module));
    case COMMENTS:
      return comments_to_js(env, std::move(record.comments));
    case ERRORS:
      return make_array_of(env, std::move(record.errors), ErrorRecord::to_js);
    case FIELD_COUNT:
      break;
  }
  return BindError{napi_generic_failure, "No such field of `ParseResult`"};
}

// The first read of a field: its value, kept as an own property of `self`
// or else in the holder; or null with the field's failure recorded.
napi_value read_first(napi_env env, napi_value self, ResultContents& wrapped, FieldIndex index) {
  ConvertedField& field = wrapped.fields[index];
  Result<napi_value> value = convert(env, wrapped, index);
  if (!value.ok()) {
    field.failure = value.take_error();
    return nullptr;
  }
  const napi_property_descriptor own = {FIELD_NAMES[index], nullptr,      nullptr, nullptr, nullptr,
                                        value.value(),      napi_default, nullptr};
  if (node_api.napi_define_properties(env, self, 1, &own) == napi_ok) {
    field.converted = true;
    return value.value();
  }
  // A property that could not be defined may leave an exception behind.
  bool pending = false;
  if (node_api.napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value ignored = nullptr;
    node_api.napi_get_and_clear_last_exception(env, &ignored);
  }
  Result<napi_value> holder = holder_of(env, wrapped);
  Status kept = holder.ok() ? set_element(env, holder.value(), index, value.value())
                            : Status(holder.take_error());
  if (!kept.ok()) {
    field.failure = kept.take_error();
    return nullptr;
  }
  field.converted = true;
  field.in_holder = true;
  return value.value();
}

napi_value get_field(napi_env env, napi_callback_info info, FieldIndex index) {
  napi_value self = nullptr;
  napi_status s = node_api.napi_get_cb_info(env, info, nullptr, nullptr, &self, nullptr);
  if (s != napi_ok) {
    throw_error(env, BindError{s, "Failed to initialize napi function call."});
    return nullptr;
  }
  void* data = nullptr;
  s = node_api.napi_unwrap(env, self, &data);
  if (s != napi_ok || data == nullptr) {
    throw_error(
        env,
        BindError{s == napi_ok ? napi_invalid_arg : s,
                  "Failed to unwrap exclusive reference of `ParseResult` type from napi value"});
    return nullptr;
  }
  auto& live = *static_cast<WrappedResult*>(data);
  if (!live.contents) {
    throw_error(env,
                BindError{napi_generic_failure, "The fields of this `ParseResult` were released"});
    return nullptr;
  }
  ResultContents& wrapped = *live.contents;
  ConvertedField& field = wrapped.fields[index];
  if (!field.taken) {
    // Taken whether or not the conversion succeeds.
    field.taken = true;
    LiveRecords::shrink(live, std::exchange(wrapped.field_bytes[index], 0));
    napi_value value = read_first(env, self, wrapped, index);
    if (value != nullptr) return value;
  }
  if (field.failure) {
    // A failed conversion fails again on every read, never turning into an
    // empty value.
    throw_error(env, *field.failure);
    return nullptr;
  }
  if (!field.in_holder) {
    // The getter reached past the own property that shadows it (called on
    // the result directly): that property holds the value, read-only and
    // not configurable, so it is still the one converted.
    napi_value value = nullptr;
    s = node_api.napi_get_named_property(env, self, FIELD_NAMES[index], &value);
    if (s != napi_ok) {
      throw_error(env, BindError{s, "Failed to get the converted fields of `ParseResult`"});
      return nullptr;
    }
    return value;
  }
  Result<napi_value> holder = holder_of(env, wrapped);
  napi_value value = nullptr;
  s = holder.ok() ? node_api.napi_get_element(env, holder.value(), index, &value) : napi_ok;
  if (!holder.ok() || s != napi_ok) {
    throw_error(env, holder.ok()
                         ? BindError{s, "Failed to get the converted fields of `ParseResult`"}
                         : holder.error());
    return nullptr;
  }
  return value;
}

}  // namespace

Result<napi_value> ParseResult::to_js(napi_env env, ParseResult&& result) {
  auto wrapped = std::make_unique<WrappedResult>();
  wrapped->contents->record = std::move(result);
  wrapped->release = release_record;
  wrapped->destroy = destroy_record;
  Result<napi_value> instance = new_instance(env, CLASS_NAME, TYPE_NAME);
  ZYF_TRY(instance);
  // new_instance found the constructor in the environment's data.
  EnvironmentData& data = *environment_data(env);
  napi_status s = node_api.napi_wrap(env, instance.value(), wrapped.get(), finalize, nullptr,
                                     &wrapped->instance);
  if (s != napi_ok) {
    return BindError{s, std::string("Failed to wrap native object of class `") + TYPE_NAME + "`"};
  }
  count_fields(*wrapped->contents);
  std::int64_t bytes = 0;
  for (std::int64_t field : wrapped->contents->field_bytes) bytes += field;
  // The wrap owns the record from here; the registry frees what it holds
  // early when it can.
  WrappedResult& entered = *wrapped.release();
  data.live_records.enter(env, entered, bytes);
  return instance;
}

void ParseResult::free_unreachable(napi_env env) {
  if (EnvironmentData* data = environment_data(env)) data->live_records.sweep_if_due(env);
}

napi_value ParseResult::get_program(napi_env env, napi_callback_info info) {
  return get_field(env, info, PROGRAM);
}
napi_value ParseResult::get_module(napi_env env, napi_callback_info info) {
  return get_field(env, info, MODULE);
}
napi_value ParseResult::get_comments(napi_env env, napi_callback_info info) {
  return get_field(env, info, COMMENTS);
}
napi_value ParseResult::get_errors(napi_env env, napi_callback_info info) {
  return get_field(env, info, ERRORS);
}

}  // namespace zyf::napi
