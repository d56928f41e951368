/*
 * Tests the read-only statistics view of a learning file. A fixture first studies a file the
 * normal way: it loads the file, sets levels and counters, and saves settings and records. Each
 * test then opens the file with OpenStatisticsFile and turns it into a snapshot or a
 * goal-simulation input. It checks the numbers, that no dialog appeared and that every byte of the
 * data folder is unchanged. Further tests cover missing or damaged settings, a user sheet edited
 * after study, and level counting on a bare table.
 */
#include "core/files/file_statistics.h"

#include <gtest/gtest.h>

#include <map>

#include "../core_test_util.h"
#include "core/platform/random.h"
#include "core/store/file_codes.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/text_codec.h"
#include "core/userfile/user_word_file.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::TempFolder;
using testing::WriteBytes;

// A program folder with a six-word TT file and a data folder where it has
// been studied: two words at level 3, one at 12, one left out (99).
class StatisticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A header line followed by six tab-separated rows of number, headword and meaning,
        // encoded the way the program reads its resource files.
        std::string plain = "x5\r\n";
        for (int n = 1; n <= 6; ++n) plain += std::to_string(n) + "\tword" + std::to_string(n) + "\tmeaning\r\n";
        WriteBytes(tmp_ / "program/resource/TT_enc.dat", EncodeText(plain).value());
        paths_ = StorePaths{ProgramFolder(tmp_ / "program"), tmp_ / "data"};
        catalogue_.Slot(slot_).Code = "TT";
        catalogue_.Slot(slot_).Title = "TOEIC";
        catalogue_.Slot(slot_).Version = 5;
        catalogue_.ReleaseNumber = 801;

        // The same context (code, release, date, random source) is handed to DefaultSettings, the
        // load and both saves, so the stored settings carry the catalogue's release number.
        SettingsContext sc;
        sc.code = "TT";
        sc.releaseNumber = catalogue_.ReleaseNumber;
        sc.today = today_;
        sc.random = &random_;
        TUD tud;
        DefaultSettings(tud, sc, true);
        WordTable table;
        // LoadLearningFile works on a copy of the catalogue. Whatever the load changes in a
        // catalogue stays out of catalogue_, which the first test later compares against.
        Catalogue scratch = catalogue_;
        LearningFileContext lc{&paths_, &scratch, &tud, &sc, nullptr, &random_, {}};
        LoadLearningFile(CurrentFile{"TT", slot_}, table, lc);
        ASSERT_EQ(table.TangoTotal, 6);
        tud.StartDate = "2026/12/01";
        tud.StudyRuns = 7;
        tud.CorrectRate = 81;
        tud.TotalAnswered = 420;
        tud.NormAchieveRate = 64;
        tud.Norm = 120;
        // Words 1 and 2 at level 3, word 3 at 12 and word 4 left out at 99. Words 5 and 6 stay new
        // at level 0, which gives the level counts expected below.
        table[1].Level = 3;
        table[2].Level = 3;
        table[3].Level = 12;
        table[4].Level = 99;
        // Both files are written to disk, so each test opens a file that was studied and saved
        // rather than one held in memory.
        SaveSettings(paths_.Data, tud, sc);
        SaveRecords(RecordContext{&paths_, "TT", &tud, &sc, nullptr, &random_}, table);
    }

    // Every file of the data folder and its bytes.
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        // Keyed by full path, so two snapshots are equal only if the same files exist with the
        // same bytes.
        for (const auto& e : fs::recursive_directory_iterator(paths_.Data)) {
            if (e.is_regular_file()) files[e.path().string()] = Bytes(e.path());
        }
        return files;
    }

    TempFolder tmp_;
    StorePaths paths_;
    Catalogue catalogue_;
    SeededRandom random_{7};
    const Date today_{2026, 12, 16};
    const int slot_ = CodeToSlot("TT");
};

