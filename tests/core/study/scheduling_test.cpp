#include <gtest/gtest.h>

#include "core/store/tango.h"
#include "core/study/learning_engine.h"
#include "core/study/tango_bridge.h"
#include "core/util/date_time.h"

namespace veltara {
namespace {

int32_t Serial(int y, int m, int d) { return static_cast<int32_t>(DateToSerial(Date{y, m, d})); }
// A function, not a global: the date functions may not be initialised yet
// while this file's globals are.
int32_t Today() { return Serial(2024, 5, 7); }

// An engine over a word table of n words, with the table following the
// engine through the mirror, as in the study session.
class Engine {
public:
    explicit Engine(int n, int32_t today = Today()) : mirror_(table_) {
        table_.TangoTotal = table_.DBTangoTotal = n;
        for (int w = 1; w <= n; ++w) {
            table_[w].Word = "w" + std::to_string(w);
            table_[w].Stage = 1;
        }
        reload(today);
    }
    void reload(int32_t today) {
        std::vector<WordState> states;
        for (int w = 1; w <= table_.TangoTotal; ++w) states.push_back(StateFromTango(table_[w]));
        engine.load(states, DayContext{today, today});
        engine.setSink(&mirror_);
    }
    // Answers word w (as the session's judging does) and returns the outcome.
    LearningEngine::AnswerOutcome answer(int w, bool right, int gain = 2) {
        auto out = engine.applyAnswer(w, right, flags, gain);
        if (!right) engine.countWrong(w);
        flags.previousAgain = flags.again;
        flags.again = !right;
        StoreStateInTango(engine.word(w), engine.nextCount(w), table_[w]);
        return out;
    }
    int next() { return current = engine.nextQuestionWord(false, flags, current); }
    TTango& t(int w) { return table_[w]; }
    void setDay(int32_t d) { engine.setDay(DayContext{d, d}); }

