// The hooks of the ESTree projection for the reader of the raw-transfer
// buffer: the pieces of the JSON shape that no key list can say, each the
// counterpart of the C++ hook of the same name (lib/zyf_estree/hooks*.cpp).
// A hook takes the positions of its arguments (or of its node) and returns
// the value of its key; a span hook returns { start, end }.
import {
  readBindingPatternAnnotatedJs,
  readBindingPatternAnnotatedTs,
  readBindingIdentifierJs,
  readBindingIdentifierTs,
  readBindingPatternJs,
  readDecoratorTs,
  readExpressionJs,
  readExpressionTs,
  readFunctionBodyJs,
  readFunctionBodyTs,
  readIdentifierNameJs,
  readIdentifierNameTs,
  readIdentifierReferenceJs,
  readIdentifierReferenceTs,
  readThisExpressionJs,
  readThisExpressionTs,
  readTSModuleBlockJs,
  readTSModuleBlockTs,
  readTSModuleDeclarationNameJs,
  readTSModuleDeclarationNameTs,
  readTSTypeAnnotationTs,
} from "../generated/raw_tree.mjs";
import { BITSETS, ENUM_JSON, FIELDS, RECORDS, SUMS, TAGS } from "../generated/raw_layout.mjs";
import { readStr, u32, u8, withLoneSurrogates } from "./buffer.mjs";

const SOURCE_TYPE = FIELDS.SourceType;
const PROGRAM = FIELDS.Program;
const EXPORT_DEFAULT = FIELDS.ExportDefaultDeclaration;
const EXPORT_NAMED = FIELDS.ExportNamedDeclaration;
const CLASS = FIELDS.Class;
const BIGINT = FIELDS.BigIntLiteral;
const NULL_LITERAL = FIELDS.NullLiteral;
const BOOLEAN = FIELDS.BooleanLiteral;
const REGEXP = FIELDS.RegExpLiteral;
const STRING = FIELDS.StringLiteral;
const TEMPLATE_ELEMENT = FIELDS.TemplateElement;
const CATCH_PARAMETER = FIELDS.CatchParameter;
const PARAMETER = FIELDS.FormalParameter;
const REST = FIELDS.FormalParameterRest;
const ARROW = FIELDS.ArrowFunctionExpression;
const BODY = FIELDS.FunctionBody;
const EXPRESSION_STATEMENT = FIELDS.ExpressionStatement;
const SHORTHAND = FIELDS.AssignmentPropertyShorthand;
const QUALIFIED_NAME = FIELDS.TSQualifiedName;
const MODULE_DECLARATION = FIELDS.TSModuleDeclaration;
const DECORATOR_SIZE = RECORDS.Decorator.size;
const ACCESSIBILITY = ENUM_JSON.Accessibility;
const ACCESSIBILITY_ABSENT = ACCESSIBILITY.indexOf(null);
const EXPRESSION_ABSENT = SUMS.Expression.absent;
const PATTERN_ABSENT = SUMS.BindingPattern.absent;
const MODULE_BODY_ABSENT = SUMS.TSModuleBody.absent;

// ------------------------------------------------------------------ words

const isNull = (pos) => (u32[pos >> 2] | u32[(pos >> 2) + 1]) === 0;
// The record a box or a cell's payload points at.
const pointee = (pos) => u32[pos >> 2];
const cellRecord = (pos) => u32[(pos >> 2) + 2];
const spanStart = (record) => u32[record >> 2];
const spanEnd = (record) => u32[(record >> 2) + 1];
// A vector's elements: the first one's position and their count.
const listStart = (pos) => u32[pos >> 2];
const listLength = (pos) => u32[(pos >> 2) + 2];

function merged(start, end, annotation) {
  if (isNull(annotation)) return { start, end };
  const a = pointee(annotation);
  return { start: Math.min(start, spanStart(a)), end: Math.max(end, spanEnd(a)) };
}

function decoratorsTs(pos) {
  const list = [];
  const start = listStart(pos);
  const end = start + listLength(pos) * DECORATOR_SIZE;
  for (let at = start; at < end; at += DECORATOR_SIZE) list.push(readDecoratorTs(at));
  return list;
}

