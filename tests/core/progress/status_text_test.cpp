/*
 * Checks the status window's text: the seven statistic lines that StatusLines builds from a
 * StatisticsInput, the level button and goal captions, and how moving the norm track bar keeps the
 * answered count. Studied() is the shared worked example, read against Today(), fixed at
 * 2026/12/16.
 */
#include "core/progress/status_text.h"

#include <gtest/gtest.h>

#include "core/util/date_time.h"

namespace veltara {
namespace {

int Today() { return static_cast<int>(DateToSerial(Date{2026, 12, 16})); }

// 80 answered with 60 right gives today's rate of 75 %. The start date six days back gives 7
// elapsed days, since the start day counts as day one.
StatisticsInput Studied() {
    StatisticsInput in;
    in.code = "TT";
    in.norm = 100;
    in.remainingNorm = 20;  // 80 answered
    in.correctThisRun = 60;
    in.studyRuns = 4;
    in.correctRate = 70;
    in.totalAnswered = 400;
    in.normAchieveRate = 90;
    in.startDate = "2026/12/10";
    return in;
}

TEST(StatusText, TheSevenLines) {
    StatisticsInput in = Studied();
    auto lines = StatusLines(in, Today(), false);
    EXPECT_EQ(lines[kElapsedDaysLine], "・学習開始日からの経過日数：　7　日");
    EXPECT_EQ(lines[kStudyRunsLine], "・学習回数（起動回数）：　5　回");
    EXPECT_EQ(lines[kTodayRateLine], "・正解率（今回）：　75　％");
    EXPECT_EQ(lines[kTotalRateLine], "・正解率（トータル）：　70　％");  // (400 x 70 + 80 x 75) / 480
    EXPECT_EQ(lines[kAnsweredLine], "・学習問数（今回）：　80　問");
    EXPECT_EQ(lines[kNormLine], "・1 日のノルマ：　100　問");
    EXPECT_EQ(lines[kAchieveLine], "・ノルマ達成率：　90　％");
    in.fileEnded = true;  // today's study complete: the run blended in
    // 88 = Trunc((80 + 4 x 90) / 5): this run's 80 % joins the four stored runs.
    EXPECT_EQ(StatusLines(in, Today(), false)[kAchieveLine], "・ノルマ達成率：　88　％");

    // From the file manager: a day less and the runs as stored.
    lines = StatusLines(in, Today(), true);
    EXPECT_EQ(lines[kElapsedDaysLine], "・学習開始日からの経過日数：　6　日");
    EXPECT_EQ(lines[kStudyRunsLine], "・学習回数（起動回数）：　4　回");
    // The fourth argument drops （トータル） from the total-rate label.
    EXPECT_EQ(StatusLines(in, Today(), false, true)[kTotalRateLine], "・正解率：　70　％");

    // Nothing answered yet on the start day.
    StatisticsInput fresh;
    fresh.norm = 100;
    fresh.remainingNorm = 100;
    fresh.correctRate = 0;
    fresh.startDate = "2026/12/16";
    lines = StatusLines(fresh, Today(), false);
    EXPECT_EQ(lines[kElapsedDaysLine], "・学習開始日からの経過日数：　1　日");
    EXPECT_EQ(lines[kTodayRateLine], "・正解率（今回）：　0　％");
    EXPECT_EQ(lines[kTotalRateLine], "・正解率（トータル）：　0　％");
}

TEST(StatusText, LevelRowsGoalsAndCaptions) {
    EXPECT_EQ(LevelButtonText(0, 3000), "  Big Dipper ( LV 0 )    3000 個");
    EXPECT_EQ(LevelButtonText(kLevel99Index, 2), "  Southern Cross ( LV 99 )    2 個");
    EXPECT_EQ(GoalTexts("TT")[1], " レベル 7 以上の語が 90% 以上（ TOEIC 520 レベル ）");
    EXPECT_EQ(GoalTexts("TJ")[0], " レベル 6 以上の語が 90% 以上（ TOEIC 500 レベル）");
    EXPECT_EQ(GoalTexts("IT")[4], " レベル 10 以上の語が 90% 以上");
    EXPECT_EQ(StatusTitle("TOEIC 3000"), "+++ TOEIC 3000 +++");
    EXPECT_EQ(CloseButtonCaption(true), "終了");
    EXPECT_EQ(CloseButtonCaption(false), "閉じる");
    EXPECT_EQ(ToeicText(373), "TOEIC 373");
    // The self-report is due below 50 and not at 50.
    EXPECT_TRUE(SelfReportDue(49));
    EXPECT_FALSE(SelfReportDue(50));
}

TEST(StatusText, NormTrackBarKeepsTheAnsweredCount) {
    struct Case {
        int norm, remaining, moved;
        NormAndRemaining expected;
    };
    // Remaining moves by as much as the norm. 150 - 100 = 50 added to 20 gives 70, and 150 - 70
    // still answers 80.
    const Case cases[] = {
        {100, 20, 150, {150, 70}},   // the worked example
        {100, 20, 50, {50, -30}},    // below the answered count: past the norm
        {100, -5, 120, {120, 15}},   // already past the norm
        {80, 80, 80, {80, 80}},
    };
    for (const Case& c : cases) {
        const NormAndRemaining r = ChangeNormKeepingAnswered(c.norm, c.remaining, c.moved);
        EXPECT_EQ(r, c.expected) << c.norm << " " << c.remaining << " -> " << c.moved;
        EXPECT_EQ(AnsweredThisRun(r.norm, r.remaining), AnsweredThisRun(c.norm, c.remaining));
    }
}

}  // namespace
}  // namespace veltara
