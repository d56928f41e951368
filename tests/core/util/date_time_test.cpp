/*
 * Checks the calendar helpers: day serials counted from 1899/12/30, day arithmetic across month,
 * year and leap boundaries, unpadded and zero-padded formatting, date and date-time parsing, and
 * the capped week number. Each table-driven loop streams the input date or text with its
 * expectation, so a failure names its case.
 */
#include "core/util/date_time.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

TEST(DateTime, SerialZeroIsTheZeroDate) {
    EXPECT_EQ(DateToSerial(Date{1899, 12, 30}), 0);
    EXPECT_EQ(SerialToDate(0), (Date{1899, 12, 30}));
    // 1899/12/31 is serial 1 and 1900/1/1 is serial 2, so serials run on without a break over the
    // year change.
    EXPECT_EQ(DateToSerial(Date{1900, 1, 1}), 2);
}

TEST(DateTime, AddDaysCrossesMonthsYearsAndLeapDays) {
    // 2100 is divisible by 100 but not by 400, so its 28 February is followed by 1 March; the -1
    // row steps backwards onto a leap day.
    const struct { Date from; int64_t days; Date to; } cases[] = {
        {{2024, 2, 28}, 1, {2024, 2, 29}},
        {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{2024, 12, 31}, 1, {2025, 1, 1}},
        {{2024, 5, 7}, 800, {2026, 7, 16}},
        {{2024, 3, 1}, -1, {2024, 2, 29}},
        {{2100, 2, 28}, 1, {2100, 3, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(AddDays(c.from, c.days), c.to) << FormatDateText(c.from);
}

TEST(DateTime, FormatsWithoutPaddingAndParsesBothForms) {
    EXPECT_EQ(FormatDateText(Date{2024, 5, 7}), "2024/5/7");
    EXPECT_EQ(FormatDatePadded(Date{2024, 5, 7}), "2024/05/07");
    EXPECT_EQ(FormatLongTime(DateTime{{2024, 5, 7}, 7, 5, 9}), "7:05:09");
    // Padded and unpadded numbers and a trailing time are all accepted as a date; a day past the
    // month's end, '-' separators, empty text, a missing day and a non-numeric year are rejected.
    const struct { const char* text; bool ok; Date d; } cases[] = {
        {"2024/5/7", true, {2024, 5, 7}},
        {"2024/05/07", true, {2024, 5, 7}},
        {"2024/05/07 13:04:05", true, {2024, 5, 7}},
        {"2024/2/30", false, {}},
        {"2024-5-7", false, {}},
        {"", false, {}},
        {"2024/5/", false, {}},
        {"abc/1/1", false, {}},
    };
    for (const auto& c : cases) {
        auto d = ParseDateText(c.text);
        EXPECT_EQ(d.has_value(), c.ok) << c.text;
        // The value is compared only when a date was both expected and returned, so a wrongly
        // accepted text fails on has_value alone.
        if (d && c.ok) {
            EXPECT_EQ(*d, c.d) << c.text;
        }
    }
}

TEST(DateTime, ParsesDateTimeTexts) {
    auto t = ParseDateTimeText("2024/5/7 13:04:05");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (DateTime{{2024, 5, 7}, 13, 4, 5}));
    EXPECT_EQ(*ParseDateTimeText("2024/5/7"), (DateTime{{2024, 5, 7}, 0, 0, 0}));
    // An hour of 25 is out of range, and a time with only hours and minutes is rejected as a
    // whole.
    EXPECT_FALSE(ParseDateTimeText("2024/5/7 25:00:00"));
    EXPECT_FALSE(ParseDateTimeText("2024/5/7 1:2"));
}

// The weekly picture's week: days back to a 1 January, / 7 + 1, at most 52.
TEST(DateTime, WeekOfYearCountsBackToTheFirstOfJanuary) {
    // Example: 2026/12/16 is 349 days after 2026/1/1; 349 / 7 = 49, and 49 + 1 gives week 50.
    const struct {
        Date day;
        int week;
    } rows[] = {
        {{2026, 1, 2}, 1},     // one day back
        {{2026, 1, 7}, 1},     // six days back
        {{2026, 1, 8}, 2},     // seven days back
        {{2026, 12, 16}, 50},
        {{2026, 12, 31}, 52},  // 364 days back gives 53, capped
        {{2026, 1, 1}, 52},    // a whole year back (365 days), capped
        {{2025, 1, 1}, 52},    // after a leap year: 366 days back
        {{2024, 3, 1}, 9},     // 60 days back in a leap year
    };
    for (const auto& r : rows) EXPECT_EQ(WeekOfYear(r.day), r.week) << FormatDateText(r.day);
}

}  // namespace
}  // namespace veltara
