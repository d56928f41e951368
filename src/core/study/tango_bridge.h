#pragma once
// Between the word table's records (TTango, as the record file stores them)
// and the engine's compact WordStates. The engine decides; TangoMirror
// replays every history change into the table so the record written at the
// end and the forgetting curve drawn after each answer are the engine's.
#include <vector>

#include "core/store/tango.h"
#include "core/study/scheduling.h"

namespace veltara {

// The compact state of a record (dates parsed to day serials; a date text
// that does not parse counts as no date).
WordState StateFromTango(const TTango& t);
// The states of the learning words 1..TangoTotal, for LearningEngine::load.
std::vector<WordState> StatesFromTable(const WordTable& table);
// Writes the scalar record fields (level, stage, counters, lengths, NextDate,
// Lapsed) of a state back; nextCount is the engine's live value.
void StoreStateInTango(const WordState& s, int32_t nextCount, TTango& t);
// "2024/5/7", or empty for kNoDate.
std::string DateSerialText(int32_t serial);
int32_t DateTextSerial(const std::string& text);
// DaysSince: whole days from the date of the text to today, plus 1 (the day
// itself counts as day 1); 0 for a text that is not a date.
int DaysSince(const std::string& dateText, int32_t todaySerial);

class TangoMirror final : public HistorySink {
public:
    explicit TangoMirror(WordTable& table) : table_(table) {}
    void countEntry(int word, int k, int mark, int level) override;
    void countRemoveLast(int word) override;
    void countClear(int word) override;
    void dateEntry(int word, int k, int32_t date, int level, bool replaceLastText) override;
    void dateRemoveLast(int word) override;
    void dateClear(int word) override;

private:
    WordTable& table_;
};

}  // namespace veltara
