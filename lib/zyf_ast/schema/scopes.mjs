// The semantic walk's view of the syntax tree, beside the tree itself
// (ast.mjs): the node kinds a walk records, the scopes that records open and
// which of their fields lie inside them, and where the walk hands a record
// to code written by hand. tools/ast_schema.mjs reads and checks this file
// with the tree's schema (every record, variant and field named here
// exists); tools/gen_ast_visit.mjs writes from it the node-kind enumeration,
// the semantic walk and the counting walk (lib/zyf_semantic/generated/).
//
// The walk of a record enters its node (kind and address), visits its child
// fields in memory order (node fields only: a Span child such as a keyword
// span is not a node), opening its scope before the first field inside the
// scope and closing it after the last, then leaves the node. A sum visits
// the variant its tag names; an absent optional child is skipped.

// Node kinds, one line each: `<value> <Kind> [<what> ...]`, where each
// <what> is a record, or `Sum.Variant` for a variant whose span stands in
// the cell's payload word. A kind without <what> is the record of its own
// name. Values run from 0 without gaps.
export const kinds = `
    0 Program
    1 IdentifierName
    2 IdentifierReference
    3 BindingIdentifier
    4 LabelIdentifier
    5 ThisExpression
    6 ArrayExpression
    7 Elision                       ArrayElement.Elision
    8 ObjectExpression
    9 ObjectProperty
   10 TemplateLiteral
   11 TaggedTemplateExpression
   12 TemplateElement
   13 ComputedMemberExpression
   14 StaticMemberExpression
   15 PrivateFieldExpression        PrivateMemberExpression
   16 CallExpression
   17 NewExpression
   18 MetaProperty
   19 SpreadElement
   20 UpdateExpression
   21 UnaryExpression
   22 BinaryExpression
   23 PrivateInExpression
   24 LogicalExpression
   25 ConditionalExpression
   26 AssignmentExpression
   27 ArrayAssignmentTarget
   28 ObjectAssignmentTarget
   29 AssignmentTargetRest
   30 AssignmentTargetWithDefault
   31 AssignmentTargetPropertyIdentifier AssignmentPropertyShorthand
   32 AssignmentTargetPropertyProperty   AssignmentPropertyKeyed
   33 SequenceExpression
   34 Super
   35 AwaitExpression
   36 ChainExpression
   37 ParenthesizedExpression
   38 Directive
   39 Hashbang
   40 BlockStatement
   41 VariableDeclaration
   42 VariableDeclarator
   43 EmptyStatement
   44 ExpressionStatement
   45 IfStatement
   46 DoWhileStatement
   47 WhileStatement
   48 ForStatement
   49 ForInStatement
   50 ForOfStatement
   51 ContinueStatement
   52 BreakStatement
   53 ReturnStatement
   54 WithStatement
   55 SwitchStatement
   56 SwitchCase
   57 LabeledStatement
   58 ThrowStatement
   59 TryStatement
   60 CatchClause
   61 CatchParameter
   62 DebuggerStatement
   63 AssignmentPattern
   64 ObjectPattern
   65 BindingProperty
   66 ArrayPattern
   67 BindingRestElement
   68 Function
   69 FormalParameters
   70 FormalParameter
   71 FormalParameterRest
   72 FunctionBody
   73 ArrowFunctionExpression
   74 YieldExpression
   75 Class
   76 ClassBody
   77 MethodDefinition
   78 PropertyDefinition
   79 PrivateIdentifier
   80 StaticBlock
   81 AccessorProperty
   82 ImportExpression
   83 ImportDeclaration
   84 ImportSpecifier
   85 ImportDefaultSpecifier
   86 ImportNamespaceSpecifier
   87 WithClause
   88 ImportAttribute
   89 ExportNamedDeclaration
   90 ExportDefaultDeclaration
   91 ExportAllDeclaration
   92 ExportSpecifier
   93 V8IntrinsicExpression
   94 BooleanLiteral
   95 NullLiteral
   96 NumericLiteral
   97 StringLiteral
   98 BigIntLiteral
   99 RegExpLiteral
  100 JSXElement
  101 JSXOpeningElement
  102 JSXClosingElement
  103 JSXFragment
  104 JSXOpeningFragment
  105 JSXClosingFragment
  106 JSXNamespacedName
  107 JSXMemberExpression
  108 JSXExpressionContainer
  109 JSXEmptyExpression            JSXExpression.JSXEmptyExpression
  110 JSXAttribute
  111 JSXSpreadAttribute
  112 JSXIdentifier
  113 JSXSpreadChild
  114 JSXText
  115 TSThisParameter
  116 TSEnumDeclaration
  117 TSEnumBody
  118 TSEnumMember
  119 TSTypeAnnotation
  120 TSLiteralType
  121 TSConditionalType
  122 TSUnionType
  123 TSIntersectionType
  124 TSParenthesizedType
  125 TSTypeOperator
  126 TSArrayType
  127 TSIndexedAccessType
  128 TSTupleType
  129 TSNamedTupleMember
  130 TSOptionalType
  131 TSRestType
  132 TSAnyKeyword
  133 TSStringKeyword
  134 TSBooleanKeyword
  135 TSNumberKeyword
  136 TSNeverKeyword
  137 TSIntrinsicKeyword
  138 TSUnknownKeyword
  139 TSNullKeyword
  140 TSUndefinedKeyword
  141 TSVoidKeyword
  142 TSSymbolKeyword
  143 TSThisType                    TSThisType TSTypePredicateName.This
  144 TSObjectKeyword
  145 TSBigIntKeyword
  146 TSTypeReference
  147 TSQualifiedName
  148 TSTypeParameterInstantiation
  149 TSTypeParameter
  150 TSTypeParameterDeclaration
  151 TSTypeAliasDeclaration
  152 TSClassImplements
  153 TSInterfaceDeclaration
  154 TSInterfaceBody
  155 TSPropertySignature
  156 TSIndexSignature
  157 TSCallSignatureDeclaration
  158 TSMethodSignature
  159 TSConstructSignatureDeclaration
  160 TSIndexSignatureParameter
  161 TSInterfaceHeritage
  162 TSTypePredicate
  163 TSModuleDeclaration
  164 TSGlobalDeclaration
  165 TSModuleBlock
  166 TSTypeLiteral
  167 TSInferType
  168 TSTypeQuery
  169 TSImportType
  170 TSImportTypeQualifiedName
  171 TSFunctionType
  172 TSConstructorType
  173 TSMappedType
  174 TSTemplateLiteralType
  175 TSAsExpression
  176 TSSatisfiesExpression
  177 TSTypeAssertion
  178 TSImportEqualsDeclaration
  179 TSExternalModuleReference
  180 TSNonNullExpression
  181 Decorator
  182 TSExportAssignment
  183 TSNamespaceExportDeclaration
  184 TSInstantiationExpression
  185 JSDocNullableType             TSJSDocNullableType
  186 JSDocNonNullableType          TSJSDocNonNullableType
  187 JSDocUnknownType              TSJSDocUnknownType`;

