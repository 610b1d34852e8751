// The wrapper. A line that fits is written as it is and never reaches the
// line breaker; only longer lines are cut into words (ICU's line-break
// iterator) and laid out by the optimal-fit search.
#include "zyf_report/text_wrap.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "zyf_report/unicode_text.h"

namespace zyf {

namespace {

constexpr char32_t SOFT_HYPHEN = 0x00AD;

// A word of one line of text: its bytes [begin, end), the spaces after it
// up to `space_end`, and the widths of both.
struct Fragment {
  std::size_t begin;
  std::size_t end;
  std::size_t space_end;
  std::int64_t width;
  std::int64_t space_width;
};

std::int64_t width_of(std::string_view text) {
  return static_cast<std::int64_t>(display_width_skipping_escapes(text));
}

// The length of the escape sequence at `pos`, or 0 when none starts there.
std::size_t escape_length(std::string_view text, std::size_t pos) {
  if (text[pos] != '\x1b' || pos + 1 >= text.size()) return 0;
  std::size_t j = pos + 2;
  if (text[pos + 1] == '[') {
    while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7E)) ++j;
    return std::min(j + 1, text.size()) - pos;
  }
  if (text[pos + 1] == ']') {
    while (j < text.size() && text[j] != '\a' &&
           !(text[j] == '\x1b' && j + 1 < text.size() && text[j + 1] == '\\')) {
      ++j;
    }
    if (j < text.size()) j += text[j] == '\a' ? 1 : 2;
    return j - pos;
  }
  return 0;
}

// A word [begin, end) of `line`, its trailing spaces split off.
Fragment make_fragment(std::string_view line, std::size_t begin, std::size_t end) {
  std::size_t word_end = end;
  while (word_end > begin && line[word_end - 1] == ' ') --word_end;
  return Fragment{begin, word_end, end, width_of(line.substr(begin, word_end - begin)),
                  static_cast<std::int64_t>(end - word_end)};
}

// The line-break opportunities inside `line` (not at its end), found on
// the text with its escape sequences taken out. None after a hyphen or a
// soft hyphen: splitting there is the split rule's decision.
std::vector<std::size_t> unicode_break_positions(std::string_view line, bool& ok) {
  std::string stripped;
  std::vector<std::size_t> original;  // original offset of each stripped byte, and of the end
  const bool has_escapes = line.find('\x1b') != std::string_view::npos;
  if (has_escapes) {
    for (std::size_t i = 0; i < line.size();) {
      if (std::size_t n = escape_length(line, i)) {
        i += n;
        continue;
      }
      stripped += line[i];
      original.push_back(i);
      ++i;
    }
    original.push_back(line.size());
  }
  std::string_view text = has_escapes ? std::string_view(stripped) : line;

  std::vector<std::size_t> positions;
  ok = false;
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return positions;
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  UBreakIterator* breaker = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
  if (U_SUCCESS(status)) ubrk_setUText(breaker, utext, &status);
  if (U_SUCCESS(status)) {
    ok = true;
    ubrk_first(breaker);
    for (int32_t p = ubrk_next(breaker); p != UBRK_DONE; p = ubrk_next(breaker)) {
      const auto at = static_cast<std::size_t>(p);
      if (at >= text.size()) break;
      std::size_t prev = at - 1;
      while (prev > 0 && !is_char_boundary(text, prev)) --prev;
      const char32_t before = decode_utf8(text, prev).code_point;
      if (before == '-' || before == SOFT_HYPHEN) continue;
      // An escape sequence just before the opportunity goes with the next word.
      std::size_t pos = has_escapes ? original[at - 1] + 1 : at;
      positions.push_back(pos);
    }
  }
  ubrk_close(breaker);
  utext_close(utext);
  return positions;
}

std::vector<std::size_t> space_break_positions(std::string_view line) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i - 1] == ' ' && line[i] != ' ') positions.push_back(i);
  }
  return positions;
}

