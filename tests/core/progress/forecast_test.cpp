#include "progress/forecast.h"

#include <gtest/gtest.h>

#include "store/catalogue.h"

namespace veltara {
namespace {

// The tray's autostart entry stays while a file other than the open one
// still asks for a reminder (PopUp "ON" with a date).
TEST(Reminder, AnotherFileKeepsIt) {
    const struct {
        const char* rule;
        int slot;
        const char* popUp;
        const char* date;
        int current;
        bool keeps;
    } rows[] = {
        {"no reminder anywhere", 0, "", "", 6, false},
        {"another file's reminder", 8, "ON", "2026/12/20 9:00:00", 6, true},
        {"only the open file's own reminder", 6, "ON", "2026/12/20 9:00:00", 6, false},
        {"switched on without a date", 8, "ON", "", 6, false},
        {"a date but switched off", 8, "OFF", "2026/12/20 9:00:00", 6, false},
        {"a user file's reminder", 49, "ON", "2026/12/20 9:00:00", 6, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rule);
        Catalogue c;
        for (int s = 1; s <= kCatalogueSlots; ++s) c.Slot(s).PopUp = "OFF";
        if (r.slot != 0) {
            c.Slot(r.slot).PopUp = r.popUp;
            c.Slot(r.slot).PopUpDate = r.date;
        }
        EXPECT_EQ(AnotherFileKeepsReminder(c, r.current), r.keeps);
    }
}

}  // namespace
}  // namespace veltara
