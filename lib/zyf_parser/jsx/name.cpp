// JSX names: identifiers extended over `-`, namespaced names, member
// chains, `this`, and the match of a closing tag's name with its opening.
#include <emmintrin.h>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/jsx/jsx_internal.h"
#include "zyf_parser/lexer/scan.h"
#include "zyf_parser/nesting.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// Stops at every byte that is neither an ASCII identifier part nor `-`.
struct NotJsxNamePart {
  // The tail loop of the scan uses this form and the blocks of 16 use simd, so the two have to
  // agree on every byte.
  static bool scalar(std::uint8_t b) { return scan::NotIdentifierPart::scalar(b) && b != '-'; }
  static __m128i simd(__m128i v) {
    // andnot inverts its first operand: a lane holding `-` compares to 0xFF, becomes 0 and clears
    // the stop that NotIdentifierPart set there.
    return _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')),
                            scan::NotIdentifierPart::simd(v));
  }
};

bool contains_hyphen(std::string_view text) { return text.find('-') != std::string_view::npos; }

bool same_text(const ArenaStr& a, const ArenaStr& b) { return a.view() == b.view(); }

}  // namespace

namespace jsx {

bool names_match(const JSXElementName& opening, const JSXElementName& closing) {
  // The equal tags let one switch read both sides with the same accessor, and a zero payload has
  // no node to read. A name without a payload therefore matches nothing, not even another one like
  // it.
  if (opening.tag != closing.tag || opening.payload == 0 || closing.payload == 0) return false;
  switch (opening.tag) {
    case JSXElementName::Tag::JSXIdentifier:
      return same_text(opening.as_jsx_identifier()->name, closing.as_jsx_identifier()->name);
    case JSXElementName::Tag::IdentifierReference:
      return same_text(opening.as_identifier_reference()->name,
                       closing.as_identifier_reference()->name);
    case JSXElementName::Tag::JSXNamespacedName: {
      const JSXNamespacedName& a = *opening.as_jsx_namespaced_name();
      const JSXNamespacedName& b = *closing.as_jsx_namespaced_name();
      return same_text(a.namespace_.name, b.namespace_.name) && same_text(a.name.name, b.name.name);
    }
    case JSXElementName::Tag::JSXMemberExpression: {
      const JSXMemberExpression* a = opening.as_jsx_member_expression();
      // `a.b.c` is stored as (a.b).c, so the walk compares c, then b, then the leftmost object.
      // `b.c` against `a.b.c` agrees on c and then fails on the object tags, a reference against a
      // member.
      const JSXMemberExpression* b = closing.as_jsx_member_expression();
      // Outward from the last property; both chains must end alike.
      while (true) {
        if (!same_text(a->property.name, b->property.name)) return false;
        if (a->object.tag != b->object.tag) return false;
        switch (a->object.tag) {
          case JSXMemberExpressionObject::Tag::JSXMemberExpression:
            a = a->object.as_jsx_member_expression();
            b = b->object.as_jsx_member_expression();
            continue;
          case JSXMemberExpressionObject::Tag::IdentifierReference:
            return same_text(a->object.as_identifier_reference()->name,
                             b->object.as_identifier_reference()->name);
          case JSXMemberExpressionObject::Tag::ThisExpression:
            return true;
        }
        return false;
      }
    }
    case JSXElementName::Tag::ThisExpression:
      return true;
  }
  return false;
}

}  // namespace jsx

// Takes the current token as a JSX name and moves past it. On failure it returns an empty name
// with a zero span, so callers test has_fatal_error() or tolerate empty text.
JSXIdentifier Parser::parse_jsx_identifier() {
  // A name written with escapes is no JSX name: its text would keep them.
  if (!kind_is_identifier_name(cur_kind()) || (token.escaped && at(Kind::Ident))) {
    set_unexpected();
    return JSXIdentifier{.span = Span{0, 0}, .name = ArenaStr::empty_string()};
  }
  std::string_view text = lexer.source_text();
  bool extended = false;
  // The bound is tested first because the token may end exactly at the end of the source.
  if (token.end < text.size() && text[token.end] == '-') {
    // A name such as `data-value` or `my-element`: the lexer stopped at the
    // `-`; take the rest of the name here, never reading past the source.
    const char* begin = text.data();
    // The scan starts on the `-` itself, which counts as a name part, so repeated and trailing
    // hyphens and digits after a hyphen are all taken: `a--1-` is one name.
    const char* p = scan::find_fast<NotJsxNamePart>(begin + token.end, begin + text.size());
    // continue_jsx_identifier works from the lexer's cursor, so the cursor has to reach p first.
    // It is needed just for a non-ASCII byte, which the scan cannot judge; any other stop ends the
    // name.
    lexer.set_offset(static_cast<std::uint32_t>(p - begin));
    if (p < begin + text.size() && static_cast<std::uint8_t>(*p) >= 0x80)
      lexer.continue_jsx_identifier();
    // cur_span() below reads the token, so its end must be widened before the span is taken. The
    // kind is reset because the first part may have been a keyword, as in `for-x`.
    token.end = lexer.offset();
    token.kind = Kind::Ident;
    extended = true;
  }
  Span span = cur_span();
  // The text is cut from the source by the widened span, before the token is moved on.
  JSXIdentifier id{.span = span, .name = ArenaStr::from_source(span.source_text(text))};
  if (extended) {
    bump_any();
  } else {
    advance(cur_kind());
  }
  return id;
}

