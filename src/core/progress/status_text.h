#pragma once
// The texts of the status window, built from a statistics snapshot: the
// level rows, the seven statistics lines, the goal options of the simulation,
// and the small rules of its track bars and close button.
#include <array>
#include <string>
#include <vector>

#include "core/progress/statistics.h"

namespace veltara {

inline constexpr const char* kStatusCaption = " 学習進捗状況";
inline constexpr const char* kTodayCompleteLabel = "≫≫≫　この学習ファイルの本日の学習が完了しました ";
inline constexpr const char* kSelfReportNote = "※旧バージョンからご利用の方は自己申請";
inline constexpr const char* kSelfReportUnfinished = "自己申請を完了させてください";
inline constexpr const char* kShowEveryTimeCaption = " 終了時に毎回この画面を表示する";
inline constexpr const char* kToeicHint = "あなたの TOEIC 推定値です";
// Settings written by a program older than this came with hand-reported statistics.
inline constexpr int kSelfReportBelowVersion = 50;
inline constexpr int kNormMinimum = 50;
inline constexpr int kNormMaximum = 200;

// Button text of a level row: the constellation, the count, " 個" (index 13 = level 99).
std::string LevelButtonText(int index, int count);

enum StatusLine {
    kElapsedDaysLine,
    kStudyRunsLine,
    kTodayRateLine,
    kTotalRateLine,
    kAnsweredLine,
    kNormLine,
    kAchieveLine,
    kStatusLineCount
};

// The seven statistics lines. `rateSelfReported`: the correct-rate line of
// the self-report ("・正解率：　" and the reported rate).
std::array<std::string, kStatusLineCount> StatusLines(const StatisticsInput& in, int todaySerial,
                                                      bool fromFileManager, bool rateSelfReported = false);

// "+++ title +++".
std::string StatusTitle(const std::string& title);
// "終了" once today's study of the file is complete, "閉じる" before.
std::string CloseButtonCaption(bool todayComplete);
// "TOEIC " + score.
std::string ToeicText(int score);
bool SelfReportDue(int settingsVersion);

// The five goal options (levels 6..10); TOEIC files name the score level too.
std::array<std::string, 5> GoalTexts(const std::string& code);

// The norm track bar keeps the number already answered: the remaining norm
// moves with the norm.
struct NormAndRemaining {
    int norm = 0;
    int remaining = 0;
    friend bool operator==(const NormAndRemaining&, const NormAndRemaining&) = default;
};
NormAndRemaining ChangeNormKeepingAnswered(int norm, int remaining, int newNorm);

}  // namespace veltara