// OpenStatisticsFile gets the live catalogue_ and a recording dialog sink. The test expects no
// dialog, no file written and no change to the catalogue.
TEST_F(StatisticsFileTest, ShowsTheStudiedFileAndWritesNothing) {
    const auto before = DataFiles();
    const Catalogue catalogueBefore = catalogue_;
    testing::RecordingDialogs dialogs;
    const auto file = OpenStatisticsFile(paths_, catalogue_, slot_, today_, random_, &dialogs);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->created);
    EXPECT_FALSE(file->damaged);

    const StatisticsInput s = StatisticsFileSnapshot(*file);
    EXPECT_EQ(s.code, "TT");
    EXPECT_EQ(s.title, "TOEIC");
    EXPECT_EQ(s.wordTotal, 6);
    EXPECT_EQ(s.studyRuns, 7);
    EXPECT_EQ(s.correctRate, 81);
    EXPECT_EQ(s.totalAnswered, 420);
    EXPECT_EQ(s.normAchieveRate, 64);
    EXPECT_EQ(s.norm, 120);
    // remainingNorm stays equal to norm because correctThisRun is 0.
    EXPECT_EQ(s.remainingNorm, 120);  // nothing answered in this run
    EXPECT_EQ(s.correctThisRun, 0);
    EXPECT_FALSE(s.fileEnded);
    // The index is the level, 0 to 12, and the last entry counts left-out words. That gives two
    // new (words 5 and 6), two at 3, one at 12 and one left out.
    const LevelCounts expected{2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(s.levels, expected);

    // The three SimulationParameters values are expected back as correctRate, dailyQuestions and
    // levelUpOnFirst. The goal level 8 passes through, and today is turned into a date serial.
    const GoalSimulationInput in = StatisticsFileSimulationInput(*file, today_, 8, SimulationParameters{75, 60, 6});
    ASSERT_EQ(in.words.size(), 6u);
    // words follows table order from index 0, so words[2] is table word 3, the one at level 12.
    EXPECT_EQ(in.words[2].level, 12);
    EXPECT_TRUE(in.dueList.empty());
    EXPECT_EQ(in.today, static_cast<int32_t>(DateToSerial(today_)));
    EXPECT_EQ(in.goalLevel, 8);
    EXPECT_EQ(in.correctRate, 75);
    EXPECT_EQ(in.dailyQuestions, 60);
    EXPECT_EQ(in.levelUpOnFirst, 6);
    EXPECT_EQ(in.wordTotal, 6);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(DataFiles(), before);
    // The catalogue it was given is only read.
    EXPECT_EQ(catalogue_.Slot(slot_).TangoTotal, catalogueBefore.Slot(slot_).TangoTotal);
}

// With no settings file, the file is reported as created and the saved records still apply, so
// only words 5 and 6 are new. With a settings file cut down to one line, it is reported damaged
// and every record starts over, so all six are new. In both cases studyRuns is 0, no dialog
// appears and nothing reaches the disk.
TEST_F(StatisticsFileTest, NewAndDamagedSettingsStayInMemory) {
    struct Row {
        const char* what;
        bool remove;               // no settings file
        const char* settingsBytes; // else the settings file's content
        bool created;
        bool damaged;
        int newWords;              // level 0 words seen
    } rows[] = {
        {"no settings file: defaults, the records as they are", true, nullptr, true, false, 2},
        {"damaged settings: defaults and the records start over", false, "801\r\n", false, true, 6},
    };
    for (const Row& row : rows) {
        // The rows run in turn on one fixture. The second row writes a new settings file where the
        // first removed it, and each row takes its before-snapshot after its own change.
        const fs::path settings = SettingsFilePath(paths_.Data, "TT");
        if (row.remove) {
            fs::remove(settings);
        } else {
            WriteBytes(settings, row.settingsBytes);
        }
        const auto before = DataFiles();
        testing::RecordingDialogs dialogs;
        const auto file = OpenStatisticsFile(paths_, catalogue_, slot_, today_, random_, &dialogs);
        EXPECT_EQ(file->created, row.created) << row.what;
        EXPECT_EQ(file->damaged, row.damaged) << row.what;
        const StatisticsInput s = StatisticsFileSnapshot(*file);
        EXPECT_EQ(s.studyRuns, 0) << row.what;
        EXPECT_EQ(s.levels[0], row.newWords) << row.what;
        EXPECT_TRUE(dialogs.shown.empty()) << row.what;
        EXPECT_EQ(DataFiles(), before) << row.what;
    }
}

