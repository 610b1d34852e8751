// Classes whose instances only native code makes: the constructor that
// JavaScript cannot call, the per-environment constructors, and wrapping.
#pragma once

#include <string_view>
#include <vector>

#include "layer/live_records.h"
#include "layer/status.h"

namespace zyf::napi {

// The constructor callback of every class: it throws unless the current
// thread is inside new_instance.
napi_value native_only_constructor(napi_env env, napi_callback_info info);

// What one environment keeps: the constructor of each class, by name, and
// the records of its wrapped instances not released yet.
struct EnvironmentData {
  std::vector<std::pair<std::string_view, napi_ref>> constructors;
  LiveRecords live_records;
  // The builders of flat values (layer/flat_values.h), made on first use.
  napi_ref flat_builders = nullptr;
};

// The environment's data, or null before registration has attached it.
EnvironmentData* environment_data(napi_env env);

// Defines a class and keeps its constructor for new_instance.
Result<napi_value> define_class(napi_env env, EnvironmentData& data, const char* name,
                                const napi_property_descriptor* properties, std::size_t count);

// Keeps the environment's data until the environment is torn down, when its
// records and then its constructor references are released.
Status attach_environment_data(napi_env env, EnvironmentData* data);

// A new instance of the class `name` defined in this environment, made
// with the native mark set; `type_name` names the native type in messages.
Result<napi_value> new_instance(napi_env env, std::string_view name, std::string_view type_name);

}  // namespace zyf::napi
