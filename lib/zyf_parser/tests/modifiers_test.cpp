// Modifier kinds and flags, their mapping from token kinds, and the help
// that names the modifiers allowed in a place.
#include "zyf_parser/modifiers/modifiers.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

// One row ties a keyword's token kind, modifier kind, text and flag together. The numbers stand
// beside the enum names so that reordering either enum fails the test instead of shifting values
// unnoticed.
struct KindRow {
  Kind token;
  int token_number;
  ModifierKind kind;
  int kind_number;
  std::string_view keyword;
  // A single bit, not derived from kind_number by a shift: `abstract` is kind 0 with 0x0040, and
  // `declare` is kind 4 with 0x0001.
  std::uint16_t flag;
};

// Rows follow kind_number from 0 to 14, which leaves 15 for ModifierKind::None. A new modifier
// needs a row here and a change to the 0xEFFF total below.
const KindRow MODIFIER_KEYWORDS[] = {
    {Kind::Abstract, 49, ModifierKind::Abstract, 0, "abstract", 0x0040},
    {Kind::Accessor, 46, ModifierKind::Accessor, 1, "accessor", 0x4000},
    {Kind::Async, 39, ModifierKind::Async, 2, "async", 0x0100},
    {Kind::Const, 10, ModifierKind::Const, 3, "const", 0x0200},
    {Kind::Declare, 56, ModifierKind::Declare, 4, "declare", 0x0001},
    {Kind::In, 25, ModifierKind::In, 5, "in", 0x0400},
    {Kind::Public, 86, ModifierKind::Public, 6, "public", 0x0008},
    {Kind::Private, 84, ModifierKind::Private, 7, "private", 0x0002},
    {Kind::Protected, 85, ModifierKind::Protected, 8, "protected", 0x0004},
    {Kind::Readonly, 65, ModifierKind::Readonly, 9, "readonly", 0x0020},
    {Kind::Static, 87, ModifierKind::Static, 10, "static", 0x0010},
    {Kind::Out, 64, ModifierKind::Out, 11, "out", 0x0800},
    {Kind::Override, 79, ModifierKind::Override, 12, "override", 0x0080},
    {Kind::Default, 13, ModifierKind::Default, 13, "default", 0x2000},
    {Kind::Export, 18, ModifierKind::Export, 14, "export", 0x8000},
};

// Keywords and other tokens that are never modifiers.
const Kind NOT_MODIFIERS[] = {Kind::Eof,       Kind::Ident, Kind::Class,       Kind::Let,
                              Kind::Interface, Kind::Enum,  Kind::Constructor, Kind::Get,
                              Kind::Yield,     Kind::Str,   Kind::LBrack};

TEST(Modifiers, EachKeywordHasItsKindDisplayAndFlag) {
  // Two bytes are the least that can hold the flags, whose highest bit is 0x8000 for `export`.
  static_assert(sizeof(ModifierKind) == 1 && sizeof(ModifierFlags) == 2);
  EXPECT_EQ(static_cast<int>(ModifierKind::None), 15);
  std::uint16_t all = 0;
  for (const KindRow& row : MODIFIER_KEYWORDS) {
    SCOPED_TRACE(row.keyword);
    EXPECT_EQ(kind_number(row.token), row.token_number);
    EXPECT_EQ(static_cast<int>(row.kind), row.kind_number);
    EXPECT_EQ(modifier_kind_from_kind(row.token), row.kind);
    EXPECT_EQ(bits(modifier_flags_from_kind(row.token)), row.flag);
    EXPECT_EQ(modifier_kind_to_str(row.kind), row.keyword);
    // Seeded with a quote to show that formatting appends to the sink and keeps what it already
    // holds.
    std::string sink = "'";
    modifier_kind_fmt_display(row.kind, sink);
    EXPECT_EQ(sink, "'" + std::string(row.keyword));
    // Tested before the row's bit joins `all`; after that step the two would overlap in each row.
    EXPECT_EQ(all & row.flag, 0) << "flags overlap";
    all |= row.flag;
  }
  EXPECT_EQ(all, 0xEFFF) << "only 0x1000 is unused";
}

