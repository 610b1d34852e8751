// Comments as JavaScript receives them, and the step of the pipeline that
// builds them and moves every offset of a parse to UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layer/status.h"
#include "types/error_record.h"
#include "zyf_ast/ast.h"
#include "zyf_parser/module_record.h"

namespace zyf::napi {

struct Comment {
  // "Line" or "Block".
  std::string_view type;
  std::string value;
  std::uint32_t start;
  std::uint32_t end;

  static Result<napi_value> to_js(napi_env env, Comment&& comment);
};

// Converts the program's spans, builds one Comment per comment record (its
// value cut from the UTF-8 text between the delimiters), converts the
// module record and every error label, in that order. The program's own
// comment records keep their byte offsets.
std::vector<Comment> build_comments_and_convert_offsets(std::string_view source_text, Program& program,
                                                        ModuleRecord& module_record,
                                                        std::vector<ErrorRecord>& errors);

}  // namespace zyf::napi
