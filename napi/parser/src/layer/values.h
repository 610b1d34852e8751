// Conversions between native values and JavaScript values, each failing
// with the status of its Node-API call and a message naming what it was
// converting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layer/status.h"
#include "zyf_estree/byte_buffer.h"

namespace zyf::napi {

// ---- Native to JavaScript -------------------------------------------------

Result<napi_value> make_undefined(napi_env env);
Result<napi_value> make_null(napi_env env);
Result<napi_value> make_bool(napi_env env, bool value);
Result<napi_value> make_u32(napi_env env, std::uint32_t value);
// From the exact bytes, never a terminator search.
Result<napi_value> make_string(napi_env env, std::string_view text);
// The same from the text's UTF-16 code units (for a text of more bytes than
// V8's longest string, which may still be short enough in units).
Result<napi_value> make_wide_string(napi_env env, std::string_view text);
// The same for a text that may be very long: a pure-ASCII text is built as
// a one-byte string without decoding.
Result<napi_value> make_long_string(napi_env env, std::string_view text);
Result<napi_value> make_optional_string(napi_env env, const std::optional<std::string>& text);
Result<napi_value> make_optional_u32(napi_env env, std::optional<std::uint32_t> value);

// One property of a new object: its key and value.
struct Field {
  const char* key;
  napi_value value;
};

// A new object with every field defined in one call, in order, each
// writable, enumerable and configurable.
Result<napi_value> make_object(napi_env env, std::initializer_list<Field> fields);

// A new array of `length` elements, to be filled by set_element.
Result<napi_value> make_array(napi_env env, std::size_t length);
Status set_element(napi_env env, napi_value array, std::uint32_t index, napi_value value);

// An array of `items`, each converted (and consumed) by `convert`, element
// by element in order.
template <class T, class Convert>
Result<napi_value> make_array_of(napi_env env, std::vector<T>&& items, Convert convert) {
  std::vector<T> list = std::move(items);
  Result<napi_value> array = make_array(env, list.size());
  ZYF_TRY(array);
  for (std::size_t i = 0; i < list.size(); i++) {
    Result<napi_value> element = convert(env, std::move(list[i]));
    ZYF_TRY(element);
    Status stored = set_element(env, array.value(), static_cast<std::uint32_t>(i), element.value());
    ZYF_TRY(stored);
  }
  return array;
}

// A string enum: an object whose properties hold their own names,
// read-only, not enumerable, not configurable.
Result<napi_value> make_string_enum(napi_env env, std::initializer_list<const char*> members);

// ---- JavaScript to native -------------------------------------------------

// A short description of a value for messages: its type, and for numbers,
// booleans and BigInts its text ("Number 5", "Null", "Object").
std::string describe_value(napi_env env, napi_value value);

// An owned UTF-8 copy of a string.
Result<std::string> get_string(napi_env env, napi_value value);
// The same in a block of the heap's, for a source text: copied in one
// pass, where get_string measures the text first and zero-fills its
// std::string before the copy, three passes on the JavaScript thread.
Result<ByteBuffer> get_string_bytes(napi_env env, napi_value value);
Result<bool> get_bool(napi_env env, napi_value value);
Result<std::uint32_t> get_u32(napi_env env, napi_value value);
// A number that is a whole count from 0 to 2^32 - 1 (-0 counts as 0);
// another number fails with "InvalidArg" and `refusal`, or `too_large`
// when it is a whole count past the range, and a value that is no number
// as get_u32 does.
Result<std::uint32_t> get_whole_u32(napi_env env, napi_value value, std::string_view refusal,
                                    std::string_view too_large);

Result<napi_valuetype> type_of(napi_env env, napi_value value);

}  // namespace zyf::napi

namespace zyf::napi {

// A Uint8Array held by a reference, which keeps it alive until released.
struct Uint8ArrayRef {
  napi_ref ref = nullptr;
  // Address 1 and length 0 for an array without storage.
  std::uint8_t* data = nullptr;
  std::size_t length = 0;

  void release(napi_env env);
  // Reads the array's address and length again: code of the caller's that
  // ran since (an options getter, or anything while a parse waited on a
  // worker) may have detached, transferred or resized its buffer.
  Status refresh(napi_env env);
};

// The reference is made first, then the array is read; any other typed
// array fails with "Expected Uint8Array, got <kind>". `array_buffer`, when
// given, receives the buffer the array views.
Result<Uint8ArrayRef> get_uint8_array(napi_env env, napi_value value,
                                      napi_value* array_buffer = nullptr);

// Whether `value` is an ArrayBuffer (a SharedArrayBuffer is not).
Result<bool> is_array_buffer(napi_env env, napi_value value);

}  // namespace zyf::napi
