// The reading of the corpus run's list lines into cases.
#include "corpus_list.h"

#include <charconv>

namespace zyf::fuzz {

namespace {

// Goes before the file's text when an entry asks for the strict form. Being ASCII, it needs no
// UTF-8 repair.
constexpr std::string_view STRICT_DIRECTIVE = "\"use strict\";\n";

// The field before the next tab, which `rest` then starts after.
std::optional<std::string_view> take_field(std::string_view& rest) {
  // Without a tab `rest` stays untouched, so a missing first field makes the second one fail too.
  const std::size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest.substr(0, tab);
  rest.remove_prefix(tab + 1);
  return field;
}

}  // namespace

std::optional<CorpusEntry> parse_corpus_line(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  const std::optional<std::string_view> bytes = take_field(rest);
  const std::optional<std::string_view> form = take_field(rest);
  // The path is whatever follows the second tab, so it may itself hold tabs but not be empty.
  if (!bytes || !form || rest.empty()) return std::nullopt;
  CorpusEntry entry;
  for (std::string_view digits = *bytes;;) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The range test comes before the narrowing cast, so 256 rejects the line instead of becoming
    // 0. An empty field or a trailing comma, as in `3,`, fails here because no digit is left to
    // read.
    if (ec != std::errc() || end == digits.data() || value > 255) return std::nullopt;
    entry.option_bytes.push_back(static_cast<std::uint8_t>(value));
    digits.remove_prefix(static_cast<std::size_t>(end - digits.data()));
    if (digits.empty()) break;
    if (digits[0] != ',') return std::nullopt;
    digits.remove_prefix(1);
  }
  if (*form == "use-strict") {
    entry.use_strict = true;
  } else if (*form != "as-is") {
    return std::nullopt;
  }
  entry.path = std::string(rest);
  return entry;
}

FuzzCase corpus_case(const CorpusEntry& entry, std::uint8_t option_byte,
                     std::span<const std::uint8_t> source) {
  // Decoding the option byte alone sets the options and leaves the source empty, ready for the
  // directive and then the repaired file.
  FuzzCase c = decode_fuzz_case(&option_byte, 1);
  if (entry.use_strict) c.source = STRICT_DIRECTIVE;
  c.source += repair_utf8(source.data(), source.size());
  return c;
}

}  // namespace zyf::fuzz
