#include "core/progress/statistics.h"

#include <gtest/gtest.h>

#include "core/progress/forecast.h"
#include "core/util/date_time.h"

namespace veltara {
namespace {

TEST(Statistics, RunEndUpdateOfTheWorkedExample) {
    // 80 of 100 answered, 60 right; before: 400 answered at 70 %, 90 % achieved, 4 runs.
    const StoredStatistics after = RunEndUpdate({4, 70, 400, 90}, 100, 80, 60);
    EXPECT_EQ(after.correctRate, 70);     // Trunc((280 + 60) / 480 x 100)
    EXPECT_EQ(after.totalAnswered, 480);
    EXPECT_EQ(after.normAchieveRate, 88);  // Trunc((80 + 360) / 5)
    EXPECT_EQ(after.studyRuns, 4);         // the caller counts the run
    // Nothing answered: nothing changes; a hand-edited norm of 0 does not divide by zero.
    EXPECT_EQ(RunEndUpdate({4, 70, 400, 90}, 100, 0, 0), (StoredStatistics{4, 70, 400, 90}));
    EXPECT_EQ(RunEndUpdate({0, 0, 0, 0}, 0, 10, 5).normAchieveRate, 100);
}

TEST(Statistics, RatesAndAnsweredCounts) {
    EXPECT_EQ(AnsweredThisRun(100, 20), 80);
    EXPECT_EQ(AnsweredThisRun(100, -5), 105);
    EXPECT_EQ(TodayRate(0, 0), 0);
    EXPECT_EQ(TodayRate(2, 3), 66);
    EXPECT_EQ(BlendedTotalRate(0, 0, 0, 0), 0);
    EXPECT_EQ(BlendedTotalRate(400, 70, 0, 0), 70);  // nothing answered yet: the stored rate
    StatisticsInput in;
    in.norm = 100;
    in.remainingNorm = 20;
    in.normAchieveRate = 90;
    in.studyRuns = 4;
    EXPECT_EQ(DisplayedAchieveRate(in), 90);
    in.fileEnded = true;
    EXPECT_EQ(DisplayedAchieveRate(in), 88);
}

// Stored values at the ends of their range (and a remaining norm far below
// zero) neither trap nor wrap: 64-bit arithmetic, results held in int range.
TEST(Statistics, ExtremeStoredValuesNeitherTrapNorWrap) {
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    EXPECT_EQ(AnsweredThisRun(200, kMin), kMax);  // 200 + 2^31, held at the int limit
    EXPECT_EQ(AnsweredThisRun(kMin, 1), kMin);
    EXPECT_EQ(TodayRate(5, -3), 0);
    EXPECT_EQ(TodayRate(kMax, kMax), 100);
    EXPECT_EQ(BlendedTotalRate(kMax, 100, kMax, 100), 100);
    EXPECT_EQ(BlendedTotalRate(-5, 70, 5, 80), 0);  // no answers in all: no division by zero

    // A run counter of -1 (a damaged file) divides by runs + 1: taken as no past runs.
    StoredStatistics after = RunEndUpdate({-1, 70, 400, 90}, 100, 80, 60);
    EXPECT_EQ(after.normAchieveRate, 80);
    after = RunEndUpdate({kMax, 100, kMax, 100}, 200, 200, 200);
    EXPECT_EQ(after.totalAnswered, kMax);
    EXPECT_EQ(after.correctRate, 100);
    EXPECT_EQ(after.normAchieveRate, 100);
    after = RunEndUpdate({3, 50, -1, 100}, 1, 1, 1);  // TotalAnswered -1 with a norm of 1
    EXPECT_EQ(after.totalAnswered, 1);
    EXPECT_EQ(after.correctRate, 100);

    StatisticsInput in;
    in.fileEnded = true;
    in.norm = 200;
    in.remainingNorm = kMin;
    in.studyRuns = -1;
    in.normAchieveRate = 100;
    EXPECT_GE(DisplayedAchieveRate(in), 0);
    in.studyRuns = kMax;
    in.remainingNorm = 0;
    EXPECT_EQ(DisplayedAchieveRate(in), 100);
}

TEST(Statistics, ElapsedDaysCountTheStartDayAsDayOne) {
    const int today = static_cast<int>(DateToSerial(Date{2024, 5, 7}));
    EXPECT_EQ(ElapsedDays("2024/05/07", today, false), 1);
    EXPECT_EQ(ElapsedDays("2024/5/1", today, false), 7);
    EXPECT_EQ(ElapsedDays("2024/5/1", today, true), 6);
}

TEST(Statistics, ToeicEstimate) {
    LevelCounts all12{};
    all12[12] = 3000;
    EXPECT_EQ(ToeicEstimate(all12, 3000), 860);  // capped
    LevelCounts fresh{};
    fresh[0] = 3000;
    EXPECT_EQ(ToeicEstimate(fresh, 3000), 330);
    LevelCounts mid{};
    mid[6] = 3000;  // 3000 x 1296 / 41 / 2200 = 43 -> 373
    EXPECT_EQ(ToeicEstimate(mid, 3000), 373);
    EXPECT_TRUE(HasToeicEstimate("TT"));
    EXPECT_TRUE(HasToeicEstimate("TJ"));
    EXPECT_FALSE(HasToeicEstimate("DT"));
    EXPECT_STREQ(LevelButtonPrefix(kLevel99Index), "  Southern Cross ( LV 99 )    ");
}

TEST(Forecast, ThresholdDayAndLabel) {
    std::vector<ForecastDay> days(kForecastDays);
    days[0].count = 4;
    days[1].count = 7;
    EXPECT_EQ(ForecastDayFor(days, 10), 2);
    EXPECT_EQ(NextForecastLabel(2), "次回 ･･･ 明後日 ");
    EXPECT_EQ(NextForecastLabel(1), "次回 ･･･ 明日 ");
    EXPECT_EQ(ForecastDayFor(days, 30), 0);
    EXPECT_EQ(NextForecastLabel(0), "次回 ･･･ 0 日後 ");
    NoWordsModel m;
    m.days = days;
    m.threshold = 10;
    UpdateNoWordsModel(m, DateTime{Date{2024, 5, 7}, 9, 5, 3});
    EXPECT_EQ(m.forecastDay, 2);
    EXPECT_EQ(m.popUpDate, "2024/05/09 9:05:03");
    m.threshold = 30;
    UpdateNoWordsModel(m, DateTime{Date{2024, 5, 7}, 9, 5, 3});
    EXPECT_EQ(m.popUpDate, "2024/05/07 9:05:03");  // never within 180 days: now
}

}  // namespace
}  // namespace veltara
