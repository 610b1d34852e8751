// The module's one exported symbol: the entry point the host calls for
// every environment that loads the addon.
#include <dlfcn.h>

#include <string>

#include "exports.h"
#include "layer/node_api.h"

extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(
    napi_env env, napi_value exports) {
  const char* missing = nullptr;
  if (!zyf::napi::resolve_node_api(&missing)) {
    // Without the table, the one function needed to say so is looked up alone.
    auto throw_error =
        reinterpret_cast<decltype(&::napi_throw_error)>(dlsym(RTLD_DEFAULT, "napi_throw_error"));
    const std::string message =
        std::string("The host process has no Node-API function `") + missing + "`";
    if (throw_error != nullptr) throw_error(env, "GenericFailure", message.c_str());
    return nullptr;
  }
  return zyf::napi::register_module(env, exports, zyf::napi::module_exports());
}
