// Keyword modifiers (`export`, `declare`, `public`, `static`, `readonly`, ...)
// read as one run before the parser knows what they belong to: their kinds,
// the bit set of kinds read, and the list that the following construct checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zyf_allocator/arena_vec.h"
#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/bit_flags.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_parser/lexer/kind.h"
#include "zyf_span/span.h"

namespace zyf {

enum class ModifierKind : std::uint8_t {
  Abstract = 0,
  Accessor = 1,
  Async = 2,
  Const = 3,
  Declare = 4,
  In = 5,
  Public = 6,
  Private = 7,
  Protected = 8,
  Readonly = 9,
  Static = 10,
  Out = 11,
  Override = 12,
  Default = 13,
  Export = 14,
  // What a token kind that is no modifier keyword maps to.
  None = 15,
};

// The keyword of a modifier kind ("readonly"); aborts for `None`.
std::string_view modifier_kind_to_str(ModifierKind kind);
// Writes the keyword: how every message shows a modifier.
void modifier_kind_fmt_display(ModifierKind kind, std::string& sink);
// The modifier kind of a token kind; `None` for every other token kind.
constexpr ModifierKind modifier_kind_from_kind(Kind kind) {
  switch (kind) {
    case Kind::Abstract:
      return ModifierKind::Abstract;
    case Kind::Accessor:
      return ModifierKind::Accessor;
    case Kind::Async:
      return ModifierKind::Async;
    case Kind::Const:
      return ModifierKind::Const;
    case Kind::Declare:
      return ModifierKind::Declare;
    case Kind::In:
      return ModifierKind::In;
    case Kind::Public:
      return ModifierKind::Public;
    case Kind::Private:
      return ModifierKind::Private;
    case Kind::Protected:
      return ModifierKind::Protected;
    case Kind::Readonly:
      return ModifierKind::Readonly;
    case Kind::Static:
      return ModifierKind::Static;
    case Kind::Out:
      return ModifierKind::Out;
    case Kind::Override:
      return ModifierKind::Override;
    case Kind::Default:
      return ModifierKind::Default;
    case Kind::Export:
      return ModifierKind::Export;
    default:
      return ModifierKind::None;
  }
}

// Whether the token kind is one of the modifier keywords.
constexpr bool is_modifier_kind(Kind kind) {
  return modifier_kind_from_kind(kind) != ModifierKind::None;
}

// One bit per modifier kind; 0x1000 is unused.
enum class ModifierFlags : std::uint16_t {
  DECLARE = 0x0001,
  PRIVATE = 0x0002,
  PROTECTED = 0x0004,
  PUBLIC = 0x0008,
  STATIC = 0x0010,
  READONLY = 0x0020,
  ABSTRACT = 0x0040,
  OVERRIDE = 0x0080,
  ASYNC = 0x0100,
  CONST = 0x0200,
  IN = 0x0400,
  OUT = 0x0800,
  DEFAULT = 0x2000,
  ACCESSOR = 0x4000,
  EXPORT = 0x8000,
  ACCESSIBILITY = 0x000E,  // PRIVATE | PROTECTED | PUBLIC
  TYPE_PARAM = 0x0E00,     // CONST | IN | OUT
};
ZYF_BIT_FLAGS(ModifierFlags)

// The flag of a modifier keyword's token kind; any other kind is a broken
// invariant (callers ask only once the lookahead accepted the token).
ModifierFlags modifier_flags_from_kind(Kind kind);

namespace modifier_detail {
// Each kind's complement mask: every bit set but the kind's own flag, so
// that a membership test is one OR and one compare. `None` is never asked
// about; its entry only keeps a release build inside the table.
inline constexpr std::uint16_t MODIFIER_MASKS[] = {
    0xFFBF, 0xBFFF, 0xFEFF, 0xFDFF, 0xFFFE, 0xFBFF, 0xFFF7, 0xFFFD,
    0xFFFB, 0xFFDF, 0xFFEF, 0xF7FF, 0xFF7F, 0xDFFF, 0x7FFF, 0x0000,
};
}  // namespace modifier_detail

// Whether the flag of `kind` is set: one OR with the kind's complement mask
// and one compare; never for `None`. Inline, as every construct that may
// carry modifiers asks it.
inline bool has_modifier(ModifierFlags flags, ModifierKind kind) {
  ZYF_DEBUG_ASSERT(kind != ModifierKind::None);
  return (bits(flags) | modifier_detail::MODIFIER_MASKS[static_cast<std::uint8_t>(kind) & 0x0F]) ==
         0xFFFF;
}

// One keyword read as a modifier.
struct Modifier {
  Span span;
  ModifierKind kind;
};

// A run of modifiers in source order, duplicates kept, and the union of
// their flags. A run of none allocates nothing: the list is absent.
struct Modifiers {
  ArenaVec<Modifier> list;
  ModifierFlags flags;

  static Modifiers none() { return Modifiers{ArenaVec<Modifier>::none(), ModifierFlags{}}; }
  bool contains(ModifierKind kind) const { return has_modifier(flags, kind); }
};

// Sets the help of a modifier message to the modifiers allowed in its place
// ("No modifiers are allowed here.", "Only 'readonly' modifier is allowed
// here.", "Allowed modifiers are: private, ..."); nothing when !with_help.
void set_allowed_modifiers_help(ZyfDiagnostic& diagnostic, bool with_help, ModifierFlags allowed);

}  // namespace zyf
