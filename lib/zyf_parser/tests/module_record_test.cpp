// The module record builder driven directly: classification of export
// entries, the duplicate-export errors, and the bytes of the raw records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zyf_allocator/allocator.h"
#include "zyf_ast/ast.h"
#include "zyf_parser/module_record.h"
#include "zyf_parser/parser.h"

namespace zyf {
namespace {

// The end is start plus the byte length, so name("default", 14) spans 14-21. No source text stands
// behind the offsets; the checks compare just the numbers.
NameSpan name(std::string_view text, std::uint32_t start) {
  return NameSpan::of(Span{start, start + static_cast<std::uint32_t>(text.size())},
                      ArenaStr::from_source(text));
}

// Covers value imports only, since is_type is fixed to false.
ImportEntry import_entry(Span statement, NameSpan request, ImportImportName imported,
                         NameSpan local) {
  return ImportEntry{.statement_span = statement,
                     .module_request = request,
                     .import_name = imported,
                     .local_name = local,
                     .is_type = false};
}

// `export { local as exported }` without `from`.
ExportEntry local_export(Span statement, NameSpan local, NameSpan exported) {
  // The zero request marks an export without `from`. The entry's span runs from the local name to
  // the end of the exported one: `d` at 112 exported as `e` at 117 gives 112-118.
  return ExportEntry{.span = Span{local.span.start, exported.span.end},
                     .statement_span = statement,
                     .module_request = NameSpan::zero(),
                     .import_name = ExportImportName::none(),
                     .export_name = ExportExportName::name(exported),
                     .local_name = ExportLocalName::name(local),
                     .is_type = false};
}

// Reads the object's bytes through unsigned char, which the language allows whatever the object's
// type. A length of zero yields true.
bool all_zero(const void* p, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// An export without a request is classified by what its local name refers to. `a` is a named
// import and `d` a default import, so they become indirect; `ns` is a namespace import and `z` is
// not imported, so both stay local.
TEST(ModuleRecord, ReexportsOfImportsBecomeIndirect) {
  Allocator arena;
  ModuleRecordBuilder builder(arena);
  // The spans differ so that an indirect entry shows which import statement it was joined with.
  const Span import_a{0, 30}, import_d{31, 50}, import_ns{51, 75};
  const NameSpan m = name("m", 27);
  builder.append_import_entry(
      import_entry(import_a, m, ImportImportName::name(name("a", 9)), name("a", 9)));
  builder.append_import_entry(import_entry(
      import_d, name("d", 46), ImportImportName::default_(Span{38, 39}), name("d", 38)));
  builder.append_import_entry(
      import_entry(import_ns, name("n", 70), ImportImportName::namespace_object(), name("ns", 63)));
  // A later import of the same local name does not replace the first.
  builder.append_import_entry(import_entry(Span{200, 230}, name("o", 220),
                                           ImportImportName::name(name("x", 209)), name("a", 214)));

  // Shared by the four exports. The indirect entries do not keep it: they take the statement span
  // of the import instead, as the checks against import_a and import_d show.
  const Span stmt{100, 140};
  builder.append_export_entry(local_export(stmt, name("a", 109), name("a", 109)));
  builder.append_export_entry(local_export(stmt, name("d", 112), name("e", 117)));
  builder.append_export_entry(local_export(stmt, name("ns", 120), name("ns", 120)));
  builder.append_export_entry(local_export(stmt, name("z", 124), name("z", 124)));

  std::vector<ZyfDiagnostic> errors;
  ModuleRecord record = builder.build(errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(record.indirect_export_entries.size(), 2u);
  const ExportEntry& a = record.indirect_export_entries[0];
  // These fields come from the first import of `a`: request `m` and statement 0-30. Had the later
  // import won, the request would read `o` and the span 200-230.
  EXPECT_EQ(a.statement_span, import_a);
  EXPECT_EQ(a.module_request.name.view(), "m");
  EXPECT_EQ(a.import_name.kind, ExportImportNameKind::Name);
  EXPECT_EQ(a.import_name.payload.name.view(), "a");
  // The indirect entry refers to the other module's export, so no local name remains on it.
  EXPECT_EQ(a.local_name.kind, ExportLocalNameKind::None);
  // A default import re-exported: named after its local binding.
  const ExportEntry& d = record.indirect_export_entries[1];
  EXPECT_EQ(d.statement_span, import_d);
  EXPECT_EQ(d.import_name.payload.name.view(), "d");
  EXPECT_EQ(d.import_name.payload.span, (Span{38, 39}));
  // The exported name comes from the export clause and survives the conversion, while the import
  // name above comes from the import.
  EXPECT_EQ(d.export_name.payload.name.view(), "e");
  // Entries that stay local keep their relative order: `ns` was appended before `z`.
  ASSERT_EQ(record.local_export_entries.size(), 2u);
  EXPECT_EQ(record.local_export_entries[0].local_name.payload.name.view(), "ns");
  EXPECT_EQ(record.local_export_entries[1].local_name.payload.name.view(), "z");
}

// The two entries share a request and differ in their import and export names. `export *` has no
// export name and goes to the star list; `export * as ns` has one and goes to the indirect list.
TEST(ModuleRecord, ExportsWithARequestAreStarOrIndirect) {
  Allocator arena;
  ModuleRecordBuilder builder(arena);
  const NameSpan m = name("m", 14);
  ExportEntry star{.span = Span{0, 18},
                   .statement_span = Span{0, 18},
                   .module_request = m,
                   .import_name = ExportImportName::all_but_default(),
                   .export_name = ExportExportName::none(),
                   .local_name = ExportLocalName::none(),
                   .is_type = false};
  // Copied from `star` so that the entries differ just in the two fields that tell the forms
  // apart.
  ExportEntry all = star;
  all.import_name = ExportImportName::all();
  all.export_name = ExportExportName::name(name("ns", 12));
  builder.append_export_entry(star);
  builder.append_export_entry(all);
  std::vector<ZyfDiagnostic> errors;
  ModuleRecord record = builder.build(errors);
  EXPECT_EQ(record.star_export_entries.size(), 1u);
  EXPECT_EQ(record.indirect_export_entries.size(), 1u);
  EXPECT_EQ(record.local_export_entries.size(), 0u);
}

// Three bindings of `a` give two errors, each pairing an earlier export with the last one: 9 with
// 42, and 23 with 42. `b` at 30 is exported once and adds nothing.
TEST(ModuleRecord, DuplicateExportsLabelTheLastExport) {
  Allocator arena;
  ModuleRecordBuilder builder(arena);
  builder.add_export_binding(ArenaStr::from_source("a"), Span{9, 10});
  builder.add_export_binding(ArenaStr::from_source("a"), Span{23, 24});
  builder.add_export_binding(ArenaStr::from_source("b"), Span{30, 31});
  builder.add_export_binding(ArenaStr::from_source("a"), Span{42, 43});
  std::vector<ZyfDiagnostic> errors;
  // Duplicates are reported through the vector, so the returned record is not needed here.
  builder.build(errors);
  ASSERT_EQ(errors.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(errors[i].message(), "Duplicated export 'a'");
    const std::vector<LabeledSpan>& labels = *errors[i].label_list();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].label, "Export has already been declared here");
    EXPECT_EQ(labels[1].label, "It cannot be redeclared here");
    EXPECT_EQ(labels[1].span.offset, 42u);
    // Neither place is marked as primary, so the two labels have to be told apart by their texts.
    EXPECT_FALSE(labels[0].primary || labels[1].primary);
  }
  EXPECT_EQ(errors[0].label_list()->at(0).span.offset, 9u);
  EXPECT_EQ(errors[1].label_list()->at(0).span.offset, 23u);
}

TEST(ModuleRecord, DefaultExportsCountedLocalThenIndirect) {
  Allocator arena;
  ModuleRecordBuilder builder(arena);
  // export { x as default } from 'm'; export default 1; export { y as "default" }
  ExportEntry reexport{.span = Span{9, 21},
                       .statement_span = Span{0, 32},
                       .module_request = name("m", 28),
                       .import_name = ExportImportName::name(name("x", 9)),
                       .export_name = ExportExportName::name(name("default", 14)),
                       .local_name = ExportLocalName::none(),
                       .is_type = false};
  // With no request this entry is local, although it is appended after the re-export.
  ExportEntry value{.span = Span{48, 49},
                    .statement_span = Span{33, 50},
                    .module_request = NameSpan::zero(),
                    .import_name = ExportImportName::none(),
                    .export_name = ExportExportName::default_(Span{40, 47}),
                    .local_name = ExportLocalName::none(),
                    .is_type = false};
  // The re-export is appended first and also comes first in the source. The labels must still list
  // the local default at 40 before the indirect one at 14, so their order follows the entry lists.
  builder.append_export_entry(reexport);
  builder.append_export_entry(value);
  // Exported as `defaults`, which is not `default`, so this entry is not counted and the error
  // carries two labels, not three.
  builder.append_export_entry(local_export(Span{51, 75}, name("y", 60), name("defaults", 65)));
  std::vector<ZyfDiagnostic> errors;
  builder.build(errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message(), "Duplicated default export");
  EXPECT_FALSE(errors[0].code().has_value());
  EXPECT_FALSE(errors[0].help().has_value());
  const std::vector<LabeledSpan>& labels = *errors[0].label_list();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].span.offset, 40u);  // the local entry first
  EXPECT_EQ(labels[1].span.offset, 14u);
  EXPECT_FALSE(labels[0].label.has_value());
}

