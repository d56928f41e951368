/*
 * Tests `AnswerRule`, which turns a word's state, whether the answer was right, the question flags
 * and a level-gain setting into a new state plus a list of history operations. `Ops` renders those
 * operations as short text so each table row can state the expected history edits in one string.
 * `Stage1` and `Stage2` build starting states with exactly one history entry, so each row shows
 * how one answer adds, replaces, removes or clears entries. All dates are relative to the fixed
 * `kToday`.
 */
#include "core/study/answer_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace veltara {
namespace {

// A fixed day number keeps dates fixed, and `Ops` prints date entries as offsets from it.
constexpr int32_t kToday = 45000;
constexpr DayContext kDay{kToday, kToday + 3};

// The history operations of a change as text: "CE1:0@1" is stage-1 entry 1
// with mark 0 at level 1, "DE1:+0@6" stage-2 entry 1 dated today (+0) at level
// 6 ("DR" marks a replaced last entry), "CR"/"DX" remove the last entry, "CC"
// clears the stage-1 history.
std::string Ops(const AnswerChange& c) {
    std::string s;
    // Only the first `opCount` slots of `ops` are in use.
    for (int i = 0; i < c.opCount; ++i) {
        const HistoryOp& o = c.ops[static_cast<size_t>(i)];
        if (!s.empty()) s += ' ';
        switch (o.kind) {
            case HistoryOp::Kind::CountEntry:
                s += "CE" + std::to_string(o.k) + ":" + std::to_string(o.value) + "@" + std::to_string(o.level);
                break;
            case HistoryOp::Kind::CountRemoveLast: s += "CR"; break;
            case HistoryOp::Kind::CountClear: s += "CC"; break;
            case HistoryOp::Kind::DateEntry:
                s += std::string(o.replaceLastText ? "DR" : "DE") + std::to_string(o.k) + ":+" +
                     std::to_string(o.value - kToday) + "@" + std::to_string(o.level);
                break;
            case HistoryOp::Kind::DateRemoveLast: s += "DX"; break;
        }
    }
    return s;
}

// A default state, which the rows treat as a word never asked, at level 0.
WordState NewWord() { return {}; }
// A stage-1 word at `level` with one history entry (mark 0).
WordState Stage1(int level) {
    WordState s;
    s.level = level;
    s.stage = 1;
    // A nextCount of 7 lets the rows show when an answer keeps the count (7) or resets it (1 or
    // 0).
    s.nextCount = 7;
    s.countLength = s.countEntries = 1;
    // The single entry is entry 1, so the next one written is entry 2 ("CE2").
    s.lastCountIndex = 1;
    s.lastCountLevel = level;
    return s;
}
// A stage-2 (or 3) word at `level` with one date entry written `daysAgo` days ago.
WordState Stage2(int level, int daysAgo = 20, int stage = 2) {
    WordState s;
    s.level = level;
    s.stage = stage;
    s.dateLength = s.dateEntries = 1;
    // Setting `lastTextDate` to the same day makes daysAgo 0 a second answer on the same day,
    // which a row expects to replace ("DR").
    s.firstDate = s.lastDate = s.lastTextDate = kToday - daysAgo;
    s.lastDateLevel = level;
    // Due today, so a row that leaves the date alone expects `kDay.now`.
    s.nextDate = kToday;
    return s;
}

TEST(AnswerRule, Rows) {
    struct Row {
        const char* rule;
        WordState before;
        // `right` is the answer's result, `again` marks a question asked again after a wrong
        // answer, and `random` marks a random question.
        bool right, again, random;
        int gain;
        // expected
        int level, stage, nextCount;
        int32_t nextDate;  // days after "now"; kNoDate: none
        bool reachedStage2, level6Note;
        const char* ops;
    };
    // Rows with this date expect `nextDate` unchanged from the state before.
    const int32_t none = kNoDate;
    const Row rows[] = {
        {"a new word answered right climbs to the level-up setting", NewWord(), true, false, false, 2,
         2, 1, 1, none, false, false, "CE1:0@2"},
        {"a new word right after a wrong answer only reaches level 1", NewWord(), true, true, false, 2,
         1, 1, 1, none, false, false, "CE1:0@1"},
        {"a new word right with level-up 6 skips stage 1 and drops its history", NewWord(), true, false, false, 6,
         6, 2, 0, IntervalOf(6), true, false, "CC DE1:+0@6"},
        {"a new word answered wrong changes nothing", NewWord(), false, false, false, 2,
         0, 1, 0, none, false, false, ""},
        {"right in stage 1: one level up, next entry marked by the old interval", Stage1(2), true, false, false, 2,
         3, 1, 7, none, false, false, "CE2:40@3"},
        {"wrong in stage 1: one level down, a new entry", Stage1(3), false, false, false, 2,
         2, 1, 7, none, false, false, "CE2:120@2"},
        {"wrong at level 1 stays at 1", Stage1(1), false, false, false, 2,
         1, 1, 7, none, false, false, "CE2:16@1"},
        {"a second wrong answer in a row changes nothing", Stage1(3), false, true, false, 2,
         3, 1, 7, none, false, false, ""},
        {"right after a wrong one replaces the wrong one's entry", Stage1(2), true, true, false, 2,
         3, 1, 1, none, false, false, "CR CE1:0@3"},
        {"level 5 right crosses the stage boundary: MASTER", Stage1(kLastStage1Level), true, false, false, 2,
         kFirstStage2Level, 2, 0, IntervalOf(6), true, false, "CC DE1:+0@6"},
        {"right in stage 2 adds a date entry and schedules by days", Stage2(7), true, false, false, 2,
         8, 2, 0, IntervalOf(8), false, false, "DE2:+0@8"},
        {"wrong in stage 2 steps down a level", Stage2(8), false, false, false, 2,
         7, 2, 0, IntervalOf(7), false, false, "DE2:+0@7"},
        {"wrong at level 6 keeps the word in stage 2 and notes it", Stage2(kFirstStage2Level), false, false, false, 2,
         6, 2, 0, IntervalOf(6), false, true, "DE2:+0@6"},
        {"a second answer on the same day replaces today's entry", Stage2(7, 0), true, false, false, 2,
         8, 2, 0, IntervalOf(8), false, false, "DR2:+0@8"},
        {"right after a wrong one in stage 2 removes the wrong one's date entry", Stage2(7, 0), true, true, false, 2,
         8, 2, 0, IntervalOf(8), false, false, "DX DE1:+0@8"},
        {"the top level stays at the top", Stage2(kMaxLevel), true, false, false, 2,
         12, 2, 0, IntervalOf(12), false, false, "DE2:+0@12"},
        {"stage 3 keeps its level and waits twice the interval", Stage2(9, 20, 3), true, false, false, 2,
         9, 3, 0, 2 * IntervalOf(9), false, false, ""},
        {"stage 3 wrong also only reschedules", Stage2(9, 20, 3), false, false, false, 2,
         9, 3, 0, 2 * IntervalOf(9), false, false, ""},
        {"a random question changes no record", Stage1(3), true, false, true, 2,
         3, 1, 7, none, false, false, ""},
    };
    for (const Row& r : rows) {
        // Labels any failing expectation with the row's rule text.
        SCOPED_TRACE(r.rule);
        QuestionFlags flags;
        flags.again = r.again;
        flags.random = r.random;
        // The same `kDay` is passed to every row, so `nextDate` can be checked as an offset from
        // `kDay.now`.
        const AnswerChange c = AnswerRule(r.before, r.right, flags, r.gain, kDay);
        EXPECT_EQ(c.state.level, r.level);
        EXPECT_EQ(c.state.stage, r.stage);
        EXPECT_EQ(c.state.nextCount, r.nextCount);
        EXPECT_EQ(c.state.nextDate,
                  r.nextDate == none ? r.before.nextDate : kDay.now + r.nextDate);
        EXPECT_EQ(c.reachedStage2, r.reachedStage2);
        EXPECT_EQ(c.level6Note, r.level6Note);
        EXPECT_EQ(Ops(c), r.ops);
    }
}

// A stage-1 word lapses once its next mark would pass the stage-1 limit.
TEST(AnswerRule, StageOneLapseAtTheLimit) {
    // The rows straddle the limit by one unit.
    const struct { int32_t lastMark; bool lapsed; } rows[] = {
        {kStage1Limit - IntervalOf(1) - IntervalOf(2) - 1, false},  // 1600 not reached
        {kStage1Limit - IntervalOf(1) - IntervalOf(2), true},       // exactly 1600
    };
    for (const auto& r : rows) {
        WordState s = Stage1(1);
        s.lastCountMark = r.lastMark;
        // A right answer at level 1 writes the mark `lastMark + IntervalOf(1)` and raises the word
        // to level 2. The word lapses once that mark plus `IntervalOf(2)` reaches `kStage1Limit`:
        // one unit short stays unlapsed, and the exact sum lapses.
        const AnswerChange c = AnswerRule(s, true, QuestionFlags{}, 2, kDay);
        EXPECT_EQ(c.state.lapsed, r.lapsed) << r.lastMark;
        // The new mark is written whether or not the word lapses.
        EXPECT_EQ(c.state.lastCountMark, r.lastMark + IntervalOf(1));
    }
}

}  // namespace
}  // namespace veltara
