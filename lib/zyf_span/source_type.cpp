/*
 * Turns a path into a SourceType by a chain of narrowing steps: last path component, text after
 * its last dot, known extension, then language, module kind and variant. A step that finds nothing
 * ends the chain with nullopt. The whole component travels beside the extension, since "ts" alone
 * can't tell a definition file from an ordinary one. The views returned point into the caller's
 * text and live no longer than it.
 */
#include "zyf_span/source_type.h"

#include <array>

namespace zyf {

std::optional<FileExtension> parse_file_extension(std::string_view text) {
  // The index is cast to FileExtension, so the order must match the enum's values: "tsx" at 7
  // becomes Tsx.
  static constexpr std::array<std::string_view, 8> NAMES = {"js", "mjs", "cjs", "jsx",
                                                            "ts", "mts", "cts", "tsx"};
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (text == NAMES[i]) return static_cast<FileExtension>(i);
  }
  return std::nullopt;
}

bool is_definition_file(FileExtension extension, std::string_view file_name) {
  switch (extension) {
    case FileExtension::Mts:
    case FileExtension::Cts: {
      // The suffix takes four characters, so ".d" must sit right before it: "a.d.cts" (n = 7) has
      // '.' at 1 and 'd' at 2.
      std::size_t n = file_name.size();
      return n >= 6 && file_name[n - 6] == '.' && file_name[n - 5] == 'd';
    }
    case FileExtension::Ts: {
      if (file_name.size() < 3) return false;
      // Drops ".ts" unchecked; the caller passes a name that ends with it.
      std::string_view stem = file_name.substr(0, file_name.size() - 3);
      std::size_t last_dot = stem.rfind('.');
      std::string_view last = last_dot == std::string_view::npos ? stem : stem.substr(last_dot + 1);
      if (last == "d") return true;
      if (last_dot == std::string_view::npos) return false;
      // One component further back also counts: "foo.d.css.ts" gives last "css", before "d".
      std::string_view rest = stem.substr(0, last_dot);
      std::size_t prev_dot = rest.rfind('.');
      std::string_view before =
          prev_dot == std::string_view::npos ? rest : rest.substr(prev_dot + 1);
      return before == "d";
    }
    default:
      return false;
  }
}

SourceType SourceType::from_extension(FileExtension extension, std::string_view file_name) {
  auto uint = static_cast<std::uint8_t>(extension);
  Language language = Language::JavaScript;
  // Relies on the enum order: 0 to 3 are the JavaScript extensions.
  if (uint > 3) {
    language = is_definition_file(extension, file_name) ? Language::TypeScriptDefinition
                                                        : Language::TypeScript;
  }
  ModuleKind module_kind = extension == FileExtension::Cjs || extension == FileExtension::Cts
                               ? ModuleKind::Script
                               : ModuleKind::Module;
  LanguageVariant variant = extension == FileExtension::Jsx || extension == FileExtension::Tsx
                                ? LanguageVariant::Jsx
                                : LanguageVariant::Standard;
  return SourceType{language, module_kind, variant};
}

std::optional<std::string_view> path_file_name(std::string_view path) {
  while (true) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path.empty()) return std::nullopt;
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last == "..") return std::nullopt;
    if (last != ".") return last;
    // Dropping "." exposes the slash before it, so "dir/x.ts/." yields "x.ts" on the next pass.
    path.remove_suffix(last.size());
  }
}

std::optional<std::string_view> file_name_extension(std::string_view file_name) {
  std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return file_name.substr(dot + 1);
}

std::optional<SourceType> SourceType::from_path(std::string_view path) {
  std::optional<std::string_view> name = path_file_name(path);
  if (!name) return std::nullopt;
  std::optional<std::string_view> ext_text = file_name_extension(*name);
  if (!ext_text) return std::nullopt;
  std::optional<FileExtension> ext = parse_file_extension(*ext_text);
  if (!ext) return std::nullopt;
  return from_extension(*ext, *name);
}

}  // namespace zyf