std::vector<Fragment> find_words(std::string_view line, WordRule rule) {
  std::vector<std::size_t> positions;
  bool ok = false;
  if (rule == WordRule::UnicodeBreaks) positions = unicode_break_positions(line, ok);
  // Without ICU's rules (its data missing) spaces still separate words.
  if (!ok) positions = space_break_positions(line);
  std::vector<Fragment> words;
  std::size_t begin = 0;
  for (std::size_t pos : positions) {
    words.push_back(make_fragment(line, begin, pos));
    begin = pos;
  }
  if (begin < line.size()) words.push_back(make_fragment(line, begin, line.size()));
  return words;
}

// Splits each word after every hyphen that stands between two letters or
// digits; the last piece keeps the word's spaces.
std::vector<Fragment> split_at_hyphens(std::string_view line, std::vector<Fragment> words) {
  std::vector<Fragment> pieces;
  pieces.reserve(words.size());
  for (const Fragment& w : words) {
    std::size_t begin = w.begin;
    for (std::size_t i = w.begin; i < w.end; ++i) {
      if (line[i] != '-' || i == w.begin || i + 1 >= w.end) continue;
      std::size_t prev = i - 1;
      while (prev > w.begin && !is_char_boundary(line, prev)) --prev;
      if (!is_alphanumeric(decode_utf8(line, prev).code_point) ||
          !is_alphanumeric(decode_utf8(line, i + 1).code_point)) {
        continue;
      }
      pieces.push_back(
          Fragment{begin, i + 1, i + 1, width_of(line.substr(begin, i + 1 - begin)), 0});
      begin = i + 1;
    }
    if (begin == w.begin) {
      pieces.push_back(w);
    } else {
      pieces.push_back(Fragment{begin, w.end, w.space_end,
                                width_of(line.substr(begin, w.end - begin)), w.space_width});
    }
  }
  return pieces;
}

// Cuts every word wider than `line_width` into pieces that fit, at grapheme
// cluster boundaries; a piece ends before the cluster that would overflow.
std::vector<Fragment> break_long_words(std::string_view line, std::vector<Fragment> words,
                                       std::int64_t line_width) {
  std::vector<Fragment> pieces;
  pieces.reserve(words.size());
  for (const Fragment& w : words) {
    if (w.width <= line_width) {
      pieces.push_back(w);
      continue;
    }
    const std::string_view word = line.substr(w.begin, w.end - w.begin);
    std::size_t piece_begin = 0;
    std::int64_t piece_width = 0;
    GraphemeWalker walker(word);
    for (std::size_t pos = 0; pos < word.size();) {
      if (std::size_t n = escape_length(word, pos)) {
        pos += n;
        continue;
      }
      const std::size_t end = walker.next(pos);
      const auto cluster_width =
          static_cast<std::int64_t>(cluster_display_width(word.substr(pos, end - pos)));
      if (piece_width > 0 && piece_width + cluster_width > line_width) {
        pieces.push_back(
            Fragment{w.begin + piece_begin, w.begin + pos, w.begin + pos, piece_width, 0});
        piece_begin = pos;
        piece_width = 0;
      }
      piece_width += cluster_width;
      pos = end;
    }
    pieces.push_back(
        Fragment{w.begin + piece_begin, w.end, w.space_end, piece_width, w.space_width});
  }
  return pieces;
}

struct LineBreak {
  std::int64_t cost;
  std::size_t from;  // first fragment of the last line
};

