// The decoding of fuzz inputs: the option byte and the UTF-8 repair.
#include "fuzz_case.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zyf::fuzz {
namespace {

FuzzCase decode(const std::string& bytes) {
  return decode_fuzz_case(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Committed fixtures keep their meaning only while these bytes do.
TEST(FuzzCase, OptionBytesKeepTheirMeaning) {
  struct Case {
    std::uint8_t byte;
    std::string description;
  };
  const Case cases[] = {
      {0, "js script"},
      {1, "jsx script"},
      {4, "dts script"},
      {5, "js module"},
      {12, "ts unambiguous"},
      {15, "js script no-preserve-parens"},
      {30, "js script return-outside-functions"},
      {60, "js script v8-intrinsics"},
      {120, "js script regex-patterns"},
      {239,
       "dts unambiguous no-preserve-parens return-outside-functions v8-intrinsics "
       "regex-patterns"},
      {240, "js script"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe_options(decode(std::string(1, static_cast<char>(c.byte)))), c.description)
        << int(c.byte);
  }
}

TEST(FuzzCase, EveryCombinationHasOneByte) {
  std::set<std::string> seen;
  for (std::uint32_t byte = 0; byte < OPTION_COMBINATIONS; ++byte) {
    const FuzzCase c = decode(std::string(1, static_cast<char>(byte)));
    EXPECT_EQ(encode_fuzz_options(c.source_type, c.options), byte);
    seen.insert(describe_options(c));
  }
  EXPECT_EQ(seen.size(), OPTION_COMBINATIONS);
}

TEST(FuzzCase, SourceIsTheBytesAfterTheFirst) {
  EXPECT_EQ(decode("").source, "");
  EXPECT_EQ(decode("\x05").source, "");
  EXPECT_EQ(decode("\x05let x = 1;").source, "let x = 1;");
}

TEST(FuzzCase, InvalidUtf8IsReplacedByteForByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a\xC3\xA9z", "a\xC3\xA9z"},              // valid two-byte sequence
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // valid four-byte sequence
      {"a\x80z", "a?z"},                         // lone continuation byte
      {"\xC0\xAF", "??"},                        // overlong
      {"\xE0\x80\xAF", "???"},                   // overlong three-byte form
      {"\xED\xA0\x80", "???"},                   // surrogate
      {"\xF4\x90\x80\x80", "????"},              // past U+10FFFF
      {"x\xE2\x82", "x??"},                      // cut short by the end
      {"\xE2(\xA1", "?(?"},                      // cut short by an ASCII byte
      {"\xFF\xFE", "??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(repair_utf8(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size()), c.out);
  }
}

}  // namespace
}  // namespace zyf::fuzz
