// The narrated code frame: plain sentences, one fact per line, with no
// drawing characters or alignment, so that it reads well aloud.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_report/renderer.h"
#include "zyf_report/source_file.h"

namespace zyf {

// One source line of a narrated snippet.
struct NarratedLine {
  std::string_view text;  // without its line break; a lone CR stays in it
  std::uint64_t number;   // 1-based
  std::uint64_t offset;   // of its first byte in the source
  // The last line of the source, its line break included: a label just
  // after that break belongs to it.
  bool final;
};

// Where a label lies relative to one line, with its 1-based start column
// and the column of its last character.
struct LabelAttachment {
  enum class Kind : std::uint8_t { None, Contained, Starts, Ends };
  Kind kind = Kind::None;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

LabelAttachment narratable_label_position(const NarratedLine& line, SourceSpan span);

// The display width of `text` up to byte `position`, plus one when asked.
std::uint64_t narratable_column(std::string_view text, std::uint64_t position, bool plus_one);

class NarratableRenderer final : public ReportRenderer {
 public:
  std::optional<std::string> footer;
  std::size_t context_lines = 1;
  bool cause_chain = true;

  const void* type_identity() const override;
  bool debug(const Reportable& diagnostic, Formatter& f) const override;

  // The whole report; false when a span of its source cannot be read.
  bool write_report(const Reportable& diagnostic, std::string& out) const;
  bool write_snippets(std::string& out, const Reportable& diagnostic,
                      const SourceFile* source) const;
  void write_footer(std::string& out, const Reportable& diagnostic) const;
  bool write_related(std::string& out, const Reportable& diagnostic,
                     const SourceFile* parent_source) const;
  // The read `contents` of `source` cut into lines; false when they are
  // not UTF-8.
  static bool lines_of_span(const SourceFile& source, const SnippetContents& contents,
                            std::vector<NarratedLine>& lines);

 private:
  void write_causes(std::string& out, const Reportable& diagnostic) const;
};

}  // namespace zyf
