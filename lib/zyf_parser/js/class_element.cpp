// One member of a class body once its form is known: the constructor,
// getters and setters, methods, fields and `accessor` fields, their names,
// and the checks ECMAScript and TypeScript place on members. The getter and
// setter checks serve object literals too.
#include <optional>
#include <string_view>

#include "zyf_parser/diagnostics.h"
#include "zyf_parser/js/statement_internal.h"
#include "zyf_parser/parser.h"

namespace zyf {

namespace {

// The name of a key written as a string, an identifier reference or an
// identifier name, computed or not.
std::optional<std::string_view> written_name(const PropertyKey& key) {
  // A string literal and an identifier give the same text here, so `"constructor"() {}` and
  // `constructor() {}` are judged alike by the callers. Other tags, such as a private name, fall
  // to `default` and give no name, which keeps `#prototype` out of the name rules.
  switch (key.tag) {
    case PropertyKey::Tag::StringLiteral:
      return key.as_string_literal()->value.view();
    case PropertyKey::Tag::IdentifierReference:
      return key.as_identifier_reference()->name.view();
    case PropertyKey::Tag::StaticIdentifier:
      return key.as_static_identifier()->name.view();
    default:
      return std::nullopt;
  }
}

// The name by which ECMAScript's member rules (`constructor`, `prototype`)
// judge a key: only a key that is not computed has one.
std::optional<std::string_view> static_member_name(const PropertyKey& key, bool computed) {
  // This test has to come before the lookup. In `["constructor"]() {}` the key is still a string
  // literal, and `written_name` would return its text although the member is not a constructor.
  if (computed) return std::nullopt;
  return written_name(key);
}

// How the abstract-member messages quote a key: by its name, else by the
// text it was written with (`[a.b]` is quoted as `a.b`).
std::string_view quoted_key(const PropertyKey& key, std::string_view source_text) {
  // A key `"x"` is quoted as `x`, without its quotation marks. A key with no written name, such as
  // `a.b`, is cut out of the source by its span.
  if (std::optional<std::string_view> name = written_name(key)) return *name;
  return key.span().source_text(source_text);
}

// Which members `static prototype` and `constructor` are reported for:
// shared by fields and `accessor` fields.
void check_field_name(Parser& p, const PropertyKey& key, bool computed, bool is_static,
                      ZyfDiagnostic (*constructor_error)(Span)) {
  // `constructor` is refused for static and instance fields alike and also in ambient code, while
  // `prototype` is refused for static members outside ambient code. `check_method_definition`
  // differs: it lets a static method be called `constructor`. The caller passes the error to use,
  // because fields and `accessor` fields word it differently.
  std::optional<std::string_view> name = static_member_name(key, computed);
  if (!name) return;
  if (*name == "constructor") {
    p.push_error(constructor_error(key.span()));
  } else if (is_static && *name == "prototype" && !p.in_context(ParserContext::Ambient)) {
    p.push_error(diagnostics::static_prototype(key.span()));
  }
}

// `x!: T` asserts a field that nothing initialises: an initialiser
// contradicts it, and it needs the type it asserts.
void check_definite_field(Parser& p, Span bang, bool has_type, const Expression& value) {
  // At most one error is reported. `x! = 1` lacks a type as well, but gets just the initialiser
  // error.
  if (!value.is_absent()) {
    p.push_error(diagnostics::definite_with_initializer(bang));
  } else if (!has_type) {
    p.push_error(diagnostics::definite_without_type(bang));
  }
}

// The function of a constructor, method, getter or setter, from its `(` or `<`.
ArenaBox<Function> parse_method_function(Parser& p, const Modifiers& modifiers, bool generator,
                                         FunctionKind kind) {
  // The function gets no name and no modifiers of its own: the key and the modifiers are stored on
  // the `MethodDefinition` around it. `async` is the exception, taken from the modifiers into the
  // function, where `check_method_definition` reads it back. The function's span starts at its `(`
  // or `<`, the member's at the caller's `start`.
  return p.parse_function(p.cur_start(), BindingIdentifier::absent(),
                          modifiers.contains(ModifierKind::Async), generator, kind,
                          FormalParameterKind::UniqueFormalParameters, Modifiers::none());
}

// Call this once the function has been parsed, because the end of the span is taken when the node
// is built. The modifier set is not kept whole: abstract, static, override and the accessibility
// are copied into separate members, and `async` is found on the function.
MethodDefinition* new_method(Parser& p, std::uint32_t start, ArenaVec<Decorator> decorators,
                             PropertyKeyResult key, ArenaBox<Function> function,
                             MethodDefinitionKind kind, const Modifiers& modifiers, bool optional) {
  return p.build([&] {
    return MethodDefinition{.span = p.end_span(start),
                            .decorators = decorators,
                            .key = key.key,
                            .value = function,
                            .type = modifiers.contains(ModifierKind::Abstract)
                                        ? MethodDefinitionType::TSAbstractMethodDefinition
                                        : MethodDefinitionType::MethodDefinition,
                            .kind = kind,
                            .computed = key.computed,
                            .static_ = modifiers.contains(ModifierKind::Static),
                            .override = modifiers.contains(ModifierKind::Override),
                            .optional = optional,
                            .accessibility = accessibility_of(modifiers)};
  });
}

// Checks the modifiers first, then reads the key and leaves the parser on the token after it. A
// private name is handled here and is returned as not computed; other keys, including `[...]`, go
// through `parse_property_key`.
PropertyKeyResult parse_class_element_name(Parser& p, const Modifiers& modifiers) {
  p.verify_class_member_modifiers(modifiers);
  if (!p.at(Kind::PrivateIdentifier)) return p.parse_property_key();
  // The span and the text belong to the current token, so both are taken before `advance` moves
  // on.
  Span span = p.cur_span();
  std::string_view name = p.current_string_value();
  p.advance(Kind::PrivateIdentifier);
  if (p.is_ts) p.reject_accessibility_on_private_name(modifiers);
  // The comparison is with the bare word, so `#constructor` arrives here without its `#`. The
  // error is pushed and the key is still returned, which lets the rest of the member be parsed.
  if (name == "constructor") p.push_error(diagnostics::private_constructor_name(span));
  return {PropertyKey::from(
              p.build([&] { return PrivateIdentifier{.span = span, .name = p.str(name)}; })),
          false};
}

}  // namespace

// The key has been read by the caller, so parsing starts at the parameters. The checks push their
// errors without stopping, and the member is returned even when it breaks a rule.
ClassElement Parser::parse_class_constructor(std::uint32_t start, PropertyKey key,
                                             const Modifiers& modifiers,
                                             ArenaVec<Decorator> decorators) {
  // `async constructor() {}` is not refused at this point. The flag goes into the function, and
  // `check_method_definition` below reports it.
  ArenaBox<Function> function =
      parse_method_function(*this, modifiers, false, FunctionKind::ClassConstructor);
  // The `false` beside the key marks it as not computed. With `true`, `static_member_name` would
  // give no name and the constructor checks would be skipped.
  MethodDefinition* method =
      new_method(*this, start, decorators, PropertyKeyResult{key, false}, function,
                 MethodDefinitionKind::Constructor, modifiers, false);
  check_method_definition(*method);
  if (function->this_param) {
    push_error(diagnostics::constructor_this_parameter(function->this_param->span));
  }
  // Type parameters are parsed and then refused, so the error for `constructor<T>() {}` can cover
  // the whole `<T>` list.
  if (function->typeParameters) {
    push_error(diagnostics::constructor_type_parameters(function->typeParameters->span));
  }
  return ClassElement::from(method);
}

// Starts at the key, with `get` or `set` already consumed. `kind` must be `Get` or `Set`, as
// whatever is not `Get` is checked as a setter below. The name, parameter, `this`, body and
// modifier checks run after the node is built, and one accessor can collect several errors.
ClassElement Parser::parse_class_getter_setter(std::uint32_t start, const Modifiers& modifiers,
                                               ArenaVec<Decorator> decorators, bool is_abstract,
                                               MethodDefinitionKind kind) {
  PropertyKeyResult key = parse_class_element_name(*this, modifiers);
  ArenaBox<Function> function =
      parse_method_function(*this, modifiers, false, FunctionKind::ClassMethod);
  MethodDefinition* method =
      new_method(*this, start, decorators, key, function, kind, modifiers, false);
  check_method_definition(*method);
  if (kind == MethodDefinitionKind::Get) {
    check_getter(*function->params);
  } else {
    check_setter(*function);
  }
  check_accessor_this_parameter(function->this_param.get());
  // An abstract accessor may stop after its signature, as in `abstract get x(): number;`. The
  // error is raised by a body and is placed on the key, not on the body.
  if (is_abstract && function->body) {
    push_error(diagnostics::abstract_accessor_implementation(quoted_key(key.key, source_text),
                                                             key.key.span()));
  }
  // Getters and setters take every modifier but these two.
  constexpr ModifierFlags NOT_ON_ACCESSORS = ModifierFlags::DECLARE | ModifierFlags::ASYNC;
  // The mask lists what is allowed, hence the `~`. For `async get x() {}` the flag has already
  // reached the function by now; this call is what refuses it.
  verify_modifiers(modifiers, ~NOT_ON_ACCESSORS, false);
  return ClassElement::from(method);
}

// Reads a method, a field or an `accessor` field and chooses between them by the tokens around the
// key: a leading `*`, or a `(` or `<` after the key and its optional `?`, means a method. The rest
// are fields, divided by the `accessor` modifier. The order `*`, key, `?`, `!` follows the source,
// as each step tests the current token.
ClassElement Parser::parse_class_element(std::uint32_t start, const Modifiers& modifiers,
                                         ArenaVec<Decorator> decorators, bool is_abstract) {
  bool generator = eat(Kind::Star);
  PropertyKeyResult key = parse_class_element_name(*this, modifiers);
  // A placeholder, read further down just where `optional` is set and the real span has replaced
  // it. `bang` works the same way with `definite`.
  Span question{0, 0};
  bool optional = false;
  if (at(Kind::Question)) {
    question = cur_span();
    optional = true;
    advance(Kind::Question);
  }
  bool is_accessor = modifiers.contains(ModifierKind::Accessor);
  bool is_static = modifiers.contains(ModifierKind::Static);
  bool definite = false;
  Span bang{0, 0};
  // Tested after the `?` has been consumed, so that `x?() {}` is an optional method. A `*` decides
  // the matter by itself, whatever token comes next.
  bool is_method = generator || at(Kind::LParen) || at(Kind::LessThan);
  // After `x!` the member goes on as a field, so a `(` behind the `!` does not make it a method.
  if (!generator && at(Kind::Bang)) {
    bang = cur_span();
    advance(Kind::Bang);
    definite = true;
    if (optional) {
      // The extra 1 takes in the `!` written right after the `?`. In `x?!: T` with `x` at offset 0
      // the `?` spans 1 to 2, and the error spans 1 to 3.
      push_error(diagnostics::optional_definite_property(Span{question.start, question.end + 1}));
    }
    is_method = false;
  }

  if (is_method) {
    verify_method_modifiers(modifiers);
    ArenaBox<Function> function =
        parse_method_function(*this, modifiers, generator, FunctionKind::ClassMethod);
    MethodDefinition* method = new_method(*this, start, decorators, key, function,
                                          MethodDefinitionKind::Method, modifiers, optional);
    check_method_definition(*method);
    // An abstract method ends after its signature, so having a body is the error. The method is
    // still returned with that body.
    if (is_abstract && function->body) {
      push_error(diagnostics::abstract_method_implementation(quoted_key(key.key, source_text),
                                                             key.key.span()));
    }
    return ClassElement::from(method);
  }

  if (is_accessor) {
    if (optional) push_error(diagnostics::optional_accessor_property(question));
    // An `accessor` field is a field: the same names are refused.
    check_field_name(*this, key.key, key.computed, is_static,
                     diagnostics::constructor_accessor_property);
    // Outside TypeScript no annotation is read. A `:` then stays the current token and is left to
    // the end-of-member handling.
    ArenaBox<TSTypeAnnotation> annotation =
        is_ts ? parse_ts_type_annotation() : ArenaBox<TSTypeAnnotation>::none();
    Expression value = Expression::absent();
    if (eat(Kind::Assign)) value = parse_assignment_expression(true);
    asi();
    verify_accessor_modifiers(modifiers);
    if (definite) check_definite_field(*this, bang, annotation.get() != nullptr, value);
    return ClassElement::from(build([&] {
      // The span is closed after `asi()`, so a written semicolon lies inside the member.
      return AccessorProperty{.span = end_span(start),
                              .decorators = decorators,
                              .key = key.key,
                              .typeAnnotation = annotation,
                              .value = value,
                              .type = is_abstract ? AccessorPropertyType::TSAbstractAccessorProperty
                                                  : AccessorPropertyType::AccessorProperty,
                              .computed = key.computed,
                              .static_ = is_static,
                              .override = modifiers.contains(ModifierKind::Override),
                              .definite = definite,
                              .accessibility = accessibility_of(modifiers)};
    }));
  }

  ArenaBox<TSTypeAnnotation> annotation =
      is_ts ? parse_ts_type_annotation() : ArenaBox<TSTypeAnnotation>::none();
  Expression value = Expression::absent();
  if (at(Kind::Assign)) {
    advance(Kind::Assign);
    // An initialiser runs as a method of its own: `yield` and `await` of
    // an enclosing function do not reach into it.
    ContextGuard context_guard(*this);
    set_context(ParserContext::Yield | ParserContext::Await, false);
    // `in` has to be allowed again here because the class may stand in a `for` head, where
    // `parse_for_statement` turns it off. Without this, `for (class { x = a in b };;)` would break
    // at the `in`. The guard restores the surrounding context when this block ends.
    set_context(ParserContext::In, true);
    value = parse_assignment_expression(true);
  }
  // A field ends at a `;`, or without one before `}`, at the end of input or at a line break. In
  // `x y` on one line none of these holds, and the error is fatal: parsing of the class does not
  // go on from `y`, unlike after the errors that are merely pushed.
  if (at(Kind::Semicolon)) {
    advance(Kind::Semicolon);
  } else if (!at(Kind::Eof) && !at(Kind::RCurly) && !token.is_on_new_line) {
    return fatal_error<ClassElement>(
        diagnostics::expect_token(";", kind_to_str(token.kind), cur_span()));
  }
  check_field_name(*this, key.key, key.computed, is_static, diagnostics::constructor_field);
  if (definite) check_definite_field(*this, bang, annotation.get() != nullptr, value);
  // An ambient field has no initialiser, but for a constant's: an
  // untyped readonly field may keep its literal (`readonly tag = "latest"`
  // in declaration files), which is not checked here.
  if (!value.is_absent() &&
      (modifiers.contains(ModifierKind::Declare) || in_context(ParserContext::Ambient)) &&
      (annotation || !modifiers.contains(ModifierKind::Readonly))) {
    // With `declare`, `x = 1` is reported because it is not readonly, `readonly x = 1` passes, and
    // `readonly x: number = 1` is reported because of its annotation. The error is placed on the
    // value.
    push_error(diagnostics::ambient_initializer(value.span()));
  }
  // Independent of the ambient check above, so an abstract field with a value in ambient code can
  // get both errors.
  if (is_abstract && !value.is_absent()) {
    push_error(diagnostics::abstract_property_initializer(quoted_key(key.key, source_text),
                                                          key.key.span()));
  }
  return ClassElement::from(build([&] {
    return PropertyDefinition{.span = end_span(start),
                              .decorators = decorators,
                              .key = key.key,
                              .typeAnnotation = annotation,
                              .value = value,
                              .type = is_abstract
                                          ? PropertyDefinitionType::TSAbstractPropertyDefinition
                                          : PropertyDefinitionType::PropertyDefinition,
                              .computed = key.computed,
                              .static_ = is_static,
                              .declare = modifiers.contains(ModifierKind::Declare),
                              .override = modifiers.contains(ModifierKind::Override),
                              .optional = optional,
                              .definite = definite,
                              .readonly = modifiers.contains(ModifierKind::Readonly),
                              .accessibility = accessibility_of(modifiers)};
  }));
}

// Applies the reserved names to a finished method node. A static member is tested for `prototype`
// and nothing else. An instance member called `constructor` may not be a getter, a setter, async
// or a generator, and an ordinary one passes without an error.
void Parser::check_method_definition(const MethodDefinition& method) {
  std::optional<std::string_view> name = static_member_name(method.key, method.computed);
  if (!name) return;
  Span span = method.key.span();
  if (method.static_) {
    if (*name == "prototype" && !in_context(ParserContext::Ambient)) {
      push_error(diagnostics::static_prototype(span));
    }
    return;
  }
  if (*name != "constructor") return;
  if (method.kind == MethodDefinitionKind::Get || method.kind == MethodDefinitionKind::Set) {
    push_error(diagnostics::accessor_constructor(span));
  }
  // Both flags are read from the function, and the two tests are separate: `async *constructor()
  // {}` gets two errors.
  if (method.value->async) push_error(diagnostics::async_constructor(span));
  if (method.value->generator) push_error(diagnostics::generator_constructor(span));
}

// A null pointer means that no `this` parameter was written.
void Parser::check_accessor_this_parameter(const TSThisParameter* this_param) {
  if (this_param != nullptr) push_error(diagnostics::accessor_this_parameter(this_param->span));
}

void Parser::check_getter(const FormalParameters& params) {
  // The rest parameter is stored apart from `items`, so `get x(...a)` has an empty `items` and
  // needs the second test.
  if (!params.items.empty() || params.rest) push_error(diagnostics::getter_parameters(params.span));
}

void Parser::check_setter(const Function& function) { check_setter_parameters(*function.params); }

// A setter takes exactly one plain parameter. The rest test comes first, so `set x(a, ...b)` gets
// the rest error and no count error.
void Parser::check_setter_parameters(const FormalParameters& params) {
  if (params.rest) {
    push_error(diagnostics::setter_rest_parameter(params.rest->span));
  } else if (params.items.size() == 1) {
    const FormalParameter& param = params.items[0];
    // JavaScript allows a default here, as in `set x(v = 1) {}`; TypeScript does not.
    if (is_ts && param.initializer) {
      push_error(diagnostics::setter_initializer(params.span));
    }
    if (param.optional) {
      // At the `?` after the name, as the compiler reports it.
      std::uint32_t question = param.pattern.span().end;
      while (question < param.span.end && source_text[question] != '?') ++question;
      // The search starts where the pattern ends and steps over what stands before the `?`. For `v
      // ?: T` starting at offset 6 the pattern ends at 7, offset 7 is a space, and the error spans
      // 8 to 9. If no `?` turns up before the end of the parameter, the whole parameter is marked.
      push_error(diagnostics::optional_setter_parameter(
          question < param.span.end ? Span{question, question + 1} : param.span));
    }
  } else {
    // Reached with no parameter or with two or more; the second argument tells the message which
    // of the two it is.
    push_error(diagnostics::setter_parameter_count(params.span, params.items.empty()));
  }
}

}  // namespace zyf
