// The ESTree writer's document of a program.
#include "program_json.h"

namespace zyf::napi {

ProgramJson write_program_json(const Program& program, JsonFlavour flavour, bool range) {
  return serialize_program(program, flavour == JsonFlavour::Ts ? EstreeFlavour::Ts : EstreeFlavour::Js,
                           range);
}

}  // namespace zyf::napi
