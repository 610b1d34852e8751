// The document roots: the framing around the Program object and the fix
// paths spliced in after it.
#include <utility>

#include "zyf_data_structures/deep_stack.h"
#include "zyf_estree/estree.h"
#include "zyf_estree/generated/estree_writers.h"

namespace zyf {

namespace {

template <void (*WRITE_PROGRAM)(EstreeSerializer&, const Program&)>
ByteBuffer write_document(const Program& program, bool range, ByteBuffer&& reused) {
  EstreeSerializer s(program.source_text.len, range, std::move(reused));
  s.put("{\"node\":\n");
  WRITE_PROGRAM(s, program);
  s.put("\n,\"fixes\":[");
  // Each recorded path starts with a comma; the first one is dropped.
  if (!s.fix_paths.empty()) s.output.append(s.fix_paths.data() + 1, s.fix_paths.size() - 1);
  s.put("]}");
  return std::move(s.output);
}

using ProgramWriter = void (*)(EstreeSerializer&, const Program&);

}  // namespace

ByteBuffer serialize_program_js(const Program& program, bool range) {
  return write_document<static_cast<ProgramWriter>(serialize_program_js)>(program, range,
                                                                          ByteBuffer());
}

ByteBuffer serialize_program_ts(const Program& program, bool range) {
  return write_document<static_cast<ProgramWriter>(serialize_program_ts)>(program, range,
                                                                          ByteBuffer());
}

ByteBuffer serialize_program(const Program& program, EstreeFlavour flavour, bool range) {
  return serialize_program(program, flavour, range, ByteBuffer());
}

ByteBuffer serialize_program(const Program& program, EstreeFlavour flavour, bool range,
                             ByteBuffer&& reused) {
  // The writers recurse as deep as the tree nests.
  return with_deep_stack([&] {
    if (flavour == EstreeFlavour::Ts) {
      return write_document<static_cast<ProgramWriter>(serialize_program_ts)>(program, range,
                                                                              std::move(reused));
    }
    return write_document<static_cast<ProgramWriter>(serialize_program_js)>(program, range,
                                                                            std::move(reused));
  });
}

}  // namespace zyf
