// JSX elements and fragments in expression position and as children: tags,
// attributes, children and expression containers.
//
// JSX nests through children, attribute values and expression containers.
// The frames on those paths are kept small (the work of a tag is done in
// helpers that return before anything nested is parsed), so that the
// deepest JSX the nesting limit accepts fits a small thread stack.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/jsx/jsx_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

using jsx::next_child;

namespace {

// Declared early because the parsers call each other in a circle: children contain elements, whose
// own children come back through parse_jsx_child.
std::optional<JSXChild> parse_jsx_child(Parser& p);
ArenaBox<JSXExpressionContainer> parse_jsx_expression_container(Parser& p, std::uint32_t start,
                                                                bool in_child);

// Stands in for an element past the nesting limit. It has an opening element and empty lists, so
// callers can wrap the result without testing for null.
[[gnu::noinline, gnu::cold]] ArenaBox<JSXElement> placeholder_element(Parser& p) {
  JSXOpeningElement* opening = p.build([&] {
    return JSXOpeningElement{.span = Span{0, 0},
                             .name = p.placeholder<JSXElementName>(),
                             .typeArguments = ArenaBox<TSTypeParameterInstantiation>::none(),
                             .attributes = p.new_vec<JSXAttributeItem>()};
  });
  return ArenaBox<JSXElement>{p.build([&] {
    return JSXElement{.span = Span{0, 0},
                      .openingElement = ArenaBox<JSXOpeningElement>{opening},
                      .children = p.new_vec<JSXChild>(),
                      .closingElement = ArenaBox<JSXClosingElement>::none()};
  })};
}

// As placeholder_element, but a fragment holds its closing tag by value, so that gets a zero span
// where an element has none.
[[gnu::noinline, gnu::cold]] ArenaBox<JSXFragment> placeholder_fragment(Parser& p) {
  return ArenaBox<JSXFragment>{p.build([&] {
    return JSXFragment{.span = Span{0, 0},
                       .openingFragment = JSXOpeningFragment{Span{0, 0}},
                       .children = p.new_vec<JSXChild>(),
                       .closingFragment = JSXClosingFragment{Span{0, 0}}};
  })};
}

// Collects children until parse_jsx_child returns nothing, which means either `</` or a failure.
// The caller then goes on to the closing tag in both cases. The first child's token must already
// have been read by next_child, as text.
ArenaVec<JSXChild> parse_children(Parser& p) {
  ArenaVec<JSXChild> children = p.new_vec<JSXChild>();
  while (!p.has_fatal_error()) {
    std::optional<JSXChild> child = parse_jsx_child(p);
    if (!child) break;
    children.push(*child);
  }
  return children;
}

// The `>` that ends a tag: inside children the text after it follows.
void end_tag(Parser& p, bool in_child) {
  // `in_child` tells where the element itself stands, not what it contains. In `<a><b/> it's</a>`
  // the `>` of `<b/>` goes through next_child because ` it's` is text, while the last `>` goes
  // through expect because ordinary code follows the outer element.
  if (in_child) {
    next_child(p, Kind::GreaterThan);
  } else {
    p.expect(Kind::GreaterThan);
  }
}

[[gnu::noinline]] JSXAttributeValue string_attribute_value(Parser& p) {
  StringLiteral* literal = p.build([&] { return p.parse_string_literal(); });
  return JSXAttributeValue::from(literal);
}

// Records the error and still returns a value, since the caller goes on to build the attribute
// node with it.
[[gnu::noinline, gnu::cold]] JSXAttributeValue unexpected_attribute_value(Parser& p) {
  p.set_unexpected();
  return p.placeholder<JSXAttributeValue>();
}

[[gnu::noinline]] JSXAttributeItem parse_spread_attribute(Parser& p) {
  DepthGuard guard(p);
  if (guard.exceeded())
    return JSXAttributeItem::from(p.build([&] {
      return JSXSpreadAttribute{.span = Span{0, 0}, .argument = p.placeholder<Expression>()};
    }));
  std::uint32_t start = p.cur_start();
  p.advance(Kind::LCurly);
  // Among attributes `{` can only begin a spread: `{...p}` is accepted, while `{p}` fails here.
  p.expect(Kind::Ellipsis);
  Expression argument = jsx::parse_braced_expression(p, false);
  p.expect(Kind::RCurly);
  return JSXAttributeItem::from(
      p.build([&] { return JSXSpreadAttribute{.span = p.end_span(start), .argument = argument}; }));
}

// The name of an attribute and its `=`, when it has one; the lexer then
// holds the first token of the value.
[[gnu::noinline]] JSXAttributeName parse_attribute_name(Parser& p, bool& has_value) {
  std::uint32_t start = p.cur_start();
  JSXIdentifier first = p.parse_jsx_identifier();
  JSXAttributeName name;
  // `xlink:href` becomes a namespaced name of two identifiers, and a name without a colon is
  // stored as a single identifier.
  if (p.at(Kind::Colon)) {
    p.advance(Kind::Colon);
    JSXIdentifier second = p.parse_jsx_identifier();
    name = JSXAttributeName::from(p.build([&] {
      return JSXNamespacedName{.span = p.end_span(start), .namespace_ = first, .name = second};
    }));
  } else {
    name = JSXAttributeName::from(p.alloc(first));
  }
  has_value = p.at(Kind::Assign);
  if (has_value) {
    // Quotes after `=` read raw text up to the matching quote.
    p.lexer.jsx_attribute_value_mode = true;
    p.advance(Kind::Assign);
    // The mode must cover only the token that this advance reads. With `a={"x"}` that token is
    // `{`, and the string inside must then be read as an ordinary JavaScript string.
    p.lexer.jsx_attribute_value_mode = false;
  }
  return name;
}

// Expects the token after `=` to be current, as parse_attribute_name leaves it. A string, a braced
// expression or an element is accepted; a bare word, as in `a=b`, is an error.
JSXAttributeValue parse_attribute_value(Parser& p) {
  switch (p.cur_kind()) {
    case Kind::Str:
      return string_attribute_value(p);
    case Kind::LCurly: {
      std::uint32_t start = p.cur_start();
      p.advance(Kind::LCurly);
      return JSXAttributeValue::from(parse_jsx_expression_container(p, start, false).ptr);
    }
    case Kind::LessThan: {
      // Elements nest here through attribute values.
      DepthGuard guard(p);
      if (guard.exceeded()) return p.placeholder<JSXAttributeValue>();
      // The shared entry returns a general Expression, so the element or fragment is taken out of
      // it. Any other result means that `<` did not begin one.
      Expression value = p.parse_jsx_expression();
      if (value.is_jsx_element()) return JSXAttributeValue::from(value.as_jsx_element());
      if (value.is_jsx_fragment()) return JSXAttributeValue::from(value.as_jsx_fragment());
      return unexpected_attribute_value(p);
    }
    default:
      return unexpected_attribute_value(p);
  }
}

[[gnu::noinline]] JSXAttributeItem make_attribute(Parser& p, std::uint32_t start,
                                                  JSXAttributeName name, JSXAttributeValue value) {
  return JSXAttributeItem::from(p.build(
      [&] { return JSXAttribute{.span = p.end_span(start), .name = name, .value = value}; }));
}

[[gnu::noinline]] JSXAttributeItem parse_attribute(Parser& p) {
  if (p.at(Kind::LCurly)) return parse_spread_attribute(p);
  std::uint32_t start = p.cur_start();
  // Left unset here because parse_attribute_name assigns it on every path.
  bool has_value;
  JSXAttributeName name = parse_attribute_name(p, has_value);
  // An attribute without `=`, such as `disabled`, gets an absent value, which keeps it distinct
  // from one with an empty string.
  JSXAttributeValue value = has_value ? parse_attribute_value(p) : JSXAttributeValue::absent();
  return make_attribute(p, start, name, value);
}

[[gnu::noinline]] JSXOpeningElement* make_opening_element(
    Parser& p, std::uint32_t start, JSXElementName name,
    ArenaBox<TSTypeParameterInstantiation> type_arguments, ArenaVec<JSXAttributeItem> attributes) {
  return p.build([&] {
    return JSXOpeningElement{.span = p.end_span(start),
                             .name = name,
                             .typeArguments = type_arguments,
                             .attributes = attributes};
  });
}

// The opening tag after `<`: name, type arguments, attributes and the `>`
// or `/>` that ends it.
struct OpeningTag {
  // Points into the arena, so the name is still there for parse_closing_element to compare after
  // all the children are parsed.
  JSXOpeningElement* element;
  // When true, there are no children and no closing tag to read, and the `>` has already been
  // passed with the element's surroundings in mind.
  bool self_closing;
};

[[gnu::noinline]] OpeningTag parse_opening_element(Parser& p, std::uint32_t start, bool in_child) {
  JSXElementName name = p.parse_jsx_element_name();
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      p.is_ts ? p.parse_ts_type_arguments() : ArenaBox<TSTypeParameterInstantiation>::none();
  ArenaVec<JSXAttributeItem> attributes = p.new_vec<JSXAttributeItem>();
  // `<` cannot begin an attribute, so it stops the loop and then fails as a missing `>`. The fatal
  // error test is needed too, as an attribute that fails may leave the same token current, and the
  // loop would not end.
  while (!p.at(Kind::LessThan) && !p.at(Kind::GreaterThan) && !p.at(Kind::Slash) &&
         !p.has_fatal_error()) {
    attributes.push(parse_attribute(p));
  }
  bool self_closing = p.at(Kind::Slash);
  if (self_closing) {
    p.advance(Kind::Slash);
    // A self-closing tag ends the whole element, so what follows belongs to its surroundings and
    // `in_child` decides how that is read.
    end_tag(p, in_child);
  } else {
    // What follows this `>` is the element's own content, which is text whatever surrounds the
    // element, so `in_child` plays no part.
    next_child(p, Kind::GreaterThan);
  }
  return OpeningTag{make_opening_element(p, start, name, type_arguments, attributes), self_closing};
}

// The closing tag `</name>`, checked against the opening tag's name.
[[gnu::noinline]] JSXClosingElement* parse_closing_element(Parser& p, bool in_child,
                                                           const JSXElementName& opening_name) {
  std::uint32_t start = p.cur_start();
  p.expect(Kind::LessThan);
  p.expect(Kind::Slash);
  JSXElementName name = p.parse_jsx_element_name();
  end_tag(p, in_child);
  // After a fatal error the name may be a placeholder, and comparing it would add a misleading
  // mismatch. A real mismatch, as in `<a></b>`, is not fatal: it is reported with both names'
  // spans and the opening name as written, and the closing element is kept.
  if (!p.has_fatal_error() && !jsx::names_match(opening_name, name)) {
    Span opening_span = opening_name.span();
    p.push_error(diagnostics::expect_jsx_closing_tag(opening_span, name.span(),
                                                     opening_span.source_text(p.source_text)));
  }
  return p.build([&] { return JSXClosingElement{.span = p.end_span(start), .name = name}; });
}

// `closing` is null for a self-closing element; `children` is then an empty list.
[[gnu::noinline]] ArenaBox<JSXElement> finish_element(Parser& p, std::uint32_t start,
                                                      JSXOpeningElement* opening,
                                                      ArenaVec<JSXChild> children,
                                                      JSXClosingElement* closing) {
  return ArenaBox<JSXElement>{p.build([&] {
    return JSXElement{.span = p.end_span(start),
                      .openingElement = ArenaBox<JSXOpeningElement>{opening},
                      .children = children,
                      .closingElement = ArenaBox<JSXClosingElement>{closing}};
  })};
}

[[gnu::noinline]] ArenaBox<JSXElement> finish_self_closing(Parser& p, std::uint32_t start,
                                                           JSXOpeningElement* opening) {
  return finish_element(p, start, opening, p.new_vec<JSXChild>(), nullptr);
}

// The opening tag's span comes from the caller, who measured it before the children were parsed.
// For `<>a</>` at 0, the opening is 0 to 2, the closing 3 to 6 and the fragment 0 to 6.
[[gnu::noinline]] ArenaBox<JSXFragment> finish_fragment(Parser& p, std::uint32_t start,
                                                        Span opening, ArenaVec<JSXChild> children,
                                                        bool in_child) {
  std::uint32_t closing_start = p.cur_start();
  p.expect(Kind::LessThan);
  p.expect(Kind::Slash);
  end_tag(p, in_child);
  return ArenaBox<JSXFragment>{p.build([&] {
    return JSXFragment{.span = p.end_span(start),
                       .openingFragment = JSXOpeningFragment{opening},
                       .children = children,
                       .closingFragment = JSXClosingFragment{p.end_span(closing_start)}};
  })};
}

// `{` is already passed and `start` is its position. Beyond the nesting limit it returns nothing,
// which also ends the loop in parse_children.
[[gnu::noinline]] std::optional<JSXChild> parse_spread_child(Parser& p, std::uint32_t start) {
  DepthGuard guard(p);
  if (guard.exceeded()) return std::nullopt;
  p.advance(Kind::Ellipsis);
  Expression expression = jsx::parse_braced_expression(p, false);
  // The brace is closed with next_child because the spread stands among children, where text may
  // follow.
  next_child(p, Kind::RCurly);
  return JSXChild::from(
      p.build([&] { return JSXSpreadChild{.span = p.end_span(start), .expression = expression}; }));
}

// `{` as a child: an expression container or a spread child.
[[gnu::noinline]] std::optional<JSXChild> parse_braced_child(Parser& p) {
  std::uint32_t start = p.cur_start();
  p.bump_any();
  if (p.at(Kind::Ellipsis)) return parse_spread_child(p, start);
  return JSXChild::from(parse_jsx_expression_container(p, start, true).ptr);
}

// Text, or what cannot be a child.
[[gnu::noinline]] std::optional<JSXChild> parse_text_child(Parser& p) {
  // The caller has ruled out `{` and `<`, so a token that is not text has no place here, such as
  // the end of the source in an unclosed `<a>`.
  if (!p.at(Kind::JSXText)) {
    p.set_unexpected();
    return std::nullopt;
  }
  // Built before the token is passed, because the span, the value and the raw source are all read
  // from the current token.
  JSXText* text = p.build([&] {
    return JSXText{.span = p.cur_span(),
                   .value = ArenaStr::from_source(p.current_string_value()),
                   .raw = ArenaStr::from_source(p.cur_src())};
  });
  // Text runs up to the next `{` or `<`, so the token after it needs no reading as text and a
  // plain bump is enough.
  p.bump_any();
  return JSXChild::from(text);
}

[[gnu::noinline, gnu::cold]] std::optional<JSXChild> unexpected_child(Parser& p) {
  p.set_unexpected();
  return std::nullopt;
}

[[gnu::noinline, gnu::cold]] Expression unexpected_expression(Parser& p) {
  return p.unexpected<Expression>();
}

}  // namespace