TEST(ModuleRecord, DefaultExportSpan) {
  // The default_ form returns the span it was given. A plain name counts when its whole text is
  // `default`: 5 plus 7 bytes gives 5-12, while `defaults` and an absent name give nothing.
  EXPECT_EQ(ExportExportName::default_(Span{3, 10}).default_export_span(), (Span{3, 10}));
  EXPECT_EQ(ExportExportName::name(name("default", 5)).default_export_span(), (Span{5, 12}));
  EXPECT_FALSE(ExportExportName::name(name("defaults", 5)).default_export_span().has_value());
  EXPECT_FALSE(ExportExportName::none().default_export_span().has_value());
}

TEST(ModuleRecord, RequestedModulesGroupDeclarationsBySpecifier) {
  Allocator arena;
  ModuleRecordBuilder builder(arena);
  // The first span is the statement and the second the specifier; the two flags are is_type and
  // is_import, in that order.
  builder.add_requested_module(ArenaStr::from_source("m"),
                               RequestedModule{Span{0, 10}, Span{7, 10}, false, true});
  builder.add_requested_module(ArenaStr::from_source("n"),
                               RequestedModule{Span{11, 21}, Span{18, 21}, false, true});
  // The same specifier again, this time type-only and not an import. It must join the first
  // declaration's group, neither replacing it nor starting a new key.
  builder.add_requested_module(ArenaStr::from_source("m"),
                               RequestedModule{Span{22, 40}, Span{36, 39}, true, false});
  std::vector<ZyfDiagnostic> errors;
  ModuleRecord record = builder.build(errors);
  ASSERT_EQ(record.requested_modules.size(), 2u);
  const ArenaVec<RequestedModule>& m = record.requested_modules.at("m");
  ASSERT_EQ(m.size(), 2u);
  // Within a group, declarations keep the order in which they were added.
  EXPECT_EQ(m[0].statement_span, (Span{0, 10}));
  EXPECT_EQ(m[1].statement_span, (Span{22, 40}));
  EXPECT_TRUE(m[1].is_type);
  EXPECT_FALSE(m[1].is_import);
}

