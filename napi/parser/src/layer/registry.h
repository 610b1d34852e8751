// What the module puts on its exports object, as one table read by the
// entry point for every environment that loads the module.
#pragma once

#include <span>

#include "layer/status.h"

namespace zyf::napi {

struct Registration {
  enum class Kind : std::uint8_t { Function, Enum, Class };
  Kind kind;
  const char* name;
  // Functions and enums: makes the value for an environment.
  Result<napi_value> (*create)(napi_env env) = nullptr;
  // Classes: the accessors on the prototype.
  const napi_property_descriptor* properties = nullptr;
  std::size_t property_count = 0;
};

// Sets every function and enum on `exports` in table order, then defines
// every class in table order; a failure is thrown and registration goes
// on with the next entry. Returns `exports`.
napi_value register_module(napi_env env, napi_value exports, std::span<const Registration> table);

// napi_create_function named `name` for `callback`, failing with
// "Failed to register function `native_name`".
Result<napi_value> create_function(napi_env env, const char* name, const char* native_name,
                                   napi_callback callback);

}  // namespace zyf::napi
