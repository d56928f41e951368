#pragma once
// The spaced-repetition constants and the compact learning state of one word.
//
// Stage 1 (levels 1-5) spaces questions by the number of questions asked in
// between, stage 2 (levels 6-12) by days along a forgetting curve, stage 3
// asks a mastered word again only after a long interval. WordState holds what
// the rules need of a record: the levels, counters, due points and the ends of
// the two histories. The full history texts live in the word table (TTango);
// the engine reports every history change to a HistorySink so the table can
// follow, and the goal simulation runs on bare WordStates without one.
#include <array>
#include <cstdint>
#include <limits>

namespace veltara {

inline constexpr int32_t kNoDate = std::numeric_limits<int32_t>::min();
inline constexpr int kExcludedLevel = 99;
inline constexpr int kMaxLevel = 12;
// The stage boundary: levels 1-5 are spaced by questions (stage 1), levels
// 6-12 by days (stage 2, and stage 3 once mastered).
inline constexpr int kLastStage1Level = 5;
inline constexpr int kFirstStage2Level = 6;
inline constexpr int kStage1Limit = 1600;      // on the stage-1 mark scale
inline constexpr int kStage2VerdictDays = 800;  // after the first stage-2 entry
inline constexpr int kPassLevel = 10;
// Level counts of a file: index 0..12 for the levels, 13 for level 99.
using LevelCounts = std::array<int, 14>;
inline constexpr int kLevel99Index = 13;

// In-memory history entries (a stage-1 history can reach 100 entries; the
// record file holds 99).
inline constexpr int kHistoryEntries = 100;

// Questions (levels 1-5) or days (levels 6-12) until the word is asked again;
// 0 for any other level.
constexpr int IntervalOf(int level) {
    constexpr int kTable[13] = {0, 16, 40, 120, 280, 460, 20, 60, 100, 140, 180, 220, 260};
    return level >= 0 && level <= kMaxLevel ? kTable[level] : 0;
}

// Days a stage-2 word may go unasked after an entry at this level before it
// lapses by lack of study; 0 for levels without a deadline.
constexpr int DeadlineOf(int level) {
    switch (level) {
        case 6: return 70;
        case 7: return 200;
        case 8: return 370;
        case 9: return 540;
        case 10: case 11: case 12: return 999;
        default: return 0;
    }
}

// A stage-1 counter rises with every question choice while the word is in
// the rotation: counted (from 1), not lapsed, at a level 0-12.
constexpr bool InStage1Rotation(int32_t nextCount, bool lapsed, int32_t level) {
    return nextCount >= 1 && !lapsed && level >= 0 && level <= kMaxLevel;
}

struct WordState {
    int32_t level = 0;
    int32_t stage = 1;
    int32_t nextCount = 0;        // see LearningEngine::nextCount for the live value
    int32_t nextDate = kNoDate;   // day serial
    int32_t askedCount = 0;
    int32_t wrongCount = 0;
    int32_t resetCount = 0;
    // Stage-1 history: its length, the entries in its text, and the last two
    // entries (index, mark, level) - all a new entry needs.
    int32_t countLength = 0;
    int32_t countEntries = 0;
    int32_t lastCountIndex = 0, lastCountMark = 0, lastCountLevel = 0;
    int32_t prevCountMark = 0, prevCountLevel = 0;
    // Stage-2 history: its length, the entries in its text, the first and the
    // last entry, and the date of the last entry of the text.
    int32_t dateLength = 0;
    int32_t dateEntries = 0;
    int32_t firstDate = kNoDate;
    int32_t lastDate = kNoDate, lastDateLevel = 0;
    int32_t lastTextDate = kNoDate;
    bool lapsed = false;

    friend bool operator==(const WordState&, const WordState&) = default;
};

// Receives every change of the history texts and arrays, in order, so the word
// table's record follows the engine exactly.
class HistorySink {
public:
    virtual ~HistorySink() = default;
    // Stage-1 entry k := (mark, level); appended to the text.
    virtual void countEntry(int word, int k, int mark, int level) = 0;
    virtual void countRemoveLast(int word) = 0;
    virtual void countClear(int word) = 0;
    // Stage-2 entry k := (date, level); the text gets a new entry, or the level
    // of its last entry is replaced when that entry is today's.
    virtual void dateEntry(int word, int k, int32_t date, int level, bool replaceLastText) = 0;
    virtual void dateRemoveLast(int word) = 0;
    virtual void dateClear(int word) = 0;
};

}  // namespace veltara
