// The named source of one parse, shared by reference count between the
// diagnostics whose code frames show it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_report/snippet.h"

namespace zyf {

class SourceFile {
 public:
  SourceFile(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // The one way a parse makes its source: the count is atomic, so the
  // diagnostics may be dropped on any thread.
  static std::shared_ptr<const SourceFile> make(std::string name, std::string text) {
    return std::make_shared<const SourceFile>(std::move(name), std::move(text));
  }

  std::string_view name() const { return name_; }
  std::string_view text() const { return text_; }
  // The source's language: never known here.
  std::optional<std::string_view> language() const { return std::nullopt; }

  // The contents of `span` with its context lines (read_text_span), named
  // after the file; nullopt when the span reaches past the text. The first
  // read builds the line index that every later read of this file uses.
  std::optional<SnippetContents> read_span(SourceSpan span, std::uint64_t lines_before,
                                           std::uint64_t lines_after) const;

  // Whether the whole text is well-formed UTF-8, checked on the first ask.
  bool is_valid_utf8() const;

 private:
  std::string name_;
  std::string text_;
  mutable std::once_flag index_built_;
  mutable std::vector<std::size_t> line_starts_;
  mutable std::once_flag validity_checked_;
  mutable bool valid_utf8_ = false;
};

using SharedSourceFile = std::shared_ptr<const SourceFile>;

}  // namespace zyf
