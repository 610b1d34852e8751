// The recursive-descent parser for JavaScript, TypeScript and JSX. One
// `Parser` lives for one call of `Parser::parse`; its grammar routines are
// spread over files by grammar area (js/, ts/, jsx/).
// Where a grammar routine lives: one that another file calls is a member of
// `Parser`, declared below under its area; one that only its own file calls
// is a function over `Parser&` in that file's anonymous namespace; pieces
// shared within one area are declared in the area's `*_internal.h`.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "absl/container/flat_hash_set.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast/ast.h"
#include "zyf_data_structures/abort.h"
#include "zyf_data_structures/bit_flags.h"
#include "zyf_data_structures/replay_list.h"
#include "zyf_diagnostics/diagnostic.h"
#include "zyf_parser/lexer/lexer.h"
#include "zyf_parser/modifiers/modifiers.h"
#include "zyf_parser/module_record.h"
#include "zyf_parser/scratch_list.h"
#include "zyf_span/source_type.h"
#include "zyf_span/span.h"

namespace zyf {

struct ParsingOptions {
  // Hand each regular-expression literal to the pattern parser.
  bool regex_patterns = false;
  // Accept `return` outside functions.
  bool return_outside_functions = false;
  // Keep ParenthesizedExpression nodes (and parenthesized types).
  bool preserve_parens = true;
  // Parse V8 runtime calls (`%Foo()`).
  bool v8_intrinsics = false;
};

struct ParserReturn {
  std::vector<ZyfDiagnostic> errors;
  Program program;
  ModuleRecord module_record;
  std::vector<Span> irregular_whitespaces;
  // A fatal error was recorded, or the source was 4 GiB or longer.
  bool panicked = false;
  bool is_flow_language = false;
};

// One byte of flags, saved and restored around sub-parses.
enum class ParserContext : std::uint8_t {
  None = 0,
  In = 0x01,
  Yield = 0x02,
  Await = 0x04,
  Return = 0x08,
  Decorator = 0x10,
  DisallowConditionalTypes = 0x20,
  Ambient = 0x40,
};
ZYF_BIT_FLAGS(ParserContext)
// Every flag: the mask of a ContextGuard that puts back the whole context.
inline constexpr ParserContext ALL_CONTEXT_FLAGS = static_cast<ParserContext>(0xFF);

// Where a statement is parsed; 2 to 7 are the single-statement contexts.
enum class StatementContext : std::uint8_t {
  StatementList = 0,
  TopLevelStatementList = 1,
  If = 2,
  Label = 3,
  Do = 4,
  While = 5,
  With = 6,
  For = 7,
};
constexpr bool is_single_statement_context(StatementContext c) {
  return static_cast<std::uint8_t>(c) >= 2;
}

// What a caller of Parser::parse_function parses.
enum class FunctionKind : std::uint8_t {
  ClassConstructor = 0,
  ClassMethod = 1,
  ObjectMethod = 2,
  Declaration = 3,
  Expression = 4,
  DefaultExport = 5,
  AmbientDeclaration = 6,
};

// The first fatal error and the length of the error list when it was made.
struct FatalError {
  ZyfDiagnostic diagnostic;
  std::size_t errors_len;
  // Made while the current token was the end of the file.
  bool at_end;
  // Taken from the lexer's error list (its explanation of an early end).
  bool from_lexer;
  // The nesting limit was passed: no rewind takes this error back, so that
  // no other reading of the source is tried deeper than the limit.
  bool nesting_limit = false;
  // The nesting depth when it was made.
  std::uint32_t depth = 0;

  FatalError clone() const {
    return FatalError{diagnostic.clone(), errors_len, at_end, from_lexer, nesting_limit, depth};
  }
};

// A lexer error that Parser::set_unexpected took over as the fatal error,
// with its index in the lexer's list, so that a rewind can put it back.
struct TakenLexerError {
  std::size_t index;
  ZyfDiagnostic diagnostic;
};

#ifndef NDEBUG
// Debug builds only: whether a checkpoint was rewound or committed, checked
// when it goes out of scope, as one left open would keep every later unit
// recorded and its fatal error held back. A move hands the duty over.
class CheckpointSettlement {
 public:
  CheckpointSettlement() = default;
  CheckpointSettlement(CheckpointSettlement&& other) noexcept : settled_(other.settled_) {
    other.settled_ = true;
  }
  CheckpointSettlement& operator=(CheckpointSettlement&&) = delete;
  ~CheckpointSettlement() { ZYF_DEBUG_ASSERT(settled_); }
  void settle() {
    ZYF_DEBUG_ASSERT(!settled_);
    settled_ = true;
  }

