/*
 * Tests the goal simulation. RunGoalSimulation must ask the same words and end with the same day
 * count and final levels as the plain reference walk, for both fresh and well-studied files under
 * equal seeds. Its day limit, the already-reached case, cancellation and the handling of its input
 * are checked on their own. CheckGoalSimulation is tested for its refusals and for the daily
 * question count and blended correct rate it derives, and GoalReached for its threshold on the
 * words below the goal level.
 */
#include "core/progress/goal_simulation.h"

#include <gtest/gtest.h>

#include <atomic>

#include "../../../bench/simulation_reference.h"
#include "core/platform/random.h"
#include "core/util/date_time.h"

namespace veltara {
namespace {

// Converts a calendar date to the serial day number used for today and now in the simulation
// input.
int32_t Serial(int y, int m, int d) { return static_cast<int32_t>(DateToSerial(Date{y, m, d})); }

// Builds a file of untouched default WordStates, with today and now on the same fixed day and
// levelUpOnFirst at 2 unless given.
GoalSimulationInput NewFile(int words, int rate, int daily, int goal, int levelUp = 2) {
    GoalSimulationInput in;
    in.words.assign(static_cast<size_t>(words), WordState{});
    in.today = in.now = Serial(2024, 5, 7);
    in.correctRate = rate;
    in.dailyQuestions = daily;
    in.goalLevel = goal;
    in.levelUpOnFirst = levelUp;
    return in;
}

// One parameter set: word count, correct rate, daily questions, goal level, level-up-on-first
// value, and the seed shared by both runs.
struct EquivalenceCase {
    int words, rate, daily, goal, levelUp;
    uint64_t seed;
};

class SimulationEquivalence : public testing::TestWithParam<EquivalenceCase> {};

// The engine's indexed choice must ask exactly what the plain word-by-word
// walk asks, question for question, and end on the same day.
TEST_P(SimulationEquivalence, SameQuestionsAndDaysAsReference) {
    // Two generators built from one seed give both runs the same random draws, so any difference
    // in the recorded word sequence comes from how each run picks its questions.
    const EquivalenceCase c = GetParam();
    GoalSimulationInput in = NewFile(c.words, c.rate, c.daily, c.goal, c.levelUp);
    std::vector<int> ours, theirs;
    SeededRandom r1(c.seed), r2(c.seed);
    GoalSimulationObserver obs;
    obs.onQuestion = [&](int w) { ours.push_back(w); };
    const GoalSimulationResult a = RunGoalSimulation(in, r1, obs);
    reference::ReferenceSimulation ref;
    const GoalSimulationResult b = ref.Run(in, r2, [&](int w) { theirs.push_back(w); });
    EXPECT_EQ(a.days, b.days);
    EXPECT_EQ(a.reachedDayLimit, b.reachedDayLimit);
    EXPECT_EQ(a.questions, b.questions);
    EXPECT_EQ(a.finalLevels, b.finalLevels);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs);
    // More than 100 questions rules out a pass in which both runs ask almost nothing.
    EXPECT_GT(a.questions, 100);
}

INSTANTIATE_TEST_SUITE_P(SmallFiles, SimulationEquivalence,
                         testing::Values(EquivalenceCase{200, 70, 40, 10, 2, 1},
                                         EquivalenceCase{150, 90, 30, 6, 6, 7},
                                         EquivalenceCase{120, 50, 35, 8, 1, 3},
                                         // low rate: runs into the day limit with lapses and restarts
                                         EquivalenceCase{60, 20, 30, 10, 2, 11}));

// Words in every state a real file holds: stage-1 words in the rotation (some
// overdue), stage-2 words with verdicts and deadlines coming, stage-3 words,
// excluded and new words, and a pending due list with a re-ask.
GoalSimulationInput StudiedFile(uint64_t seed) {
    // This generator is separate from the run's and decides each word's kind: up to 2 stays new, 3
    // to 5 is stage 1, 6 and 7 are stage 2, 8 is stage 3, and anything higher is excluded.
    SeededRandom r(seed);
    GoalSimulationInput in = NewFile(400, 75, 40, 10, 2);
    const int32_t today = in.today;
    for (WordState& s : in.words) {
        const int kind = r.below(10);
        if (kind <= 2) continue;  // new
        if (kind <= 5) {          // stage 1
            s.level = 1 + r.below(5);
            s.countLength = s.countEntries = 1 + r.below(6);
            s.lastCountIndex = s.countLength;
            // prevCountMark is 16 for each count entry beyond the second: countLength 4 gives 32
            // and a lastCountMark of 32 + IntervalOf(level), while a single entry leaves both
            // marks at 0.
            s.prevCountMark = 16 * (s.countLength - 2 < 0 ? 0 : s.countLength - 2);
            s.prevCountLevel = s.level;
            s.lastCountMark = s.countLength == 1 ? 0 : s.prevCountMark + IntervalOf(s.prevCountLevel);
            s.lastCountLevel = s.level;
            s.nextCount = 1 + r.below(500);
            s.lapsed = r.below(20) == 0;
        } else if (kind <= 7) {  // stage 2
            s.stage = 2;
            s.level = 6 + r.below(7);
            s.firstDate = today - r.below(900);
            s.lastDate = s.lastTextDate = s.firstDate + r.below(today - s.firstDate + 1);
            s.lastDateLevel = s.level;
            s.dateLength = s.dateEntries = 2 + r.below(4);  // entry 1 is firstDate, the last lastDate
            // nextDate is lastDate plus the level's interval, so stage-2 words whose lastDate lies
            // far enough back are already overdue.
            s.nextDate = s.lastDate + IntervalOf(s.level);
        } else if (kind == 8) {  // stage 3
            s.stage = 3;
            s.level = 10 + r.below(3);
            // The stage-3 date starts 30 days before today, so low draws put it in the past.
            s.nextDate = today - 30 + r.below(400);
        } else {
            s.level = kExcludedLevel;
        }
        s.askedCount = r.below(30);
    }
    // Word 5 is both first on the due list and the current word, with again set.
    in.dueList = {5, 9, 17};
    in.again = true;
    in.currentWord = 5;
    return in;
}

TEST(GoalSimulation, StudiedFileAsksTheSameAsTheReference) {
    // Each seed builds its own file and also seeds both runs, so three different files are
    // compared. Requiring over 500 questions keeps each comparison from being trivial.
    for (uint64_t seed : {1u, 2u, 3u}) {
        const GoalSimulationInput in = StudiedFile(seed);
        std::vector<int> ours, theirs;
        SeededRandom r1(seed), r2(seed);
        GoalSimulationObserver obs;
        obs.onQuestion = [&](int w) { ours.push_back(w); };
        const GoalSimulationResult a = RunGoalSimulation(in, r1, obs);
        reference::ReferenceSimulation ref;
        const GoalSimulationResult b = ref.Run(in, r2, [&](int w) { theirs.push_back(w); });
        EXPECT_EQ(a.days, b.days) << seed;
        EXPECT_EQ(a.finalLevels, b.finalLevels) << seed;
        EXPECT_TRUE(ours == theirs) << seed << ": " << ours.size() << " vs " << theirs.size();
        EXPECT_GT(a.questions, 500) << seed;
    }
}

TEST(GoalSimulation, AlreadyReachedEndsAtFirstDayEndWithZeroDays) {
    // 95 of the 100 words sit at level 7, above goal 6, which leaves 5 new words below it.
    // GoalReached accepts fewer than 10 of 100 below the goal, so the goal already holds before
    // any day is simulated.
    GoalSimulationInput in = NewFile(100, 70, 30, 6);
    for (int i = 0; i < 95; ++i) {
        in.words[static_cast<size_t>(i)].level = 7;
        in.words[static_cast<size_t>(i)].stage = 2;
        in.words[static_cast<size_t>(i)].nextDate = in.today + 100;
        in.words[static_cast<size_t>(i)].dateLength = 1;
        in.words[static_cast<size_t>(i)].dateEntries = 1;
        in.words[static_cast<size_t>(i)].firstDate = in.today;
        in.words[static_cast<size_t>(i)].lastDate = in.today;
        in.words[static_cast<size_t>(i)].lastDateLevel = 7;
    }
    SeededRandom rnd(5);
    const GoalSimulationResult r = RunGoalSimulation(in, rnd);
    EXPECT_EQ(r.days, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("約 0 日かかります。"), std::string::npos);
}

TEST(GoalSimulation, LowRateStopsAtDayLimitWithBothMessages) {
    // At 20 % correct the goal is never reached, so the run stops at 3001 days with
    // reachedDayLimit set. It gives the day-limit notice first and the day count second.
    GoalSimulationInput in = NewFile(100, 20, 30, 10);
    SeededRandom rnd(2);
    const GoalSimulationResult r = RunGoalSimulation(in, rnd);
    EXPECT_TRUE(r.reachedDayLimit);
    EXPECT_EQ(r.days, 3001);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].rfind("目標達成には、3000 日以上必要となります。", 0), 0u);
    EXPECT_NE(r.messages[1].find("約 3001 日かかります。"), std::string::npos);
}

