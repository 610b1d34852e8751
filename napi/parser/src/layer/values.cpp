// Conversions between native values and JavaScript values.
#include "layer/values.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "program_string.h"
#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/heap.h"
#include "zyf_data_structures/utf8.h"

namespace zyf::napi {

namespace {

// Converts between native and JavaScript values through the node_api table, handing each failure
// back as a BindError instead of throwing it. Failures to read a value describe it in the message
// by way of describe_value. Strings take different routes by size and content, to stay within V8's
// length limit and to save passes over the text. Byte arrays are held through a reference, and
// their pointer and length are read again with refresh.
constexpr napi_property_attributes FIELD_ATTRIBUTES =
    static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable);

BindError conversion_error(napi_status status, std::string_view native, std::string_view js) {
  std::string message = "Failed to convert native `";
  message += native;
  message += "` into napi `";
  message += js;
  message += "`";
  return BindError{status, std::move(message)};
}

// Reads the value a second time to describe it: the number 1.5 where a string is wanted gives
// "Failed to convert JavaScript value `Number 1.5` into native type `string`". The status stays
// that of the call that failed.
BindError expected_error(napi_env env, napi_status status, napi_value value,
                         std::string_view native) {
  std::string message = "Failed to convert JavaScript value `";
  message += describe_value(env, value);
  message += "` into native type `";
  message += native;
  message += "`";
  return BindError{status, std::move(message)};
}

// A new object with the properties `descriptors` describe.
Result<napi_value> object_with(napi_env env, const napi_property_descriptor* descriptors,
                               std::size_t count) {
  napi_value object = nullptr;
  napi_status s = node_api.napi_create_object(env, &object);
  if (s != napi_ok) return BindError{s, "Failed to create object"};
  // One call defines the whole set of properties, which saves a crossing into the host for each of
  // them.
  s = node_api.napi_define_properties(env, object, count, descriptors);
  if (s != napi_ok) return BindError{s, "Failed to define properties"};
  return object;
}

}  // namespace

Result<napi_value> make_undefined(napi_env env) {
  napi_value v = nullptr;
  napi_status s = node_api.napi_get_undefined(env, &v);
  if (s != napi_ok) return BindError{s, "Failed to create napi undefined value"};
  return v;
}

Result<napi_value> make_null(napi_env env) {
  napi_value v = nullptr;
  napi_status s = node_api.napi_get_null(env, &v);
  if (s != napi_ok) return BindError{s, "Failed to create napi null value"};
  return v;
}

Result<napi_value> make_bool(napi_env env, bool value) {
  napi_value v = nullptr;
  napi_status s = node_api.napi_get_boolean(env, value, &v);
  if (s != napi_ok) return conversion_error(s, "bool", "boolean");
  return v;
}

Result<napi_value> make_u32(napi_env env, std::uint32_t value) {
  napi_value v = nullptr;
  napi_status s = node_api.napi_create_uint32(env, value, &v);
  if (s != napi_ok) return conversion_error(s, "u32", "number");
  return v;
}

Result<napi_value> make_string(napi_env env, std::string_view text) {
  napi_value v = nullptr;
  // V8 measures a UTF-8 text against its longest string in bytes; one of
  // more bytes may still be short enough in UTF-16 units, and is handed
  // over as those.
  if (text.size() > MAX_STRING_LENGTH) [[unlikely]]
    return make_wide_string(env, text);
  // The size is passed along, so the text needs no terminator and may hold zero bytes.
  napi_status s = node_api.napi_create_string_utf8(env, text.data(), text.size(), &v);
  if (s != napi_ok) return conversion_error(s, "string", "string");
  return v;
}

// Counts the UTF-16 units first, so that a text over the limit is refused before the wide copy is
// allocated, and the buffer has the exact size the conversion needs.
Result<napi_value> make_wide_string(napi_env env, std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A continuation byte adds 0, a lead byte 1, and the lead of a four-byte sequence 2, for its
    // surrogate pair. Characters of 1, 2, 3 and 4 bytes, 10 bytes in all, thus count 1 + 1 + 1 + 2
    // = 5 units.
    units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  if (units > MAX_STRING_LENGTH) return conversion_error(napi_generic_failure, "string", "string");
  std::u16string wide(units, u'\0');
  std::optional<std::size_t> written = utf8_to_utf16(text, wide.data());
  // An empty result means the text could not be converted; it is reported as StringExpected, apart
  // from the GenericFailure of a text that is too long.
  if (!written) return conversion_error(napi_string_expected, "string", "string");
  napi_value v = nullptr;
  napi_status s = node_api.napi_create_string_utf16(env, wide.data(), *written, &v);
  if (s != napi_ok) return conversion_error(s, "string", "string");
  return v;
}

