// Reading the text around a span: the span widened by whole lines of
// context, with the line and column where it starts. Line breaks are LF,
// CR LF (one break) and a lone CR.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "zyf_diagnostics/diagnostic.h"

namespace zyf {

// What a read returns. Every view borrows from the source it was read from.
struct SnippetContents {
  std::optional<std::string_view> name;  // absent from a read of plain text
  std::optional<std::string_view> language;
  std::string_view data;  // the span with its context lines
  SourceSpan span;        // where `data` lies in the text
  std::uint64_t line;     // 0-based line of data's first byte
  // 0-based byte column of data's first byte; 0 whenever lines before
  // were asked for.
  std::uint64_t column;
  // Line breaks from the start of the text up to the end of `data`.
  std::uint64_t line_count;
};

// The contents of `span` with `lines_before` lines before it and
// `lines_after` after it; nullopt (out of bounds) when the text ends before
// the span does. A span may end one byte past the end of the text.
std::optional<SnippetContents> read_text_span(std::string_view text, SourceSpan span,
                                              std::uint64_t lines_before,
                                              std::uint64_t lines_after);

// The start offset of every line of `text`: 0, then the offset after each
// line break.
std::vector<std::size_t> build_line_starts(std::string_view text);

// The first LF or CR of `text` at or after `pos`, or text.size(): the LF
// by memchr, then a CR before it.
inline std::size_t find_line_break_byte(std::string_view text, std::size_t pos) {
  const char* const bytes = text.data();
  const void* lf = std::memchr(bytes + pos, '\n', text.size() - pos);
  const std::size_t stop =
      lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) : text.size();
  const void* cr = std::memchr(bytes + pos, '\r', stop - pos);
  return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : stop;
}

// Calls `visit(begin, text_length, length)` for each line of `data`, in
// order: where it starts, the length of its text without the line break,
// and its length up to the next line's start. LF and CR LF end a line; a
// lone CR stays in the text. No byte of a multi-byte character is LF, so
// the cut is the same whether the bytes are valid UTF-8 or not.
template <class Visit>
void for_each_data_line(std::string_view data, Visit&& visit) {
  const char* const bytes = data.data();
  std::size_t begin = 0;
  while (begin < data.size()) {
    const void* found = std::memchr(bytes + begin, '\n', data.size() - begin);
    if (found == nullptr) {
      visit(begin, data.size() - begin, data.size() - begin);
      return;
    }
    const auto lf = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    const std::size_t text_end = lf > begin && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    visit(begin, text_end - begin, lf + 1 - begin);
    begin = lf + 1;
  }
}

// As read_text_span, given `line_starts` (build_line_starts of the same
// text): it scans only from the line before the span's, not from the
// start of the text, and returns the same contents.
std::optional<SnippetContents> read_text_span_indexed(std::string_view text,
                                                      const std::vector<std::size_t>& line_starts,
                                                      SourceSpan span, std::uint64_t lines_before,
                                                      std::uint64_t lines_after);

}  // namespace zyf
