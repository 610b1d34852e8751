// The targets over the addon's two roads: `pipeline` runs every stage after
// the parse (the analysis, code frames in both forms, the UTF-16 offsets,
// both JSON flavours with and without ranges, the raw buffer); `roads`
// checks that the tree laid into the raw buffer writes the very JSON text
// of the JSON road.
#include <sys/mman.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"
#include "json_check.h"
#include "parse.h"
#include "pipeline.h"
#include "raw_transfer.h"
#include "raw_transfer_types.h"
#include "types/comment.h"
#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_semantic/builder.h"

namespace zyf::fuzz {

namespace {

using napi::ErrorRecord;
using napi::ParserOptions;
using napi::RawResult;

constexpr std::string_view FILE_NAME = "input";

// The raw road's buffer: 2 GiB at a multiple of 4 GiB, as JavaScript hands
// it over. Mapped once per process, on first use; only the pages a parse
// touches take memory, and those past a few megabytes are handed back after
// each input so that resident memory stays that of the largest recent one.
class RawBuffer {
 public:
  static RawBuffer& get() {
    static RawBuffer* const buffer = new RawBuffer();  // lives as long as the process
    return *buffer;
  }

  std::uint8_t* base() const { return base_; }

  // Hands back the pages below the metadata down to `lowest`, all but the
  // top 8 MiB, which most inputs reuse.
  void release_arena_from(std::size_t lowest) {
    constexpr std::size_t KEEP = std::size_t{8} << 20;
    constexpr std::size_t PAGE = 4096;
    const std::size_t end = napi::RAW_METADATA_OFFSET & ~(PAGE - 1);
    if (lowest >= end || end - lowest <= KEEP) return;
    const std::size_t start = (lowest + PAGE - 1) & ~(PAGE - 1);
    const std::size_t stop = end - KEEP;
    if (start < stop) madvise(base_ + start, stop - start, MADV_DONTNEED);
  }

 private:
  RawBuffer() {
    const std::size_t reserve = napi::BUFFER_ALIGN + napi::RAW_BUFFER_SIZE;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) zyf_abort("cannot map the raw transfer buffer");
    const auto start =
        (reinterpret_cast<std::uintptr_t>(p) + napi::BUFFER_ALIGN - 1) & ~(napi::BUFFER_ALIGN - 1);
    base_ = reinterpret_cast<std::uint8_t*>(start);
  }

  std::uint8_t* base_ = nullptr;
};

// The addon's options that give the input's source type and preserveParens;
// the parser options it has no key for take the addon's fixed values.
ParserOptions addon_options(const FuzzCase& c, bool range) {
  ParserOptions options;
  options.lang = napi::language_named(language_name(c.source_type));
  options.source_type = c.source_type.module_kind;
  options.preserve_parens = c.options.preserve_parens;
  options.show_semantic_errors = true;
  options.range = range;
  return options;
}

template <class T>
T load(const std::uint8_t* buffer, std::size_t offset) {
  T value;
  std::memcpy(&value, buffer + offset, sizeof value);
  return value;
}

// The raw road over `c`'s source, with the checks of its metadata: the
// result record lies in the arena, the flavour is the JSON road's.
const RawResult& parse_raw(const FuzzCase& c, const ParserOptions& options, FrameForm form) {
  RawBuffer& raw = RawBuffer::get();
  std::uint8_t* const buffer = raw.base();
  // The pages the input before wrote, handed back before this parse: doing
  // it after the parse zeroed this input's own records (the arena grows
  // down from the metadata, so everything above the result record is the
  // tree, its strings and the code frames that the checks still read).
  raw.release_arena_from(0);
  const auto length = static_cast<std::uint32_t>(c.source.size());
  if (length != 0) std::memcpy(buffer, c.source.data(), length);
  std::optional<napi::RawBufferClaim> claim =
      napi::RawBufferClaim::take(reinterpret_cast<std::uintptr_t>(buffer));
  if (!claim) fault("the raw buffer is still claimed by the input before", 0, 0);
  const napi::Status status =
      napi::parse_raw_impl(FILE_NAME, buffer, napi::RAW_BUFFER_SIZE, length, options, form);
  if (!status.ok()) fault("the raw road failed on a source that fits its buffer", 0, length);
  const auto offset = load<std::uint32_t>(buffer, napi::RAW_METADATA_OFFSET + 8);
  const std::size_t arena_start = (std::size_t{length} + 15) & ~std::size_t{15};
  if (offset < arena_start || offset + sizeof(RawResult) > napi::RAW_METADATA_OFFSET) {
    fault("the raw result lies outside the arena", offset, offset + sizeof(RawResult));
  }
  const SourceType type =
      napi::source_type_from_options(FILE_NAME, options.lang, options.source_type);
  const std::uint8_t flavour = load<std::uint8_t>(buffer, napi::RAW_METADATA_OFFSET + 12);
  if (flavour != (napi::flavour_of(options, type) == EstreeFlavour::Ts ? 1 : 0)) {
    fault("the raw buffer names the other flavour", flavour, flavour);
  }
  return *reinterpret_cast<const RawResult*>(buffer + offset);
}

void check_json_document(const ByteBuffer& json, std::uint32_t units, std::string_view what) {
  if (std::optional<std::string> error =
          check_json(std::string_view(json.data(), json.size()), units)) {
    zyf_abort("fault: the " + std::string(what) + " is not sound JSON: " + *error);
  }
}

void check_comments(std::span<const CommentRecord> comments, std::uint32_t units) {
  std::uint32_t previous_end = 0;
  for (const CommentRecord& comment : comments) {
    if (comment.start < previous_end)
      fault("comments overlap or are out of order", comment.start, comment.end);
    check_within(comment.span(), units, "a comment after the UTF-16 conversion");
    previous_end = comment.end;
  }
}

// The records of one frame form: a frame for every error up to where the
// parse's budget of frames ran out and none after, in UTF-8, and the labels
// still within the source's bytes.
void check_error_records(const std::vector<ErrorRecord>& records, std::size_t length) {
  std::size_t framed_bytes = 0;
  bool budget_spent = false;
  for (const ErrorRecord& record : records) {
    for (const napi::ErrorLabel& label : record.labels) {
      check_within(Span{label.start, label.end}, length, "an error label");
    }
    if (!record.codeframe) {
      if (framed_bytes == 0) fault("an error has no code frame", 0, 0);
      budget_spent = true;
      continue;
    }
    if (budget_spent) fault("a code frame after the budget of frames ran out", 0, 0);
    framed_bytes += record.codeframe->size();
    if (!is_valid_utf8(*record.codeframe))
      fault("a code frame is not UTF-8", 0, record.codeframe->size());
  }
}

std::vector<ZyfDiagnostic> clone_all(const std::vector<ZyfDiagnostic>& errors) {
  std::vector<ZyfDiagnostic> copies;
  copies.reserve(errors.size());
  for (const ZyfDiagnostic& error : errors) copies.push_back(error.clone());
  return copies;
}

bool same_text(ArenaStr a, const std::optional<std::string>& b) {
  if (a.ptr == nullptr) return !b.has_value();
  return b.has_value() && a.view() == *b;
}

}  // namespace