// Entered with `<` as the current token. The `false` passed on marks the outermost element, after
// whose last `>` ordinary tokens are read again.
Expression Parser::parse_jsx_expression() {
  std::uint32_t start = cur_start();
  bump_any();  // `<`
  if (at(Kind::GreaterThan)) return Expression::from(parse_jsx_fragment(start, false).ptr);
  Kind kind = cur_kind();
  if (kind_is_identifier_name(kind) || kind == Kind::Str || kind_is_number(kind) ||
      kind == Kind::PrivateIdentifier) {
    return Expression::from(parse_jsx_element(start, false).ptr);
  }
  return unexpected_expression(*this);
}

// Entered with `<` passed, `start` at its position and the tag name current. The opening tag is
// finished before the children are parsed, and each nested element comes back here through
// parse_children, taking one nesting level.
ArenaBox<JSXElement> Parser::parse_jsx_element(std::uint32_t start, bool in_child) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder_element(*this);
  OpeningTag opening = parse_opening_element(*this, start, in_child);
  if (opening.self_closing) return finish_self_closing(*this, start, opening.element);
  ArenaVec<JSXChild> children = parse_children(*this);
  // The closing tag gets this element's own `in_child`, since what follows `</a>` belongs to
  // whatever surrounds the element.
  JSXClosingElement* closing = parse_closing_element(*this, in_child, opening.element->name);
  return finish_element(*this, start, opening.element, children, closing);
}

