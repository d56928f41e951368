#pragma once
// The answer journal: record/Record_<code>.journal beside the record file.
//
// The record file is written whole when a study round ends; the journal keeps
// every change made since, one line per judged answer (or undo, or exclusion
// toggle), each on disk (fdatasync) before the next question shows. A crash
// therefore loses no judged answer: at the next opening the journal is laid
// over the record file it was started on.
//
// Format (UTF-8, CR LF). The first line names what the journal builds on:
//   VELTARA-JOURNAL <TAB> 1 <TAB> code <TAB> word count <TAB> size and
//   FNV-1a hash of the record file's bytes <TAB> checksum
// then one entry per change:
//   E <TAB> kind <TAB> word <TAB> stage-1 choices since the record file
//   <TAB> remaining norm <TAB> correct count <TAB> yyyy/m/d h:nn:ss
//   <TAB> the word's 15 record fields <TAB> checksum
// The checksum (FNV-1a 32, hex) covers the line before it, so a line cut by a
// crash, or blocks of zeros a file system leaves after one, end the journal
// there instead of being read as values.
//
// The journal only ever applies to the record file it names: once that file
// is replaced (the round's save), the journal is cleared; a journal whose
// record file has changed since is stale (its answers are in the file) and is
// put aside unread. One whose word count or headwords do not match the loaded
// file is put aside with a message and never applied.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/tango.h"
#include "core/util/date_time.h"

namespace veltara {

struct StorePaths;
class Dialogs;

// Shown when a journal cannot be written (the study goes on; the round's
// save still writes the records).
extern const char* const kJournalWriteFailedMessage;
// Shown (followed by the name it was put aside under) for a journal that
// belongs to another state of the learning file.
extern const char* const kJournalMismatchMessage;

std::filesystem::path JournalFilePath(const StorePaths& paths, std::string_view code);

enum class JournalKind : char {
    Answer = 'A',     // a judged answer
    Undo = 'U',       // the last answer taken back: the record before it
    Exclusion = 'X',  // the word left or rejoined the questions
};

struct JournalEntry {
    JournalKind kind = JournalKind::Answer;
    int word = 0;
    int64_t choices = 0;  // stage-1 question choices made since the record file was written
    int remaining = 0;    // the run's remaining norm after the change
    int correct = 0;      // the run's correct answers after the change
    DateTime when;
    std::string record;   // the word's record line (FormatRecordLine) after the change
};

struct JournalHeader {
    std::string code;
    int wordCount = 0;
    uint64_t baseSize = 0;
    uint64_t baseHash = 0;
};

// The identity of a record file's bytes (size and FNV-1a 64); nullopt when
// it cannot be read.
struct FileIdentity {
    uint64_t size = 0;
    uint64_t hash = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// The line forms, for the reader and the tests.
std::string FormatJournalHeader(const JournalHeader& header);
std::string FormatJournalEntry(const JournalEntry& entry);
std::optional<JournalHeader> ParseJournalHeader(std::string_view line);
std::optional<JournalEntry> ParseJournalEntry(std::string_view line);

// A journal file read: the header and the entries up to the first line that
// is cut or fails its checksum (torn: such a line was met).
struct JournalContents {
    JournalHeader header;
    std::vector<JournalEntry> entries;
    bool torn = false;
};
// nullopt when the file is missing or has no whole header line.
std::optional<JournalContents> ReadJournal(const std::filesystem::path& file);

// Appends entries to the journal of one record file. The header is written
// with the first entry after opening or clearing, naming the record file as
// it then stands on disk.
//
// append() returns once the line is written: from then on it survives the
// end of the program, however abrupt. Surviving a power cut needs the
// fdatasync, which on a busy disk takes longer than a gauge tick; it runs on
// a worker thread while the result shows, and waitDurable() (called before
// the next question shows) returns once every line is on disk.
class AnswerJournal {
public:
    AnswerJournal();
    AnswerJournal(std::filesystem::path journalFile, std::filesystem::path recordFile, std::string code);
    ~AnswerJournal();
    AnswerJournal(const AnswerJournal&) = delete;
    AnswerJournal& operator=(const AnswerJournal&) = delete;
    AnswerJournal(AnswerJournal&& other) noexcept;
    AnswerJournal& operator=(AnswerJournal&& other) noexcept;

    bool active() const { return !journal_.empty(); }
    // false when the line could not be written and synced (full disk, no
    // permission); what was written before stays valid.
    bool append(const JournalEntry& entry, int wordCount);
    // Waits until every appended line is on disk; false when a sync failed.
    bool waitDurable();
    // The record file has just been replaced: the journal's changes are in
    // it, so the journal goes.
    void clear();
    // Entries written since the last clear.
    int entries() const { return entries_; }
    const std::filesystem::path& file() const { return journal_; }

private:
    struct Syncer;
    void close();
    std::filesystem::path journal_;
    std::filesystem::path record_;
    std::string code_;
    int fd_ = -1;
    int entries_ = 0;
    std::unique_ptr<Syncer> syncer_;
};

// What replaying a journal did.
struct JournalReplay {
    enum class Outcome {
        None,        // no journal
        Stale,       // the record file changed after the journal began: put aside, not applied
        Mismatch,    // another file's journal: put aside with the message, not applied
        Applied,
    };
    Outcome outcome = Outcome::None;
    int applied = 0;                  // entries laid over the records
    bool torn = false;                // a cut last line was left out
    std::optional<JournalEntry> last; // the last entry applied
    // For each word the journal touched: the choice count its NextCount was written at.
    std::map<int, int64_t> writtenAt;
    std::filesystem::path setAside;   // where a stale or mismatching journal went
};

// Lays the journal of the open file over its records in table (words
// 1..TangoTotal). dialogs shows kJournalMismatchMessage (may be null). The
// journal file itself is left in place when applied: the caller saves the
// records and clears it.
JournalReplay ReplayJournal(const StorePaths& paths, std::string_view code, WordTable& table, Dialogs* dialogs,
                            const DateTime& now);

}  // namespace veltara
