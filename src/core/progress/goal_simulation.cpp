/*
 * Decides whether a goal simulation may run and with which correct rate, daily count and level-up
 * value, then plays simulated study days on a fresh LearningEngine. Each question's answer is
 * drawn from Random against the correct rate. Days end when their question quota is used or no
 * word is available; after each, the observer hears the level counts and the goal is tested. The
 * run stops at the goal, the day limit, a sample length or the cancel flag.
 */
#include "core/progress/goal_simulation.h"

#include <cstdint>

#include "core/platform/random.h"
#include "core/study/learning_engine.h"

namespace veltara {

namespace {
const char* kNoGoal = "目標を選択してください";
const char* kSelfReport = "古いバージョンからご使用の方は、まず赤字の項目を自己申請してください";
const char* kTooFewRuns =
    "まだ学習記録が少ないので予測できません。少なくとも 3 日間の学習記録が必要です。";
const char* kTooFewQuestions =
    "1 日の平均ノルマ処理数の実績が少なすぎるので、目標達成までに時間がかかりすぎます。\r\n\r\n"
    "少なくとも実績が 30 問以上となるようにノルマ設定をしてください。";
const char* kDayLimit =
    "目標達成には、3000 日以上必要となります。ノルマを増やすか、ノルマ達成率を高めましょう。";
}  // namespace

SimulationCheck CheckGoalSimulation(const StatisticsInput& stats, int goalLevel, bool selfReportPending,
                                    std::optional<int> rateOverride, std::optional<int> dailyOverride,
                                    std::optional<int> levelUpOverride) {
    SimulationCheck check;
    // Refusals are tested in this order and the first one found is returned without parameters.
    if (selfReportPending) {
        check.refusal = kSelfReport;
        return check;
    }
    if (goalLevel < 6 || goalLevel > 10) {
        check.refusal = kNoGoal;
        return check;
    }
    const bool overridden = rateOverride.has_value() || dailyOverride.has_value();
    // Overriding only the level-up value does not bypass the three-run minimum.
    if (!overridden && stats.studyRuns <= 2) {
        check.refusal = kTooFewRuns;
        return check;
    }
    SimulationParameters p;
    const int answered = AnsweredThisRun(stats.norm, stats.remainingNorm);
    const int today = TodayRate(stats.correctThisRun, answered);
    // 64 bits: a stored run count may be as large as an int holds.
    const int64_t runs = stats.studyRuns;
    // Today's rate counts once beside the stored rate weighted by its runs: stored 70 over 4 runs
    // with 80 today gives (80 + 280) / 5 = 72.
    p.correctRate = rateOverride ? *rateOverride
                                 : static_cast<int>((today + int64_t{stats.correctRate} * runs) / (runs + 1));
    // A norm of 100 with 85% achievement gives 85 daily questions, above the 30 minimum.
    p.dailyQuestions = dailyOverride ? *dailyOverride
                                     : static_cast<int>(int64_t{stats.norm} * stats.normAchieveRate / 100);
    p.levelUpOnFirst = levelUpOverride ? *levelUpOverride : stats.levelUpOnFirst;
    if (p.dailyQuestions <= 29) {
        check.refusal = kTooFewQuestions;
        return check;
    }
    check.parameters = p;
    return check;
}

std::vector<std::string> SimulationInfoLines(const SimulationParameters& p) {
    return {
        "[ 正解率 ]　" + std::to_string(p.correctRate) + " ％　　※正解率の実績から決定",
        "[ 1 日のノルマ ]　" + std::to_string(p.dailyQuestions) + " 問　　※ノルマ設定値と達成率から算定",
        "[ 初出題で正解時のレベル上昇 ]　" + std::to_string(p.levelUpOnFirst) + "　　※ユーザー設定値",
    };
}

std::string SimulationDayLine(int day) { return " ⇒  " + std::to_string(day) + " 日目"; }

bool GoalReached(const LevelCounts& levels, int goalLevel, int wordTotal) {
    // For 3000 words the threshold is 300: with goal 8, the words at levels 0 to 7 together must
    // number under 300. Fewer than 10 words give threshold 0, which is never reached.
    const int threshold = wordTotal / 10;  // word total x 0.1, truncated
    int low = 0;
    for (int l = 0; l <= 5; ++l) low += levels[static_cast<size_t>(l)];
    if (low >= threshold) return false;
    for (int l = 6; l < goalLevel && l <= kMaxLevel; ++l) low += levels[static_cast<size_t>(l)];
    return low < threshold;
}

GoalSimulationResult RunGoalSimulation(const GoalSimulationInput& input, Random& random,
                                       const GoalSimulationObserver& observer) {
    GoalSimulationResult result;
    const int q = input.dailyQuestions;
    // wordTotal falls back to the number of loaded words when the input gives none.
    const int wordTotal = input.wordTotal > 0 ? input.wordTotal : static_cast<int>(input.words.size());
    if (q <= 0) {
        result.cancelled = true;  // nothing to simulate; refused by the checks before
        return result;
    }
    LearningEngine engine;
    engine.load(input.words, DayContext{input.today, input.now});
    QuestionFlags flags;
    flags.again = input.again;
    int current = input.currentWord;
    if (!input.dueList.empty()) {
        // The window's pending due list continues as the first simulated day's.
        for (int w : input.dueList) {
            // Entries outside 1..wordCount are skipped.
            if (w >= 1 && w <= engine.wordCount()) engine.seedDue(w);
        }
    }
    int day = 0;
    // remaining counts the day's unanswered questions; starting at q makes the first day, numbered
    // 0, run on the loaded state with input.today.
    int remaining = q;
    for (;;) {
        // The cancel flag is read before each question, so cancelling answers within one
        // question's work and returns the levels reached so far.
        if (observer.cancel && observer.cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            result.days = day;
            result.finalLevels = engine.levelCounts();
            return result;
        }
        if (remaining == 0) {
            engine.clearDueList();
            if (observer.onDay) observer.onDay(day, engine.levelCounts());
            remaining = q;
            // With stopAfterDays N, days 0 to N are played and the goal is never tested.
            if (input.stopAfterDays > 0) {
                if (day >= input.stopAfterDays) break;  // a sample run: the goal does not end it
            } else if (GoalReached(engine.levelCounts(), input.goalLevel, wordTotal)) {
                break;
            }
            ++day;
            // After this break the completion message is still appended, so a run that hits the
            // limit returns both messages.
            if (day > kSimulationDayLimit) {
                result.reachedDayLimit = true;
                result.messages.push_back(kDayLimit);
                break;
            }
            // Both the day serial and the time advance by whole days from the input's starting
            // point.
            const DayContext ctx{input.today + day, input.now + day};
            engine.setDay(ctx);
            engine.applyDueVerdicts(ctx.today);
            flags.again = false;
            flags.newWord = false;
            flags.random = false;
        }
        const bool firstOfDay = remaining == q;
        --remaining;
        const int w = engine.nextQuestionWord(firstOfDay, flags, current);
        // No word to ask ends the day early; the next loop pass then runs the end-of-day steps.
        if (w == 0) {
            remaining = 0;
            continue;
        }
        current = w;
        ++result.questions;
        if (observer.onQuestion) observer.onQuestion(w);
        engine.countAsked(w);
        // The draw is 1 to 100, so a rate of 70 answers right on 70 of the 100 values; 0 never and
        // 100 always.
        const bool right = input.correctRate >= random.below(100) + 1;
        if (right) {
            engine.applyAnswer(w, true, flags, input.levelUpOnFirst);
            flags.again = false;
        } else {
            engine.countWrong(w);
            engine.applyAnswer(w, false, flags, input.levelUpOnFirst);
            // flags.again carries the wrong answer into the next question's choice and level
            // change.
            flags.again = true;
        }
    }
    result.days = day;
    result.finalLevels = engine.levelCounts();
    if (input.keepFinalWords) result.finalWords = engine.snapshot();
    result.messages.push_back(
        "シミュレーションが完了しました。\r\n\r\nこれまでと同じペースで学習された場合、目標達成までに約 " +
        std::to_string(day) + " 日かかります。");
    return result;
}

}  // namespace veltara
