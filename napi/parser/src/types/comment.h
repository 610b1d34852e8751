// Comments as JavaScript receives them: their values cut from the text by
// the records' byte offsets, their offsets taken once converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layer/status.h"
#include "zyf_ast/ast.h"

namespace zyf::napi {

struct Comment {
  // "Line" or "Block".
  std::string_view type;
  std::string value;
  std::uint32_t start;
  std::uint32_t end;

  static Result<napi_value> to_js(napi_env env, Comment&& comment);
};

// The array of the comments as JavaScript objects.
Result<napi_value> comments_to_js(napi_env env, std::vector<Comment>&& comments);

// One Comment per comment record of `program`, its value cut from the
// UTF-8 text between the delimiters: while the records still count bytes.
std::vector<Comment> cut_comments(std::string_view source_text, const Program& program);

// The comments' offsets from their records, once those are UTF-16 units.
void take_converted_offsets(std::vector<Comment>& comments, const Program& program);

}  // namespace zyf::napi
