// The identifier encodings and the bounds of the columns.
#include "zyf_index/index_vec.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

struct ThingTag {};
using ThingId = ComplementId<ThingTag>;
using PlainThingId = PlainId<ThingTag>;

TEST(ComplementId, StoresTheComplementOfTheIndexAndZeroForNone) {
  EXPECT_EQ(ThingId::from_index(0).raw(), 0xFFFFFFFFu);
  EXPECT_EQ(ThingId::from_index(5).raw(), 0xFFFFFFFAu);
  EXPECT_EQ(ThingId::from_index(5).index(), 5u);
  EXPECT_TRUE(ThingId::none().is_none());
  EXPECT_EQ(ThingId::none().raw(), 0u);
  EXPECT_TRUE(ThingId::from_index(MAX_ID_INDEX).is_some());
  EXPECT_EQ(ThingId::from_raw(0xFFFFFFFE).index(), 1u);
}

TEST(PlainId, StoresTheIndexItself) {
  EXPECT_EQ(PlainThingId::from_index(0).index(), 0u);
  EXPECT_EQ(PlainThingId::from_index(7).index(), 7u);
}

TEST(IndexVec, PushReturnsTheIdOfTheOldLength) {
  IndexVec<ThingId, int> column;
  EXPECT_EQ(column.next_id(), ThingId::from_index(0));
  EXPECT_EQ(column.push(10), ThingId::from_index(0));
  EXPECT_EQ(column.push(11), ThingId::from_index(1));
  EXPECT_EQ(column[ThingId::from_index(1)], 11);
  EXPECT_EQ(column.size(), 2u);
}

TEST(IndexVecDeathTest, AnIdOutOfRangeEndsTheProcessNamingIndexAndLength) {
  IndexVec<ThingId, int> column;
  column.push(1);
  EXPECT_DEATH(column[ThingId::from_index(3)], "index out of bounds: the len is 1 but the index is 3");
  // "None" is never a valid index.
  EXPECT_DEATH(column[ThingId::none()], "index out of bounds: the len is 1 but the index is 4294967295");
}

}  // namespace
}  // namespace zyf
