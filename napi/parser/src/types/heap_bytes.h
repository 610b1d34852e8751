// The heap bytes the fields of a ParseResult hold, which V8 is told of
// while they wait to be read.
#pragma once

#include <cstddef>
#include <vector>

#include "types/comment.h"
#include "types/error_record.h"
#include "types/module.h"

namespace zyf::napi {

std::size_t heap_bytes(const std::vector<Comment>& comments);
std::size_t heap_bytes(const std::vector<ErrorRecord>& errors);
std::size_t heap_bytes(const EcmaScriptModule& module);

}  // namespace zyf::napi
