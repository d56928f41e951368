#pragma once
// The record update of one judged answer as a pure rule: the word's state
// before, whether the answer was right, the question's flags, the level-up
// setting and the day go in; the new state and the history changes come out.
// The engine applies the result and re-indexes the word; the rule itself
// touches nothing, so a test of it is one row.
#include <array>
#include <cstdint>

#include "core/study/scheduling.h"

namespace veltara {

// "today" is the program's today (the date written into stage-2 histories);
// "now" is the current date (due tests and new due dates). Both include the
// day offset that only the goal simulation advances.
struct DayContext {
    int32_t today = 0;
    int32_t now = 0;
};

// Per-question flags shared by question choice, judging and the learning panel.
struct QuestionFlags {
    bool again = false;          // the word is asked again after a wrong answer
    bool previousAgain = false;  // `again` as it was before the last judging
    bool newWord = false;        // asked for the first time
    bool random = false;         // a random question: answers change no record
    bool level6Note = false;     // a wrong answer kept a level-6 word at 6
};

// One change of a history text, replayed in order to a HistorySink.
struct HistoryOp {
    enum class Kind { CountEntry, CountRemoveLast, CountClear, DateEntry, DateRemoveLast };
    Kind kind = Kind::CountEntry;
    int k = 0;               // entry index (CountEntry, DateEntry)
    int32_t value = 0;       // the mark (CountEntry) or the date (DateEntry)
    int level = 0;           // (CountEntry, DateEntry)
    bool replaceLastText = false;  // (DateEntry)
};

struct AnswerChange {
    WordState state;             // the record after the answer (nextCount as stored)
    bool reachedStage2 = false;  // plays "MASTER" instead of "CORRECT"
    bool level6Note = false;     // a wrong answer kept a level-6 word at 6
    std::array<HistoryOp, 3> ops{};
    int opCount = 0;
};

// `before` carries the word's live stage-1 counter. A random question changes
// nothing (the state comes back as it was, with no operations).
AnswerChange AnswerRule(const WordState& before, bool correct, const QuestionFlags& flags, int levelUpOnFirst,
                        const DayContext& day);

}  // namespace veltara