 private:
  bool settled_ = false;
};
#endif

// A saved parser position for speculative parsing. Rewinding restores it,
// the context with it; a checkpoint that is not rewound must be committed
// (Parser::commit), which debug builds check.
// It costs O(1): the lexer's errors are counted, not copied, and the one
// lexer error a speculation may take over is logged in taken_lexer_errors.
struct ParserCheckpoint {
  LexerCheckpoint lexer;
  Token token;
  std::optional<FatalError> fatal_error;
  std::size_t errors_len;
  std::size_t taken_lexer_errors_len;
  std::uint32_t prev_token_end;
  ModuleRecordBuilder::Mark module_mark;
  ParserContext context;
#ifndef NDEBUG
  CheckpointSettlement settlement;
#endif
};

struct DirectivesAndStatements {
  ArenaVec<Directive> directives;
  ArenaVec<Statement> statements;
};

struct FormalParametersResult {
  ArenaBox<TSThisParameter> this_param;
  ArenaBox<FormalParameters> params;
};

struct PropertyKeyResult {
  PropertyKey key;
  bool computed;
};

// An entry of the cover-initialiser table: `{a = 1}` in an object literal.
struct CoverInitializer {
  Span span;
  Expression initializer;
};

// The grammar units whose parses are kept for a replay: an assignment
// expression (the unit of expression nesting, with the flag that changes its
// parse) and a type.
enum class ReplayUnit : std::uint8_t { Assignment = 1, AssignmentInConsequent = 2, Type = 3 };

// What the parse of a unit recorded besides its node and position: the
// errors, lexer errors, dynamic imports and `import.meta` uses it left, each
// a slice that the lists hold as one entry (replay_list.h), so that a unit's
// record costs what it made itself and one entry per inner unit, and a
// replay costs one entry per list, however deep the units nest.
struct ReplayEffects {
  ReplaySlice<ZyfDiagnostic> errors;
  ReplaySlice<ZyfDiagnostic> lexer_errors;
  ReplaySlice<DynamicImportEntry> dynamic_imports;
  ReplaySlice<Span> import_metas;
  // A parse that failed: its fatal error (the indices and lengths count from
  // the lists' lengths when the unit began), and the lexer error it took
  // over.
  std::optional<FatalError> fatal;
  std::optional<TakenLexerError> taken_lexer_error;
};

// What the parse of one unit from a token left behind, kept while a
// checkpoint is open, so that a later parse of the same unit at the same
// token in the same context takes it over instead of parsing it again. A
// speculation that fails is followed by a parse of the same text another
// way, and speculations nest (a type argument holds a default value holding
// type arguments...): without replays each level would parse the levels
// inside it twice, exponential in the nesting, and a failed parse is kept
// as well as one that stood. The key holds the unit, the token's start, the
// context and the token's annotation flags: the parse depends on nothing
// else but the nesting depth, whose limit ends a parse for good wherever it
// is met.
struct Replay {
  // The unit's result: the expression of an assignment unit, or the type.
  Expression expression;
  TSType type;
  // The state after the unit.
  Token token;
  std::uint32_t prev_token_end;
  std::uint32_t lexer_offset;
  std::uint32_t height;
  bool pure;
  bool no_side_effects;
  bool has_module_syntax;
  // The `pure` and `parenthesized` flags of the expression as the unit left
  // them: its callers may set them afterwards.
  std::uint8_t node_flags;
  // None for most units, which leave no error and no module-record entry.
  const ReplayEffects* effects;
};

// Results of grammar areas that only their own files need in full.
struct ArrowFunctionHead;
struct ClassHeritage;

// The deepest nesting of expressions, statements, types, patterns and JSX
// that a parse accepts; deeper sources get a fatal error instead of
// exhausting the stack. A level is a level of recursion; a chain that the
// grammar reads in a loop (`a.b.c`, `a + b + c`, `else if`) costs none, as
// every later walk follows its spine in a loop too. A construct whose
// recursion takes several times the stack of a plain expression level
// counts as several levels, so that the limit bounds the stack: measured
// (g++ 12, -O2), one level costs at most about 350 bytes, and the parse
// and each walk of its tree run on the thread's deep stack
// (zyf_data_structures/deep_stack.h), of which the deepest accepted source
// takes a fifth at most (46 MB of 256 MiB). The costliest constructs (a
// class expression in a method's body) count 11 levels, so every construct
// nests at least 13,000 deep.
inline constexpr std::uint32_t MAX_NESTING_DEPTH = 150'000;

class Parser {
 public:
  // Runs on the thread's deep stack (zyf_data_structures/deep_stack.h).
  static ParserReturn parse(std::string_view source_text, Allocator& allocator,
                            ParsingOptions options, SourceType source_type);
  // The same on the stack it is called on.
  static ParserReturn parse_on_this_stack(std::string_view source_text, Allocator& allocator,
                                          ParsingOptions options, SourceType source_type);