// ---------------------------------------------------------------- program

export function sourceType(pos) {
  switch (u8[pos + SOURCE_TYPE.module_kind]) {
    case 0: return "script";
    case 1: return "module";
    default: throw new Error("the program's module kind is still unambiguous");
  }
}

// The class of `export default @d class {}` or `export @d class {}`, whose
// decorators lie before the statement's own span; 0 for any other.
function exportedClass(statement) {
  const tag = u8[statement];
  const record = cellRecord(statement);
  if (tag === TAGS.Statement.ExportDefaultDeclaration) {
    const value = record + EXPORT_DEFAULT.declaration;
    if (u8[value] === TAGS.ExportDefaultValue.ClassDeclaration) return cellRecord(value);
  } else if (tag === TAGS.Statement.ExportNamedDeclaration) {
    const declaration = record + EXPORT_NAMED.declaration;
    if (u8[declaration] === TAGS.Declaration.Class) return cellRecord(declaration);
  }
  return 0;
}

export function programSpanTs(pos) {
  // The program starts at its first token: the first directive, else the
  // first statement (or a decorator before it), else at its end.
  const end = spanEnd(pos);
  let start = end;
  const directives = pos + PROGRAM.directives;
  const body = pos + PROGRAM.body;
  if (listLength(directives) !== 0) {
    start = spanStart(listStart(directives));
  } else if (listLength(body) !== 0) {
    const first = listStart(body);
    start = spanStart(cellRecord(first));
    const c = exportedClass(first);
    if (c !== 0 && listLength(c + CLASS.decorators) !== 0) {
      start = Math.min(start, spanStart(listStart(c + CLASS.decorators)));
    }
  }
  return { start, end };
}

// --------------------------------------------------------------- literals

// A literal made while the parser unwinds has the span 0..0 and no text.
const isPlaceholder = (pos) => spanStart(pos) === 0 && spanEnd(pos) === 0;

export function nullRaw(pos) {
  return isPlaceholder(pos + NULL_LITERAL.span) ? null : "null";
}

export function booleanRaw(pos) {
  if (isPlaceholder(pos + BOOLEAN.span)) return null;
  return u8[pos + BOOLEAN.value] !== 0 ? "true" : "false";
}

export function bigintValue(value) {
  return BigInt(readStr(value));
}

// The flags of every flags byte, in one fixed order whatever the source's:
// the letters sorted.
const FLAG_TEXTS = Array.from({ length: 256 }, (_, byte) =>
  Object.values(BITSETS.RegExpFlags).filter((f) => (byte & f.bit) !== 0).map((f) => f.json).sort().join(""));

export function regexpValue(pattern, flags) {
  // The pattern may use syntax this engine does not know.
  try {
    return new RegExp(readStr(pattern), FLAG_TEXTS[u8[flags]]);
  } catch {
    return null;
  }
}

export function regexpRegex(pos) {
  return { pattern: readStr(pos + REGEXP.pattern), flags: FLAG_TEXTS[u8[pos + REGEXP.flags]] };
}

export function stringValue(pos) {
  const value = readStr(pos + STRING.value);
  return u8[pos + STRING.lone_surrogates] === 1 ? withLoneSurrogates(value) : value;
}

export function templateElementValue(pos) {
  const cooked = pos + TEMPLATE_ELEMENT.cooked;
  let value = null;
  if (!isNull(cooked)) {
    value = readStr(cooked);
    if (u8[pos + TEMPLATE_ELEMENT.lone_surrogates] !== 0) value = withLoneSurrogates(value);
  }
  return { raw: readStr(pos + TEMPLATE_ELEMENT.raw), cooked: value };
}

export function templateElementSpanTs(pos) {
  // The ts flavour covers the delimiters: the backtick or `}` before, and
  // `${` (or the closing backtick of the tail) after.
  const start = spanStart(pos);
  const tail = u8[pos + TEMPLATE_ELEMENT.tail] !== 0;
  return { start: start === 0 ? 0 : start - 1, end: spanEnd(pos) + (tail ? 1 : 2) };
}

