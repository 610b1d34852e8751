// The code-point reader over a pattern: the text is cut into items once,
// before parsing, so that lookahead and backtracking are index operations.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zyf {

// One character: its byte range within the text and its code point.
// Outside unicode mode a character above U+FFFF gives two items, its high
// and low surrogates, both with the whole character's range.
struct ReaderItem {
  std::uint32_t start;
  std::uint32_t end;
  std::uint32_t value;
};

// The value `Reader::peek` gives past the last item; no code point has it.
inline constexpr std::uint32_t END_OF_ITEMS = 0xFFFFFFFF;

// A saved reader position.
struct ReaderPosition {
  std::size_t index;
  std::uint32_t offset;
};

class Reader {
 public:
  // The items of a pattern body (valid UTF-8, as the source is).
  static Reader make(std::string_view text, bool unicode_mode);

  std::vector<ReaderItem> items;
  std::string_view text;
  // The next unread item.
  std::size_t index = 0;
  // The end offset of the last consumed item; 0 before anything is.
  std::uint32_t offset = 0;

  bool at_end() const { return index >= items.size(); }
  // The value of the item `ahead` places after the next one, or END_OF_ITEMS.
  std::uint32_t peek(std::size_t ahead = 0) const {
    return index + ahead < items.size() ? items[index + ahead].value : END_OF_ITEMS;
  }
  bool peek_is(std::uint32_t value, std::size_t ahead = 0) const { return peek(ahead) == value; }
  // Whether the next items spell `ascii`.
  bool peek_is(std::string_view ascii) const {
    for (std::size_t i = 0; i < ascii.size(); ++i) {
      if (peek(i) != static_cast<unsigned char>(ascii[i])) return false;
    }
    return true;
  }
  void advance() {
    offset = items[index].end;
    ++index;
  }
  // Consumes the next item when its value is `value`.
  bool eat(std::uint32_t value) {
    if (peek() != value) return false;
    advance();
    return true;
  }
  // Consumes the next items when they spell `ascii`.
  bool eat(std::string_view ascii) {
    if (!peek_is(ascii)) return false;
    for (std::size_t i = 0; i < ascii.size(); ++i) advance();
    return true;
  }
  ReaderPosition position() const { return ReaderPosition{index, offset}; }
  void restore(ReaderPosition position) {
    index = position.index;
    offset = position.offset;
  }
  // The text between two offsets of this reader. A reversed range or an
  // offset inside a character is a broken invariant: it stops the process.
  std::string_view slice(std::uint32_t start, std::uint32_t end) const;
};

}  // namespace zyf
