// The ESTree JSON road: one parsed program as the document
// {"node":<LF><Program><LF>,"fixes":[<paths>]}, in the plain ESTree flavour
// or in the flavour with the TypeScript extensions. Every offset of the
// program must already be in UTF-16 code units.
#pragma once

#include "zyf_ast/ast.h"
#include "zyf_estree/byte_buffer.h"

namespace zyf {

enum class EstreeFlavour : std::uint8_t { Js, Ts };

// The document of `program`; with `range`, every node also carries
// "range":[start,end].
ByteBuffer serialize_program_js(const Program& program, bool range);
ByteBuffer serialize_program_ts(const Program& program, bool range);
ByteBuffer serialize_program(const Program& program, EstreeFlavour flavour, bool range);
// The same into the room of `reused`, which the document then holds.
ByteBuffer serialize_program(const Program& program, EstreeFlavour flavour, bool range,
                             ByteBuffer&& reused);

}  // namespace zyf
