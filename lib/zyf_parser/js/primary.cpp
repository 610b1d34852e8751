// The innermost layer of expressions: literals, identifiers, `this`,
// `super`, meta properties, arrays, parentheses and templates, and the
// hand-off to functions, classes, objects, `new`, `import(...)` and V8 calls.
#include "zyf_data_structures/abort.h"
#include "zyf_parser/delimited_list.h"
#include "zyf_parser/js/expression_internal.h"

namespace zyf {

namespace {

// Parses the operand that an expression begins with: parse_primary_expression switches on the
// current token and hands over to the function for that form, which consumes the tokens and
// returns the node. Arrays, parentheses and templates call back into the expression parser, so
// they and the class and object forms add to the nesting count through ExtraNesting. Two tables
// keep what the nodes do not show: trailing_commas for arrays and parenthesized_patterns for
// dropped parentheses. A template alternates between chunks and expressions, with
// continue_template turning the lexer back to template text after each substitution.
ArrayElement parse_array_expression_element(Parser& p);

// How many more levels of the nesting limit a class or an object literal in
// expression position counts: the frames of their grammar (members, keys,
// bodies) take several times the stack of one expression level before the
// next expression is reached.
constexpr std::uint32_t CLASS_LEVELS = 5;
// Arrays and parentheses count 1 each, so an object literal weighs as much as two nested arrays
// and a class as much as five.
constexpr std::uint32_t OBJECT_LEVELS = 2;

// `function` (after `async`, when it was there) in expression position.
[[gnu::noinline]] Expression parse_function_expression(Parser& p, std::uint32_t start,
                                                       bool is_async) {
  // `start` comes from the caller because an `async` before this token is already consumed and
  // still belongs to the function. The `*` is read before the name, since parse_function_id needs
  // to know both flags.
  p.advance(Kind::Function);
  const bool generator = p.eat(Kind::Star);
  BindingIdentifier id = p.parse_function_id(FunctionKind::Expression, is_async, generator);
  ArenaBox<Function> function =
      p.parse_function(start, id, is_async, generator, FunctionKind::Expression,
                       FormalParameterKind::FormalParameter, Modifiers::none());
  return Expression::from(function.ptr);
}

// `import.meta`, `import.source(...)`, `import.defer(...)` and `import(...)`.
[[gnu::noinline]] Expression parse_import_expression(Parser& p) {
  const std::uint32_t start = p.cur_start();
  // Captured before the advance, as the token's text and span are gone afterwards; only
  // `import.meta` puts it into a node.
  const IdentifierName import_name{.span = p.cur_span(), .name = p.str(p.current_string_value())};
  p.advance(Kind::Import);
  if (p.at(Kind::Dot)) {
    p.advance(Kind::Dot);
    switch (p.token.kind) {
      case Kind::Meta: {
        const IdentifierName meta{.span = p.cur_span(), .name = p.str(p.current_string_value())};
        p.advance(Kind::Meta);
        const Span span = p.end_span(start);
        p.module_record_builder.visit_import_meta(span);
        return Expression::from(p.build(
            [&] { return MetaProperty{.span = span, .meta = import_name, .property = meta}; }));
      }
      case Kind::Source:
        p.advance(Kind::Source);
        return p.parse_import_call(start, ImportPhase::Source);
      case Kind::Defer:
        p.advance(Kind::Defer);
        return p.parse_import_call(start, ImportPhase::Defer);
      default:
        // Steps over the wrong name so that the error covers it: for `import.foo` at offset 0 the
        // span is 0 to 10, where it would otherwise stop at 7 after the dot.
        p.advance(p.token.kind);
        return p.fatal_error<Expression>(
            diagnostics::invalid_import_meta_property(p.end_span(start)));
    }
  }
  if (p.at(Kind::LParen)) return p.parse_import_call(start, ImportPhase::Absent);
  return p.unexpected<Expression>();
}

// `new.target`, or the rest of a `new` expression.
[[gnu::noinline]] Expression parse_new_or_new_target(Parser& p) {
  // Span and text of `new` are saved while it is the current token: a plain `new` expression is
  // passed the span, and `new.target` needs both for its `meta` name.
  const std::uint32_t start = p.cur_start();
  const Span new_span = p.cur_span();
  const ArenaStr new_name = p.str(p.current_string_value());
  p.advance(Kind::New);
  if (!p.at(Kind::Dot)) return p.parse_new_expression(start, new_span);
  p.advance(Kind::Dot);
  if (!p.at(Kind::Target)) {
    p.advance(p.token.kind);
    return p.fatal_error<Expression>(diagnostics::invalid_new_meta_property(p.end_span(start)));
  }
  const IdentifierName target{.span = p.cur_span(), .name = p.str(p.current_string_value())};
  p.advance(Kind::Target);
  return Expression::from(p.build([&] {
    return MetaProperty{.span = p.end_span(start),
                        .meta = IdentifierName{.span = new_span, .name = new_name},
                        .property = target};
  }));
}

// A literal ending in `,` before its closer: an error if it becomes a pattern
// with a rest element.
[[gnu::noinline]] void record_trailing_comma(Parser& p, std::uint32_t start) {
  // Works only while the comma is the last token consumed and is one byte long: for `[a,]` at
  // offset 0, prev_token_end is 3, and the span 2 to 3 is stored under 0.
  p.trailing_commas[start] = Span{p.prev_token_end - 1, p.prev_token_end};
}

[[gnu::noinline]] Expression finish_array(Parser& p, std::uint32_t start,
                                          const ArenaVec<ArrayElement>& elements) {
  p.expect(Kind::RBrack);
  return Expression::from(
      p.build([&] { return ArrayExpression{.span = p.end_span(start), .elements = elements}; }));
}

[[gnu::noinline]] Expression parse_array_expression(Parser& p) {
  // Tested before a token is consumed, and held until the function returns, so the elements are
  // parsed with the extra level counted. Past the limit the caller gets a placeholder instead of a
  // deeper recursion.
  ExtraNesting nesting(p, 1);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  const std::uint32_t start = p.cur_start();
  const Span open{start, start + 1};
  p.advance(Kind::LBrack);
  ContextGuard context_guard(p);
  p.set_context(ParserContext::In, true);
  ScratchList<ArrayElement> elements = p.scratch_list<ArrayElement>();
  parse_delimited_list(
      p, Kind::RBrack, open, [&] { elements.push(parse_array_expression_element(p)); },
      [&](Span) { record_trailing_comma(p, start); });
  return finish_array(p, start, elements.finish(p.allocator));
}

// Has to run before the `)` is consumed, because the comma is located from the end of the previous
// token.
[[gnu::cold]] [[gnu::noinline]] Expression reject_parenthesized_trailing_comma(Parser& p) {
  return p.fatal_error<Expression>(diagnostics::trailing_comma_not_allowed(
      "Parenthesized expressions", Span{p.prev_token_end - 1, p.prev_token_end}));
}

[[gnu::cold]] [[gnu::noinline]] Expression reject_empty_parentheses(Parser& p,
                                                                    std::uint32_t start) {
  // Consumed first so that the error spans both parentheses.
  p.expect(Kind::RParen);
  return p.fatal_error<Expression>(diagnostics::empty_parenthesized_expression(p.end_span(start)));
}

// After the contents: `)`, and the node the parentheses leave.
// A sequence spans the tokens between the parentheses, from `contents_start`
// (the first element's first token) to the last element's last token, even
// where an element's own parentheses are not kept as a node.
[[gnu::noinline]] Expression finish_parenthesized(Parser& p, std::uint32_t start,
                                                  std::uint32_t contents_start, Expression first,
                                                  const ArenaVec<Expression>& sequence) {
  // Read before `)` moves prev_token_end. In `(a, (b))` the sequence spans 1 to 7, although `b`
  // itself ends at 6.
  const std::uint32_t contents_end = p.prev_token_end;
  p.expect(Kind::RParen);
  Expression result = first;
  if (!sequence.is_absent()) {
    const Span span{contents_start, contents_end};
    result = Expression::from(
        p.build([&] { return SequenceExpression{.span = span, .expressions = sequence}; }));
  } else if (first.is_arrow_function_expression()) {
    first.as_arrow_function_expression()->parenthesized = true;
  } else if (first.is_function()) {
    first.as_function()->parenthesized = true;
  }
  // Without a node for the parentheses, the address of the inner node is the only trace of them.
  // It is kept for the three kinds that can turn into a pattern, because `[a] = b` is valid and
  // `([a]) = b` is not.
  if (!p.options.preserve_parens) {
    if (result.is_array_expression() || result.is_object_expression() ||
        result.is_assignment_expression()) {
      p.parenthesized_patterns.insert(result.node_address());
    }
    return result;
  }
  return Expression::from(p.build(
      [&] { return ParenthesizedExpression{.span = p.end_span(start), .expression = result}; }));
}

[[gnu::noinline]] Expression parse_parenthesized_expression(Parser& p) {
  ExtraNesting nesting(p, 1);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  const std::uint32_t start = p.cur_start();
  const Span open{start, start + 1};
  p.advance(Kind::LParen);
  const std::uint32_t contents_start = p.cur_start();
  // One expression is the common case: a list only for a sequence.
  Expression first = Expression::absent();
  ArenaVec<Expression> sequence = ArenaVec<Expression>::none();
  bool trailing_comma = false;
  {
    ContextGuard context_guard(p);
    // A decorator's expression is parsed with this flag set and is restricted in form; parentheses
    // lift that, so `@(a[b])` can hold an ordinary expression. The block ends the guard before the
    // code below runs.
    p.set_context(ParserContext::Decorator, false);
    p.set_context(ParserContext::In, true);
    parse_delimited_list(
        p, Kind::RParen, open,
        [&] {
          Expression expression = p.parse_assignment_expression(true);
          if (first.is_absent()) {
            first = expression;
          } else {
            // The second expression creates the list and puts the first one in front: `(a, b, c)`
            // goes from `first` = a to [a, b] and then [a, b, c]. With a single expression the
            // list stays absent, which finish_parenthesized takes as the sign that there is no
            // sequence.
            if (sequence.is_absent()) {
              sequence = ArenaVec<Expression>::with_capacity(p.allocator, 2);
              sequence.push(first);
            }
            sequence.push(expression);
          }
        },
        [&](Span) { trailing_comma = true; });
  }
  if (trailing_comma) return reject_parenthesized_trailing_comma(p);
  if (first.is_absent()) return reject_empty_parentheses(p, start);
  return finish_parenthesized(p, start, contents_start, first, sequence);
}

// `@dec class {}` in expression position.
[[gnu::noinline]] Expression parse_decorated_class_expression(Parser& p) {
  ExtraNesting nesting(p, CLASS_LEVELS);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  // Taken at the `@`, so the class starts at its decorators. Modifiers may stand between them and
  // `class`, and are passed on to parse_class.
  const std::uint32_t start = p.cur_start();
  ArenaVec<Decorator> decorators = p.parse_decorators();
  Modifiers modifiers = p.parse_class_element_modifiers(false, false);
  if (!p.at(Kind::Class)) return p.unexpected<Expression>();
  return Expression::from(
      p.parse_class(start, ClassType::ClassExpression, modifiers, decorators).ptr);
}

[[gnu::noinline]] Expression parse_identifier_expression(Parser& p) {
  return Expression::from(p.parse_identifier_reference().ptr);
}

[[gnu::noinline]] Expression parse_object_literal(Parser& p) {
  ExtraNesting nesting(p, OBJECT_LEVELS);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  return Expression::from(p.parse_object_expression().ptr);
}

[[gnu::noinline]] Expression parse_v8_call(Parser& p) {
  return Expression::from(p.parse_v8_intrinsic_expression().ptr);
}

[[gnu::noinline]] Expression parse_this(Parser& p) {
  const Span span = p.cur_span();
  p.advance(Kind::This);
  return Expression::from(p.build([&] { return ThisExpression{.span = span}; }));
}

[[gnu::noinline]] Expression parse_super(Parser& p) {
  const Span span = p.cur_span();
  p.advance(Kind::Super);
  // `super` is no value by itself: it needs a member access or a call after it, so `super?.x` is
  // reported too. The node is still returned and parsing goes on.
  if (!p.at(Kind::Dot) && !p.at(Kind::LBrack) && !p.at(Kind::LParen)) {
    p.push_error(diagnostics::invalid_super(span));
  }
  return Expression::from(p.build([&] { return Super{.span = span}; }));
}

// `async function` or the identifier `async`.
[[gnu::noinline]] Expression parse_async_primary(Parser& p) {
  // Only peeked at, since `async` may turn out to be a name. A line break before `function` makes
  // it one: the function then belongs to the next statement.
  const Token next = peek_token(p);
  if (next.kind == Kind::Function && !next.is_on_new_line) {
    const std::uint32_t start = p.cur_start();
    p.advance(Kind::Async);
    return parse_function_expression(p, start, true);
  }
  return Expression::from(p.parse_identifier_reference().ptr);
}

[[gnu::noinline]] Expression parse_class_expression(Parser& p) {
  ExtraNesting nesting(p, CLASS_LEVELS);
  if (nesting.exceeded()) return p.placeholder<Expression>();
  return Expression::from(p.parse_class(p.cur_start(), ClassType::ClassExpression,
                                        Modifiers::none(), p.new_vec<Decorator>())
                              .ptr);
}

[[gnu::noinline]] Expression parse_untagged_template(Parser& p) {
  // Built in place: the literal is parsed straight into its arena record.
  void* memory = p.allocator.alloc(sizeof(TemplateLiteral), alignof(TemplateLiteral));
  return Expression::from(::new (memory) TemplateLiteral(p.parse_template_literal(false)));
}

// The raw text of a template chunk with CR LF and lone CR written as LF.
ArenaStr normalize_template_raw(Allocator& allocator, std::string_view raw) {
  // Without a CR the source text serves as it is. Otherwise the result is never longer than the
  // input, so the builder's size suffices: `a`, CR, LF, `b`, CR, `c` goes from six bytes to five.
  if (raw.find('\r') == std::string_view::npos) return ArenaStr::from_source(raw);
  StringBuilder builder(allocator, raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      builder.write_byte('\n');
      // Skips the LF of a CR LF pair so that the two give one line break; the bound matters when
      // the chunk ends in CR.
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      builder.write_byte(raw[i]);
    }
  }
  return builder.finish();
}

}  // namespace