  Parser(std::string_view lexer_text, std::string_view source_text, Allocator& allocator,
         ParsingOptions options, SourceType source_type);

  // ---- State ---------------------------------------------------------------
  // Every grammar routine reads all of it. What each may change is said per
  // group: most change only the cursor, the context and the results, and
  // those only through the methods named there.

  // The parse's input, fixed by the constructor.
  std::string_view source_text;
  Allocator& allocator;
  ParsingOptions options;
  SourceType source_type;
  bool is_ts;

  // The cursor: moved by advance, bump_any, eat, expect and asi, and put
  // back by rewind (cursor.cpp); the lexer is re-read by the routines that
  // rescan a token (regular expressions, templates, JSX, `>` splits).
  Lexer lexer;
  Token token;
  std::uint32_t prev_token_end = 0;

  // The grammar's context (`in`, `yield`, `await`, ...): a routine that
  // changes it for a sub-parse puts it back after through a ContextGuard;
  // a rewind restores it too.
  ParserContext context;

  // The nesting of the tree, changed only by DepthGuard and the guards of
  // nesting.h, by a replay taken (replay.cpp), and where a fatal error is
  // set (error_handler.cpp) or saved and taken back (cursor.cpp).
  std::uint32_t depth = 0;
  // The deepest `depth` reached since the innermost open HeightProbe began:
  // how the heights of subtrees are measured for chains built in loops.
  std::uint32_t depth_peak = 0;
  // The deepest level that counts in a height: the limit, or while a fatal
  // error stands the depth where it was made. The unwinding after a fatal
  // error passes levels that a parse without it never reaches, and a
  // replay's height must be what the parse reached before it failed.
  std::uint32_t peak_cap = MAX_NESTING_DEPTH;
  // Counts `level` in the height being measured.
  void reach_depth(std::uint32_t level) {
    if (level > peak_cap) level = peak_cap;
    reach_depth_within_cap(level);
  }
  // reach_depth where the caller has tested level <= peak_cap.
  void reach_depth_within_cap(std::uint32_t level) {
    if (level > depth_peak) depth_peak = level;
  }
  void sync_peak_cap() {
    peak_cap = fatal ? fatal->depth : MAX_NESTING_DEPTH;
    update_leaf_shortcut();
  }

  // Speculation, changed only by checkpoint, rewind and commit (cursor.cpp)
  // and the replay of units (replay.cpp).
  // Checkpoints taken and not yet rewound or committed: while one is open,
  // what is parsed may be parsed again, and its units are recorded.
  std::uint32_t open_checkpoints = 0;
  // A checkpoint is open or a replay is kept: units are recorded or looked
  // up. One flag, as the hot paths test it.
  bool replaying = false;
  // The depth below which an assignment expression that begins with a leaf
  // may skip the general path: the cap of counted levels, or 0 while
  // replaying, so that the shortcut tests all three in one comparison.
  std::uint32_t leaf_shortcut_depth = MAX_NESTING_DEPTH;
  void update_leaf_shortcut() { leaf_shortcut_depth = replaying ? 0 : peak_cap; }
  void set_replaying(bool on) {
    replaying = on;
    update_leaf_shortcut();
  }
  void update_replaying() { set_replaying(open_checkpoints != 0 || !replays.empty()); }
  // The end of the furthest unit recorded: once the parse has passed it with
  // no checkpoint open, no replay can be taken again.
  std::uint32_t replay_horizon = 0;
  // The units recorded (see Replay), by replay_key.
  absl::flat_hash_map<std::uint64_t, Replay> replays;
  // Their records, freed with the slices they hold once no unit is being
  // recorded and none recorded can be taken again.
  std::deque<ReplayEffects> replay_effects;
  // Recordings under way (ReplayRecorder).
  std::uint32_t open_recordings = 0;
  // The starts of parenthesized heads already found not to be arrow heads.
  absl::flat_hash_set<std::uint32_t> not_arrow_memo;

