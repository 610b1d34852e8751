// The command-line options of zyf-dump and the reading of its input file.
#include "options.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "zyf_data_structures/utf8.h"

namespace zyf::dump {

namespace {

// One accepted word of --lang and the source type it selects. The word is compared exactly, so
// "TS" does not match "ts".
struct Lang {
  std::string_view name;
  SourceType type;
};

constexpr Lang LANGS[] = {
    {"js", SourceType::js()},   {"jsx", SourceType::jsx()}, {"ts", SourceType::ts()},
    {"tsx", SourceType::tsx()}, {"dts", SourceType::dts()},
};

struct ModuleKindName {
  std::string_view name;
  ModuleKind kind;
};

constexpr ModuleKindName MODULE_KINDS[] = {
    {"script", ModuleKind::Script},
    {"module", ModuleKind::Module},
    {"unambiguous", ModuleKind::Unambiguous},
};

// These 14 bytes become part of the text, so with --use-strict each offset of the file's own code
// is 14 higher and its lines are numbered one higher.
constexpr std::string_view USE_STRICT_PREFIX = "\"use strict\";\n";

struct SeverityName {
  std::string_view name;
  Severity severity;
};

constexpr SeverityName SEVERITIES[] = {
    {"error", Severity::Error},
    {"warning", Severity::Warning},
    {"advice", Severity::Advice},
};

// A text of the command line with "\n", "\t" and "\\" turned into a line
// feed, a tab and a backslash.
std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A pair is consumed in one step, so an escaped backslash followed by n stays a backslash and
    // an n and is not read again as a line feed. A backslash before another character, or at the
    // very end, is kept as it is.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n' || next == 't' || next == '\\') {
        out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Accepts the text only if all of it is one unsigned decimal number: "12" passes, while "12x",
// "-1", an empty text and a value beyond 64 bits fail. After "12x" n already holds 12, so callers
// must not use it when this returns false.
bool parse_number(std::string_view text, std::uint64_t& n) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && ptr == end && !text.empty();
}

// OFFSET:LENGTH or OFFSET:LENGTH:TEXT.
std::optional<LabeledSpan> parse_label(std::string_view value, bool primary) {
  // Only the first two colons separate fields, so the text may contain more: "4:2:a:b" gives
  // offset 4, length 2 and text "a:b".
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::size_t second = value.find(':', colon + 1);
  LabeledSpan label;
  label.primary = primary;
  // The length field runs up to the second colon, or to the end if there is none. For "12:3:x" the
  // colons are at 2 and 4, so it takes 4 - 2 - 1 = 1 character, "3".
  if (!parse_number(value.substr(0, colon), label.span.offset) ||
      !parse_number(
          value.substr(colon + 1, second == std::string_view::npos ? std::string_view::npos
                                                                   : second - colon - 1),
          label.span.length)) {
    return std::nullopt;
  }
  if (second != std::string_view::npos) label.label = unescape(value.substr(second + 1));
  return label;
}

// The options of a diagnostic given on the command line; the first one
// must be --message.
int apply_diagnostic_option(std::string_view arg, std::string_view value, Options& options) {
  // Each --message starts a new diagnostic, and the options below change the last one in the list.
  // Their place on the command line therefore decides which diagnostic they belong to.
  if (arg == "--message") {
    options.diagnostics.push_back(DiagnosticSpec{unescape(value), {}, {}, {}, Severity::Error, {}});
    return 2;
  }
  // Zero means "not handled". apply_option depends on that, because it offers words such as --lang
  // to this function before testing them itself.
  if (options.diagnostics.empty()) return 0;
  DiagnosticSpec& d = options.diagnostics.back();
  if (arg == "--code") {
    const std::size_t colon = value.find(':');
    // Splits at the first colon, so "a:b:c" gives scope "a" and number "b:c". Either side may be
    // empty, but the colon is required.
    if (colon == std::string_view::npos) return 0;
    d.code = {std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
    return 2;
  }
  // The comma expression stores the value and then returns 2, for the option and its value. The
  // same form is used throughout apply_option.
  if (arg == "--help-text") return d.help = unescape(value), 2;
  if (arg == "--url") return d.url = std::string(value), 2;
  if (arg == "--severity") {
    for (const SeverityName& s : SEVERITIES) {
      if (s.name == value) return d.severity = s.severity, 2;
    }
    return 0;
  }
  // Labels add up in the order given, while a repeated --code, --help-text, --url or --severity
  // replaces the earlier value.
  if (arg == "--label" || arg == "--primary-label") {
    std::optional<LabeledSpan> label = parse_label(value, arg == "--primary-label");
    if (!label) return 0;
    d.labels.push_back(std::move(*label));
    return 2;
  }
  return 0;
}

}  // namespace

int apply_option(std::string_view arg, std::string_view value, bool has_value, Options& options) {
  if (arg == "--tokens") return options.tokens = true, 1;
  if (arg == "--tree") return options.tree = true, 1;
  if (arg == "--ids") return options.ids = true, 1;
  if (arg == "--module-record") return options.module_record = true, 1;
  if (arg == "--comments") return options.comments = true, 1;
  if (arg == "--utf16") return options.utf16 = true, 1;
  if (arg == "--no-preserve-parens") return options.preserve_parens = false, 1;
  if (arg == "--return-outside-functions") return options.return_outside_functions = true, 1;
  if (arg == "--v8-intrinsics") return options.v8_intrinsics = true, 1;
  if (arg == "--regular-expressions") return options.regular_expressions = true, 1;
  if (arg == "--use-strict") return options.use_strict = true, 1;
  if (arg == "--semantic") return options.semantic = true, 1;
  // Turns on the analysis as well, since parse_input writes the scope tree only as part of it.
  if (arg == "--scopes") return options.semantic = options.scopes = true, 1;
  if (arg == "--estree") return options.estree = true, 1;
  if (arg == "--range") return options.range = true, 1;
  // When the value is missing, this test fails and so do the later ones, so the call ends with 0
  // and main prints the usage. The other options that take a value work the same way.
  if (arg == "--ast-type" && has_value) {
    if (value == "js") return options.ast_type = EstreeFlavour::Js, 2;
    if (value == "ts") return options.ast_type = EstreeFlavour::Ts, 2;
    return 0;
  }
  if (arg == "--codeframe") return options.codeframe = true, 1;
  if (arg == "--name" && has_value) return options.name = std::string(value), 2;
  // A zero here may also mean a diagnostic option with a bad value. None of the tests below
  // matches such an option, so it still ends in 0.
  if (has_value) {
    if (int used = apply_diagnostic_option(arg, value, options)) return used;
  }
  if (arg == "--lang" && has_value) {
    for (const Lang& l : LANGS) {
      if (l.name == value) return options.lang = l.type, 2;
    }
    return 0;
  }
  if (arg == "--source-type" && has_value) {
    for (const ModuleKindName& m : MODULE_KINDS) {
      if (m.name == value) return options.module_kind = m.kind, 2;
    }
    return 0;
  }
  return 0;
}

// Fills `input` step by step, so after a false return it may be partly set and must not be used.
bool load_input(const char* path, const Options& options, Input& input) {
  input.path = path;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  if (options.use_strict) contents << USE_STRICT_PREFIX;
  // An empty file inserts nothing, which sets the fail state of `contents` but not the bad state
  // of `file`. Only the latter is tested, so an empty file loads as an empty text.
  contents << file.rdbuf();
  if (file.bad()) return false;
  input.text = contents.str();
  // Keeps the length, prefix included, below 4294967295, so that every offset, even the one just
  // past the end, fits in 32 bits.
  if (input.text.size() >= 0xFFFFFFFFull || !is_valid_utf8(input.text)) return false;
  // --lang wins over the extension, and a path whose extension gives no source type is read as js.
  input.source_type =
      options.lang ? *options.lang : SourceType::from_path(input.path).value_or(SourceType::js());
  if (options.module_kind) {
    input.source_type = input.source_type.with_module_kind(*options.module_kind);
  }
  // The modes see only Input, so a new option that they need has to be copied here too, or it has
  // no effect.
  input.tree = options.tree;
  input.ids = options.ids;
  input.module_record = options.module_record;
  input.comments = options.comments;
  input.utf16 = options.utf16;
  input.preserve_parens = options.preserve_parens;
  input.return_outside_functions = options.return_outside_functions;
  input.v8_intrinsics = options.v8_intrinsics;
  input.regex_patterns = options.regular_expressions;
  input.semantic = options.semantic;
  input.scopes = options.scopes;
  input.codeframe = options.codeframe;
  input.name = options.name.value_or(input.path);
  input.diagnostics = options.diagnostics;
  input.range = options.range;
  // The flavour follows the language unless --ast-type says otherwise.
  input.ast_type = options.ast_type.value_or(input.source_type.is_typescript() ? EstreeFlavour::Ts
                                                                               : EstreeFlavour::Js);
  return true;
}

}  // namespace zyf::dump
