// The registry of records not yet released, and its sweep.
#include "layer/live_records.h"

#include <algorithm>

#include "layer/external_memory.h"

namespace zyf::napi {

namespace {

// The least growth that starts a sweep: a sweep of a handful of records
// would cost more than the memory it finds is worth.
constexpr std::size_t SWEEP_MIN_RECORDS = 64;
constexpr std::int64_t SWEEP_MIN_BYTES = std::int64_t{16} << 20;

}  // namespace

void LiveRecords::enter(napi_env env, LiveRecord& record, std::int64_t bytes) {
  record.registry = this;
  record.slot = records_.size();
  record.bytes = bytes;
  records_.push_back(&record);
  bytes_ += bytes;
  add_external_bytes(bytes);
  settle_external_memory(env);
}

void LiveRecords::shrink(LiveRecord& record, std::int64_t bytes) {
  if (record.registry == nullptr) return;
  bytes = std::min(bytes, record.bytes);
  record.bytes -= bytes;
  record.registry->bytes_ -= bytes;
  add_external_bytes(-bytes);
}

void LiveRecords::leave(napi_env env, LiveRecord& record) {
  if (record.registry != nullptr) record.registry->release_at(env, record.slot);
}

void LiveRecords::release_at(napi_env env, std::size_t slot) {
  LiveRecord& record = *records_[slot];
  // The last record takes the freed slot.
  records_[slot] = records_.back();
  records_[slot]->slot = slot;
  records_.pop_back();
  bytes_ -= record.bytes;
  add_external_bytes(-record.bytes);
  record.bytes = 0;
  record.registry = nullptr;
  record.release(env, record);
}

void LiveRecords::sweep_if_due(napi_env env) {
  const bool due =
      records_.size() >= swept_records_ + std::max(swept_records_ / 2, SWEEP_MIN_RECORDS) ||
      bytes_ >= swept_bytes_ + std::max(swept_bytes_ / 2, SWEEP_MIN_BYTES);
  if (!due) return;
  // Each live instance read back takes a handle: in a scope of the sweep's
  // own, so that a registry of many live results costs no lasting handles.
  napi_handle_scope scope = nullptr;
  if (node_api.napi_open_handle_scope(env, &scope) != napi_ok) return;
  for (std::size_t slot = records_.size(); slot-- > 0;) {
    napi_value instance = nullptr;
    if (node_api.napi_get_reference_value(env, records_[slot]->instance, &instance) == napi_ok &&
        instance == nullptr) {
      // Walking down, the record moved into the slot was already read.
      LiveRecord& record = *records_[slot];
      release_at(env, slot);
      record.destroy(env, record);
    }
  }
  node_api.napi_close_handle_scope(env, scope);
  swept_records_ = records_.size();
  swept_bytes_ = bytes_;
  settle_external_memory(env);
}

void LiveRecords::release_all(napi_env env) {
  while (!records_.empty()) release_at(env, records_.size() - 1);
  swept_records_ = 0;
  swept_bytes_ = 0;
}

}  // namespace zyf::napi
