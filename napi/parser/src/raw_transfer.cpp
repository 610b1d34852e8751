// parse_raw_impl: the steps of the JSON road up to the UTF-16 offsets, into
// an arena over the caller's buffer, then the result record and the
// metadata as the last writes.
#include "raw_transfer.h"

#include <sys/mman.h>

#include <cstring>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "absl/container/flat_hash_set.h"
#include "parse.h"
#include "raw_transfer_types.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_data_structures/deep_stack.h"
#include "zyf_data_structures/utf8.h"

namespace zyf::napi {

namespace {

constexpr std::size_t FOOTER_SIZE = sizeof(ArenaChunkFooter);
static_assert(FOOTER_SIZE == SMALLEST_ARENA);

std::uint64_t round_up_16(std::uint64_t n) { return (n + 15) & ~std::uint64_t{15}; }

// The buffers of the raw parses running now, in the whole process: a
// buffer may be handed from one thread's parse to another's.
struct Claims {
  std::mutex mutex;
  absl::flat_hash_set<std::uintptr_t> addresses;
};

Claims& claims() {
  static Claims* all = new Claims();  // never destroyed: claims may end at exit
  return *all;
}

template <class T>
void store(std::uint8_t* buffer, std::size_t offset, T value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

template <class T>
T load(const std::uint8_t* buffer, std::size_t offset) {
  T value;
  std::memcpy(&value, buffer + offset, sizeof value);
  return value;
}

constexpr std::size_t RESULT_OFFSET_AT = RAW_METADATA_OFFSET + 8;

// Idle regions. A region keeps the pages its parses touched, so that the
// next parse of a similar source takes no page faults, up to KEPT_BYTES
// below its end (the arena fills from the top) and KEPT_SOURCE_BYTES at its
// start (the source); the rest go back to the system. The pool keeps
// enough regions for the default worker pool.
struct RegionPool {
  static constexpr std::size_t MAX_IDLE = 4;
  static constexpr std::size_t KEPT_BYTES = std::size_t{64} << 20;
  static constexpr std::size_t KEPT_SOURCE_BYTES = std::size_t{16} << 20;
  std::mutex mutex;
  std::vector<std::uint8_t*> idle;
};

RegionPool& region_pool() {
  static RegionPool* pool = new RegionPool();  // never destroyed: regions may come back at exit
  return *pool;
}

std::uint8_t* map_region() {
  // Twice the alignment's worth of address space, the part around the
  // aligned region given back at once; MAP_NORESERVE: only touched pages
  // take memory.
  const std::size_t reserve = BUFFER_ALIGN + RAW_BUFFER_SIZE;
  void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + BUFFER_ALIGN - 1) & ~(BUFFER_ALIGN - 1);
  constexpr std::size_t PAGE = 4096;
  const std::uintptr_t end = (aligned + RAW_BUFFER_SIZE + PAGE - 1) & ~(PAGE - 1);
  if (aligned > start) munmap(p, aligned - start);
  if (start + reserve > end) munmap(reinterpret_cast<void*>(end), start + reserve - end);
  return reinterpret_cast<std::uint8_t*>(aligned);
}

// The pipeline into `arena`; returns the result record, the arena's last
// allocation. Throws ArenaFull when the buffer cannot hold it all.
RawResult* build_raw_result(std::string_view file_name, std::string_view source_text,
                            const ParserOptions& options, SourceType source_type, FrameForm form,
                            Allocator& arena) {
  ParserReturn parsed = parse_source(source_text, arena, options, source_type);
  const std::vector<ErrorRecord> records =
      finish_parse(file_name, source_text, parsed, form, [] {});

  ArenaVec<RawErrorRecord> errors = ArenaVec<RawErrorRecord>::make(arena);
  if (!records.empty()) {
    if (records.size() > UINT32_MAX / sizeof(RawErrorRecord)) throw ArenaFull();
    errors =
        ArenaVec<RawErrorRecord>::with_capacity(arena, static_cast<std::uint32_t>(records.size()));
    for (const ErrorRecord& record : records) errors.push(build_raw_error(record, arena));
  }

  RawEcmaScriptModule module = build_raw_module(parsed.module_record, arena);
  RawResult* result = arena.alloc<RawResult>();
  Program program = parsed.program;
  const ArenaVec<CommentRecord> comments = program.comments;
  program.comments = ArenaVec<CommentRecord>::make(arena);
  ::new (static_cast<void*>(result)) RawResult{program, comments, module, errors};
  return result;
}

}  // namespace

std::optional<std::string_view> raw_buffer_refusal(std::uintptr_t address, std::size_t length,
                                                   std::uint32_t source_length) {
  if (length != RAW_BUFFER_SIZE) return "Raw transfer buffer must be exactly 2147483616 bytes long";
  if (address % BUFFER_ALIGN != 0) return "Raw transfer buffer must start at a multiple of 4 GiB";
  const std::uint64_t arena_start = round_up_16(source_length);
  const std::uint64_t room =
      arena_start > RAW_METADATA_OFFSET ? 0 : RAW_METADATA_OFFSET - arena_start;
  if (room < SMALLEST_ARENA) return "Source text is too long";
  return std::nullopt;
}

std::optional<RawBufferClaim> RawBufferClaim::take(std::uintptr_t address) {
  Claims& all = claims();
  std::lock_guard<std::mutex> lock(all.mutex);
  if (!all.addresses.insert(address).second) return std::nullopt;
  return RawBufferClaim(address);
}

RawBufferClaim::~RawBufferClaim() {
  if (address_ == 0) return;
  Claims& all = claims();
  std::lock_guard<std::mutex> lock(all.mutex);
  all.addresses.erase(address_);
}

std::optional<RawRegion> RawRegion::take() {
  RegionPool& pool = region_pool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.idle.empty()) {
      std::uint8_t* base = pool.idle.back();
      pool.idle.pop_back();
      return RawRegion(base);
    }
  }
  std::uint8_t* base = map_region();
  if (base == nullptr) return std::nullopt;
  return RawRegion(base);
}

