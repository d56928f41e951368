/*
 * Checks the rules behind the file manager window against hand-built inputs: how an order arrow
 * renumbers slots, when a check box may be cleared, when a row shows the no-questions mark, which
 * slots can be selected, which statistics a slot offers and how a slot's caption reads. Each test
 * builds a slot-indexed array, a catalogue entry or a pair of folders, calls one rule and compares
 * its result. Only the statistics test touches the disk, through a temporary program folder and
 * data folder.
 */
#include "core/files/file_manager_rules.h"

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "core/store/folders.h"

namespace veltara {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// The numbers 1..49 in slot order, as a fresh catalogue has them.
SlotArray<int> SlotOrder() {
    // Slot numbers index the array directly, so index 0 is left unused at zero.
    SlotArray<int> v{};
    for (int s = 1; s <= kCatalogueSlots; ++s) v[static_cast<size_t>(s)] = s;
    return v;
}

// Each row edits the slot order, then imitates an arrow click: it writes the spin edit's new value
// into the slot and passes the previous value to ApplyOrderChange. In the first row slot 6 held 3
// and the arrow shows 4. Slot 9 holds 4, so the two swap: slot 6 ends with 4, slot 9 with 3, and 9
// is returned.
TEST(FileManagerRulesTest, OrderArrowsSwapOrJumpPastTheLargest) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, int>> start;  // (slot, number) changes from the slot order
        int slot;
        int shown;      // what the arrow made slot's spin edit show
        int expected;   // slot's number afterwards
        int swapped;    // the other slot (0 none) and its number afterwards
        int swappedTo;
    } rows[] = {
        // Slots 6 and 9 hold 3 and 4 (slots 3 and 4 took their numbers).
        {"up onto the next slot's number swaps", {{6, 3}, {3, 6}, {9, 4}, {4, 9}}, 6, 4, 4, 9, 3},
        {"down onto the previous number swaps", {{6, 3}, {3, 6}, {9, 4}, {4, 9}}, 9, 3, 3, 6, 4},
        {"one above the largest other number is kept, no swap", {{49, 0}}, 12, 49, 49, 0, 0},
        {"a gap in the numbers is taken without a swap", {{20, 0}}, 21, 20, 20, 0, 0},
    };
    for (const Row& row : rows) {
        SlotArray<int> values = SlotOrder();
        // The changes are applied in order, so pairs such as (6,3),(3,6) exchange two slots'
        // numbers and keep the numbering a permutation. A single (49,0) clears slot 49, which
        // makes 48 the largest other number, or leaves a gap at 20 when the pair is (20,0).
        for (auto [s, n] : row.start) values[static_cast<size_t>(s)] = n;
        int old = values[static_cast<size_t>(row.slot)];
        values[static_cast<size_t>(row.slot)] = row.shown;
        const int swapped = ApplyOrderChange(values, row.slot, old);
        EXPECT_EQ(values[static_cast<size_t>(row.slot)], row.expected) << row.what;
        EXPECT_EQ(swapped, row.swapped) << row.what;
        if (row.swapped) {
            EXPECT_EQ(values[static_cast<size_t>(row.swapped)], row.swappedTo) << row.what;
        }
        // The test expects old to come back holding the slot's final number, so ApplyOrderChange
        // writes through that argument too. In the third row it goes from 12 to 49.
        EXPECT_EQ(old, row.expected) << row.what;
    }
}

// Slot 6 jumps from 3 to 30 while the only other nonzero number is 7. The test expects 30 to be
// pulled down to 8, one past that largest number, with no swap and slot 9 left at 7.
TEST(FileManagerRulesTest, AJumpFarAboveTheOthersLandsOnePastTheLargest) {
    SlotArray<int> values{};  // every other slot 0 ...
    values[6] = 3;
    values[9] = 7;            // ... except slot 9 with 7
    int old = 3;
    values[6] = 30;
    EXPECT_EQ(ApplyOrderChange(values, 6, old), 0);
    EXPECT_EQ(values[6], 8);
    EXPECT_EQ(values[9], 7);
}