// Records reach the caller's buffer as bytes: padding and the payloads a
// tag does not use are zero, and an empty specifier is still present.
TEST(ModuleRecord, ExportClausesCutShortKeepTheirEntriesWithinTheSource) {
  // A fatal error inside the braces sends the lexer to the end: the entry
  // of the specifier it cut short is empty at that specifier's start.
  struct Case {
    std::string_view source;
    std::vector<Span> spans;  // every export entry's own span, in order
  };
  // In `export { a, * }` the `*` at 12 begins no specifier, so its entry is 12-12. `c as` gets
  // further before the source runs out: its entry starts at 17 and reaches the end of the text at
  // 21.
  const Case cases[] = {
      {"export { *", {Span{9, 9}}},
      {"export { ; }", {Span{9, 9}}},
      {"export { a, * }", {Span{9, 10}, Span{12, 12}}},
      {"export { a as b, c as", {Span{9, 15}, Span{17, 21}}},
  };
  for (const Case& c : cases) {
    // Declared before the result so that it outlives the record, whose entries are read below.
    Allocator arena;
    // The whole parser runs here, unlike in the tests with hand-built entries, because what
    // matters is which entries it leaves behind after a fatal error.
    ParserReturn r = Parser::parse(c.source, arena, ParsingOptions{}, SourceType::js());
    EXPECT_FALSE(r.errors.empty()) << c.source;
    std::vector<Span> spans;
    for (const ExportEntry& entry : r.module_record.local_export_entries) {
      spans.push_back(entry.span);
      // The statement is cut short along with its specifier, so its end must not pass the length
      // of the source either.
      EXPECT_LE(entry.statement_span.end, c.source.size()) << c.source;
    }
    EXPECT_EQ(spans, c.spans) << c.source;
  }
}