    WordTable table_;
    TangoMirror mirror_;
    LearningEngine engine;
    QuestionFlags flags;
    int current = 0;
};

TEST(ApplyAnswer, NewWordRightWithGainSixEntersStageTwo) {
    Engine e(3);
    ASSERT_EQ(e.next(), 1);
    const auto out = e.answer(1, true, 6);
    EXPECT_TRUE(out.reachedStage2);  // "MASTER"
    EXPECT_EQ(e.t(1).Level, 6);
    EXPECT_EQ(e.t(1).Stage, 2);
    EXPECT_EQ(e.t(1).DateHistory, "2024/5/7[6]");
    EXPECT_EQ(e.t(1).NextDate, "2024/5/27");
    EXPECT_EQ(e.t(1).CountHistory, "");
    EXPECT_EQ(e.t(1).NextCount, 0);
}

TEST(ApplyAnswer, NewWordWrongTwiceThenRightGetsLevelOneAndOneEntry) {
    Engine e(3);
    ASSERT_EQ(e.next(), 1);
    e.answer(1, false);
    ASSERT_EQ(e.next(), 1);  // asked again at once
    e.answer(1, false);
    ASSERT_EQ(e.next(), 1);
    e.answer(1, true);
    EXPECT_EQ(e.t(1).Level, 1);
    EXPECT_EQ(e.t(1).CountHistory, "0[1]");
    EXPECT_EQ(e.t(1).CountHistoryLength, 1);
    EXPECT_EQ(e.t(1).WrongCount, 2);
}

// One row: a word at a level answered in a sequence; the level after it, the
// history texts and lengths.
struct AnswerRow {
    const char* rule;
    int level;
    std::vector<bool> answers;  // the first, then re-asks
    int levelAfter;
    const char* countHistoryEnd;  // suffix of CountHistory after the answers
    int countLength;
};

TEST(ApplyAnswer, StageOneRows) {
    const AnswerRow rows[] = {
        {"wrong at 3 then right on the re-ask: the re-ask replaces the entry", 3, {false, true}, 3, "[3]", 3},
        {"wrong at 1 stays 1", 1, {false}, 1, "[1]", 3},
        {"right at 5 enters stage 2", 5, {true}, 6, "", 0},
        {"wrong at 2 falls to 1", 2, {false}, 1, "[1]", 3},
        {"wrong at 0 writes nothing", 0, {false}, 0, "16[1]", 2},
    };
    for (const AnswerRow& r : rows) {
        Engine e(2);
        // A word with two stage-1 entries at level 1, now at r.level.
        TTango& t = e.t(1);
        t.CountHistory = "0[1]16[1]";
        t.CountHistoryLength = 2;
        t.CountMarks[1] = 0;
        t.CountLevels[1] = 1;
        t.CountMarks[2] = 16;
        t.CountLevels[2] = 1;
        t.NextCount = 1;
        t.Level = r.level;
        e.reload(Today());
        e.current = 1;
        for (bool right : r.answers) e.answer(1, right);
        EXPECT_EQ(t.Level, r.levelAfter) << r.rule;
        EXPECT_EQ(t.CountHistoryLength, r.countLength) << r.rule;
        const std::string h = t.CountHistory;
        const std::string end = r.countHistoryEnd;
        EXPECT_TRUE(h.size() >= end.size() && h.compare(h.size() - end.size(), end.size(), end) == 0)
            << r.rule << ": " << h;
        // The text always holds as many entries as the length says.
        EXPECT_EQ(static_cast<int>(std::count(h.begin(), h.end(), ']')), t.CountHistoryLength) << r.rule;
    }
}

TEST(ApplyAnswer, StageTwoRows) {
    struct Row {
        const char* rule;
        int level;
        bool right;
        int levelAfter;
        const char* nextDate;
        bool note6;
    };
    const Row rows[] = {
        {"right at 12 stays 12, new entry, 260 days", 12, true, 12, "2025/1/22", false},
        {"wrong at 6 stays 6 with the note", 6, false, 6, "2024/5/27", true},
        {"wrong at 9 falls to 8", 9, false, 8, "2024/8/15", false},
        {"right at 7 rises to 8", 7, true, 8, "2024/8/15", false},
    };
    for (const Row& r : rows) {
        Engine e(2);
        TTango& t = e.t(1);
        t.Stage = 2;
        t.Level = r.level;
        t.DateHistory = "2024/4/1[" + std::to_string(r.level) + "]";
        t.DateHistoryLength = 1;
        t.DateMarks[1] = "2024/4/1";
        t.DateLevels[1] = r.level;
        t.NextDate = "2024/5/1";
        e.reload(Today());
        e.answer(1, r.right);
        EXPECT_EQ(t.Level, r.levelAfter) << r.rule;
        EXPECT_EQ(t.NextDate, r.nextDate) << r.rule;
        EXPECT_EQ(t.DateHistoryLength, 2) << r.rule;
        EXPECT_EQ(t.DateHistory, "2024/4/1[" + std::to_string(r.level) + "]2024/5/7[" +
                                     std::to_string(r.levelAfter) + "]")
            << r.rule;
        EXPECT_EQ(e.flags.level6Note, r.note6) << r.rule;
    }
}

TEST(ApplyAnswer, TwoAnswersOnOneDayKeepOneDateEntryWithTheSecondLevel) {
    Engine e(2);
    TTango& t = e.t(1);
    t.Stage = 2;
    t.Level = 7;
    t.DateHistory = "2024/4/1[7]";
    t.DateHistoryLength = 1;
    t.DateMarks[1] = "2024/4/1";
    t.DateLevels[1] = 7;
    e.reload(Today());
    e.answer(1, true);   // 8
    e.answer(1, false);  // wrong again the same day (not a re-ask of this session's flags)
    e.flags.again = false;
    e.answer(1, true);
    EXPECT_EQ(t.DateHistory, "2024/4/1[7]2024/5/7[8]");
    EXPECT_EQ(t.Level, 8);
}

TEST(ApplyAnswer, StageThreeKeepsItsLevelAndDoublesTheInterval) {
    Engine e(2);
    TTango& t = e.t(1);
    t.Stage = 3;
    t.Level = 10;
    e.reload(Today());
    e.answer(1, false);
    EXPECT_EQ(t.Level, 10);
    EXPECT_EQ(t.NextDate, "2025/5/2");  // 360 days
    e.flags.again = false;
    e.answer(1, true);
    EXPECT_EQ(t.Level, 10);
    EXPECT_EQ(t.DateHistory, "");
}

TEST(ApplyAnswer, RandomQuestionChangesNoRecord) {
    Engine e(2);
    e.flags.random = true;
    e.answer(1, true);
    EXPECT_EQ(e.t(1).Level, 0);
    EXPECT_EQ(e.t(1).CountHistory, "");
}

TEST(RecordAnswer, LevelOneWordLapsesAtMark1584) {
    Engine e(40);
    ASSERT_EQ(e.next(), 1);
    e.answer(1, true, 1);
    // Keep the word at level 1: wrong, then right on the re-ask.
    // Keep the word at level 1: a wrong answer at level 1 stays 1 and writes an entry.
    for (int i = 0; i < 200 && !e.t(1).Lapsed; ++i) {
        e.flags.again = false;
        e.answer(1, false);
        ASSERT_EQ(e.t(1).Level, 1);
    }
    const std::string& h = e.t(1).CountHistory;
    EXPECT_TRUE(e.t(1).Lapsed);
    EXPECT_EQ(h.substr(0, 12), "0[1]16[1]32[");
    EXPECT_EQ(h.substr(h.size() - 7), "1584[1]");
    EXPECT_EQ(e.t(1).CountHistoryLength, 100);
}

// Counters and marks come from a record file that may have been edited by
// hand: a value at the top of its range must not wrap round to a small or
// negative one, which would move the word back in its history or take it out
// of the rotation.
TEST(RecordAnswer, CountersAtTheTopOfTheirRangeDoNotWrap) {
    Engine e(3);
    TTango& marked = e.t(1);  // level 5 with a mark far past the limit
    marked.CountHistory = "2147483647[5]";
    marked.CountHistoryLength = 1;
    marked.CountMarks[1] = 2147483647;
    marked.CountLevels[1] = 5;
    marked.Level = 5;
    marked.NextCount = 1;
    e.t(2).NextCount = 1;     // a new word just shown: due at the next choice
    TTango& counted = e.t(3);  // level 1, its counter at the top
    counted.CountHistory = "0[1]";
    counted.CountHistoryLength = 1;
    counted.CountMarks[1] = 0;
    counted.CountLevels[1] = 1;
    counted.Level = 1;
    counted.NextCount = 2147483647;
    e.reload(Today());
    e.current = 1;
    e.answer(1, false);  // level 4, a second entry after the first
    EXPECT_EQ(marked.CountHistory, "2147483647[5]2147483647[4]");
    EXPECT_TRUE(marked.Lapsed);
    e.flags.again = false;
    ASSERT_EQ(e.next(), 2);  // word 3 is due as well and waits its turn
    EXPECT_EQ(e.engine.nextCount(3), 2147483647);
    EXPECT_EQ(e.next(), 3);
}

TEST(QuestionChoice, StageOneWordReturnsAfterItsIntervalAndReAsksDoNotCount) {
    Engine e(60);
    ASSERT_EQ(e.next(), 1);
    e.answer(1, true, 1);  // level 1: back after 16 other questions
    std::vector<int> order;
    for (int i = 0; i < 18; ++i) {
        const int w = e.next();
        order.push_back(w);
        if (i == 3) {
            e.answer(w, false);  // a re-ask follows, which is no choice
            EXPECT_EQ(e.next(), w);
        }
        e.answer(w, true, 1);
    }
    // Questions 2..17 are new words 2..17; the 18th choice brings word 1 back.
    EXPECT_EQ(order[15], 17);
    EXPECT_EQ(order[16], 1);
    EXPECT_EQ(order[17], 2);  // word 2 (level 1 since choice 2) comes next
}

TEST(QuestionChoice, StartOfFileCollectsStageTwoWordsDueInWordOrder) {
    Engine e(5);
    for (int w : {4, 2}) {
        e.t(w).Stage = 2;
        e.t(w).Level = 7;
        e.t(w).NextDate = "2024/5/7";
    }
    e.t(3).Stage = 2;
    e.t(3).Level = 7;
    e.t(3).NextDate = "2024/5/8";  // tomorrow: not due
    e.t(5).Level = kExcludedLevel;
    e.reload(Today());
    EXPECT_EQ(e.engine.nextQuestionWord(true, e.flags, 0), 2);  // reported, left in the list
    EXPECT_EQ(e.engine.dueListSize(), 2u);
    EXPECT_EQ(e.next(), 2);
    EXPECT_EQ(e.next(), 4);
    EXPECT_EQ(e.next(), 1);  // then the new word with the lowest number
    EXPECT_TRUE(e.flags.newWord);
    e.answer(1, true);
    EXPECT_EQ(e.next(), 0);  // nothing due, no new word left (5 is excluded)
}

struct VerdictRow {
    const char* rule;
    int stage, level;
    const char* firstDate;
    const char* lastDate;
    int lastLevel;
    bool lapsed;
    Verdict verdict;
};

TEST(StageVerdicts, Rows) {
    const VerdictRow rows[] = {
        {"stage 1 lapsed", 1, 3, "", "", 0, true, Verdict::Stage1Failed},
        {"800 days with level 9: restart", 2, 9, "2022/2/27", "2024/5/1", 9, false, Verdict::Stage2Failed},
        {"800 days with level 10: stage 3", 2, 10, "2022/2/27", "2024/5/1", 10, false, Verdict::Passed},
        {"799 days: nothing yet", 2, 10, "2022/2/28", "2024/5/1", 10, false, Verdict::None},
        {"level 8 unasked 370 days: lapse", 2, 8, "2023/1/1", "2023/5/3", 8, false, Verdict::Lapsed},
        {"level 8 unasked 369 days: kept", 2, 8, "2023/1/1", "2023/5/4", 8, false, Verdict::None},
        {"stage 3 never", 3, 10, "", "", 0, false, Verdict::None},
    };
    for (const VerdictRow& r : rows) {
        Engine e(2);
        TTango& t = e.t(1);
        t.Stage = r.stage;
        t.Level = r.level;
        t.Lapsed = r.lapsed;
        t.ResetCount = 2;
        if (*r.firstDate) {
            t.DateHistoryLength = 2;
            t.DateHistory = std::string(r.firstDate) + "[6]" + r.lastDate + "[" + std::to_string(r.lastLevel) + "]";
            t.DateMarks[1] = r.firstDate;
            t.DateLevels[1] = 6;
            t.DateMarks[2] = r.lastDate;
            t.DateLevels[2] = r.lastLevel;
        }
        e.reload(Today());
        EXPECT_EQ(e.engine.stageVerdictsPending(), r.verdict != Verdict::None) << r.rule;
        EXPECT_EQ(e.engine.applyVerdict(1), r.verdict) << r.rule;
        StoreStateInTango(e.engine.word(1), e.engine.nextCount(1), t);
        switch (r.verdict) {
            case Verdict::Passed:
                EXPECT_EQ(t.Stage, 3) << r.rule;
                EXPECT_EQ(t.NextDate, "2024/5/7") << r.rule;  // due at once
                EXPECT_EQ(t.DateHistory, "") << r.rule;
                EXPECT_EQ(t.ResetCount, 2) << r.rule;
                break;
            case Verdict::None:
                EXPECT_EQ(t.Level, r.level) << r.rule;
                break;
            default:
                EXPECT_EQ(t.Stage, 1) << r.rule;
                EXPECT_EQ(t.Level, 0) << r.rule;
                EXPECT_EQ(t.ResetCount, 3) << r.rule;
                EXPECT_EQ(t.DateHistory, "") << r.rule;
                EXPECT_FALSE(t.Lapsed) << r.rule;
        }
    }
}

TEST(Dates, DaysSinceCountsTheDayItselfAsOne) {
    EXPECT_EQ(DaysSince("2024/5/7", Today()), 1);
    EXPECT_EQ(DaysSince("2024/05/01", Today()), 7);
    EXPECT_EQ(DaysSince("", Today()), 0);
    EXPECT_EQ(DaysSince("not a date", Today()), 0);
}

TEST(Exclusion, ToggleResetsAndBringsBackANewWord) {
    Engine e(3);
    e.next();
    e.answer(1, true);
    e.engine.toggleExclusion(1);
    EXPECT_EQ(e.engine.word(1).level, kExcludedLevel);
    EXPECT_EQ(e.engine.word(1).askedCount, 0);
    EXPECT_EQ(e.engine.levelCounts()[kLevel99Index], 1);
    e.engine.toggleExclusion(1);
    EXPECT_EQ(e.engine.word(1).level, 0);
    EXPECT_EQ(e.engine.countAtLevel(0), 3);
    EXPECT_EQ(e.next(), 1);  // a new word again
}

}  // namespace
}  // namespace veltara
