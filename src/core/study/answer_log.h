#pragma once
// The answer journal of the open learning file, as the study loop uses it:
// laid over the records at the opening, one line per change of a record
// (answer, undo, exclusion), cleared by every save of the record file.
//
// The journal counts question choices from the last save of the record file,
// so its entries say how far every stage-1 counter has risen since.
#include <cstdint>
#include <string>

#include "core/store/answer_journal.h"
#include "core/store/tango.h"
#include "core/util/date_time.h"

namespace veltara {

struct StorePaths;
class Dialogs;

class AnswerLog {
public:
    // At the opening, right after the records are read: a journal left by an
    // abrupt end is laid over them (the stage-1 counters raised with it).
    // When it was applied the caller writes the records at once and calls
    // saved(). Journaling starts here.
    JournalReplay open(const StorePaths& paths, const std::string& code, WordTable& table, Dialogs* dialogs,
                       const DateTime& now);
    // The file is closed: nothing more is journaled for it.
    void close();
    // The record file was just written from the table (choiceCount: the
    // engine's choices at that moment): the journal's changes are in it.
    void saved(int64_t choiceCount);
    // Word w's record changed (the table already holds the new record).
    // false when it could not be written; the learner is told once per file.
    bool record(JournalKind kind, int w, const WordTable& table, int64_t choiceCount, int remaining, int correct,
                const DateTime& now, Dialogs* dialogs);
    // Before the next question shows: every journaled line is on disk.
    void waitDurable(Dialogs* dialogs);
    bool active() const { return journal_.active(); }
    int entries() const { return journal_.entries(); }

private:
    void failed(Dialogs* dialogs);
    AnswerJournal journal_;
    int64_t choicesAtSave_ = 0;
    bool toldFailure_ = false;
};

}  // namespace veltara
