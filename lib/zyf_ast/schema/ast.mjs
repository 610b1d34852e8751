// The syntax tree, described once: every node record with its fields in
// memory order, every sum with its tag table, every one-byte enumeration.
// The in-memory layout is an external format (raw transfer hands the arena
// to JavaScript), so offsets and sizes here are binding. tools/ast_schema.mjs
// reads this file, checks it and computes the layout; the generators build
// the C++ structs, writers and walks from what it returns.
//
// Records: node(size, options, fields). Every node record is 8-aligned and
// starts with `span` at 0, which is not listed. One line per field:
//
//     <offset> <key> <type> [flags] [# comment]
//
//   key     the JSON key (lowerCamelCase); snake_case for fields with no
//           key of their own.
//   type    Span bool u8 u32 f64 str (ArenaStr) id (u32 id cell), Vec<T>,
//           Box<T>, or the name of a record, union, sum, enum, bit set or
//           plain record (an inline value). `?` before a type: optional,
//           in the encoding of that type's `absent`. Vec<?T>: elements may be
//           absent.
//   flags   nojson        never reaches JSON (ids, annotations, copies);
//           selects-type  the byte chooses the ESTree type (enum texts);
//           unescaped     a string copied into JSON as it is: it can hold
//                         no byte that JSON escapes (names, number texts).
//
// Record options:
//   estree  the ESTree `type` written for the record (default: its name);
//           null when it writes no node of its own; '@field' when the enum
//           byte `field` chooses it.
//   absent  how an optional inline value of this record reads as absent:
//           'field' (that string's, list's or box's data address is 0, or
//           that cell holds its absent tag) or 'field = N' (a byte value).
//   keys    the ESTree projection: { js: '...', ts: '...' } or { both: '...' },
//           the JSON keys of each flavour in order after "type" (the span
//           keys come last). Every record that writes a node has one. Entries:
//             k           the field k
//             k:src       the value of src: a path `f.g` through inline
//                         records and boxes, `^f` a field of the parent
//                         record (option parent), `a+b+c` one list made of
//                         lists and single optional values in that order
//             k=<json>    a constant the record does not hold
//             k@hook      written by the named hook (see `hooks` below)
//                         from the node, or `k@hook(src,...)` from those
//                         values; `@absent(src)` is true when src is absent
//             span@hook   last: the span keys from a hook in place of the
//                         record's own span
//   spine   the child field through which the record chains to one more of
//           its kind (`left` of `a + b + c`, `alternate` of `else if`): a
//           cell of a sum that holds the record as a variant. A chain of
//           any length is followed in a loop by every walk, writer and
//           reader, with no stack frame per link.
//   hook    the hook that writes the whole record wherever it is a value
//           (for records with estree null whose shape is irregular).
//   parent  the record that holds this one, for `^` sources.
//   walk    'f1 f2 ...': the order a walk visits the children (fields that
//           hold nodes or spans) when it is not memory order; once one child
//           is named, all are. `a~b` interleaves two lists item by item
//           (a[0] b[0] a[1] ... a[n]); `-f` leaves the Span field f as it
//           is and `-span` the record's own span (offsets that stay UTF-8
//           bytes); `hook` means the walk of this record is written by hand
//           (lib/zyf_ast_visit/), beside the generated one it may call.
//
// Sums: sum(options, variants) for a 16-byte cell (tag u8 at 0, payload at
// 8), union(size, options, variants) for an inline tagged union (tag u8 at 0,
// the record at 8). One line per variant:
//
//     <tag> <Variant> [<Record>] [span] [# comment]
//
//   Record defaults to Variant; `span` puts the variant's 8-byte span in the
//   payload word in place of a box (written as a node of that type holding
//   only its span). `as=Type` writes the variant as a node of another type,
//   its keys taken from the record's fields of the same names, or from the
//   constants given as `as=Type(k=<json>,...)`; `as=null` writes null.
//   Options: absent (the tag of an absent value), extends (a sum whose
//   variants this one holds with the same tags), annotated (the keys that an
//   outermost pattern takes from the node around it, see hooks).
//
// Enumerations: enumeration(values, options) with lines
// `<value> <Name> <json>`, json being a JSON literal ("text", true), `-` when
// the value never reaches JSON, or `absent` for the value that encodes an
// absent field (written as null). Option header: the enumeration is declared
// by hand in that header (the generators only check its values). Bit sets:
// bitset(lines), `<bit> <Name> <json>`.
//
// Plain records: plain(size, align, header, fields) for a record that is no
// node (no span at 0, its own alignment), declared by hand in `header` with
// members named as the fields; the generators check its layout.

const node = (size, options, fields = '') =>
  typeof options === 'string' ? { form: 'node', size, fields: options }
                              : { form: 'node', size, ...options, fields };
const sum = (options, variants) => ({ form: 'sum', ...options, variants });
const union = (size, options, variants) => ({ form: 'union', size, ...options, variants });
const enumeration = (values, options = {}) => ({ form: 'enum', ...options, values });
const bitset = (bits, options = {}) => ({ form: 'bitset', ...options, bits });
const plain = (size, align, header, fields) => ({ form: 'plain', size, align, header, fields });
const opaque = () => ({ form: 'opaque' });

// The containers that hold the tree's values, described like the records:
// their layouts reach the raw-transfer buffer as much as the records' do.
// A `pointer` is a 64-bit address; every pointer into the buffer has the
// buffer's own high 32 bits (the buffer starts at a multiple of 2^32), so its
// low 32 bits are the offset in the buffer, and a word of 0 is never one.
//
//   cpp     the C++ type (`<T>`: a template over the element type)
//   absent  the value of an optional one that is absent
//   empty   the value of one that holds nothing (never followed)
//   source  (strings) where the data may lie: a string that points below the
//           source length is a slice of the source text itself, read from
//           the caller's own text when that text is ASCII (its UTF-8 and
//           UTF-16 offsets agree), else decoded from the bytes
export const containers = {
  str: { cpp: 'ArenaStr', size: 16, align: 8,
    absent: 'ptr = 0', empty: 'ptr = 1, len = 0', source: 'slice', fields: `
      0 ptr               pointer                # the UTF-8 bytes, without terminator
      8 len               u64` },
  vec: { cpp: 'ArenaVec<T>', size: 24, align: 8,
    absent: 'ptr = 0', empty: 'ptr = element alignment, len = 0, cap = 0', fields: `
      0 ptr               pointer                # the elements, each at its record size
      8 len               u32
     12 cap               u32
     16 arena             pointer                # the native Allocator: nothing for a reader` },
  box: { cpp: 'ArenaBox<T>', size: 8, align: 8, absent: 'ptr = 0', fields: `
      0 ptr               pointer` },
  // A sum's cell: the tag, seven zero bytes, the payload word (the address
  // of the variant's record, or the span of a `span` variant).
  cell: { size: 16, align: 8, fields: `
      0 tag               u8
      8 payload           u64` },
};