// The helpers for the forms are marked noinline, so their locals stay out of this frame, which is
// on the stack again at each level of nested expressions.
Expression Parser::parse_primary_expression() {
  switch (token.kind) {
    case Kind::Ident:
      return parse_identifier_expression(*this);
    case Kind::Async:
      return parse_async_primary(*this);
    case Kind::Function:
      return parse_function_expression(*this, cur_start(), false);
    case Kind::Class:
      return parse_class_expression(*this);
    case Kind::At:
      return parse_decorated_class_expression(*this);
    case Kind::Import:
      return parse_import_expression(*this);
    case Kind::New:
      return parse_new_or_new_target(*this);
    case Kind::Super:
      return parse_super(*this);
    case Kind::This:
      return parse_this(*this);
    case Kind::True:
    case Kind::False:
    case Kind::Null:
    case Kind::Str:
    case Kind::RegExp:
      return parse_literal_expression();
    case Kind::LBrack:
      return parse_array_expression(*this);
    case Kind::LCurly:
      return parse_object_literal(*this);
    case Kind::LParen:
      return parse_parenthesized_expression(*this);
    case Kind::Percent:
      if (options.v8_intrinsics) return parse_v8_call(*this);
      return parse_identifier_expression(*this);
    // Where an operand is expected, `/` opens a regular expression, and so does `/=`, as in
    // `/=x/`. The token was read as an operator and parse_regexp_literal takes over from there.
    case Kind::Slash:
    case Kind::SlashAssign:
      return parse_regexp_literal();
    case Kind::NoSubstitutionTemplate:
    case Kind::TemplateHead:
      return parse_untagged_template(*this);
    default:
      if (kind_is_number(token.kind)) return parse_literal_expression();
      // Takes the keywords that may serve as names as well as tokens that start no expression,
      // just as `%` does when V8 intrinsics are off.
      return parse_identifier_expression(*this);
  }
}

