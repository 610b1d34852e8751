// The lists of the corpus run: plain source files (the conformance suites,
// the real-package corpora), each with the options of every parse its kind
// allows, written by corpus.mjs and run by `zyf-fuzz-replay TARGET --list`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_case.h"

namespace zyf::fuzz {

// One line of a list, three fields apart by tabs:
//   OPTION_BYTES  FORM  PATH
// OPTION_BYTES: the option bytes of fuzz_case.h, in decimal, apart by
// commas: the file is parsed once with each. FORM: `as-is`, or
// `use-strict` for the source with `"use strict";` and a line feed put
// first (test262's strict form of a script). PATH: the source file.
struct CorpusEntry {
  std::vector<std::uint8_t> option_bytes;
  bool use_strict = false;
  std::string path;
};

// The entry `line` gives, or nullopt when it is not one.
std::optional<CorpusEntry> parse_corpus_line(std::string_view line);

// The case of `entry` under `option_byte` over the file's bytes `source`:
// its form applied, bytes that begin no valid UTF-8 sequence made `?`.
FuzzCase corpus_case(const CorpusEntry& entry, std::uint8_t option_byte,
                     std::span<const std::uint8_t> source);

}  // namespace zyf::fuzz
