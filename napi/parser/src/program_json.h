// The one place where the pipeline asks the ESTree writer for the
// program's JSON document.
#pragma once

#include <string_view>

#include "zyf_ast/ast.h"
#include "zyf_estree/estree.h"

namespace zyf::napi {

using ProgramJson = ByteBuffer;

// The document {"node":<Program>,"fixes":[...]} of `program`, whose
// offsets are already UTF-16 units, in a kept buffer when one fits.
ProgramJson write_program_json(const Program& program, EstreeFlavour flavour, bool range);

inline std::string_view json_text(const ProgramJson& json) {
  return std::string_view(json.data(), json.size());
}

}  // namespace zyf::napi
