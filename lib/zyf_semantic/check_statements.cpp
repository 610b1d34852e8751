// The checks of statements and where they stand: function declarations as
// the body of `if`, loops, `with` and labels; the heads of `for-in` and
// `for-of`; the targets of `continue` and `break`; `with` in strict code;
// `using` at the top level of a script.
#include "zyf_semantic/checks.h"

namespace zyf::checks {

namespace {

// A plain function declaration: the parser reports async functions and
// generators in these places itself.
const Function* plain_function_declaration(const Statement& statement) {
  if (!statement.is_function()) return nullptr;
  const Function* function = statement.as_function();
  if (function->async || function->generator) return nullptr;
  return function;
}

bool is_iteration(NodeKind kind) {
  switch (kind) {
    case NodeKind::DoWhileStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForInStatement:
    case NodeKind::ForOfStatement:
      return true;
    default:
      return false;
  }
}

bool is_iteration(const Statement& statement) {
  switch (statement.tag) {
    case StatementTag::DoWhileStatement:
    case StatementTag::WhileStatement:
    case StatementTag::ForStatement:
    case StatementTag::ForInStatement:
    case StatementTag::ForOfStatement:
      return true;
    default:
      return false;
  }
}

// The bodies that a jump cannot leave: functions (arrow functions too) and
// static blocks.
bool is_jump_boundary(NodeKind kind) {
  return kind == NodeKind::Function || kind == NodeKind::ArrowFunctionExpression ||
         kind == NodeKind::StaticBlock;
}

}  // namespace

void check_function_declaration(SemanticBuilder& b, const Statement& statement,
                                bool allow_if_body) {
  const Function* function = plain_function_declaration(statement);
  if (function == nullptr) return;
  const bool strict = is_strict(b);
  if (!strict && allow_if_body) return;
  b.push_error(semantic::invalid_function_declaration(function->span, strict));
}

void check_labeled_function(SemanticBuilder& b, const LabeledStatement& node) {
  const Function* function = plain_function_declaration(node.body);
  if (function == nullptr) return;
  if (is_strict(b)) {
    b.push_error(semantic::invalid_function_declaration(function->span, true));
    return;
  }
  // Sloppy code allows a labelled function, but not as the body of an `if`,
  // a loop or `with`.
  climb_ancestors(b, [&](const Ancestor& a) {
    if (a.kind == NodeKind::LabeledStatement) return true;
    if (a.kind == NodeKind::IfStatement || a.kind == NodeKind::WithStatement ||
        is_iteration(a.kind)) {
      b.push_error(semantic::invalid_function_declaration(function->span, false));
    }
    return false;
  });
}

void check_for_in_of_declaration(SemanticBuilder& b, const ForInOfLeft& left, bool is_for_in) {
  if (!left.is_variable_declaration()) return;
  const VariableDeclaration& declaration = *left.as_variable_declaration();
  if (declaration.declarations.size() >= 2) {
    b.push_error(
        semantic::multiple_for_loop_declarations(is_for_in ? "in" : "of", declaration.span));
    return;
  }
  if (declaration.declarations.size() != 1) return;
  const VariableDeclarator& declarator = declaration.declarations[0];
  if (declarator.init.is_absent()) return;
  // Annex B keeps `for (var x = 0 in o)` in sloppy code.
  if (is_for_in && !is_strict(b) && declaration.kind == VariableDeclarationKind::Var &&
      declarator.id.is_binding_identifier()) {
    return;
  }
  b.push_error(semantic::for_loop_declaration_initializer(is_for_in ? "for-in" : "for-of",
                                                          declaration.span));
}

void check_continue(SemanticBuilder& b, const ContinueStatement& node) {
  if (node.label.is_absent()) {
    climb_ancestors(b, [&](const Ancestor& a) {
      if (is_iteration(a.kind)) return false;
      if (is_jump_boundary(a.kind) || a.kind == NodeKind::Program) {
        b.push_error(semantic::illegal_continue(node.span));
        return false;
      }
      return true;
    });
    return;
  }
  const std::string_view name = node.label.name.view();
  climb_ancestors(b, [&](const Ancestor& a) {
    if (a.kind == NodeKind::LabeledStatement) {
      const auto* labeled = static_cast<const LabeledStatement*>(a.node);
      if (labeled->label.name.view() != name) return true;
      // `a: b: while (x) continue a;` continues the loop under both labels.
      const Statement* body = &labeled->body;
      while (body->is_labeled_statement()) body = &body->as_labeled_statement()->body;
      if (!is_iteration(*body)) {
        b.push_error(semantic::continue_label_not_iteration(labeled->label.span, node.label.span));
      }
      return false;
    }
    if (is_jump_boundary(a.kind)) {
      b.push_error(semantic::jump_across_function_boundary(node.label.span));
      return false;
    }
    if (a.kind == NodeKind::Program) b.push_error(semantic::undefined_label(node.label.span));
    return true;
  });
}

void check_break(SemanticBuilder& b, const BreakStatement& node) {
  if (node.label.is_absent()) {
    climb_ancestors(b, [&](const Ancestor& a) {
      if (is_iteration(a.kind) || a.kind == NodeKind::SwitchStatement) return false;
      if (is_jump_boundary(a.kind) || a.kind == NodeKind::Program) {
        b.push_error(semantic::illegal_break(node.span));
        return false;
      }
      return true;
    });
    return;
  }
  const std::string_view name = node.label.name.view();
  climb_ancestors(b, [&](const Ancestor& a) {
    if (a.kind == NodeKind::LabeledStatement) {
      return static_cast<const LabeledStatement*>(a.node)->label.name.view() != name;
    }
    if (is_jump_boundary(a.kind)) {
      b.push_error(semantic::jump_across_function_boundary(node.label.span));
      return false;
    }
    if (a.kind == NodeKind::Program) b.push_error(semantic::undefined_label(node.label.span));
    return true;
  });
}

void check_with(SemanticBuilder& b, const WithStatement& node) {
  if (is_strict(b) || b.source_type.is_typescript()) {
    b.push_error(semantic::with_statement_not_allowed(keyword_span(node.span, 4)));
  }
}

void check_variable_declaration(SemanticBuilder& b, const VariableDeclaration& node) {
  if (node.kind != VariableDeclarationKind::Using &&
      node.kind != VariableDeclarationKind::AwaitUsing)
    return;
  if (b.source_type.is_script() && parent_of_current(b).kind == NodeKind::Program) {
    b.push_error(semantic::using_in_script_top_level(node.span));
  }
}

}  // namespace zyf::checks
