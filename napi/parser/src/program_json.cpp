// The ESTree writer's document of a program.
#include "program_json.h"

#include "zyf_estree/buffer_pool.h"

namespace zyf::napi {

ProgramJson write_program_json(const Program& program, JsonFlavour flavour, bool range) {
  return serialize_program(program, flavour == JsonFlavour::Ts ? EstreeFlavour::Ts : EstreeFlavour::Js,
                           range, take_document_buffer(program.source_text.len));
}

}  // namespace zyf::napi
