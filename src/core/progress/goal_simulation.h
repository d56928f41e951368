#pragma once
// The goal simulation of the status window: how many days until 90 % of the
// words stand at the goal level or higher, at the learner's own pace.
//
// It runs the real scheduling engine (LearningEngine) on a copy of the
// file's records, day after simulated day, answering at random with the
// learner's correct rate. It touches nothing but its own input, so it may run
// on a worker thread: progress is reported through a callback and a cancel
// flag stops it between two questions.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/progress/statistics.h"
#include "core/study/scheduling.h"

namespace veltara {

class Random;

inline constexpr int kSimulationDayLimit = 3000;

struct GoalSimulationInput {
    std::vector<WordState> words;  // records of words 1..n (live counters)
    std::vector<int> dueList;      // the study window's due list at the start
    bool again = false;            // the current question is being asked again
    int currentWord = 0;
    int32_t today = 0;             // the program's today (day serial)
    int32_t now = 0;               // the current date (day serial)
    int goalLevel = 10;            // 6..10
    int correctRate = 70;          // P, percent
    int dailyQuestions = 100;      // Q
    int levelUpOnFirst = 2;        // 1, 2 or 6
    int wordTotal = 0;             // the catalogue's word total; 0 = words.size()
    // Sample runs: end at this day end, the goal aside (0: run to the goal),
    // and hand back the records as they stand then.
    int stopAfterDays = 0;
    bool keepFinalWords = false;
};

struct GoalSimulationObserver {
    // After each simulated day end: the day reached and the level counts.
    std::function<void(int day, const LevelCounts& levels)> onDay;
    // Every question asked (word number), for checks against the reference.
    std::function<void(int word)> onQuestion;
    const std::atomic<bool>* cancel = nullptr;
};

struct GoalSimulationResult {
    int days = 0;
    bool reachedDayLimit = false;
    bool cancelled = false;
    int64_t questions = 0;
    LevelCounts finalLevels{};
    std::vector<WordState> finalWords;  // with keepFinalWords: words 1..n at the end
    // The information boxes, in order (none when cancelled).
    std::vector<std::string> messages;
};

// P and Q from the statistics, or the refusal message of the status window.
struct SimulationParameters {
    int correctRate = 0;
    int dailyQuestions = 0;
    int levelUpOnFirst = 2;
};
struct SimulationCheck {
    std::optional<SimulationParameters> parameters;
    std::string refusal;  // set when parameters is empty
};
// goalLevel 0 means no goal chosen; selfReportPending: the old-version self
// report is not done. Overrides (from the command line) skip the history checks.
SimulationCheck CheckGoalSimulation(const StatisticsInput& stats, int goalLevel, bool selfReportPending,
                                    std::optional<int> rateOverride = std::nullopt,
                                    std::optional<int> dailyOverride = std::nullopt,
                                    std::optional<int> levelUpOverride = std::nullopt);

// The three lines of the progress box.
std::vector<std::string> SimulationInfoLines(const SimulationParameters& p);
// " ⇒  " + day + " 日目".
std::string SimulationDayLine(int day);
// True when the level counts meet goal level G for a file of `wordTotal` words.
bool GoalReached(const LevelCounts& levels, int goalLevel, int wordTotal);

// `random` draws the simulated answers; give each run its own generator (it is
// not shared with the window thread).
GoalSimulationResult RunGoalSimulation(const GoalSimulationInput& input, Random& random,
                                       const GoalSimulationObserver& observer = {});

}  // namespace veltara
