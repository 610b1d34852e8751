// `import(specifier [, options])` and its phase forms `import.source(...)`
// and `import.defer(...)`; every call is recorded in the module record.
#include "zyf_parser/diagnostics.h"
#include "zyf_parser/parser.h"

namespace zyf {

Expression Parser::parse_import_call(std::uint32_t start, ImportPhase phase) {
  expect(Kind::LParen);
  if (at(Kind::RParen)) {
    advance(Kind::RParen);
    return fatal_error<Expression>(diagnostics::import_requires_specifier(end_span(start)));
  }
  // `in` is an operator inside the arguments, even in a `for` head.
  ContextGuard in_flag(*this, ParserContext::In);
  set_context(ParserContext::In, true);
  Expression source = parse_assignment_expression(/*allow_return_type_in_arrow=*/true);
  Expression options = Expression::absent();
  if (at(Kind::Comma)) {
    advance(Kind::Comma);
    if (!at(Kind::RParen)) {
      options = parse_assignment_expression(/*allow_return_type_in_arrow=*/true);
      if (at(Kind::Comma)) advance(Kind::Comma);
    }
  }
  if (!at(Kind::RParen)) {
    return fatal_error<Expression>(diagnostics::invalid_dynamic_import_arguments(end_span(start)));
  }
  advance(Kind::RParen);
  ImportExpression* expression = build([&] {
    return ImportExpression{
        .span = end_span(start), .source = source, .options = options, .phase = phase};
  });
  module_record_builder.add_dynamic_import(
      DynamicImportEntry{.span = expression->span, .module_request = source.span()});
  return Expression::from(expression);
}

}  // namespace zyf