// These tokens map to None instead of failing, so the lookup can be tried on a token not yet known
// to be a modifier. The flag lookup differs: it aborts on such kinds.
TEST(Modifiers, OtherTokenKindsAreNoModifier) {
  for (Kind kind : NOT_MODIFIERS) {
    EXPECT_EQ(modifier_kind_from_kind(kind), ModifierKind::None) << kind_debug_name(kind);
  }
}

// Callers must rule out non-modifiers before asking for a flag. The pattern is anchored at both
// ends, so extra output around the message fails the match.
TEST(ModifiersDeathTest, FlagOfAnotherTokenKindIsUnreachable) {
  for (Kind kind : {Kind::Ident, Kind::Class, Kind::Eof}) {
    EXPECT_DEATH(modifier_flags_from_kind(kind), "^internal error: entered unreachable code\n$")
        << kind_debug_name(kind);
  }
  // None has a number but no keyword, so asking for its text aborts as well.
  EXPECT_DEATH(modifier_kind_to_str(ModifierKind::None),
               "^internal error: entered unreachable code\n$");
}

TEST(Modifiers, NamedFlagsAndComposites) {
  struct Case {
    ModifierFlags flags;
    std::uint16_t bits;
  };
  const Case cases[] = {
      {ModifierFlags::DECLARE, 0x0001},    {ModifierFlags::PRIVATE, 0x0002},
      {ModifierFlags::PROTECTED, 0x0004},  {ModifierFlags::PUBLIC, 0x0008},
      {ModifierFlags::STATIC, 0x0010},     {ModifierFlags::READONLY, 0x0020},
      {ModifierFlags::ABSTRACT, 0x0040},   {ModifierFlags::OVERRIDE, 0x0080},
      {ModifierFlags::ASYNC, 0x0100},      {ModifierFlags::CONST, 0x0200},
      {ModifierFlags::IN, 0x0400},         {ModifierFlags::OUT, 0x0800},
      {ModifierFlags::DEFAULT, 0x2000},    {ModifierFlags::ACCESSOR, 0x4000},
      {ModifierFlags::EXPORT, 0x8000},     {ModifierFlags::ACCESSIBILITY, 0x000E},
      {ModifierFlags::TYPE_PARAM, 0x0E00},
  };
  for (const Case& c : cases) EXPECT_EQ(bits(c.flags), c.bits);
  // The composites are plain unions: 0x0002, 0x0004 and 0x0008 give 0x000E, and 0x0200, 0x0400 and
  // 0x0800 give 0x0E00.
  EXPECT_EQ(ModifierFlags::PRIVATE | ModifierFlags::PROTECTED | ModifierFlags::PUBLIC,
            ModifierFlags::ACCESSIBILITY);
  EXPECT_EQ(ModifierFlags::CONST | ModifierFlags::IN | ModifierFlags::OUT,
            ModifierFlags::TYPE_PARAM);
  EXPECT_TRUE(has(ModifierFlags::ACCESSIBILITY, ModifierFlags::PUBLIC));
  EXPECT_FALSE(has_all(ModifierFlags::ACCESSIBILITY, ModifierFlags::STATIC));
}

TEST(Modifiers, AKindIsContainedExactlyWhenItsFlagIsSet) {
  for (const KindRow& row : MODIFIER_KEYWORDS) {
    SCOPED_TRACE(row.keyword);
    const ModifierFlags own{row.flag};
    // The complement is an int after promotion, so brace initialization needs the cast. For
    // `abstract` it gives 0xFFBF: every other bit is set, the unused 0x1000 included, and still
    // the kind must not be found.
    const ModifierFlags others{static_cast<std::uint16_t>(~row.flag)};
    EXPECT_TRUE(has_modifier(own, row.kind));
    // A further flag must not hide the kind's own. In the `static` row the union equals `own`.
    EXPECT_TRUE(has_modifier(own | ModifierFlags::STATIC, row.kind));
    EXPECT_FALSE(has_modifier(others, row.kind));
    EXPECT_FALSE(has_modifier(ModifierFlags{}, row.kind));
  }
}

