// The ESTree writer's document of a program.
#include "program_json.h"

#include "program_string.h"
#include "zyf_estree/buffer_pool.h"

namespace zyf::napi {

ProgramJson write_program_json(const Program& program, EstreeFlavour flavour, bool range) {
  ByteBuffer reused = take_document_buffer(program.source_text.len);
  // A text that cannot become a string is not written on: the writer stops
  // where the text passes V8's longest string.
  reused.limit_utf16_units(MAX_STRING_LENGTH);
  ProgramJson json;
  try {
    json = serialize_program(program, flavour, range, std::move(reused));
  } catch (const TextPastLimit&) {
    return ByteBuffer::past_limit();
  }
  // A small document is held by its result until read, or until the result
  // is collected, which a loop of parses that drops them reaches only now
  // and then: it keeps no more than its bytes (the writer reserved sixteen
  // a source byte). A large one keeps its room, for the next document.
  if (json.size() < EXTERNAL_STRING_MIN && json.capacity() > json.size() + json.size() / 4) json.shrink_to_fit();
  return json;
}

}  // namespace zyf::napi