  // The results: appended by push_error, set_fatal_error, set_unexpected
  // and the module-record builder's visits; a rewind truncates them.
  std::optional<FatalError> fatal;
  ReplayList<ZyfDiagnostic> errors;
  std::vector<TakenLexerError> taken_lexer_errors;
  ModuleRecordBuilder module_record_builder;

  // What an expression leaves for the pattern it may turn out to be (the
  // cover grammar, js/cover.cpp), keyed by node start: written by the
  // expression readers, read and cleared by the conversion.
  // Recorded in source order so that the leftover errors come out in a fixed order.
  std::vector<std::pair<std::uint32_t, CoverInitializer>> cover_initializers;
  absl::flat_hash_map<std::uint32_t, std::size_t> cover_initializer_index;
  absl::flat_hash_map<std::uint32_t, Span> trailing_commas;
  // Without preserved parentheses: the patterns and assignments that stood
  // in parentheses of their own, which may not be nested assignment targets.
  absl::flat_hash_set<const void*> parenthesized_patterns;

  // The stacks on which the common lists are built, one per element type,
  // used only through ScratchList.
  std::tuple<std::vector<Statement>, std::vector<CallArgument>, std::vector<FormalParameter>,
             std::vector<VariableDeclarator>, std::vector<ObjectLiteralEntry>,
             std::vector<ArrayElement>, std::vector<SwitchCase>, std::vector<BindingProperty>,
             std::vector<BindingPattern>, std::vector<ClassElement>, std::vector<Expression>,
             std::vector<TSType>>
      list_stacks;
  template <class T>
  ScratchList<T> scratch_list() {
    return ScratchList<T>(std::get<std::vector<T>>(list_stacks));
  }

  // ---- Cursor --------------------------------------------------------------
  Kind cur_kind() const { return token.kind; }
  bool at(Kind kind) const { return token.kind == kind; }
  std::uint32_t cur_start() const { return token.start; }
  Span cur_span() const { return token.span(); }
  // The span from `start` to the end of the token before the current one.
  Span end_span(std::uint32_t start) const { return Span{start, prev_token_end}; }
  bool has_fatal_error() const { return fatal.has_value(); }
  bool in_context(ParserContext flag) const { return has(context, flag); }
  void set_context(ParserContext flag, bool on) {
    context = on ? (context | flag) : (context & ~flag);
  }
  // Inline, as the readers of names and literals call them for most tokens.
  // A token lies within the source, so its text is taken without the
  // bounds test of substr.
  std::string_view cur_src() const {
    return std::string_view(source_text.data() + token.start, token.end - token.start);
  }
  // The value of the current token: cooked when escaped, else its text
  // (identifiers), the text between the quotes (strings), after `#`.
  std::string_view current_string_value() const { return lexer.string_value(token); }
  // Reads the annotation flags of the current token.
  bool cur_has_pure_comment() const { return lexer.trivia.has_pure_comment; }
  bool cur_has_no_side_effects_comment() const { return lexer.trivia.has_no_side_effects_comment; }

  // The cursor moves are inline: one call per token, the lexer's.
  void advance(Kind kind) {
    if (token.escaped) [[unlikely]]
      check_escaped_keyword(kind);
    bump_any();
  }
  // Moves on without the escaped-keyword report (identifier readers).
  void bump_any() {
    prev_token_end = token.end;
    lexer.next_token_into(token);
  }
  bool eat(Kind kind) {
    if (token.kind != kind) return false;
    advance(kind);
    return true;
  }
  void expect(Kind kind) {
    if (token.kind != kind) [[unlikely]]
      set_expect_error(kind);
    advance(kind);
  }
  // Reports a keyword written with escapes, where `kind` is a keyword.
  [[gnu::noinline]] void check_escaped_keyword(Kind kind);
  [[gnu::noinline]] void set_expect_error(Kind kind);
  // The end of a statement: its `;`, inline as most statements have one, or
  // the place where a semicolon is inserted.
  void asi() {
    if (token.kind == Kind::Semicolon) [[likely]] {
      bump_any();
      return;
    }
    asi_without_semicolon();
  }
  [[gnu::noinline]] void asi_without_semicolon();
  ParserCheckpoint checkpoint();
  void rewind(ParserCheckpoint&& checkpoint);
  // Discards a checkpoint, keeping what was parsed since; a fatal error
  // recorded before the checkpoint comes back.
  void commit(ParserCheckpoint&& checkpoint);
  template <class Test>
  auto lookahead(Test test) -> decltype(test());
  bool is_asserts_predicate_start();
  bool is_token_after_next_from();
  bool is_start_of_function_type();
  bool is_mapped_type_start();
  bool is_using_declaration_start();
  bool is_statement_modifier();
  bool try_parse_modifier();
  static bool can_follow_modifier(Kind kind);

