// The parse pipeline of the JSON road: a file name, a source text and the
// options in, the four results of a ParseResult out.
#pragma once

#include <string_view>

#include "options.h"
#include "types/parse_result.h"
#include "zyf_report/renderer.h"

namespace zyf::napi {

// Never fails: every outcome of a parse, a source that is not JavaScript
// at all included, is a result. `form` is the code frames' form, read from
// the environment by the caller on the JavaScript thread. Re-entrant: runs
// on the JavaScript thread or on any worker.
ParseResult parse_impl(std::string_view file_name, std::string_view source_text,
                       const ParserOptions& options, FrameForm form);

}  // namespace zyf::napi
