/*
 * Checks how extensions, file names and paths choose a SourceType, using tables of inputs and
 * expected values. The tests climb the same steps as the code: extension text, definition-file
 * rule, the combined type, then whole paths. Each table row streams its input on failure, which
 * identifies the row.
 */
#include "zyf_span/source_type.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

constexpr Language JS = Language::JavaScript;
constexpr Language TS = Language::TypeScript;
constexpr Language DTS = Language::TypeScriptDefinition;
constexpr ModuleKind SCRIPT = ModuleKind::Script;
constexpr ModuleKind MODULE = ModuleKind::Module;
constexpr LanguageVariant STD = LanguageVariant::Standard;
constexpr LanguageVariant JSX = LanguageVariant::Jsx;

TEST(FileExtension, ExactCaseSensitiveNames) {
  struct Case {
    std::string_view text;
    std::optional<FileExtension> expected;
  };
  // "JS" pins case sensitivity, and "d.ts" shows that the parser takes a bare extension, not a
  // compound suffix.
  const Case cases[] = {
      {"js", FileExtension::Js},   {"mjs", FileExtension::Mjs}, {"cjs", FileExtension::Cjs},
      {"jsx", FileExtension::Jsx}, {"ts", FileExtension::Ts},   {"mts", FileExtension::Mts},
      {"cts", FileExtension::Cts}, {"tsx", FileExtension::Tsx}, {"JS", std::nullopt},
      {"d.ts", std::nullopt},      {"", std::nullopt},          {"json", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_file_extension(c.text), c.expected) << c.text;
  // Pins the numeric value, because the parser casts a table index and from_extension compares the
  // number with 3.
  EXPECT_EQ(static_cast<int>(*parse_file_extension("tsx")), 7);
  EXPECT_EQ(UNKNOWN_EXTENSION, "Unknown extension.");
}

TEST(FileExtension, DefinitionFiles) {
  struct Case {
    FileExtension ext;
    std::string_view name;
    bool expected;
  };
  // The rows mark where the two rules differ: "d.ts" is a definition file though nothing precedes
  // the "d", while "d.cts" is not, as its rule needs a dot before the "d". "d.x.y.ts" fails
  // because the "d" lies three components before "ts", one beyond the reach of the search.
  // "food.ts" shows that a component must equal "d", not merely end in it.
  const Case cases[] = {
      {FileExtension::Ts, "foo.d.ts", true},     {FileExtension::Ts, "d.ts", true},
      {FileExtension::Ts, "foo.d.css.ts", true}, {FileExtension::Ts, "types.d.json.ts", true},
      {FileExtension::Ts, "foo.ts", false},      {FileExtension::Ts, "food.ts", false},
      {FileExtension::Ts, "a.b.ts", false},      {FileExtension::Ts, "foo.D.ts", false},
      {FileExtension::Ts, "d.x.y.ts", false},    {FileExtension::Mts, "x.mts", false},
      {FileExtension::Mts, ".d.mts", true},      {FileExtension::Cts, "a.d.cts", true},
      {FileExtension::Cts, "d.cts", false},      {FileExtension::Cts, ".cts", false},
      {FileExtension::Tsx, "a.d.tsx", false},    {FileExtension::Js, "a.d.js", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_definition_file(c.ext, c.name), c.expected) << c.name;
}

TEST(SourceType, FromExtension) {
  struct Case {
    std::string_view name;
    SourceType expected;
  };
  // The definition rows keep the module kind of their extension: "a.d.cts" is still a script,
  // "a.d.mts" a module.
  const Case cases[] = {
      {"a.js", {JS, MODULE, STD}},     {"a.mjs", {JS, MODULE, STD}},
      {"a.cjs", {JS, SCRIPT, STD}},    {"a.jsx", {JS, MODULE, JSX}},
      {"a.ts", {TS, MODULE, STD}},     {"a.mts", {TS, MODULE, STD}},
      {"a.cts", {TS, SCRIPT, STD}},    {"a.tsx", {TS, MODULE, JSX}},
      {"a.d.ts", {DTS, MODULE, STD}},  {"a.d.cts", {DTS, SCRIPT, STD}},
      {"a.d.mts", {DTS, MODULE, STD}},
  };
  for (const Case& c : cases) {
    // Adding 1 skips the dot. Every name here has a known extension, which the dereference below
    // needs.
    std::string_view ext = c.name.substr(c.name.rfind('.') + 1);
    EXPECT_EQ(SourceType::from_extension(*parse_file_extension(ext), c.name), c.expected) << c.name;
  }
}

TEST(SourceType, FromPath) {
  struct Case {
    std::string_view path;
    std::optional<SourceType> expected;
  };
  // Trailing "/" and "/." are skipped, so "dir/x.ts/" still names x.ts, but ".." ends the search
  // even after "a.ts". ".ts" has no extension because its dot comes first; "x." has an empty one,
  // which the parser refuses.
  const Case cases[] = {
      {"src/x.cjs", SourceType{JS, SCRIPT, STD}},
      {"/a/b/types.d.json.ts", SourceType{DTS, MODULE, STD}},
      {"x.tsx", SourceType{TS, MODULE, JSX}},
      {"dir/x.ts/", SourceType{TS, MODULE, STD}},
      {"dir/x.ts/.", SourceType{TS, MODULE, STD}},
      {"x.JS", std::nullopt},
      {"x", std::nullopt},
      {".ts", std::nullopt},
      {"a/..", std::nullopt},
      {"a.ts/..", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"x.", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceType::from_path(c.path), c.expected) << c.path;
}

TEST(SourceType, Predicates) {
  EXPECT_TRUE(SourceType::dts().is_typescript());
  // A definition file counts as TypeScript too, but plain TypeScript is not a definition file.
  EXPECT_TRUE(SourceType::dts().is_typescript_definition());
  EXPECT_FALSE(SourceType::ts().is_typescript_definition());
  EXPECT_TRUE(SourceType::cjs().is_script());
  EXPECT_TRUE(SourceType::tsx().is_jsx());
  // No extension yields Unambiguous, so it is reached here through with_module_kind.
  EXPECT_TRUE(SourceType::js().with_module_kind(ModuleKind::Unambiguous).is_unambiguous());
}

}  // namespace
}  // namespace zyf
