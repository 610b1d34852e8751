// Native memory that only JavaScript values keep alive, counted so that V8
// knows enough of it to start collections when little else grows its heap.
#pragma once

#include <cstdint>

#include "layer/node_api.h"

namespace zyf::napi {

// Bytes that V8 is never told of: the room of a few large documents, so
// that a caller holding one result at a time does not start a collection
// with each large parse.
inline constexpr std::int64_t UNCOUNTED_EXTERNAL_BYTES = std::int64_t{256} << 20;

// Adds `delta` (negative when given back) to the count of the current
// thread. Calls nothing of V8: safe inside a finaliser that runs during a
// collection.
void add_external_bytes(std::int64_t delta);

// Tells V8 of the change of the count beyond the allowance since it was
// last told. May start a collection, which may run finalisers: called
// where the caller holds nothing that a finaliser could free.
void settle_external_memory(napi_env env);

}  // namespace zyf::napi
