// The Node-API C functions, resolved by name from the host process when the
// addon is registered, so that the shared object links no Node library and
// leaves no Node-API symbol for the dynamic linker to bind.
#pragma once

#include <node_api.h>

#include <cstddef>

namespace zyf::napi {

// Every Node-API function the binding calls, once each.
#define ZYF_NODE_API_FUNCTIONS(X)      \
  X(napi_get_cb_info)                  \
  X(napi_typeof)                       \
  X(napi_get_undefined)                \
  X(napi_get_null)                     \
  X(napi_get_boolean)                  \
  X(napi_create_string_utf8)           \
  X(napi_create_string_latin1)         \
  X(napi_create_string_utf16)          \
  X(napi_create_uint32)                \
  X(napi_get_value_string_utf8)        \
  X(napi_get_value_string_utf16)       \
  X(napi_get_value_bool)               \
  X(napi_get_value_uint32)             \
  X(napi_get_value_double)             \
  X(napi_coerce_to_string)             \
  X(napi_get_property)                 \
  X(napi_set_named_property)           \
  X(napi_get_named_property)           \
  X(napi_create_object)                \
  X(napi_define_properties)            \
  X(napi_create_array_with_length)     \
  X(napi_set_element)                  \
  X(napi_get_element)                  \
  X(napi_create_function)              \
  X(napi_define_class)                 \
  X(napi_new_instance)                 \
  X(napi_wrap)                         \
  X(napi_unwrap)                       \
  X(napi_create_reference)             \
  X(napi_delete_reference)             \
  X(napi_get_reference_value)          \
  X(napi_create_error)                 \
  X(napi_throw)                        \
  X(napi_throw_error)                  \
  X(napi_is_exception_pending)         \
  X(napi_get_and_clear_last_exception) \
  X(napi_create_promise)               \
  X(napi_resolve_deferred)             \
  X(napi_reject_deferred)              \
  X(napi_create_async_work)            \
  X(napi_queue_async_work)             \
  X(napi_cancel_async_work)            \
  X(napi_delete_async_work)            \
  X(napi_get_typedarray_info)          \
  X(napi_is_arraybuffer)               \
  X(napi_adjust_external_memory)       \
  X(napi_open_handle_scope)            \
  X(napi_close_handle_scope)           \
  X(napi_set_instance_data)            \
  X(napi_get_instance_data)            \
  X(napi_run_script)                   \
  X(napi_call_function)                \
  X(napi_create_arraybuffer)           \
  X(napi_create_typedarray)

struct NodeApi {
#define ZYF_NODE_API_MEMBER(name) decltype(&::name) name;
  ZYF_NODE_API_FUNCTIONS(ZYF_NODE_API_MEMBER)
#undef ZYF_NODE_API_MEMBER
};

// The table, filled by resolve_node_api.
extern NodeApi node_api;

// Functions a host may lack, looked up by resolve_node_api too; null when
// the host has none. Their declarations in the headers are experimental,
// hence the types spelled out here.
struct OptionalNodeApi {
  // A one-byte string over the caller's bytes, which the host owns until
  // it calls `finalize` (at once, with `*copied` true, when it copied them).
  napi_status (*node_api_create_external_string_latin1)(napi_env env, char* str, std::size_t length,
                                                        napi_finalize finalize, void* finalize_hint,
                                                        napi_value* result, bool* copied);
  // The same for a two-byte string.
  napi_status (*node_api_create_external_string_utf16)(napi_env env, char16_t* str,
                                                       std::size_t length, napi_finalize finalize,
                                                       void* finalize_hint, napi_value* result,
                                                       bool* copied);
};
extern OptionalNodeApi optional_node_api;

// Looks every function up in the host process, once per process; later
// calls return the first call's outcome. On failure `missing` names the
// first function the host lacks.
bool resolve_node_api(const char** missing);

}  // namespace zyf::napi
