// The token cursor: advance, eat, expect, automatic semicolons, checkpoints
// and rewind, and the lookahead predicates over contextual keywords.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

// The kind is passed in but the span comes from the current token, so call this before advancing
// past the keyword. A kind that is not a keyword reports nothing.
void Parser::check_escaped_keyword(Kind kind) {
  if (kind_is_keyword(kind)) report_escaped_keyword(token.span());
}

void Parser::set_expect_error(Kind kind) {
  set_fatal_error(
      diagnostics::expect_token(kind_to_str(kind), kind_to_str(token.kind), token.span()));
}

// A missing semicolon is accepted before `}`, at the end of the input, or when the current token
// starts a new line. Otherwise the error is placed at the end of the previous token, where the
// semicolon belongs: for `a b` that is offset 1, not the `b`.
void Parser::asi_without_semicolon() {
  switch (token.kind) {
    case Kind::Eof:
    case Kind::RCurly:
      return;
    default:
      if (token.is_on_new_line) return;
      set_fatal_error(diagnostics::expect_semicolon(Span::at(prev_token_end)));
  }
}

// Starts a speculation that must end in exactly one rewind or commit. The errors are saved as
// lengths, to be cut back later, while a pending fatal error is moved into the checkpoint, so that
// any fatal error seen afterwards comes from the speculation itself.
ParserCheckpoint Parser::checkpoint() {
  ParserCheckpoint cp{
      .lexer = lexer.checkpoint(),
      .token = token,
      .fatal_error = std::move(fatal),
      .errors_len = errors.size(),
      .taken_lexer_errors_len = taken_lexer_errors.size(),
      .prev_token_end = prev_token_end,
      .module_mark = module_record_builder.mark(),
      .context = context,
#ifndef NDEBUG
      .settlement = {},
#endif
  };
  // A moved-from optional can still count as set, so it is cleared explicitly; otherwise the
  // speculation would look failed from the start.
  fatal.reset();
  sync_peak_cap();
  ++open_checkpoints;
  set_replaying(true);
  return cp;
}

void Parser::rewind(ParserCheckpoint&& cp) {
#ifndef NDEBUG
  cp.settlement.settle();
#endif
  context = cp.context;
  --open_checkpoints;
  update_replaying();
  if (fatal && fatal->nesting_limit) [[unlikely]] {
    // The parse ends at the limit: the lexer stays at the end, and only what
    // the speculation recorded goes.
    errors.truncate(cp.errors_len);
    // The list has just been cut, so the length kept in the fatal error must not exceed it: with a
    // cut to 2, a recorded 4 becomes 2.
    if (fatal->errors_len > cp.errors_len) fatal->errors_len = cp.errors_len;
    module_record_builder.reset_to(cp.module_mark);
    // An earlier fatal error still takes precedence over the nesting limit.
    if (cp.fatal_error) fatal = std::move(cp.fatal_error);
    sync_peak_cap();
    return;
  }
  // Read the count before the snapshot is moved into the lexer. For any other kind of snapshot it
  // is 0, so the loop below only drops entries and pushes none back.
  std::size_t lexer_errors_len =
      cp.lexer.errors.tag == ErrorSnapshot::Tag::Count ? cp.lexer.errors.count : 0;
  lexer.rewind(std::move(cp.lexer));
  // Put back, in their places, the lexer errors that the speculation took
  // over: they were always taken from the end of the list, so the reverse
  // order of taking restores the order.
  while (taken_lexer_errors.size() > cp.taken_lexer_errors_len) {
    TakenLexerError& taken = taken_lexer_errors.back();
    // Only an error that was in the lexer's list at the checkpoint goes back. With a count of 3, a
    // taken error of index 2 is restored, while one of index 3 arose during the speculation and is
    // dropped.
    if (taken.index < lexer_errors_len) lexer.errors.push_back(std::move(taken.diagnostic));
    taken_lexer_errors.pop_back();
  }
  token = cp.token;
  prev_token_end = cp.prev_token_end;
  errors.truncate(cp.errors_len);
  fatal = std::move(cp.fatal_error);
  sync_peak_cap();
  module_record_builder.reset_to(cp.module_mark);
}

// Keeps everything the speculation did: the lexer, token, context and recorded errors stay as they
// are, and only the pending fatal error needs merging.
void Parser::commit(ParserCheckpoint&& cp) {
#ifndef NDEBUG
  cp.settlement.settle();
#endif
  --open_checkpoints;
  update_replaying();
  // The first fatal error wins: one held from before the checkpoint comes
  // back in front of any the speculation recorded.
  if (cp.fatal_error) fatal = std::move(cp.fatal_error);
  sync_peak_cap();
}