// The optimal fit: for every prefix of the fragments, the cheapest way to
// lay it out, the line that starts at fragment 0 having `first_width`
// columns and every other line `later_width`.
std::vector<std::pair<std::size_t, std::size_t>> optimal_fit(std::string_view line,
                                                             const std::vector<Fragment>& words,
                                                             std::int64_t first_width,
                                                             std::int64_t later_width,
                                                             bool every_word_fits) {
  const std::size_t n = words.size();
  std::vector<std::int64_t> offsets(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    offsets[k + 1] = offsets[k] + words[k].width + words[k].space_width;
  }
  // When no word is wider than a line and all lines are as wide, a line
  // wider than twice the width always costs more than cutting it into
  // lines that fit (for widths of 2 to 400 columns), so the search can stop
  // looking further back.
  const bool bounded =
      every_word_fits && first_width == later_width && later_width >= 2 && later_width <= 400;
  std::vector<LineBreak> best(n + 1, LineBreak{0, 0});
  for (std::size_t j = 1; j <= n; ++j) {
    LineBreak b{INT64_MAX, 0};
    for (std::size_t i = j; i-- > 0;) {
      const std::int64_t width = offsets[j] - offsets[i] - words[j - 1].space_width;
      const std::int64_t target = std::max<std::int64_t>(i == 0 ? first_width : later_width, 1);
      if (bounded && j - i >= 2 && width > 2 * target) break;
      std::int64_t cost = best[i].cost + NLINE_PENALTY;
      if (width > target) {
        cost += (width - target) * OVERFLOW_PENALTY;
      } else if (j < n) {
        cost += (target - width) * (target - width);
      } else if (i + 1 == j && width * SHORT_LAST_LINE_FRACTION < target) {
        cost += SHORT_LAST_LINE_PENALTY;
      }
      const Fragment& last = words[j - 1];
      if (last.end > last.begin && line[last.end - 1] == '-') cost += HYPHEN_PENALTY;
      // Ties go to the earliest start of the line.
      if (cost <= b.cost) b = LineBreak{cost, i};
    }
    best[j] = b;
  }
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  for (std::size_t j = n; j > 0; j = best[j].from) lines.emplace_back(best[j].from, j);
  if (lines.empty()) lines.emplace_back(0, 0);
  std::reverse(lines.begin(), lines.end());
  return lines;
}

void wrap_line(std::string_view line, const WrapOptions& options, std::string& out,
               std::size_t& lines_written) {
  auto begin_line = [&]() {
    if (lines_written > 0) out += '\n';
    out += lines_written == 0 ? options.initial_indent : options.subsequent_indent;
    ++lines_written;
  };
  const std::string_view first_indent =
      lines_written == 0 ? options.initial_indent : options.subsequent_indent;
  const auto columns_after = [&](std::string_view indent) {
    const std::int64_t w = width_of(indent);
    const auto width = static_cast<std::int64_t>(options.width);
    return width > w ? width - w : 0;
  };
  const std::int64_t first_width = columns_after(first_indent);
  const std::int64_t later_width = columns_after(options.subsequent_indent);

  std::string_view trimmed = line;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // One line costs less than any layout of two, so a line that fits is
  // written whole.
  if (width_of(trimmed) <= std::max<std::int64_t>(first_width, 1)) {
    begin_line();
    out += trimmed;
    return;
  }

  std::vector<Fragment> words = find_words(line, options.word_rule);
  if (options.split_rule == SplitRule::Hyphens) words = split_at_hyphens(line, std::move(words));
  if (options.break_words) {
    words = break_long_words(line, std::move(words), later_width);
    // The pieces fit a later line; an empty first word lets the first
    // piece move there when the first line is narrower.
    if (!first_indent.empty()) words.insert(words.begin(), Fragment{0, 0, 0, 0, 0});
  }
  for (auto [i, j] : optimal_fit(line, words, first_width, later_width, options.break_words)) {
    begin_line();
    if (j > i) out += line.substr(words[i].begin, words[j - 1].end - words[i].begin);
  }
}

}  // namespace

std::string wrap_text(std::string_view text, const WrapOptions& options) {
  std::string out;
  out.reserve(text.size() + options.initial_indent.size() + 8);
  std::size_t lines_written = 0;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find('\n', begin);
    wrap_line(
        text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin),
        options, out, lines_written);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return out;
}

}  // namespace zyf
