// UTF-8 decoding, display widths and grapheme clusters: what the code-frame
// layout needs to turn bytes into terminal columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// What the cluster walk asks of a character: how it takes part in the
// cluster rules and in cluster widths, and its width.
enum class ClusterRole : std::uint8_t {
  Plain,              // no cluster property: a break before and after it
  RegionalIndicator,  // starts a cluster 2 wide
  Pictograph,         // an extended pictograph
  HangulJoined,       // a vowel or final jamo: no width of its own in a cluster
  Other,              // any other property (controls, marks, joiners, ...)
};

struct ClusterProps {
  ClusterRole role;
  std::uint8_t width;  // char_display_width
};

// The properties of an ASCII character: printable ones are plain, controls
// (CR and LF among them) take part in the rules.
inline ClusterProps ascii_cluster_props(char32_t c) {
  return {c >= 0x20 && c < 0x7F ? ClusterRole::Plain : ClusterRole::Other, 1};
}

ClusterProps cluster_props(char32_t code_point);

// Whether a cluster ends between `previous` and `next` (the rules' own
// answer, through `state` carried along the walk).
bool grapheme_break(char32_t previous, char32_t next, std::int32_t& state);

inline constexpr char32_t VARIATION_SELECTOR_16 = 0xFE0F;

// Calls `visit(offset, code_point, length, starts_cluster, width)` for each
// character of `text`, in order, decoding and looking up each once: the
// clusters are those of for_each_grapheme, and `width` is the width of the
// character's cluster cut just after it (cluster_display_width of the
// cluster's text up to the character's end; the whole cluster's width at
// its last character).
template <class Visit>
void for_each_cluster_char(std::string_view text, Visit&& visit) {
  std::int32_t state = 0;
  char32_t previous = 0;
  ClusterRole previous_role = ClusterRole::Other;
  ClusterRole first_role = ClusterRole::Other;
  bool fixed_two = false;       // a flag or a wide pictograph: 2 whatever follows
  bool emoji_selected = false;  // a pictograph turned into an emoji by VS16
  std::size_t sum = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedChar c = decode_utf8(text.data() + pos, text.data() + text.size());
    const ClusterProps props =
        c.code_point < 0x80 ? ascii_cluster_props(c.code_point) : cluster_props(c.code_point);
    bool starts = pos == 0;
    if (!starts) {
      // Two ASCII characters (CR LF aside) or two plain ones always break,
      // and no rule looks back past such a pair: the rules start afresh at
      // the second one without being asked.
      if ((previous < 0x80 && c.code_point < 0x80 &&
           !(previous == U'\r' && c.code_point == U'\n')) ||
          (previous_role == ClusterRole::Plain && props.role == ClusterRole::Plain)) {
        state = 0;
        starts = true;
      } else {
        starts = grapheme_break(previous, c.code_point, state);
      }
    }
    std::size_t width;
    if (starts) {
      first_role = props.role;
      fixed_two = props.role == ClusterRole::RegionalIndicator ||
                  (props.role == ClusterRole::Pictograph && props.width == 2);
      emoji_selected = false;
      sum = width = props.width;
    } else if (fixed_two) {
      width = 2;
    } else {
      if (!emoji_selected) {
        if (first_role == ClusterRole::Pictograph && c.code_point == VARIATION_SELECTOR_16) {
          emoji_selected = true;
        } else if (props.role != ClusterRole::HangulJoined) {
          sum += props.width;
        }
      }
      width = emoji_selected ? 2 : sum;
    }
    visit(pos, c.code_point, std::size_t{c.length}, starts, width);
    previous = c.code_point;
    previous_role = props.role;
    pos += c.length;
  }
}

// Whether `code_point` is a letter or a number (general category L* or N*).
bool is_alphanumeric(char32_t code_point);

}  // namespace zyf