export const types = {
  // ------------------------------------------------- records of other headers
  SourceType: plain(3, 1, 'zyf_span/source_type.h', `
      0 language          Language
      1 module_kind       ModuleKind             # settled by the parser: never unambiguous in a tree
      2 variant           LanguageVariant`),
  Language: enumeration(`
      0 JavaScript        -
      1 TypeScript        -
      2 TypeScriptDefinition -`, { header: 'zyf_span/source_type.h' }),
  ModuleKind: enumeration(`
      0 Script            "script"
      1 Module            "module"
      2 Unambiguous       -`, { header: 'zyf_span/source_type.h' }),
  LanguageVariant: enumeration(`
      0 Standard          -
      1 Jsx               -`, { header: 'zyf_span/source_type.h' }),
  CommentRecord: plain(16, 4, 'zyf_ast/comment.h', `
      0 start             u32                    # the first byte of the opener
      4 end               u32                    # line comments: the terminator; blocks: after */
      8 attached_to       u32                    # the start of the token it leads, in UTF-8 bytes
     12 kind              CommentKind
     13 position          CommentPosition
     14 newlines          u8                     # bits: 1 a line break before it, 2 one after
     15 annotation        CommentAnnotation`),
  CommentKind: enumeration(`
      0 Line              "Line"
      1 SingleLineBlock   "Block"
      2 MultiLineBlock    "Block"`, { header: 'zyf_ast/comment.h' }),
  CommentPosition: enumeration(`
      0 Leading           -
      1 Trailing          -`, { header: 'zyf_ast/comment.h' }),
  CommentAnnotation: enumeration(`
      0 None              -
      1 Legal             -
      2 Jsdoc             -
      3 JsdocLegal        -
      4 Pure              -
      5 NoSideEffects     -
      6 Webpack           -
      7 Qelv              -
      8 CoverageIgnore    -`, { header: 'zyf_ast/comment.h' }),
  Pattern: opaque(),  // a parsed regular-expression pattern, only ever boxed

  // ------------------------------------------------------------------ program
  Program: node(128, { estree: 'Program', keys: {
      js: 'body:directives+body sourceType@source_type(sourceType) hashbang',
      ts: 'body:directives+body sourceType@source_type(sourceType) hashbang span@program_span' } }, `
      8 source_text       str                    nojson  # the whole source text
     24 comments          Vec<CommentRecord>     nojson  # every comment in source order
     48 hashbang          ?Hashbang
     72 directives        Vec<Directive>
     96 body              Vec<Statement>
    120 scope_id          id
    124 sourceType        SourceType             # module kind settled: never unambiguous`),
  Hashbang: node(24, { absent: 'value', keys: { both: 'value' } }, `
      8 value             str                    # after "#!", up to the line terminator`),
  Directive: node(72, { estree: 'ExpressionStatement', keys: { both: 'expression directive' } }, `
      8 expression        StringLiteral
     56 directive         str                    # the raw text between the quotes`),

  // ----------------------------------------------------------------- literals
  BooleanLiteral: node(16, { estree: 'Literal', keys: { both: 'value raw@boolean_raw' } }, `
      8 value             bool`),
  NullLiteral: node(8, { estree: 'Literal', keys: { both: 'value=null raw@null_raw' } }),
  NumericLiteral: node(40, { estree: 'Literal', keys: { both: 'value raw' } }, `
      8 value             f64
     16 raw               ?str                   unescaped
     32 base              NumberBase             nojson`),
  BigIntLiteral: node(48, { estree: 'Literal', keys: { both: 'value@bigint_value(value) raw bigint:value' } }, `
      8 value             str                    unescaped  # decimal digits, without the n
     24 raw               ?str                   unescaped
     40 base              BigintBase             nojson`),
  RegExpLiteral: node(56, { estree: 'Literal', keys: { both: 'value@regexp_value(pattern,flags) raw regex@regexp_regex' } }, `
      8 pattern           str                    # the source text between the slashes
     24 parsed_pattern    ?Box<Pattern>          nojson
     32 flags             RegExpFlags
     40 raw               ?str`),
  StringLiteral: node(48, { estree: 'Literal', absent: 'lone_surrogates = 2', keys: { both: 'value@string_value raw' } }, `
      8 value             str                    # cooked; lone surrogates encoded
     24 raw               ?str                   # with its quotes
     40 lone_surrogates   u8                     nojson  # 0 or 1; 2 marks an absent inline literal`),
  TemplateLiteral: node(56, { walk: 'quasis~expressions', keys: { both: 'quasis expressions' } }, `
      8 quasis            Vec<TemplateElement>   # always one more than expressions
     32 expressions       Vec<Expression>`),
  TemplateElement: node(48, { keys: {
      js: 'value@template_element_value tail',
      ts: 'value@template_element_value tail span@template_element_span' } }, `
      8 raw               str
     24 cooked            ?str                   # absent after an escape invalid in templates
     40 tail              bool
     41 lone_surrogates   bool                   nojson`),

  // -------------------------------------------------------------- identifiers
  IdentifierName: node(24, { estree: 'Identifier', absent: 'name', keys: {
      js: 'name',
      ts: 'decorators=[] name optional=false typeAnnotation=null' } }, `
      8 name              str                    unescaped`),
  IdentifierReference: node(32, { estree: 'Identifier', keys: {
      js: 'name',
      ts: 'decorators=[] name optional=false typeAnnotation=null' } }, `
      8 name              str                    unescaped
     24 reference_id      id`),
  BindingIdentifier: node(32, { estree: 'Identifier', absent: 'name', keys: {
      js: 'name',
      ts: 'decorators=[] name optional=false typeAnnotation=null' } }, `
      8 name              str                    unescaped
     24 symbol_id         id`),
  LabelIdentifier: node(24, { estree: 'Identifier', absent: 'name', keys: {
      js: 'name',
      ts: 'decorators=[] name optional=false typeAnnotation=null' } }, `
      8 name              str                    unescaped`),
  PrivateIdentifier: node(24, { keys: { both: 'name' } }, `
      8 name              str                    # without the #`),

  // -------------------------------------------------------------- expressions
  Expression: sum({ absent: 51 }, `
      0 BooleanLiteral
      1 NullLiteral
      2 NumericLiteral
      3 BigIntLiteral
      4 RegExpLiteral
      5 StringLiteral
      6 TemplateLiteral
      7 IdentifierReference
      8 MetaProperty
      9 Super
     10 ArrayExpression
     11 ArrowFunctionExpression
     12 AssignmentExpression
     13 AwaitExpression
     14 BinaryExpression
     15 CallExpression
     16 ChainExpression
     17 Class
     18 ConditionalExpression
     19 Function
     20 ImportExpression
     21 LogicalExpression
     22 NewExpression
     23 ObjectExpression
     24 ParenthesizedExpression
     25 SequenceExpression
     26 TaggedTemplateExpression
     27 ThisExpression
     28 UnaryExpression
     29 UpdateExpression
     30 YieldExpression
     31 PrivateInExpression
     32 JSXElement
     33 JSXFragment
     34 TSAsExpression
     35 TSSatisfiesExpression
     36 TSTypeAssertion
     37 TSNonNullExpression
     38 TSInstantiationExpression
     39 V8IntrinsicExpression
     48 ComputedMemberExpression
     49 StaticMemberExpression
     50 PrivateMemberExpression`),
  ArrayElement: sum({ extends: 'Expression' }, `
     64 SpreadElement
     65 Elision                         span as=null  # a hole`),
  CallArgument: sum({ extends: 'Expression' }, `
     64 SpreadElement`),
  PropertyKey: sum({ extends: 'Expression' }, `
     64 StaticIdentifier IdentifierName        # a non-computed key
     65 PrivateIdentifier`),
  ChainElement: sum({}, `
      0 CallExpression
      1 TSNonNullExpression
     48 ComputedMemberExpression
     49 StaticMemberExpression
     50 PrivateMemberExpression`),
  ObjectLiteralEntry: sum({}, `
      0 ObjectProperty
      1 SpreadElement`),

  ThisExpression: node(8, { keys: { both: '' } }),
  Super: node(8, { keys: { both: '' } }),
  ArrayExpression: node(32, { keys: { both: 'elements' } }, `
      8 elements          Vec<ArrayElement>`),
  ObjectExpression: node(32, { keys: { both: 'properties' } }, `
      8 properties        Vec<ObjectLiteralEntry>`),
  ObjectProperty: node(48, { estree: 'Property', walk: 'hook', keys: {
      js: 'kind key value method shorthand computed',
      ts: 'kind key value method shorthand computed optional=false' } }, `
      8 key               PropertyKey
     24 value             Expression
     40 kind              PropertyKind
     41 method            bool
     42 shorthand         bool
     43 computed          bool`),
  SpreadElement: node(24, { keys: { both: 'argument' } }, `
      8 argument          Expression`),
  MetaProperty: node(56, { keys: { both: 'meta property' } }, `
      8 meta              IdentifierName
     32 property          IdentifierName`),
  AssignmentExpression: node(48, { keys: { both: 'operator left right' } }, `
      8 left              AssignmentTarget
     24 right             Expression
     40 operator          AssignmentOperator`),
  AwaitExpression: node(24, { keys: { both: 'argument' } }, `
      8 argument          Expression`),
  BinaryExpression: node(48, { spine: 'left', keys: { both: 'left operator right' } }, `
      8 left              Expression
     24 right             Expression
     40 operator          BinaryOperator`),
  PrivateInExpression: node(48, { estree: 'BinaryExpression', keys: { both: 'left operator="in" right' } }, `
      8 left              PrivateIdentifier
     32 right             Expression`),
  LogicalExpression: node(48, { spine: 'left', keys: { both: 'left operator right' } }, `
      8 left              Expression
     24 right             Expression
     40 operator          LogicalOperator`),
  ConditionalExpression: node(56, { spine: 'alternate', keys: { both: 'test consequent alternate' } }, `
      8 test              Expression
     24 consequent        Expression
     40 alternate         Expression`),
  UnaryExpression: node(32, { keys: { both: 'operator argument prefix=true' } }, `
      8 argument          Expression
     24 operator          UnaryOperator`),
  UpdateExpression: node(32, { keys: { both: 'operator prefix argument' } }, `
      8 argument          SimpleAssignmentTarget
     24 operator          UpdateOperator
     25 prefix            bool`),
  YieldExpression: node(32, { keys: { both: 'delegate argument' } }, `
      8 argument          ?Expression
     24 delegate          bool`),
  SequenceExpression: node(32, { keys: { both: 'expressions' } }, `
      8 expressions       Vec<Expression>`),
  ParenthesizedExpression: node(24, { keys: { both: 'expression' } }, `
      8 expression        Expression             # kept only when parentheses are preserved`),
  CallExpression: node(64, { spine: 'callee', keys: {
      js: 'callee arguments optional',
      ts: 'callee typeArguments arguments optional' } }, `
      8 callee            Expression
     24 typeArguments     ?Box<TSTypeParameterInstantiation>
     32 arguments         Vec<CallArgument>
     56 optional          bool                   # ?.(
     57 pure              bool                   nojson  # a leading pure annotation`),
  NewExpression: node(64, { keys: {
      js: 'callee arguments',
      ts: 'callee typeArguments arguments' } }, `
      8 callee            Expression
     24 typeArguments     ?Box<TSTypeParameterInstantiation>
     32 arguments         Vec<CallArgument>
     56 pure              bool                   nojson`),
  ImportExpression: node(48, { keys: { both: 'source options phase' } }, `
      8 source            Expression
     24 options           ?Expression
     40 phase             ?ImportPhase`),
  TaggedTemplateExpression: node(88, { spine: 'tag', keys: {
      js: 'tag quasi',
      ts: 'tag typeArguments quasi' } }, `
      8 tag               Expression
     24 typeArguments     ?Box<TSTypeParameterInstantiation>
     32 quasi             TemplateLiteral`),
  ChainExpression: node(24, { keys: { both: 'expression' } }, `
      8 expression        ChainElement`),
  ComputedMemberExpression: node(48, { spine: 'object', estree: 'MemberExpression', keys: { both: 'object property optional computed=true' } }, `
      8 object            Expression
     24 property          Expression
     40 optional          bool`),
  StaticMemberExpression: node(56, { spine: 'object', estree: 'MemberExpression', keys: { both: 'object property optional computed=false' } }, `
      8 object            Expression
     24 property          IdentifierName
     48 optional          bool`),
  PrivateMemberExpression: node(56, { spine: 'object', estree: 'MemberExpression', aliases: ['PrivateFieldExpression'], keys: { both: 'object property optional computed=false' } }, `
      8 object            Expression
     24 property          PrivateIdentifier
     48 optional          bool`),
  V8IntrinsicExpression: node(56, { keys: { both: 'name arguments' } }, `
      8 name              IdentifierName         # the name after %
     32 arguments         Vec<CallArgument>`),
  TSAsExpression: node(40, { spine: 'expression', keys: { both: 'expression typeAnnotation' } }, `
      8 expression        Expression
     24 typeAnnotation    TSType`),
  TSSatisfiesExpression: node(40, { spine: 'expression', keys: { both: 'expression typeAnnotation' } }, `
      8 expression        Expression
     24 typeAnnotation    TSType`),
  TSTypeAssertion: node(40, { keys: { both: 'typeAnnotation expression' } }, `
      8 typeAnnotation    TSType
     24 expression        Expression`),
  TSNonNullExpression: node(24, { spine: 'expression', keys: { both: 'expression' } }, `
      8 expression        Expression`),
  TSInstantiationExpression: node(32, { spine: 'expression', keys: { both: 'expression typeArguments' } }, `
      8 expression        Expression
     24 typeArguments     Box<TSTypeParameterInstantiation>`),

  NumberBase: enumeration(`
      0 Float             -
      1 Decimal           -
      2 Binary            -
      3 Octal             -       # 0o and legacy octal
      4 Hex               -`),
  BigintBase: enumeration(`
      0 Decimal           -
      1 Binary            -
      2 Octal             -
      3 Hex               -`),
  RegExpFlags: bitset(`
      1 G                 "g"
      2 I                 "i"
      4 M                 "m"
      8 S                 "s"
     16 U                 "u"
     32 Y                 "y"
     64 D                 "d"
    128 V                 "v"`),
  PropertyKind: enumeration(`
      0 Init              "init"
      1 Get               "get"
      2 Set               "set"`),
  ImportPhase: enumeration(`
      0 Source            "source"
      1 Defer             "defer"
      2 Absent            absent`),
  AssignmentOperator: enumeration(`
      0 Assign            "="
      1 Addition          "+="
      2 Subtraction       "-="
      3 Multiplication    "*="
      4 Division          "/="
      5 Remainder         "%="
      6 Exponential       "**="
      7 ShiftLeft         "<<="
      8 ShiftRight        ">>="
      9 ShiftRightZeroFill ">>>="
     10 BitwiseOr         "|="
     11 BitwiseXor        "^="
     12 BitwiseAnd        "&="
     13 LogicalOr         "||="
     14 LogicalAnd        "&&="
     15 LogicalNullish    "??="`),
  BinaryOperator: enumeration(`
      0 Equality          "=="
      1 Inequality        "!="
      2 StrictEquality    "==="
      3 StrictInequality  "!=="
      4 LessThan          "<"
      5 LessEqualThan     "<="
      6 GreaterThan       ">"
      7 GreaterEqualThan  ">="
      8 Addition          "+"
      9 Subtraction       "-"
     10 Multiplication    "*"
     11 Division          "/"
     12 Remainder         "%"
     13 Exponential       "**"
     14 ShiftLeft         "<<"
     15 ShiftRight        ">>"
     16 ShiftRightZeroFill ">>>"
     17 BitwiseOr         "|"
     18 BitwiseXor        "^"
     19 BitwiseAnd        "&"
     20 In                "in"
     21 Instanceof        "instanceof"`),
  LogicalOperator: enumeration(`
      0 Or                "||"
      1 And               "&&"
      2 Coalesce          "??"`),
  UnaryOperator: enumeration(`
      0 UnaryPlus         "+"
      1 UnaryNegation     "-"
      2 LogicalNot        "!"
      3 BitwiseNot        "~"
      4 Typeof            "typeof"
      5 Void              "void"
      6 Delete            "delete"`),
  UpdateOperator: enumeration(`
      0 Increment         "++"
      1 Decrement         "--"`),

  // --------------------------------------------------------------- statements
  Statement: sum({ absent: 70, extends: 'Declaration' }, `
      0 BlockStatement
      1 BreakStatement
      2 ContinueStatement
      3 DebuggerStatement
      4 DoWhileStatement
      5 EmptyStatement
      6 ExpressionStatement
      7 ForInStatement
      8 ForOfStatement
      9 ForStatement
     10 IfStatement
     11 LabeledStatement
     12 ReturnStatement
     13 SwitchStatement
     14 ThrowStatement
     15 TryStatement
     16 WhileStatement
     17 WithStatement
     64 ImportDeclaration
     65 ExportAllDeclaration
     66 ExportDefaultDeclaration
     67 ExportNamedDeclaration
     68 TSExportAssignment
     69 TSNamespaceExportDeclaration`),
  Declaration: sum({ absent: 31 }, `
     32 VariableDeclaration
     33 Function
     34 Class
     35 TSTypeAliasDeclaration
     36 TSInterfaceDeclaration
     37 TSEnumDeclaration
     38 TSModuleDeclaration
     39 TSGlobalDeclaration                    # written as a TSModuleDeclaration of kind "global"
     40 TSImportEqualsDeclaration`),
  ForInit: sum({ absent: 65, extends: 'Expression' }, `
     64 VariableDeclaration`),
  ForInOfLeft: sum({ extends: 'AssignmentTarget' }, `
     16 VariableDeclaration`),

  BlockStatement: node(40, { keys: { both: 'body' } }, `
      8 body              Vec<Statement>
     32 scope_id          id`),
  BreakStatement: node(32, { keys: { both: 'label' } }, `
      8 label             ?LabelIdentifier`),
  ContinueStatement: node(32, { keys: { both: 'label' } }, `
      8 label             ?LabelIdentifier`),
  DebuggerStatement: node(8, { keys: { both: '' } }),
  EmptyStatement: node(8, { keys: { both: '' } }),
  DoWhileStatement: node(40, { keys: { both: 'body test' } }, `
      8 body              Statement
     24 test              Expression`),
  WhileStatement: node(40, { keys: { both: 'test body' } }, `
      8 test              Expression
     24 body              Statement`),
  ExpressionStatement: node(24, { keys: {
      js: 'expression',
      ts: 'expression directive=null' } }, `
      8 expression        Expression`),
  ForInStatement: node(64, { keys: { both: 'left right body' } }, `
      8 left              ForInOfLeft
     24 right             Expression
     40 body              Statement
     56 scope_id          id`),
  ForOfStatement: node(64, { keys: { both: 'await left right body' } }, `
      8 left              ForInOfLeft
     24 right             Expression
     40 body              Statement
     56 scope_id          id
     60 await             bool`),
  ForStatement: node(80, { keys: { both: 'init test update body' } }, `
      8 init              ?ForInit
     24 test              ?Expression
     40 update            ?Expression
     56 body              Statement
     72 scope_id          id`),
  IfStatement: node(56, { spine: 'alternate', keys: { both: 'test consequent alternate' } }, `
      8 test              Expression
     24 consequent        Statement
     40 alternate         ?Statement`),
  LabeledStatement: node(48, { keys: { both: 'label body' } }, `
      8 label             LabelIdentifier
     32 body              Statement`),
  ReturnStatement: node(24, { keys: { both: 'argument' } }, `
      8 argument          ?Expression`),
  ThrowStatement: node(24, { keys: { both: 'argument' } }, `
      8 argument          Expression`),
  SwitchStatement: node(56, { keys: { both: 'discriminant cases' } }, `
      8 discriminant      Expression
     24 cases             Vec<SwitchCase>
     48 scope_id          id`),
  SwitchCase: node(48, { keys: { both: 'test consequent' } }, `
      8 test              ?Expression            # absent for the default clause
     24 consequent        Vec<Statement>`),
  TryStatement: node(32, { keys: { both: 'block handler finalizer' } }, `
      8 block             Box<BlockStatement>
     16 handler           ?Box<CatchClause>
     24 finalizer         ?Box<BlockStatement>`),
  CatchClause: node(56, { keys: { both: 'param@catch_parameter(param) body' } }, `
      8 param             ?CatchParameter
     40 body              Box<BlockStatement>
     48 scope_id          id`),
  CatchParameter: node(32, { estree: null, absent: 'pattern' }, `
      8 pattern           BindingPattern
     24 typeAnnotation    ?Box<TSTypeAnnotation>`),
  WithStatement: node(48, { keys: { both: 'object body' } }, `
      8 object            Expression
     24 body              Statement
     40 scope_id          id`),

  VariableDeclaration: node(40, { keys: {
      js: 'kind declarations',
      ts: 'kind declarations declare' } }, `
      8 declarations      Vec<VariableDeclarator>
     32 kind              VariableDeclarationKind
     33 declare           bool`),
  VariableDeclarator: node(56, { keys: {
      js: 'id@annotated_pattern(id,typeAnnotation) init',
      ts: 'id@annotated_pattern(id,typeAnnotation) init definite' } }, `
      8 id                BindingPattern
     24 typeAnnotation    ?Box<TSTypeAnnotation>
     32 init              ?Expression
     48 kind              VariableDeclarationKind nojson  # a copy of the declaration's
     49 definite          bool`),
  VariableDeclarationKind: enumeration(`
      0 Var               "var"
      1 Let               "let"
      2 Const             "const"
      3 Using             "using"
      4 AwaitUsing        "await using"`),

  // ------------------------------------------------------ module declarations
  ImportDeclaration: node(96, { keys: {
      js: 'specifiers source phase attributes:attributes.with_entries',
      ts: 'specifiers source phase attributes:attributes.with_entries importKind' } }, `
      8 specifiers        ?Vec<ImportDeclarationSpecifier>  # absent without an import clause
     32 source            StringLiteral
     80 attributes        ?Box<WithClause>
     88 phase             ?ImportPhase
     89 importKind        ImportOrExportKind`),
  ImportDeclarationSpecifier: sum({}, `
      0 ImportSpecifier
      1 ImportDefaultSpecifier
      2 ImportNamespaceSpecifier`),
  ImportSpecifier: node(104, { walk: 'hook', keys: {
      js: 'imported local',
      ts: 'imported local importKind' } }, `
      8 imported          ModuleExportName
     64 local             BindingIdentifier
     96 importKind        ImportOrExportKind`),
  ImportDefaultSpecifier: node(40, { keys: { both: 'local' } }, `
      8 local             BindingIdentifier`),
  ImportNamespaceSpecifier: node(40, { keys: { both: 'local' } }, `
      8 local             BindingIdentifier`),
  WithClause: node(40, { estree: null }, `
      8 with_entries      Vec<ImportAttribute>
     32 keyword           WithClauseKeyword`),
  ImportAttribute: node(112, { keys: { both: 'key value' } }, `
      8 key               ImportAttributeKey
     64 value             StringLiteral`),
  ImportAttributeKey: union(56, {}, `
      0 Identifier IdentifierName
      1 StringLiteral`),
  ExportAllDeclaration: node(128, { keys: {
      js: 'exported source attributes:attributes.with_entries',
      ts: 'exported source attributes:attributes.with_entries exportKind' } }, `
      8 exported          ?ModuleExportName
     64 source            StringLiteral
    112 attributes        ?Box<WithClause>
    120 exportKind        ImportOrExportKind`),
  ExportDefaultDeclaration: node(24, { walk: 'hook', keys: {
      js: 'declaration',
      ts: 'declaration exportKind="value"' } }, `
      8 declaration       ExportDefaultValue`),
  ExportDefaultValue: sum({ extends: 'Expression' }, `
     64 FunctionDeclaration Function
     65 ClassDeclaration Class
     66 TSInterfaceDeclaration`),
  ExportNamedDeclaration: node(112, { walk: 'hook', keys: {
      js: 'declaration specifiers source attributes:attributes.with_entries',
      ts: 'declaration specifiers source exportKind attributes:attributes.with_entries' } }, `
      8 declaration       ?Declaration
     24 specifiers        Vec<ExportSpecifier>
     48 source            ?StringLiteral
     96 attributes        ?Box<WithClause>
    104 exportKind        ImportOrExportKind`),
  ExportSpecifier: node(128, { walk: 'hook', keys: {
      js: 'local exported',
      ts: 'local exported exportKind' } }, `
      8 local             ModuleExportName
     64 exported          ModuleExportName
    120 exportKind        ImportOrExportKind`),
  TSExportAssignment: node(24, { keys: { both: 'expression' } }, `
      8 expression        Expression`),
  TSNamespaceExportDeclaration: node(32, { keys: { both: 'id' } }, `
      8 id                IdentifierName`),
  ModuleExportName: union(56, { absent: 3 }, `
      0 IdentifierName
      1 IdentifierReference
      2 StringLiteral`),
  ImportOrExportKind: enumeration(`
      0 Value             "value"
      1 Type              "type"`),
  WithClauseKeyword: enumeration(`
      0 With              "with"
      1 Assert            "assert"`),

  // ----------------------------------------------------------------- functions
  Function: node(96, { estree: '@type', keys: {
      js: 'id generator async params:params.items+params.rest body expression=false',
      ts: 'id generator async declare typeParameters params:this_param+params.items+params.rest returnType body expression=false' } }, `
      8 id                ?BindingIdentifier
     40 typeParameters    ?Box<TSTypeParameterDeclaration>
     48 this_param        ?Box<TSThisParameter>
     56 params            Box<FormalParameters>
     64 returnType        ?Box<TSTypeAnnotation>
     72 body              ?Box<FunctionBody>     # absent for overloads and ambient declarations
     80 scope_id          id
     84 type              FunctionType           selects-type
     85 generator         bool
     86 async             bool
     87 declare           bool
     88 pure              bool                   nojson  # a no-side-effects annotation
     89 parenthesized     bool                   nojson  # a function expression alone in parentheses`),
  FunctionType: enumeration(`
      0 FunctionDeclaration "FunctionDeclaration"
      1 FunctionExpression "FunctionExpression"
      2 TSDeclareFunction "TSDeclareFunction"
      3 TSEmptyBodyFunctionExpression "TSEmptyBodyFunctionExpression"`),
  ArrowFunctionExpression: node(48, { keys: {
      js: 'expression async params:params.items+params.rest body@arrow_function_body id=null generator=false',
      ts: 'expression async typeParameters params:params.items+params.rest returnType body@arrow_function_body id=null generator=false' } }, `
      8 typeParameters    ?Box<TSTypeParameterDeclaration>
     16 params            Box<FormalParameters>
     24 returnType        ?Box<TSTypeAnnotation>
     32 body              Box<FunctionBody>
     40 scope_id          id
     44 expression        bool                   # a concise body: one ExpressionStatement
     45 async             bool
     46 pure              bool                   nojson
     47 parenthesized     bool                   nojson`),
  FunctionBody: node(56, { estree: 'BlockStatement', keys: { both: 'body:directives+statements' } }, `
      8 directives        Vec<Directive>
     32 statements        Vec<Statement>`),
  TSThisParameter: node(24, { estree: 'Identifier', walk: '-this_span typeAnnotation', keys: {
      both: 'decorators=[] name="this" optional=false typeAnnotation' } }, `
      8 this_span         Span                   nojson  # the this keyword
     16 typeAnnotation    ?Box<TSTypeAnnotation>`),
  FormalParameters: node(48, { estree: null, walk: '-span' }, `
      8 items             Vec<FormalParameter>
     32 rest              ?Box<FormalParameterRest>
     40 kind              FormalParameterKind    nojson`),
  FormalParameterKind: enumeration(`
      0 FormalParameter   -       # plain function declarations and expressions
      1 UniqueFormalParameters -  # methods, getters, setters, constructors
      2 ArrowFormalParameters -
      3 Signature         -       # TypeScript signatures and function types`),
  FormalParameter: node(72, { estree: null, hook: 'formal_parameter' }, `
      8 decorators        Vec<Decorator>
     32 pattern           BindingPattern
     48 typeAnnotation    ?Box<TSTypeAnnotation>
     56 initializer       ?Box<Expression>       # a boxed cell: the default value
     64 optional          bool
     65 accessibility     ?Accessibility
     66 readonly          bool
     67 override          bool`),
  FormalParameterRest: node(40, { estree: 'RestElement', walk: '-span', keys: {
      js: 'argument:rest.argument span@rest_parameter_span',
      ts: 'decorators=[] argument:rest.argument optional=false typeAnnotation value=null span@rest_parameter_span' } }, `
      8 rest              BindingRestElement
     32 typeAnnotation    ?Box<TSTypeAnnotation>`),
  Decorator: node(24, { keys: { both: 'expression' } }, `
      8 expression        Expression`),
  Accessibility: enumeration(`
      0 Private           "private"
      1 Protected         "protected"
      2 Public            "public"
      3 Absent            absent`),

  // ------------------------------------------------------------------ classes
  Class: node(136, { estree: '@type', keys: {
      js: 'decorators id superClass body',
      ts: 'decorators id typeParameters superClass superTypeArguments implements body abstract declare' } }, `
      8 decorators        Vec<Decorator>
     32 id                ?BindingIdentifier
     64 typeParameters    ?Box<TSTypeParameterDeclaration>
     72 superClass        ?Expression
     88 superTypeArguments ?Box<TSTypeParameterInstantiation>
     96 implements        Vec<TSClassImplements>
    120 body              Box<ClassBody>
    128 scope_id          id
    132 type              ClassType              selects-type
    133 abstract          bool
    134 declare           bool`),
  ClassType: enumeration(`
      0 ClassDeclaration  "ClassDeclaration"
      1 ClassExpression   "ClassExpression"`),
  ClassBody: node(32, { keys: { both: 'body' } }, `
      8 body              Vec<ClassElement>`),
  ClassElement: sum({}, `
      0 StaticBlock
      1 MethodDefinition
      2 PropertyDefinition
      3 AccessorProperty
      4 TSIndexSignature`),
  StaticBlock: node(40, { keys: { both: 'body' } }, `
      8 body              Vec<Statement>
     32 scope_id          id`),
  MethodDefinition: node(64, { estree: '@type', keys: {
      js: 'decorators key value kind computed static',
      ts: 'decorators key value kind computed static override optional accessibility' } }, `
      8 decorators        Vec<Decorator>
     32 key               PropertyKey
     48 value             Box<Function>
     56 type              MethodDefinitionType   selects-type
     57 kind              MethodDefinitionKind
     58 computed          bool
     59 static            bool
     60 override          bool
     61 optional          bool
     62 accessibility     ?Accessibility`),
  MethodDefinitionType: enumeration(`
      0 MethodDefinition  "MethodDefinition"
      1 TSAbstractMethodDefinition "TSAbstractMethodDefinition"`),
  MethodDefinitionKind: enumeration(`
      0 Constructor       "constructor"
      1 Method            "method"
      2 Get               "get"
      3 Set               "set"`),
  PropertyDefinition: node(88, { estree: '@type', keys: {
      js: 'decorators key value computed static',
      ts: 'decorators key typeAnnotation value computed static declare override optional definite readonly accessibility' } }, `
      8 decorators        Vec<Decorator>
     32 key               PropertyKey
     48 typeAnnotation    ?Box<TSTypeAnnotation>
     56 value             ?Expression
     72 type              PropertyDefinitionType selects-type
     73 computed          bool
     74 static            bool
     75 declare           bool
     76 override          bool
     77 optional          bool
     78 definite          bool
     79 readonly          bool
     80 accessibility     ?Accessibility`),
  PropertyDefinitionType: enumeration(`
      0 PropertyDefinition "PropertyDefinition"
      1 TSAbstractPropertyDefinition "TSAbstractPropertyDefinition"`),
  AccessorProperty: node(80, { estree: '@type', keys: {
      js: 'decorators key value computed static',
      ts: 'decorators key typeAnnotation value computed static override definite accessibility declare=false optional=false readonly=false' } }, `
      8 decorators        Vec<Decorator>
     32 key               PropertyKey
     48 typeAnnotation    ?Box<TSTypeAnnotation>
     56 value             ?Expression
     72 type              AccessorPropertyType   selects-type
     73 computed          bool
     74 static            bool
     75 override          bool
     76 definite          bool
     77 accessibility     ?Accessibility`),
  AccessorPropertyType: enumeration(`
      0 AccessorProperty  "AccessorProperty"
      1 TSAbstractAccessorProperty "TSAbstractAccessorProperty"`),

  // ---------------------------------------------------------- binding patterns
  BindingPattern: sum({ absent: 4, annotated: 'decorators optional typeAnnotation' }, `
      0 BindingIdentifier
      1 ObjectPattern
      2 ArrayPattern
      3 AssignmentPattern`),
  ObjectPattern: node(40, { keys: {
      js: 'properties:properties+rest',
      ts: 'decorators=[] properties:properties+rest optional=false typeAnnotation=null' } }, `
      8 properties        Vec<BindingProperty>
     32 rest              ?Box<BindingRestElement>`),
  BindingProperty: node(48, { estree: 'Property', walk: 'hook', keys: {
      js: 'kind="init" key value method=false shorthand computed',
      ts: 'kind="init" key value method=false shorthand computed optional=false' } }, `
      8 key               PropertyKey
     24 value             BindingPattern
     40 shorthand         bool
     41 computed          bool`),
  ArrayPattern: node(40, { keys: {
      js: 'elements:elements+rest',
      ts: 'decorators=[] elements:elements+rest optional=false typeAnnotation=null' } }, `
      8 elements          Vec<?BindingPattern>   # a hole holds the absent tag
     32 rest              ?Box<BindingRestElement>`),
  AssignmentPattern: node(40, { keys: {
      js: 'left right',
      ts: 'decorators=[] left right optional=false typeAnnotation=null' } }, `
      8 left              BindingPattern
     24 right             Expression`),
  BindingRestElement: node(24, { estree: 'RestElement', keys: {
      js: 'argument',
      ts: 'decorators=[] argument optional=false typeAnnotation=null value=null' } }, `
      8 argument          BindingPattern`),

  // -------------------------------------------------------- assignment targets
  SimpleAssignmentTarget: sum({}, `
      0 IdentifierReference
      1 TSAsExpression
      2 TSSatisfiesExpression
      3 TSNonNullExpression
      4 TSTypeAssertion
      5 CallExpression                         # f() = 1 in sloppy scripts
     48 ComputedMemberExpression
     49 StaticMemberExpression
     50 PrivateMemberExpression`),
  AssignmentTarget: sum({ extends: 'SimpleAssignmentTarget' }, `
      8 ArrayAssignmentTarget
      9 ObjectAssignmentTarget`),
  AssignmentElement: sum({ absent: 51, extends: 'AssignmentTarget' }, `
     16 AssignmentTargetWithDefault`),
  AssignmentProperty: sum({}, `
      0 AssignmentPropertyShorthand
      1 AssignmentPropertyKeyed`),
  ArrayAssignmentTarget: node(40, { estree: 'ArrayPattern', keys: {
      js: 'elements:elements+rest',
      ts: 'decorators=[] elements:elements+rest optional=false typeAnnotation=null' } }, `
      8 elements          Vec<?AssignmentElement>  # a hole holds the absent tag
     32 rest              ?Box<AssignmentTargetRest>`),
  ObjectAssignmentTarget: node(40, { estree: 'ObjectPattern', keys: {
      js: 'properties:properties+rest',
      ts: 'decorators=[] properties:properties+rest optional=false typeAnnotation=null' } }, `
      8 properties        Vec<AssignmentProperty>
     32 rest              ?Box<AssignmentTargetRest>`),
  AssignmentTargetRest: node(24, { estree: 'RestElement', keys: {
      js: 'argument',
      ts: 'decorators=[] argument optional=false typeAnnotation=null value=null' } }, `
      8 argument          AssignmentTarget`),
  AssignmentTargetWithDefault: node(40, { estree: 'AssignmentPattern', keys: {
      js: 'left right',
      ts: 'decorators=[] left right optional=false typeAnnotation=null' } }, `
      8 left              AssignmentTarget
     24 right             Expression`),
  AssignmentPropertyShorthand: node(56, { estree: 'Property', keys: {
      js: 'kind="init" key:binding value@shorthand_property_value method=false shorthand=true computed=false',
      ts: 'kind="init" key:binding value@shorthand_property_value method=false shorthand=true computed=false optional=false' } }, `
      8 binding           IdentifierReference
     40 init              ?Expression`),
  AssignmentPropertyKeyed: node(48, { estree: 'Property', keys: {
      js: 'kind="init" key value method=false shorthand=false computed',
      ts: 'kind="init" key value method=false shorthand=false computed optional=false' } }, `
      8 key               PropertyKey
     24 value             AssignmentElement
     40 computed          bool`),

  // ---------------------------------------------------------------------- JSX
  JSXElement: node(48, { keys: { both: 'openingElement children closingElement' } }, `
      8 openingElement    Box<JSXOpeningElement>
     16 children          Vec<JSXChild>
     40 closingElement    ?Box<JSXClosingElement>  # absent when self-closing`),
  JSXOpeningElement: node(56, { parent: 'JSXElement', keys: {
      js: 'name attributes selfClosing@absent(^closingElement)',
      ts: 'name typeArguments attributes selfClosing@absent(^closingElement)' } }, `
      8 name              JSXElementName
     24 typeArguments     ?Box<TSTypeParameterInstantiation>
     32 attributes        Vec<JSXAttributeItem>`),
  JSXClosingElement: node(24, { keys: { both: 'name' } }, `
      8 name              JSXElementName`),
  JSXFragment: node(48, { keys: { both: 'openingFragment children closingFragment' } }, `
      8 openingFragment   JSXOpeningFragment
     16 children          Vec<JSXChild>
     40 closingFragment   JSXClosingFragment`),
  JSXOpeningFragment: node(8, { keys: {
      js: 'attributes=[] selfClosing=false',
      ts: '' } }),
  JSXClosingFragment: node(8, { keys: { both: '' } }),
  JSXElementName: sum({}, `
      0 JSXIdentifier
      1 IdentifierReference as=JSXIdentifier
      2 JSXNamespacedName
      3 JSXMemberExpression
      4 ThisExpression as=JSXIdentifier(name="this")`),
  JSXIdentifier: node(24, { keys: { both: 'name' } }, `
      8 name              str                    unescaped`),
  JSXNamespacedName: node(56, { keys: { both: 'namespace name' } }, `
      8 namespace         JSXIdentifier
     32 name              JSXIdentifier`),
  JSXMemberExpression: node(48, { spine: 'object', keys: { both: 'object property' } }, `
      8 object            JSXMemberExpressionObject
     24 property          JSXIdentifier`),
  JSXMemberExpressionObject: sum({}, `
      0 IdentifierReference as=JSXIdentifier
      1 JSXMemberExpression
      2 ThisExpression as=JSXIdentifier(name="this")`),
  JSXAttributeItem: sum({}, `
      0 JSXAttribute
      1 JSXSpreadAttribute`),
  JSXAttribute: node(40, { keys: { both: 'name value' } }, `
      8 name              JSXAttributeName
     24 value             ?JSXAttributeValue`),
  JSXAttributeName: sum({}, `
      0 JSXIdentifier
      1 JSXNamespacedName`),
  JSXAttributeValue: sum({ absent: 4 }, `
      0 StringLiteral
      1 JSXExpressionContainer
      2 JSXElement
      3 JSXFragment`),
  JSXSpreadAttribute: node(24, { keys: { both: 'argument' } }, `
      8 argument          Expression`),
  JSXChild: sum({}, `
      0 JSXText
      1 JSXElement
      2 JSXFragment
      3 JSXExpressionContainer
      4 JSXSpreadChild`),
  JSXText: node(40, { keys: { both: 'value raw' } }, `
      8 value             str                    # as written
     24 raw               ?str`),
  JSXExpressionContainer: node(24, { keys: { both: 'expression' } }, `
      8 expression        JSXExpression`),
  JSXExpression: sum({ extends: 'Expression' }, `
     64 JSXEmptyExpression              span   # the inside of the empty braces`),
  JSXSpreadChild: node(24, { keys: { both: 'expression' } }, `
      8 expression        Expression`),

  // ----------------------------------------------------------- TypeScript types
  TSType: sum({ absent: 38 }, `
      0 TSAnyKeyword
      1 TSBigIntKeyword
      2 TSBooleanKeyword
      3 TSIntrinsicKeyword
      4 TSNeverKeyword
      5 TSNullKeyword
      6 TSNumberKeyword
      7 TSObjectKeyword
      8 TSStringKeyword
      9 TSSymbolKeyword
     10 TSThisType
     11 TSUndefinedKeyword
     12 TSUnknownKeyword
     13 TSVoidKeyword
     14 TSArrayType
     15 TSConditionalType
     16 TSConstructorType
     17 TSFunctionType
     18 TSImportType
     19 TSIndexedAccessType
     20 TSInferType
     21 TSIntersectionType
     22 TSLiteralType
     23 TSMappedType
     24 TSNamedTupleMember
     26 TSTemplateLiteralType
     27 TSTupleType
     28 TSTypeLiteral
     29 TSTypeOperator
     30 TSTypePredicate
     31 TSTypeQuery
     32 TSTypeReference
     33 TSUnionType
     34 TSParenthesizedType
     35 TSJSDocNullableType
     36 TSJSDocNonNullableType
     37 TSJSDocUnknownType`),
  TSTupleElement: sum({ extends: 'TSType' }, `
     64 TSOptionalType
     65 TSRestType`),

  TSAnyKeyword: node(8, { keys: { both: '' } }),
  TSBigIntKeyword: node(8, { keys: { both: '' } }),
  TSBooleanKeyword: node(8, { keys: { both: '' } }),
  TSIntrinsicKeyword: node(8, { keys: { both: '' } }),
  TSNeverKeyword: node(8, { keys: { both: '' } }),
  TSNullKeyword: node(8, { keys: { both: '' } }),
  TSNumberKeyword: node(8, { keys: { both: '' } }),
  TSObjectKeyword: node(8, { keys: { both: '' } }),
  TSStringKeyword: node(8, { keys: { both: '' } }),
  TSSymbolKeyword: node(8, { keys: { both: '' } }),
  TSThisType: node(8, { keys: { both: '' } }),
  TSUndefinedKeyword: node(8, { keys: { both: '' } }),
  TSUnknownKeyword: node(8, { keys: { both: '' } }),
  TSVoidKeyword: node(8, { keys: { both: '' } }),
  TSJSDocUnknownType: node(8, { keys: { both: '' } }),
  TSArrayType: node(24, { spine: 'elementType', keys: { both: 'elementType' } }, `
      8 elementType       TSType`),
  TSConditionalType: node(80, { keys: { both: 'checkType extendsType trueType falseType' } }, `
      8 checkType         TSType
     24 extendsType       TSType
     40 trueType          TSType
     56 falseType         TSType
     72 scope_id          id`),
  TSConstructorType: node(40, { keys: {
      both: 'abstract typeParameters params:params.items+params.rest returnType' } }, `
      8 typeParameters    ?Box<TSTypeParameterDeclaration>
     16 params            Box<FormalParameters>
     24 returnType        Box<TSTypeAnnotation>
     32 scope_id          id
     36 abstract          bool`),
  TSFunctionType: node(48, { keys: {
      both: 'typeParameters params:this_param+params.items+params.rest returnType' } }, `
      8 typeParameters    ?Box<TSTypeParameterDeclaration>
     16 this_param        ?Box<TSThisParameter>
     24 params            Box<FormalParameters>
     32 returnType        Box<TSTypeAnnotation>
     40 scope_id          id`),
  TSImportType: node(88, { keys: { both: 'source options qualifier typeArguments' } }, `
      8 source            StringLiteral
     56 options           ?Box<ObjectExpression>
     64 qualifier         ?TSImportTypeQualifier
     80 typeArguments     ?Box<TSTypeParameterInstantiation>`),
  TSIndexedAccessType: node(40, { spine: 'objectType', keys: { both: 'objectType indexType' } }, `
      8 objectType        TSType
     24 indexType         TSType`),
  TSInferType: node(16, { keys: { both: 'typeParameter' } }, `
      8 typeParameter     Box<TSTypeParameter>`),
  TSIntersectionType: node(32, { keys: { both: 'types' } }, `
      8 types             Vec<TSType>`),
  TSUnionType: node(32, { keys: { both: 'types' } }, `
      8 types             Vec<TSType>`),
  TSLiteralType: node(24, { keys: { both: 'literal' } }, `
      8 literal           TSLiteral`),
  TSMappedType: node(56, { keys: {
      both: 'key:typeParameter.name constraint:typeParameter.constraint nameType typeAnnotation optional@mapped_type_optional(optional) readonly' } }, `
      8 typeParameter     Box<TSTypeParameter>   # written as key and constraint
     16 nameType          ?TSType
     32 typeAnnotation    ?TSType
     48 scope_id          id
     52 optional          ?MappedTypeModifier
     53 readonly          ?MappedTypeModifier`),
  TSNamedTupleMember: node(56, { keys: { both: 'label elementType optional' } }, `
      8 label             IdentifierName
     32 elementType       TSTupleElement
     48 optional          bool`),
  TSOptionalType: node(24, { keys: { both: 'typeAnnotation' } }, `
      8 typeAnnotation    TSType`),
  TSRestType: node(24, { keys: { both: 'typeAnnotation' } }, `
      8 typeAnnotation    TSType`),
  TSParenthesizedType: node(24, { keys: { both: 'typeAnnotation' } }, `
      8 typeAnnotation    TSType`),
  TSTemplateLiteralType: node(56, { walk: 'quasis~types', keys: { both: 'quasis types' } }, `
      8 quasis            Vec<TemplateElement>
     32 types             Vec<TSType>`),
  TSTupleType: node(32, { keys: { both: 'elementTypes' } }, `
      8 elementTypes      Vec<TSTupleElement>`),
  TSTypeLiteral: node(32, { keys: { both: 'members' } }, `
      8 members           Vec<TSSignature>`),
  TSTypeOperator: node(32, { keys: { both: 'operator typeAnnotation' } }, `
      8 typeAnnotation    TSType
     24 operator          TSTypeOperatorKind`),
  TSTypePredicate: node(40, { keys: { both: 'parameterName asserts typeAnnotation' } }, `
      8 parameterName     TSTypePredicateName
     24 typeAnnotation    ?Box<TSTypeAnnotation>
     32 asserts           bool`),
  TSTypeQuery: node(32, { keys: { both: 'exprName typeArguments' } }, `
      8 exprName          TSTypeQueryExprName
     24 typeArguments     ?Box<TSTypeParameterInstantiation>`),
  TSTypeReference: node(32, { keys: { both: 'typeName typeArguments' } }, `
      8 typeName          TSTypeName
     24 typeArguments     ?Box<TSTypeParameterInstantiation>`),
  TSJSDocNullableType: node(32, { spine: 'typeAnnotation', keys: { both: 'typeAnnotation postfix' } }, `
      8 typeAnnotation    TSType
     24 postfix           bool`),
  TSJSDocNonNullableType: node(32, { spine: 'typeAnnotation', keys: { both: 'typeAnnotation postfix' } }, `
      8 typeAnnotation    TSType
     24 postfix           bool`),
  TSTypeOperatorKind: enumeration(`
      0 Keyof             "keyof"
      1 Unique            "unique"
      2 Readonly          "readonly"`),
  MappedTypeModifier: enumeration(`
      0 True              true    # a modifier without sign
      1 Plus              "+"
      2 Minus             "-"
      3 Absent            absent`, { aliases: ['TSMappedTypeModifier'] }),

  TSTypeName: sum({}, `
      0 IdentifierReference
      1 TSQualifiedName
      2 ThisExpression`),
  TSQualifiedName: node(48, { spine: 'left', keys: { both: 'left right' } }, `
      8 left              TSTypeName
     24 right             IdentifierName`),
  TSTypeQueryExprName: sum({ extends: 'TSTypeName' }, `
      3 TSImportType`),
  TSImportTypeQualifier: sum({ absent: 2 }, `
      0 IdentifierName
      1 TSImportTypeQualifiedName`),
  TSImportTypeQualifiedName: node(48, { spine: 'left', estree: 'TSQualifiedName', keys: { both: 'left right' } }, `
      8 left              TSImportTypeQualifier
     24 right             IdentifierName`),
  TSTypePredicateName: sum({}, `
      0 Identifier IdentifierName
      1 This TSThisType               span   # the this keyword`),
  TSLiteral: sum({ aliases: ['TSLiteralValue'] }, `
      0 BooleanLiteral
      1 NumericLiteral
      2 BigIntLiteral
      3 StringLiteral
      4 TemplateLiteral
      5 UnaryExpression`),

  // ---------------------------------- type parameters, arguments, annotations
  TSTypeAnnotation: node(24, { keys: { both: 'typeAnnotation' } }, `
      8 typeAnnotation    TSType`),
  TSTypeParameterDeclaration: node(32, { keys: { both: 'params' } }, `
      8 params            Vec<TSTypeParameter>`),
  TSTypeParameter: node(80, { keys: { both: 'name constraint default in out const' } }, `
      8 name              BindingIdentifier
     40 constraint        ?TSType
     56 default           ?TSType
     72 in                bool
     73 out               bool
     74 const             bool`),
  TSTypeParameterInstantiation: node(32, { keys: { both: 'params' } }, `
      8 params            Vec<TSType>`),
  TSClassImplements: node(32, { keys: {
      both: 'expression@implements_expression(expression) typeArguments' } }, `
      8 expression        TSTypeName
     24 typeArguments     ?Box<TSTypeParameterInstantiation>`),

  // --------------------------------------------------------------- signatures
  TSSignature: sum({}, `
      0 TSIndexSignature
      1 TSPropertySignature
      2 TSCallSignatureDeclaration
      3 TSConstructSignatureDeclaration
      4 TSMethodSignature`),
  TSIndexSignature: node(48, { keys: {
      both: 'parameters typeAnnotation readonly static accessibility=null' } }, `
      8 parameters        Vec<TSIndexSignatureParameter>
     32 typeAnnotation    Box<TSTypeAnnotation>
     40 readonly          bool
     41 static            bool`),
  TSIndexSignatureParameter: node(32, { estree: 'Identifier', keys: {
      both: 'decorators=[] name optional=false typeAnnotation' } }, `
      8 name              str                    unescaped
     24 typeAnnotation    Box<TSTypeAnnotation>`),
  TSPropertySignature: node(40, { keys: {
      both: 'computed optional readonly key typeAnnotation accessibility=null static=false' } }, `
      8 key               PropertyKey
     24 typeAnnotation    ?Box<TSTypeAnnotation>
     32 computed          bool
     33 optional          bool
     34 readonly          bool`),
  TSCallSignatureDeclaration: node(48, { keys: {
      both: 'typeParameters params:this_param+params.items+params.rest returnType' } }, `
      8 typeParameters    ?Box<TSTypeParameterDeclaration>
     16 this_param        ?Box<TSThisParameter>
     24 params            Box<FormalParameters>
     32 returnType        ?Box<TSTypeAnnotation>
     40 scope_id          id`),
  TSConstructSignatureDeclaration: node(40, { keys: {
      both: 'typeParameters params:params.items+params.rest returnType' } }, `
      8 typeParameters    ?Box<TSTypeParameterDeclaration>
     16 params            Box<FormalParameters>
     24 returnType        ?Box<TSTypeAnnotation>
     32 scope_id          id`),
  TSMethodSignature: node(64, { keys: {
      both: 'key computed optional kind typeParameters params:this_param+params.items+params.rest returnType accessibility=null readonly=false static=false' } }, `
      8 key               PropertyKey
     24 typeParameters    ?Box<TSTypeParameterDeclaration>
     32 this_param        ?Box<TSThisParameter>
     40 params            Box<FormalParameters>
     48 returnType        ?Box<TSTypeAnnotation>
     56 scope_id          id
     60 computed          bool
     61 optional          bool
     62 kind              TSMethodSignatureKind`),
  TSMethodSignatureKind: enumeration(`
      0 Method            "method"
      1 Get               "get"
      2 Set               "set"`),

  // ---------------------------------------------------- TypeScript declarations
  TSTypeAliasDeclaration: node(72, { keys: { both: 'id typeParameters typeAnnotation declare' } }, `
      8 id                BindingIdentifier
     40 typeParameters    ?Box<TSTypeParameterDeclaration>
     48 typeAnnotation    TSType
     64 scope_id          id
     68 declare           bool`),
  TSInterfaceDeclaration: node(88, { keys: { both: 'id typeParameters extends body declare' } }, `
      8 id                BindingIdentifier
     40 typeParameters    ?Box<TSTypeParameterDeclaration>
     48 extends           Vec<TSInterfaceHeritage>
     72 body              Box<TSInterfaceBody>
     80 scope_id          id
     84 declare           bool`),
  TSInterfaceHeritage: node(32, { keys: { both: 'expression typeArguments' } }, `
      8 expression        Expression
     24 typeArguments     ?Box<TSTypeParameterInstantiation>`),
  TSInterfaceBody: node(32, { keys: { both: 'body' } }, `
      8 body              Vec<TSSignature>`),
  TSEnumDeclaration: node(80, { keys: { both: 'id body const declare' } }, `
      8 id                BindingIdentifier
     40 body              TSEnumBody
     72 scope_id          id
     76 const             bool
     77 declare           bool`),
  TSEnumBody: node(32, { keys: { both: 'members' } }, `
      8 members           Vec<TSEnumMember>`),
  TSEnumMember: node(40, { keys: { both: 'id initializer computed@enum_member_computed(id)' } }, `
      8 id                TSEnumMemberName
     24 initializer       ?Expression`),
  TSEnumMemberName: sum({}, `
      0 Identifier IdentifierName              # written as an Identifier
      1 String StringLiteral
      2 ComputedString StringLiteral           # ['a']: the member is written computed
      3 TemplateString TemplateLiteral         # a template without substitutions, in brackets`),
  TSModuleDeclaration: node(88, { hook: 'module_declaration' }, `
      8 id                TSModuleDeclarationName
     64 body              ?TSModuleBody
     80 scope_id          id
     84 kind              TSModuleDeclarationKind
     85 declare           bool`),
  TSModuleDeclarationName: union(56, {}, `
      0 Identifier BindingIdentifier
      1 StringLiteral`),
  TSModuleDeclarationKind: enumeration(`
      0 Module            "module"
      1 Namespace         "namespace"`),
  TSModuleBody: sum({ absent: 2 }, `
      0 TSModuleDeclaration                    # the next part of a dotted name
      1 TSModuleBlock`),
  TSModuleBlock: node(56, { keys: { both: 'body:directives+body' } }, `
      8 directives        Vec<Directive>
     32 body              Vec<Statement>`),
  TSGlobalDeclaration: node(80, { estree: 'TSModuleDeclaration', keys: {
      both: 'id@global_identifier(global_span) body kind="global" declare global=true' } }, `
      8 global_span       Span                   # the global keyword
     16 body              TSModuleBlock
     72 scope_id          id
     76 declare           bool`),
  TSImportEqualsDeclaration: node(64, { keys: { both: 'id moduleReference importKind' } }, `
      8 id                BindingIdentifier
     40 moduleReference   TSModuleReference
     56 importKind        ImportOrExportKind`),
  TSModuleReference: sum({ extends: 'TSTypeName' }, `
      3 TSExternalModuleReference              # require("...")`),
  TSExternalModuleReference: node(56, { keys: { both: 'expression' } }, `
      8 expression        StringLiteral`),
};