// The bits of a scope's flags: `<bit> <Name>`.
export const scopeFlags = `
   0x1 Strict            # strict mode; every scope copies it from its parent
   0x2 Root              # the program's scope
   0x4 Function          # functions, methods, accessors, constructors, arrows
   0x8 Arrow
  0x10 StaticBlock
  0x20 NamespaceBlock    # a namespace body, a global augmentation
  0x40 Constructor
  0x80 Getter
 0x100 Setter
 0x200 Catch
 0x400 DirectEval        # holds a direct eval(...) call; passed to the parent on exit
 0x800 ConditionalType   # where infer type parameters are declared
0x1000 WithBody`;

// Scope kinds: the flags a scope of that kind is opened with (the parent's
// Strict bit is always added). A kind that stops var hoisting has a flag of
// Root, Function, StaticBlock or NamespaceBlock.
export const scopeKinds = {
  root: 'Root',
  function: 'Function',            // the walk adds the method kind's flags
  arrow: 'Function Arrow',
  class: 'Strict',
  'static-block': 'StaticBlock',
  block: '',                       // blocks, loops, switch cases, enums
  catch: 'Catch',
  with: 'WithBody',
  namespace: 'NamespaceBlock',
  signature: '',                   // type parameters and parameters of a type
  'conditional-type': 'ConditionalType',
};

