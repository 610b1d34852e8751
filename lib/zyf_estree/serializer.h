// The state of one ESTree JSON document: the JSON text, the fix paths, the
// path from the document's node to the value being written, and the range
// option; with the operations every generated writer is made of.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "zyf_allocator/arena_str.h"
#include "zyf_ast/spine.h"
#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/stack.h"
#include "zyf_estree/byte_buffer.h"
#include "zyf_estree/json_string.h"
#include "zyf_span/span.h"

namespace zyf {

// One step of a path: an object key (pointer to static key text and its
// length) or, with a null key, an array index. All zero reads as index 0.
struct PathSegment {
  const char* key;
  std::uint64_t length_or_index;
};
static_assert(sizeof(PathSegment) == 16);

// The first reservation of the JSON text: 16 bytes per source byte, which
// fits nearly every program, but never more than this, so that a huge
// source does not ask for gigabytes up front (the buffer still grows).
inline constexpr std::size_t JSON_FIRST_RESERVATION_MAX = std::size_t{64} << 20;

class EstreeSerializer {
 public:
  EstreeSerializer(std::size_t source_length, bool with_range);
  // Writes into `reused` (emptied first), whose room is kept: a caller that
  // writes many documents takes the memory once.
  EstreeSerializer(std::size_t source_length, bool with_range, ByteBuffer&& reused);

  // ------------------------------------------------------------ writing
  void put(std::string_view bytes) { output.append(bytes.data(), bytes.size()); }
  void write_bool(bool value) { put(value ? std::string_view("true") : std::string_view("false")); }
  void write_u32(std::uint32_t value) {
    output.reserve(10);
    auto r = std::to_chars(output.cursor(), output.cursor() + 10, value);
    output.advance(static_cast<std::size_t>(r.ptr - output.cursor()));
  }
  // A string of text that needs no escaping (names, number texts), quoted.
  void write_raw_string(ArenaStr text) {
    ZYF_DEBUG_ASSERT(needs_no_escape(text));
    output.reserve(text.len + 2);
    output.push_unchecked('"');
    if (text.len != 0) output.append_unchecked(text.ptr, text.len);
    output.push_unchecked('"');
  }
  void write_json_string(ArenaStr text) { zyf::write_json_string(output, text.ptr, text.len); }
  void write_json_string_lone_surrogates(ArenaStr text) {
    zyf::write_json_string_lone_surrogates(output, text.ptr, text.len);
  }

  // ------------------------------------------------------ path and nodes
  // Opens the path entry of an object or array whose members set it.
  void push_path() { path.push(PathSegment{nullptr, 0}); }
  void pop_path() { path.pop(); }
  void set_key(const char* key, std::uint64_t length) { path.top() = PathSegment{key, length}; }

  // `opening` is the node's `{"type":"X"` (and any constant bytes after it).
  void begin_node(std::string_view opening) {
    push_path();
    put(opening);
  }
  // The span keys and the closing brace of a node with a path entry ...
  void end_node(Span span) {
    end_leaf(span);
    pop_path();
  }
  // ... and of one without (its members hold no node).
  void end_leaf(Span span) {
    write_span_fields(span);
    output.push('}');
  }
  // A node holding nothing but its span.
  void write_span_node(std::string_view opening, Span span) {
    put(opening);
    end_leaf(span);
  }
  void write_span_fields(Span span);

  void begin_array() {
    push_path();
    output.push('[');
  }
  void element(std::uint64_t index) {
    path.top() = PathSegment{nullptr, index};
    if (index != 0) output.push(',');
  }
  void end_array() {
    pop_path();
    output.push(']');
  }

  // Appends the path of the object open at the top of the stack (the
  // entries above the root, below the top) to the fix paths.
  void record_fix();

  ByteBuffer output;
  ByteBuffer fix_paths;
  Stack<PathSegment> path;
  // The chain links the writers are inside.
  SpineStack spine;
  bool with_range;

 private:
  static bool needs_no_escape(ArenaStr text);
};

}  // namespace zyf
