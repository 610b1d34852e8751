// The snippet reader: one scan over the bytes that counts line breaks and
// stops after the context lines below the span. With a line index the scan
// starts just after the last line break that lies at least two bytes before
// the span, where its state is known without reading anything before.
#include "zyf_report/snippet.h"

#include <algorithm>
#include <cstring>

namespace zyf {

namespace {

// Whether any of the 8 bytes of `word` is LF or CR.
bool has_line_break_byte(std::uint64_t word) {
  constexpr std::uint64_t ONES = 0x0101010101010101ull;
  constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
  const std::uint64_t lf = word ^ (ONES * '\n');
  const std::uint64_t cr = word ^ (ONES * '\r');
  return (((lf - ONES) & ~lf) | ((cr - ONES) & ~cr)) & HIGHS;
}

// The first LF or CR in [pos, end), or end.
std::uint64_t next_line_break(const char* bytes, std::uint64_t pos, std::uint64_t end) {
  return find_line_break_byte(std::string_view(bytes, end), pos);
}

std::optional<SnippetContents> read_span_from(std::string_view text,
                                              const std::vector<std::size_t>* index,
                                              SourceSpan span, std::uint64_t before,
                                              std::uint64_t after) {
  const std::uint64_t len = text.size();
  const std::uint64_t s = span.offset;
  const std::uint64_t l = span.length;
  // The span's last byte must lie at most one past the end of the text;
  // checked first so that offset + length cannot overflow below.
  if (l > len + 1 || s > len + 1 - l) return std::nullopt;
  const std::uint64_t last = l > 0 ? s + l - 1 : s;
  const std::uint64_t reach = s + l > 0 ? s + l - 1 : 0;

  // The start of every line that ends before the span, the first at 0.
  std::vector<std::size_t> seen_starts;
  if (index == nullptr) seen_starts.push_back(0);
  const std::vector<std::size_t>& starts = index != nullptr ? *index : seen_starts;

  std::uint64_t pos = 0;
  std::uint64_t breaks_before = 0;  // line breaks before the span
  if (index != nullptr && s >= 2) {
    // Breaks whose next line starts at or before s - 1 end at or before
    // s - 2: they lie before the span and none of them can be its reach.
    breaks_before = static_cast<std::uint64_t>(
        std::upper_bound(index->begin() + 1, index->end(), s - 1) - (index->begin() + 1));
    pos = (*index)[breaks_before];
  }
  std::uint64_t breaks = breaks_before;
  std::uint64_t column = 0;
  std::uint64_t after_lines = 0;
  bool past_span = false;
  bool span_line_ended = false;

  const char* bytes = text.data();
  bool jumped = false;
  while (pos < len) {
    // Inside the span, before its last byte, a line break only counts: the
    // index gives every break whose next line starts by that byte, so a
    // span over many lines costs no scan of them.
    if (index != nullptr && !jumped && pos >= s && pos < reach) {
      jumped = true;
      const auto first = std::upper_bound(index->begin(), index->end(), pos);
      const auto stop = std::upper_bound(first, index->end(), reach);
      if (stop > first) {
        breaks += static_cast<std::uint64_t>(stop - first);
        pos = *(stop - 1);
        continue;
      }
    }
    // Up to the span's last byte, a byte that breaks no line only moves
    // the column while it lies before the span: runs of them are skipped
    // whole, which keeps a frame over long lines from costing a step a
    // byte.
    if (pos < reach) {
      const std::uint64_t stop = next_line_break(bytes, pos, reach);
      if (stop > pos) {
        if (pos < s) column += std::min(stop, s) - pos;
        pos = stop;
        continue;
      }
    } else if (past_span && pos > reach) {
      // Past the span's last byte, while context lines are still wanted,
      // such a byte changes nothing: on to the next line break.
      const std::uint64_t stop = next_line_break(bytes, pos, len);
      if (stop > pos) {
        pos = stop;
        continue;
      }
    }
    const char c = bytes[pos];
    if (c == '\n' || c == '\r') {
      ++breaks;
      if (c == '\r' && pos + 1 < len && bytes[pos + 1] == '\n') ++pos;
      if (pos < s) {
        ++breaks_before;
        if (index == nullptr) seen_starts.push_back(pos + 1);
        column = 0;
      } else if (past_span && pos >= last) {
        if (span_line_ended) {
          ++after_lines;
        } else {
          span_line_ended = true;
        }
        column = 0;
        if (after_lines >= after) {
          ++pos;
          break;
        }
      }
    } else if (pos < s) {
      ++column;
    }
    if (pos >= reach) {
      past_span = true;
      if (after_lines >= after) {
        ++pos;
        break;
      }
    }
    ++pos;
  }

  const std::uint64_t end = pos;
  if (end < reach) return std::nullopt;
  const std::uint64_t first_line = breaks_before - std::min(breaks_before, before);
  const std::uint64_t start = before > 0 ? starts[first_line] : s;
  // An empty span one past the end, read without lines before.
  if (start > end) return std::nullopt;
  SnippetContents contents;
  contents.data = text.substr(start, end - start);
  contents.span = SourceSpan{start, end - start};
  contents.line = first_line;
  contents.column = before == 0 ? column : 0;
  contents.line_count = breaks;
  return contents;
}

}  // namespace

std::optional<SnippetContents> read_text_span(std::string_view text, SourceSpan span,
                                              std::uint64_t lines_before,
                                              std::uint64_t lines_after) {
  return read_span_from(text, nullptr, span, lines_before, lines_after);
}

std::optional<SnippetContents> read_text_span_indexed(std::string_view text,
                                                      const std::vector<std::size_t>& line_starts,
                                                      SourceSpan span, std::uint64_t lines_before,
                                                      std::uint64_t lines_after) {
  return read_span_from(text, &line_starts, span, lines_before, lines_after);
}

std::vector<std::size_t> build_line_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size() / 32 + 1);
  starts.push_back(0);
  const char* bytes = text.data();
  const std::size_t len = text.size();
  std::size_t i = 0;
  while (i < len) {
    if (i + 8 <= len) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if (!has_line_break_byte(word)) {
        i += 8;
        continue;
      }
    }
    const char c = bytes[i];
    if (c == '\n') {
      starts.push_back(i + 1);
    } else if (c == '\r') {
      if (i + 1 < len && bytes[i + 1] == '\n') ++i;
      starts.push_back(i + 1);
    }
    ++i;
  }
  return starts;
}

}  // namespace zyf
