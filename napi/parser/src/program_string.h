// The program's JSON text as a JavaScript string. Where the host takes
// external strings, V8 reads our bytes in place (one-byte for an ASCII
// text, else a UTF-16 copy we make), so that a text of tens of megabytes is
// neither decoded nor copied into V8's heap; the bytes go back to the kept
// buffers when V8 lets the string go.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "layer/status.h"
#include "program_json.h"

namespace zyf::napi {

// The longest string V8 makes (in code units).
inline constexpr std::size_t MAX_STRING_LENGTH = (std::size_t{1} << 29) - 24;

// A shorter text is copied into V8's heap: the copy is cheap, and an
// external string would hold its whole buffer (the writer reserves 16 bytes
// a source byte) outside the heap's limit until a finaliser runs, which a
// synchronous loop over many files never lets happen.
inline constexpr std::size_t EXTERNAL_STRING_MIN = std::size_t{1} << 20;

// Consumes `json`.
Result<napi_value> make_program_string(napi_env env, ProgramJson&& json);

// The UTF-16 code units of `text` written at `out` (room for text.size()
// units); their count, or nothing when `text` is not valid UTF-8.
std::optional<std::size_t> utf8_to_utf16(std::string_view text, char16_t* out);

// From this length on, utf8_to_utf16 stores past the cache: a copy of
// twice this many bytes would not stay in it until JSON.parse reads it.
inline constexpr std::size_t STREAMED_WIDENING_MIN = std::size_t{16} << 20;

// utf8_to_utf16 with the stores that a long text takes, whatever its
// length.
std::optional<std::size_t> utf8_to_utf16_streamed(std::string_view text, char16_t* out);

// The plain body of the ASCII step of utf8_to_utf16 (the fast one uses
// vector registers): widens the run of ASCII at the front of [p, end) into
// `o`, sixteen bytes a step, and moves both past what it widened.
void widen_ascii_plain(const char*& p, const char* end, char16_t*& o);

}  // namespace zyf::napi
