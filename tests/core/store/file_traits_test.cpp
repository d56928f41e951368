/*
 * Checks, slot by slot, that FileTraitsOf(code) and FileTraitsOfSlot(slot) give the traits
 * expected for every catalogue slot. Slots missing from the expected table fall back to a user row
 * or an unknown row, and user codes are built from the slot number. A second test makes sure codes
 * that name no slot get slot 0, no question kind and no special behaviour.
 */
#include "core/store/file_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store/file_codes.h"

namespace veltara {
namespace {

// One row per catalogue slot: what the file in that slot is. Slots without a
// code (5, 14..26, 29..31) are the unknown row.
TEST(FileTraits, OneRowPerSlot) {
    using K = QuestionKind;
    // Expected traits for one slot. The fields compare one to one with FileTraits in the loop
    // below, and code names the slot's file.
    struct Row {
        int slot;
        const char* code;
        K kind;
        bool user, phrase;
        int width, reactionMs;
        bool quoteBound, toeic;
        bool menu;
        bool affix, quiet;
    };
    // Slot 0 stands for "whatever slot is asked". Its expected slot is fixed up in the loop, since
    // looking up by code gives 0 for NIL.
    const Row unknown{0, "NIL", K::Unsupported, false, false, 209, 0, false, false, false, false, false};
    const Row user{0, "U", K::User, true, false, 897, 2000, false, false, false, false, true};
    const Row rows[] = {
        {1, "ETB", K::Unsupported, false, false, 209, 0, true, false, false, false, false},
        {2, "ETE", K::Unsupported, false, false, 209, 0, true, false, false, false, false},
        {3, "ETU", K::Unsupported, false, false, 209, 0, true, false, false, false, false},
        {4, "EJU", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {6, "TT", K::Word, false, false, 209, 2000, true, true, false, false, false},
        {7, "TJ", K::Phrase, false, true, 897, 3600, false, true, true, false, false},
        {8, "IT", K::Italian, false, false, 897, 2000, false, false, false, true, true},
        {9, "FT", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {10, "GT", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {11, "RT", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {12, "ST", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {13, "PT", K::Unsupported, false, false, 209, 0, false, false, false, false, false},
        {27, "DT", K::Word, false, false, 209, 2000, true, false, false, false, false},
        {28, "DJ", K::Phrase, false, true, 897, 3600, false, false, false, false, false},
    };
    // Every slot from 1 to kCatalogueSlots is checked, so a new slot with no row must have unknown
    // traits or the test fails.
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        Row want = IsUserSlot(slot) ? user : unknown;
        for (const Row& r : rows)
            if (r.slot == slot) want = r;
        // User codes come from the slot number: slot kMakerSlots + 1 is U1.
        const std::string code = IsUserSlot(slot) ? "U" + std::to_string(slot - kMakerSlots) : want.code;
        SCOPED_TRACE("slot " + std::to_string(slot) + " " + code);
        ASSERT_EQ(SlotToCode(slot), code);
        const FileTraits& t = FileTraitsOf(code);
        // Looking up by code gives slot 0 for a gap (code NIL) and the real slot for user and
        // listed slots. Looking up by slot always gives the slot itself.
        EXPECT_EQ(t.slot, want.slot == 0 && !IsUserSlot(slot) ? 0 : slot);
        EXPECT_EQ(t.kind, want.kind);
        EXPECT_EQ(t.userFile, want.user);
        EXPECT_EQ(t.phraseFile, want.phrase);
        EXPECT_EQ(IsPhraseFile(code), want.phrase);
        EXPECT_EQ(t.optionPanelWidth, want.width);
        EXPECT_EQ(t.reactionDelayMs, want.reactionMs);
        EXPECT_EQ(t.quoteBound, want.quoteBound);
        EXPECT_EQ(t.toeicEstimate, want.toeic);
        EXPECT_EQ(t.phraseRuleMenu, want.menu);
        EXPECT_EQ(t.relatedByAffix, want.affix);
        EXPECT_EQ(t.quietFarewell, want.quiet);
        EXPECT_EQ(FileTraitsOfSlot(slot).slot, slot);
        EXPECT_EQ(FileTraitsOfSlot(slot).kind, want.kind);
    }
}

TEST(FileTraits, UnknownCodesAreNothingSpecial) {
    // These are all codes that CodeToSlot maps to 0. Each must get the neutral traits: no slot,
    // Unsupported, no delay and no user or phrase flags.
    for (const char* code : {"", "YET", "NIL", "tt", "U0", "U19", "U01", "TTT"}) {
        const FileTraits& t = FileTraitsOf(code);
        EXPECT_EQ(t.slot, 0) << code;
        EXPECT_EQ(t.kind, QuestionKind::Unsupported) << code;
        EXPECT_EQ(t.reactionDelayMs, 0) << code;
        EXPECT_FALSE(t.userFile || t.phraseFile || t.quietFarewell) << code;
    }
}

}  // namespace
}  // namespace veltara
