// The parse pipeline of the JSON road: a file name, a source text and the
// options in, the four results of a ParseResult out.
#pragma once

#include <string_view>

#include "options.h"
#include "program_json.h"
#include "types/parse_result.h"
#include "zyf_allocator/allocator.h"
#include "zyf_parser/parser.h"
#include "zyf_report/renderer.h"

namespace zyf::napi {

// The flavour the tree is presented in: astType when it is "js" or "ts",
// else the language's.
JsonFlavour flavour_of(const ParserOptions& options, SourceType source_type);

// The parse both roads share: the parser over `source_text` (which must be
// valid UTF-8) into `allocator`, and the semantic errors after the parser's
// when the options ask for them.
ParserReturn parse_source(std::string_view source_text, Allocator& allocator,
                          const ParserOptions& options, SourceType source_type);

// Never fails: every outcome of a parse, a source that is not JavaScript
// at all included, is a result. `form` is the code frames' form, read from
// the environment by the caller on the JavaScript thread. Re-entrant: runs
// on the JavaScript thread or on any worker.
ParseResult parse_impl(std::string_view file_name, std::string_view source_text,
                       const ParserOptions& options, FrameForm form);

}  // namespace zyf::napi
