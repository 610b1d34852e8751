// UTF-8 decoding, display widths and grapheme clusters: what the code-frame
// layout needs to turn bytes into terminal columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zyf_data_structures/utf8.h"

namespace zyf {

// The character that starts at `pos` (< text.size()). A byte that starts no
// valid sequence reads as U+FFFD of length 1, so a walk always advances.
inline DecodedChar decode_utf8(std::string_view text, std::size_t pos) {
  return decode_utf8(text.data() + pos, text.data() + text.size());
}

// Whether `pos` (at most text.size()) is not inside a character.
inline bool is_char_boundary(std::string_view text, std::size_t pos) {
  return pos == 0 || pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}


// The width of one character in a string measure: every code point up to
// U+00A0 counts 1 (control characters included); above it, the East Asian
// width (2 for wide and fullwidth, 0 for combining and other zero-width
// characters, 1 otherwise).
unsigned char_display_width(char32_t code_point);

// The width of one character on its own: as char_display_width, but C0 and
// C1 control characters count 0.
unsigned char_display_width_no_controls(char32_t code_point);

// The width of one extended grapheme cluster's text. An emoji cluster (a
// regional-indicator pair, or a pictograph shown as emoji, with its
// modifiers, joiners and selectors) counts 2; any other cluster counts the
// sum of its characters, Hangul vowel and final jamo after the first
// character taking none.
std::size_t cluster_display_width(std::string_view cluster);

// The display width of a string: the sum of its grapheme clusters' widths.
std::size_t display_width(std::string_view text);

// As display_width, but the bytes of terminal escape sequences (CSI
// "ESC [ ... final", OSC "ESC ] ... BEL or ESC \") count 0.
std::size_t display_width_skipping_escapes(std::string_view text);

// Calls `visit(begin, end)` for each extended grapheme cluster of `text`, in
// order; the clusters cover the text.
class GraphemeWalker {
 public:
  explicit GraphemeWalker(std::string_view text) : text_(text) {}
  // The end of the cluster that starts at `begin` (the previous end, or 0).
  std::size_t next(std::size_t begin);

 private:
  std::string_view text_;
  std::int32_t state_ = 0;
};

template <class Visit>
void for_each_grapheme(std::string_view text, Visit&& visit) {
  GraphemeWalker walker(text);
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = walker.next(begin);
    visit(begin, end);
    begin = end;
  }
}

// One character of a grapheme cluster.
struct ClusterChar {
  std::size_t offset;  // of its first byte in the text
  char32_t code_point;
  std::uint32_t length;  // bytes
  // The width of its cluster cut just after it: cluster_display_width of
  // the cluster's text up to this character's end.
  std::size_t width;
};

// The extended grapheme clusters of a text with their widths, each
// character decoded and looked up once: the clusters of for_each_grapheme
// and the widths of cluster_display_width, at a step per character.
class ClusterWalk {
 public:
  explicit ClusterWalk(std::string_view text) : text_(text) {}
  // Moves to the next cluster; false at the end of the text.
  bool next();
  std::size_t begin() const { return chars_.front().offset; }
  std::size_t end() const { return chars_.back().offset + chars_.back().length; }
  std::size_t width() const { return chars_.back().width; }
  // The current cluster's characters, in order (at least one).
  const std::vector<ClusterChar>& chars() const { return chars_; }

 private:
  struct Ahead {
    DecodedChar c;
    int bound_class;
    unsigned width;  // char_display_width
  };
  bool read_ahead();

  std::string_view text_;
  std::size_t pos_ = 0;  // where the next character, read ahead or not, starts
  bool has_ahead_ = false;
  Ahead ahead_{};
  std::int32_t state_ = 0;
  std::vector<ClusterChar> chars_;
};

// Whether `code_point` is a letter or a number (general category L* or N*).
bool is_alphanumeric(char32_t code_point);

}  // namespace zyf