  // ---- Errors --------------------------------------------------------------
  void set_fatal_error(ZyfDiagnostic error);
  // The fatal error of the nesting limit, at the current token.
  [[gnu::cold]] [[gnu::noinline]] void set_nesting_error();
  void set_unexpected();
  void report_escaped_keyword(Span span);
  void push_error(ZyfDiagnostic error) { errors.push_back(std::move(error)); }
  // What a parse returns while it unwinds after a fatal error: the schema's
  // placeholder of T, or of the node a box of T holds.
  template <class T>
  [[gnu::noinline]] T placeholder() {
    if constexpr (requires { T::placeholder(allocator); }) {
      return T::placeholder(allocator);
    } else {
      using Node = std::remove_pointer_t<decltype(T::ptr)>;
      return T{alloc(Node::placeholder(allocator))};
    }
  }
  template <class T>
  T unexpected() {
    set_unexpected();
    return placeholder<T>();
  }
  template <class T>
  T fatal_error(ZyfDiagnostic error) {
    set_fatal_error(std::move(error));
    return placeholder<T>();
  }

  // ---- Nodes ---------------------------------------------------------------
  template <class T>
  T* alloc(const T& value) {
    return allocator.alloc_value(value);
  }
  // The node that `make` returns, built straight in its arena slot:
  // `build([&] { return Node{...}; })`. A node passed to alloc is built on
  // the stack field by field and then copied in wide moves, which stall on
  // the narrower stores they read back.
  template <class Make>
  auto build(Make make) -> decltype(make())* {
    using T = decltype(make());
    static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructors");
    T* node = allocator.alloc<T>();
    return ::new (static_cast<void*>(node)) T(make());
  }
  template <class T>
  ArenaVec<T> new_vec() {
    return ArenaVec<T>::make(allocator);
  }
  ArenaStr str(std::string_view text) const { return ArenaStr::from_source(text); }
  // The string literal of the current `Str` token: its cooked value, its raw
  // text with the quotes, and whether the value holds a lone surrogate.
  StringLiteral current_string_literal() const {
    return StringLiteral{.span = cur_span(),
                         .value = str(current_string_value()),
                         .raw = str(cur_src()),
                         .lone_surrogates = token.lone_surrogates};
  }
  // Reads the string literal of the current `Str` token (a string is no
  // keyword, whatever its escapes).
  StringLiteral parse_string_literal() {
    const StringLiteral literal = current_string_literal();
    bump_any();
    return literal;
  }

  // ---- Expressions: entry, identifiers, binary operators ------------------
  Expression parse_expression();
  // The same with `in` an operator inside (a `for` head clears it), and the
  // context put back after.
  Expression parse_expression_with_in();
  Expression parse_assignment_expression_with_in();
  Expression parse_paren_expression();
  Expression parse_binary_expression(Precedence min_precedence);
  ArenaBox<IdentifierReference> parse_identifier_reference();
  BindingIdentifier parse_binding_identifier();
  LabelIdentifier parse_label_identifier();
  IdentifierName parse_identifier_name();
  void check_await_yield_identifier(Kind kind, ParserContext context, Span span);

  // ---- Expressions: unary, update, await, yield ----------------------------
  Expression parse_unary_expression(std::uint32_t start);
  Expression parse_update_expression(std::uint32_t start);
  // At `yield`: whether it begins a yield expression here.
  bool at_yield_expression();
  Expression parse_yield_expression();

  // ---- Expressions: primary, regular expressions, templates ----------------
  Expression parse_primary_expression();
  TemplateLiteral parse_template_literal(bool tagged);
  TemplateElement parse_template_element(bool tagged);
  // At `/` or `/=` in operand position: scans the literal from the source.
  Expression parse_regexp_literal();

  // ---- Expressions: member, call and optional chains -----------------------
  Expression parse_left_hand_side_expression();
  Expression parse_new_expression(std::uint32_t start, Span new_span);

  // ---- Expressions: assignment, conditional, arrow functions ---------------
  Expression parse_assignment_expression(bool allow_return_type_in_arrow);

  // ---- Cover grammar: expressions to assignment targets --------------------
  // `call_target`: whether the position takes a plain call in a sloppy
  // script (`f() = 1`, `f()++`, `for (f() in o)`; cover.cpp).
  AssignmentTarget expression_to_assignment_target(Expression expression, bool call_target = false);
  SimpleAssignmentTarget expression_to_simple_assignment_target(Expression expression,
                                                                bool call_target = false);

