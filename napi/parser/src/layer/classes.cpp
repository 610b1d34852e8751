// Native-only classes and their per-environment constructors.
#include "layer/classes.h"

#include <string>

namespace zyf::napi {

namespace {

// Kept per thread, so a construction under way on one thread does not open the constructors to
// JavaScript running on another, such as a worker.
thread_local bool constructing_from_native = false;

// Scope guard: the destructor clears the mark on every way out of the block. Copying is deleted
// because the end of a copy would clear the mark while the first guard is still in use.
struct NativeConstruction {
  NativeConstruction() { constructing_from_native = true; }
  ~NativeConstruction() { constructing_from_native = false; }
  NativeConstruction(const NativeConstruction&) = delete;
  NativeConstruction& operator=(const NativeConstruction&) = delete;
};

void release_environment_data(napi_env env, void* data, void*) {
  auto* environment = static_cast<EnvironmentData*>(data);
  // Node may run this before or after the finalisers of the wraps still
  // alive: those left find their record released and only delete it.
  environment->live_records.release_all(env);
  for (auto& [name, ref] : environment->constructors) node_api.napi_delete_reference(env, ref);
  if (environment->flat_builders != nullptr)
    node_api.napi_delete_reference(env, environment->flat_builders);
  // Last, since live_records and the references released above are members of this object.
  delete environment;
}

std::string named(std::string_view prefix, std::string_view type_name) {
  std::string message(prefix);
  message += " `";
  message += type_name;
  message += "`";
  return message;
}

}  // namespace

napi_value native_only_constructor(napi_env env, napi_callback_info info) {
  // The mark is the only thing that tells a call from new_instance apart from a `new` in
  // JavaScript. After the throw the returned null is ignored, as the exception is pending.
  if (!constructing_from_native) {
    node_api.napi_throw_error(env, nullptr, "Class contains no `constructor`, can not new it!");
    return nullptr;
  }
  napi_value self = nullptr;
  node_api.napi_get_cb_info(env, info, nullptr, nullptr, &self, nullptr);
  return self;
}

Result<napi_value> define_class(napi_env env, EnvironmentData& data, const char* name,
                                const napi_property_descriptor* properties, std::size_t count) {
  const std::string failure = "Failed to register class `" + std::string(name) + "`";
  napi_value constructor = nullptr;
  napi_status s = node_api.napi_define_class(env, name, NAPI_AUTO_LENGTH, native_only_constructor,
                                             nullptr, count, properties, &constructor);
  if (s != napi_ok) return BindError{s, failure};
  napi_ref ref = nullptr;
  // `constructor` is a handle that lasts only as long as the current handle scope. The count of 1
  // makes the reference strong, so the class stays alive for new_instance in later calls.
  s = node_api.napi_create_reference(env, constructor, 1, &ref);
  if (s != napi_ok) return BindError{s, failure};
  // A second class of the same name takes the first one's place.
  for (auto& [existing, old] : data.constructors) {
    // Compares the characters, not the pointers. Replacing in place keeps each name in the list
    // once, so new_instance finds at most one match.
    if (existing == name) {
      node_api.napi_delete_reference(env, old);
      old = ref;
      return constructor;
    }
  }
  // The list keeps a view of `name`, not a copy: the characters must outlive the environment's
  // data, as a string literal does.
  data.constructors.emplace_back(name, ref);
  return constructor;
}

Status attach_environment_data(napi_env env, EnvironmentData* data) {
  return check(node_api.napi_set_instance_data(env, data, release_environment_data, nullptr),
               "Failed to keep the module's data for this environment");
}

EnvironmentData* environment_data(napi_env env) {
  void* raw = nullptr;
  // When nothing has been attached the call still succeeds and gives null, so callers have one
  // null check for both cases.
  if (node_api.napi_get_instance_data(env, &raw) != napi_ok) return nullptr;
  return static_cast<EnvironmentData*>(raw);
}

Result<napi_value> new_instance(napi_env env, std::string_view name, std::string_view type_name) {
  napi_ref ref = nullptr;
  if (EnvironmentData* data = environment_data(env)) {
    for (const auto& [existing, constructor] : data->constructors) {
      if (existing == name) ref = constructor;
    }
  }
  // Reached both when the environment has no data and when no class of that name was defined. With
  // `type_name` Foo the message ends in "class `Foo`".
  if (ref == nullptr) {
    return BindError{napi_invalid_arg, named("Failed to find the constructor of class", type_name)};
  }
  napi_value constructor = nullptr;
  napi_status s = node_api.napi_get_reference_value(env, ref, &constructor);
  // A reference can be read with napi_ok and still give null; that case is turned into
  // napi_generic_failure so that the error does not carry a success status.
  if (s != napi_ok || constructor == nullptr) {
    return BindError{s == napi_ok ? napi_generic_failure : s,
                     named("Failed to get constructor reference of class", type_name)};
  }
  napi_value instance = nullptr;
  {
    // napi_new_instance runs native_only_constructor before it returns, so the mark is needed for
    // this one call only. The inner block ends it before any other code can run.
    NativeConstruction mark;
    s = node_api.napi_new_instance(env, constructor, 0, nullptr, &instance);
  }
  if (s != napi_ok) return BindError{s, named("Failed to construct class", type_name)};
  return instance;
}

}  // namespace zyf::napi