// --------------------------------------------------------------- patterns

// What an outermost pattern takes from the node around it: its span widened
// over the annotation, no decorators, the annotation, not optional.
function outerOf(pattern, annotation, ts) {
  const record = cellRecord(pattern);
  const { start, end } = merged(spanStart(record), spanEnd(record), annotation);
  const typeAnnotation = ts && !isNull(annotation) ? readTSTypeAnnotationTs(pointee(annotation)) : null;
  return { start, end, decorators: [], optional: false, typeAnnotation };
}

export function annotatedPatternJs(id, typeAnnotation) {
  return readBindingPatternAnnotatedJs(id, outerOf(id, typeAnnotation, false));
}

export function annotatedPatternTs(id, typeAnnotation) {
  return readBindingPatternAnnotatedTs(id, outerOf(id, typeAnnotation, true));
}

export function catchParameterJs(param) {
  if (u8[param + CATCH_PARAMETER.pattern] === PATTERN_ABSENT) return null;
  return annotatedPatternJs(param + CATCH_PARAMETER.pattern, param + CATCH_PARAMETER.typeAnnotation);
}

export function catchParameterTs(param) {
  if (u8[param + CATCH_PARAMETER.pattern] === PATTERN_ABSENT) return null;
  return annotatedPatternTs(param + CATCH_PARAMETER.pattern, param + CATCH_PARAMETER.typeAnnotation);
}

// {type: "AssignmentPattern", [ts: decorators,] left, right, [ts: optional,
// typeAnnotation null,] span}.
function assignmentPattern(ts, decorators, left, right, optional, start, end) {
  if (!ts) return { type: "AssignmentPattern", left, right: readExpressionJs(right), start, end };
  return {
    type: "AssignmentPattern", decorators, left, right: readExpressionTs(right), optional,
    typeAnnotation: null, start, end,
  };
}

export function formalParameterJs(pos) {
  // Decorators, modifiers, the annotation and `?` are not written; the
  // pattern keeps its own span.
  const pattern = pos + PARAMETER.pattern;
  const initializer = pos + PARAMETER.initializer;
  if (isNull(initializer)) return readBindingPatternJs(pattern);
  return assignmentPattern(false, null, readBindingPatternJs(pattern), pointee(initializer), false,
    spanStart(pos), spanEnd(pos));
}

export function formalParameterTs(pos) {
  const pattern = pos + PARAMETER.pattern;
  const patternRecord = cellRecord(pattern);
  const patternStart = spanStart(patternRecord);
  const patternEnd = spanEnd(patternRecord);
  const annotation = pos + PARAMETER.typeAnnotation;
  const hasAnnotation = !isNull(annotation);
  const initializer = pos + PARAMETER.initializer;
  const optional = u8[pos + PARAMETER.optional] !== 0;
  const readonly = u8[pos + PARAMETER.readonly] !== 0;
  const override = u8[pos + PARAMETER.override] !== 0;
  const accessibility = u8[pos + PARAMETER.accessibility];
  const typeAnnotation = hasAnnotation ? readTSTypeAnnotationTs(pointee(annotation)) : null;
  const property = accessibility !== ACCESSIBILITY_ABSENT || readonly || override;
  if (!property) {
    if (isNull(initializer)) {
      // The pattern carries the decorators, the annotation and `?`; an
      // optional parameter spans the whole parameter.
      const span = optional ? { start: spanStart(pos), end: spanEnd(pos) } : merged(patternStart, patternEnd, annotation);
      return readBindingPatternAnnotatedTs(pattern, {
        start: span.start, end: span.end, decorators: decoratorsTs(pos + PARAMETER.decorators), optional, typeAnnotation,
      });
    }
    const span = merged(patternStart, patternEnd, annotation);
    const left = readBindingPatternAnnotatedTs(pattern, {
      start: span.start, end: span.end, decorators: [], optional: false, typeAnnotation,
    });
    return assignmentPattern(true, decoratorsTs(pos + PARAMETER.decorators), left, pointee(initializer), optional,
      spanStart(pos), spanEnd(pos));
  }

  // A parameter property: TSParameterProperty around the inner parameter.
  const decorators = decoratorsTs(pos + PARAMETER.decorators);
  const annotatedEnd = hasAnnotation ? spanEnd(pointee(annotation)) : patternEnd;
  let parameter;
  if (!isNull(initializer)) {
    const left = readBindingPatternAnnotatedTs(pattern, {
      start: patternStart, end: annotatedEnd, decorators: [], optional: false, typeAnnotation,
    });
    // Ends where the parameter ends, so that a default in parentheses keeps
    // its `)` when parentheses are not preserved.
    parameter = assignmentPattern(true, [], left, pointee(initializer), false, patternStart, spanEnd(pos));
  } else {
    const span = optional ? { start: patternStart, end: hasAnnotation ? annotatedEnd : spanEnd(pos) }
      : merged(patternStart, patternEnd, annotation);
    parameter = readBindingPatternAnnotatedTs(pattern, {
      start: span.start, end: span.end, decorators: [], optional, typeAnnotation,
    });
  }
  return {
    type: "TSParameterProperty",
    accessibility: ACCESSIBILITY[accessibility],
    decorators,
    override,
    parameter,
    readonly,
    static: false,
    start: spanStart(pos),
    end: spanEnd(pos),
  };
}

