// Character widths come from utf8proc's East Asian width tables, grapheme
// clusters from its extended grapheme cluster rules.
#include "zyf_report/unicode_text.h"

#include <utf8proc.h>

#include <cstring>

namespace zyf {

namespace {

// Turns code points and UTF-8 text into terminal columns, with utf8proc's property table as the
// source of widths and boundary classes. display_width_skipping_escapes cuts escape sequences out
// and hands the stretches between them to display_width, which runs for_each_cluster_char; that
// walk calls back into cluster_props and grapheme_break for text its shortcuts don't settle.
// cluster_display_width computes the same width from a cluster already cut out, so a change to a
// width rule must be made in both places. Boundary state is carried from one character to the
// next, so walks must go front to back.
int bound_class(char32_t code_point) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(code_point))->boundclass;
}

}  // namespace

unsigned char_display_width(char32_t code_point) {
  // This cutoff gives controls a width of 1 and must stay equal to the one in cluster_props, whose
  // width field stands for this result.
  if (code_point <= 0xA0) return 1;
  return static_cast<unsigned>(utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point)));
}

unsigned char_display_width_no_controls(char32_t code_point) {
  // DEL and the C1 range are tested before the ASCII shortcut, so only U+00A0 and above reach the
  // table.
  if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) return 0;
  if (code_point < 0x7F) return 1;
  return static_cast<unsigned>(utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point)));
}

std::size_t cluster_display_width(std::string_view cluster) {
  if (cluster.empty()) return 0;
  const DecodedChar first = decode_utf8(cluster, 0);
  // A single character keeps its own width, so the rules for pairs and for joined Hangul below
  // apply only to longer clusters.
  if (first.length == cluster.size()) return char_display_width(first.code_point);
  const int first_class = bound_class(first.code_point);
  if (first_class == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) return 2;
  const bool pictograph = first_class == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
  // A narrow pictograph goes on to the loop instead: U+2764 alone is 1 wide, but followed by
  // U+FE0F it returns 2.
  if (pictograph && char_display_width(first.code_point) == 2) return 2;
  std::size_t width = char_display_width(first.code_point);
  for (std::size_t i = first.length; i < cluster.size();) {
    const DecodedChar c = decode_utf8(cluster, i);
    // A text-style pictograph turned into an emoji by its selector.
    if (pictograph && c.code_point == VARIATION_SELECTOR_16) return 2;
    // Conjoining vowels and final consonants join the Hangul syllable of
    // the leading consonant.
    const int joined = bound_class(c.code_point);
    if (joined != UTF8PROC_BOUNDCLASS_V && joined != UTF8PROC_BOUNDCLASS_T) {
      width += char_display_width(c.code_point);
    }
    i += c.length;
  }
  return width;
}

std::size_t display_width(std::string_view text) {
  // Each ASCII character counts 1. CR LF is a single cluster but sums to 2, so the byte count
  // still agrees.
  if (is_ascii(text)) return text.size();
  std::size_t done = 0;     // the clusters before the current one
  std::size_t current = 0;  // the current cluster so far
  for_each_cluster_char(text,
                        [&](std::size_t, char32_t, std::size_t, bool starts, std::size_t width) {
                          // The reported width is a running total for the cluster, so it replaces
                          // `current` and is added to `done` only when the next cluster starts.
                          // The last cluster is added at the return.
                          if (starts) done += current;
                          current = width;
                        });
  return done + current;
}

std::size_t display_width_skipping_escapes(std::string_view text) {
  if (text.find('\x1b') == std::string_view::npos) return display_width(text);
  std::size_t width = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    // An ESC at the end of the text, or before any byte other than [ or ], stays in the run and is
    // measured as a character.
    if (text[i] != '\x1b' || i + 1 >= text.size() || (text[i + 1] != '[' && text[i + 1] != ']')) {
      ++i;
      continue;
    }
    width += display_width(text.substr(run, i - run));
    std::size_t j = i + 2;
    if (text[i + 1] == '[') {
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
      // An unterminated sequence takes the rest of the text. In "\x1b[31mab" the scan stops at the
      // m, index 4, so the next run starts at 5 and measures 2.
      j = j < text.size() ? j + 1 : j;
    } else {
      while (j < text.size() && text[j] != '\a' &&
             !(text[j] == '\x1b' && j + 1 < text.size() && text[j + 1] == '\\')) {
        ++j;
      }
      j = j >= text.size() ? j : j + (text[j] == '\a' ? 1 : 2);
    }
    i = run = j;
  }
  return width + display_width(text.substr(run));
}

std::size_t GraphemeWalker::next(std::size_t begin) {
  // Between two ASCII characters a cluster always ends, CR LF aside, and
  // no rule looks further back than an ASCII character: the walk goes on
  // as if it started at the next one, so long ASCII runs inside lines
  // that hold other text cost no table lookups.
  if (begin + 1 < text_.size()) {
    const auto a = static_cast<unsigned char>(text_[begin]);
    const auto b = static_cast<unsigned char>(text_[begin + 1]);
    if (a < 0x80 && b < 0x80 && !(a == '\r' && b == '\n')) {
      // The rules start afresh at the next character, so nothing remembered from earlier text may
      // carry over.
      state_ = 0;
      return begin + 1;
    }
  }
  DecodedChar previous = decode_utf8(text_, begin);
  std::size_t pos = begin + previous.length;
  while (pos < text_.size()) {
    const DecodedChar c = decode_utf8(text_, pos);
    // state_ outlives the call, which lets the rules split four regional indicators in a row into
    // two pairs.
    if (grapheme_break(previous.code_point, c.code_point, state_)) return pos;
    previous = c;
    pos += c.length;
  }
  return pos;
}

ClusterProps cluster_props(char32_t code_point) {
  const utf8proc_property_t* property =
      utf8proc_get_property(static_cast<utf8proc_int32_t>(code_point));
  ClusterRole role;
  // Only classes that never join a neighbour may map to Plain, since the walk breaks between two
  // Plain characters without calling grapheme_break.
  switch (property->boundclass) {
    case UTF8PROC_BOUNDCLASS_OTHER:
      role = ClusterRole::Plain;
      break;
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
      role = ClusterRole::RegionalIndicator;
      break;
    case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
      role = ClusterRole::Pictograph;
      break;
    case UTF8PROC_BOUNDCLASS_V:
    case UTF8PROC_BOUNDCLASS_T:
      role = ClusterRole::HangulJoined;
      break;
    default:
      role = ClusterRole::Other;
      break;
  }
  const unsigned width = code_point <= 0xA0 ? 1u : static_cast<unsigned>(property->charwidth);
  return {role, static_cast<std::uint8_t>(width)};
}

bool grapheme_break(char32_t previous, char32_t next, std::int32_t& state) {
  return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                          static_cast<utf8proc_int32_t>(next), &state);
}

bool is_alphanumeric(char32_t code_point) {
  // Letter-like and other numbers count too, such as Roman numeral characters and superscript
  // digits, while combining marks and the underscore do not.
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(code_point))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

}  // namespace zyf
