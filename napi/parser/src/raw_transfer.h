// Raw transfer: the parse pipeline with its arena laid over the caller's
// buffer, which already holds the source text, so that the tree, comments,
// module record and errors are handed over in their in-memory layouts.
//
// The buffer (offsets from its first byte, little endian):
//   0                  the source text, L bytes, only read
//   L .. R             never written; R is L rounded up to 16
//   R .. 0x7FFFFFA0    the arena, filled from the top down; RawResult lowest
//   0x7FFFFFA0         the arena's chunk footer (48 bytes)
//   0x7FFFFFD0         u64 0
//   0x7FFFFFD8         u32 the offset of RawResult (0 while there is none)
//   0x7FFFFFDC         u8 the flavour: 0 JavaScript, 1 TypeScript
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "layer/status.h"
#include "options.h"
#include "zyf_report/renderer.h"

namespace zyf::napi {

// The buffer starts at a multiple of this, so that the low 32 bits of every
// pointer into it are the offset from its start.
inline constexpr std::uint64_t BUFFER_ALIGN = std::uint64_t{1} << 32;
// Its exact length.
inline constexpr std::size_t RAW_BUFFER_SIZE = 0x7FFFFFE0;
// The metadata, and the end of the arena.
inline constexpr std::size_t RAW_METADATA_OFFSET = 0x7FFFFFD0;
// The arena must hold at least its footer.
inline constexpr std::size_t SMALLEST_ARENA = 48;

// Why a buffer cannot take a source of `source_length` bytes, checked before
// anything is read from it or written into it; nullopt when it can.
std::optional<std::string_view> raw_buffer_refusal(std::uintptr_t address, std::size_t length,
                                                   std::uint32_t source_length);

// Marks a buffer as in use by one raw parse for as long as the claim lives:
// two parses writing one buffer at once would corrupt each other's results.
class RawBufferClaim {
 public:
  // The claim of the buffer at `address`, or nullopt while another holds it.
  static std::optional<RawBufferClaim> take(std::uintptr_t address);
  RawBufferClaim(RawBufferClaim&& other) noexcept : address_(other.address_) { other.address_ = 0; }
  RawBufferClaim& operator=(RawBufferClaim&&) = delete;
  RawBufferClaim(const RawBufferClaim&) = delete;
  ~RawBufferClaim();

 private:
  explicit RawBufferClaim(std::uintptr_t address) : address_(address) {}
  std::uintptr_t address_;
};

// A region of our own laid out like a caller's buffer (RAW_BUFFER_SIZE bytes
// at a multiple of BUFFER_ALIGN), for parseRaw: its parse runs on a worker
// while JavaScript goes on, and JavaScript may meanwhile write, detach or
// transfer the caller's buffer, whose memory then moves or is freed. The
// parse reads and writes only the region; its result is copied into the
// caller's buffer on the JavaScript thread once the buffer is found whole.
// Regions are kept for the next parse, a few at most.
class RawRegion {
 public:
  // A region, or nullopt when no memory can be mapped for one.
  static std::optional<RawRegion> take();
  RawRegion(RawRegion&& other) noexcept : base_(other.base_) { other.base_ = nullptr; }
  RawRegion& operator=(RawRegion&& other) noexcept {
    std::swap(base_, other.base_);
    return *this;
  }
  RawRegion(const RawRegion&) = delete;
  ~RawRegion();

  std::uint8_t* data() const { return base_; }

 private:
  explicit RawRegion(std::uint8_t* base) : base_(base) {}
  std::uint8_t* base_;
};

// Copies what a parse left in `region` (its result offset 0 when it failed)
// into `buffer`: the source text the parse read, then everything from the
// result record to the end, footer and metadata included. The bytes in
// between are left as they are; no reader looks at them.
void copy_raw_result(const std::uint8_t* region, std::uint8_t* buffer, std::uint32_t source_length);

// Marks `buffer` (a buffer that passed raw_buffer_refusal's checks of length
// and alignment) as holding no result, so that a reader never takes the
// records of an earlier parse for those of the text it holds now.
void clear_raw_result(std::uint8_t* buffer);

// What a raw parse refuses with, each as an "InvalidArg" but the last.
inline constexpr std::string_view BUFFER_IN_USE =
    "Raw transfer buffer is in use by another raw parse";
inline constexpr std::string_view SHARED_BUFFER =
    "Raw transfer buffer must not be backed by a SharedArrayBuffer";
inline constexpr std::string_view INVALID_UTF8 = "Source text is not valid UTF-8";
inline constexpr std::string_view BUFFER_TOO_SMALL =
    "Raw transfer buffer is too small for this source";
inline constexpr std::string_view BUFFER_MOVED =
    "Raw transfer buffer was detached, transferred or resized while parseRaw ran";
inline constexpr std::string_view NO_REGION = "Cannot map memory for the raw parse";

// Parses the first `source_length` bytes of `buffer` into the buffer. A
// failure writes no result: a broken precondition or a source that is not
// UTF-8 leaves the buffer untouched; a tree that does not fit (after the
// arena was written) leaves the result offset 0. The caller holds the
// buffer's claim. Re-entrant: runs on the JavaScript thread or a worker.
Status parse_raw_impl(std::string_view file_name, std::uint8_t* buffer, std::size_t buffer_length,
                      std::uint32_t source_length, const ParserOptions& options, FrameForm form);

// The same without the buffer's checks, with its metadata (and the end of
// its arena) at `metadata_offset`, a multiple of 16 past the source text:
// parse_raw_impl lays the buffer's own region; a test lays a smaller one.
Status parse_raw_into(std::string_view file_name, std::uint8_t* buffer, std::uint32_t source_length,
                      std::size_t metadata_offset, const ParserOptions& options, FrameForm form);

}  // namespace zyf::napi
