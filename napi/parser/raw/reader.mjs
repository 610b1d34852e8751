// The reader of a raw-transfer buffer that parseRawSync or parseRaw has
// filled: the tree, comments, module record and errors as the plain objects
// of the JSON road (parseSync's program with its fixes applied, comments,
// module and errors).
//
// The buffer: a Uint8Array of RAW_BUFFER_SIZE bytes whose first byte lies
// at a multiple of 2^32 (getBufferOffset finds one in a larger buffer); the
// metadata at its end says where the result record lies and which flavour
// the tree is read in.
import { CONTAINERS, ENUM_JSON, FIELDS, RECORDS } from "../generated/raw_layout.mjs";
import { readDeferred, readProgramJs, readProgramTs, resetDepth, setReadIds } from "../generated/raw_tree.mjs";
import { readStr, readText, setBuffer, u32, u8 } from "./buffer.mjs";

export const RAW_BUFFER_SIZE = 0x7FFFFFE0;
export const BUFFER_ALIGN = 2 ** 32;
const RESULT_OFFSET_AT = 0x7FFFFFD8;
const FLAVOUR_AT = 0x7FFFFFDC;

// The records around the tree, as the addon lays them out (offsets in
// bytes from each record's start).
const RESULT = { program: 0, comments: 128, module: 152, errors: 256 };
const MODULE = { staticImports: 0, staticExports: 24, dynamicImports: 48, importMetas: 72, hasModuleSyntax: 96 };
const STATIC_IMPORT = { size: 56, statementSpan: 0, specifierSpan: 8, specifier: 16, entries: 32 };
const STATIC_EXPORT = { size: 32, statementSpan: 0, entries: 8 };
const IMPORT_ENTRY = { size: 96, importNameKind: 32, importNameSpan: 40, importName: 48, localNameSpan: 64, localName: 72, isType: 88 };
const EXPORT_ENTRY = {
  size: 144, span: 0, moduleRequestSpan: 16, moduleRequest: 24, importNameKind: 40, importNameSpan: 48, importName: 56,
  exportNameKind: 72, exportNameSpan: 80, exportName: 88, localNameKind: 104, localNameSpan: 112, localName: 120, isType: 136,
};
const DYNAMIC_IMPORT = { size: 16, span: 0, moduleRequest: 8 };
const ERROR = { size: 80, message: 0, labels: 16, help: 40, codeframe: 56, severity: 72 };
const LABEL = { size: 24, start: 0, end: 4, text: 8 };

const IMPORT_NAME_KINDS = ["Name", "NamespaceObject", "Default"];
const EXPORT_IMPORT_NAME_KINDS = ["Name", "All", "AllButDefault", "None"];
const EXPORT_NAME_KINDS = ["Name", "Default", "None"];
const SEVERITIES = ["Error", "Warning", "Advice"];

const VEC_PTR = CONTAINERS.vec.words.ptr.offset;
const VEC_LEN = CONTAINERS.vec.words.len.offset;
const STR_PTR = CONTAINERS.str.words.ptr.offset;
const COMMENT = FIELDS.CommentRecord;
const COMMENT_SIZE = RECORDS.CommentRecord.size;
const COMMENT_KINDS = ENUM_JSON.CommentKind;

const listStart = (pos) => u32[(pos + VEC_PTR) >> 2];
const listLength = (pos) => u32[(pos + VEC_LEN) >> 2];
const isAbsent = (pos) => (u32[(pos + STR_PTR) >> 2] | u32[((pos + STR_PTR) >> 2) + 1]) === 0;
const readOptionalStr = (pos) => (isAbsent(pos) ? null : readStr(pos));

function list(pos, size, read) {
  const items = [];
  const start = listStart(pos);
  const end = start + listLength(pos) * size;
  for (let at = start; at < end; at += size) items.push(read(at));
  return items;
}

// `{ start, end }`, or with a value first.
const span = (pos) => ({ start: u32[pos >> 2], end: u32[(pos >> 2) + 1] });
const valueSpan = (value, pos) => ({ value, start: u32[pos >> 2], end: u32[(pos >> 2) + 1] });

// An importName, exportName or localName: its kind, and its name and span
// when the kind has them.
function name(kind, pos, text, hasName, hasSpan) {
  return {
    kind,
    name: hasName ? readStr(pos + text) : null,
    start: hasSpan ? u32[pos >> 2] : null,
    end: hasSpan ? u32[(pos >> 2) + 1] : null,
  };
}

function readImportEntry(pos) {
  const kind = u8[pos + IMPORT_ENTRY.importNameKind];
  const at = pos + IMPORT_ENTRY.importNameSpan;
  return {
    importName: name(IMPORT_NAME_KINDS[kind], at, IMPORT_ENTRY.importName - IMPORT_ENTRY.importNameSpan, kind === 0, kind !== 1),
    localName: valueSpan(readStr(pos + IMPORT_ENTRY.localName), pos + IMPORT_ENTRY.localNameSpan),
    isType: u8[pos + IMPORT_ENTRY.isType] !== 0,
  };
}

function readStaticImport(pos) {
  const statement = span(pos + STATIC_IMPORT.statementSpan);
  return {
    start: statement.start,
    end: statement.end,
    moduleRequest: valueSpan(readStr(pos + STATIC_IMPORT.specifier), pos + STATIC_IMPORT.specifierSpan),
    entries: list(pos + STATIC_IMPORT.entries, IMPORT_ENTRY.size, readImportEntry),
  };
}