TEST(Modifiers, ARunOfNoneAllocatesNothing) {
  const Modifiers none = Modifiers::none();
  EXPECT_TRUE(none.list.is_absent());
  EXPECT_EQ(none.list.size(), 0u);
  EXPECT_EQ(bits(none.flags), 0);
  EXPECT_FALSE(none.contains(ModifierKind::Export));

  Allocator arena;
  Modifiers run{ArenaVec<Modifier>::make(arena), ModifierFlags{}};
  for (const Modifier& m :
       {Modifier{{0, 6}, ModifierKind::Public}, Modifier{{7, 13}, ModifierKind::Public},
        Modifier{{14, 22}, ModifierKind::Readonly}}) {
    // Pushing to the list does not touch the flags, so the loop has to update both to keep them in
    // step.
    run.list.push(m);
    // The flag lookup takes a token kind, not a modifier kind, so the kind is mapped back; the two
    // branches cover the kinds in this run.
    run.flags |=
        modifier_flags_from_kind(m.kind == ModifierKind::Public ? Kind::Public : Kind::Readonly);
  }
  // Duplicates stay in the list; the flags are their union.
  EXPECT_EQ(run.list.size(), 3u);
  EXPECT_EQ(run.list[1].span, (Span{7, 13}));
  // Three entries but two bits: 0x0008 twice and 0x0020 once give 0x0028.
  EXPECT_EQ(run.flags, ModifierFlags::PUBLIC | ModifierFlags::READONLY);
  EXPECT_TRUE(run.contains(ModifierKind::Readonly));
  EXPECT_FALSE(run.contains(ModifierKind::Static));
}

// Returns the help as an owned string, because the diagnostic it is read from is destroyed on
// return. nullopt means that no help was set.
std::optional<std::string> help_for(ModifierFlags allowed) {
  ZyfDiagnostic d = ZyfDiagnostic::error("m");
  set_allowed_modifiers_help(d, true, allowed);
  if (!d.help()) return std::nullopt;
  return std::string(*d.help());
}

TEST(Modifiers, AllowedModifiersHelpNamesTheSetInFlagOrder) {
  using F = ModifierFlags;
  struct Case {
    ModifierFlags allowed;
    std::string_view help;
  };
  // The wording depends on how many flags are set: none, one, or several joined by commas. ASYNC |
  // DECLARE is 0x0101, and naming from the lowest bit up puts `declare` first.
  const Case cases[] = {
      {F{}, "No modifiers are allowed here."},
      {F::READONLY, "Only 'readonly' modifier is allowed here."},
      {F::EXPORT, "Only 'export' modifier is allowed here."},
      // Named in flag order, whatever order the set was written in.
      {F::ASYNC | F::DECLARE, "Allowed modifiers are: declare, async"},
      {F::READONLY | F::STATIC, "Allowed modifiers are: static, readonly"},
      {F::ASYNC | F::OVERRIDE | F::ABSTRACT | F::STATIC | F::PUBLIC | F::PROTECTED | F::PRIVATE,
       "Allowed modifiers are: private, protected, public, static, abstract, override, async"},
      // Composites are spelled out, never named.
      {F::ACCESSIBILITY, "Allowed modifiers are: private, protected, public"},
      {F::TYPE_PARAM, "Allowed modifiers are: const, in, out"},
      {F{0xEFFF},
       "Allowed modifiers are: declare, private, protected, public, static, readonly, abstract, "
       "override, async, const, in, out, default, accessor, export"},
  };
  for (const Case& c : cases) EXPECT_EQ(help_for(c.allowed), c.help) << bits(c.allowed);
}

TEST(Modifiers, AllowedModifiersHelpIsSetOnlyWhenAskedFor) {
  ZyfDiagnostic d = ZyfDiagnostic::error("m");
  set_allowed_modifiers_help(d, false, ModifierFlags::READONLY);
  EXPECT_EQ(d.help(), std::nullopt);
  set_allowed_modifiers_help(d, true, ModifierFlags{});
  // The sentence for the empty set is fixed text, so the diagnostic holds it without an owned
  // string.
  EXPECT_FALSE(d.inner().help_text->is_owned());
  // Passing false leaves a help that is already set in place; it does not clear it, and the
  // READONLY set is ignored.
  set_allowed_modifiers_help(d, false, ModifierFlags::READONLY);
  EXPECT_EQ(d.help(), "No modifiers are allowed here.");
}

}  // namespace
}  // namespace zyf
