/*
 * Tests the record file holding each learning word's progress: one tab-separated line per word,
 * written as UTF-8 with a BOM and CRLF, read back by position or, for user files, by headword.
 * Reading parses only the history text of the word's current stage and keeps the other history as
 * text, so a save writes back the same line. A file with fewer than two non-empty lines is
 * damaged: records and settings start over with a message. Other cases cover UTF-16 files,
 * reference entries, non-numeric fields, history limits, resets and the simulation switch. The
 * fixture points a RecordContext at a temporary data folder with a seeded random source.
 */
#include "core/store/records.h"

#include "core/platform/random.h"
#include "core/store/folders.h"
#include "core/store/settings.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "data" / "record");
        settingsContext_.code = "TT";
        settingsContext_.releaseNumber = 801;
        settingsContext_.today = Date{2024, 5, 7};
        settingsContext_.random = &random_;
        // The last member is the simulation switch, off here and set in the final test.
        context_ = RecordContext{&paths_, "TT", &settings_, &settingsContext_, &dialogs_, &random_, false};
    }
    fs::path recordFile() const { return RecordFilePath(paths_, "TT"); }
    // Numbers headwords from 1; a total below the headword count makes the extra words reference
    // entries.
    void words(WordTable& table, std::initializer_list<const char*> headwords, int total) {
        int n = 0;
        for (const char* w : headwords) table[++n].Word = w;
        table.TangoTotal = total;
        table.DBTangoTotal = n;
    }

    TempFolder tmp_;
    StorePaths paths_;
    TUD settings_;
    SettingsContext settingsContext_;
    RecordingDialogs dialogs_;
    SeededRandom random_{7};
    RecordContext context_;
};

// Fills one word per stage to check each stage's fields survive a save and read.
TEST_F(RecordsTest, SaveAndReadBackEveryStage) {
    WordTable table;
    words(table, {"bank1", "go", "run_a"}, 3);
    TTango& s1 = table[1];
    s1.Stage = 1;
    s1.CountHistory = "0[1]16[2]40[12]";
    s1.CountHistoryLength = 3;
    s1.AskedCount = 5;
    s1.WrongCount = 2;
    s1.ResetCount = 1;
    s1.Level = 12;
    s1.NextCount = 77;
    s1.StarX = 1024;
    s1.StarY = 768;
    TTango& s2 = table[2];
    s2.Stage = 2;
    s2.CountHistory = "0[1]";  // left from stage 1; kept as text
    s2.CountHistoryLength = 1;
    s2.DateHistory = "2024/5/7[6]2024/5/17[7]";
    s2.DateHistoryLength = 2;
    s2.Level = 7;
    s2.NextDate = "2024/6/1";
    s2.Lapsed = true;
    TTango& s3 = table[3];
    s3.Stage = 3;
    s3.CountHistory = "9[5]";
    s3.CountHistoryLength = 1;
    s3.DateHistory = "2020/1/1[12]";
    s3.DateHistoryLength = 1;
    s3.Level = 12;
    s3.NextDate = "2026/1/1";
    SaveRecords(context_, table);

    const std::string bytes = Bytes(recordFile());
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Columns: headword, stage, count history, its length, date history, its length, asked, wrong,
    // reset, level, next count, next date, two star coordinates and the TRUE/FALSE lapsed flag.
    EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 3),
              "bank1\t1\t0[1]16[2]40[12]\t3\t\t0\t5\t2\t1\t12\t77\t\t1024\t768\tFALSE");

    WordTable back;
    words(back, {"bank1", "go", "run_a"}, 3);
    ReadRecords(context_, back, nullptr);
    // "0[1]16[2]40[12]" parses to marks 0, 16, 40 with levels 1, 2, 12, indexed from 1.
    EXPECT_EQ(back[1].CountMarks.get(3), 40);
    EXPECT_EQ(back[1].CountLevels.get(3), 12);  // two digits
    EXPECT_EQ(back[1].CountLevels.get(1), 1);
    EXPECT_EQ(back[1].NextCount, 77);
    EXPECT_EQ(back[1].StarY, 768);
    EXPECT_TRUE(back[1].DateMarks.empty());
    EXPECT_EQ(back[2].DateMarks.get(2), "2024/5/17");
    EXPECT_EQ(back[2].DateLevels.get(2), 7);
    EXPECT_TRUE(back[2].CountMarks.empty());  // only the current stage is parsed
    EXPECT_TRUE(back[2].Lapsed);
    EXPECT_TRUE(back[3].CountMarks.empty());
    EXPECT_TRUE(back[3].DateMarks.empty());
    // Unparsed history texts are kept, so every line is rebuilt exactly.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(FormatRecordLine(back[n]), FormatRecordLine(table[n])) << n;
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(RecordsTest, DamageTest) {
    // A file passes only with at least two lines holding text; blank lines do not count, and FF FE
    // selects UTF-16 splitting.
    const struct { const char* name; std::string bytes; bool ok; } cases[] = {
        {"empty", "", false},
        {"one line", "\xEF\xBB\xBFw\t1", false},
        {"one line ended", "\xEF\xBB\xBFw\t1\r\n", false},
        {"one line and blank ones", "w\t1\r\n\r\n", false},
        {"UTF-16 with empty first record", std::string("\xFF\xFE\r\0\n\0w\0\r\0\n\0", 12), false},
        {"UTF-16 one line", std::string("\xFF\xFEw\0\r\0\n\0", 8), false},
        {"two lines", "a\r\nb\r\n", true},
        {"two lines unended", "a\nb", true},
        {"UTF-16 two lines", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14), true},
        // Headwords whose first character has a low byte of CR or LF (不 U+4E0D, 《 U+300A).
        {"UTF-16 two lines, first headword 不", std::string("\xFF\xFE\x0D\x4E\t\0" "1\0\r\0\n\0b\0\r\0\n\0", 18), true},
        {"UTF-16 two lines, first headword 《", std::string("\xFF\xFE\x0A\x30\r\0\n\0b\0\r\0\n\0", 14), true},
        {"UTF-16 one line, headword 不", std::string("\xFF\xFE\x0D\x4E\r\0\n\0", 8), false},
        {"UTF-16 one line unended", std::string("\xFF\xFE\x0D\x4E\x0A\x30", 6), false},
    };
    for (const auto& c : cases) {
        WriteBytes(recordFile(), c.bytes);
        RecordingDialogs d;
        // Each damaged case shows kDamagedRecordMessage exactly once, and a sound file shows
        // nothing.
        EXPECT_EQ(CheckRecordFile(recordFile(), &d), c.ok) << c.name;
        EXPECT_EQ(d.shown.size(), c.ok ? 0u : 1u) << c.name;
        if (!c.ok) {
            EXPECT_EQ(d.shown[0], kDamagedRecordMessage);
        }
    }
}