namespace {

[[gnu::noinline]] ArrayElement parse_spread_array_element(Parser& p) {
  return ArrayElement::from(p.parse_spread_element().ptr);
}

ArrayElement parse_array_expression_element(Parser& p) {
  switch (p.token.kind) {
    case Kind::Comma:
      // The comma is left in place for the list to consume as the separator: `[a,,b]` gives a, a
      // hole and b, and `[,]` gives one hole.
      return ArrayElement::from_elision(p.cur_span());
    case Kind::Ellipsis:
      return parse_spread_array_element(p);
    default:
      return ArrayElement::from(p.parse_assignment_expression(true));
  }
}

[[gnu::noinline]] void push_template_element(Parser& p, ArenaVec<TemplateElement>& quasis,
                                             bool tagged) {
  quasis.push(p.parse_template_element(tagged));
}

// After a substitution: the template goes on from its `}`. False when the
// template ends here.
[[gnu::noinline]] bool continue_template(Parser& p, ArenaVec<TemplateElement>& quasis,
                                         bool tagged) {
  // The lexer read `}` as a punctuator; from there on the template goes on.
  if (p.at(Kind::RCurly)) p.token = p.lexer.read_template_continuation(p.token.start);
  // A fatal error, from the substitution or from reading on, ends the template here without a
  // second complaint about its missing tail.
  if (p.has_fatal_error()) return false;
  const Kind kind = p.token.kind;
  if (kind == Kind::TemplateMiddle || kind == Kind::TemplateTail) {
    // parse_template_element advances, so the answer below comes from the saved kind: a middle
    // chunk ends in `${` and another expression follows, a tail ends the template.
    quasis.push(p.parse_template_element(tagged));
    return kind == Kind::TemplateMiddle;
  }
  p.expect(Kind::TemplateTail);
  return false;
}

}  // namespace

