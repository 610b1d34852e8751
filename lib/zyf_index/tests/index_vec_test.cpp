// The identifier encodings and the bounds of the columns.
#include "zyf_index/index_vec.h"
#include "zyf_index/stack_vec.h"

#include <gtest/gtest.h>

namespace zyf {
namespace {

// The tag is never instantiated; it only makes ThingId a type of its own, which other columns'
// identifiers cannot be mixed with.
struct ThingTag {};
using ThingId = ComplementId<ThingTag>;
using PlainThingId = PlainId<ThingTag>;

TEST(ComplementId, StoresTheComplementOfTheIndexAndZeroForNone) {
  EXPECT_EQ(ThingId::from_index(0).raw(), 0xFFFFFFFFu);
  // The complement of 5 is 0xFFFFFFFA, and complementing again gives 5 back.
  EXPECT_EQ(ThingId::from_index(5).raw(), 0xFFFFFFFAu);
  EXPECT_EQ(ThingId::from_index(5).index(), 5u);
  EXPECT_TRUE(ThingId::none().is_none());
  EXPECT_EQ(ThingId::none().raw(), 0u);
  // MAX_ID_INDEX is 0xFFFFFFFE, whose complement is 1, the last word that is not zero. One index
  // higher would be stored as 0 and read as none.
  EXPECT_TRUE(ThingId::from_index(MAX_ID_INDEX).is_some());
  EXPECT_EQ(ThingId::from_raw(0xFFFFFFFE).index(), 1u);
}

TEST(PlainId, StoresTheIndexItself) {
  EXPECT_EQ(PlainThingId::from_index(0).index(), 0u);
  EXPECT_EQ(PlainThingId::from_index(7).index(), 7u);
}

TEST(IndexVec, PushReturnsTheIdOfTheOldLength) {
  IndexVec<ThingId, int> column;
  // next_id only predicts: it adds nothing, so the push after it returns the same identifier.
  EXPECT_EQ(column.next_id(), ThingId::from_index(0));
  EXPECT_EQ(column.push(10), ThingId::from_index(0));
  EXPECT_EQ(column.push(11), ThingId::from_index(1));
  EXPECT_EQ(column[ThingId::from_index(1)], 11);
  EXPECT_EQ(column.size(), 2u);
}

TEST(IndexVecDeathTest, AnIdOutOfRangeEndsTheProcessNamingIndexAndLength) {
  // With one item, index 3 fails the bounds check. None needs no test of its own: its word 0
  // complements to 4294967295, which is past the end of any column.
  IndexVec<ThingId, int> column;
  column.push(1);
  EXPECT_DEATH(column[ThingId::from_index(3)],
               "index out of bounds: the len is 1 but the index is 3");
  // "None" is never a valid index.
  EXPECT_DEATH(column[ThingId::none()],
               "index out of bounds: the len is 1 but the index is 4294967295");
}

TEST(StackVec, GrowsPastItsReserveKeepingEveryItemAndShrinksAtTheEnd) {
  StackVec<ThingId, std::uint64_t> column;
  // The reserve allocates exactly 3 places. The fourth push grows the column to 16, and doubling
  // from there reaches 1024, so the loop crosses seven reallocations and each must carry the items
  // over.
  column.reserve(3);
  for (std::uint64_t i = 0; i < 1000; ++i) {
    EXPECT_EQ(column.push(i * 7), ThingId::from_index(static_cast<std::uint32_t>(i)));
  }
  for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(column[ThingId::from_index(i)], i * 7u);
  // A pop lowers only the size; the storage stays, and the next push overwrites the old slot.
  column.pop();
  EXPECT_EQ(column.size(), 999u);
  EXPECT_EQ(column.back(), 998u * 7u);
  EXPECT_EQ(column.next_id(), ThingId::from_index(999));
  // A pushed item after a pop takes the freed index.
  EXPECT_EQ(column.push(1), ThingId::from_index(999));
}

TEST(StackVec, CopiesOwnTheirItemsAndMovesLeaveTheSourceEmpty) {
  StackVec<ThingId, int> a;
  a.push(1);
  a.push(2);
  StackVec<ThingId, int> b = a;
  // Writing through the copy must not show in the source, which proves that the two do not share
  // storage.
  b[ThingId::from_index(0)] = 9;
  EXPECT_EQ(a[ThingId::from_index(0)], 1);
  StackVec<ThingId, int> c = std::move(a);
  // The moved-from column is null with size and capacity 0, a valid empty state, so it can be read
  // here and assigned to below.
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(c.size(), 2u);
  // The copy allocates just the two items, so the later push of 3 has to grow. Assigning to c then
  // frees c's old storage, which must leave a's items intact.
  a = c;
  c = std::move(b);
  EXPECT_EQ(a[ThingId::from_index(1)], 2);
  EXPECT_EQ(c[ThingId::from_index(0)], 9);
  a.push(3);
  EXPECT_EQ(a.size(), 3u);
}

TEST(StackVecDeathTest, AnIdPastTheEndOrAPopOfNothingEndsTheProcess) {
  StackVec<ThingId, int> column;
  EXPECT_DEATH(column.pop(), "index out of bounds: the len is 0 but the index is 0");
  column.push(1);
  column.push(2);
  column.pop();
  // A popped item is out of range, though its storage is still there.
  EXPECT_DEATH(column[ThingId::from_index(1)],
               "index out of bounds: the len is 1 but the index is 1");
  // None fails through the same index comparison as in IndexVec, without a separate test.
  EXPECT_DEATH(column[ThingId::none()],
               "index out of bounds: the len is 1 but the index is 4294967295");
}

}  // namespace
}  // namespace zyf
