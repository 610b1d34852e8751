// zyf-dump [--tokens] [--lang js|jsx|ts|tsx|dts] [--source-type script|module|unambiguous]
//          [--tree | --ids] [--comments] [--module-record] [--utf16] [--no-preserve-parens]
//          [--return-outside-functions] [--v8-intrinsics] [--use-strict]
//          [--regular-expressions] [--semantic] [--scopes] FILE
// zyf-dump --codeframe [--name NAME] [parse options]
//          [--message TEXT [--code SCOPE:NUMBER] [--help-text TEXT] [--url URL]
//           [--severity error|warning|advice] [--label|--primary-label OFFSET:LENGTH[:TEXT]]...]...
//          FILE
// zyf-dump --estree [--ast-type js|ts] [--range] [--no-preserve-parens] FILE
// zyf-dump --batch LISTFILE
// zyf-dump --patterns LISTFILE
// Without --tokens the file is parsed and its errors printed; --utf16 gives
// every offset of that output in UTF-16 code units. --batch parses
// every file that LISTFILE names, one per line, and prints one result line
// per file (see batch.cpp). --regular-expressions parses the pattern of every
// regular-expression literal (its errors join the parser's, and --tree shows
// each pattern under its literal); --semantic runs the semantic analysis after
// the parse as showSemanticErrors does (its errors follow the parser's, and
// --tree then shows the id cells it filled; --ids prints only the lines of
// the tree that hold one), --scopes also prints the scope
// tree with each scope's flags and bindings; --patterns runs the pattern parser alone
// on each line of LISTFILE (see patterns.cpp). --codeframe prints each error
// as its code frame (narrated when NO_GRAPHICS is set and not "0"), NAME as
// the file name; each --message makes a diagnostic to draw in place of the
// parser's errors (in TEXT, \n is a line feed).
// Exit status: 0 when no error was reported, 1 when any was, 2 on a usage
// or read failure.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "modes.h"
#include "options.h"

namespace {

int usage() {
  std::cerr << "usage: zyf-dump [--tokens] [--lang js|jsx|ts|tsx|dts] "
               "[--source-type script|module|unambiguous] [--tree | --ids] [--comments] "
               "[--module-record] [--utf16] [--no-preserve-parens] "
               "[--return-outside-functions] [--v8-intrinsics] "
               "[--use-strict] [--regular-expressions] [--semantic] [--scopes] FILE\n"
               "       zyf-dump --codeframe [--name NAME] [--message TEXT [--code SCOPE:NUMBER] "
               "[--help-text TEXT] [--url URL] [--severity error|warning|advice] "
               "[--label|--primary-label OFFSET:LENGTH[:TEXT]]...]... FILE\n"
               "       zyf-dump --estree [--ast-type js|ts] [--range] [--no-preserve-parens] "
               "[--lang ...] [--source-type ...] FILE\n"
               "       zyf-dump --batch LISTFILE\n"
               "       zyf-dump --patterns LISTFILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--batch") return zyf::dump::run_batch(argv[2]);
  if (argc == 3 && std::string_view(argv[1]) == "--patterns")
    return zyf::dump::run_patterns(argv[2]);

  zyf::dump::Options options;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--")) {
      std::string_view value = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
      int used = zyf::dump::apply_option(arg, value, i + 1 < argc, options);
      if (used == 0) return usage();
      i += used - 1;
      continue;
    }
    if (path != nullptr) return usage();
    path = argv[i];
  }
  // Tokens are the lexer's own offsets, in bytes; code frames count lines
  // and columns of the UTF-8 text.
  if (path == nullptr || ((options.tokens || options.codeframe) && options.utf16)) return usage();

  zyf::dump::Input input;
  if (!zyf::dump::load_input(path, options, input)) {
    std::cerr << "zyf-dump: cannot read " << path << " (or it is not valid UTF-8)\n";
    return 2;
  }
  std::string out;
  bool had_errors = options.tokens      ? zyf::dump::dump_tokens(input, out)
                    : options.codeframe ? zyf::dump::dump_codeframes(input, out)
                    : options.estree    ? zyf::dump::dump_estree(input, out)
                                        : zyf::dump::dump_parse(input, out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return had_errors ? 1 : 0;
}
