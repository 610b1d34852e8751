// The program's JSON text handed to V8: external where the host allows it,
// a copy otherwise. The same characters either way.
#include "program_string.h"

#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "layer/external_memory.h"
#include "layer/node_api.h"
#include "layer/values.h"
#include "zyf_data_structures/heap.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_estree/buffer_pool.h"

namespace zyf::napi {

namespace {

// What the finaliser needs of a buffer, in the hint V8 hands back: its
// room, and whether it goes back to the kept buffers (decided when the
// string is made, while its length is known).
void* hint_of(std::size_t capacity, bool keep) {
  return reinterpret_cast<void*>((static_cast<std::uintptr_t>(capacity) << 1) | (keep ? 1 : 0));
}

// Runs when V8 collects the string (or at once when the host copied the
// bytes), on the JavaScript thread, possibly inside a collection: it calls
// no Node-API function, and only lowers the count of external bytes, which
// V8 is told of when the next value is made.
void give_back(napi_env, void* data, void* hint) {
  const auto bits = reinterpret_cast<std::uintptr_t>(hint);
  const std::size_t capacity = bits >> 1;
  add_external_bytes(-static_cast<std::int64_t>(capacity));
  if ((bits & 1) != 0) {
    keep_document_buffer(ByteBuffer::adopt(static_cast<char*>(data), capacity, capacity));
  } else {
    heap_free(data);
  }
}

BindError string_error(napi_status s) {
  return BindError{s, "Failed to convert native `string` into napi `string`"};
}

// Hands `buffer` (its first `units` code units) to V8 as an external
// string made by `create`. On failure the buffer is still ours: kept or
// freed here.
template <class Unit, class Create>
Result<napi_value> make_external(napi_env env, ByteBuffer&& buffer, std::size_t units,
                                 Create create) {
  const std::size_t capacity = buffer.capacity();
  const bool keep = worth_keeping(capacity, units * sizeof(Unit));
  char* bytes = buffer.release();
  napi_value value = nullptr;
  bool copied = false;
  napi_status s = create(env, reinterpret_cast<Unit*>(bytes), units, give_back,
                         hint_of(capacity, keep), &value, &copied);
  if (s != napi_ok) {
    keep_document_buffer(ByteBuffer::adopt(bytes, units * sizeof(Unit), capacity));
    return string_error(s);
  }
  // V8 counts an external string's bytes only when told: without that a
  // synchronous loop of parses, which allocates next to nothing in V8's own
  // heap, never starts a collection and keeps every program it read. A
  // copied text was given back already. Telling V8 may start a collection,
  // which may run finalisers: after the string is made.
  add_external_bytes(static_cast<std::int64_t>(capacity));
  settle_external_memory(env);
  return value;
}

// The copying road, for hosts without external strings and for texts V8
// would refuse anyway.
Result<napi_value> make_copied(napi_env env, ByteBuffer&& json) {
  ByteBuffer text = std::move(json);
  Result<napi_value> value = make_long_string(env, text.view());
  keep_document_buffer(std::move(text));
  return value;
}

// Widens the run of ASCII at the front of [p, end) into `o`, sixteen bytes
// a step; moves both past it (it may stop short of the run's end).
inline void widen_ascii(const char*& p, const char* end, char16_t*& o) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
    p += 16;
    o += 16;
  }
#else
  widen_ascii_plain(p, end, o);
#endif
}

// The same with streaming stores, which write around the cache: the copy
// of a large text is read next by JSON.parse from memory anyway, and
// storing past the cache spares the memory bus a read of every line before
// it is written. Streaming stores need aligned addresses: ASCII is widened
// one unit at a time until `o` is.
inline void widen_ascii_streamed(const char*& p, const char* end, char16_t*& o) {
#if defined(__SSE2__)
  while ((reinterpret_cast<std::uintptr_t>(o) & 15) != 0 && p < end &&
         static_cast<unsigned char>(*p) < 0x80) {
    *o++ = static_cast<unsigned char>(*p++);
  }
  if ((reinterpret_cast<std::uintptr_t>(o) & 15) != 0) return;
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_stream_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
    _mm_stream_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
    p += 16;
    o += 16;
  }
#else
  widen_ascii_plain(p, end, o);
#endif
}

