// JSX elements and fragments in expression position and as children: tags,
// attributes, children and expression containers.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/jsx/jsx_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

using jsx::next_child;

namespace {

ArenaBox<JSXElement> placeholder_element(Parser& p) {
  JSXOpeningElement* opening = p.alloc(JSXOpeningElement{
      .span = Span{0, 0},
      .name = p.placeholder<JSXElementName>(),
      .typeArguments = ArenaBox<TSTypeParameterInstantiation>::none(),
      .attributes = p.new_vec<JSXAttributeItem>()});
  return ArenaBox<JSXElement>{p.alloc(JSXElement{.span = Span{0, 0},
                                                 .openingElement = ArenaBox<JSXOpeningElement>{opening},
                                                 .children = p.new_vec<JSXChild>(),
                                                 .closingElement = ArenaBox<JSXClosingElement>::none()})};
}

ArenaBox<JSXFragment> placeholder_fragment(Parser& p) {
  return ArenaBox<JSXFragment>{p.alloc(JSXFragment{.span = Span{0, 0},
                                                   .openingFragment = JSXOpeningFragment{Span{0, 0}},
                                                   .children = p.new_vec<JSXChild>(),
                                                   .closingFragment = JSXClosingFragment{Span{0, 0}}})};
}

ArenaVec<JSXChild> parse_children(Parser& p) {
  ArenaVec<JSXChild> children = p.new_vec<JSXChild>();
  while (!p.has_fatal_error()) {
    std::optional<JSXChild> child = p.parse_jsx_child();
    if (!child) break;
    children.push(*child);
  }
  return children;
}

// The `>` that ends a tag: inside children the text after it follows.
void end_tag(Parser& p, bool in_child) {
  if (in_child) {
    next_child(p, Kind::RAngle);
  } else {
    p.expect(Kind::RAngle);
  }
}

JSXAttributeValue parse_attribute_value(Parser& p) {
  switch (p.cur_kind()) {
    case Kind::Str: {
      StringLiteral* literal = p.alloc(StringLiteral{
          .span = p.cur_span(),
          .value = ArenaStr::from_source(p.current_string_value()),
          .raw = ArenaStr::from_source(p.cur_src()),
          .lone_surrogates = static_cast<std::uint8_t>(p.token.lone_surrogates ? 1 : 0)});
      p.bump_any();
      return JSXAttributeValue::from(literal);
    }
    case Kind::LCurly: {
      std::uint32_t start = p.cur_start();
      p.advance(Kind::LCurly);
      return JSXAttributeValue::from(p.parse_jsx_expression_container(start, false).ptr);
    }
    case Kind::LAngle: {
      Expression value = p.parse_jsx_expression();
      if (value.is_jsx_element()) return JSXAttributeValue::from(value.as_jsx_element());
      if (value.is_jsx_fragment()) return JSXAttributeValue::from(value.as_jsx_fragment());
      p.set_unexpected();
      return p.placeholder<JSXAttributeValue>();
    }
    default:
      p.set_unexpected();
      return p.placeholder<JSXAttributeValue>();
  }
}

JSXAttributeItem parse_attribute(Parser& p) {
  std::uint32_t start = p.cur_start();
  if (p.at(Kind::LCurly)) {
    p.advance(Kind::LCurly);
    p.expect(Kind::Dot3);
    Expression argument = jsx::parse_braced_expression(p);
    p.expect(Kind::RCurly);
    return JSXAttributeItem::from(
        p.alloc(JSXSpreadAttribute{.span = p.end_span(start), .argument = argument}));
  }
  JSXIdentifier first = p.parse_jsx_identifier();
  JSXAttributeName name;
  if (p.at(Kind::Colon)) {
    p.advance(Kind::Colon);
    JSXIdentifier second = p.parse_jsx_identifier();
    name = JSXAttributeName::from(p.alloc(
        JSXNamespacedName{.span = p.end_span(start), .namespace_ = first, .name = second}));
  } else {
    name = JSXAttributeName::from(p.alloc(first));
  }
  JSXAttributeValue value = JSXAttributeValue::absent();
  if (p.at(Kind::Eq)) {
    // Quotes after `=` read raw text up to the matching quote.
    p.lexer.jsx_attribute_value_mode = true;
    p.advance(Kind::Eq);
    p.lexer.jsx_attribute_value_mode = false;
    value = parse_attribute_value(p);
  }
  return JSXAttributeItem::from(
      p.alloc(JSXAttribute{.span = p.end_span(start), .name = name, .value = value}));
}

}  // namespace

Expression Parser::parse_jsx_expression() {
  std::uint32_t start = cur_start();
  bump_any();  // `<`
  if (at(Kind::RAngle)) return Expression::from(parse_jsx_fragment(start, false).ptr);
  Kind kind = cur_kind();
  if (kind_is_identifier_name(kind) || kind == Kind::Str || kind_is_number(kind) ||
      kind == Kind::PrivateIdentifier) {
    return Expression::from(parse_jsx_element(start, false).ptr);
  }
  return unexpected<Expression>();
}

