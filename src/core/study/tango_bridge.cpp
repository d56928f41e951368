/*
 * Translates a word's stored record (TTango), whose dates are text and whose histories are strings
 * of "x[level]" entries, to and from WordState with serial dates. Dates map to serials, and empty
 * or unparsable text becomes kNoDate. StateFromTango reads the scalar fields and derives entry
 * counts and last marks from the histories. StoreStateInTango writes back only the scalar fields,
 * while TangoMirror appends, removes and clears history entries and indexed marks in the table it
 * wraps.
 */
#include "core/study/tango_bridge.h"

#include <algorithm>

#include "core/util/date_time.h"

namespace veltara {

std::string DateSerialText(int32_t serial) {
    return serial == kNoDate ? std::string() : FormatDateText(SerialToDate(serial));
}

// Text that fails to parse reads as kNoDate, just like empty text.
int32_t DateTextSerial(const std::string& text) {
    if (text.empty()) return kNoDate;
    const auto d = ParseDateText(text);
    return d ? static_cast<int32_t>(DateToSerial(*d)) : kNoDate;
}

// The count is inclusive: a date equal to today gives 1 and the day before gives 2. A missing or
// unparsable date gives 0.
int DaysSince(const std::string& dateText, int32_t todaySerial) {
    const int32_t d = DateTextSerial(dateText);
    return d == kNoDate ? 0 : todaySerial - d + 1;
}

namespace {

// Each entry ends with ']', so counting ']' counts entries; "3[1]5[2]" gives 2.
int EntriesIn(const std::string& history) {
    return static_cast<int>(std::count(history.begin(), history.end(), ']'));
}

// The date text of the last "date[level]" entry.
std::string LastEntryDate(const std::string& history) {
    // In "A[1]B[2]" the last '[' is at 5 and the ']' before it is at 3, so the text from 4 to 5,
    // "B", is returned. With no earlier ']' the text starts at 0.
    const size_t open = history.rfind('[');
    if (open == std::string::npos) return {};
    const size_t prev = open == 0 ? std::string::npos : history.rfind(']', open);
    const size_t start = prev == std::string::npos ? 0 : prev + 1;
    return history.substr(start, open - start);
}

// The search starts before the final character, skipping the last entry's own ']', and everything
// after the previous ']' is erased. So "A[1]B[2]" becomes "A[1]", and a single entry leaves an
// empty string.
void RemoveLastEntry(std::string& history) {
    if (history.empty()) return;
    const size_t end = history.size() - 1;
    const size_t prev = end == 0 ? std::string::npos : history.rfind(']', end - 1);
    history.erase(prev == std::string::npos ? 0 : prev + 1);
}

}  // namespace

// The stored lengths are clamped to 0..kHistoryEntries before they index the marks and levels.
// Entry counts come from the text histories, so they can differ from the lengths. lastDate comes
// from DateMarks, while lastTextDate comes from the history text.
WordState StateFromTango(const TTango& t) {
    WordState s;
    s.level = t.Level;
    s.stage = t.Stage;
    s.nextCount = t.NextCount;
    s.nextDate = DateTextSerial(t.NextDate);
    s.askedCount = t.AskedCount;
    s.wrongCount = t.WrongCount;
    s.resetCount = t.ResetCount;
    s.countLength = std::clamp(t.CountHistoryLength, 0, kHistoryEntries);
    s.countEntries = EntriesIn(t.CountHistory);
    s.lastCountIndex = s.countLength;
    s.lastCountMark = t.CountMarks.get(s.countLength);
    s.lastCountLevel = t.CountLevels.get(s.countLength);
    s.prevCountMark = t.CountMarks.get(s.countLength - 1);
    s.prevCountLevel = t.CountLevels.get(s.countLength - 1);
    s.dateLength = std::clamp(t.DateHistoryLength, 0, kHistoryEntries);
    s.dateEntries = EntriesIn(t.DateHistory);
    s.firstDate = DateTextSerial(t.DateMarks.get(1));
    s.lastDate = DateTextSerial(t.DateMarks.get(s.dateLength));
    s.lastDateLevel = t.DateLevels.get(s.dateLength);
    s.lastTextDate = DateTextSerial(LastEntryDate(t.DateHistory));
    s.lapsed = t.Lapsed;
    return s;
}

// Words are numbered from 1, so element i holds word i+1. A negative total gives an empty vector.
std::vector<WordState> StatesFromTable(const WordTable& table) {
    std::vector<WordState> states;
    states.reserve(static_cast<size_t>(std::max(0, table.TangoTotal)));
    for (int w = 1; w <= table.TangoTotal; ++w) states.push_back(StateFromTango(table[w]));
    return states;
}

// nextCount is taken as a separate argument, and s.nextCount is not used. Histories and marks are
// not written here; TangoMirror maintains them.
void StoreStateInTango(const WordState& s, int32_t nextCount, TTango& t) {
    t.Level = s.level;
    t.Stage = s.stage;
    t.NextCount = nextCount;
    t.NextDate = DateSerialText(s.nextDate);
    t.AskedCount = s.askedCount;
    t.WrongCount = s.wrongCount;
    t.ResetCount = s.resetCount;
    t.CountHistoryLength = s.countLength;
    t.DateHistoryLength = s.dateLength;
    t.Lapsed = s.lapsed;
}

void TangoMirror::countEntry(int word, int k, int mark, int level) {
    TTango& t = table_[word];
    t.CountMarks[k] = mark;
    t.CountLevels[k] = level;
    t.CountHistory += std::to_string(mark) + "[" + std::to_string(level) + "]";
}

void TangoMirror::countRemoveLast(int word) { RemoveLastEntry(table_[word].CountHistory); }

void TangoMirror::countClear(int word) {
    TTango& t = table_[word];
    t.CountHistory.clear();
    t.CountMarks.clear();
    t.CountLevels.clear();
}

// With replaceLastText the last entry keeps its date text and only its level changes: "A[1]B[2]"
// with level 3 becomes "A[1]B[3]". If the history has no '[', nothing is erased.
void TangoMirror::dateEntry(int word, int k, int32_t date, int level, bool replaceLastText) {
    TTango& t = table_[word];
    const std::string text = DateSerialText(date);
    t.DateMarks[k] = text;
    t.DateLevels[k] = level;
    if (replaceLastText) {
        const size_t open = t.DateHistory.rfind('[');
        t.DateHistory.erase(open == std::string::npos ? t.DateHistory.size() : open + 1);
        t.DateHistory += std::to_string(level) + "]";
    } else {
        t.DateHistory += text + "[" + std::to_string(level) + "]";
    }
}

void TangoMirror::dateRemoveLast(int word) { RemoveLastEntry(table_[word].DateHistory); }

void TangoMirror::dateClear(int word) {
    TTango& t = table_[word];
    t.DateHistory.clear();
    t.DateMarks.clear();
    t.DateLevels.clear();
}

}  // namespace veltara
