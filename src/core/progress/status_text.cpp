/*
 * Builds the status window's display strings from a statistics snapshot through the calculations
 * in statistics.cpp. StatusLines works out this run's answered count and rate once and reuses them
 * for the today, total and achievement lines.
 */
#include "core/progress/status_text.h"

namespace veltara {

std::string LevelButtonText(int index, int count) {
    return std::string(LevelButtonPrefix(index)) + std::to_string(count) + " 個";
}

std::array<std::string, kStatusLineCount> StatusLines(const StatisticsInput& in, int todaySerial,
                                                      bool fromFileManager, bool rateSelfReported) {
    const int answered = AnsweredThisRun(in.norm, in.remainingNorm);
    const int today = TodayRate(in.correctThisRun, answered);
    auto line = [](const char* prefix, int value, const char* unit) {
        return std::string(prefix) + std::to_string(value) + unit;
    };
    std::array<std::string, kStatusLineCount> lines;
    lines[kElapsedDaysLine] =
        line("・学習開始日からの経過日数：　", ElapsedDays(in.startDate, todaySerial, fromFileManager), "　日");
    lines[kStudyRunsLine] =
        line("・学習回数（起動回数）：　", fromFileManager ? in.studyRuns : in.studyRuns + 1, "　回");
    lines[kTodayRateLine] = line("・正解率（今回）：　", today, "　％");
    // A self-reported rate is shown as stored, with no blending of this run's answers.
    lines[kTotalRateLine] = rateSelfReported
                                ? line("・正解率：　", in.correctRate, "　％")
                                : line("・正解率（トータル）：　",
                                       BlendedTotalRate(in.totalAnswered, in.correctRate, answered, today), "　％");
    lines[kAnsweredLine] = line("・学習問数（今回）：　", answered, "　問");
    lines[kNormLine] = line("・1 日のノルマ：　", in.norm, "　問");
    lines[kAchieveLine] = line("・ノルマ達成率：　", DisplayedAchieveRate(in), "　％");
    return lines;
}

std::string StatusTitle(const std::string& title) { return "+++ " + title + " +++"; }
std::string CloseButtonCaption(bool todayComplete) { return todayComplete ? "終了" : "閉じる"; }
std::string ToeicText(int score) { return "TOEIC " + std::to_string(score); }
bool SelfReportDue(int settingsVersion) { return settingsVersion < kSelfReportBelowVersion; }

std::array<std::string, 5> GoalTexts(const std::string& code) {
    // The five entries stand for goal levels 6 through 10 in order.
    if (HasToeicEstimate(code))
        return {" レベル 6 以上の語が 90% 以上（ TOEIC 500 レベル）", " レベル 7 以上の語が 90% 以上（ TOEIC 520 レベル ）",
                " レベル 8 以上の語が 90% 以上（ TOEIC 560 レベル ）", " レベル 9 以上の語が 90% 以上（ TOEIC 650 レベル ）",
                " レベル 10 以上の語が 90% 以上（ TOEIC 760 レベル ）"};
    return {" レベル 6 以上の語が 90% 以上", " レベル 7 以上の語が 90% 以上", " レベル 8 以上の語が 90% 以上",
            " レベル 9 以上の語が 90% 以上", " レベル 10 以上の語が 90% 以上"};
}

NormAndRemaining ChangeNormKeepingAnswered(int norm, int remaining, int newNorm) {
    // The answered count (norm minus remaining) is kept: norm 100 with remaining 40 changed to 150
    // gives remaining 90, still 60 answered.
    return {newNorm, remaining + (newNorm - norm)};
}

}  // namespace veltara
