#include "core/progress/forecast.h"

#include <gtest/gtest.h>

#include "core/store/catalogue.h"
#include "core/study/learning_engine.h"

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

// The no-questions window's forecast: stage-2 words by the day they come due.
TEST(Forecast, CountsStageTwoWordsByTheirDay) {
    const int32_t today = 45000;
    auto word = [](int stage, int32_t nextDate) {
        WordState s;
        s.level = stage == 2 ? 7 : 3;
        s.stage = stage;
        s.nextDate = nextDate;
        return s;
    };
    LearningEngine engine;
    engine.load({word(2, today + 1), word(2, today + 1), word(2, today + 180), word(2, today + 181),
                 word(2, today), word(1, today + 2), word(2, kNoDate), word(3, today + 3)},
                DayContext{today, today});
    const auto days = StageTwoForecast(engine, today);
    ASSERT_EQ(days.size(), static_cast<size_t>(kForecastDays));
    EXPECT_EQ(days[0].count, 2);     // tomorrow
    EXPECT_EQ(days[1].count, 0);     // a stage-1 word has no day
    EXPECT_EQ(days[2].count, 0);     // nor has a stage-3 word
    EXPECT_EQ(days[179].count, 1);   // day 180; day 181 and today are outside
    EXPECT_EQ(days[0].dateText, FormatDateText(SerialToDate(today + 1)));
}

}  // namespace
}  // namespace veltara
