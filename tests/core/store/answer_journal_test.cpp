/*
 * Tests the answer journal: AnswerJournal appends a line after each answer, and ReplayJournal lays
 * those lines over the record file the next time it is opened. SetUp saves a six-word record file.
 * startStudying reads that file into a live table and opens a journal bound to it. answer changes
 * a word as a study step would and appends an entry. reopen reads the records into a fresh table
 * and then replays the journal. The tests compare the formatted record lines of the reopened and
 * live tables, and cover a torn last line, a journal of another word list, and a journal older
 * than the record file.
 */
#include "core/store/answer_journal.h"

#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/util/text_file.h"
#include "store_test_util.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// The word count of the test file, also passed to append as the table size.
constexpr int kWords = 6;

class AnswerJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "data" / "record");
        settingsContext_.code = "TT";
        settingsContext_.today = Date{2024, 5, 7};
        settingsContext_.random = &random_;
        context_ = RecordContext{&paths_, "TT", &settings_, &settingsContext_, &dialogs_, &random_, false};
        fill(saved_);
        // Each word gets a reset record drawn from the seeded random, so the saved file is the
        // same on every run.
        for (int n = 1; n <= kWords; ++n) ResetWordRecord(saved_, n, false, random_);
        SaveRecords(context_, saved_);
    }
    static void fill(WordTable& table) {
        for (int n = 1; n <= kWords; ++n) table[n].Word = "word" + std::to_string(n);
        // Only headwords and totals are set here; the records themselves come from ReadRecords
        // afterwards.
        table.TangoTotal = table.DBTangoTotal = kWords;
    }
    fs::path journalFile() const { return JournalFilePath(paths_, "TT"); }
    // The file opened for study: its records read, its journal ready.
    AnswerJournal startStudying(WordTable& live) {
        fill(live);
        ReadRecords(context_, live, nullptr);
        return journal();
    }
    // The journal is tied to its own file, the record file it belongs to, and the code. A later
    // test checks that its header carries the hash of that record file.
    AnswerJournal journal() const { return AnswerJournal(journalFile(), RecordFilePath(paths_, "TT"), "TT"); }
    // The table as the next opening reads it: records, then the journal.
    JournalReplay reopen(WordTable& table) {
        fill(table);
        ReadRecords(context_, table, nullptr);
        // kNow is passed as the replay time, and it appears as 20240507-090503 in the set-aside
        // file name.
        return ReplayJournal(paths_, "TT", table, &dialogs_, kNow);
    }
    // Changes word n as an answer would and journals it.
    JournalEntry answer(AnswerJournal& j, WordTable& live, int n, int level, int remaining) {
        TTango& t = live[n];
        t.Level = level;
        t.AskedCount += 1;
        t.NextCount = 1;
        // The slot after the last history entry gets a mark of 16 times the word number, so each
        // word's new history differs. The length grows by one before the history text is rebuilt.
        t.CountMarks[t.CountHistoryLength + 1] = 16 * n;
        t.CountLevels[t.CountHistoryLength + 1] = level;
        t.CountHistoryLength += 1;
        t.CountHistory = FormatCountHistory(t);
        // The entry holds the word number, 3 choices, the count still to answer, 7 correct, and
        // the record line as it now stands. Replay restores the word from that line.
        JournalEntry e{JournalKind::Answer, n, 3, remaining, 7, kNow, FormatRecordLine(t)};
        EXPECT_TRUE(j.append(e, kWords));
        return e;
    }
    static std::vector<std::string> lines(const WordTable& t) {
        std::vector<std::string> out;
        for (int n = 1; n <= t.TangoTotal; ++n) out.push_back(FormatRecordLine(t[n]));
        return out;
    }

    static constexpr DateTime kNow{Date{2024, 5, 7}, 9, 5, 3};
    TempFolder tmp_;
    StorePaths paths_;
    TUD settings_;
    SettingsContext settingsContext_;
    RecordingDialogs dialogs_;
    SeededRandom random_{7};
    RecordContext context_;
    WordTable saved_;
};

