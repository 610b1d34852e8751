// Object literals, the property keys they share with patterns, classes and
// type members, and spread elements. A literal may still become a pattern
// (`({a = 1} = b)`), so shorthand initialisers and a trailing comma are
// recorded on the side for the cover conversion instead of being judged here.
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// Builds an ObjectExpression by reading one entry at a time between the braces. An entry is a
// spread, or else its modifiers are read first and `get` or `set` may send it to the accessor
// path; otherwise the key is read and the token after it chooses between method, shorthand and
// `key: value`. What the literal cannot settle goes into tables keyed by source offset:
// trailing_commas by the `{`, cover_initializer_index by the start of the property. Facts about
// the key's first token have to be taken before parse_property_key consumes it.
ObjectLiteralEntry parse_object_getter_setter(Parser& p, std::uint32_t start, PropertyKind kind,
                                              const Modifiers& modifiers);
ObjectLiteralEntry parse_object_property_definition(Parser& p);

// A shorthand property names a binding: an identifier, a contextual keyword
// from `async` to `static`, or `yield` and `await` where they are no operators.
bool may_be_shorthand(const Parser& p, Kind kind) {
  switch (kind) {
    case Kind::Ident:
      return true;
    case Kind::Yield:
      return !p.in_context(ParserContext::Yield);
    case Kind::Await:
      return !p.in_context(ParserContext::Await);
    default:
      // A range test, so it depends on the order in which Kind declares its keywords. A reserved
      // word such as `if` lies outside it, which makes `{if}` go on to require a `:`.
      return kind_in(kind, Kind::Async, Kind::Static);
  }
}

}  // namespace

// The bool of the result tells whether the key was computed, which the key alone would not show:
// `'a'` and `['a']` both hold a string literal. On a token that starts no key the error is set and
// a placeholder name is returned, so callers always have a key to put in their node.
PropertyKeyResult Parser::parse_property_key() {
  Kind kind = token.kind;
  if (kind == Kind::Str || kind_is_number(kind)) {
    return {PropertyKey::from(parse_literal_expression()), false};
  }
  if (kind == Kind::LBrack) {
    advance(Kind::LBrack);
    Expression expression = parse_assignment_expression_with_in();
    expect(Kind::RBrack);
    return {PropertyKey::from(expression), true};
  }
  if (kind_is_identifier_name(kind)) {
    // Any keyword names a property, escaped or not: `({ \u0069f: 1 })`.
    IdentifierName* name = build(
        [&] { return IdentifierName{.span = cur_span(), .name = str(current_string_value())}; });
    // The name and span above describe the current token, so the node has to be built before this
    // moves on.
    bump_any();
    return {PropertyKey::from(name), false};
  }
  set_unexpected();
  return {PropertyKey::from(alloc(placeholder<IdentifierName>())), false};
}

ArenaBox<SpreadElement> Parser::parse_spread_element() {
  std::uint32_t start = cur_start();
  advance(Kind::Ellipsis);
  Expression argument = parse_assignment_expression(true);
  return ArenaBox<SpreadElement>{
      build([&] { return SpreadElement{.span = end_span(start), .argument = argument}; })};
}

ArenaBox<ObjectExpression> Parser::parse_object_expression() {
  Span open = cur_span();
  expect(Kind::LCurly);
  // Between the braces `in` is an operator again, even if the surrounding expression bars it, as
  // the head of a `for` does. The guard puts the old context back on return.
  ContextGuard context_guard(*this);
  set_context(ParserContext::In, true);
  ScratchList<ObjectLiteralEntry> list = scratch_list<ObjectLiteralEntry>();
  // The trailing comma is filed under the offset of `{`, where the finished node's span also
  // starts, so it can be found again from the node.
  parse_delimited_list(
      *this, Kind::RCurly, open, [&] { list.push(parse_object_property_definition(*this)); },
      [&](Span comma) { trailing_commas[open.start] = comma; });
  const ArenaVec<ObjectLiteralEntry> properties = list.finish(allocator);
  expect(Kind::RCurly);
  return ArenaBox<ObjectExpression>{build(
      [&] { return ObjectExpression{.span = end_span(open.start), .properties = properties}; })};
}

