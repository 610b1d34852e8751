// --module-record: the module record of a parse, after its errors (and the
// tree, with --tree). Requested modules are printed sorted by specifier,
// every list in its own order.
#include <algorithm>
#include <string>
#include <vector>

#include "modes.h"
#include "print.h"
#include "zyf_parser/module_record.h"

namespace zyf::dump {

namespace {

// Adapts a Span to the shared three-argument append_span. The dump:: qualifier is needed: an
// unqualified call would find this two-argument function first and not look further out.
void append_span(std::string& out, Span span) { dump::append_span(out, span.start, span.end); }

void append_name(std::string& out, const NameSpan& name) {
  append_quoted(out, name.name.view());
  out += ' ';
  append_span(out, name.span);
}

// Writes one import as a single line. Each part follows its own keyword, and " type" is added only
// for type-only entries.
void append_import_entry(std::string& out, const ImportEntry& entry) {
  out += "  import ";
  append_span(out, entry.statement_span);
  out += " request ";
  append_name(out, entry.module_request);
  out += " import ";
  // The kind decides how much of the payload is printed: Name gives text and span, Default only
  // the span, NamespaceObject nothing. There is no default case, so a new kind would leave the
  // field empty until it is added here.
  switch (entry.import_name.kind) {
    case ImportNameKind::Name:
      out += "Name ";
      append_name(out, entry.import_name.payload);
      break;
    case ImportNameKind::NamespaceObject:
      out += "NamespaceObject";
      break;
    case ImportNameKind::Default:
      out += "Default ";
      append_span(out, entry.import_name.payload.span);
      break;
  }
  out += " local ";
  append_name(out, entry.local_name);
  if (entry.is_type) out += " type";
  out += '\n';
}

// Shared by the local, indirect and star lists, so the line has room for every combination. A part
// that an entry does not have is printed as None, except for the module request.
void append_export_entry(std::string& out, const ExportEntry& entry) {
  out += "  export ";
  append_span(out, entry.span);
  out += " statement ";
  append_span(out, entry.statement_span);
  // An entry without a module request drops the word "request" too, so a reader of these lines has
  // to go by the keywords and not by position.
  if (!entry.module_request.is_absent()) {
    out += " request ";
    append_name(out, entry.module_request);
  }
  out += " import ";
  switch (entry.import_name.kind) {
    case ExportImportNameKind::Name:
      out += "Name ";
      append_name(out, entry.import_name.payload);
      break;
    case ExportImportNameKind::All:
      out += "All";
      break;
    case ExportImportNameKind::AllButDefault:
      out += "AllButDefault";
      break;
    case ExportImportNameKind::None:
      out += "None";
      break;
  }
  out += " export ";
  switch (entry.export_name.kind) {
    case ExportExportNameKind::Name:
      out += "Name ";
      append_name(out, entry.export_name.payload);
      break;
    case ExportExportNameKind::Default:
      out += "Default ";
      append_span(out, entry.export_name.payload.span);
      break;
    case ExportExportNameKind::None:
      out += "None";
      break;
  }
  out += " local ";
  // Unlike the exported name above, a Default local name is printed with its text as well as its
  // span.
  switch (entry.local_name.kind) {
    case ExportLocalNameKind::Name:
      out += "Name ";
      append_name(out, entry.local_name.payload);
      break;
    case ExportLocalNameKind::Default:
      out += "Default ";
      append_name(out, entry.local_name.payload);
      break;
    case ExportLocalNameKind::None:
      out += "None";
      break;
  }
  if (entry.is_type) out += " type";
  out += '\n';
}

// Prints the title only when there are entries, so an empty list leaves no trace in the output.
void append_exports(std::string& out, std::string_view title,
                    const ArenaVec<ExportEntry>& entries) {
  if (entries.empty()) return;
  out += title;
  out += '\n';
  for (const ExportEntry& entry : entries) append_export_entry(out, entry);
}

}  // namespace

// The first line is printed even for a record with no entries; each later section appears only
// when it has something to show.
void dump_module_record(const ModuleRecord& record, std::string& out) {
  out += "module record";
  if (record.has_module_syntax) out += " (module syntax)";
  out += '\n';

  // The names are collected and sorted so that the output does not depend on the map's iteration
  // order. They are views, so nothing is copied, and the record has to stay unchanged while they
  // are in use. The order is by bytes: "./b" comes before "a", and "B" before "a".
  std::vector<std::string_view> specifiers;
  specifiers.reserve(record.requested_modules.size());
  for (const auto& [specifier, requests] : record.requested_modules)
    specifiers.push_back(specifier);
  std::sort(specifiers.begin(), specifiers.end());
  if (!specifiers.empty()) out += "requested modules\n";
  for (std::string_view specifier : specifiers) {
    // The key was just taken from this same map, so the lookup finds it. Requests for one
    // specifier keep the record's order, and a module requested twice gives two lines.
    for (const RequestedModule& request : record.requested_modules.at(specifier)) {
      out += "  ";
      append_quoted(out, specifier);
      out += ' ';
      append_span(out, request.span);
      out += " statement ";
      append_span(out, request.statement_span);
      out += request.is_import ? " import" : " export";
      if (request.is_type) out += " type";
      out += '\n';
    }
  }
  if (!record.import_entries.empty()) out += "import entries\n";
  for (const ImportEntry& entry : record.import_entries) append_import_entry(out, entry);
  append_exports(out, "local export entries", record.local_export_entries);
  append_exports(out, "indirect export entries", record.indirect_export_entries);
  append_exports(out, "star export entries", record.star_export_entries);
  if (!record.dynamic_imports.empty()) out += "dynamic imports\n";
  // Here the request is a span alone, so its place in the source is printed and no specifier text.
  for (const DynamicImportEntry& entry : record.dynamic_imports) {
    out += "  ";
    append_span(out, entry.span);
    out += " request ";
    append_span(out, entry.module_request);
    out += '\n';
  }
  if (!record.import_metas.empty()) out += "import.meta\n";
  for (const Span& span : record.import_metas) {
    out += "  ";
    append_span(out, span);
    out += '\n';
  }
}

}  // namespace zyf::dump