Result<napi_value> make_long_string(napi_env env, std::string_view text) {
  // ASCII bytes mean the same in Latin-1 as in UTF-8, so such a text can go over without being
  // decoded. Anything else needs the UTF-8 route, since Latin-1 would read each byte of a longer
  // sequence as its own character.
  if (!is_ascii(text)) return make_string(env, text);
  napi_value v = nullptr;
  napi_status s = node_api.napi_create_string_latin1(env, text.data(), text.size(), &v);
  if (s != napi_ok) return conversion_error(s, "string", "string");
  return v;
}

Result<napi_value> make_optional_string(napi_env env, const std::optional<std::string>& text) {
  // Only an absent text becomes null; an empty one stays an empty string.
  if (!text) return make_null(env);
  return make_string(env, *text);
}

Result<napi_value> make_optional_u32(napi_env env, std::optional<std::uint32_t> value) {
  // Zero is a value like any other here and becomes the number 0, not null.
  if (!value) return make_null(env);
  return make_u32(env, *value);
}

Result<napi_value> make_object(napi_env env, std::initializer_list<Field> fields) {
  // Descriptors are gathered on the stack, so a list may have at most 16 fields.
  napi_property_descriptor descriptors[16];
  std::size_t count = 0;
  for (const Field& field : fields) {
    // The key goes in as the descriptor's C string name, so it must be terminated. The attributes
    // make the property behave like one set by plain assignment.
    descriptors[count++] = napi_property_descriptor{
        field.key, nullptr, nullptr, nullptr, nullptr, field.value, FIELD_ATTRIBUTES, nullptr};
  }
  return object_with(env, descriptors, count);
}

Result<napi_value> make_array(napi_env env, std::size_t length) {
  napi_value array = nullptr;
  napi_status s = node_api.napi_create_array_with_length(env, length, &array);
  if (s != napi_ok) return BindError{s, "Failed to create napi Array"};
  return array;
}

Status set_element(napi_env env, napi_value array, std::uint32_t index, napi_value value) {
  napi_status s = node_api.napi_set_element(env, array, index, value);
  if (s == napi_ok) return Status::success();
  return BindError{s, "Failed to set element with index `" + std::to_string(index) + "`"};
}

Result<napi_value> make_string_enum(napi_env env, std::initializer_list<const char*> members) {
  // Room for at most 8 members.
  napi_property_descriptor descriptors[8];
  std::size_t count = 0;
  for (const char* member : members) {
    Result<napi_value> value = make_string(env, member);
    ZYF_TRY(value);
    // Each member's name is also its value. With napi_default the property is neither writable,
    // enumerable nor configurable, unlike the fields of make_object.
    descriptors[count++] = napi_property_descriptor{member,  nullptr,       nullptr,      nullptr,
                                                    nullptr, value.value(), napi_default, nullptr};
  }
  return object_with(env, descriptors, count);
}

Result<napi_valuetype> type_of(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  napi_status s = node_api.napi_typeof(env, value, &type);
  if (s != napi_ok) return BindError{s, "Failed to get the type of a JavaScript value"};
  return type;
}

// Names the type and, for booleans, numbers and BigInts, adds the value, as in "Boolean true".
// Strings and objects get the type name alone. It has no failure of its own to report, which lets
// expected_error use it while handling another one.
std::string describe_value(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  if (node_api.napi_typeof(env, value, &type) != napi_ok) return "Unknown";
  std::string text;
  switch (type) {
    case napi_undefined:
      return "Undefined";
    case napi_null:
      return "Null";
    case napi_boolean:
      text = "Boolean";
      break;
    case napi_number:
      text = "Number";
      break;
    case napi_bigint:
      text = "BigInt";
      break;
    case napi_string:
      return "String";
    case napi_symbol:
      return "Symbol";
    case napi_object:
      return "Object";
    case napi_function:
      return "Function";
    case napi_external:
      return "External";
    default:
      return "Unknown";
  }
  // Numbers, booleans and BigInts turn into text without running any
  // JavaScript of the caller's.
  napi_value as_string = nullptr;
  // The copy is cut to fit with its terminator, so a BigInt of 100 digits shows its first 63.
  char buffer[64];
  std::size_t length = 0;
  // If either call fails, for instance because an exception is pending, the bare type name is
  // returned.
  if (node_api.napi_coerce_to_string(env, value, &as_string) == napi_ok &&
      node_api.napi_get_value_string_utf8(env, as_string, buffer, sizeof buffer, &length) ==
          napi_ok) {
    text += ' ';
    text.append(buffer, length);
  }
  return text;
}

