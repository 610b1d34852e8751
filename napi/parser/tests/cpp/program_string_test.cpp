// The UTF-16 copy of a JSON text: every width of character, runs of ASCII
// across the sixteen-byte steps, and the refusal of what is not UTF-8.
#include "program_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyf::napi {
namespace {

std::optional<std::u16string> widen(std::string_view text) {
  std::vector<char16_t> out(text.size() + 1);
  std::optional<std::size_t> units = utf8_to_utf16(text, out.data());
  if (!units) return std::nullopt;
  return std::u16string(out.data(), *units);
}

// The streamed road of long texts, writing `shift` units past the start of
// a heap block (16-byte aligned), so that it starts on every alignment.
std::optional<std::u16string> widen_streamed(std::string_view text, std::size_t shift) {
  std::vector<char16_t> out(text.size() + 16);
  char16_t* at = out.data() + shift;
  std::optional<std::size_t> units = utf8_to_utf16_streamed(text, at);
  if (!units) return std::nullopt;
  return std::u16string(at, *units);
}

TEST(Utf8ToUtf16, EveryWidthAndRunsAcrossTheSteps) {
  const std::string run(37, 'a');
  const std::u16string run16(37, u'a');
  const struct {
    std::string text;
    std::u16string expected;
  } cases[] = {
      {"", u""},
      {run, run16},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xEF\xBF\xBD", u"\uFFFD"},  // a real U+FFFD is no malformed byte
      {run + "\xC3\xA9" + run + "\xF0\x9F\x98\x80" + run,
       run16 + u"\u00E9" + run16 + u"\U0001F600" + run16},
      {"{\"a\":\"\xE2\x80\xA8\"}", u"{\"a\":\"\u2028\"}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widen(c.text), c.expected) << c.text;
    for (std::size_t shift = 0; shift < 8; ++shift) {
      EXPECT_EQ(widen_streamed(c.text, shift), c.expected) << c.text << " at +" << shift;
    }
  }
}

TEST(Utf8ToUtf16, RefusesWhatIsNotUtf8) {
  const std::string run(20, 'a');
  const std::string cases[] = {
      "\x80",              // a lone continuation byte
      run + "\xC3",        // truncated at the end
      "\xC0\x80",          // overlong
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      run + "\xFF" + run,
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(widen(text), std::nullopt) << text;
    EXPECT_EQ(widen_streamed(text, 3), std::nullopt) << text;
  }
}

TEST(Utf8ToUtf16, ThePlainAsciiStepAgreesWithTheFastOne) {
  for (std::size_t run : {0u, 15u, 16u, 17u, 33u, 64u}) {
    std::string text;
    for (std::size_t i = 0; i < run; ++i) text.push_back(static_cast<char>(0x20 + i % 90));
    text += "\xC3\xA9tail";
    std::vector<char16_t> plain(text.size());
    const char* p = text.data();
    char16_t* o = plain.data();
    widen_ascii_plain(p, text.data() + text.size(), o);
    // It stops at the last whole step before the first non-ASCII byte.
    const std::size_t widened = run / 16 * 16;
    ASSERT_EQ(static_cast<std::size_t>(p - text.data()), widened) << run;
    ASSERT_EQ(static_cast<std::size_t>(o - plain.data()), widened) << run;
    const std::optional<std::u16string> fast = widen(text);
    ASSERT_TRUE(fast.has_value());
    EXPECT_EQ(std::u16string(plain.data(), widened), fast->substr(0, widened)) << run;
  }
}

}  // namespace
}  // namespace zyf::napi
