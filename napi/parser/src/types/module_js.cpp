// EcmaScriptModule as JavaScript objects, children first, one property
// definition per object; and the four name-kind enums.
#include "layer/flat_values.h"
#include "layer/values.h"
#include "types/module.h"

namespace zyf::napi {

namespace {

// Turns an EcmaScriptModule into its JavaScript object by one of two routes.
// EcmaScriptModule::to_js takes the module over; if flat builders are available, flat_module
// writes everything into one sequence of values that build_flat turns into the object. Otherwise
// the object is put together piece by piece, from the innermost spans and names outwards. Both
// routes must describe the same object, so a changed field has to be changed in the per-object
// converters and in flat_module alike.
std::string_view kind_text(ImportNameKind kind) {
  switch (kind) {
    case ImportNameKind::Name:
      return "Name";
    case ImportNameKind::NamespaceObject:
      return "NamespaceObject";
    case ImportNameKind::Default:
      return "Default";
  }
  // The switch has no default, so the compiler can warn about a kind added later; this line serves
  // a number that matches no case.
  return "Name";
}

std::string_view kind_text(ExportImportNameKind kind) {
  switch (kind) {
    case ExportImportNameKind::Name:
      return "Name";
    case ExportImportNameKind::All:
      return "All";
    case ExportImportNameKind::AllButDefault:
      return "AllButDefault";
    case ExportImportNameKind::None:
      return "None";
  }
  // An unmatched number reads as None here, while import kinds, which have no None, fall back to
  // Name.
  return "None";
}

// Serves both exportName and localName, since ExportName stores either one with this kind.
std::string_view kind_text(ExportLocalNameKind kind) {
  switch (kind) {
    case ExportLocalNameKind::Name:
      return "Name";
    case ExportLocalNameKind::Default:
      return "Default";
    case ExportLocalNameKind::None:
      return "None";
  }
  return "None";
}

// Converts the request of a dynamic import and is also the element converter for the import metas.
Result<napi_value> span_to_js(napi_env env, SpanValue span) {
  Result<napi_value> start = make_u32(env, span.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, span.end);
  ZYF_TRY(end);
  return make_object(env, {{"start", start.value()}, {"end", end.value()}});
}

Result<napi_value> value_span_to_js(napi_env env, const ValueSpan& span) {
  Result<napi_value> value = make_string(env, span.value);
  ZYF_TRY(value);
  Result<napi_value> start = make_u32(env, span.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, span.end);
  ZYF_TRY(end);
  return make_object(env,
                     {{"value", value.value()}, {"start", start.value()}, {"end", end.value()}});
}

// One template covers imported, re-exported and exported names; the type of the kind selects the
// matching kind_text overload.
template <class Kind>
Result<napi_value> name_to_js(napi_env env, const NameOfKind<Kind>& name) {
  Result<napi_value> kind = make_string(env, kind_text(name.kind));
  ZYF_TRY(kind);
  Result<napi_value> text = make_optional_string(env, name.name);
  ZYF_TRY(text);
  // An absent span still yields both properties, as null, so the object has the same four
  // properties for each kind. `import * as ns` gives kind NamespaceObject with null start and end.
  Result<napi_value> start = name.span ? make_u32(env, name.span->start) : make_null(env);
  ZYF_TRY(start);
  Result<napi_value> end = name.span ? make_u32(env, name.span->end) : make_null(env);
  ZYF_TRY(end);
  return make_object(env, {{"kind", kind.value()},
                           {"name", text.value()},
                           {"start", start.value()},
                           {"end", end.value()}});
}

Result<napi_value> import_entry_to_js(napi_env env, StaticImportEntry&& entry) {
  Result<napi_value> import_name = name_to_js(env, entry.import_name);
  ZYF_TRY(import_name);
  Result<napi_value> local_name = value_span_to_js(env, entry.local_name);
  ZYF_TRY(local_name);
  Result<napi_value> is_type = make_bool(env, entry.is_type);
  ZYF_TRY(is_type);
  return make_object(env, {{"importName", import_name.value()},
                           {"localName", local_name.value()},
                           {"isType", is_type.value()}});
}

Result<napi_value> import_to_js(napi_env env, StaticImport&& import) {
  Result<napi_value> start = make_u32(env, import.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, import.end);
  ZYF_TRY(end);
  Result<napi_value> request = value_span_to_js(env, import.module_request);
  ZYF_TRY(request);
  // Hands the list over, so import.entries must not be read after this line.
  Result<napi_value> entries = make_array_of(env, std::move(import.entries), import_entry_to_js);
  ZYF_TRY(entries);
  return make_object(env, {{"start", start.value()},
                           {"end", end.value()},
                           {"moduleRequest", request.value()},
                           {"entries", entries.value()}});
}

Result<napi_value> export_entry_to_js(napi_env env, StaticExportEntry&& entry) {
  Result<napi_value> start = make_u32(env, entry.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, entry.end);
  ZYF_TRY(end);
  Result<napi_value> request =
      entry.module_request ? value_span_to_js(env, *entry.module_request) : make_null(env);
  ZYF_TRY(request);
  Result<napi_value> import_name = name_to_js(env, entry.import_name);
  ZYF_TRY(import_name);
  // exportName and localName share one type, so the compiler would not notice them swapped. For
  // `export { a as b }`, b is the export name and a the local name.
  Result<napi_value> export_name = name_to_js(env, entry.export_name);
  ZYF_TRY(export_name);
  Result<napi_value> local_name = name_to_js(env, entry.local_name);
  ZYF_TRY(local_name);
  Result<napi_value> is_type = make_bool(env, entry.is_type);
  ZYF_TRY(is_type);
  return make_object(env, {{"start", start.value()},
                           {"end", end.value()},
                           {"moduleRequest", request.value()},
                           {"importName", import_name.value()},
                           {"exportName", export_name.value()},
                           {"localName", local_name.value()},
                           {"isType", is_type.value()}});
}

Result<napi_value> export_to_js(napi_env env, StaticExport&& export_) {
  Result<napi_value> start = make_u32(env, export_.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, export_.end);
  ZYF_TRY(end);
  Result<napi_value> entries = make_array_of(env, std::move(export_.entries), export_entry_to_js);
  ZYF_TRY(entries);
  // The statement object has no moduleRequest of its own; each entry carries its request, unlike
  // an import, where the statement holds it.
  return make_object(
      env, {{"start", start.value()}, {"end", end.value()}, {"entries", entries.value()}});
}

// The request is given by position only, without text, because the argument of `import()` can be
// any expression.
Result<napi_value> dynamic_import_to_js(napi_env env, DynamicImport&& import) {
  Result<napi_value> start = make_u32(env, import.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, import.end);
  ZYF_TRY(end);
  Result<napi_value> request = span_to_js(env, import.module_request);
  ZYF_TRY(request);
  return make_object(
      env, {{"start", start.value()}, {"end", end.value()}, {"moduleRequest", request.value()}});
}

// The same objects as flat values, in the order the builder reads them
// (layer/flat_values.cpp). A kind is its number, which is its index in the
// builder's list of the kind's texts, the order of kind_text above.
static_assert(static_cast<int>(ImportNameKind::Default) == 2 &&
              static_cast<int>(ExportImportNameKind::None) == 3 &&
              static_cast<int>(ExportLocalNameKind::None) == 2);

template <class Kind>
void flat_name(FlatValues& flat, const NameOfKind<Kind>& name) {
  flat.number(static_cast<std::uint32_t>(name.kind));
  // Something is written whether or not the name is present, so each name takes the same run of
  // writes: kind, string, start, end. Skipping an absent part would shift every value after it.
  // The test is for presence, so a name that is present but empty is still written as a string.
  if (name.name) {
    flat.string(*name.name);
  } else {
    flat.no_string();
  }
  // NONE takes the place of the null that name_to_js gives for a missing span.
  flat.number(name.span ? name.span->start : FlatValues::NONE);
  flat.number(name.span ? name.span->end : FlatValues::NONE);
}

void flat_value_span(FlatValues& flat, const ValueSpan& span) {
  flat.string(span.value);
  flat.number(span.start);
  flat.number(span.end);
}

// Goes before the elements of each list, so the reader knows how many follow; an empty list is a
// single 0.
void flat_count(FlatValues& flat, std::size_t count) {
  flat.number(static_cast<std::uint32_t>(count));
}

// Writes the module depth first. The values carry no property names, so their order alone tells
// what each one is, and a reordered line must be matched in the builder. For `import a from 'x'`
// the import part is: count 1, the statement's start and end, x with its span, entry count 1, kind
// 2 (Default), no string, the span of the imported name, a with its span, and the type flag.
FlatValues flat_module(const EcmaScriptModule& module) {
  FlatValues flat;
  flat.flag(module.has_module_syntax);
  flat_count(flat, module.static_imports.size());
  for (const StaticImport& import : module.static_imports) {
    flat.number(import.start);
    flat.number(import.end);
    flat_value_span(flat, import.module_request);
    flat_count(flat, import.entries.size());
    for (const StaticImportEntry& entry : import.entries) {
      flat_name(flat, entry.import_name);
      flat_value_span(flat, entry.local_name);
      flat.flag(entry.is_type);
    }
  }
  flat_count(flat, module.static_exports.size());
  for (const StaticExport& export_ : module.static_exports) {
    flat.number(export_.start);
    flat.number(export_.end);
    flat_count(flat, export_.entries.size());
    for (const StaticExportEntry& entry : export_.entries) {
      flat.number(entry.start);
      flat.number(entry.end);
      // This flag tells whether a string and two numbers follow. Unlike an absent name, an absent
      // request writes nothing more.
      flat.flag(entry.module_request.has_value());
      if (entry.module_request) flat_value_span(flat, *entry.module_request);
      flat_name(flat, entry.import_name);
      flat_name(flat, entry.export_name);
      flat_name(flat, entry.local_name);
      flat.flag(entry.is_type);
    }
  }
  flat_count(flat, module.dynamic_imports.size());
  // Four numbers for each import: the whole expression's span, then the request's.
  for (const DynamicImport& import : module.dynamic_imports) {
    flat.number(import.start);
    flat.number(import.end);
    flat.number(import.module_request.start);
    flat.number(import.module_request.end);
  }
  flat_count(flat, module.import_metas.size());
  for (const SpanValue& span : module.import_metas) {
    flat.number(span.start);
    flat.number(span.end);
  }
  return flat;
}

}  // namespace

Result<napi_value> EcmaScriptModule::to_js(napi_env env, EcmaScriptModule&& module) {
  // Moving the module into a local frees its strings and lists when this function returns, on
  // success and failure alike, rather than whenever the caller's object goes away.
  EcmaScriptModule taken = std::move(module);
  // flat_module only reads `taken`. The result of build_flat is returned as it is, so a failure
  // there does not fall through to the route below.
  if (flat_builders_available(env)) return build_flat(env, FlatShape::Module, flat_module(taken));
  Result<napi_value> has_module_syntax = make_bool(env, taken.has_module_syntax);
  ZYF_TRY(has_module_syntax);
  // Each list is moved out as its turn comes; if one fails, the lists not yet converted are freed
  // with `taken`.
  Result<napi_value> imports = make_array_of(env, std::move(taken.static_imports), import_to_js);
  ZYF_TRY(imports);
  Result<napi_value> exports = make_array_of(env, std::move(taken.static_exports), export_to_js);
  ZYF_TRY(exports);
  Result<napi_value> dynamic =
      make_array_of(env, std::move(taken.dynamic_imports), dynamic_import_to_js);
  ZYF_TRY(dynamic);
  Result<napi_value> metas = make_array_of(env, std::move(taken.import_metas), span_to_js);
  ZYF_TRY(metas);
  return make_object(env, {{"hasModuleSyntax", has_module_syntax.value()},
                           {"staticImports", imports.value()},
                           {"staticExports", exports.value()},
                           {"dynamicImports", dynamic.value()},
                           {"importMetas", metas.value()}});
}

Result<napi_value> create_import_name_kind_enum(napi_env env) {
  // The texts here and in the next two functions must equal those of the matching kind_text
  // overload, or a name's `kind` would no longer match its enum.
  return make_string_enum(env, {"Name", "NamespaceObject", "Default"});
}

Result<napi_value> create_export_name_kind_enum(napi_env env) {
  return make_string_enum(env, {"Name", "Default", "None"});
}

Result<napi_value> create_export_import_name_kind_enum(napi_env env) {
  return make_string_enum(env, {"Name", "All", "AllButDefault", "None"});
}

}  // namespace zyf::napi