  // ---- Decorators and V8 intrinsics ----------------------------------------
  ArenaVec<Decorator> parse_decorators();
  ArenaBox<V8IntrinsicExpression> parse_v8_intrinsic_expression();

  // ---- Literals ------------------------------------------------------------
  Expression parse_literal_expression();

  // ---- Statements ----------------------------------------------------------
  DirectivesAndStatements parse_directives_and_statements(bool top_level);
  Statement parse_statement_list_item(StatementContext statement_context);
  ArenaBox<BlockStatement> parse_block_statement();
  Statement parse_expression_or_labeled_statement();
  Statement parse_expression_statement(std::uint32_t start, Expression expression);

  // ---- Control flow --------------------------------------------------------
  // Each is entered at its keyword (the statement dispatch's choice).
  Statement parse_if_statement();
  Statement parse_while_statement();
  Statement parse_do_while_statement();
  Statement parse_with_statement();
  Statement parse_for_statement();
  Statement parse_switch_statement();
  Statement parse_try_statement();
  Statement parse_break_or_continue_statement();
  Statement parse_return_statement();
  Statement parse_throw_statement();
  Statement parse_debugger_statement();

  // ---- Variable and using declarations -------------------------------------
  ArenaBox<VariableDeclaration> parse_variable_declaration(std::uint32_t start,
                                                           VariableDeclarationKind kind,
                                                           bool statement, bool declare);
  void check_missing_initializer(const VariableDeclarator& declarator);
  Statement parse_lexical_declaration_statement(std::uint32_t start, VariableDeclarationKind kind,
                                                StatementContext statement_context);
  Statement parse_let_statement(StatementContext statement_context);
  bool is_identifier_or_brace_on_same_line();
  bool is_await_using_declaration();
  Statement parse_using_statement(StatementContext statement_context);
  VariableDeclaration parse_using_declaration(StatementContext statement_context);

  // ---- Functions and formal parameters -------------------------------------
  ArenaBox<Function> parse_function(std::uint32_t start, BindingIdentifier id, bool is_async,
                                    bool generator, FunctionKind kind,
                                    FormalParameterKind parameter_kind, const Modifiers& modifiers);
  BindingIdentifier parse_function_id(FunctionKind kind, bool is_async, bool generator);
  ArenaBox<Function> parse_function_declaration(std::uint32_t start, bool is_async,
                                                FunctionKind kind);
  Statement parse_function_declaration_statement(std::uint32_t start, bool is_async,
                                                 StatementContext statement_context);
  ArenaBox<FunctionBody> parse_function_body();
  FormalParametersResult parse_formal_parameters(FunctionKind kind,
                                                 FormalParameterKind parameter_kind);

  // ---- Classes and class elements ------------------------------------------
  ArenaBox<Class> parse_class(std::uint32_t start, ClassType type, const Modifiers& modifiers,
                              ArenaVec<Decorator> decorators);
  Statement parse_class_statement(std::uint32_t start, StatementContext statement_context,
                                  const Modifiers& modifiers, ArenaVec<Decorator> decorators);
  ClassHeritage parse_class_heritage();
  ClassElement parse_class_constructor(std::uint32_t start, PropertyKey key,
                                       const Modifiers& modifiers, ArenaVec<Decorator> decorators);
  ClassElement parse_class_getter_setter(std::uint32_t start, const Modifiers& modifiers,
                                         ArenaVec<Decorator> decorators, bool is_abstract,
                                         MethodDefinitionKind kind);
  ClassElement parse_class_element(std::uint32_t start, const Modifiers& modifiers,
                                   ArenaVec<Decorator> decorators, bool is_abstract);
  void check_method_definition(const MethodDefinition& method);
  void check_getter(const FormalParameters& params);
  void check_setter(const Function& function);
  void check_setter_parameters(const FormalParameters& params);
  // An accessor's `this` parameter: getters and setters bind no `this` type.
  void check_accessor_this_parameter(const TSThisParameter* this_param);

  // ---- Object literals and property keys -----------------------------------
  ArenaBox<ObjectExpression> parse_object_expression();
  PropertyKeyResult parse_property_key();
  ArenaBox<SpreadElement> parse_spread_element();

  // ---- Binding patterns ----------------------------------------------------
  BindingPattern parse_binding_pattern();
  BindingPattern parse_array_pattern();
  BindingPattern parse_object_pattern();

