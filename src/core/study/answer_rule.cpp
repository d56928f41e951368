#include "core/study/answer_rule.h"

#include <algorithm>
#include <limits>

namespace veltara {
namespace {

struct Change {
    AnswerChange& out;
    WordState& s;
    void op(const HistoryOp& o) { out.ops[static_cast<size_t>(out.opCount++)] = o; }
};

void ClearCountHistory(Change& c) {
    WordState& s = c.s;
    s.countLength = 0;
    s.countEntries = 0;
    s.lastCountIndex = s.lastCountMark = s.lastCountLevel = 0;
    s.prevCountMark = s.prevCountLevel = 0;
    s.nextCount = 0;
    s.lapsed = false;
    c.op({HistoryOp::Kind::CountClear});
}

// The history entry of the answer, and the next due point.
void RecordAnswer(Change& c, const DayContext& day) {
    WordState& s = c.s;
    if (s.level <= kLastStage1Level) {
        s.stage = 1;
    } else if (s.stage != 3) {
        s.stage = 2;
    }
    if (s.stage == 1) {
        if (s.countEntries == 0) {
            s.nextCount = 1;
            s.countLength = 1;
        }
        const int k = std::max(1, s.countLength);
        auto entry = [&](int i, int32_t& mark, int32_t& level) {
            mark = 0;
            level = 0;
            if (i == s.lastCountIndex) {
                mark = s.lastCountMark;
                level = s.lastCountLevel;
            } else if (i == s.lastCountIndex - 1) {
                mark = s.prevCountMark;
                level = s.prevCountLevel;
            }
        };
        int32_t prevMark = 0, prevLevel = 0;
        entry(k - 1, prevMark, prevLevel);
        // Marks from a record file are any numbers; one past every real mark
        // only lapses the word, it never wraps round to a small one.
        const int64_t mark = k == 1 ? 0 : int64_t{prevMark} + IntervalOf(prevLevel);
        const int32_t storedMark = static_cast<int32_t>(std::clamp<int64_t>(
            mark, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        s.prevCountMark = prevMark;
        s.prevCountLevel = prevLevel;
        s.lastCountIndex = k;
        s.lastCountMark = storedMark;
        s.lastCountLevel = s.level;
        ++s.countEntries;
        c.op({HistoryOp::Kind::CountEntry, k, storedMark, s.level});
        s.lapsed = mark + IntervalOf(s.level) >= kStage1Limit;
    } else if (s.stage == 2) {
        if (s.dateEntries == 0) s.dateLength = 1;
        s.nextDate = day.now + IntervalOf(s.level);
        const int k = std::max(1, s.dateLength);
        if (k == 1) s.firstDate = day.today;
        s.lastDate = day.today;
        s.lastDateLevel = s.level;
        const bool replace = s.dateEntries > 0 && s.lastTextDate == day.today;
        if (!replace) {
            ++s.dateEntries;
            s.lastTextDate = day.today;
        }
        c.op({HistoryOp::Kind::DateEntry, k, day.today, s.level, replace});
    } else {
        s.nextDate = day.now + 2 * IntervalOf(s.level);
    }
}

// One more entry in the history of the word's stage.
void LengthenHistory(WordState& s, bool stage3Counts) {
    if (s.level <= kLastStage1Level) {
        s.countLength = std::min(s.countLength + 1, kHistoryEntries);
    } else if (stage3Counts || s.stage != 3) {
        s.dateLength = std::min(s.dateLength + 1, kHistoryEntries);
    }
}

}  // namespace

AnswerChange AnswerRule(const WordState& before, bool correct, const QuestionFlags& flags, int levelUpOnFirst,
                        const DayContext& day) {
    AnswerChange out;
    out.state = before;
    if (flags.random) return out;
    Change c{out, out.state};
    WordState& s = out.state;
    if (correct) {
        // Up one level (a new word to the level-up setting, or to 1 when it was
        // answered wrong first); a stage-3 or top-level word stays.
        if (s.stage != 3 && s.level != kMaxLevel) {
            s.level = s.level == 0 ? (flags.again ? 1 : levelUpOnFirst) : s.level + 1;
        }
        // Crossing into stage 2 drops the stage-1 history.
        if (s.stage == 1 && s.level >= kFirstStage2Level) {
            ClearCountHistory(c);
            out.reachedStage2 = true;
        }
        if (flags.again) {
            // The answer after a wrong one replaces the entry the wrong one wrote.
            if (s.stage != 3) {
                if (s.level >= kFirstStage2Level) {
                    if (s.dateEntries > 0) {
                        --s.dateEntries;
                        s.lastTextDate = kNoDate;
                        c.op({HistoryOp::Kind::DateRemoveLast});
                    }
                } else if (s.countEntries > 0) {
                    --s.countEntries;
                    c.op({HistoryOp::Kind::CountRemoveLast});
                }
            }
        } else {
            LengthenHistory(s, false);
        }
        RecordAnswer(c, day);
    } else if (s.level != 0 && !flags.again) {
        // Wrong: down one level, but never below 1 nor out of stage 2 (a
        // level-6 word stays and the panel says so); stage 3 only reschedules.
        if (s.stage != 3) {
            if (s.level == kFirstStage2Level) {
                out.level6Note = true;
            } else if (s.level != 1) {
                --s.level;
            }
            LengthenHistory(s, true);
        }
        RecordAnswer(c, day);
    }
    return out;
}

}  // namespace veltara
