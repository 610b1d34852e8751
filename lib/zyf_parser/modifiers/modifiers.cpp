// The keywords and flags of the modifier kinds, and the allowed-modifiers help.
#include "zyf_parser/modifiers/modifiers.h"

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace {

// modifier_kind_to_str uses the ModifierKind value as the index, so a new kind needs its keyword
// at the matching position.
constexpr std::string_view MODIFIER_KEYWORDS[] = {
    "abstract",  "accessor", "async",  "const", "declare",  "in",      "public", "private",
    "protected", "readonly", "static", "out",   "override", "default", "export",
};

[[noreturn]] void unreachable() { zyf_abort("internal error: entered unreachable code"); }

// The flag names in the order in which the allowed-modifiers help lists
// them; the composites come last, so a set never shows them.
struct FlagName {
  std::string_view name;
  ModifierFlags flags;
};
// The position decides both the order of the help and which names win. A composite placed before
// its parts would cover their bits first, and they would then be left out.
constexpr FlagName FLAG_NAMES[] = {
    {"DECLARE", ModifierFlags::DECLARE},
    {"PRIVATE", ModifierFlags::PRIVATE},
    {"PROTECTED", ModifierFlags::PROTECTED},
    {"PUBLIC", ModifierFlags::PUBLIC},
    {"STATIC", ModifierFlags::STATIC},
    {"READONLY", ModifierFlags::READONLY},
    {"ABSTRACT", ModifierFlags::ABSTRACT},
    {"OVERRIDE", ModifierFlags::OVERRIDE},
    {"ASYNC", ModifierFlags::ASYNC},
    {"CONST", ModifierFlags::CONST},
    {"IN", ModifierFlags::IN},
    {"OUT", ModifierFlags::OUT},
    {"DEFAULT", ModifierFlags::DEFAULT},
    {"ACCESSOR", ModifierFlags::ACCESSOR},
    {"EXPORT", ModifierFlags::EXPORT},
    {"ACCESSIBILITY", ModifierFlags::ACCESSIBILITY},
    {"TYPE_PARAM", ModifierFlags::TYPE_PARAM},
};

// Writes the names that cover `flags`, in lower case and joined by ", ",
// and returns how many items the set holds: those names, plus one for any
// bits that no name covers.
std::size_t write_flag_names(ModifierFlags flags, std::string& sink) {
  // For DECLARE, CONST and IN together, the loop appends "declare, const, in" and returns 3. The
  // sink is appended to and never cleared, so text already in it stays in front.
  std::size_t count = 0;
  ModifierFlags remaining = flags;
  for (const FlagName& f : FLAG_NAMES) {
    // Stops once every bit is covered, which for a set of single flags is before the composites
    // are reached.
    if (bits(remaining) == 0) break;
    // The first test looks at the whole set and the second at what is left. Asking `remaining` for
    // both would reject a name that shares a covered bit but still adds a new one.
    if (!has_all(flags, f.flags) || !has(remaining, f.flags)) continue;
    remaining &= ~f.flags;
    // The separator goes before each name but the first, so the list has no trailing comma.
    if (count++ != 0) sink += ", ";
    for (char c : f.name) sink += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  // All leftover bits add one item together, however many there are, and put no text in the sink.
  if (bits(remaining) != 0) ++count;
  return count;
}

}  // namespace

std::string_view modifier_kind_to_str(ModifierKind kind) {
  auto index = static_cast<std::uint8_t>(kind);
  if (index >= std::size(MODIFIER_KEYWORDS)) unreachable();
  return MODIFIER_KEYWORDS[index];
}

void modifier_kind_fmt_display(ModifierKind kind, std::string& sink) {
  sink += modifier_kind_to_str(kind);
}

// Accepts only the 15 modifier keywords. Callers must check the token kind first, because any
// other kind ends in the abort and not in an empty set.
ModifierFlags modifier_flags_from_kind(Kind kind) {
  switch (kind) {
    case Kind::Abstract:
      return ModifierFlags::ABSTRACT;
    case Kind::Accessor:
      return ModifierFlags::ACCESSOR;
    case Kind::Async:
      return ModifierFlags::ASYNC;
    case Kind::Const:
      return ModifierFlags::CONST;
    case Kind::Declare:
      return ModifierFlags::DECLARE;
    case Kind::In:
      return ModifierFlags::IN;
    case Kind::Public:
      return ModifierFlags::PUBLIC;
    case Kind::Private:
      return ModifierFlags::PRIVATE;
    case Kind::Protected:
      return ModifierFlags::PROTECTED;
    case Kind::Readonly:
      return ModifierFlags::READONLY;
    case Kind::Static:
      return ModifierFlags::STATIC;
    case Kind::Out:
      return ModifierFlags::OUT;
    case Kind::Override:
      return ModifierFlags::OVERRIDE;
    case Kind::Default:
      return ModifierFlags::DEFAULT;
    case Kind::Export:
      return ModifierFlags::EXPORT;
    default:
      unreachable();
  }
}

void set_allowed_modifiers_help(ZyfDiagnostic& diagnostic, bool with_help, ModifierFlags allowed) {
  // Without help the diagnostic is left untouched, including a help text it may already carry.
  if (!with_help) return;
  if (bits(allowed) == 0) {
    diagnostic.inner_mut().help_text = DiagText("No modifiers are allowed here.");
    return;
  }
  std::string names;
  // The call fills `names` as well as counting, so it must run before either sentence is built.
  // READONLY alone gives "Only 'readonly' modifier is allowed here."; with STATIC added it becomes
  // "Allowed modifiers are: static, readonly", in table order.
  if (write_flag_names(allowed, names) == 1) {
    diagnostic.inner_mut().help_text = DiagText("Only '" + names + "' modifier is allowed here.");
  } else {
    diagnostic.inner_mut().help_text = DiagText("Allowed modifiers are: " + names);
  }
}

}  // namespace zyf