// The hooks of the ESTree projection: the pieces of the JSON shape that no
// key list can say. Each is written once in C++ (lib/zyf_estree/hooks*.cpp)
// and once in JavaScript for the reader of the raw-transfer buffer
// (napi/parser/raw/hooks.mjs), whose generator refuses a hook missing there.
// `flavoured`: the hook differs between the js and the ts flavour; `leaf`:
// what it writes holds no node, so no literal below it records a fix.
export const hooks = {
  source_type: { leaf: true, doc: '"script" or "module"; an unambiguous kind is a broken invariant' },
  program_span: { flavoured: true, doc: 'ts: start at the first directive, else the first statement (a decorated exported class from its first decorator), else at the end' },
  null_raw: { leaf: true, doc: '"null", or null when the span is 0..0' },
  boolean_raw: { leaf: true, doc: '"true" or "false" after the value, or null when the span is 0..0' },
  bigint_value: { doc: 'the BigInt of the decimal digits; JSON cannot carry it: null, and the path of the Literal recorded in "fixes"' },
  regexp_value: { doc: 'the RegExp of pattern and flags (null when this engine rejects it); JSON cannot carry it: null, and the path of the Literal recorded in "fixes"' },
  regexp_regex: { doc: '{"pattern": escaped pattern, "flags": the set flags in the order dgimsuvy}' },
  string_value: { leaf: true, doc: 'the value escaped; with lone_surrogates, U+FFFD and four hex digits is the escape \\uXXXX and U+FFFD fffd is U+FFFD' },
  template_element_value: { leaf: true, doc: '{"raw": escaped raw, "cooked": cooked as a string value, or null}' },
  template_element_span: { flavoured: true, doc: 'ts: start - 1 (never below 0), end + 2, or end + 1 for the tail' },
  annotated_pattern: { flavoured: true, doc: 'the outermost pattern of a declarator: span merged with the annotation; ts: the annotated keys from the declarator (decorators [], optional false, its typeAnnotation)' },
  catch_parameter: { flavoured: true, doc: 'null, or the pattern as binding_pattern with the parameter\'s annotation' },
  formal_parameter: { flavoured: true, doc: 'js: the pattern, or AssignmentPattern {left, right} over the parameter; ts: TSParameterProperty, the annotated pattern, or AssignmentPattern with the decorators' },
  rest_parameter_span: { doc: 'the rest element\'s span merged with the annotation\'s' },
  arrow_function_body: { flavoured: true, doc: 'the expression of a concise body, else the body as a BlockStatement' },
  shorthand_property_value: { flavoured: true, doc: 'the identifier, or AssignmentPattern {left identifier, right init} with the property\'s span' },
  implements_expression: { flavoured: true, doc: 'a type name as an expression: Identifier, MemberExpression (computed and optional false) or ThisExpression' },
  mapped_type_optional: { leaf: true, doc: 'the modifier of a mapped type\'s `?`: true, "+" or "-", and false when absent (an absent readonly is null)' },
  enum_member_computed: { leaf: true, doc: 'true when the member\'s name is written in brackets (a ComputedString or a TemplateString), else false' },
  global_identifier: { flavoured: true, leaf: true, doc: 'the Identifier named "global" over the keyword\'s span, in the identifier shape of the flavour' },
  module_declaration: { flavoured: true, doc: 'TSModuleDeclaration {id, body, kind, declare, global: false} of the outermost declaration of a dotted name a.b.c, folded: id is the Identifier (or string Literal) of a single name, else the TSQualifiedName of every part nested to the left, each spanning the first part\'s start to its last part\'s end; body is the innermost declaration\'s TSModuleBlock, and the key is left out when it has none; kind, declare and the span are the outermost\'s' },
};