// The checks use fixed byte offsets, so adding or moving a field means revising them. In
// ExportEntry they pass over the two leading spans at 0-16, the tags at 40, 72 and 104, the span
// given to default_ at 80-88, and is_type at 136.
TEST(ModuleRecord, RawBytesAreClean) {
  ExportEntry entry{.span = Span{1, 2},
                    .statement_span = Span{3, 4},
                    .module_request = NameSpan::zero(),
                    .import_name = ExportImportName::none(),
                    .export_name = ExportExportName::default_(Span{5, 12}),
                    .local_name = ExportLocalName::none(),
                    .is_type = true};
  const auto* bytes = reinterpret_cast<const unsigned char*>(&entry);
  EXPECT_TRUE(all_zero(bytes + 16, 24));   // absent module request
  EXPECT_TRUE(all_zero(bytes + 41, 31));   // padding and the None payload
  EXPECT_TRUE(all_zero(bytes + 73, 7));    // padding
  EXPECT_TRUE(all_zero(bytes + 88, 16));   // the unused name of Default
  EXPECT_TRUE(all_zero(bytes + 105, 31));  // padding and the None payload
  EXPECT_TRUE(all_zero(bytes + 137, 7));

  ImportEntry import =
      import_entry(Span{0, 9}, name("m", 7), ImportImportName::namespace_object(), name("ns", 3));
  const auto* import_bytes = reinterpret_cast<const unsigned char*>(&import);
  // Bytes 33 to 64 cover the padding after the import name's tag at 32 and the payload that a
  // namespace object leaves unused.
  EXPECT_TRUE(all_zero(import_bytes + 33, 31));
  // Padding after is_type at 88, up to byte 96.
  EXPECT_TRUE(all_zero(import_bytes + 89, 7));

  StringLiteral empty{.span = Span{14, 16},
                      .value = ArenaStr::empty_string(),
                      .raw = ArenaStr::from_source("''"),
                      .lone_surrogates = 0};
  // The specifier `''` gives a name of size 0, yet the request must not read as absent, because
  // absence is how an export without `from` is marked.
  NameSpan request = module_request_of(empty);
  EXPECT_FALSE(request.is_absent());
  EXPECT_EQ(request.name.size(), 0u);
}

}  // namespace
}  // namespace zyf
