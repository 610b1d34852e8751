// Reading a run of modifier keywords before a declaration or a member, with
// the checks made while each is added: a repeated modifier, a second
// accessibility, and an `export` written after another modifier.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

bool is_accessibility(ModifierKind kind) {
  return kind == ModifierKind::Public || kind == ModifierKind::Private ||
         kind == ModifierKind::Protected;
}

// Appends the modifier that the keyword of kind `keyword` at `span` makes,
// reporting it when the run already holds its kind or, for an
// accessibility, any accessibility. The modifier is kept either way.
Modifier add_modifier(Parser& p, Modifiers& modifiers, Kind keyword, Span span) {
  Modifier modifier{span, modifier_kind_from_kind(keyword)};
  if (is_accessibility(modifier.kind) && has(modifiers.flags, ModifierFlags::ACCESSIBILITY)) {
    p.push_error(diagnostics::accessibility_modifier_already_seen(span));
  } else if (has_modifier(modifiers.flags, modifier.kind)) {
    p.push_error(diagnostics::modifier_already_seen(modifier));
  }
  if (modifiers.list.is_absent()) modifiers.list = p.new_vec<Modifier>();
  modifiers.list.push(modifier);
  modifiers.flags |= modifier_flags_from_kind(keyword);
  return modifier;
}

// The modifier that a misplaced `export` is said to follow: `declare`,
// `abstract` or `async` when one came before it, else the one just before.
[[gnu::cold]] std::optional<ModifierKind> modifier_before_export(const Modifiers& modifiers) {
  if (modifiers.list.is_absent() || modifiers.list.empty()) return std::nullopt;
  for (ModifierKind kind : {ModifierKind::Declare, ModifierKind::Abstract, ModifierKind::Async}) {
    if (modifiers.contains(kind)) return kind;
  }
  return modifiers.list.back().kind;
}

}  // namespace

Modifiers Parser::parse_statement_modifiers() {
  Modifiers modifiers = Modifiers::none();
  while (is_statement_modifier()) {
    Kind keyword = token.kind;
    Span span = cur_span();
    // A leading `export` starts an export declaration, so one read here
    // stands after another modifier.
    std::optional<ModifierKind> before =
        keyword == Kind::Export ? modifier_before_export(modifiers) : std::nullopt;
    advance(keyword);
    if (before) {
      push_error(diagnostics::modifier_must_precede(Modifier{span, ModifierKind::Export}, *before));
    }
    add_modifier(*this, modifiers, keyword, span);
  }
  return modifiers;
}

Modifiers Parser::parse_class_element_modifier_run(bool allow_const, bool stop_at_static_block) {
  Modifiers modifiers = Modifiers::none();
  bool static_seen = false;
  while (true) {
    Kind keyword = token.kind;
    Span span = cur_span();
    if (keyword == Kind::Const) {
      // `const` stays a name unless a member or parameter follows on its line.
      if (!allow_const) break;
      Token next = lexer.lookahead();
      if (next.is_on_new_line || !can_follow_modifier(next.kind)) break;
      advance(Kind::Const);
    } else {
      if (keyword == Kind::Static) {
        // A second `static` is the member's name: `static static() {}`.
        if (static_seen) break;
        if (stop_at_static_block && lexer.lookahead().kind == Kind::LCurly) break;
      } else if (keyword == Kind::Const || !is_modifier_kind(keyword)) {
        break;
      }
      if (!try_parse_modifier()) break;
      static_seen |= keyword == Kind::Static;
    }
    add_modifier(*this, modifiers, keyword, span);
  }
  return modifiers;
}

}  // namespace zyf
