/*
 * Checks the in-memory containers of the word store. WordTable numbers entries from 1 with a fixed
 * capacity, makes storage only on write, keeps references valid while it grows, and clears entries
 * in place. HistoryArray grows on write up to kHistoryCapacity. JoinMeanings joins meanings, and
 * FirstLetterIndex files headwords into 27 buckets of at most kBucketCapacity each.
 */
#include "core/store/tango.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

TEST(WordTableTest, NumbersFromOneWithFixedCapacity) {
    WordTable table;
    table[1].Word = "first";
    table[kWordTableCapacity].Word = "last";
    EXPECT_EQ(table[1].Word, "first");
    // This index shows kWordTableCapacity is 30000; 0, negative numbers and 30001 throw
    // out_of_range.
    EXPECT_EQ(table[30000].Word, "last");
    EXPECT_THROW(table[0], std::out_of_range);
    EXPECT_THROW(table[30001], std::out_of_range);
    EXPECT_THROW(table[-1], std::out_of_range);
}

// Entries come into memory only as far as they are written; reading further
// gives empty entries, and references stay valid while the table grows.
TEST(WordTableTest, EntriesAreMadeOnlyAsFarAsTheyAreWritten) {
    WordTable table;
    EXPECT_EQ(table.Allocated(), 0);
    // This reference is taken before the table grows to 3000 and checked again afterwards.
    TTango& first = table[1];
    first.Word = "first";
    table[3000].Word = "last of the file";
    EXPECT_EQ(table.Allocated(), 3000);
    EXPECT_EQ(&table[1], &first);  // still the same entry after growing
    EXPECT_EQ(first.Word, "first");
    // Through a const reference the table reads without allocating: an entry beyond the written
    // ones comes back empty, and Allocated stays at 3000.
    const WordTable& read = table;
    EXPECT_TRUE(read[29999].Word.empty());
    EXPECT_EQ(read[29999].Level, 0);
    EXPECT_EQ(table.Allocated(), 3000) << "reading does not grow the table";
    EXPECT_THROW(read[30001], std::out_of_range);
}

TEST(WordTableTest, ClearEmptiesEveryFieldInPlace) {
    WordTable table;
    TTango& t = table[7];
    const TTango* before = &t;
    t.Number = 7;
    t.Word = "bank2";
    t.Meanings[2] = "土手";
    t.Stage = 2;
    t.CountMarks[3] = 16;
    t.DateMarks[1] = "2024/5/7";
    t.Lapsed = true;
    t.StarX = 10;
    table.TangoTotal = 7;
    table.DBTangoTotal = 9;
    table.Clear();
    // Clear resets the fields and both totals but keeps the entry's storage, so the address taken
    // earlier still holds.
    EXPECT_EQ(&table[7], before);
    EXPECT_EQ(table.TangoTotal, 0);
    EXPECT_EQ(table.DBTangoTotal, 0);
    const TTango fresh;
    const TTango& c = table[7];
    EXPECT_EQ(c.Word, fresh.Word);
    EXPECT_EQ(c.Meanings, fresh.Meanings);
    EXPECT_EQ(c.Number, 0);
    EXPECT_EQ(c.Stage, 0);
    EXPECT_TRUE(c.CountMarks.empty());
    EXPECT_TRUE(c.DateMarks.empty());
    EXPECT_FALSE(c.Lapsed);
    EXPECT_EQ(c.StarX, 0);
}

TEST(HistoryArrayTest, GrowsOnWriteUpToOneHundredEntries) {
    HistoryArray<int32_t> h;
    // get reads without growing, while operator[] grows the array to the written index: writing
    // entry 3 gives size 3, with entries 1 and 2 at 0.
    EXPECT_EQ(h.get(5), 0);  // never written
    h[3] = 40;
    EXPECT_EQ(h.size(), 3);
    EXPECT_EQ(h.get(1), 0);
    EXPECT_EQ(h.get(3), 40);
    h[kHistoryCapacity] = 1;
    EXPECT_EQ(h.size(), 100);
    EXPECT_THROW(h[101], std::out_of_range);
    EXPECT_THROW(h[0], std::out_of_range);
    h.truncate(2);
    EXPECT_EQ(h.size(), 2);
}

TEST(MeaningTextTest, JoinsUpToTheFirstEmptyMeaning) {
    // Joining with "、" stops at the first empty meaning, so the "x" after it is dropped, and an
    // empty first meaning gives "".
    EXPECT_EQ(JoinMeanings({"銀行", "土手", "", "x", "", ""}), "銀行、土手");
    EXPECT_EQ(JoinMeanings({"", "x", "", "", "", ""}), "");
    EXPECT_EQ(JoinMeanings({"a", "b", "c", "d", "e", "f"}), "a、b、c、d、e、f");
}

TEST(FirstLetterIndexTest, LowerCaseLettersHaveOwnBucketsEverythingElseShares) {
    // Lower-case a to z take buckets 0 to 25; an upper-case letter, a non-ASCII character and an
    // empty word all fall into 26.
    EXPECT_EQ(FirstLetterIndex::BucketOf("apple"), 0);
    EXPECT_EQ(FirstLetterIndex::BucketOf("zebra"), 25);
    EXPECT_EQ(FirstLetterIndex::BucketOf("Apple"), 26);
    EXPECT_EQ(FirstLetterIndex::BucketOf("犬"), 26);
    EXPECT_EQ(FirstLetterIndex::BucketOf(""), 26);
    FirstLetterIndex index;
    EXPECT_TRUE(index.Add("wombat", 4));
    EXPECT_EQ(index.Find("wombat"), 4);
    EXPECT_EQ(index.Find("Wombat"), 0);  // exact, case-sensitive
    EXPECT_EQ(index.Find("womba"), 0);
}

TEST(FirstLetterIndexTest, ABucketHoldsAtMost9999Headwords) {
    FirstLetterIndex index;
    // Filling the "b" bucket to kBucketCapacity makes the next Add there fail without storing the
    // word.
    for (int i = 1; i <= FirstLetterIndex::kBucketCapacity; ++i) ASSERT_TRUE(index.Add("b" + std::to_string(i), i));
    EXPECT_FALSE(index.Add("b-one-too-many", 10000));
    EXPECT_EQ(index.Find("b-one-too-many"), 0);
    EXPECT_TRUE(index.Add("c1", 10000));  // other buckets are unaffected
}

}  // namespace
}  // namespace veltara