// A single record line is damage: words reset to new, the record file is rewritten with one line
// per learning word, and settings return to defaults.
TEST_F(RecordsTest, DamagedFileStartsOverWithTheMessage) {
    WriteBytes(recordFile(), "\xEF\xBB\xBF" "a\t2\t\t0\t\t0\t9\t9\t9\t9\t9\t\t5\t5\tTRUE\r\n");
    WriteBytes(paths_.DataPath("setting/Setting_TT.dat"), "old");
    WordTable table;
    words(table, {"a", "b"}, 2);
    settings_.Norm = 33;
    settings_.StartDate = "2020/01/01";
    ReadRecords(context_, table, nullptr);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(table[1].Stage, 1);
    EXPECT_EQ(table[1].AskedCount, 0);
    EXPECT_FALSE(table[1].Lapsed);
    EXPECT_EQ(ReadRecordFileLines(recordFile()).size(), 2u);
    // The settings start over too, and are written because they were not new in this run.
    EXPECT_EQ(settings_.Norm, 80);
    // StartDate comes from the context's today, written with two-digit month and day.
    EXPECT_EQ(settings_.StartDate, "2024/05/07");
    // The rewritten settings file has 40 lines.
    EXPECT_EQ(ReadTextLines(paths_.DataPath("setting/Setting_TT.dat")).size(), 40u);
}

// Settings defaulted with the third argument true count as created this run, so a missing record
// file starts new without a dialog and the settings file is not written.
TEST_F(RecordsTest, ResetLeavesSettingsCreatedThisRunUnwritten) {
    DefaultSettings(settings_, settingsContext_, true);
    WordTable table;
    words(table, {"a", "b", "c"}, 3);
    ReadRecords(context_, table, nullptr);  // no record file
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_FALSE(fs::exists(paths_.DataPath("setting/Setting_TT.dat")));
    EXPECT_EQ(ReadRecordFileLines(recordFile()).size(), 3u);
}

