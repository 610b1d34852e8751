// Looks the Node-API functions up in the host process with dlsym.
#include "layer/node_api.h"

#include <dlfcn.h>

#include <mutex>

namespace zyf::napi {

// Fills two process-wide tables of function pointers by asking the dynamic linker for each name in
// the running process. The required table is published only when complete, while the optional one
// is filled whatever the outcome. Calls through node_api need an earlier resolve_node_api that
// returned true, since its pointers are null until then.
NodeApi node_api{};
OptionalNodeApi optional_node_api{};

bool resolve_node_api(const char** missing) {
  static std::once_flag once;
  static const char* first_missing = nullptr;
  std::call_once(once, [] {
    NodeApi table{};
#define ZYF_NODE_API_RESOLVE(name)                                              \
  table.name = reinterpret_cast<decltype(&::name)>(dlsym(RTLD_DEFAULT, #name)); \
  if (table.name == nullptr && first_missing == nullptr) first_missing = #name;
    ZYF_NODE_API_FUNCTIONS(ZYF_NODE_API_RESOLVE)
#undef ZYF_NODE_API_RESOLVE
    if (first_missing == nullptr) node_api = table;
    // A failed lookup here stays null and leaves first_missing alone, so callers test the pointer
    // before use.
    optional_node_api.node_api_create_external_string_latin1 =
        reinterpret_cast<decltype(optional_node_api.node_api_create_external_string_latin1)>(
            dlsym(RTLD_DEFAULT, "node_api_create_external_string_latin1"));
    optional_node_api.node_api_create_external_string_utf16 =
        reinterpret_cast<decltype(optional_node_api.node_api_create_external_string_utf16)>(
            dlsym(RTLD_DEFAULT, "node_api_create_external_string_utf16"));
  });
  if (missing != nullptr) *missing = first_missing;
  return first_missing == nullptr;
}

}  // namespace zyf::napi