// Reads one name, then lets the next token choose the node: `.` builds a member chain, `:` a
// namespaced name, and anything else leaves a single name to be sorted by its spelling.
JSXElementName Parser::parse_jsx_element_name() {
  std::uint32_t start = cur_start();
  JSXIdentifier first = parse_jsx_identifier();

  if (at(Kind::Dot)) {
    // The leftmost name of a chain is a reference whatever its case, so `a.b` refers to `a`, while
    // `this.b` gets a ThisExpression.
    JSXMemberExpressionObject object =
        first.name.view() == "this"
            ? JSXMemberExpressionObject::from(
                  build([&] { return ThisExpression{.span = first.span}; }))
            : JSXMemberExpressionObject::from(build([&] {
                return IdentifierReference{
                    .span = first.span, .name = first.name, .reference_id = 0};
              }));
    JSXMemberExpression* member = nullptr;
    // `a.b.c` nests one node per `.`: counted link by link.
    ChainHeight chain(*this, 1);
    // When grow refuses another link the loop ends with the chain built so far, or with no member
    // at all if it was the first.
    while (at(Kind::Dot) && chain.grow(1)) {
      advance(Kind::Dot);
      JSXIdentifier property = parse_jsx_identifier();
      // Leaves before the failed, empty property can become a node.
      if (has_fatal_error()) break;
      // parse_jsx_identifier has already absorbed any hyphens, so `a.b-c` arrives here as the
      // property `b-c` and is rejected as a whole.
      if (contains_hyphen(property.name.view())) {
        return JSXElementName::from(fatal_error<ArenaBox<JSXMemberExpression>>(
                                        diagnostics::jsx_identifier_hyphen(property.span))
                                        .ptr);
      }
      // For `a.b.c` the first round makes member a.b with object a; the second moves a.b into
      // object and makes (a.b).c. Each span runs from the start of the first name to the end of
      // its own property.
      if (member != nullptr) object = JSXMemberExpressionObject::from(member);
      member = build([&] {
        return JSXMemberExpression{
            .span = Span{start, property.span.end}, .object = object, .property = property};
      });
    }
    if (member == nullptr) return placeholder<JSXElementName>();
    return JSXElementName::from(member);
  }

  if (at(Kind::Colon)) {
    advance(Kind::Colon);
    // One colon is taken: in `a:b:c` the second stays as the current token for the caller.
    JSXIdentifier name = parse_jsx_identifier();
    return JSXElementName::from(build([&] {
      return JSXNamespacedName{
          .span = Span{start, name.span.end}, .namespace_ = first, .name = name};
    }));
  }

  if (has_fatal_error()) return placeholder<JSXElementName>();

  std::string_view text = first.name.view();
  // `div` is lower case and stays a plain JSX name; `Foo`, `_x`, `$x` and a name with a non-ASCII
  // first letter become references. A hyphen overrides the case, so `My-el` is a plain name too.
  const bool lower = !text.empty() && text[0] >= 'a' && text[0] <= 'z';
  if (!lower && !contains_hyphen(text)) {
    return JSXElementName::from(build([&] {
      return IdentifierReference{.span = first.span, .name = first.name, .reference_id = 0};
    }));
  }
  // `this` starts with a lower-case letter, so it gets past the reference branch and would end up
  // as a plain element name without this test.
  if (text == "this")
    return JSXElementName::from(build([&] { return ThisExpression{.span = first.span}; }));
  return JSXElementName::from(alloc(first));
}

}  // namespace zyf
