// Character widths come from utf8proc's East Asian width tables, grapheme
// clusters from its extended grapheme cluster rules.
#include "zyf_report/unicode_text.h"

#include <utf8proc.h>

#include <cstring>

namespace zyf {

namespace {

constexpr char32_t VARIATION_SELECTOR_16 = 0xFE0F;

int bound_class(char32_t code_point) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(code_point))->boundclass;
}

}  // namespace

unsigned char_display_width(char32_t code_point) {
  if (code_point <= 0xA0) return 1;
  return static_cast<unsigned>(utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point)));
}

unsigned char_display_width_no_controls(char32_t code_point) {
  if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) return 0;
  if (code_point < 0x7F) return 1;
  return static_cast<unsigned>(utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point)));
}

std::size_t cluster_display_width(std::string_view cluster) {
  if (cluster.empty()) return 0;
  const DecodedChar first = decode_utf8(cluster, 0);
  if (first.length == cluster.size()) return char_display_width(first.code_point);
  const int first_class = bound_class(first.code_point);
  if (first_class == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) return 2;
  const bool pictograph = first_class == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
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
  if (is_ascii(text)) return text.size();
  std::size_t width = 0;
  ClusterWalk walk(text);
  while (walk.next()) width += walk.width();
  return width;
}

std::size_t display_width_skipping_escapes(std::string_view text) {
  if (text.find('\x1b') == std::string_view::npos) return display_width(text);
  std::size_t width = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\x1b' || i + 1 >= text.size() || (text[i + 1] != '[' && text[i + 1] != ']')) {
      ++i;
      continue;
    }
    width += display_width(text.substr(run, i - run));
    std::size_t j = i + 2;
    if (text[i + 1] == '[') {
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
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
      state_ = 0;
      return begin + 1;
    }
  }
  DecodedChar previous = decode_utf8(text_, begin);
  std::size_t pos = begin + previous.length;
  while (pos < text_.size()) {
    const DecodedChar c = decode_utf8(text_, pos);
    if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous.code_point),
                                         static_cast<utf8proc_int32_t>(c.code_point), &state_)) {
      return pos;
    }
    previous = c;
    pos += c.length;
  }
  return pos;
}

bool ClusterWalk::read_ahead() {
  if (pos_ >= text_.size()) return false;
  const DecodedChar c = decode_utf8(text_, pos_);
  const utf8proc_property_t* property =
      utf8proc_get_property(static_cast<utf8proc_int32_t>(c.code_point));
  ahead_ = Ahead{c, static_cast<int>(property->boundclass),
                 c.code_point <= 0xA0 ? 1u : static_cast<unsigned>(property->charwidth)};
  has_ahead_ = true;
  return true;
}

bool ClusterWalk::next() {
  chars_.clear();
  if (!has_ahead_ && !read_ahead()) return false;
  const Ahead first = ahead_;
  std::size_t offset = pos_;
  pos_ += first.c.length;
  has_ahead_ = false;
  chars_.push_back(ClusterChar{offset, first.c.code_point, first.c.length, first.width});

  // The width of the cluster so far, as cluster_display_width counts it.
  const bool regional = first.bound_class == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
  const bool pictograph = first.bound_class == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
  const bool wide_pictograph = pictograph && first.width == 2;
  bool emoji_selected = false;
  std::size_t sum = first.width;

  Ahead previous = first;
  while (read_ahead()) {
    const Ahead& c = ahead_;
    // Two ASCII characters (CR LF aside) or two characters without any
    // cluster property always break, and no rule looks back past such a
    // pair: the rules start afresh at the second one, without asking.
    const bool ascii_pair = previous.c.code_point < 0x80 && c.c.code_point < 0x80 &&
                            !(previous.c.code_point == U'\r' && c.c.code_point == U'\n');
    const bool plain_pair = previous.bound_class == UTF8PROC_BOUNDCLASS_OTHER &&
                            c.bound_class == UTF8PROC_BOUNDCLASS_OTHER;
    if (ascii_pair || plain_pair) {
      state_ = 0;
      break;
    }
    if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous.c.code_point),
                                         static_cast<utf8proc_int32_t>(c.c.code_point), &state_)) {
      break;
    }
    std::size_t width;
    if (regional || wide_pictograph) {
      width = 2;
    } else {
      if (!emoji_selected) {
        if (pictograph && c.c.code_point == VARIATION_SELECTOR_16) {
          emoji_selected = true;
        } else if (c.bound_class != UTF8PROC_BOUNDCLASS_V && c.bound_class != UTF8PROC_BOUNDCLASS_T) {
          sum += c.width;
        }
      }
      width = emoji_selected ? 2 : sum;
    }
    offset = pos_;
    pos_ += c.c.length;
    has_ahead_ = false;
    chars_.push_back(ClusterChar{offset, c.c.code_point, c.c.length, width});
    previous = c;
  }
  return true;
}

bool is_alphanumeric(char32_t code_point) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(code_point))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO: return true;
    default: return false;
  }
}

}  // namespace zyf
