/*
 * Wraps an AnswerJournal with what the study loop needs. open lays a leftover journal over the
 * records and then starts journaling, record appends one line per changed word, and saved clears
 * the journal after each write of the record file. A write failure is reported to the learner at
 * most once per opened file.
 */
#include "core/study/answer_log.h"

#include "core/platform/dialogs.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/study/journal_replay.h"

namespace veltara {

JournalReplay AnswerLog::open(const StorePaths& paths, const std::string& code, WordTable& table, Dialogs* dialogs,
                              const DateTime& now) {
    // The replay runs before the new journal is set up, so a journal left by an abrupt end is laid
    // over the records first.
    JournalReplay r = ReplayJournalOverRecords(paths, code, table, dialogs, now);
    journal_ = AnswerJournal(JournalFilePath(paths, code), RecordFilePath(paths, code), code);
    choicesAtSave_ = 0;
    toldFailure_ = false;
    return r;
}

void AnswerLog::close() { journal_ = AnswerJournal(); }

void AnswerLog::saved(int64_t choiceCount) {
    journal_.clear();
    choicesAtSave_ = choiceCount;
}

bool AnswerLog::record(JournalKind kind, int w, const WordTable& table, int64_t choiceCount, int remaining,
                       int correct, const DateTime& now, Dialogs* dialogs) {
    if (!journal_.active()) return false;
    // The choice count is stored as the rise since the last save; e.g. 1250 choices now and 1200
    // at saved() give 50.
    const JournalEntry e{kind, w, choiceCount - choicesAtSave_, remaining, correct, now, FormatRecordLine(table[w])};
    if (journal_.append(e, table.TangoTotal)) return true;
    failed(dialogs);
    return false;
}

void AnswerLog::waitDurable(Dialogs* dialogs) {
    if (!journal_.waitDurable()) failed(dialogs);
}

void AnswerLog::failed(Dialogs* dialogs) {
    if (toldFailure_) return;
    toldFailure_ = true;
    if (dialogs) dialogs->error(kJournalWriteFailedMessage);
}

}  // namespace veltara