ArenaBox<JSXElement> Parser::parse_jsx_element(std::uint32_t start, bool in_child) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder_element(*this);

  JSXElementName name = parse_jsx_element_name();
  ArenaBox<TSTypeParameterInstantiation> type_arguments =
      is_ts ? parse_ts_type_arguments() : ArenaBox<TSTypeParameterInstantiation>::none();
  ArenaVec<JSXAttributeItem> attributes = new_vec<JSXAttributeItem>();
  while (!at(Kind::LAngle) && !at(Kind::RAngle) && !at(Kind::Slash) && !has_fatal_error()) {
    attributes.push(parse_attribute(*this));
  }

  bool self_closing = false;
  if (at(Kind::Slash)) {
    advance(Kind::Slash);
    self_closing = true;
    end_tag(*this, in_child);
  } else {
    next_child(*this, Kind::RAngle);
  }
  JSXOpeningElement* opening = alloc(JSXOpeningElement{.span = end_span(start),
                                                       .name = name,
                                                       .typeArguments = type_arguments,
                                                       .attributes = attributes});
  if (self_closing) {
    return ArenaBox<JSXElement>{alloc(JSXElement{.span = end_span(start),
                                                 .openingElement = ArenaBox<JSXOpeningElement>{opening},
                                                 .children = new_vec<JSXChild>(),
                                                 .closingElement = ArenaBox<JSXClosingElement>::none()})};
  }

  ArenaVec<JSXChild> children = parse_children(*this);
  std::uint32_t closing_start = cur_start();
  expect(Kind::LAngle);
  expect(Kind::Slash);
  JSXElementName closing_name = parse_jsx_element_name();
  end_tag(*this, in_child);
  JSXClosingElement* closing =
      alloc(JSXClosingElement{.span = end_span(closing_start), .name = closing_name});
  if (!has_fatal_error() && !jsx::names_match(name, closing_name)) {
    Span opening_span = name.span();
    push_error(diagnostics::expect_jsx_closing_tag(opening_span, closing_name.span(),
                                                   opening_span.source_text(source_text)));
  }
  return ArenaBox<JSXElement>{alloc(JSXElement{.span = end_span(start),
                                               .openingElement = ArenaBox<JSXOpeningElement>{opening},
                                               .children = children,
                                               .closingElement = ArenaBox<JSXClosingElement>{closing}})};
}

ArenaBox<JSXFragment> Parser::parse_jsx_fragment(std::uint32_t start, bool in_child) {
  DepthGuard guard(*this);
  if (guard.exceeded()) return placeholder_fragment(*this);

  next_child(*this, Kind::RAngle);
  JSXOpeningFragment opening{.span = end_span(start)};
  ArenaVec<JSXChild> children = parse_children(*this);
  std::uint32_t closing_start = cur_start();
  expect(Kind::LAngle);
  expect(Kind::Slash);
  end_tag(*this, in_child);
  JSXClosingFragment closing{.span = end_span(closing_start)};
  return ArenaBox<JSXFragment>{alloc(JSXFragment{.span = end_span(start),
                                                 .openingFragment = opening,
                                                 .children = children,
                                                 .closingFragment = closing})};
}

std::optional<JSXChild> Parser::parse_jsx_child() {
  switch (cur_kind()) {
    case Kind::LAngle: {
      // `</` ends the children; the closing tag reads it again.
      if (lexer.lookahead().kind == Kind::Slash) return std::nullopt;
      std::uint32_t start = cur_start();
      bump_any();
      if (at(Kind::RAngle)) return JSXChild::from(parse_jsx_fragment(start, true).ptr);
      if (kind_is_identifier_name(cur_kind())) {
        return JSXChild::from(parse_jsx_element(start, true).ptr);
      }
      set_unexpected();
      return std::nullopt;
    }
    case Kind::LCurly: {
      std::uint32_t start = cur_start();
      bump_any();
      if (at(Kind::Dot3)) {
        advance(Kind::Dot3);
        Expression expression = jsx::parse_braced_expression(*this);
        next_child(*this, Kind::RCurly);
        return JSXChild::from(
            alloc(JSXSpreadChild{.span = end_span(start), .expression = expression}));
      }
      return JSXChild::from(parse_jsx_expression_container(start, true).ptr);
    }
    case Kind::JSXText: {
      JSXText* text = alloc(JSXText{.span = cur_span(),
                                    .value = ArenaStr::from_source(current_string_value()),
                                    .raw = ArenaStr::from_source(cur_src())});
      bump_any();
      return JSXChild::from(text);
    }
    default:
      set_unexpected();
      return std::nullopt;
  }
}

ArenaBox<JSXExpressionContainer> Parser::parse_jsx_expression_container(std::uint32_t start,
                                                                        bool in_child) {
  JSXExpression expression;
  if (at(Kind::RCurly)) {
    expression = JSXExpression::from_jsx_empty_expression(Span{start + 1, cur_start()});
    if (in_child) {
      next_child(*this, Kind::RCurly);
    } else {
      advance(Kind::RCurly);
      push_error(diagnostics::empty_jsx_attribute_expression(end_span(start)));
    }
  } else {
    expression = JSXExpression::from(jsx::parse_braced_expression(*this));
    if (in_child) {
      next_child(*this, Kind::RCurly);
    } else {
      expect(Kind::RCurly);
    }
  }
  return ArenaBox<JSXExpressionContainer>{
      alloc(JSXExpressionContainer{.span = end_span(start), .expression = expression})};
}

}  // namespace zyf