TemplateLiteral Parser::parse_template_literal(bool tagged) {
  const std::uint32_t start = cur_start();
  ArenaVec<TemplateElement> quasis = ArenaVec<TemplateElement>::none();
  ArenaVec<Expression> expressions = new_vec<Expression>();
  if (at(Kind::NoSubstitutionTemplate)) {
    quasis = ArenaVec<TemplateElement>::with_capacity(allocator, 1);
    push_template_element(*this, quasis, tagged);
  } else if (at(Kind::TemplateHead)) {
    // Room for one substitution: a complete template has one chunk more than it has expressions,
    // so `a${x}b${y}c` ends with three and two.
    quasis = ArenaVec<TemplateElement>::with_capacity(allocator, 2);
    expressions = ArenaVec<Expression>::with_capacity(allocator, 1);
    push_template_element(*this, quasis, tagged);
    ExtraNesting nesting(*this, 2);
    do {
      // Lives for one pass, so the context is restored before continue_template reads the next
      // chunk.
      ContextGuard context_guard(*this);
      set_context(ParserContext::In, true);
      expressions.push(parse_expression());
    } while (continue_template(*this, quasis, tagged));
  } else {
    zyf_abort("internal error: entered unreachable code: parse_template_literal");
  }
  return TemplateLiteral{.span = end_span(start), .quasis = quasis, .expressions = expressions};
}