TEST_F(AnswerJournalTest, LinesRoundTripAndCarryAChecksum) {
    JournalEntry e{JournalKind::Undo, 12, 40, -1, 3, DateTime{Date{2026, 1, 2}, 23, 59, 7},
                   FormatRecordLine(saved_[2])};
    const std::string line = FormatJournalEntry(e);
    const auto back = ParseJournalEntry(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, JournalKind::Undo);
    EXPECT_EQ(back->word, 12);
    EXPECT_EQ(back->choices, 40);
    EXPECT_EQ(back->remaining, -1);
    EXPECT_EQ(back->correct, 3);
    EXPECT_EQ(back->when, e.when);
    EXPECT_EQ(back->record, e.record);
    // Any single byte changed, or the line cut anywhere, fails the checksum.
    for (size_t i = 0; i < line.size(); ++i) {
        std::string bad = line;
        // Each byte is changed to '7', or to '8' where it already is '7', so every position really
        // changes.
        bad[i] = bad[i] == '7' ? '8' : '7';
        EXPECT_FALSE(ParseJournalEntry(bad)) << i;
        EXPECT_FALSE(ParseJournalEntry(line.substr(0, i))) << i;
    }
    // The hash value fills all 64 bits, so a round trip that narrowed it would fail.
    const JournalHeader h{"TT", 3000, 123456, 0xfedcba9876543210ull};
    const auto hb = ParseJournalHeader(FormatJournalHeader(h));
    ASSERT_TRUE(hb);
    EXPECT_EQ(hb->code, "TT");
    EXPECT_EQ(hb->wordCount, 3000);
    EXPECT_EQ(hb->baseSize, 123456u);
    EXPECT_EQ(hb->baseHash, 0xfedcba9876543210ull);
}

TEST_F(AnswerJournalTest, ReplayLaysTheAnswersOverTheRecordFile) {
    WordTable live;
    AnswerJournal j = startStudying(live);
    answer(j, live, 2, 1, 79);
    answer(j, live, 5, 1, 78);
    answer(j, live, 2, 2, 77);  // the same word again: the later record wins
    EXPECT_EQ(j.entries(), 3);
    EXPECT_EQ(ReadJournal(journalFile())->entries.size(), 3u);

    WordTable reopened;
    const JournalReplay r = reopen(reopened);
    EXPECT_EQ(r.outcome, JournalReplay::Outcome::Applied);
    EXPECT_EQ(r.applied, 3);
    EXPECT_FALSE(r.torn);
    ASSERT_TRUE(r.last);
    EXPECT_EQ(r.last->remaining, 77);
    EXPECT_EQ(r.last->correct, 7);
    EXPECT_EQ((std::map<int, int64_t>{{2, 3}, {5, 3}}), r.writtenAt);
    EXPECT_EQ(lines(reopened), lines(live));
    EXPECT_EQ(reopened[2].CountLevels.get(2), 2);  // the parsed history follows the text
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(AnswerJournalTest, ClearingAfterTheSaveStartsAFreshJournalOnTheNewFile) {
    WordTable live;
    AnswerJournal j = startStudying(live);
    answer(j, live, 1, 1, 79);
    SaveRecords(context_, live);
    // clear, called after SaveRecords, removes the file. The next append starts a new journal
    // whose header holds the identity of the record file just saved.
    j.clear();
    EXPECT_FALSE(fs::exists(journalFile()));
    answer(j, live, 3, 1, 78);
    const auto contents = ReadJournal(journalFile());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->entries.size(), 1u);
    const auto base = IdentityOf(RecordFilePath(paths_, "TT"));
    EXPECT_EQ(contents->header.baseHash, base->hash);
    WordTable reopened;
    EXPECT_EQ(reopen(reopened).applied, 1);
    EXPECT_EQ(lines(reopened), lines(live));
}

// A crash cuts the last line anywhere, or leaves zeros where it was: the
// entries before it are applied, the cut one is not.
TEST_F(AnswerJournalTest, ATornLastLineIsLeftOut) {
    WordTable live;
    AnswerJournal j = startStudying(live);
    answer(j, live, 1, 1, 79);
    const std::vector<std::string> afterFirst = lines(live);
    answer(j, live, 4, 1, 78);
    const std::string whole = Bytes(journalFile());
    // The search starts two bytes before the end to skip the final newline, so lastStart is the
    // first byte of the last entry line.
    const size_t lastStart = whole.rfind('\n', whole.size() - 2) + 1;
    std::vector<std::string> cuts;
    // Cuts are taken every 7 bytes, from one byte into the last line up to just before its
    // newline. One more copy replaces the last line and its newline with zero bytes of the same
    // length.
    for (size_t end = lastStart + 1; end < whole.size() - 1; end += 7) cuts.push_back(whole.substr(0, end));
    cuts.push_back(whole.substr(0, lastStart) + std::string(whole.size() - lastStart, '\0'));
    for (const std::string& bytes : cuts) {
        WriteBytes(journalFile(), bytes);
        WordTable reopened;
        const JournalReplay r = reopen(reopened);
        EXPECT_EQ(r.outcome, JournalReplay::Outcome::Applied) << bytes.size();
        EXPECT_EQ(r.applied, 1) << bytes.size();
        EXPECT_TRUE(r.torn) << bytes.size();
        EXPECT_EQ(r.last->remaining, 79);
        EXPECT_EQ(lines(reopened), afterFirst) << bytes.size();
    }
    // Cut inside the header: nothing was journaled, the file goes.
    WriteBytes(journalFile(), whole.substr(0, 10));
    WordTable reopened;
    EXPECT_EQ(reopen(reopened).outcome, JournalReplay::Outcome::None);
    EXPECT_FALSE(fs::exists(journalFile()));
    // With no journal applied, the table equals the one saved in SetUp.
    EXPECT_EQ(lines(reopened), lines(saved_));
}