TEST(GoalSimulation, CancelStopsWithoutMessages) {
    GoalSimulationInput in = NewFile(300, 70, 50, 10);
    std::atomic<bool> cancel{false};
    GoalSimulationObserver obs;
    obs.cancel = &cancel;
    // Cancel is raised inside the callback for day 5. lastDay staying at 5 shows that no later day
    // is reported, and a cancelled run gives no messages.
    int lastDay = -1;
    obs.onDay = [&](int day, const LevelCounts&) {
        lastDay = day;
        if (day == 5) cancel = true;
    };
    SeededRandom rnd(1);
    const GoalSimulationResult r = RunGoalSimulation(in, rnd, obs);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(lastDay, 5);
}

TEST(GoalSimulation, InputIsNotChanged) {
    GoalSimulationInput in = NewFile(50, 70, 30, 10);
    // Only the word states are compared; the run receives in directly and must leave them as they
    // were.
    const GoalSimulationInput copy = in;
    SeededRandom rnd(3);
    RunGoalSimulation(in, rnd);
    EXPECT_TRUE(in.words == copy.words);
}

// refused means no parameters come back, refusalStart is the prefix the refusal text must begin
// with, and selfReportPending is passed straight to the check.
struct CheckCase {
    int studyRuns, norm, achieve, goal;
    bool refused;
    const char* refusalStart;
    bool selfReportPending;
};