ArenaBox<JSXFragment> Parser::parse_jsx_fragment(std::uint32_t start, bool in_child) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder_fragment(*this);
  next_child(*this, Kind::GreaterThan);
  // Must be measured here: once the children are parsed, the same call would reach past them.
  Span opening = end_span(start);
  ArenaVec<JSXChild> children = parse_children(*this);
  return finish_fragment(*this, start, opening, children, in_child);
}

namespace {

std::optional<JSXChild> parse_jsx_child(Parser& p) {
  if (p.at(Kind::LCurly)) return parse_braced_child(p);
  if (!p.at(Kind::LessThan)) return parse_text_child(p);
  // `</` ends the children; the closing tag reads it again.
  if (p.lexer.lookahead().kind == Kind::Slash) return std::nullopt;
  std::uint32_t start = p.cur_start();
  p.bump_any();
  if (p.at(Kind::GreaterThan)) return JSXChild::from(p.parse_jsx_fragment(start, true).ptr);
  // Narrower than parse_jsx_expression: a string, number or private name after `<` is refused here
  // at once and does not reach the element parser.
  if (kind_is_identifier_name(p.cur_kind())) {
    return JSXChild::from(p.parse_jsx_element(start, true).ptr);
  }
  return unexpected_child(p);
}

// Entered with `{` passed and `start` at its position. `in_child` tells a child from an attribute
// value, which changes how `}` is passed and whether an empty container is accepted.
ArenaBox<JSXExpressionContainer> parse_jsx_expression_container(Parser& p, std::uint32_t start,
                                                                bool in_child) {
  DepthGuard guard(p);
  JSXExpression expression = JSXExpression::from_jsx_empty_expression(Span{0, 0});
  if (guard.exceeded()) {
    return ArenaBox<JSXExpressionContainer>{p.build([&] {
      return JSXExpressionContainer{.span = Span{0, 0}, .expression = expression};
    })};
  }
  if (p.at(Kind::RCurly)) {
    // The empty expression covers what lies between the braces, which may be blanks or a comment.
    // With `{` at 10 and `}` at 13 its span is 11 to 13.
    expression = JSXExpression::from_jsx_empty_expression(Span{start + 1, p.cur_start()});
    if (in_child) {
      next_child(p, Kind::RCurly);
    } else {
      p.advance(Kind::RCurly);
      // An empty container is valid as a child, where it often holds a comment, but not as an
      // attribute value. The error is not fatal and comes after `}` is passed, so that its span
      // takes in both braces.
      p.push_error(diagnostics::empty_jsx_attribute_expression(p.end_span(start)));
    }
  } else {
    expression = JSXExpression::from(jsx::parse_braced_expression(p, true));
    if (in_child) {
      next_child(p, Kind::RCurly);
    } else {
      p.expect(Kind::RCurly);
    }
  }
  return ArenaBox<JSXExpressionContainer>{p.build(
      [&] { return JSXExpressionContainer{.span = p.end_span(start), .expression = expression}; })};
}

}  // namespace

}  // namespace zyf