// A user file's statistics read its sheet: the levels of its words, and
// after the learner edited the sheet the records follow their headwords -
// all without writing anything (the sheet's new date stays unrecorded, so
// studying the file later still sees the change).
TEST(StatisticsOfAUserFile, ReadTheSheetAndMatchRecordsByHeadword) {
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "program"), tmp / "data"};
    fs::create_directories(tmp / "program");
    const fs::path fixtures = fs::path(VELTARA_TEST_DATA_DIR) / "userfile";
    const fs::path sheet = paths.DataPath("word_user/User_1.xls");
    const int slot = 32;
    const Date today{2026, 12, 16};
    SeededRandom random(5);
    Catalogue catalogue;
    catalogue.Slot(slot).Code = "U1";
    catalogue.ReleaseNumber = 801;
    // The reader lets the load and OpenStatisticsFile read the .xls sheet. Its first two hooks are
    // left null, and only the random source is supplied.
    const UserWordFileReader reader = MakeUserWordFileReader({nullptr, nullptr, &random});

    // Studied once: apple 3, banana 12, cherry left out (99), date new.
    fs::create_directories(sheet.parent_path());
    fs::copy_file(fixtures / "edit_before.xls", sheet);
    SettingsContext sc;
    sc.code = "U1";
    sc.releaseNumber = catalogue.ReleaseNumber;
    sc.today = today;
    sc.random = &random;
    TUD tud;
    DefaultSettings(tud, sc, true);
    Catalogue scratch = catalogue;
    WordTable table;
    LearningFileContext lc{&paths, &scratch, &tud, &sc, nullptr, &random, reader};
    LoadLearningFile(CurrentFile{"U1", slot}, table, lc);
    ASSERT_EQ(table.TangoTotal, 4);
    // Table order follows the sheet as studied (apple, banana, cherry, date). The levels give one
    // new word, one at 3, one at 12 and one left out, the first row's counts.
    table[1].Level = 3;
    table[2].Level = 12;
    table[3].Level = 99;
    SaveSettings(paths.Data, tud, sc);
    SaveRecords(RecordContext{&paths, "U1", &tud, &sc, nullptr, &random}, table);

    struct Row {
        const char* what;
        const char* sheetFixture;
        bool newerSheet;        // the sheet's last-write time moves on
        bool noStoredDates;     // FileModifiedDate.dat is missing
        bool neverStudied;      // no record file
        int wordTotal;
        LevelCounts levels;
    } rows[] = {
        {"the sheet as studied", "edit_before.xls", false, false, false, 4, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // date, kiwi (new), cherry, apple: banana's level 12 left with its word.
        {"reordered, banana removed, kiwi added", "edit_after.xls", true, false, false, 4,
         {2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        // Without stored dates the sheet counts as unchanged: records by position.
        {"no stored dates", "edit_before.xls", false, true, false, 4, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        // Made with "編集" but never studied: all words new, no record file made.
        {"never studied", "edit_after.xls", false, false, true, 4, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // All rows share one data folder. The dates file removed in the third row is still missing in
    // the fourth, where the missing record file alone makes every word new.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row copies its fixture over the sheet, then changes one piece of state before
        // opening the file.
        fs::copy_file(fixtures / row.sheetFixture, sheet, fs::copy_options::overwrite_existing);
        if (row.newerSheet) {
            // Pushing the write time forward keeps it from matching the date stored for the sheet
            // when the first row ran.
            fs::last_write_time(sheet, fs::last_write_time(sheet) + std::chrono::hours(2));
        } else if (row.noStoredDates) {
            fs::remove(paths.DataPath(kModifiedDatesFile));
        } else if (row.neverStudied) {
            fs::remove(RecordFilePath(paths, "U1"));
        } else {
            SaveModifiedDates(paths);  // the sheet as studied: its date is the stored one
        }
        std::map<std::string, std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(paths.Data))
            if (e.is_regular_file()) before[e.path().string()] = Bytes(e.path());

        testing::RecordingDialogs dialogs;
        const auto file = OpenStatisticsFile(paths, catalogue, slot, today, random, &dialogs, reader);
        ASSERT_TRUE(file);
        const StatisticsInput s = StatisticsFileSnapshot(*file);
        EXPECT_EQ(s.wordTotal, row.wordTotal);
        EXPECT_EQ(s.levels, row.levels);
        // Compared with the settings saved above: even after the sheet changed, the stored
        // settings are read unchanged.
        EXPECT_EQ(s.studyRuns, tud.StudyRuns);
        EXPECT_TRUE(dialogs.shown.empty());

        std::map<std::string, std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(paths.Data))
            if (e.is_regular_file()) after[e.path().string()] = Bytes(e.path());
        EXPECT_EQ(after, before);
        if (row.newerSheet) {
            // The edit is still reported after the statistics were opened, because the sheet's new
            // date was not stored.
            EXPECT_TRUE(UserFileChanged(paths, slot, sheet));
        }
    }
}

// Only words 1 to TangoTotal are counted, and only levels 0 to 12 and 99. Word 4 at 13 and word 5
// at -1 are dropped, and word 6 lies past TangoTotal. That leaves one word each at 0, 12 and left
// out.
TEST(StatisticsFileLevels, CountsLevelsAndLeavesOthersOut) {
    WordTable table;
    table.TangoTotal = 5;
    table[1].Level = 0;
    table[2].Level = 12;
    table[3].Level = 99;
    table[4].Level = 13;  // no level of the table: not counted
    table[5].Level = -1;
    table[6].Level = 5;   // beyond TangoTotal
    const LevelCounts expected{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(LevelCountsOfTable(table), expected);
}

}  // namespace
}  // namespace veltara