RawRegion::~RawRegion() {
  if (base_ == nullptr) return;
  constexpr std::size_t PAGE = 4096;
  const std::size_t kept_from = (RAW_METADATA_OFFSET - RegionPool::KEPT_BYTES) & ~(PAGE - 1);
  madvise(base_ + RegionPool::KEPT_SOURCE_BYTES, kept_from - RegionPool::KEPT_SOURCE_BYTES,
          MADV_DONTNEED);
  RegionPool& pool = region_pool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.idle.size() < RegionPool::MAX_IDLE) {
      pool.idle.push_back(base_);
      return;
    }
  }
  munmap(base_, RAW_BUFFER_SIZE);
}

void copy_raw_result(const std::uint8_t* region, std::uint8_t* buffer,
                     std::uint32_t source_length) {
  const auto result = load<std::uint32_t>(region, RESULT_OFFSET_AT);
  if (result == 0) {
    clear_raw_result(buffer);
    return;
  }
  if (source_length != 0) std::memcpy(buffer, region, source_length);
  std::memcpy(buffer + result, region + result, RAW_BUFFER_SIZE - result);
}

void clear_raw_result(std::uint8_t* buffer) { store<std::uint32_t>(buffer, RESULT_OFFSET_AT, 0); }

Status parse_raw_impl(std::string_view file_name, std::uint8_t* buffer, std::size_t buffer_length,
                      std::uint32_t source_length, const ParserOptions& options, FrameForm form) {
  if (std::optional<std::string_view> refusal = raw_buffer_refusal(
          reinterpret_cast<std::uintptr_t>(buffer), buffer_length, source_length)) {
    return BindError{napi_invalid_arg, std::string(*refusal)};
  }
  return parse_raw_into(file_name, buffer, source_length, RAW_METADATA_OFFSET, options, form);
}

Status parse_raw_into(std::string_view file_name, std::uint8_t* buffer, std::uint32_t source_length,
                      std::size_t metadata_offset, const ParserOptions& options, FrameForm form) {
  const std::string_view source_text(reinterpret_cast<const char*>(buffer), source_length);
  // From here the buffer holds no result until the new one stands: its
  // arena is overwritten, or its text is not the one the last result read.
  store<std::uint32_t>(buffer, metadata_offset + 8, 0);
  // The lexer reads UTF-8 only; the bytes come from JavaScript, unchecked.
  if (!is_valid_utf8(source_text)) return BindError{napi_invalid_arg, std::string(INVALID_UTF8)};

  const SourceType source_type =
      source_type_from_options(file_name, options.lang, options.source_type);
  const EstreeFlavour flavour = flavour_of(options, source_type);
  const std::size_t arena_start = round_up_16(source_length);
  RawResult* result = nullptr;
  {
    Allocator arena =
        Allocator::from_raw_parts(buffer + arena_start, metadata_offset - arena_start);
    arena.throw_when_full();
    try {
      // Every stage on the thread's deep stack, entered once.
      result = with_deep_stack([&] {
        return build_raw_result(file_name, source_text, options, source_type, form, arena);
      });
    } catch (const ArenaFull&) {
      return BindError{napi_generic_failure, std::string(BUFFER_TOO_SMALL)};
    }
  }

  store<std::uint64_t>(buffer, metadata_offset, 0);
  store<std::uint32_t>(buffer, metadata_offset + 8,
                       static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result) -
                                                  reinterpret_cast<std::uintptr_t>(buffer)));
  store<std::uint8_t>(buffer, metadata_offset + 12, flavour == EstreeFlavour::Ts ? 1 : 0);
  return Status::success();
}

}  // namespace zyf::napi
