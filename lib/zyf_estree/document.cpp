// The document roots: the framing around the Program object and the fix
// paths spliced in after it.
#include <utility>

#include "zyf_estree/estree.h"
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

namespace {

template <void (*WRITE_PROGRAM)(EstreeSerializer&, const Program&)>
ByteBuffer write_document(const Program& program, bool range) {
  EstreeSerializer s(program.source_text.len, range);
  s.put("{\"node\":\n");
  WRITE_PROGRAM(s, program);
  s.put("\n,\"fixes\":[");
  // Each recorded path starts with a comma; the first one is dropped.
  if (!s.fixes.empty()) s.output.append(s.fixes.data() + 1, s.fixes.size() - 1);
  s.put("]}");
  return std::move(s.output);
}

}  // namespace

ByteBuffer serialize_program_js(const Program& program, bool range) {
  return write_document<static_cast<void (*)(EstreeSerializer&, const Program&)>(serialize_program_js)>(program, range);
}

ByteBuffer serialize_program_ts(const Program& program, bool range) {
  return write_document<static_cast<void (*)(EstreeSerializer&, const Program&)>(serialize_program_ts)>(program, range);
}

ByteBuffer serialize_program(const Program& program, EstreeFlavour flavour, bool range) {
  return flavour == EstreeFlavour::Ts ? serialize_program_ts(program, range) : serialize_program_js(program, range);
}

}  // namespace zyf