TEST(GoalSimulationCheck, RefusalsAndParameters) {
    const CheckCase cases[] = {
        {2, 100, 90, 10, true, "まだ学習記録が少ないので", false},
        {3, 100, 90, 10, false, "", false},
        {3, 50, 59, 10, true, "1 日の平均ノルマ処理数の実績が少なすぎる", false},  // Q = 29
        {3, 50, 60, 10, false, "", false},                                          // Q = 30
        {5, 100, 90, 0, true, "目標を選択してください", false},
        // The unfinished self-report is refused before anything else.
        {2, 50, 10, 0, true, "古いバージョンからご使用の方は、まず赤字の項目を自己申請してください", true},
    };
    // Daily questions are norm × achieve / 100 in integer arithmetic: 50 × 59 gives 29 and is
    // refused, while 50 × 60 gives 30 and passes. Two study runs are refused and three pass, and
    // goal 0 is refused.
    for (const CheckCase& c : cases) {
        StatisticsInput s;
        s.studyRuns = c.studyRuns;
        s.norm = c.norm;
        s.remainingNorm = c.norm;
        s.normAchieveRate = c.achieve;
        s.correctRate = 80;
        // With three runs the expected rate is 80 × 3 / 4 = 60.
        const SimulationCheck check = CheckGoalSimulation(s, c.goal, c.selfReportPending);
        EXPECT_EQ(!check.parameters.has_value(), c.refused) << c.studyRuns << " " << c.achieve;
        if (c.refused) {
            EXPECT_EQ(check.refusal.rfind(c.refusalStart, 0), 0u) << check.refusal;
        } else {
            EXPECT_EQ(check.parameters->dailyQuestions, c.norm * c.achieve / 100);
            // today's rate 0 (nothing answered) blended with the stored 80 %
            EXPECT_EQ(check.parameters->correctRate, 80 * c.studyRuns / (c.studyRuns + 1));
        }
    }
    // The largest run count a settings file may hold blends without overflow.
    StatisticsInput s;
    // 80 × (2^31 − 1) is about 1.7 × 10^11, which is beyond a 32-bit int; 79 is the result of
    // dividing that full-width product.
    s.studyRuns = 2147483647;
    s.norm = s.remainingNorm = 200;
    s.normAchieveRate = 100;
    s.correctRate = 80;
    const SimulationCheck check = CheckGoalSimulation(s, 8, false);
    ASSERT_TRUE(check.parameters.has_value());
    EXPECT_EQ(check.parameters->correctRate, 79);  // (0 + 80 x (2^31 - 1)) / 2^31
    // Norm 200 at a 100 % achieve rate gives all 200 as daily questions.
    EXPECT_EQ(check.parameters->dailyQuestions, 200);
}

TEST(GoalSimulationCheck, GoalTestCountsLevelsBelowTheGoal) {
    // With 100 words in all, GoalReached holds while fewer than 10 sit below the goal level. Goals
    // 6 and 9 count only the 9 level-5 words, goal 10 also counts the level-9 words, and raising
    // level 5 to 10 fails goal 6.
    LevelCounts levels{};
    levels[5] = 9;   // below 10 % of 100
    levels[9] = 5;
    levels[10] = 86;
    EXPECT_TRUE(GoalReached(levels, 6, 100));
    EXPECT_TRUE(GoalReached(levels, 9, 100));
    EXPECT_FALSE(GoalReached(levels, 10, 100));  // 9 + 5 level-9 words = 14
    levels[5] = 10;
    EXPECT_FALSE(GoalReached(levels, 6, 100));
}

}  // namespace
}  // namespace veltara
