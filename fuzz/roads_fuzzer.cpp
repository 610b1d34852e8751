// libFuzzer entry of the roads target (see pipeline.h).
#include <cstddef>
#include <cstdint>

#include "pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zyf::fuzz::FuzzTarget& target = *zyf::fuzz::find_fuzz_target("roads");
  zyf::fuzz::run_fuzz_input(target, {data, size});
  return 0;
}