Result<std::string> get_string(napi_env env, napi_value value) {
  std::size_t length = 0;
  // With no buffer the call only reports the length in UTF-8 bytes, without the terminator.
  napi_status s = node_api.napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  if (s != napi_ok) return expected_error(env, s, value, "string");
  std::string text;
  // Room for the terminator that the copy writes.
  text.resize(length + 1);
  s = node_api.napi_get_value_string_utf8(env, value, text.data(), length + 1, &length);
  if (s != napi_ok) return expected_error(env, s, value, "string");
  // Drops the terminator: a text of 5 bytes was given 6 and ends at 5 again.
  text.resize(length);
  return text;
}

Result<ByteBuffer> get_string_bytes(napi_env env, napi_value value) {
  // The string's length in UTF-16 units is at hand; its length in UTF-8
  // bytes is a pass over it (a slow one over two-byte strings). Room for
  // three bytes a unit, and the terminator that the copy writes, lets the
  // copy run in one pass; pages of the room never written are never
  // touched. A string past ONE_PASS_UNITS is measured instead, so that no
  // source reserves three times its size.
  constexpr std::size_t ONE_PASS_UNITS = std::size_t{1} << 24;
  std::size_t units = 0;
  napi_status s = node_api.napi_get_value_string_utf16(env, value, nullptr, 0, &units);
  if (s != napi_ok) return expected_error(env, s, value, "string");
  // Three bytes a unit is the most UTF-8 takes: a surrogate pair is two units but only four bytes.
  // At the limit of 16777216 units the room is 50331649 bytes, terminator included.
  std::size_t length = units * 3;
  if (units > ONE_PASS_UNITS) {
    s = node_api.napi_get_value_string_utf8(env, value, nullptr, 0, &length);
    if (s != napi_ok) return expected_error(env, s, value, "string");
  }
  const std::size_t room = length + 1;
  char* bytes = static_cast<char*>(heap_alloc_aligned(room, 16));
  // Running out of memory ends here and is not returned as a BindError, unlike the other failures
  // of this function.
  if (bytes == nullptr) abort_allocation_failed(room);
  ByteBuffer text = ByteBuffer::adopt(bytes, 0, room);
  s = node_api.napi_get_value_string_utf8(env, value, bytes, room, &length);
  if (s != napi_ok) return expected_error(env, s, value, "string");
  // The length is now what the copy wrote, not the estimate, and leaves out the terminator.
  text.advance(length);
  return text;
}

Result<bool> get_bool(napi_env env, napi_value value) {
  bool result = false;
  napi_status s = node_api.napi_get_value_bool(env, value, &result);
  if (s != napi_ok) return expected_error(env, s, value, "bool");
  return result;
}

// Leaves the conversion to Node-API, which refuses what is not a number but wraps or truncates one
// that does not fit: -1 becomes 4294967295 and 1.9 becomes 1. get_whole_u32 is the strict form.
Result<std::uint32_t> get_u32(napi_env env, napi_value value) {
  std::uint32_t result = 0;
  napi_status s = node_api.napi_get_value_uint32(env, value, &result);
  if (s != napi_ok) return expected_error(env, s, value, "u32");
  return result;
}

Result<std::uint32_t> get_whole_u32(napi_env env, napi_value value, std::string_view refusal,
                                    std::string_view too_large) {
  // Read as a double, so that the checks see the number before any rounding or wrapping. A value
  // of 1.5, -1 or NaN gets the refusal, 4294967296 gets the message for too large, and 4294967295
  // passes.
  double number = 0;
  napi_status s = node_api.napi_get_value_double(env, value, &number);
  if (s != napi_ok) return expected_error(env, s, value, "u32");
  // NaN fails every comparison, and the infinities are not whole.
  if (!(number >= 0) || number != std::floor(number) || number == HUGE_VAL) {
    return BindError{napi_invalid_arg, std::string(refusal)};
  }
  if (number > 4294967295.0) return BindError{napi_invalid_arg, std::string(too_large)};
  // Only whole numbers from 0 to 4294967295 get this far, so the cast loses nothing; negative zero
  // becomes 0.
  return static_cast<std::uint32_t>(number);
}

}  // namespace zyf::napi

