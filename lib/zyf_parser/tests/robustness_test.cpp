// Broken inputs: every fixture of the parser and of the lexer, cut short,
// with characters deleted or replaced, and with tokens repeated, each parsed
// in every language. Each parse must end without a crash, an abort or a
// sanitizer report, and with a result that holds together.
//
// The mutations keep the text valid UTF-8, as the parser requires of its
// callers: cuts fall between characters, and whole characters are deleted
// or replaced. They are many for a small fixture and few for a large one,
// so that the run stays short in an instrumented build.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zyf_data_structures/utf8.h"
#include "zyf_parser/lexer/lexer.h"
#include "zyf_parser/parser.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace zyf {
namespace {

namespace fs = std::filesystem;

// ---- What is being parsed ---------------------------------------------------

// The input of the parse under way, written out if the process dies in it:
// a crash or an abort takes the test binary down with no test's name on it.
char current_input[1024];
std::size_t current_input_length = 0;

void describe_current(std::string_view fixture, std::string_view mutation, SourceType type,
                      const ParsingOptions& options) {
  std::string text = "robustness: ";
  text += fixture;
  text += ": ";
  text += mutation;
  text += type.is_typescript_definition() ? " as dts"
          : type.is_typescript()          ? (type.is_jsx() ? " as tsx" : " as ts")
                                          : (type.is_jsx() ? " as jsx" : " as js");
  text += type.is_script() ? " script" : " module";
  if (!options.preserve_parens) text += " without parentheses";
  if (options.v8_intrinsics) text += " with intrinsics";
  if (options.return_outside_functions) text += " with top-level return";
  text += '\n';
  current_input_length = std::min(text.size(), sizeof current_input);
  std::memcpy(current_input, text.data(), current_input_length);
}

void write_current_input() {
  // Only write(2): this runs in a signal handler or a dying process.
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, current_input, current_input_length);
}

#if !defined(__SANITIZE_ADDRESS__)
void on_fatal_signal(int signal) {
  write_current_input();
  ::signal(signal, SIG_DFL);
  raise(signal);
}
#endif

// Installed once: the sanitizers report through their death callback, and
// their own signal handlers must stay in place; other builds catch the
// signals of a crash or an abort.
void report_the_input_of_a_crash() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(write_current_input);
#else
  for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(s, on_fatal_signal);
#endif
}

// ---- The fixtures -----------------------------------------------------------

struct Fixture {
  std::string name;  // the path below the source tree
  std::string text;
};

std::vector<Fixture> read_fixtures() {
  const fs::path root = ZYF_SOURCE_DIR;
  std::vector<Fixture> out;
  for (const char* folder :
       {"lib/zyf_parser/tests/fixtures", "lib/zyf_parser/lexer/tests/fixtures"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      // Expected outputs and option files are not sources.
      if (extension == ".out" || extension == ".args" || extension == ".actual" ||
          extension == ".tokens") {
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream contents;
      contents << in.rdbuf();
      out.push_back({fs::relative(entry.path(), root).string(), contents.str()});
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return out;
}

const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = read_fixtures();
  return all;
}

// ---- One parse and its checks -----------------------------------------------

constexpr SourceType LANGUAGES[] = {SourceType::js(), SourceType::jsx(), SourceType::ts(),
                                    SourceType::tsx(), SourceType::dts()};

// The module kind and the options vary from one mutation to the next: each
// fixture and each kind of mutation is seen as a script and as a module,
// with parentheses kept and dropped, intrinsics and top-level return.
ModuleKind module_kind_for(std::size_t mutation) {
  return mutation % 2 == 0 ? ModuleKind::Module : ModuleKind::Script;
}

ParsingOptions options_for(std::size_t mutation) {
  ParsingOptions options;
  options.preserve_parens = mutation / 2 % 2 == 0;
  options.v8_intrinsics = mutation % 3 == 1;
  options.return_outside_functions = mutation % 5 == 2;
  return options;
}

bool within(Span span, std::size_t size) { return span.start <= span.end && span.end <= size; }

// Parses `text` in every language and checks each result:
// a panicked parse has an error and an empty program; the program, its
// statements (in order, none overlapping the one before), its comments and
// the spans of its module record and the labels of its errors lie within
// the source.
void parse_everywhere(std::string_view fixture, std::string_view mutation, std::string_view text,
                      std::size_t index) {
  // Exactly the text's bytes on the heap, so that a read past the end is
  // caught by the sanitizer.
  auto bytes = std::make_unique<char[]>(text.size());
  if (!text.empty()) std::memcpy(bytes.get(), text.data(), text.size());
  const std::string_view source(bytes.get(), text.size());
  const ParsingOptions options = options_for(index);
  const std::size_t size = source.size();
  for (SourceType language : LANGUAGES) {
    const SourceType type = language.with_module_kind(module_kind_for(index));
    describe_current(fixture, mutation, type, options);
    Allocator arena;
    ParserReturn r = Parser::parse(source, arena, options, type);
    bool consistent = within(r.program.span, size);
    if (r.panicked) consistent = consistent && !r.errors.empty() && r.program.body.size() == 0;
    std::uint32_t previous_end = 0;
    for (const Statement& statement : r.program.body) {
      const Span span = statement.span();
      consistent = consistent && within(span, size) && span.start >= previous_end;
      previous_end = span.end;
    }
    for (const CommentRecord& comment : r.program.comments) {
      consistent = consistent && within(comment.span(), size);
    }
    for_each_module_span(r.module_record,
                         [&](Span span) { consistent = consistent && within(span, size); });
    for (const ZyfDiagnostic& error : r.errors) {
      if (!error.label_list()) continue;
      for (const LabeledSpan& label : *error.label_list()) {
        consistent = consistent && label.span.offset + label.span.length <= size;
      }
    }
    if (!consistent) {
      ADD_FAILURE() << std::string_view(current_input, current_input_length - 1);
    }
  }
}

// ---- The mutations ----------------------------------------------------------

// The offsets where a character begins, and the end.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_utf8_boundary(static_cast<std::uint8_t>(text[i]))) out.push_back(i);
  }
  out.push_back(text.size());
  return out;
}

