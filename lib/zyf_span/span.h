// Half-open source ranges: UTF-8 byte offsets while parsing, UTF-16 code
// units after the offset conversion. The first field of every node.
#pragma once

#include <cstdint>
#include <string_view>

namespace zyf {

struct Span {
  std::uint32_t start;
  std::uint32_t end;

  static constexpr Span empty() { return Span{0, 0}; }
  static constexpr Span at(std::uint32_t pos) { return Span{pos, pos}; }

  constexpr std::uint32_t size() const { return end - start; }
  constexpr bool is_empty() const { return start == end; }
  constexpr bool contains(std::uint32_t pos) const { return start <= pos && pos < end; }

  // The smallest span covering both; (0, 0) takes part like any other.
  static constexpr Span merge(Span a, Span b) {
    return Span{a.start < b.start ? a.start : b.start, a.end > b.end ? a.end : b.end};
  }
  constexpr Span merge(Span other) const { return merge(*this, other); }

  // Spans travel between functions as one word: start low, end high.
  constexpr std::uint64_t to_u64() const {
    return std::uint64_t{start} | (std::uint64_t{end} << 32);
  }
  static constexpr Span from_u64(std::uint64_t word) {
    return Span{static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32)};
  }

  // The text between start and end. Aborts when the range is reversed, runs
  // past the text, or cuts a UTF-8 character.
  std::string_view source_text(std::string_view text) const;

  constexpr bool operator==(const Span&) const = default;
};
static_assert(sizeof(Span) == 8 && alignof(Span) == 4);

}  // namespace zyf
