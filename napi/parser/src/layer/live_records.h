// Native records behind wrapped instances, given back as soon as V8 has
// collected their instance. Node runs a wrap's finaliser only on a later
// turn of the event loop, so a synchronous loop of calls would otherwise
// keep every record it dropped until the loop ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layer/node_api.h"

namespace zyf::napi {

class LiveRecords;

// What a registry knows of one record; the wrapped native type starts with
// it. A record whose instance V8 has collected is deleted by the sweep that
// finds it so, together with its wrap's reference, which Node would keep
// with the record until its finaliser ran on a later turn of the event
// loop (a synchronous loop of a million parses kept 0.6 KB a call so).
// Deleting the reference first means the finaliser never runs.
struct LiveRecord {
  // The weak reference napi_wrap returns: empty from the collection of the
  // instance on. Deleted by the sweep or by the finaliser.
  napi_ref instance = nullptr;
  // Frees what the record holds. Runs on the JavaScript thread, outside any
  // collection.
  void (*release)(napi_env env, LiveRecord& record) = nullptr;
  // Deletes the record itself (its references included) once its instance
  // is collected; after release.
  void (*destroy)(napi_env env, LiveRecord& record) = nullptr;
  // Counted as external memory while the record is in its registry.
  std::int64_t bytes = 0;
  // Null once released.
  LiveRecords* registry = nullptr;
  std::size_t slot = 0;
};

// One environment's records that are not released yet.
class LiveRecords {
 public:
  LiveRecords() = default;
  LiveRecords(const LiveRecords&) = delete;
  LiveRecords& operator=(const LiveRecords&) = delete;

  // Takes in `record`, whose instance reference is set, holding `bytes`,
  // and tells V8 of them (which may start a collection).
  void enter(napi_env env, LiveRecord& record, std::int64_t bytes);

  // `bytes` of a record given back ahead of its release.
  static void shrink(LiveRecord& record, std::int64_t bytes);

  // From the wrap's finaliser: releases the record unless a sweep did.
  static void leave(napi_env env, LiveRecord& record);

  // Releases and deletes every record whose instance V8 has collected. A sweep reads
  // every reference, so it runs only once the registry has grown by half,
  // in records or in bytes, since the last one: amortised, each record or
  // byte entered pays for a constant share of the sweeps.
  void sweep_if_due(napi_env env);

  // Releases every record: the environment is being torn down.
  void release_all(napi_env env);

 private:
  void release_at(napi_env env, std::size_t slot);

  std::vector<LiveRecord*> records_;
  std::int64_t bytes_ = 0;
  std::size_t swept_records_ = 0;
  std::int64_t swept_bytes_ = 0;
};

}  // namespace zyf::napi