TemplateElement Parser::parse_template_element(bool tagged) {
  const Kind kind = token.kind;
  if (kind != Kind::NoSubstitutionTemplate && kind != Kind::TemplateHead &&
      kind != Kind::TemplateMiddle && kind != Kind::TemplateTail) {
    zyf_abort("internal error: entered unreachable code");
  }
  // The length of the closing delimiter: two bytes for `${`, one for the backtick. The opening
  // one, a backtick or `}`, is one byte. A head token at 0 to 5 holding a backtick, `ab` and `${`
  // gives the chunk 1 to 3.
  const std::uint32_t close = kind == Kind::TemplateHead || kind == Kind::TemplateMiddle ? 2 : 1;
  const std::uint32_t start = token.start + 1;
  // A token too short to hold both delimiters gives an empty chunk, instead of an end before its
  // start or an unsigned wrap.
  const std::uint32_t end = token.end >= start + close ? token.end - close : start;
  const Span span{start, end};
  const std::string_view source_raw = source_text.substr(start, end - start);
  ArenaStr raw = ArenaStr::from_source(source_raw);
  ArenaStr cooked = raw;
  bool lone_surrogates = false;
  // Without this flag, cooked and raw are the same source text, and line breaks are not normalised
  // either. All of it reads the current token, so it comes before the advance.
  if (token.escaped) {
    cooked = lexer.template_cooked(token);
    raw = normalize_template_raw(allocator, source_raw);
    lone_surrogates = token.lone_surrogates;
  }
  advance(kind);
  // Cooked text is absent when an escape is malformed. A tagged template may contain one, since
  // its tag function can still read the raw text; an untagged template has no value then.
  if (cooked.is_absent() && !tagged) push_error(diagnostics::untagged_template_bad_escape(span));
  return TemplateElement{.span = span,
                         .raw = raw,
                         .cooked = cooked,
                         .tail = kind == Kind::NoSubstitutionTemplate || kind == Kind::TemplateTail,
                         .lone_surrogates = lone_surrogates};
}

}  // namespace zyf