export function restParameterSpan(pos) {
  const rest = pos + REST.rest;
  return merged(spanStart(rest), spanEnd(rest), pos + REST.typeAnnotation);
}

// ---------------------------------------------------- functions and others

// The expression of a concise body (one ExpressionStatement), else 0.
function conciseBody(pos) {
  if (u8[pos + ARROW.expression] === 0) return 0;
  const statements = pointee(pos + ARROW.body) + BODY.statements;
  if (listLength(statements) === 0) throw new Error("an arrow function with a concise body holds no statement");
  const first = listStart(statements);
  if (u8[first] !== TAGS.Statement.ExpressionStatement) return 0;
  return cellRecord(first) + EXPRESSION_STATEMENT.expression;
}

export function arrowFunctionBodyJs(pos) {
  const expression = conciseBody(pos);
  return expression !== 0 ? readExpressionJs(expression) : readFunctionBodyJs(pointee(pos + ARROW.body));
}

export function arrowFunctionBodyTs(pos) {
  const expression = conciseBody(pos);
  return expression !== 0 ? readExpressionTs(expression) : readFunctionBodyTs(pointee(pos + ARROW.body));
}

// `{a = 1} = x`: a default makes an AssignmentPattern over the whole property.
export function shorthandPropertyValueJs(pos) {
  const identifier = readIdentifierReferenceJs(pos + SHORTHAND.binding);
  const init = pos + SHORTHAND.init;
  if (u8[init] === EXPRESSION_ABSENT) return identifier;
  return assignmentPattern(false, null, identifier, init, false, spanStart(pos), spanEnd(pos));
}

export function shorthandPropertyValueTs(pos) {
  const identifier = readIdentifierReferenceTs(pos + SHORTHAND.binding);
  const init = pos + SHORTHAND.init;
  if (u8[init] === EXPRESSION_ABSENT) return identifier;
  return assignmentPattern(true, [], identifier, init, false, spanStart(pos), spanEnd(pos));
}

// A type name as the expression it reads as: `A.B.C` is nested
// MemberExpressions, `this` a ThisExpression. A qualified name nests to the
// left, as long as the name is: its parts are read in a loop.
function implementsExpression(pos, ts) {
  const names = [];
  let at = pos;
  while (u8[at] === TAGS.TSTypeName.TSQualifiedName) {
    names.push(cellRecord(at));
    at = cellRecord(at) + QUALIFIED_NAME.left;
  }
  const record = cellRecord(at);
  let expression;
  switch (u8[at]) {
    case TAGS.TSTypeName.IdentifierReference:
      expression = ts ? readIdentifierReferenceTs(record) : readIdentifierReferenceJs(record);
      break;
    case TAGS.TSTypeName.ThisExpression:
      expression = ts ? readThisExpressionTs(record) : readThisExpressionJs(record);
      break;
    default:
      throw new Error("TSTypeName holds a tag that no variant uses");
  }
  for (let i = names.length - 1; i >= 0; i--) {
    const name = names[i];
    expression = {
      type: "MemberExpression",
      object: expression,
      property: ts ? readIdentifierNameTs(name + QUALIFIED_NAME.right) : readIdentifierNameJs(name + QUALIFIED_NAME.right),
      optional: false,
      computed: false,
      start: spanStart(name),
      end: spanEnd(name),
    };
  }
  return expression;
}