// The import or export statements of the two roads' module records: the
// same statements, in order, each with as many entries.
template <class Raw, class Json>
void check_same_statements(const ArenaVec<Raw>& raw, const std::vector<Json>& json,
                           const char* what) {
  for (std::uint32_t i = 0; i < raw.len; ++i) {
    const Raw& r = raw.ptr[i];
    const Json& j = json[i];
    if (r.statement_span.start != j.start || r.statement_span.end != j.end ||
        r.entries.len != j.entries.size()) {
      fault(what, r.statement_span.start, r.statement_span.end);
    }
  }
}

void run_pipeline_target(const FuzzCase& c) {
  const std::size_t length = c.source.size();
  const std::uint32_t units = utf16_length(c.source);
  {
    Allocator allocator;
    allocator.set_limit(ARENA_LIMIT_BYTES);
    ParserReturn parsed = Parser::parse(c.source, allocator, c.options, c.source_type);
    for (const ZyfDiagnostic& error : parsed.errors) check_labels(error, length);
    for (Span s : parsed.irregular_whitespaces) check_within(s, length, "irregular whitespace");
    check_module_record(parsed.module_record, length, "a module-record span");

    SemanticBuilder builder;
    builder.checks_enabled = true;
    SemanticResult semantic = std::move(builder).build(parsed.program);
    for (ZyfDiagnostic& error : semantic.errors) {
      check_labels(error, length);
      parsed.errors.push_back(std::move(error));
    }

    std::vector<ErrorRecord> narrated = napi::convert_diagnostics(
        FILE_NAME, c.source, clone_all(parsed.errors), FrameForm::Narrated);
    check_error_records(narrated, length);
    // The stages of both roads, the JSON road's comments cut between them.
    std::vector<napi::Comment> comments;
    const std::vector<ErrorRecord> records =
        napi::finish_parse(FILE_NAME, c.source, parsed, FrameForm::Graphical,
                           [&] { comments = napi::cut_comments(c.source, parsed.program); });
    check_error_records(records, length);
    napi::take_converted_offsets(comments, parsed.program);
    std::uint32_t previous_end = 0;
    for (const napi::Comment& comment : comments) {
      if (comment.start < previous_end)
        fault("comments overlap or are out of order", comment.start, comment.end);
      check_within(Span{comment.start, comment.end}, units,
                   "a comment after the UTF-16 conversion");
      previous_end = comment.end;
    }
    for (const ErrorRecord& record : records) {
      for (const napi::ErrorLabel& label : record.labels) {
        check_within(Span{label.start, label.end}, units,
                     "an error label after the UTF-16 conversion");
      }
    }
    check_within(parsed.program.span, units, "the program after the UTF-16 conversion");
    check_module_record(parsed.module_record, units,
                        "a module-record span after the UTF-16 conversion");

    for (EstreeFlavour flavour : {EstreeFlavour::Js, EstreeFlavour::Ts}) {
      for (bool range : {false, true}) {
        const ByteBuffer json = serialize_program(parsed.program, flavour, range);
        check_json_document(json, units,
                            flavour == EstreeFlavour::Js ? "JavaScript tree" : "TypeScript tree");
      }
    }
  }

  const RawResult& raw = parse_raw(c, addon_options(c, false), FrameForm::Graphical);
  check_comments(std::span<const CommentRecord>(raw.comments.ptr, raw.comments.len), units);
  for (const napi::RawErrorRecord& error : raw.errors) {
    if (!is_valid_utf8(error.codeframe.view())) fault("a raw code frame is not UTF-8", 0, 0);
    for (const napi::RawErrorLabel& label : error.labels) {
      check_within(Span{label.start, label.end}, units, "a raw error label");
    }
  }
  check_within(raw.program.span, units, "the raw program");
}