namespace {

ObjectLiteralEntry parse_object_property_definition(Parser& p) {
  std::uint32_t start = p.cur_start();
  if (p.at(Kind::Ellipsis)) return ObjectLiteralEntry::from(p.parse_spread_element().ptr);

  // Modifiers are read so that a misplaced one is reported by name.
  Modifiers modifiers = p.parse_class_element_modifiers(false, false);
  Kind kind = p.token.kind;
  // `get` and `set` are also plain names, as in `{get: 1}` or `{get() {}}`. If try_parse_modifier
  // declines, the word is still the current token and is read as the key below; if it accepts, the
  // word is consumed, hence the copy in `kind`.
  if ((kind == Kind::Get || kind == Kind::Set) && p.try_parse_modifier()) {
    PropertyKind accessor = kind == Kind::Get ? PropertyKind::Get : PropertyKind::Set;
    return parse_object_getter_setter(p, start, accessor, modifiers);
  }
  bool generator = p.eat(Kind::Star);
  // Has to be decided now, since the key's token is gone after the next line. A `*` before the
  // name rules shorthand out.
  bool may_shorthand = !generator && may_be_shorthand(p, p.token.kind);
  PropertyKeyResult key = p.parse_property_key();

  Expression value;
  if (generator || p.at(Kind::LParen) || p.at(Kind::LessThan)) {
    p.verify_modifiers(modifiers, ModifierFlags::ASYNC, true);
    // The function starts at its parameter list and the property at its first modifier or key: in
    // `{ab(){}}` the property begins at offset 1, the function at 3.
    ArenaBox<Function> function = p.parse_function(
        p.cur_start(), BindingIdentifier::absent(), modifiers.contains(ModifierKind::Async),
        generator, FunctionKind::ObjectMethod, FormalParameterKind::UniqueFormalParameters,
        Modifiers::none());
    return ObjectLiteralEntry::from(p.build([&] {
      return ObjectProperty{.span = p.end_span(start),
                            .key = key.key,
                            .value = Expression::from(function.ptr),
                            .kind = PropertyKind::Init,
                            .method = true,
                            .shorthand = false,
                            .computed = key.computed};
    }));
  }
  // Only a method may be `async`, so the check waits until the entry is known to be none: `{async
  // a() {}}` passes above, `{async a: 1}` is reported here.
  p.verify_modifiers(modifiers, ModifierFlags{}, true);
  bool shorthand = may_shorthand && !p.at(Kind::Colon);
  if (shorthand) {
    if (!key.key.is_static_identifier()) {
      return ObjectLiteralEntry::from(p.unexpected<ArenaBox<ObjectProperty>>().ptr);
    }
    const IdentifierName* name = key.key.as_static_identifier();
    value = Expression::from(p.build([&] {
      return IdentifierReference{.span = name->span, .name = name->name, .reference_id = 0};
    }));
    if (p.at(Kind::Assign)) {
      // Legal only once the literal turns out to be a pattern; until then
      // the initialiser waits in the cover table, keyed by the property.
      p.advance(Kind::Assign);
      Expression initializer = p.parse_assignment_expression(true);
      CoverInitializer entry{.span = p.end_span(start), .initializer = initializer};
      // The index maps a property's start to its position in cover_initializers: with two entries
      // stored, the new one gets position 2 and is then appended there. If the start is already
      // known, its slot is overwritten, which keeps one entry per property and leaves the other
      // positions valid.
      auto [it, inserted] =
          p.cover_initializer_index.try_emplace(start, p.cover_initializers.size());
      if (inserted) {
        p.cover_initializers.emplace_back(start, entry);
      } else {
        p.cover_initializers[it->second].second = entry;
      }
    }
  } else {
    if (!p.at(Kind::Colon)) p.set_expect_error(Kind::Colon);
    p.advance(Kind::Colon);
    value = p.parse_assignment_expression(true);
  }
  return ObjectLiteralEntry::from(p.build([&] {
    return ObjectProperty{.span = p.end_span(start),
                          .key = key.key,
                          .value = value,
                          .kind = PropertyKind::Init,
                          .method = false,
                          .shorthand = shorthand,
                          .computed = key.computed};
  }));
}

// Called with `get` or `set` already consumed; `start` is the offset of the whole entry, including
// any modifiers. No modifier is allowed on an accessor, and that is checked last, after the
// parameter checks.
ObjectLiteralEntry parse_object_getter_setter(Parser& p, std::uint32_t start, PropertyKind kind,
                                              const Modifiers& modifiers) {
  PropertyKeyResult key = p.parse_property_key();
  ArenaBox<Function> function = p.parse_function(
      p.cur_start(), BindingIdentifier::absent(), false, false, FunctionKind::ObjectMethod,
      FormalParameterKind::UniqueFormalParameters, Modifiers::none());
  if (kind == PropertyKind::Set) {
    p.check_setter(*function);
  } else {
    p.check_getter(*function->params);
  }
  p.verify_modifiers(modifiers, ModifierFlags{}, true);
  return ObjectLiteralEntry::from(p.build([&] {
    return ObjectProperty{.span = p.end_span(start),
                          .key = key.key,
                          .value = Expression::from(function.ptr),
                          .kind = kind,
                          .method = false,
                          .shorthand = false,
                          .computed = key.computed};
  }));
}

}  // namespace

}  // namespace zyf
