// Status names and thrown errors.
#include "layer/status.h"

#include <array>

namespace zyf::napi {

// Turns a Node-API status and a message into a JavaScript Error, and throws it when asked. Both
// make_error and throw_error take the error's code from status_name, and throw_error builds on
// make_error, with a plain throw to fall back on. An exception that is already pending wins over
// the new one.
std::string_view status_name(napi_status status) {
  // Indexed by the napi_status value, which the C API numbers from 0.
  static constexpr std::array<std::string_view, 24> NAMES = {
      "Ok",
      "InvalidArg",
      "ObjectExpected",
      "StringExpected",
      "NameExpected",
      "FunctionExpected",
      "NumberExpected",
      "BooleanExpected",
      "ArrayExpected",
      "GenericFailure",
      "PendingException",
      "Cancelled",
      "EscapeCalledTwice",
      "HandleScopeMismatch",
      "CallbackScopeMismatch",
      "QueueFull",
      "Closing",
      "BigintExpected",
      "DateExpected",
      "ArrayBufferExpected",
      "DetachableArraybufferExpected",
      "WouldDeadlock",
      "NoExternalBuffersAllowed",
      "CannotRunJs",
  };
  const auto index = static_cast<std::size_t>(status);
  // Status 9 gives "GenericFailure"; 24 is past the end and gives "Unknown", as would a negative
  // value, which the cast makes huge.
  return index < NAMES.size() ? NAMES[index] : "Unknown";
}

napi_value make_error(napi_env env, napi_status status, std::string_view message) {
  const std::string_view name = status_name(status);
  napi_value code = nullptr;
  napi_value text = nullptr;
  napi_value error = nullptr;
  if (node_api.napi_create_string_utf8(env, name.data(), name.size(), &code) != napi_ok)
    return nullptr;
  if (node_api.napi_create_string_utf8(env, message.data(), message.size(), &text) != napi_ok) {
    return nullptr;
  }
  if (node_api.napi_create_error(env, code, text, &error) != napi_ok) return nullptr;
  return error;
}

void throw_error(napi_env env, const BindError& error) {
  bool pending = false;
  // This status means the failed call met an exception that is already on its way to JavaScript,
  // so there is nothing to add.
  if (error.status == napi_pending_exception) return;
  if (node_api.napi_is_exception_pending(env, &pending) == napi_ok && pending) return;
  napi_value value = make_error(env, error.status, error.message);
  if (value != nullptr && node_api.napi_throw(env, value) == napi_ok) return;
  // Creating the Error failed: the plain form still carries the code.
  const std::string code(status_name(error.status));
  // The C call wants terminated strings, hence the copy of the string_view into a std::string.
  node_api.napi_throw_error(env, code.c_str(), error.message.c_str());
}

}  // namespace zyf::napi