// With only slot 6 checked, clearing it is refused. Once slot 32 is checked as well, either may be
// cleared, so at least one file always stays checked.
TEST(FileManagerRulesTest, TheLastCheckedFileCannotBeUnchecked) {
    SlotArray<bool> checked{};
    checked[6] = true;
    EXPECT_FALSE(MayUncheck(checked, 6));
    checked[32] = true;
    EXPECT_TRUE(MayUncheck(checked, 6));
    EXPECT_TRUE(MayUncheck(checked, 32));
}

// Only the day of PopUpDate is compared with today. A later day shows the mark. The same day at
// any hour, an earlier day, an empty value or unreadable text do not, and an unchecked row never
// does.
TEST(FileManagerRulesTest, NoQuestionsMarkOnlyForAFutureDate) {
    const Date today{2026, 12, 16};
    struct Row {
        bool checked;
        const char* popUpDate;
        bool mark;
    } rows[] = {
        {true, "2026/12/17 6:00:00", true},   // tomorrow
        {true, "2026/12/16 23:59:59", false}, // today
        {true, "2026/12/1", false},           // past
        {true, "", false},                    // now
        {false, "2026/12/17 6:00:00", false}, // unchecked rows never show it
        {true, "garbage", false},
    };
    for (const Row& row : rows) {
        // A fresh default entry for each row, so PopUpDate is the only field that differs between
        // cases.
        TDBF e;
        e.PopUpDate = row.popUpDate;
        EXPECT_EQ(ShowsNoQuestionsMark(row.checked, e, today), row.mark) << row.popUpDate << " " << row.checked;
    }
}

// Slot 14 with Version 0 is refused and slot 6 with a version is allowed. Slots 32 and 49 keep the
// default catalogue entries and are expected to stay selectable.
TEST(FileManagerRulesTest, UnpublishedMakerRowsCannotBeUsed) {
    Catalogue c;
    c.Slot(6).Version = 205;
    c.Slot(14).Version = 0;
    EXPECT_TRUE(SlotSelectable(c, 6));
    EXPECT_FALSE(SlotSelectable(c, 14));
    EXPECT_TRUE(SlotSelectable(c, 32));
    EXPECT_TRUE(SlotSelectable(c, 49));
}

// Only the TT program file and the User_2 sheet exist on disk. The expectations tie the flag to
// user sheets: slot 33 gives Available with true and NeedsSpreadsheet with false, while slot 6's
// program file is Available even with false.
TEST(FileManagerRulesTest, StatisticsOnlyForFilesThatExist) {
    TempFolder tmp;
    StorePaths paths{ProgramFolder(tmp / "program"), tmp / "data"};
    WriteBytes(tmp / "program/resource/TT_enc.dat", "x");
    WriteBytes(tmp / "data/word_user/User_2.xls", "x");
    EXPECT_EQ(StatisticsFor(paths, 6, false), StatisticsAvailability::Available);
    EXPECT_EQ(StatisticsFor(paths, 27, true), StatisticsAvailability::NotStudied);  // DT not installed
    EXPECT_EQ(StatisticsFor(paths, 5, true), StatisticsAvailability::NotStudied);   // no code at all
    EXPECT_EQ(StatisticsFor(paths, 33, true), StatisticsAvailability::Available);   // U2
    EXPECT_EQ(StatisticsFor(paths, 32, true), StatisticsAvailability::NotStudied);  // U1 never made
    EXPECT_EQ(StatisticsFor(paths, 33, false), StatisticsAvailability::NeedsSpreadsheet);
}

// A published slot's caption is its subject name, a space and TangoTotal. A default entry gives
// the name alone, and a slot with no file gives a single full-width dash.
TEST(FileManagerRulesTest, MakerCaptionsNameSubjectAndCount) {
    TDBF tt;
    tt.TangoTotal = 3000;
    EXPECT_EQ(MakerSlotCaption(6, tt), "英単語 3000");
    TDBF it;
    it.TangoTotal = 2999;
    EXPECT_EQ(MakerSlotCaption(8, it), "イタリア語単語 2999");
    EXPECT_EQ(MakerSlotCaption(9, TDBF{}), "フランス語単語");  // not published: no count known
    EXPECT_EQ(MakerSlotCaption(5, TDBF{}), "－");             // a slot without a file
}

}  // namespace
}  // namespace veltara
