// Work on the host's thread pool with a promise: the arguments are read on
// the JavaScript thread, `execute` runs on a worker, and the completion
// settles the promise back on the JavaScript thread.
//
// A task type provides
//   void execute();                                   // worker, no Node-API
//   Result<napi_value> resolve_value(napi_env env);   // JavaScript thread
// and may provide
//   void release(napi_env env);                       // JavaScript thread
// to let go of what it holds of JavaScript's before the promise settles, or
// when the work never starts.
#pragma once

#include <memory>

#include "layer/status.h"
#include "layer/values.h"

namespace zyf::napi {

template <class Task>
class AsyncTask {
 public:
  // Queues `task` and returns its promise. When queueing fails after the
  // promise exists, the promise is settled (with undefined: nobody holds
  // it, so a rejection would surface as an unhandled one) before the
  // failure is returned for the caller to throw. `queued`, when given,
  // receives the work item.
  static Result<napi_value> start(napi_env env, std::unique_ptr<Task> task,
                                  napi_async_work* queued = nullptr) {
    Result<napi_value> resource_name = make_undefined(env);
    if (!resource_name.ok()) {
      return BindError{resource_name.error().status, "Failed to get undefined for the async work"};
    }
    auto self = std::make_unique<AsyncTask>();
    self->task_ = std::move(task);
    napi_value promise = nullptr;
    napi_status s = node_api.napi_create_promise(env, &self->deferred_, &promise);
    if (s != napi_ok) {
      release(env, *self->task_);
      return BindError{s, "Failed to create the promise"};
    }
    s = node_api.napi_create_async_work(env, promise, resource_name.value(), execute, complete,
                                        self.get(), &self->work_);
    if (s != napi_ok) {
      settle_unused(env, self->deferred_, resource_name.value());
      release(env, *self->task_);
      return BindError{s, "Failed to create the async work"};
    }
    s = node_api.napi_queue_async_work(env, self->work_);
    if (s != napi_ok) {
      settle_unused(env, self->deferred_, resource_name.value());
      node_api.napi_delete_async_work(env, self->work_);
      release(env, *self->task_);
      return BindError{s, "Failed to queue the async work"};
    }
    if (queued != nullptr) *queued = self->work_;
    // The work item owns the task from here until its completion.
    self.release();
    return promise;
  }

 private:
  static void settle_unused(napi_env env, napi_deferred deferred, napi_value undefined) {
    node_api.napi_resolve_deferred(env, deferred, undefined);
  }

  static void release(napi_env env, Task& task) {
    if constexpr (requires { task.release(env); }) task.release(env);
  }

  static void execute(napi_env, void* data) { static_cast<AsyncTask*>(data)->task_->execute(); }

  static void complete(napi_env env, napi_status status, void* data) {
    std::unique_ptr<AsyncTask> self(static_cast<AsyncTask*>(data));
    release(env, *self->task_);
    if (status == napi_cancelled) {
      // The host dropped the work before it ran: nothing was produced.
      napi_value error = make_error(env, napi_cancelled, "AbortError");
      napi_status s = error != nullptr ? napi_ok : napi_generic_failure;
      napi_value name = nullptr;
      if (s == napi_ok) s = node_api.napi_create_string_utf8(env, "AbortError", 10, &name);
      if (s == napi_ok) s = node_api.napi_set_named_property(env, error, "name", name);
      if (s == napi_ok) s = node_api.napi_reject_deferred(env, self->deferred_, error);
      if (s != napi_ok) throw_error(env, BindError{s, "Reject AbortError failed"});
    } else if (status == napi_ok) {
      Result<napi_value> value = self->task_->resolve_value(env);
      if (value.ok()) {
        napi_status s = node_api.napi_resolve_deferred(env, self->deferred_, value.value());
        if (s != napi_ok) throw_error(env, BindError{s, "Resolve promise failed"});
      } else {
        reject(env, self->deferred_, value.error().status, value.error().message);
      }
    } else {
      reject(env, self->deferred_, status, "");
    }
    self->task_.reset();
    napi_status s = node_api.napi_delete_async_work(env, self->work_);
    if (s != napi_ok) throw_error(env, BindError{s, "Delete async work failed"});
  }

  static void reject(napi_env env, napi_deferred deferred, napi_status status,
                     std::string_view message) {
    napi_value error = make_error(env, status, message);
    napi_status s = error != nullptr ? node_api.napi_reject_deferred(env, deferred, error)
                                     : napi_generic_failure;
    if (s != napi_ok) throw_error(env, BindError{s, "Reject promise failed"});
  }

  std::unique_ptr<Task> task_;
  napi_deferred deferred_ = nullptr;
  napi_async_work work_ = nullptr;
};

}  // namespace zyf::napi
