// The per-thread count of native bytes held for JavaScript values, and
// what of it V8 has been told.
#include "layer/external_memory.h"

#include <algorithm>

namespace zyf::napi {

namespace {

// Values are made and given back on the JavaScript thread of their
// environment, and a thread runs one isolate, so each thread keeps its own
// count.
thread_local std::int64_t live_bytes = 0;
thread_local std::int64_t told_bytes = 0;

}  // namespace

void add_external_bytes(std::int64_t delta) { live_bytes += delta; }

void settle_external_memory(napi_env env) {
  const std::int64_t beyond = std::max<std::int64_t>(0, live_bytes - UNCOUNTED_EXTERNAL_BYTES);
  if (beyond == told_bytes) return;
  std::int64_t total = 0;
  if (node_api.napi_adjust_external_memory(env, beyond - told_bytes, &total) == napi_ok) {
    told_bytes = beyond;
  }
}

}  // namespace zyf::napi