// Tells a modifier from a plain name by what comes next. In `static x` a name follows, so `static`
// modifies it; in `static = 1` the `=` is not listed, so `static` is itself the name.
bool Parser::can_follow_modifier(Kind kind) {
  switch (kind) {
    case Kind::LBrack:
    case Kind::LCurly:
    case Kind::Star:
    case Kind::Ellipsis:
    case Kind::PrivateIdentifier:
    case Kind::Str:
      return true;
    default:
      return kind_is_identifier_name(kind) || kind_is_number(kind);
  }
}

bool Parser::is_asserts_predicate_start() {
  return lookahead([&] {
    // The step is optional: if the cursor is not on `asserts`, the test below applies to the
    // current token itself.
    if (at(Kind::Asserts)) advance(Kind::Asserts);
    return kind_is_identifier_name(token.kind) && !token.is_on_new_line;
  });
}

// Skips two tokens whatever they are: from `type` in `type X from`, it passes `type` and `X` and
// finds `from`.
bool Parser::is_token_after_next_from() {
  return lookahead([&] {
    advance(token.kind);
    advance(token.kind);
    return at(Kind::From);
  });
}

// Looks one token past the opening parenthesis. A true answer means only that a function type is
// possible: `(Foo)` passes by its identifier just as `(a: B) => C` does.
bool Parser::is_start_of_function_type() {
  return lookahead([&] {
    advance(token.kind);
    switch (token.kind) {
      case Kind::RParen:
      case Kind::LBrack:
      case Kind::LCurly:
      case Kind::Ellipsis:
      case Kind::At:
      case Kind::PrivateIdentifier:
      case Kind::Ident:
      case Kind::Await:
      case Kind::Const:
      case Kind::Default:
      case Kind::Export:
      case Kind::In:
        return true;
      default:
        if (kind_is_contextual_keyword(token.kind)) return true;
        return is_start_of_ts_type(true) || is_start_of_ts_type(false);
    }
  });
}

bool Parser::is_mapped_type_start() {
  return lookahead([&] {
    advance(token.kind);
    // After a sign, `readonly` alone settles the answer; the bracket is not examined.
    if (at(Kind::Plus) || at(Kind::Minus)) {
      advance(token.kind);
      return at(Kind::Readonly);
    }
    if (at(Kind::Readonly)) advance(Kind::Readonly);
    // A name here means an ordinary member, as in `{ readonly x: T }`. Otherwise the bracket and
    // the key are skipped and `in` decides: `{ [K in T]: U }` reaches it, while `{ [k: string]: U
    // }` stops at the colon.
    if (kind_is_identifier_name(token.kind)) return false;
    if (at(Kind::LBrack)) {
      advance(Kind::LBrack);
      advance(token.kind);
    } else {
      advance(token.kind);
    }
    return at(Kind::In);
  });
}

// Skips the first token, meant to be `await`, then wants `using` and the token after it each on
// the same line as the one before.
bool Parser::is_using_declaration_start() {
  return lookahead([&] {
    advance(token.kind);
    if (!at(Kind::Using) || token.is_on_new_line) return false;
    advance(Kind::Using);
    return !token.is_on_new_line;
  });
}

bool Parser::is_statement_modifier() {
  // A token that cannot be a modifier is turned away before paying for a lookahead.
  if (!is_modifier_kind(token.kind)) return false;
  return lookahead([&] {
    Kind modifier = token.kind;
    advance(modifier);
    // `const` counts only before `enum`. `accessor` and `static` may be followed by a line break;
    // after the others a break makes the word a plain name.
    if (modifier == Kind::Const) return at(Kind::Enum);
    if (modifier == Kind::Accessor || modifier == Kind::Static) {
      return can_follow_modifier(token.kind);
    }
    return !token.is_on_new_line && can_follow_modifier(token.kind);
  });
}

// On success the modifier is consumed and the cursor is on the token after it; on failure the
// parser is back on the modifier with the trial's errors gone.
bool Parser::try_parse_modifier() {
  ParserCheckpoint cp = checkpoint();
  Kind modifier = token.kind;
  advance(modifier);
  bool ok;
  switch (modifier) {
    case Kind::Const:
      ok = at(Kind::Enum);
      break;
    case Kind::Get:
    case Kind::Set:
      // `get` and `set` accept only the start of a property name, on any line. A `*` or `{` is
      // refused, so in a class `get` followed by `*gen() {}` on the next line is a field of that
      // name.
      ok = kind_is_identifier_name(token.kind) || at(Kind::LBrack) || at(Kind::PrivateIdentifier) ||
           kind_is_number(token.kind) || at(Kind::Str);
      break;
    case Kind::Static:
      ok = can_follow_modifier(token.kind);
      break;
    default:
      ok = !token.is_on_new_line && can_follow_modifier(token.kind);
  }
  // The refusal is turned into a fatal error so that one test below covers both it and an error
  // raised by the advance. The rewind then discards it.
  if (!ok) set_unexpected();
  if (fatal) {
    rewind(std::move(cp));
    return false;
  }
  commit(std::move(cp));
  return true;
}

}  // namespace zyf