// A UTF-16 record file is read, then saved as UTF-8: 3 BOM bytes, 6 bytes for 銀行 and a tab make
// the 10 bytes checked.
TEST_F(RecordsTest, OlderUtf16FileIsReadAndWrittenBackAsUtf8) {
    fs::copy_file(DataFile("record/Record_TT_utf16.dat"), recordFile());
    WordTable table;
    words(table, {"銀行", "go"}, 2);
    ReadRecords(context_, table, nullptr);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(table[1].Stage, 2);
    EXPECT_EQ(table[1].DateMarks.get(1), "2009/11/3");
    EXPECT_EQ(table[2].CountMarks.get(2), 16);
    SaveRecords(context_, table);
    const std::string bytes = Bytes(recordFile());
    EXPECT_EQ(bytes.substr(0, 10), "\xEF\xBB\xBF銀行\t");
}

// The third line fills the reference entry's asked count, but a save writes only TangoTotal lines,
// 2 here.
TEST_F(RecordsTest, ExtraLinesFillReferenceEntriesAndAreNotWrittenBack) {
    WriteBytes(recordFile(), CrLf({"a\t1\t\t0\t\t0\t1\t0\t0\t1\t3\t\t1\t1\tFALSE",
                                   "b\t1\t\t0\t\t0\t2\t0\t0\t1\t3\t\t1\t1\tFALSE",
                                   "ref\t1\t\t0\t\t0\t3\t0\t0\t1\t3\t\t1\t1\tFALSE"}));
    WordTable table;
    words(table, {"a", "b", "ref"}, 2);
    ReadRecords(context_, table, nullptr);
    EXPECT_EQ(table[3].AskedCount, 3);
    SaveRecords(context_, table);
    EXPECT_EQ(ReadRecordFileLines(recordFile()).size(), 2u);
}

TEST_F(RecordsTest, NonNumberIsAnErrorAndTheFileIsKept) {
    const std::string bytes = CrLf({"a\t1\t\t0\t\t0\t1\t0\t0\t1\t3\t\t1\t1\tFALSE", "b\t1\t\t0\t\t0\tmany\t0\t0\t1\t3\t\t1\t1\tFALSE"});
    WriteBytes(recordFile(), bytes);
    WordTable table;
    words(table, {"a", "b"}, 2);
    dialogs_.confirmAnswer = false;  // the learner declines the offered reset
    try {
        ReadRecords(context_, table, nullptr);
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("Record_TT.dat"), std::string::npos);
    }
    EXPECT_EQ(Bytes(recordFile()), bytes);
    // A line cut short lacks numbers too.
    WriteBytes(recordFile(), CrLf({"a\t1\t\t0", "b\t1"}));
    EXPECT_THROW(ReadRecords(context_, table, nullptr), DataFileError);
}

// With an index, each sheet word takes the old record with the same headword, wherever it now
// stands.
TEST_F(RecordsTest, ChangedUserFileMatchesRecordsByHeadword) {
    context_.code = "U1";
    // Last run: capybara, wombat, pika, gentle.
    WriteBytes(RecordFilePath(paths_, "U1"),
               "\xEF\xBB\xBF" + CrLf({"capybara\t1\t0[1]\t1\t\t0\t1\t0\t0\t1\t2\t\t10\t10\tFALSE",
                                      "wombat\t1\t0[1]16[2]\t2\t\t0\t2\t0\t0\t2\t9\t\t20\t20\tFALSE",
                                      "pika\t2\t\t0\t2024/5/7[6]\t1\t3\t0\t0\t6\t0\t2024/5/8\t30\t30\tFALSE",
                                      "gentle\t1\t\t0\t\t0\t4\t0\t0\t0\t0\t\t40\t40\tFALSE"}));
    // The sheet now: pika and wombat swapped, capybara removed, dormouse new.
    WordTable table;
    FirstLetterIndex index;
    const char* sheet[] = {"pika", "dormouse", "wombat", "gentle"};
    for (int n = 1; n <= 4; ++n) {
        table[n].Word = sheet[n - 1];
        ResetWordRecord(table[n], false, random_);
        index.Add(sheet[n - 1], n);
    }
    table.TangoTotal = table.DBTangoTotal = 4;
    // Kept to show that a word with no old record keeps its fresh star position.
    const int dormouseStar = table[2].StarX;
    ReadRecords(context_, table, &index);
    EXPECT_EQ(table[1].Stage, 2);
    EXPECT_EQ(table[1].DateMarks.get(1), "2024/5/7");
    EXPECT_EQ(table[1].StarX, 30);
    EXPECT_EQ(table[2].AskedCount, 0);  // new word
    EXPECT_EQ(table[2].StarX, dormouseStar);
    EXPECT_EQ(table[3].CountMarks.get(2), 16);
    EXPECT_EQ(table[3].StarX, 20);
    EXPECT_EQ(table[4].AskedCount, 4);
    // A save writes lines in the sheet's order, so a record whose headword left the sheet is lost.
    SaveRecords(context_, table);
    const auto lines = ReadRecordFileLines(RecordFilePath(paths_, "U1"));
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& l : lines) EXPECT_EQ(l.find("capybara"), std::string::npos);  // its record is dropped
    EXPECT_EQ(lines[0].substr(0, 5), "pika\t");
}

