/*
 * Translates modifiers between token kinds, flag sets and keyword text, and words the help that
 * tells a user which modifiers a place allows. Keywords are looked up by the numeric value of a
 * ModifierKind, while a token kind is mapped to its flag by a switch; a value outside either
 * mapping aborts. The help text is built from a flag set in two steps: the names are written and
 * counted, and the count then picks the singular or plural sentence. The functions keep no state
 * and write only to the string or diagnostic passed in.
 */
#include "zyf_parser/modifiers.h"

#include "zyf_data_structures/abort.h"

namespace zyf {

namespace {

// Indexed by the value of ModifierKind, so the order here must follow that enum; a swapped pair
// would give wrong keywords without any error.
constexpr std::string_view MODIFIER_KEYWORDS[] = {
    "abstract", "accessor", "async",    "const",    "declare", "in",      "public", "private",
    "protected", "readonly", "static", "out",      "override", "default", "export",
};

[[noreturn]] void unreachable() { zyf_abort("internal error: entered unreachable code"); }

// The flag names in the order in which the allowed-modifiers help lists
// them; the composites come last, so a set never shows them.
struct FlagName {
  std::string_view name;
  ModifierFlags flags;
};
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
  std::size_t count = 0;
  ModifierFlags remaining = flags;
  for (const FlagName& f : FLAG_NAMES) {
    if (remaining.is_empty()) break;
    // A name is listed if the set has all its bits and at least one of them is not yet covered.
    // The second test is what hides a composite whose single flags were already listed.
    if (!flags.contains(f.flags) || !remaining.intersects(f.flags)) continue;
    // The operands of & are promoted to int, hence the cast back to 16 bits.
    remaining.bits = static_cast<std::uint16_t>(remaining.bits & ~f.flags.bits);
    if (count++ != 0) sink += ", ";
    for (char c : f.name) sink += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  // Bits without a name still count, so one name plus an unnamed bit gives 2 and the help does not
  // claim that only one modifier is allowed.
  if (!remaining.is_empty()) ++count;
  return count;
}

}  // namespace

std::string_view modifier_kind_to_str(ModifierKind kind) {
  auto index = static_cast<std::uint8_t>(kind);
  // The table has 15 entries, so 14 is the last valid index and 15 aborts before the read.
  if (index >= std::size(MODIFIER_KEYWORDS)) unreachable();
  return MODIFIER_KEYWORDS[index];
}

void modifier_kind_fmt_display(ModifierKind kind, std::string& sink) {
  sink += modifier_kind_to_str(kind);
}

ModifierFlags ModifierFlags::from_kind(Kind kind) {
  switch (kind) {
    case Kind::Abstract: return ABSTRACT;
    case Kind::Accessor: return ACCESSOR;
    case Kind::Async: return ASYNC;
    case Kind::Const: return CONST;
    case Kind::Declare: return DECLARE;
    case Kind::In: return IN;
    case Kind::Public: return PUBLIC;
    case Kind::Private: return PRIVATE;
    case Kind::Protected: return PROTECTED;
    case Kind::Readonly: return READONLY;
    case Kind::Static: return STATIC;
    case Kind::Out: return OUT;
    case Kind::Override: return OVERRIDE;
    case Kind::Default: return DEFAULT;
    case Kind::Export: return EXPORT;
    default: unreachable();
  }
}

void set_allowed_modifiers_help(ZyfDiagnostic& diagnostic, bool with_help, ModifierFlags allowed) {
  if (!with_help) return;
  // Handled first, since a count of 0 would otherwise end up in the plural sentence with an empty
  // list.
  if (allowed.is_empty()) {
    diagnostic.inner_mut().help_text = DiagText("No modifiers are allowed here.");
    return;
  }
  std::string names;
  if (write_flag_names(allowed, names) == 1) {
    diagnostic.inner_mut().help_text = DiagText("Only '" + names + "' modifier is allowed here.");
  } else {
    diagnostic.inner_mut().help_text = DiagText("Allowed modifiers are: " + names);
  }
}

}  // namespace zyf
