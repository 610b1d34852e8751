// How a source text is read: language, script or module, JSX or not; and
// the file extensions that choose it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zyf {

enum class Language : std::uint8_t { JavaScript = 0, TypeScript = 1, TypeScriptDefinition = 2 };
enum class ModuleKind : std::uint8_t { Script = 0, Module = 1, Unambiguous = 2 };
enum class LanguageVariant : std::uint8_t { Standard = 0, Jsx = 1 };

enum class FileExtension : std::uint8_t {
  Js = 0,
  Mjs = 1,
  Cjs = 2,
  Jsx = 3,
  Ts = 4,
  Mts = 5,
  Cts = 6,
  Tsx = 7,
};

// The text that parse_file_extension's failure stands for.
inline constexpr std::string_view UNKNOWN_EXTENSION = "Unknown extension.";

// Exact, case-sensitive match of the extension text (without the dot).
std::optional<FileExtension> parse_file_extension(std::string_view text);

// Whether a TypeScript file named `file_name` (the last path component,
// extension included) is a definition file.
bool is_definition_file(FileExtension extension, std::string_view file_name);

struct SourceType {
  Language language;
  ModuleKind module_kind;
  LanguageVariant variant;

  static constexpr SourceType js() {
    return {Language::JavaScript, ModuleKind::Module, LanguageVariant::Standard};
  }
  static constexpr SourceType jsx() {
    return {Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
  }
  static constexpr SourceType ts() {
    return {Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
  }
  static constexpr SourceType tsx() {
    return {Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};
  }
  static constexpr SourceType dts() {
    return {Language::TypeScriptDefinition, ModuleKind::Module, LanguageVariant::Standard};
  }
  static constexpr SourceType cjs() {
    return {Language::JavaScript, ModuleKind::Script, LanguageVariant::Standard};
  }

  static SourceType from_extension(FileExtension extension, std::string_view file_name);
  // From a path's last component and its extension; absent when the path
  // has no usable component or extension, or the extension is unknown.
  static std::optional<SourceType> from_path(std::string_view path);

  constexpr bool is_javascript() const { return language == Language::JavaScript; }
  constexpr bool is_typescript() const { return language != Language::JavaScript; }
  constexpr bool is_typescript_definition() const {
    return language == Language::TypeScriptDefinition;
  }
  constexpr bool is_script() const { return module_kind == ModuleKind::Script; }
  constexpr bool is_module() const { return module_kind == ModuleKind::Module; }
  constexpr bool is_unambiguous() const { return module_kind == ModuleKind::Unambiguous; }
  constexpr bool is_jsx() const { return variant == LanguageVariant::Jsx; }

  constexpr SourceType with_module_kind(ModuleKind kind) const { return {language, kind, variant}; }

  constexpr bool operator==(const SourceType&) const = default;
};
static_assert(sizeof(SourceType) == 3 && alignof(SourceType) == 1);
static_assert(offsetof(SourceType, language) == 0);
static_assert(offsetof(SourceType, module_kind) == 1);
static_assert(offsetof(SourceType, variant) == 2);

// The last component of a path ("/" separated; trailing "/" and "."
// components skipped); absent for an empty path, "/" or a trailing "..".
std::optional<std::string_view> path_file_name(std::string_view path);
// The text after the last dot of a file name; absent when there is no dot,
// or the only dot is the first character.
std::optional<std::string_view> file_name_extension(std::string_view file_name);

}  // namespace zyf
