// The ESTree writer's document of a program.
#include "program_json.h"

namespace zyf::napi {

ProgramJson write_program_json(const Program& program, JsonFlavour flavour, bool range) {
#if ZYF_NAPI_HAS_ESTREE
  return serialize_program(program, flavour == JsonFlavour::Ts ? EstreeFlavour::Ts : EstreeFlavour::Js,
                           range);
#else
  (void)program;
  (void)flavour;
  (void)range;
  return std::string("{\"node\":null,\"fixes\":[]}");
#endif
}

}  // namespace zyf::napi
