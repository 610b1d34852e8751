// The records raw transfer writes into the caller's buffer beside the tree:
// the result record, the module record in arena form and the error records.
// JavaScript reads them from the buffer, so every offset here is a wire
// format; the bytes a record leaves without meaning are zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "types/error_record.h"
#include "zyf_allocator/allocator.h"
#include "zyf_allocator/arena_str.h"
#include "zyf_allocator/arena_vec.h"
#include "zyf_ast/ast.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_parser/module_record.h"

namespace zyf::napi {

// One import declaration with its entries, in the module record's order.
struct RawStaticImport {
  Span statement_span;
  Span specifier_span;
  ArenaStr specifier;  // the requested module's key: not copied
  ArenaVec<ImportEntry> entries;
};
static_assert(sizeof(RawStaticImport) == 56 && alignof(RawStaticImport) == 8);
static_assert(offsetof(RawStaticImport, statement_span) == 0);
static_assert(offsetof(RawStaticImport, specifier_span) == 8);
static_assert(offsetof(RawStaticImport, specifier) == 16);
static_assert(offsetof(RawStaticImport, entries) == 32);

// One export statement with at least one entry: its local entries, then its
// indirect ones, then its star ones.
struct RawStaticExport {
  Span statement_span;
  ArenaVec<ExportEntry> entries;
};
static_assert(sizeof(RawStaticExport) == 32 && alignof(RawStaticExport) == 8);
static_assert(offsetof(RawStaticExport, entries) == 8);

struct RawEcmaScriptModule {
  ArenaVec<RawStaticImport> static_imports;  // ascending by statement start
  ArenaVec<RawStaticExport> static_exports;  // ascending by statement start
  ArenaVec<DynamicImportEntry> dynamic_imports;
  ArenaVec<Span> import_metas;
  bool has_module_syntax;
  std::uint8_t pad_97_ = 0;
  std::uint16_t pad_98_ = 0;
  std::uint32_t pad_100_ = 0;
};
static_assert(sizeof(RawEcmaScriptModule) == 104 && alignof(RawEcmaScriptModule) == 8);
static_assert(offsetof(RawEcmaScriptModule, static_exports) == 24);
static_assert(offsetof(RawEcmaScriptModule, dynamic_imports) == 48);
static_assert(offsetof(RawEcmaScriptModule, import_metas) == 72);
static_assert(offsetof(RawEcmaScriptModule, has_module_syntax) == 96);

struct RawErrorLabel {
  std::uint32_t start;
  std::uint32_t end;
  ArenaStr label;  // absent (pointer 0) when the label has no text
};
static_assert(sizeof(RawErrorLabel) == 24 && alignof(RawErrorLabel) == 8);
static_assert(offsetof(RawErrorLabel, end) == 4 && offsetof(RawErrorLabel, label) == 8);

struct RawErrorRecord {
  ArenaStr message;
  ArenaVec<RawErrorLabel> labels;
  ArenaStr help;          // absent (pointer 0) without help
  ArenaStr codeframe;     // empty when the frame cannot be drawn
  std::uint8_t severity;  // 0 Error, 1 Warning, 2 Advice
  std::uint8_t pad_73_ = 0;
  std::uint16_t pad_74_ = 0;
  std::uint32_t pad_76_ = 0;
};
static_assert(sizeof(RawErrorRecord) == 80 && alignof(RawErrorRecord) == 8);
static_assert(offsetof(RawErrorRecord, labels) == 16);
static_assert(offsetof(RawErrorRecord, help) == 40);
static_assert(offsetof(RawErrorRecord, codeframe) == 56);
static_assert(offsetof(RawErrorRecord, severity) == 72);

// The arena's last allocation, which the metadata points at.
struct RawResult {
  Program program;  // its comment list moved out into `comments`
  ArenaVec<CommentRecord> comments;
  RawEcmaScriptModule module;
  ArenaVec<RawErrorRecord> errors;  // the parser's, then the semantic ones
};
static_assert(sizeof(RawResult) == 280 && alignof(RawResult) == 8);
static_assert(offsetof(RawResult, comments) == 128);
static_assert(offsetof(RawResult, module) == 152);
static_assert(offsetof(RawResult, errors) == 256);

// The module record in arena form, from the record whose spans are already
// UTF-16 units. Takes over its dynamic-import and import.meta lists.
RawEcmaScriptModule build_raw_module(ModuleRecord& record, Allocator& arena);

// An error record of the pipeline (its labels already UTF-16 units) with
// its texts and labels copied into the arena.
RawErrorRecord build_raw_error(const ErrorRecord& record, Allocator& arena);

}  // namespace zyf::napi
