/*
 * Checks the mapping between file codes and catalogue slots. Unknown or misspelled codes give slot
 * 0, and empty slots give "NIL" in reverse. User codes U1..U18 fill slots 32..49.
 */
#include "core/store/file_codes.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

TEST(FileCodes, CodeToSlotTable) {
    // Invalid codes map to 0: U0 and U19 are out of range, U01 has a leading zero, and case
    // matters.
    const struct { const char* code; int slot; } cases[] = {
        {"ETB", 1}, {"EJU", 4}, {"TT", 6}, {"TJ", 7}, {"IT", 8}, {"PT", 13},
        {"DT", 27}, {"DJ", 28}, {"U1", 32}, {"U18", 49}, {"YET", 99},
        {"U0", 0}, {"U19", 0}, {"U01", 0}, {"tt", 0}, {"", 0}, {"NIL", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeToSlot(c.code), c.slot) << c.code;
}

TEST(FileCodes, SlotToCodeRoundTripsAndNamesGaps) {
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const std::string code = SlotToCode(slot);
        // Slots without a file return "NIL", which is skipped because it does not map back to a
        // slot.
        if (code == "NIL") continue;
        EXPECT_EQ(CodeToSlot(code), slot) << code;
    }
    // YET maps to 99, but slot 99 gives NIL, so that mapping works one way only.
    for (int slot : {0, 5, 14, 26, 29, 31, 50, 99, -1}) EXPECT_EQ(SlotToCode(slot), "NIL") << slot;
    EXPECT_TRUE(IsUserSlot(32));
    EXPECT_FALSE(IsUserSlot(31));
    EXPECT_FALSE(IsUserSlot(50));
}

}  // namespace
}  // namespace veltara
