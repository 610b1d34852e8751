// Registration of the exports for one environment.
#include "layer/registry.h"

#include <string>

#include "layer/classes.h"
#include "layer/flat_values.h"

namespace zyf::napi {

// Fills the exports object of one environment from a table, in two passes: first the functions and
// enums, made by each entry's own callback, then the classes, defined against a fresh
// EnvironmentData. The flat builders are made next, and only then is the data attached to the
// environment. A failing entry goes to throw_error and the loops carry on, so exports can come
// back partly filled with an exception pending.
Result<napi_value> create_function(napi_env env, const char* name, const char* native_name,
                                   napi_callback callback) {
  napi_value function = nullptr;
  napi_status s =
      node_api.napi_create_function(env, name, NAPI_AUTO_LENGTH, callback, nullptr, &function);
  if (s != napi_ok)
    return BindError{s, "Failed to register function `" + std::string(native_name) + "`"};
  return function;
}

napi_value register_module(napi_env env, napi_value exports, std::span<const Registration> table) {
  auto set_export = [&](const char* name, napi_value value) {
    napi_status s = node_api.napi_set_named_property(env, exports, name, value);
    if (s != napi_ok)
      throw_error(env, BindError{s, "Failed to register export `" + std::string(name) + "`"});
  };
  for (const Registration& entry : table) {
    if (entry.kind == Registration::Kind::Class) continue;
    Result<napi_value> value = entry.create(env);
    if (!value.ok()) {
      throw_error(env, value.error());
      continue;
    }
    set_export(entry.name, value.value());
  }
  // Allocated here because define_class and make_flat_builders both work on it before it is
  // attached.
  auto* data = new EnvironmentData();
  for (const Registration& entry : table) {
    if (entry.kind != Registration::Kind::Class) continue;
    Result<napi_value> constructor =
        define_class(env, *data, entry.name, entry.properties, entry.property_count);
    if (!constructor.ok()) {
      throw_error(env, constructor.error());
      continue;
    }
    set_export(entry.name, constructor.value());
  }
  make_flat_builders(env, *data);
  // The environment's clean-up releases the constructors with the data.
  Status attached = attach_environment_data(env, data);
  // Nothing else took the data over, so its references are deleted first, while the struct that
  // lists them still exists.
  if (!attached.ok()) {
    for (auto& [name, ref] : data->constructors) node_api.napi_delete_reference(env, ref);
    if (data->flat_builders != nullptr) node_api.napi_delete_reference(env, data->flat_builders);
    delete data;
    throw_error(env, attached.error());
  }
  return exports;
}

}  // namespace zyf::napi