// Parsing stops at the end of the text even when the stored length is larger, and an entry cut
// inside its brackets is dropped.
TEST_F(RecordsTest, HistoryShorterThanItsLengthStopsAtTheEnd) {
    TTango t;
    t.Stage = 1;
    t.CountHistory = "0[1]16[2]";
    t.CountHistoryLength = 5;
    ParseHistory(t);
    EXPECT_EQ(t.CountMarks.size(), 2);
    t.CountHistory = "0[1]16[2";  // cut inside an entry
    ParseHistory(t);
    EXPECT_EQ(t.CountMarks.size(), 1);
    t.CountHistory = "0[1]x[2]";
    // The file name and line number passed in go into the thrown error.
    EXPECT_THROW(ParseHistory(t, "Record_TT.dat", 4), DataFileError);
    t.CountHistoryLength = 500;  // more than the arrays hold
    t.CountHistory.clear();
    for (int k = 0; k < 120; ++k) t.CountHistory += std::to_string(k) + "[1]";
    ParseHistory(t);
    // 120 entries with a length of 500 are cut to kHistoryCapacity.
    EXPECT_EQ(t.CountMarks.size(), kHistoryCapacity);
}

// Each formatter writes its Length entries from index 1 as mark[level], joined with no separator.
TEST_F(RecordsTest, HistoryTextsFromTheArrays) {
    TTango t;
    t.CountHistoryLength = 2;
    t.CountMarks[1] = 0;
    t.CountLevels[1] = 1;
    t.CountMarks[2] = 40;
    t.CountLevels[2] = 12;
    EXPECT_EQ(FormatCountHistory(t), "0[1]40[12]");
    t.DateHistoryLength = 1;
    t.DateMarks[1] = "2009/11/3";
    t.DateLevels[1] = 6;
    EXPECT_EQ(FormatDateHistory(t), "2009/11/3[6]");
}

// Keeping counters clears stage, level, date history, next date and lapsed but leaves asked, wrong
// and reset counts and the star. Without it counters are zeroed and the star is drawn again within
// 1..1024 by 1..768.
TEST_F(RecordsTest, ResetWordRecordKeepsCountersOnlyWhenAsked) {
    TTango t;
    t.Stage = 2;
    t.Level = 8;
    t.DateHistory = "2024/5/7[6]";
    t.DateHistoryLength = 1;
    t.DateMarks[1] = "2024/5/7";
    t.NextDate = "2024/6/1";
    t.Lapsed = true;
    t.AskedCount = 10;
    t.WrongCount = 3;
    t.ResetCount = 1;
    t.StarX = 500;
    t.StarY = 400;
    TTango kept = t;
    ResetWordRecord(kept, true, random_);
    EXPECT_EQ(kept.Stage, 1);
    EXPECT_EQ(kept.Level, 0);
    EXPECT_EQ(kept.DateHistory, "");
    EXPECT_EQ(kept.DateHistoryLength, 0);
    EXPECT_TRUE(kept.DateMarks.empty());
    EXPECT_EQ(kept.NextDate, "");
    EXPECT_FALSE(kept.Lapsed);
    EXPECT_EQ(kept.AskedCount, 10);
    EXPECT_EQ(kept.StarX, 500);
    ResetWordRecord(t, false, random_);
    EXPECT_EQ(t.AskedCount, 0);
    EXPECT_EQ(t.WrongCount, 0);
    EXPECT_EQ(t.ResetCount, 0);
    EXPECT_GE(t.StarX, 1);
    EXPECT_LE(t.StarX, 1024);
    EXPECT_GE(t.StarY, 1);
    EXPECT_LE(t.StarY, 768);
}

// While a simulation runs, SaveRecords writes nothing and creates no file.
TEST_F(RecordsTest, NothingIsWrittenWhileASimulationRuns) {
    WordTable table;
    words(table, {"a", "b"}, 2);
    context_.simulationRunning = true;
    SaveRecords(context_, table);
    EXPECT_FALSE(fs::exists(recordFile()));
}

}  // namespace
}  // namespace veltara