// The records that open a scope: its kind, the fields inside it (a run of
// consecutive child fields; `*` for all of them), and `directive` when a
// "use strict" directive of the record's body makes the scope strict. Each
// stores its scope's id in its `scope_id` cell.
export const scopes = {
  Program: { kind: 'root', inside: '*', directive: true },
  Function: { kind: 'function', inside: '*', directive: true },
  ArrowFunctionExpression: { kind: 'arrow', inside: '*', directive: true },
  Class: { kind: 'class', inside: 'id typeParameters superClass superTypeArguments implements body' },
  StaticBlock: { kind: 'static-block', inside: '*' },
  BlockStatement: { kind: 'block', inside: '*' },
  ForStatement: { kind: 'block', inside: '*' },
  ForInStatement: { kind: 'block', inside: '*' },
  ForOfStatement: { kind: 'block', inside: '*' },
  SwitchStatement: { kind: 'block', inside: 'cases' },
  CatchClause: { kind: 'catch', inside: '*' },
  WithStatement: { kind: 'with', inside: 'body' },
  TSModuleDeclaration: { kind: 'namespace', inside: 'body', directive: true },
  TSGlobalDeclaration: { kind: 'namespace', inside: '*' },
  TSEnumDeclaration: { kind: 'block', inside: 'body' },
  TSInterfaceDeclaration: { kind: 'signature', inside: 'typeParameters extends body' },
  TSTypeAliasDeclaration: { kind: 'signature', inside: 'typeParameters typeAnnotation' },
  TSFunctionType: { kind: 'signature', inside: '*' },
  TSConstructorType: { kind: 'signature', inside: '*' },
  TSMethodSignature: { kind: 'signature', inside: '*' },
  TSCallSignatureDeclaration: { kind: 'signature', inside: '*' },
  TSConstructSignatureDeclaration: { kind: 'signature', inside: '*' },
  TSMappedType: { kind: 'signature', inside: '*' },
  TSConditionalType: { kind: 'conditional-type', inside: 'extendsType trueType' },
};

// Where the walk calls code written by hand (lib/zyf_semantic/), by record
// or sum name:
//   visit  the whole visit is hand-written (visit_<name>); no rule is made
//   enter  on_enter_<name>(node) right after the node is entered
//   scope  on_scope_<name>(node) right after its scope is opened
//   leave  on_leave_<name>(node) after its children (and its scope), just
//          before the node is left
//   sum    on_<name>(cell) before a sum dispatches on its tag
export const hooks = {
  visit: `Program Function ArrowFunctionExpression Class MethodDefinition ExportNamedDeclaration
          IdentifierReference`,
  enter: `AssignmentExpression UpdateExpression AssignmentPropertyShorthand
          ComputedMemberExpression StaticMemberExpression PrivateMemberExpression CallExpression
          YieldExpression PrivateIdentifier ClassBody LabeledStatement BreakStatement
          ContinueStatement CatchParameter VariableDeclarator FormalParameter FormalParameterRest
          ImportSpecifier ImportDefaultSpecifier ImportNamespaceSpecifier ExportSpecifier
          ExportDefaultDeclaration TSExportAssignment TSImportEqualsDeclaration TSTypeReference
          TSTypeQuery TSPropertySignature TSClassImplements TSInterfaceHeritage
          TSInterfaceDeclaration TSTypeAliasDeclaration TSEnumDeclaration TSEnumMember
          TSModuleDeclaration TSTypeParameter`,
  scope: `BlockStatement`,
  leave: `LabeledStatement CatchParameter ExportSpecifier TSTypeQuery TSPropertySignature`,
  sum: `SimpleAssignmentTarget AssignmentTarget AssignmentElement ForInOfLeft`,
};

// What the counting walk counts besides one node per entered node and one
// scope per record of `scopes`: the records that declare a symbol and those
// that make a reference.
export const counts = {
  symbols: 'BindingIdentifier TSEnumMember',
  references: 'IdentifierReference',
};
