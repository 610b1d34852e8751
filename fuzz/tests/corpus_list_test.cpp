// The corpus run's list lines: what each field gives, and the lines that are
// refused rather than read as something else.
#include "corpus_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyf::fuzz {
namespace {

TEST(CorpusList, ALineGivesItsBytesFormAndPath) {
  const std::optional<CorpusEntry> entry = parse_corpus_line("0,135\tuse-strict\t/data/a b/t.js");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->option_bytes, (std::vector<std::uint8_t>{0, 135}));
  EXPECT_TRUE(entry->use_strict);
  // A path is the rest of the line, spaces and tabs included.
  EXPECT_EQ(entry->path, "/data/a b/t.js");
  EXPECT_EQ(parse_corpus_line("5\tas-is\tx\ty.ts\r")->path, "x\ty.ts");
  EXPECT_FALSE(parse_corpus_line("255\tas-is\tx")->use_strict);
}

TEST(CorpusList, MalformedLinesAreRefused) {
  for (const char* line : {"", "0", "0\tas-is", "0\tas-is\t", "\tas-is\tx", "0,\tas-is\tx",
                           ",0\tas-is\tx", "0;1\tas-is\tx", "256\tas-is\tx", "-1\tas-is\tx",
                           "x\tas-is\tx", "0\tstrict\tx", "0 \tas-is\tx"}) {
    EXPECT_FALSE(parse_corpus_line(line).has_value()) << line;
  }
}

TEST(CorpusList, TheCaseIsTheFileInItsFormUnderTheByte) {
  const CorpusEntry strict = *parse_corpus_line("0\tuse-strict\tx");
  const std::string text = "with (a) \xFF;";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const FuzzCase c = corpus_case(strict, 135, std::span(bytes, text.size()));
  EXPECT_EQ(c.source, "\"use strict\";\nwith (a) ?;");
  EXPECT_EQ(describe_options(c), "js script no-preserve-parens regex-patterns");
  const CorpusEntry as_is = *parse_corpus_line("5\tas-is\tx");
  EXPECT_EQ(corpus_case(as_is, 5, std::span(bytes, text.size())).source, "with (a) ?;");
}

}  // namespace
}  // namespace zyf::fuzz