// The nodes the parser returns while it unwinds after a fatal error. Each
// entry: [type, variant (for a sum), field choices]. A placeholder has span
// (0, 0) everywhere, empty strings and lists, zero id cells, absent optional
// fields, and for a required cell the placeholder of that sum or the variant
// named here (by field path).
export const placeholders = [
  ['Expression', 'NullLiteral'],
  ['Statement', 'DebuggerStatement'],
  ['Declaration', 'VariableDeclaration'],
  ['SimpleAssignmentTarget', 'IdentifierReference'],
  ['AssignmentProperty', 'AssignmentPropertyShorthand'],
  ['TSType', 'TSAnyKeyword'],
  ['Function', null],
  ['ClassElement', 'StaticBlock'],
  ['ObjectProperty', null, { key: 'NullLiteral', value: 'NullLiteral' }],
  ['BindingProperty', null, { key: 'NullLiteral', value: 'BindingIdentifier' }],
  ['JSXElementName', 'ThisExpression'],
  ['JSXMemberExpression', null, { object: 'ThisExpression' }],
  ['JSXAttributeValue', 'JSXExpressionContainer', { expression: 'JSXEmptyExpression' }],
  ['TSEnumMemberName', 'Identifier'],
  ['TSIndexSignature', null],
  ['TSIndexSignatureParameter', null],
  ['TSTypeParameterInstantiation', null],
  ['IdentifierReference', null],
  ['BindingIdentifier', null],
  ['IdentifierName', null],
  ['LabelIdentifier', null],
  ['BindingPattern', 'BindingIdentifier'],
  ['ArrayAssignmentTarget', null],
  ['ObjectAssignmentTarget', null],
  ['ImportAttribute', null, { key: 'Identifier' }],
];
