// The module's exports: the functions JavaScript calls and the table that
// registers them with the enums and classes.
#pragma once

#include <span>

#include "layer/registry.h"

namespace zyf::napi {

std::span<const Registration> module_exports();

// The start of `parse`: reads the arguments and queues the parse; `queued`,
// when given, receives the work item.
napi_value start_parse(napi_env env, napi_callback_info info, napi_async_work* queued);
// The same for `parseRaw`.
napi_value start_parse_raw(napi_env env, napi_callback_info info, napi_async_work* queued);

}  // namespace zyf::napi