// A journal of another state of the file is set aside with a message and
// never applied, whatever part of it does not fit.
TEST_F(AnswerJournalTest, AJournalOfAnotherFileIsSetAsideWithAMessage) {
    struct Case {
        const char* what;
        std::function<void(WordTable&)> changeFile;  // the learning file at the next opening
        int journaledWord;
    };
    // Each case changes the word list read at reopen: a word count above the journal's, one below
    // it, or a new headword for the word the second entry wrote.
    const std::vector<Case> cases{
        {"more words", [](WordTable& t) { t[kWords + 1].Word = "extra"; t.TangoTotal = t.DBTangoTotal = kWords + 1; }, 2},
        {"fewer words", [](WordTable& t) { t.TangoTotal = t.DBTangoTotal = kWords - 1; }, 2},
        {"another headword", [](WordTable& t) { t[3].Word = "other"; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.shown.clear();
        // Saving again each round ties a new journal to the six-word file, whatever the previous
        // case left behind.
        SaveRecords(context_, saved_);
        WordTable live;
        fill(live);
        ReadRecords(context_, live, nullptr);
        AnswerJournal j = journal();
        answer(j, live, 1, 1, 79);
        answer(j, live, c.journaledWord, 1, 78);

        WordTable reopened;
        fill(reopened);
        c.changeFile(reopened);
        ReadRecords(context_, reopened, nullptr);
        const std::vector<std::string> before = lines(reopened);
        const JournalReplay r = ReplayJournal(paths_, "TT", reopened, &dialogs_, kNow);
        EXPECT_EQ(r.outcome, JournalReplay::Outcome::Mismatch);
        EXPECT_EQ(lines(reopened), before);  // not even the first, matching entry
        EXPECT_FALSE(fs::exists(journalFile()));
        // The set-aside name adds "unmatched" and kNow, as yyyymmdd-hhmmss, to the journal file
        // name.
        EXPECT_EQ(r.setAside.filename(), "Record_TT.journal.unmatched-20240507-090503");
        EXPECT_TRUE(fs::exists(r.setAside));
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_EQ(dialogs_.shown[0], std::string(kJournalMismatchMessage) + "\nRecord_TT.journal.unmatched-20240507-090503");
        fs::remove(r.setAside);
    }
}

// The save that clears the journal was cut short between the new record file
// and the removal: the journal is older than the records and is not applied.
TEST_F(AnswerJournalTest, AJournalOlderThanTheRecordFileIsNotApplied) {
    WordTable live;
    AnswerJournal j = startStudying(live);
    answer(j, live, 1, 1, 79);
    answer(j, live, 2, 1, 78);
    live[6].AskedCount = 9;  // something only the save knows
    SaveRecords(context_, live);
    WordTable reopened;
    const JournalReplay r = reopen(reopened);
    // The record file saved after the answers differs from the journal's base, so the journal is
    // stale. Nothing is applied, the file is renamed with a .stale suffix, and no message is
    // shown.
    EXPECT_EQ(r.outcome, JournalReplay::Outcome::Stale);
    EXPECT_EQ(r.applied, 0);
    EXPECT_EQ(lines(reopened), lines(live));
    EXPECT_FALSE(fs::exists(journalFile()));
    EXPECT_EQ(r.setAside.filename(), "Record_TT.journal.stale");
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(AnswerJournalTest, AppendFailsWithoutAWritableFolder) {
    // The folder "nowhere" is never created, so append returns false.
    AnswerJournal j(tmp_ / "nowhere" / "Record_TT.journal", RecordFilePath(paths_, "TT"), "TT");
    EXPECT_FALSE(j.append(JournalEntry{JournalKind::Answer, 1, 0, 1, 0, kNow, FormatRecordLine(saved_[1])}, kWords));
    // A default-constructed journal has no file, and append on it fails as well.
    AnswerJournal none;
    EXPECT_FALSE(none.append(JournalEntry{}, kWords));
}

}  // namespace
}  // namespace veltara
