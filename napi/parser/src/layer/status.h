// Failures of the binding: a Node-API status with the binding's message,
// carried back as values and thrown into JavaScript at the edge, with the
// status's name as the error's `code`.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "layer/node_api.h"

namespace zyf::napi {

struct BindError {
  napi_status status;
  std::string message;

  BindError with_suffix(std::string_view suffix) && {
    message += suffix;
    return std::move(*this);
  }
};

// A value or the failure that took its place.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(BindError error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  T& value() { return std::get<0>(state_); }
  T take() { return std::move(std::get<0>(state_)); }
  BindError& error() { return std::get<1>(state_); }
  BindError take_error() { return std::move(std::get<1>(state_)); }

 private:
  std::variant<T, BindError> state_;
};

// Success, or the failure.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(BindError error) : error_(std::move(error)), failed_(true) {}
  static Status success() { return Status(); }

  bool ok() const { return !failed_; }
  BindError& error() { return error_; }
  BindError take_error() { return std::move(error_); }

 private:
  BindError error_{napi_ok, {}};
  bool failed_ = false;
};

// The status's name as JavaScript sees it in `code`: "InvalidArg",
// "StringExpected", ...; "Unknown" for a status outside the table.
std::string_view status_name(napi_status status);

// Throws `error` into JavaScript as an Error whose code is the status's
// name, unless an exception is already pending: that one propagates
// unchanged.
void throw_error(napi_env env, const BindError& error);

// The Error object of `error`, for a promise to be rejected with; nullptr
// when even that cannot be made.
napi_value make_error(napi_env env, napi_status status, std::string_view message);

// Returns the failure of `result`, a Result or a Status, from the calling
// function, with the optional suffix appended to its message.
#define ZYF_TRY(result, ...)                                              \
  do {                                                                    \
    if (!(result).ok()) [[unlikely]]                                      \
      return (result).take_error() __VA_OPT__(.with_suffix(__VA_ARGS__)); \
  } while (false)

// Fails with `message` unless `status` is napi_ok.
inline Status check(napi_status status, std::string_view message) {
  if (status == napi_ok) [[likely]]
    return Status::success();
  return BindError{status, std::string(message)};
}

}  // namespace zyf::napi