export function implementsExpressionJs(pos) {
  return implementsExpression(pos, false);
}

export function implementsExpressionTs(pos) {
  return implementsExpression(pos, true);
}

// --------------------------------------------------------------- TypeScript

export function mappedTypeOptional(pos) {
  // Unlike `readonly`, an absent `?` reads as false, not null.
  return ENUM_JSON.MappedTypeModifier[u8[pos]] ?? false;
}

export function enumMemberComputed(pos) {
  const tag = u8[pos];
  return tag === TAGS.TSEnumMemberName.ComputedString || tag === TAGS.TSEnumMemberName.TemplateString;
}

// `declare global {}`: the keyword read as an Identifier named "global".
export function globalIdentifierJs(pos) {
  return { type: "Identifier", name: "global", start: spanStart(pos), end: spanEnd(pos) };
}

export function globalIdentifierTs(pos) {
  return {
    type: "Identifier", decorators: [], name: "global", optional: false, typeAnnotation: null,
    start: spanStart(pos), end: spanEnd(pos),
  };
}

// `namespace a.b.c {}` is held as three declarations, each the body of the
// one before; the tree shows one, named by the whole chain: a TSQualifiedName
// of the parts nested to the left, each spanning the first part's start to
// its last part's end, and the innermost block as body. Without a body
// (`declare module "m";`) the key is left out.
function moduleDeclaration(pos, ts) {
  const readIdentifier = ts ? readBindingIdentifierTs : readBindingIdentifierJs;
  const name = pos + MODULE_DECLARATION.id;
  let body = pos + MODULE_DECLARATION.body;
  let id;
  if (u8[body] === TAGS.TSModuleBody.TSModuleDeclaration) {
    // The identifier of a declaration in a chain, never a string.
    const identifier = (declaration) => {
      if (u8[declaration] !== TAGS.TSModuleDeclarationName.Identifier) throw new Error("a dotted module name holds a string");
      return declaration + 8;
    };
    const parts = [identifier(name)];
    while (u8[body] === TAGS.TSModuleBody.TSModuleDeclaration) {
      const inner = cellRecord(body);
      parts.push(identifier(inner + MODULE_DECLARATION.id));
      body = inner + MODULE_DECLARATION.body;
    }
    id = readIdentifier(parts[0]);
    for (let i = 1; i < parts.length; i++) {
      id = { type: "TSQualifiedName", left: id, right: readIdentifier(parts[i]), start: spanStart(parts[0]), end: spanEnd(parts[i]) };
    }
  } else {
    id = ts ? readTSModuleDeclarationNameTs(name) : readTSModuleDeclarationNameJs(name);
  }
  const node = { type: "TSModuleDeclaration", id };
  if (u8[body] !== MODULE_BODY_ABSENT) node.body = ts ? readTSModuleBlockTs(cellRecord(body)) : readTSModuleBlockJs(cellRecord(body));
  node.kind = ENUM_JSON.TSModuleDeclarationKind[u8[pos + MODULE_DECLARATION.kind]];
  node.declare = u8[pos + MODULE_DECLARATION.declare] !== 0;
  node.global = false;
  node.start = spanStart(pos);
  node.end = spanEnd(pos);
  return node;
}

export function moduleDeclarationJs(pos) {
  return moduleDeclaration(pos, false);
}

export function moduleDeclarationTs(pos) {
  return moduleDeclaration(pos, true);
}