  // ---- Imports, exports, dynamic import ------------------------------------
  Statement parse_import_declaration(std::uint32_t start, bool top_level);
  ModuleExportName parse_module_export_name();
  ArenaBox<WithClause> parse_with_clause();
  Statement parse_export_declaration(std::uint32_t start, ArenaVec<Decorator> decorators,
                                     StatementContext statement_context);
  Expression parse_import_call(std::uint32_t start, ImportPhase phase);

  // ---- Modifiers -----------------------------------------------------------
  Modifiers parse_statement_modifiers();
  // Most constructs begin with no modifier keyword: that is decided inline.
  Modifiers parse_class_element_modifiers(bool allow_const, bool stop_at_static_block) {
    if (!is_modifier_kind(token.kind)) [[likely]]
      return Modifiers::none();
    return parse_class_element_modifier_run(allow_const, stop_at_static_block);
  }
  [[gnu::noinline]] Modifiers parse_class_element_modifier_run(bool allow_const,
                                                               bool stop_at_static_block);
  // The checks a construct runs on the modifiers it was given; each reports
  // every offending modifier, in source order, at that modifier. Most
  // constructs carry none they may not have: that is decided inline.
  void verify_modifiers(const Modifiers& modifiers, ModifierFlags allowed, bool with_help) {
    if (has(modifiers.flags, ~allowed)) [[unlikely]] {
      report_modifiers_outside(modifiers, allowed, with_help);
    }
  }
  [[gnu::noinline]] void report_modifiers_outside(const Modifiers& modifiers, ModifierFlags allowed,
                                                  bool with_help);
  void verify_index_signature_modifiers(const Modifiers& modifiers, ModifierFlags allowed);
  void verify_parameter_modifiers(const Modifiers& modifiers, ModifierFlags allowed);
  void reject_parameter_modifiers_in_js(const Modifiers& modifiers);
  void verify_method_modifiers(const Modifiers& modifiers);
  void reject_export_on_class_element(const Modifiers& modifiers);
  void verify_accessor_modifiers(const Modifiers& modifiers);
  void verify_class_member_modifiers(const Modifiers& modifiers);
  void reject_accessibility_on_private_name(const Modifiers& modifiers);
  void reject_all_modifiers(const Modifiers& modifiers);
  void verify_type_member_modifiers(const Modifiers& modifiers);
  void reject_readonly_modifier(const Modifiers& modifiers);
  void verify_type_parameter_modifiers(const Modifiers& modifiers);

  // ---- JSX -----------------------------------------------------------------
  Expression parse_jsx_expression();
  ArenaBox<JSXElement> parse_jsx_element(std::uint32_t start, bool in_child);
  ArenaBox<JSXFragment> parse_jsx_fragment(std::uint32_t start, bool in_child);
  JSXElementName parse_jsx_element_name();
  JSXIdentifier parse_jsx_identifier();

  // ---- TypeScript: types ---------------------------------------------------
  TSType parse_ts_type();
  bool is_start_of_ts_type(bool in_start_of_parameter);
  TSType parse_ts_non_array_type();
  TSTypeName parse_ts_type_name();
  TSTypeName parse_ts_qualified_name_rest(std::uint32_t start, TSTypeName left);
  TSType parse_ts_tuple_type();
  TSType parse_ts_mapped_type();
  TSType parse_ts_type_literal();

  // ---- TypeScript: type parameters, arguments, annotations -----------------
  // In TypeScript at `<`: the list; otherwise none, nothing consumed.
  ArenaBox<TSTypeParameterDeclaration> parse_ts_type_parameters();
  // At `<` exactly: the list; otherwise none.
  ArenaBox<TSTypeParameterInstantiation> parse_ts_type_arguments();
  // The arguments of a type reference: only a `<` on the same line starts
  // them; `<<`, `<=` and `<<=` are split to a `<` first.
  ArenaBox<TSTypeParameterInstantiation> parse_ts_type_reference_arguments();
  // The arguments after an expression, run under the caller's checkpoint:
  // either the list, or a fatal error for the caller to rewind.
  ArenaBox<TSTypeParameterInstantiation> try_parse_ts_type_arguments_in_expression();
  // In TypeScript at `:`: the annotation from the `:`; otherwise none.
  ArenaBox<TSTypeAnnotation> parse_ts_type_annotation();
  // Called just after the `:` or `=>` that introduces a return type: the
  // type, which may be a `x is T` or `this is T` predicate, parsed with
  // conditional types allowed, in an annotation spanning from that token.
  ArenaBox<TSTypeAnnotation> parse_ts_return_type();
  // After `this` (at `start`, spanning `this_span`), at `is` on its line.
  TSType parse_ts_this_type_predicate(std::uint32_t start, Span this_span);
  // After `asserts` (at `start`).
  TSType parse_ts_asserts_predicate(std::uint32_t start);
  ArenaVec<TSClassImplements> parse_ts_implements_clause();

