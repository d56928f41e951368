#pragma once
// Per-file statistics of the status window, the stored run-end update and the
// TOEIC estimate. Every fraction is truncated toward zero.
#include <array>
#include <string>

#include "core/study/scheduling.h"  // LevelCounts

namespace veltara {

struct TUD;


// The values the status window works from (a snapshot of the open file).
struct StatisticsInput {
    std::string code;            // learning-file code ("TT", ...)
    std::string title;
    int wordTotal = 0;           // TangoTotal of the catalogue entry
    int norm = 0;
    int remainingNorm = 0;       // may be below 0
    int correctThisRun = 0;
    bool fileEnded = false;      // today's study of the file is complete
    int studyRuns = 0;
    int correctRate = 0;         // total, percent
    int totalAnswered = 0;
    int normAchieveRate = 0;
    int settingsVersion = 0;
    int levelUpOnFirst = 2;
    bool showEveryTime = true;
    std::string startDate;       // date text of the first study
    LevelCounts levels{};
};

// The statistics and settings the status window reads from a file's
// settings, with the remaining norm at the full norm (no question answered
// yet). The caller adds the code, the title, the word total, the run's own
// values and the level counts.
StatisticsInput StatisticsFromSettings(const TUD& settings);

struct StoredStatistics {
    int studyRuns = 0;
    int correctRate = 0;
    int totalAnswered = 0;
    int normAchieveRate = 0;
    friend bool operator==(const StoredStatistics&, const StoredStatistics&) = default;
};

// Questions answered in this run: norm - remaining (norm + |remaining| when below 0).
int AnsweredThisRun(int norm, int remainingNorm);
int TodayRate(int correct, int answered);
int BlendedTotalRate(int totalAnswered, int totalRate, int answered, int todayRate);
int DisplayedAchieveRate(const StatisticsInput& in);
// Run-end update (before the caller raises studyRuns); nothing with answered == 0.
// A norm of 0 (only a hand-edited settings file) counts as full achievement.
StoredStatistics RunEndUpdate(StoredStatistics s, int norm, int answered, int correct);
// Whole days from the start date to today, plus 1; minus 1 from the file manager.
int ElapsedDays(const std::string& startDate, int todaySerial, bool fromFileManager);
// 0 when the estimate does not apply (only "TT" and "TJ" files have one).
bool HasToeicEstimate(const std::string& code);
int ToeicEstimate(const LevelCounts& levels, int wordTotal);
// "  Big Dipper ( LV 0 )    " ... by index 0..13.
const char* LevelButtonPrefix(int index);

}  // namespace veltara
