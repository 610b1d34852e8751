// Building the UTF-16 offset table of a source text, and the converter's
// slow path: the forward probe and the bisections over the table.
#include "zyf_ast_visit/utf8_to_utf16.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/deep_stack.h"
#include "zyf_data_structures/heap.h"

namespace zyf {

namespace {

constexpr std::uint32_t OPEN_END = 0xFFFFFFFF;
constexpr std::uint32_t FIRST_CAPACITY = 16;
constexpr std::size_t BLOCK = 32;
constexpr std::size_t SHORT_TEXT = 32;

// How many of the `m` entries from `first` on have a utf8_offset of at most
// `offset`. No early exit: every search of m entries takes the same steps.
inline std::uint64_t count_at_or_below(const Utf16OffsetEntry* first, std::uint64_t m,
                                       std::uint32_t offset) {
  if (m == 0) return 0;
  std::uint64_t base = 0;
  std::uint64_t size = m;
  while (size > 1) {
    const std::uint64_t half = size / 2;
    if (first[base + half].utf8_offset <= offset) base += half;
    size -= half;
  }
  return base + (first[base].utf8_offset <= offset ? 1 : 0);
}

}  // namespace

// Appends the entries while the text is scanned; the storage is taken on the
// first multi-byte character, so an ASCII text allocates nothing.
class Utf16OffsetTableBuilder {
 public:
  explicit Utf16OffsetTableBuilder(Utf16OffsetTable& table) : table_(table) {}

  // The byte at `pos` is a lead byte (0xC0 or above).
  void lead(std::size_t pos, unsigned char b) {
    const std::uint32_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    shortfall_ += b < 0xE0 ? 1 : 2;  // a 4-byte character is two UTF-16 units
    push(static_cast<std::uint32_t>(pos) + length, shortfall_);
  }

  void bytes(const unsigned char* text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (text[i] >= 0xC0) lead(i, text[i]);
    }
  }

  // One 32-byte block at `at`, 16-byte aligned.
  void block(const unsigned char* text, std::size_t at) {
#if defined(__SSE2__)
    const __m128i lo = _mm_load_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i hi = _mm_load_si128(reinterpret_cast<const __m128i*>(text + at + 16));
    const std::uint32_t high_bits = static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
                                    static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
    if (high_bits == 0) [[likely]]
      return;
    // Lead bytes are those of 0xC0 and above: a high bit, and above -65 as
    // a signed byte.
    const __m128i below_lead = _mm_set1_epi8(-65);
    std::uint32_t leads =
        high_bits &
        (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(lo, below_lead))) |
         static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(hi, below_lead))) << 16);
    while (leads != 0) {
      const std::size_t pos = at + static_cast<std::size_t>(__builtin_ctz(leads));
      lead(pos, text[pos]);
      leads &= leads - 1;
    }
#else
    std::uint64_t words[4];
    std::memcpy(words, text + at, BLOCK);
    if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0) return;
    bytes(text, at, at + BLOCK);
#endif
  }

  void finish() {
    // Only entry 0: the empty table (its storage stays until the table goes).
    if (table_.len_ == 1) table_.len_ = 0;
  }

 private:
  void push(std::uint32_t utf8_offset, std::uint32_t shortfall) {
    if (table_.len_ == table_.cap_) [[unlikely]]
      grow();
    table_.entries_[table_.len_++] = Utf16OffsetEntry{utf8_offset, shortfall};
  }

  [[gnu::noinline]] void grow() {
    if (table_.cap_ == 0) {
      constexpr std::size_t FIRST_BYTES = FIRST_CAPACITY * sizeof(Utf16OffsetEntry);
      table_.cap_ = FIRST_CAPACITY;
      table_.entries_ = static_cast<Utf16OffsetEntry*>(
          heap_alloc_aligned(FIRST_BYTES, alignof(Utf16OffsetEntry)));
      if (table_.entries_ == nullptr) abort_allocation_failed(FIRST_BYTES);
      table_.entries_[table_.len_++] = Utf16OffsetEntry{0, 0};
      return;
    }
    // Doubles; at most one entry per two bytes of a text below 4 GiB, so
    // the count stays far inside 32 bits.
    const std::uint32_t cap = table_.cap_ * 2;
    const std::size_t old_bytes = std::size_t{table_.cap_} * sizeof(Utf16OffsetEntry);
    const std::size_t bytes = std::size_t{cap} * sizeof(Utf16OffsetEntry);
    void* grown =
        heap_realloc_aligned(table_.entries_, old_bytes, bytes, alignof(Utf16OffsetEntry));
    if (grown == nullptr) abort_allocation_failed(bytes);
    table_.entries_ = static_cast<Utf16OffsetEntry*>(grown);
    table_.cap_ = cap;
  }

  Utf16OffsetTable& table_;
  std::uint32_t shortfall_ = 0;
};