  // ---- TypeScript: type members and signatures -----------------------------
  // `{`, the members and `}` of a type literal or an interface body.
  ArenaVec<TSSignature> parse_ts_object_type_body();
  bool is_ts_index_signature_start();
  ArenaBox<TSIndexSignature> parse_ts_index_signature(std::uint32_t start, ModifierFlags flags);

  // ---- TypeScript: declarations --------------------------------------------
  Declaration parse_declaration_with_modifiers(std::uint32_t start);
  Declaration parse_declaration(std::uint32_t start, const Modifiers& modifiers,
                                ArenaVec<Decorator> decorators);
  bool is_ts_declaration_start();
  ArenaBox<TSEnumDeclaration> parse_ts_enum_declaration(std::uint32_t start,
                                                        const Modifiers& modifiers);
  // After the `interface` keyword; `start` is the declaration's first token.
  ArenaBox<TSInterfaceDeclaration> parse_ts_interface_declaration(std::uint32_t start,
                                                                  const Modifiers& modifiers);
  // At the `type` keyword.
  ArenaBox<TSTypeAliasDeclaration> parse_ts_type_alias_declaration(std::uint32_t start,
                                                                   const Modifiers& modifiers);
  // After `namespace` or `module`, at the name.
  ArenaBox<TSModuleDeclaration> parse_ts_module_declaration(std::uint32_t start, bool is_namespace,
                                                            const Modifiers& modifiers);
  // After `module`, at the string that names the module.
  ArenaBox<TSModuleDeclaration> parse_ts_ambient_module_declaration(std::uint32_t start,
                                                                    const Modifiers& modifiers);
  // At the `global` keyword.
  ArenaBox<TSGlobalDeclaration> parse_ts_global_declaration(std::uint32_t start,
                                                            const Modifiers& modifiers);
  Declaration parse_ts_import_equals_declaration(ImportOrExportKind import_kind,
                                                 BindingIdentifier id, std::uint32_t start);
};

// Saves the context and puts it back when it goes out of scope. With a mask
// it puts back only those flags, and the others keep what the routine set
// meanwhile (a function's `in` and decorator flags, say, outlive its body).
class ContextGuard {
 public:
  explicit ContextGuard(Parser& parser, ParserContext mask = ALL_CONTEXT_FLAGS)
      : parser_(parser), saved_(parser.context), mask_(mask) {}
  ~ContextGuard() { parser_.context = (parser_.context & ~mask_) | (saved_ & mask_); }
  ContextGuard(const ContextGuard&) = delete;
  ContextGuard& operator=(const ContextGuard&) = delete;
  // The context as it was when the guard was made.
  ParserContext saved() const { return saved_; }

 private:
  Parser& parser_;
  ParserContext saved_;
  ParserContext mask_;
};

// Counts one level of nesting for as long as it lives; a parse nested
// deeper than MAX_NESTING_DEPTH records a fatal error at the current token.
class DepthGuard {
 public:
  // A level past the limit never counts in a measured height: after another
  // fatal error the unwinding may still pass it, and a height beyond the
  // limit would keep the unit's replay from ever being taken.
  explicit DepthGuard(Parser& parser) : parser_(parser), exceeded_(false) {
    // One comparison for both: past the limit, or past where a standing
    // fatal error was made.
    if (++parser.depth > parser.peak_cap) [[unlikely]] {
      if (parser.depth > MAX_NESTING_DEPTH) exceed();
    } else {
      parser.reach_depth_within_cap(parser.depth);
    }
  }
  ~DepthGuard() { --parser_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  // The limit was passed here: the caller returns its placeholder.
  bool exceeded() const { return exceeded_; }

 private:
  // Records the fatal error at the current token.
  [[gnu::cold]] [[gnu::noinline]] void exceed();

  Parser& parser_;
  bool exceeded_;
};

// Sets the `pure` flag of the call or `new` that `expression` begins with.
void mark_call_pure(Expression expression);

template <class Test>
auto Parser::lookahead(Test test) -> decltype(test()) {
  ParserCheckpoint saved = checkpoint();
  auto result = test();
  rewind(std::move(saved));
  return result;
}

}  // namespace zyf
