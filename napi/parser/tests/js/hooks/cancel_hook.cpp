// A test build of the addon with two more exports, parseThenCancel and
// parseRawThenCancel: `parse` and `parseRaw` whose work item is cancelled
// right after it is queued. The host cancels only work that no worker has
// taken yet, so a test first fills the pool.
#include "exports.h"
#include "layer/node_api.h"

namespace {

napi_value parse_then_cancel(napi_env env, napi_callback_info info) {
  napi_async_work work = nullptr;
  napi_value promise = zyf::napi::start_parse(env, info, &work);
  if (promise != nullptr) zyf::napi::node_api.napi_cancel_async_work(env, work);
  return promise;
}

napi_value parse_raw_then_cancel(napi_env env, napi_callback_info info) {
  napi_async_work work = nullptr;
  napi_value promise = zyf::napi::start_parse_raw(env, info, &work);
  if (promise != nullptr) zyf::napi::node_api.napi_cancel_async_work(env, work);
  return promise;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(
    napi_env env, napi_value exports) {
  if (!zyf::napi::resolve_node_api(nullptr)) return nullptr;
  zyf::napi::register_module(env, exports, zyf::napi::module_exports());
  napi_value function = nullptr;
  zyf::napi::node_api.napi_create_function(env, "parseThenCancel", NAPI_AUTO_LENGTH,
                                           parse_then_cancel, nullptr, &function);
  zyf::napi::node_api.napi_set_named_property(env, exports, "parseThenCancel", function);
  zyf::napi::node_api.napi_create_function(env, "parseRawThenCancel", NAPI_AUTO_LENGTH,
                                           parse_raw_then_cancel, nullptr, &function);
  zyf::napi::node_api.napi_set_named_property(env, exports, "parseRawThenCancel", function);
  return exports;
}