function readExportEntry(pos) {
  const E = EXPORT_ENTRY;
  const importKind = u8[pos + E.importNameKind];
  const exportKind = u8[pos + E.exportNameKind];
  const localKind = u8[pos + E.localNameKind];
  const request = pos + E.moduleRequest;
  const own = span(pos + E.span);
  return {
    start: own.start,
    end: own.end,
    moduleRequest: isAbsent(request) ? null : valueSpan(readStr(request), pos + E.moduleRequestSpan),
    importName: name(EXPORT_IMPORT_NAME_KINDS[importKind], pos + E.importNameSpan, E.importName - E.importNameSpan,
      importKind === 0, importKind === 0),
    exportName: name(EXPORT_NAME_KINDS[exportKind], pos + E.exportNameSpan, E.exportName - E.exportNameSpan,
      exportKind === 0, exportKind !== 2),
    localName: name(EXPORT_NAME_KINDS[localKind], pos + E.localNameSpan, E.localName - E.localNameSpan,
      localKind !== 2, localKind !== 2),
    isType: u8[pos + E.isType] !== 0,
  };
}

function readStaticExport(pos) {
  const statement = span(pos + STATIC_EXPORT.statementSpan);
  return {
    start: statement.start,
    end: statement.end,
    entries: list(pos + STATIC_EXPORT.entries, EXPORT_ENTRY.size, readExportEntry),
  };
}

function readDynamicImport(pos) {
  const whole = span(pos + DYNAMIC_IMPORT.span);
  return { start: whole.start, end: whole.end, moduleRequest: span(pos + DYNAMIC_IMPORT.moduleRequest) };
}

function readModule(pos) {
  return {
    hasModuleSyntax: u8[pos + MODULE.hasModuleSyntax] !== 0,
    staticImports: list(pos + MODULE.staticImports, STATIC_IMPORT.size, readStaticImport),
    staticExports: list(pos + MODULE.staticExports, STATIC_EXPORT.size, readStaticExport),
    dynamicImports: list(pos + MODULE.dynamicImports, DYNAMIC_IMPORT.size, readDynamicImport),
    importMetas: list(pos + MODULE.importMetas, 8, span),
  };
}

function readLabel(pos) {
  return { message: readOptionalStr(pos + LABEL.text), start: u32[(pos + LABEL.start) >> 2], end: u32[(pos + LABEL.end) >> 2] };
}

function readError(pos) {
  const codeframe = readStr(pos + ERROR.codeframe);
  return {
    severity: SEVERITIES[u8[pos + ERROR.severity]],
    message: readStr(pos + ERROR.message),
    labels: list(pos + ERROR.labels, LABEL.size, readLabel),
    helpMessage: readOptionalStr(pos + ERROR.help),
    // A frame that could not be drawn is empty here and null on the JSON road.
    codeframe: codeframe === "" ? null : codeframe,
  };
}

// The comments; `text` is the whole source as a string, and their offsets
// count its UTF-16 units. The JavaScript flavour puts the hashbang first.
function readComments(pos, text, flavourTs, program) {
  const comments = [];
  if (!flavourTs && program.hashbang !== null) {
    const { value, start, end } = program.hashbang;
    comments.push({ type: "Line", value, start, end });
  }
  const start = listStart(pos);
  const end = start + listLength(pos) * COMMENT_SIZE;
  for (let at = start; at < end; at += COMMENT_SIZE) {
    const type = COMMENT_KINDS[u8[at + COMMENT.kind]];
    const from = u32[(at + COMMENT.start) >> 2];
    const to = u32[(at + COMMENT.end) >> 2];
    // The delimiters are ASCII: two units after the start, two before a
    // block's end.
    comments.push({ type, value: text.slice(from + 2, type === "Block" ? to - 2 : to), start: from, end: to });
  }
  return comments;
}

// Everything a filled buffer holds: { program, comments, module, errors }.
// `sourceText`, the text the caller put into the buffer, saves decoding it
// again; without it the text is read from the buffer. With `ids: true`
// each node that holds a scope, symbol or reference id cell also has it
// under the cell's name (`scope_id`, `symbol_id`, `reference_id`): the
// index semantic analysis assigned (it runs with `showSemanticErrors`), or
// null when the cell is empty.
export function readRawResult(buffer, sourceText = null, { ids = false } = {}) {
  if (!(buffer instanceof Uint8Array) || buffer.length !== RAW_BUFFER_SIZE) {
    throw new TypeError(`Expected a Uint8Array of ${RAW_BUFFER_SIZE} bytes`);
  }
  setBuffer(buffer, null, 0);
  const result = u32[RESULT_OFFSET_AT >> 2];
  if (result === 0) throw new Error("The buffer holds no raw-transfer result");
  const flavourTs = u8[FLAVOUR_AT] === 1;
  // The program's source text is the buffer's first bytes.
  const sourceField = result + RESULT.program + FIELDS.Program.source_text;
  const sourceLength = u32[(sourceField + CONTAINERS.str.words.len.offset) >> 2];
  // The buffer holds the caller's text as UTF-8, each lone surrogate as
  // U+FFFD, as parseSync reads it: values cut from the text must be cut
  // from that one.
  const text = setBuffer(buffer, typeof sourceText === "string" ? sourceText : readText(0, sourceLength), sourceLength);

  setReadIds(ids === true);
  resetDepth();
  const program = flavourTs ? readProgramTs(result + RESULT.program) : readProgramJs(result + RESULT.program);
  readDeferred();
  return {
    program,
    comments: readComments(result + RESULT.comments, text, flavourTs, program),
    module: readModule(result + RESULT.module),
    errors: list(result + RESULT.errors, ERROR.size, readError),
  };
}
