// The source of a parse as a snippet source.
#include "zyf_report/source_file.h"

#include "zyf_data_structures/utf8.h"

namespace zyf {

// Reads snippets and checks encoding for one shared text, computing the line index and the UTF-8
// result lazily. Each has its own once_flag, so threads sharing the const file can call both
// methods, and later calls reuse the stored result.
std::optional<SnippetContents> SourceFile::read_span(SourceSpan span, std::uint64_t lines_before,
                                                     std::uint64_t lines_after) const {
  std::call_once(index_built_, [this] { line_starts_ = build_line_starts(text_); });
  std::optional<SnippetContents> contents =
      read_text_span_indexed(text_, line_starts_, span, lines_before, lines_after);
  if (contents) {
    contents->name = std::string_view(name_);
    contents->language = language();
  }
  return contents;
}

bool SourceFile::is_valid_utf8() const {
  std::call_once(validity_checked_, [this] { valid_utf8_ = ::zyf::is_valid_utf8(text_); });
  return valid_utf8_;
}

}  // namespace zyf