Utf16OffsetTable::Utf16OffsetTable(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  Utf16OffsetTableBuilder builder(*this);
  if (n < SHORT_TEXT) {
    builder.bytes(bytes, 0, n);
  } else {
    // Up to the first 16-byte-aligned address, then whole 32-byte blocks
    // (all-ASCII ones skipped), then the rest. Only lead bytes make entries,
    // so a character across two stretches is recorded once.
    const std::size_t head = (16 - reinterpret_cast<std::uintptr_t>(bytes) % 16) % 16;
    builder.bytes(bytes, 0, head);
    std::size_t at = head;
    for (; n - at >= BLOCK; at += BLOCK) builder.block(bytes, at);
    builder.bytes(bytes, at, n);
  }
  builder.finish();
}

Utf16OffsetTable::~Utf16OffsetTable() {
  if (entries_ != nullptr) heap_free(entries_);
}

Utf16OffsetTable::Utf16OffsetTable(Utf16OffsetTable&& other) noexcept
    : entries_(std::exchange(other.entries_, nullptr)),
      len_(std::exchange(other.len_, 0)),
      cap_(std::exchange(other.cap_, 0)) {}

Utf16OffsetTable& Utf16OffsetTable::operator=(Utf16OffsetTable&& other) noexcept {
  if (this != &other) {
    if (entries_ != nullptr) heap_free(entries_);
    entries_ = std::exchange(other.entries_, nullptr);
    len_ = std::exchange(other.len_, 0);
    cap_ = std::exchange(other.cap_, 0);
  }
  return *this;
}

Utf16OffsetConverter::Utf16OffsetConverter(const Utf16OffsetTable& table)
    : entries_(table.entries().data()),
      count_(table.entries().size()),
      range_start_(0),
      range_len_(0),
      range_base_(0),
      index_(0) {
  ZYF_DEBUG_ASSERT(count_ >= 2);
  range_len_ = entries_[1].utf8_offset;
}

void Utf16OffsetConverter::convert_offset(std::uint32_t& offset) {
  const std::uint32_t o = offset;
  const std::uint64_t n = count_;
  const std::uint64_t k0 = index_;
  std::uint64_t p;  // the first entry above o
  if (o < range_start_) {
    // Back: only the entries before the cached one can hold it.
    p = count_at_or_below(entries_, k0, o);
  } else if (k0 + 1 >= n) {
    // The last range already, and o at its open end: the last entry's
    // shortfall still applies.
    offset = o - entries_[n - 1].shortfall;
    return;
  } else {
    // Forward: o is at or past entry k0 + 1. A nearby entry is found by up
    // to eight probes, a far one by bisection over the rest.
    p = 0;
    const std::uint64_t last_probe = k0 + 9 < n - 1 ? k0 + 9 : n - 1;
    for (std::uint64_t i = k0 + 2; i <= last_probe; ++i) {
      if (entries_[i].utf8_offset > o) {
        p = i;
        break;
      }
    }
    if (p == 0) {
      const std::uint64_t s = k0 + 2 >= n ? k0 + 2 : (n < k0 + 10 ? n : k0 + 10);
      p = s + count_at_or_below(entries_ + s, s < n ? n - s : 0, o);
    }
  }
  const std::uint32_t end = p < n ? entries_[p].utf8_offset : OPEN_END;
  const Utf16OffsetEntry& k = entries_[p - 1];
  index_ = static_cast<std::uint32_t>(p - 1);
  range_start_ = k.utf8_offset;
  range_len_ = end - k.utf8_offset;
  range_base_ = k.utf8_offset - k.shortfall;
  offset = o - k.shortfall;
}

void Utf16OffsetTable::convert_program(Program& program) const {
  if (is_empty()) return;
  // The walk recurses as deep as the tree nests.
  with_deep_stack([&] {
    Utf16OffsetConverter converter(*this);
    converter.visit_program(program);
  });
}

void Utf16OffsetTable::convert_comments(std::span<CommentRecord> comments) const {
  if (is_empty()) return;
  Utf16OffsetConverter converter(*this);
  for (CommentRecord& comment : comments) {
    converter.convert(comment.start);
    converter.convert(comment.end);
  }
}

}  // namespace zyf
