#pragma once
// Opening a learning file over its answer journal: the journal's records laid
// over the record file, and the stage-1 counters of every other word raised
// by the question choices made after the record file was written, so the
// table holds exactly what the round's save would have written.
#include <string_view>

#include "core/store/answer_journal.h"
#include "core/store/tango.h"

namespace veltara {

struct StorePaths;
class Dialogs;

// Raises the counters of the words in the stage-1 rotation to the journal's
// last choice count (each from the count its value was written at).
void AdvanceStage1Counters(WordTable& table, const JournalReplay& replay);

// ReplayJournal followed by AdvanceStage1Counters.
JournalReplay ReplayJournalOverRecords(const StorePaths& paths, std::string_view code, WordTable& table,
                                       Dialogs* dialogs, const DateTime& now);

}  // namespace veltara
