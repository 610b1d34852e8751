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
      {run + "\xC3\xA9" + run + "\xF0\x9F\x98\x80" + run, run16 + u"\u00E9" + run16 + u"\U0001F600" + run16},
      {"{\"a\":\"\xE2\x80\xA8\"}", u"{\"a\":\"\u2028\"}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widen(c.text), c.expected) << c.text;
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
  }
}

}  // namespace
}  // namespace zyf::napi
