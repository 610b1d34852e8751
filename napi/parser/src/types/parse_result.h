// ParseResult: the four results of one parse, wrapped in an instance of the
// JavaScript class of that name, each converted when its getter is first
// read.
#pragma once

#include <string>
#include <vector>

#include "layer/status.h"
#include "program_json.h"
#include "types/comment.h"
#include "types/error_record.h"
#include "types/module.h"

namespace zyf::napi {

struct ParseResult {
  ProgramJson program;
  EcmaScriptModule module;
  std::vector<Comment> comments;
  std::vector<ErrorRecord> errors;

  static constexpr const char* CLASS_NAME = "ParseResult";
  static constexpr const char* TYPE_NAME = "zyf::napi::ParseResult";

  // A new instance holding `result`.
  static Result<napi_value> to_js(napi_env env, ParseResult&& result);

  // Frees the records of results that JavaScript can no longer reach (when
  // enough have been made since the last look): called on each parse, so
  // that a synchronous loop gives back what it dropped.
  static void free_unreachable(napi_env env);

  static napi_value get_program(napi_env env, napi_callback_info info);
  static napi_value get_module(napi_env env, napi_callback_info info);
  static napi_value get_comments(napi_env env, napi_callback_info info);
  static napi_value get_errors(napi_env env, napi_callback_info info);
};

}  // namespace zyf::napi