// How many mutations of one kind a fixture of `size` bytes gets: the parses
// of a kind take about the same time for every fixture.
std::size_t mutations_for(std::size_t size) {
  constexpr std::size_t BYTES = 2000;
  return std::clamp<std::size_t>(BYTES / std::max<std::size_t>(size, 1), 4, 48);
}

// Every one of `count` places while they are few; past `most`, an even
// stride through them.
template <class Visit>
void some_of(std::size_t count, std::size_t most, Visit visit) {
  const std::size_t stride = count <= most ? 1 : (count + most - 1) / most;
  for (std::size_t i = 0; i < count; i += stride) visit(i);
}

std::string with_replaced(std::string_view text, std::size_t at, std::size_t length,
                          std::string_view with) {
  std::string out(text.substr(0, at));
  out += with;
  out += text.substr(at + length);
  return out;
}

std::string at_offset(std::size_t offset) { return " at " + std::to_string(offset); }

// The characters that open or end a construct, and those the lexer treats
// apart: a NUL, a line break and a character whose first byte is not ASCII
// (U+2028, a line terminator inside strings, templates and comments).
constexpr std::string_view REPLACEMENTS[] = {
    "(", "{", "<", "`", "/", "\"", "\\", "\n", std::string_view("\0", 1), "\u2028"};

std::string printable(std::string_view with) {
  if (with == "\n") return "a line break";
  if (with == std::string_view("\0", 1)) return "NUL";
  if (with == "\u2028") return "U+2028";
  return "`" + std::string(with) + "`";
}

class ParserRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    report_the_input_of_a_crash();
    // A wrong path would leave nothing to parse.
    ASSERT_GT(fixtures().size(), 100u);
  }
};

TEST_F(ParserRobustness, PrefixesParse) {
  std::size_t index = 0;
  for (const Fixture& f : fixtures()) {
    const std::vector<std::size_t> starts = character_starts(f.text);
    auto parse_prefix = [&](std::size_t cut) {
      parse_everywhere(f.name, "prefix of " + std::to_string(cut) + " bytes",
                       std::string_view(f.text).substr(0, cut), index++);
    };
    // Every cut among the first characters, then a stride through the rest.
    const std::size_t head = std::min<std::size_t>(starts.size(), 16);
    for (std::size_t i = 0; i < head; ++i) parse_prefix(starts[i]);
    some_of(starts.size() - head, mutations_for(f.text.size()),
            [&](std::size_t i) { parse_prefix(starts[head + i]); });
  }
}

TEST_F(ParserRobustness, DeletedCharactersParse) {
  std::size_t index = 0;
  for (const Fixture& f : fixtures()) {
    const std::vector<std::size_t> starts = character_starts(f.text);
    some_of(starts.size() - 1, mutations_for(f.text.size()), [&](std::size_t i) {
      parse_everywhere(f.name, "character deleted" + at_offset(starts[i]),
                       with_replaced(f.text, starts[i], starts[i + 1] - starts[i], ""), index++);
    });
  }
}

TEST_F(ParserRobustness, ReplacedCharactersParse) {
  std::size_t index = 0;
  for (const Fixture& f : fixtures()) {
    const std::vector<std::size_t> starts = character_starts(f.text);
    some_of(starts.size() - 1, mutations_for(f.text.size()), [&](std::size_t i) {
      // The replacement turns with each mutation, from one fixture to the next.
      const std::string_view with = REPLACEMENTS[index % std::size(REPLACEMENTS)];
      parse_everywhere(f.name, "character replaced by " + printable(with) + at_offset(starts[i]),
                       with_replaced(f.text, starts[i], starts[i + 1] - starts[i], with), index++);
    });
  }
}

TEST_F(ParserRobustness, RepeatedTokensParse) {
  std::size_t index = 0;
  for (const Fixture& f : fixtures()) {
    // The tokens as the lexer alone sees them: enough to find their ends.
    std::vector<Span> tokens;
    {
      Allocator arena;
      Lexer lexer(arena, f.text, SourceType::tsx());
      for (Token t = lexer.next_token(); t.kind != Kind::Eof; t = lexer.next_token()) {
        if (t.end > t.start && t.end <= f.text.size()) tokens.push_back(t.span());
      }
    }
    some_of(tokens.size(), mutations_for(f.text.size()), [&](std::size_t i) {
      const Span span = tokens[i];
      const std::string_view token =
          std::string_view(f.text).substr(span.start, span.end - span.start);
      parse_everywhere(f.name, "token repeated" + at_offset(span.start),
                       with_replaced(f.text, span.end, 0, token), index++);
    });
  }
}

}  // namespace
}  // namespace zyf