template <bool STREAMED>
std::optional<std::size_t> widen_text(std::string_view text, char16_t* out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  char16_t* o = out;
  while (p < end) {
    if constexpr (STREAMED) {
      widen_ascii_streamed(p, end, o);
    } else {
      widen_ascii(p, end, o);
    }
    if (p == end) break;
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 < 0x80) {
      *o++ = b0;
      ++p;
      continue;
    }
    const DecodedChar c = decode_utf8_slow(p, end);
    // The decoder reads a malformed sequence as U+FFFD of one byte; a real
    // U+FFFD takes three.
    if (c.length == 1) return std::nullopt;
    if (c.code_point >= 0x10000) {
      const std::uint32_t v = c.code_point - 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (v >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(c.code_point);
    }
    p += c.length;
  }
#if defined(__SSE2__)
  // Streamed stores are ordered with the ones after them only by a fence.
  if constexpr (STREAMED) _mm_sfence();
#endif
  return static_cast<std::size_t>(o - out);
}

}  // namespace

void widen_ascii_plain(const char*& p, const char* end, char16_t*& o) {
  while (end - p >= 16) {
    std::uint64_t w[2];
    std::memcpy(w, p, 16);
    if (((w[0] | w[1]) & 0x8080808080808080ull) != 0) break;
    for (int i = 0; i < 16; ++i) o[i] = static_cast<unsigned char>(p[i]);
    p += 16;
    o += 16;
  }
}

std::optional<std::size_t> utf8_to_utf16(std::string_view text, char16_t* out) {
  if (text.size() >= STREAMED_WIDENING_MIN) return widen_text<true>(text, out);
  return widen_text<false>(text, out);
}

std::optional<std::size_t> utf8_to_utf16_streamed(std::string_view text, char16_t* out) {
  return widen_text<true>(text, out);
}

ByteBuffer wide_buffer(std::size_t units) {
  const std::size_t room = units * 2;
  if (room < KEPT_BUFFER_MIN) {
    void* p = heap_alloc_aligned(room == 0 ? 16 : room, 16);
    return ByteBuffer::adopt(static_cast<char*>(p), 0, room == 0 ? 16 : room);
  }
  ByteBuffer kept = take_kept_buffer(room);
  if (kept.capacity() >= room) return kept;
  // A little spare room lets a slightly longer text reuse it; pages never
  // written cost no memory.
  const std::size_t capacity = room + room / 8;
  void* p = heap_alloc_aligned(capacity, 16);
  return ByteBuffer::adopt(static_cast<char*>(p), 0, capacity);
}

Result<napi_value> make_program_string(napi_env env, ProgramJson&& json) {
  settle_external_memory(env);
  ProgramJson text = std::move(json);
  // The writer stopped keeping a text that had passed V8's longest string.
  if (text.bytes.over_limit()) {
    keep_document_buffer(std::move(text.bytes));
    return string_error(napi_generic_failure);
  }
  prepare_program_text(text);
  const std::size_t bytes = text.bytes.size();
  switch (text.form) {
    case TextForm::Utf8:
      // Not UTF-8, or no room to widen it in: V8 reads the bytes itself.
      return make_copied(env, std::move(text.bytes));
    case TextForm::Latin1: {
      if (bytes > MAX_STRING_LENGTH) {
        keep_document_buffer(std::move(text.bytes));
        return string_error(napi_generic_failure);
      }
      auto create = optional_node_api.node_api_create_external_string_latin1;
      if (bytes < EXTERNAL_TEXT_MIN || create == nullptr) {
        napi_value value = nullptr;
        napi_status s = node_api.napi_create_string_latin1(env, text.bytes.data(), bytes, &value);
        keep_document_buffer(std::move(text.bytes));
        if (s != napi_ok) return string_error(s);
        return value;
      }
      return make_external<char>(env, std::move(text.bytes), bytes, create);
    }
    case TextForm::Utf16: {
      const std::size_t units = bytes / 2;
      if (units > MAX_STRING_LENGTH) {
        keep_document_buffer(std::move(text.bytes));
        return string_error(napi_generic_failure);
      }
      auto create = optional_node_api.node_api_create_external_string_utf16;
      if (bytes < EXTERNAL_TEXT_MIN || create == nullptr) {
        napi_value value = nullptr;
        napi_status s = node_api.napi_create_string_utf16(
            env, reinterpret_cast<const char16_t*>(text.bytes.data()), units, &value);
        keep_document_buffer(std::move(text.bytes));
        if (s != napi_ok) return string_error(s);
        return value;
      }
      return make_external<char16_t>(env, std::move(text.bytes), units, create);
    }
  }
  return string_error(napi_generic_failure);
}

}  // namespace zyf::napi
