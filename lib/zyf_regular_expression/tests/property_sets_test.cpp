// The property sets: the sizes of the Unicode 17 tables, every key found
// through its hash, and lookups exact to the byte.
#include <gtest/gtest.h>

#include "zyf_regular_expression/property_sets.h"

namespace zyf {
namespace {

using namespace unicode_property_sets;

// Checks the tables by their sizes, by direct lookups and through is_valid_property_value. The
// first test fixes how many entries each table holds. The second walks the stored keys and also
// tries altered copies, and the third sends name and value pairs through the validator. The tables
// are only read here, so the tests don't depend on their order.
TEST(RegexPropertySets, SizesOfTheUnicode17Tables) {
  EXPECT_EQ(GENERAL_CATEGORY_VALUES.size, 80u);
  EXPECT_EQ(SCRIPT_VALUES.size, 346u);
  EXPECT_EQ(SCRIPT_EXTENSIONS_ONLY_VALUES.size, 0u);
  EXPECT_EQ(BINARY_PROPERTIES.size, 98u);
  EXPECT_EQ(PROPERTIES_OF_STRINGS.size, 7u);
}

TEST(RegexPropertySets, EveryKeyIsFoundAndNoNearMiss) {
  // SCRIPT_EXTENSIONS_ONLY_VALUES is left out because its size is 0 and the loop would check
  // nothing; it gets its own lookup below.
  for (const PropertySet* set :
       {&GENERAL_CATEGORY_VALUES, &SCRIPT_VALUES, &BINARY_PROPERTIES, &PROPERTIES_OF_STRINGS}) {
    for (std::uint32_t i = 0; i < set->size; ++i) {
      const std::string key(set->keys[i]);
      EXPECT_TRUE(set->contains(key)) << key;
      std::string changed = key;
      // Flipping bit 0x20 swaps the case of an ASCII letter: "Lu" becomes "lu", as 0x4C turns into
      // 0x6C. This needs a non-empty key, and no table may hold both spellings.
      changed[0] = static_cast<char>(changed[0] ^ 0x20);  // the other case
      EXPECT_FALSE(set->contains(changed)) << changed;
      // A lookup that compared only as many bytes as the stored key has would accept this longer
      // text.
      EXPECT_FALSE(set->contains(key + "_")) << key;
    }
  }
  EXPECT_FALSE(SCRIPT_EXTENSIONS_ONLY_VALUES.contains("Latin"));
  EXPECT_FALSE(BINARY_PROPERTIES.contains(""));
}

TEST(RegexPropertySets, NamesAndValues) {
  struct Case {
    std::string_view name, value;
    bool valid;
  };
  // The same value can pass under one name and fail under another: "Lu" holds for gc but not for
  // sc.
  for (const Case& c : std::initializer_list<Case>{
           {"General_Category", "Lu", true},
           {"gc", "Cased_Letter", true},
           {"gc", "digit", true},
           {"Script", "Latn", true},
           {"sc", "Katakana_Or_Hiragana", true},
           // Scripts of Unicode 16 and of Unicode 17, by name and alias.
           {"sc", "Tulu_Tigalari", true},
           {"scx", "Zzzz", true},
           {"Script_Extensions", "Todhri", true},
           {"Script", "Gukh", true},
           {"sc", "Sidetic", true},
           {"Script", "Sidt", true},
           {"scx", "Tolong_Siki", true},
           {"Script_Extensions", "Tols", true},
           {"sc", "Beria_Erfe", true},
           {"scx", "Berf", true},
           {"Script", "Tai_Yo", true},
           {"sc", "Tayo", true},
           // Past Unicode 17, misspelt, or no value of the property.
           {"sc", "Jurchen", false},
           {"scx", "Seal", false},
           {"sc", "sidetic", false},
           {"sc", "Tai Yo", false},
           {"gc", "Latin", false},
           {"sc", "Lu", false},
           {"Alpha", "Yes", false},
           {"general_category", "Lu", false},
       }) {
    EXPECT_EQ(is_valid_property_value(c.name, c.value), c.valid) << c.name << "=" << c.value;
  }
  EXPECT_TRUE(BINARY_PROPERTIES.contains("ASCII"));
  EXPECT_TRUE(BINARY_PROPERTIES.contains("space"));
  EXPECT_FALSE(BINARY_PROPERTIES.contains("WSpace"));
  EXPECT_TRUE(PROPERTIES_OF_STRINGS.contains("RGI_Emoji_ZWJ_Sequence"));
}

}  // namespace
}  // namespace zyf
