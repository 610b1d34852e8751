// The ESTree writer's document of a program.
#include "program_json.h"

#include <cstring>

#include "program_string.h"
#include "zyf_data_structures/heap.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_estree/buffer_pool.h"
#include "zyf_estree/serializer.h"

namespace zyf::napi {

namespace {

// A copy of `json`'s bytes in a block of exactly their size.
ByteBuffer exact_copy(const ByteBuffer& json) {
  if (json.empty()) return ByteBuffer();
  void* p = heap_alloc_aligned(json.size(), 16);
  if (p == nullptr) abort_allocation_failed(json.size());
  std::memcpy(p, json.data(), json.size());
  return ByteBuffer::adopt(static_cast<char*>(p), json.size(), json.size());
}

}  // namespace

ProgramJson write_program_json(const Program& program, EstreeFlavour flavour, bool range) {
  ByteBuffer reused = take_document_buffer(program.source_text.len);
  // A smaller document is written in the thread's own room and copied out
  // at its length: a block of sixteen bytes a source byte, fresh each call,
  // took a page fault per 4 KiB twice (written, then shrunk to fit).
  const bool in_thread_room = reused.capacity() == 0;
  if (in_thread_room) reused = take_thread_buffer();
  // A text that cannot become a string is not written on: the writer stops
  // where the text passes V8's longest string.
  reused.limit_utf16_units(MAX_STRING_LENGTH);
  ProgramJson json;
  try {
    json.bytes = serialize_program(program, flavour, range, std::move(reused));
  } catch (const TextPastLimit&) {
    json.bytes = ByteBuffer::past_limit();
    return json;
  }
  if (in_thread_room && json.bytes.size() < EXTERNAL_STRING_MIN) {
    ByteBuffer copy = exact_copy(json.bytes);
    keep_thread_buffer(std::move(json.bytes));
    json.bytes = std::move(copy);
    return json;
  }
  // A small document is held by its result until read, or until the result
  // is collected, which a loop of parses that drops them reaches only now
  // and then: it keeps no more than its bytes (the writer reserved sixteen
  // a source byte). A large one keeps its room, for the next document.
  if (json.bytes.size() < EXTERNAL_STRING_MIN &&
      json.bytes.capacity() > json.bytes.size() + json.bytes.size() / 4) {
    json.bytes.shrink_to_fit();
  }
  return json;
}

void prepare_program_text(ProgramJson& json) {
  if (json.form != TextForm::Utf8 || json.bytes.over_limit()) return;
  if (is_ascii(json.bytes.view())) {
    json.form = TextForm::Latin1;
    return;
  }
  ByteBuffer wide = wide_buffer(json.bytes.size());
  if (wide.capacity() < json.bytes.size() * 2) return;
  std::optional<std::size_t> units =
      utf8_to_utf16(json.bytes.view(), reinterpret_cast<char16_t*>(wide.cursor()));
  if (!units) {
    keep_document_buffer(std::move(wide));
    return;
  }
  wide.advance(*units * 2);
  keep_document_buffer(std::move(json.bytes));
  json.bytes = std::move(wide);
  json.form = TextForm::Utf16;
}

}  // namespace zyf::napi