namespace zyf::napi {

// Clearing the reference makes a second call do nothing. The pointer and length keep their old
// values and must not be used once the array may have been collected.
void Uint8ArrayRef::release(napi_env env) {
  if (ref != nullptr) node_api.napi_delete_reference(env, ref);
  ref = nullptr;
}

// Reads the pointer and length again through the reference, because JavaScript that ran in between
// may have detached or resized the memory behind the array. The reference must still be set, so
// this comes before release.
Status Uint8ArrayRef::refresh(napi_env env) {
  napi_value value = nullptr;
  napi_status s = node_api.napi_get_reference_value(env, ref, &value);
  // A reference whose object is gone gives napi_ok with a null value. That is turned into a
  // generic failure, so that the error does not carry the status Ok.
  if (s != napi_ok || value == nullptr) {
    return BindError{s == napi_ok ? napi_generic_failure : s,
                     "Failed to get the TypedArray from its reference"};
  }
  void* bytes = nullptr;
  s = node_api.napi_get_typedarray_info(env, value, nullptr, &length, &bytes, nullptr, nullptr);
  if (s != napi_ok) return BindError{s, "Get TypedArray info failed"};
  if (bytes == nullptr) {
    // An empty or detached array may have no memory at all. Address 1 keeps the pointer non-null,
    // and the length of 0 means it is not to be read.
    data = reinterpret_cast<std::uint8_t*>(std::uintptr_t{1});
    length = 0;
  } else {
    data = static_cast<std::uint8_t*>(bytes);
  }
  return Status::success();
}

Result<bool> is_array_buffer(napi_env env, napi_value value) {
  bool result = false;
  napi_status s = node_api.napi_is_arraybuffer(env, value, &result);
  if (s != napi_ok) return BindError{s, "Failed to check for an ArrayBuffer"};
  return result;
}

// Takes a counted reference to the array, which keeps it alive until the caller calls release.
// When array_buffer is not null, it receives the ArrayBuffer behind the view.
Result<Uint8ArrayRef> get_uint8_array(napi_env env, napi_value value, napi_value* array_buffer) {
  Uint8ArrayRef array;
  // The reference comes first, so each failure after this point has to release it before
  // returning, or the array would never be collected.
  napi_status s = node_api.napi_create_reference(env, value, 1, &array.ref);
  if (s != napi_ok) return BindError{s, "Failed to create reference from TypedArray"};
  napi_typedarray_type type = napi_uint8_array;
  void* data = nullptr;
  s = node_api.napi_get_typedarray_info(env, value, &type, &array.length, &data, array_buffer,
                                        nullptr);
  if (s != napi_ok) {
    array.release(env);
    return BindError{s, "Get TypedArray info failed"};
  }
  // A Node Buffer is a Uint8Array and passes. Other views are refused by name, a Uint16Array with
  // "Expected Uint8Array, got Uint16"; a type the switch does not list is called "Unknown".
  if (type != napi_uint8_array) {
    array.release(env);
    const char* kind = "Unknown";
    switch (type) {
      case napi_int8_array:
        kind = "Int8";
        break;
      case napi_uint8_clamped_array:
        kind = "Uint8Clamped";
        break;
      case napi_int16_array:
        kind = "Int16";
        break;
      case napi_uint16_array:
        kind = "Uint16";
        break;
      case napi_int32_array:
        kind = "Int32";
        break;
      case napi_uint32_array:
        kind = "Uint32";
        break;
      case napi_float32_array:
        kind = "Float32";
        break;
      case napi_float64_array:
        kind = "Float64";
        break;
      default:
        break;
    }
    return BindError{napi_invalid_arg, std::string("Expected Uint8Array, got ") + kind};
  }
  if (data == nullptr) {
    array.data = reinterpret_cast<std::uint8_t*>(std::uintptr_t{1});
    array.length = 0;
  } else {
    array.data = static_cast<std::uint8_t*>(data);
  }
  return array;
}

}  // namespace zyf::napi