void run_roads_target(const FuzzCase& c) {
  const ParserOptions options = addon_options(c, true);
  napi::ParseResult json = napi::parse_impl(FILE_NAME, c.source, options, FrameForm::Graphical);
  const RawResult& raw = parse_raw(c, options, FrameForm::Graphical);
  const SourceType type =
      napi::source_type_from_options(FILE_NAME, options.lang, options.source_type);
  const EstreeFlavour flavour = napi::flavour_of(options, type);

  // The tree: the raw road's, as laid in the buffer, written by the same
  // writer, must give the JSON road's text byte for byte.
  const napi::ProgramJson raw_json = napi::write_program_json(raw.program, flavour, true);
  if (napi::json_text(raw_json) != napi::json_text(json.program)) {
    const std::string_view a = napi::json_text(json.program);
    const std::string_view b = napi::json_text(raw_json);
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    fault("the raw road's tree differs from the JSON road's from this byte of their JSON", at, at);
  }

  // The comments, less the hashbang that the JSON road lists first for
  // JavaScript (the raw reader does the same from the program).
  std::size_t first = 0;
  if (flavour == EstreeFlavour::Js && !raw.program.hashbang.is_absent()) first = 1;
  if (json.comments.size() != first + raw.comments.len)
    fault("the roads give different comment counts", 0, 0);
  for (std::uint32_t i = 0; i < raw.comments.len; ++i) {
    const CommentRecord& r = raw.comments.ptr[i];
    const napi::Comment& j = json.comments[first + i];
    if (r.start != j.start || r.end != j.end ||
        (r.kind == CommentKind::Line) != (j.type == "Line")) {
      fault("the roads give different comments", r.start, r.end);
    }
  }

  if (json.errors.size() != raw.errors.len) fault("the roads give different error counts", 0, 0);
  for (std::uint32_t i = 0; i < raw.errors.len; ++i) {
    const napi::RawErrorRecord& r = raw.errors.ptr[i];
    const ErrorRecord& j = json.errors[i];
    bool same = r.message.view() == j.message && same_text(r.help, j.help_message) &&
                r.codeframe.view() == j.codeframe.value_or("") && r.severity == j.severity &&
                r.labels.len == j.labels.size();
    for (std::uint32_t k = 0; same && k < r.labels.len; ++k) {
      const napi::RawErrorLabel& rl = r.labels.ptr[k];
      same = rl.start == j.labels[k].start && rl.end == j.labels[k].end &&
             same_text(rl.label, j.labels[k].message);
    }
    if (!same) fault("the roads give different errors", i, i);
  }

  const napi::RawEcmaScriptModule& m = raw.module;
  if (m.has_module_syntax != json.module.has_module_syntax ||
      m.static_imports.len != json.module.static_imports.size() ||
      m.static_exports.len != json.module.static_exports.size() ||
      m.dynamic_imports.len != json.module.dynamic_imports.size() ||
      m.import_metas.len != json.module.import_metas.size()) {
    fault("the roads give different module records", 0, 0);
  }
  check_same_statements(m.static_imports, json.module.static_imports,
                        "the roads give different static imports");
  check_same_statements(m.static_exports, json.module.static_exports,
                        "the roads give different static exports");
  for (std::uint32_t i = 0; i < m.import_metas.len; ++i) {
    const Span r = m.import_metas.ptr[i];
    if (r.start != json.module.import_metas[i].start || r.end != json.module.import_metas[i].end) {
      fault("the roads give different import.meta uses", r.start, r.end);
    }
  }
  for (std::uint32_t i = 0; i < m.dynamic_imports.len; ++i) {
    const DynamicImportEntry& r = m.dynamic_imports.ptr[i];
    const napi::DynamicImport& j = json.module.dynamic_imports[i];
    if (r.span.start != j.start || r.span.end != j.end) {
      fault("the roads give different dynamic imports", r.span.start, r.span.end);
    }
  }
}

}  // namespace zyf::fuzz
