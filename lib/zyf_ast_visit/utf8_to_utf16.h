// UTF-8 byte offsets to UTF-16 code units: the translation table of one
// source text, and the converter that rewrites offsets in place through it.
//
// Usage, once per parse, after the code frames (which count bytes):
//
//   Utf16OffsetTable table(source_text);      // empty for ASCII text
//   table.convert_program(program);           // every span of the tree
//   table.convert_module_record(record);
//   if (!table.is_empty()) {                  // any other group of offsets
//     Utf16OffsetConverter converter(table);
//     for (Span& span : spans) converter.convert_span(span);
//   }
//
// Each group of offsets takes a fresh converter. The result of a conversion
// depends only on the table; the converter caches the range of the last
// one, so offsets in rising order cost a subtraction, a comparison and an
// addition each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zyf_ast/ast.h"
#include "zyf_ast/comment.h"
#include "zyf_ast/spine.h"
#include "zyf_span/span.h"

namespace zyf {

struct ModuleRecord;
struct ExportEntry;

struct Utf16OffsetEntry {
  // The byte offset just after a multi-byte character.
  std::uint32_t utf8_offset;
  // UTF-8 bytes minus UTF-16 units over that character and all before it.
  std::uint32_t shortfall;
};
static_assert(sizeof(Utf16OffsetEntry) == 8);

// Entry 0 is (0, 0), then one entry per multi-byte character in text order.
// A text without a byte of 0xC0 or above has no entries at all, and every
// conversion through the empty table returns at once.
class Utf16OffsetTable {
 public:
  // Built from the very bytes the parser read.
  explicit Utf16OffsetTable(std::string_view text);
  ~Utf16OffsetTable();
  Utf16OffsetTable(Utf16OffsetTable&& other) noexcept;
  Utf16OffsetTable& operator=(Utf16OffsetTable&& other) noexcept;
  Utf16OffsetTable(const Utf16OffsetTable&) = delete;
  Utf16OffsetTable& operator=(const Utf16OffsetTable&) = delete;

  bool is_empty() const { return len_ == 0; }
  std::span<const Utf16OffsetEntry> entries() const { return {entries_, len_}; }

  // Every span of the tree, the hashbang's included; the comment list and
  // the few spans that stay in bytes (a parameter list's own, its rest
  // wrapper's, the `this` keyword's of a this parameter) are left alone.
  void convert_program(Program& program) const;
  // The start and end of each record; the attached-token offset stays bytes.
  void convert_comments(std::span<CommentRecord> comments) const;
  // Every span of the requested modules, the import and export entries, the
  // dynamic imports and the import.meta uses; the map of exported bindings
  // is left alone.
  void convert_module_record(ModuleRecord& record) const;

 private:
  friend class Utf16OffsetTableBuilder;
  Utf16OffsetEntry* entries_ = nullptr;
  std::uint32_t len_ = 0;
  std::uint32_t cap_ = 0;
};

// One group of conversions through a non-empty table.
class Utf16OffsetConverter {
 public:
  // Fresh: the cached range runs from 0 to the end of the first multi-byte
  // character, so offsets before it are left as they are without a search.
  explicit Utf16OffsetConverter(const Utf16OffsetTable& table);

  // Converts one offset in place; 0 is never converted and never moves the
  // cached range.
  void convert(std::uint32_t& offset) {
    if (offset == 0) return;
    const std::uint32_t t = offset - range_start_;  // wraps for offsets below the range
    if (t < range_len_) [[likely]] {
      offset = t + range_base_;
      return;
    }
    convert_offset(offset);
  }
  // The start, then the end, each on its own.
  void convert_span(Span& span) {
    convert(span.start);
    convert(span.end);
  }
  // The slow path, for an offset outside the cached range: converts it and
  // moves the range to the entry that covers it.
  void convert_offset(std::uint32_t& offset);

  void convert_export_entry(ExportEntry& entry);

  // ---- The span walk: every span of a tree, each once, in source order ----
#include "zyf_ast_visit/generated/utf8_to_utf16_visits.inc"
  // An exported class stands for its export declaration too: decorators
  // written before `export` come before the export's start.
  void visit_exported_class(Span& export_span, Class& node);

 private:
  const Utf16OffsetEntry* entries_;
  std::uint64_t count_;
  std::uint32_t range_start_;  // the byte offset where the cached range begins
  std::uint32_t range_len_;    // its length in bytes
  std::uint32_t range_base_;   // the UTF-16 offset of range_start_
  std::uint32_t index_;        // the entry at range_start_
  SpineStack spine_;           // the chain links the walk is inside
};

}  // namespace zyf
