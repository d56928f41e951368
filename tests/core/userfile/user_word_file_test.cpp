// User word files: the row rules over real .xls sheets made by LibreOffice,
// the record matching by headword after the learner edited the sheet,
// creation and conversion through the spreadsheet program, and damaged files.
#include "core/userfile/user_word_file.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "core/platform/random.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/settings.h"

namespace veltara {
namespace {

using testing::Bytes;
using testing::RecordingDialogs;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Fixtures live in the userfile folder under the directory named by VELTARA_TEST_DATA_DIR.
fs::path Fixture(const std::string& name) { return fs::path(VELTARA_TEST_DATA_DIR) / "userfile" / name; }

// A spreadsheet program that copies a prepared .xls instead of running anything.
class FakeSpreadsheetProgram final : public SpreadsheetProgram {
public:
    // Returned by present(); setting it to false makes the code under test act as if no
    // spreadsheet program were installed.
    bool installed = true;
    fs::path result;  // copied to the output; empty: the conversion fails
    struct Call {
        fs::path input;
        SheetInput kind;
        std::string inputBytes;
    };
    // Holds one entry per convertToXls call. The input's bytes are read at call time, so a
    // temporary input written for the call can still be checked after it is gone.
    std::vector<Call> calls;
    bool present() const override { return installed; }
    ConversionResult convertToXls(const fs::path& input, SheetInput kind, const fs::path& output) override {
        calls.push_back({input, kind, Bytes(input)});
        // The message 変換に失敗 reappears after a newline in the editing test's expected messages.
        if (result.empty()) return {false, "変換に失敗"};
        // The prepared .xls overwrites whatever is at the output.
        fs::copy_file(result, output, fs::copy_options::overwrite_existing);
        return {true, {}};
    }
};

struct Word {
    std::string headword;
    std::vector<std::string> meanings;
};

// Each test gets a fresh temp folder with the program folder and data/word_user made. Its services
// share the FakeSpreadsheetProgram, the recorded dialogs and a random source seeded with 7.
class UserWordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "prog");
        fs::create_directories(tmp_ / "data" / "word_user");
        program_ = std::make_shared<FakeSpreadsheetProgram>();
        services_ = UserWordFileServices{program_, &dialogs_, &random_};
    }
    // Copies a fixture to the .xls path of sheet n, replacing any sheet already there.
    void placeSheet(const fs::path& from, int n = 1) {
        fs::copy_file(from, UserWordFilePath(paths_, n), fs::copy_options::overwrite_existing);
    }
    // Collects headwords with their non-empty meanings for words 1 to TangoTotal, so comparisons
    // ignore unused meaning cells.
    std::vector<Word> words() const {
        std::vector<Word> out;
        for (int n = 1; n <= table_.TangoTotal; ++n) {
            Word w{table_[n].Word, {}};
            for (const auto& m : table_[n].Meanings)
                if (!m.empty()) w.meanings.push_back(m);
            out.push_back(w);
        }
        return out;
    }
    // Slot 32 maps to sheet 1, the sheet placeSheet fills by default.
    bool read(int slot = 32) { return ReadUserWordFile(paths_, slot, table_, index_, services_); }

    TempFolder tmp_;
    StorePaths paths_;
    RecordingDialogs dialogs_;
    SeededRandom random_{7};
    std::shared_ptr<FakeSpreadsheetProgram> program_;
    UserWordFileServices services_;
    WordTable table_;
    FirstLetterIndex index_;
};

// Lets EXPECT_EQ compare Word vectors and print a readable headword [meaning;...] form on a
// mismatch.
bool operator==(const Word& a, const Word& b) { return a.headword == b.headword && a.meanings == b.meanings; }
void PrintTo(const Word& w, std::ostream* os) {
    *os << w.headword << " [";
    for (const auto& m : w.meanings) *os << m << ";";
    *os << "]";
}

struct SheetCase {
    const char* file;
    std::vector<Word> expected;
    const char* why;
};

// Each fixture is read into a cleared table and index, so words from one case cannot leak into the
// next.
TEST_F(UserWordFileTest, RowRulesOverSheetsMadeByLibreOffice) {
    // gap76 and gap77 differ by one empty row between blocks. 76 empty rows in a row are passed
    // over, but the 77th ends the sheet, so the last block of gap77 is never read.
    const std::vector<SheetCase> cases = {
        {"rules.xls",
         {{"apple", {"りんご", "林檎"}},  // row 3 repeats apple: its meanings are not used
          {"banana", {"バナナ"}},
          {"cherry", {"さくらんぼ"}},  // the first cherry row had no meaning: the later row is the word
          {"Dog", {"犬"}},
          {"egg", {"卵"}},  // meanings end at the first empty cell
          {"fig", {"1", "2", "3", "4", "5", "6"}},  // column H is ignored
          {"grape", {"ぶどう"}}},  // a row without headword counts as empty and is skipped
         "row rules"},
        {"gap76.xls", {{"one", {"1"}}, {"two", {"2"}}, {"three", {"3"}}}, "76 empty rows: both blocks"},
        {"gap77.xls", {{"one", {"1"}}, {"two", {"2"}}}, "77 empty rows end the sheet"},
        {"sample.xls",
         {{"capybara", {"カピバラ"}},
          {"catfish", {"ナマズ"}},
          {"cassowary", {"カソワリ", "火食い鳥"}},
          {"wombat", {"ウォンバット"}},
          {"dormouse", {"ヤマネ"}},
          {"pika", {"ナキウサギ"}},
          {"cockatiel", {"オカメインコ"}},
          {"gratitude", {"感謝"}},
          {"gentle", {"優しい", "穏やかな", "上品な"}},
          {"sincerity", {"誠実", "正直"}}},
         "a new file's ten sample words; the note rows below them have no meaning"},
        {"cells.xls",
         {{"seven", {"7", "2.5"}},  // numbers read as their text
          // "sum" has formulas in B and C: libfreexl does not read formula
          // results, so they read as empty cells and the row is not a word.
          {"wide", {"広い"}}},      // a merged A:B holds nothing in B: not a word
         "numbers, formulas and merged cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        table_.Clear();
        index_.Clear();
        placeSheet(Fixture(c.file));
        ASSERT_TRUE(read());
        EXPECT_EQ(words(), c.expected);
        // TangoTotal and DBTangoTotal both equal the number of words taken.
        EXPECT_EQ(table_.TangoTotal, static_cast<int>(c.expected.size()));
        EXPECT_EQ(table_.DBTangoTotal, table_.TangoTotal);
        // Words are numbered in sheet order, and each headword finds its own number in the index.
        // All start as new words that were never asked.
        for (int n = 1; n <= table_.TangoTotal; ++n) {
            EXPECT_EQ(table_[n].Number, n);
            EXPECT_EQ(index_.Find(table_[n].Word), n);
            EXPECT_EQ(table_[n].Stage, 1);  // new words
            EXPECT_EQ(table_[n].AskedCount, 0);
        }
    }
    // None of the fixtures, odd cells included, leads to a dialog.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(UserWordFileTest, UpperCaseHeadwordGoesToTheOtherBucketAndMeaningTextJoins) {
    placeSheet(Fixture("rules.xls"));
    ASSERT_TRUE(read());
    // An upper-case D lands in bucket 26.
    EXPECT_EQ(FirstLetterIndex::BucketOf("Dog"), 26);
    // Dog is the fourth word taken from rules.xls.
    EXPECT_EQ(index_.Find("Dog"), 4);
    EXPECT_EQ(index_.Find("dog"), 0);  // exact, case-sensitive
    // MeaningText is the joined form of Meanings, so it carries the second meaning 林檎 as well.
    EXPECT_EQ(table_[1].MeaningText, JoinMeanings(table_[1].Meanings));
    EXPECT_NE(table_[1].MeaningText.find("林檎"), std::string::npos);
}

TEST(UserWordRowsTest, TheTenThousandthHeadwordOfABucketIsRefused) {
    WordTable table;
    FirstLetterIndex index;
    SeededRandom random(1);
    UserWordRows rows(table, index, random);
    for (int i = 1; i <= FirstLetterIndex::kBucketCapacity; ++i)
        ASSERT_TRUE(rows.add(SheetRow{"a" + std::to_string(i), "m"}));
    // kBucketCapacity is 9999: the loop took exactly that many a-words.
    EXPECT_EQ(rows.words(), 9999);
    ASSERT_TRUE(rows.add(SheetRow{"b1", "m"}));  // other buckets still take words
    // A full bucket is refused by throwing std::runtime_error with the Japanese message, not by
    // returning false.
    try {
        rows.add(SheetRow{"a10000", "m"});
        FAIL() << "the 10000th headword of bucket a was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "学習ファイル内で、特定の文字で始まるデータが10000を超えました");
    }
}

TEST(UserWordRowsTest, WordsBeyondTheTableAreNotStored) {
    WordTable table;
    FirstLetterIndex index;
    SeededRandom random(1);
    UserWordRows rows(table, index, random);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    int added = 0;
    // Headwords cycle through the 26 first letters, so each bucket gets about 30000 / 26 ≈ 1154
    // words, far below 9999. The table therefore fills before any bucket does.
    for (int i = 0; added < WordTable::Capacity(); ++i, ++added)
        ASSERT_TRUE(rows.add(SheetRow{std::string(1, letters[i % 26]) + std::to_string(i), "m"}));
    // tableFull turns true only once a row has been refused, not when the last place is taken.
    EXPECT_FALSE(rows.tableFull());
    EXPECT_FALSE(rows.add(SheetRow{"overflow", "m"}));
    EXPECT_TRUE(rows.tableFull());
    EXPECT_EQ(rows.words(), 30000);
    EXPECT_EQ(index.Find("overflow"), 0);
}

TEST(UserWordRowsTest, ReapeatedHeadwordLeavesTheEmptyRowCounterAlone) {
    WordTable table;
    FirstLetterIndex index;
    SeededRandom random(1);
    UserWordRows rows(table, index, random);
    ASSERT_TRUE(rows.add(SheetRow{"x", "1"}));
    // Adds 76 empty rows, one short of the count that ends the sheet.
    for (int i = 0; i < 76; ++i) ASSERT_TRUE(rows.add(SheetRow{}));
    ASSERT_TRUE(rows.add(SheetRow{"x", "again"}));  // not empty, not a word: the count stays at 76
    EXPECT_FALSE(rows.add(SheetRow{"", "no headword"}));  // the 77th empty row
    EXPECT_EQ(rows.words(), 1);
}

// The learner reorders, removes and adds rows between two days: the records
// follow their headwords, the new word starts fresh, the removed one is gone.
TEST_F(UserWordFileTest, EditedSheetKeepsRecordsByHeadword) {
    // Sets up settings for user file U1 on a fixed date. The learning-file context reads user
    // sheets through MakeUserWordFileReader with the fixture's services.
    Catalogue catalogue;
    TUD settings;
    SettingsContext sc;
    sc.code = "U1";
    sc.releaseNumber = 801;
    sc.today = Date{2024, 5, 7};
    sc.random = &random_;
    DefaultSettings(settings, sc, true);
    LearningFileContext lc{&paths_, &catalogue, &settings, &sc, &dialogs_, &random_, MakeUserWordFileReader(services_)};
    // U1 lives in slot 32, so its sheet is sheet 1.
    const CurrentFile u1{"U1", 32};

    placeSheet(Fixture("edit_before.xls"));
    WordTable table;
    LoadLearningFile(u1, table, lc);
    ASSERT_EQ(table.TangoTotal, 4);
    EXPECT_EQ(catalogue.Slot(32).TangoTotal, 4);
    // Distinct asked counts per word let the second load show which record went to which headword.
    for (int n = 1; n <= 4; ++n) table[n].AskedCount = 10 * n;  // apple 10, banana 20, cherry 30, date 40
    SaveRecords(RecordContext{&paths_, "U1", &settings, &sc, &dialogs_, &random_}, table);

    placeSheet(Fixture("edit_after.xls"));
    // The sheet's write time moves an hour later, so the sheet counts as changed and records are
    // matched by headword instead of by position.
    fs::last_write_time(UserWordFilePath(paths_, 1), fs::last_write_time(UserWordFilePath(paths_, 1)) + std::chrono::hours(1));
    const auto load = LoadLearningFile(u1, table, lc);
    EXPECT_TRUE(load.userFileChanged);
    ASSERT_EQ(table.TangoTotal, 4);
    // kiwi is new and starts at 0; banana was removed and its count of 20 is not carried over.
    const std::vector<std::pair<std::string, int>> expected = {{"date", 40}, {"kiwi", 0}, {"cherry", 30}, {"apple", 10}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table[n].Word, expected[static_cast<size_t>(n - 1)].first);
        EXPECT_EQ(table[n].AskedCount, expected[static_cast<size_t>(n - 1)].second);
    }
    // The new date is remembered, so the next load reads records by position.
    EXPECT_FALSE(UserFileChanged(paths_, 32, UserWordFilePath(paths_, 1)));
}

// With no sheet and no program, reading fails quietly: no conversion is tried and no dialog is
// shown.
TEST_F(UserWordFileTest, MissingSheetWithoutTheProgramLoadsNothingSilently) {
    program_->installed = false;
    EXPECT_FALSE(read());
    EXPECT_EQ(table_.TangoTotal, 0);
    EXPECT_TRUE(program_->calls.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(UserWordFileTest, MissingSheetIsCreatedFromTheSampleRows) {
    program_->result = Fixture("sample.xls");
    // Slot 34 maps to sheet 3 (34 - 31).
    ASSERT_TRUE(read(34));
    ASSERT_EQ(program_->calls.size(), 1u);
    // A new sheet is made by converting the tab-separated sample text kUserSheetSample.
    EXPECT_EQ(program_->calls[0].kind, SheetInput::TabSeparated);
    EXPECT_EQ(program_->calls[0].inputBytes, kUserSheetSample);
    EXPECT_TRUE(fs::exists(UserWordFilePath(paths_, 3)));
    EXPECT_TRUE(fs::exists(paths_.DataPath(kUserTitlesFile)));
    // Nothing of the exchange is left beside the sheet.
    std::vector<std::string> left;
    // The listing must hold only the titles file and the new sheet; nothing else used in the
    // conversion stays in word_user.
    for (const auto& e : fs::directory_iterator(paths_.DataPath("word_user"))) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Title.dat", "User_3.xls"}));
    // Studying it starts with the ten sample words, all new.
    ASSERT_EQ(table_.TangoTotal, 10);
    EXPECT_EQ(table_.DBTangoTotal, 10);
    EXPECT_EQ(table_[1].Word, "capybara");
    EXPECT_EQ(table_[10].Word, "sincerity");
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(table_[n].Stage, 1) << n;
        EXPECT_EQ(table_[n].Level, 0) << n;
        EXPECT_EQ(table_[n].AskedCount, 0) << n;
    }
}

TEST_F(UserWordFileTest, FailedCreationIsReported) {
    // result is empty, so FakeSpreadsheetProgram's conversion fails. One dialog names the sheet,
    // and no sheet is left behind.
    EXPECT_FALSE(read());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find("User_1.xls を作成できませんでした"), std::string::npos);
    EXPECT_FALSE(fs::exists(UserWordFilePath(paths_, 1)));
}

TEST_F(UserWordFileTest, OtherFormatsAreConvertedOnceAndKept) {
    struct Case {
        std::vector<std::string> present;
        std::string converted;
        SheetInput kind;
    };
    // Each case lists the files present, the one expected to be converted and its kind. When both
    // .csv and .ods are present, the .ods is picked.
    const std::vector<Case> cases = {
        {{"User_1.ods"}, "User_1.ods", SheetInput::Workbook},
        {{"User_1.xlsx"}, "User_1.xlsx", SheetInput::Workbook},
        {{"User_1.csv"}, "User_1.csv", SheetInput::CommaSeparated},
        {{"User_1.csv", "User_1.ods"}, "User_1.ods", SheetInput::Workbook},  // .ods first
    };
    // Every conversion yields gap77.xls, which holds two words.
    program_->result = Fixture("gap77.xls");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converted);
        // word_user is removed and rebuilt by WriteBytes, so each case starts with only its own
        // files.
        fs::remove_all(paths_.DataPath("word_user"));
        program_->calls.clear();
        dialogs_.shown.clear();
        // Each present file gets content naming itself, so the check below shows each one kept its
        // own bytes.
        for (const auto& f : c.present) WriteBytes(paths_.DataPath("word_user") / f, "original " + f);
        table_.Clear();
        index_.Clear();
        ASSERT_TRUE(read());
        ASSERT_EQ(program_->calls.size(), 1u);
        EXPECT_EQ(program_->calls[0].input.filename(), c.converted);
        EXPECT_EQ(program_->calls[0].kind, c.kind);
        EXPECT_EQ(table_.TangoTotal, 2);
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        // The notice names the converted file and says the original stays; the loop below checks
        // that it is unchanged.
        EXPECT_EQ(dialogs_.shown[0], c.converted + " を LibreOffice Calc で User_1.xls に変換しました（元のファイルはそのまま残っています）。");
        for (const auto& f : c.present) EXPECT_EQ(Bytes(paths_.DataPath("word_user") / f), "original " + f);
        // Once: the next read takes the .xls.
        table_.Clear();
        index_.Clear();
        // The .xls made by the first read is now present, so the call count stays at 1.
        ASSERT_TRUE(read());
        EXPECT_EQ(program_->calls.size(), 1u);
    }
}

TEST_F(UserWordFileTest, EditingMakesTheSheetFirstWhenItIsMissing) {
    struct Case {
        const char* why;
        bool installed;
        std::vector<std::string> present;
        bool convertSucceeds;
        bool ok;
        size_t conversions;
        const char* message;
    };
    // Each case gives whether the program is installed, the files present and whether conversion
    // succeeds, then the expected outcome, message and number of conversions. An existing .xls
    // needs no program at all.
    const std::vector<Case> cases = {
        {"sheet there", false, {"User_2.xls"}, true, true, 0, ""},
        {"no program", false, {}, true, false, 0, "ユーザーファイルの作成にはLibreOffice Calcのインストールが必要です"},
        {"created", true, {}, true, true, 1, ""},
        {"creation fails", true, {}, false, false, 1, "User_2.xls を作成できませんでした。\n変換に失敗"},
        {"converted", true, {"User_2.xlsx"}, true, true, 1, ""},
        {"conversion fails", true, {"User_2.csv"}, false, false, 1, "User_2.csv を User_2.xls に変換できませんでした。\n変換に失敗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(paths_.DataPath("word_user"));
        for (const auto& f : c.present) WriteBytes(paths_.DataPath("word_user") / f, "sheet");
        program_->installed = c.installed;
        program_->result = c.convertSucceeds ? Fixture("gap77.xls") : fs::path();
        program_->calls.clear();
        // Here 2 is the sheet number itself, the same number UserWordFilePath takes.
        const SheetToEdit r = PrepareUserWordFileForEditing(paths_, 2, *program_);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message, c.message);
        // The returned path is the sheet's .xls even on failure, and that file exists exactly when
        // preparation succeeded.
        EXPECT_EQ(r.file, UserWordFilePath(paths_, 2));
        EXPECT_EQ(fs::exists(r.file), c.ok);
        EXPECT_EQ(program_->calls.size(), c.conversions);
    }
}

TEST_F(UserWordFileTest, EditingAReadOnlySheetMakesItWritable) {
    const fs::path sheet = UserWordFilePath(paths_, 2);
    WriteBytes(sheet, "sheet");
    // replace sets the mode to owner read and group read only.
    fs::permissions(sheet, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    const SheetToEdit r = PrepareUserWordFileForEditing(paths_, 2, *program_);
    EXPECT_TRUE(r.ok);
    // Only owner write is added; the group read bit is kept as it was.
    EXPECT_EQ(fs::status(sheet).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Bytes(sheet), "sheet");
    EXPECT_TRUE(program_->calls.empty());
}

// Damaged and foreign files give a message naming the file and load nothing.
TEST_F(UserWordFileTest, DamagedSheetsGiveAMessageAndLoadNothing) {
    // The partial cases are cut from a real sheet, so they start like a valid file and break
    // further in.
    const std::string good = Bytes(Fixture("rules.xls"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty file", ""},
        {"text named .xls", "capybara\tカピバラ\r\n"},
        {"first 512 bytes", good.substr(0, 512)},
        {"first half", good.substr(0, good.size() / 2)},
        {"zip (an .xlsx renamed)", std::string("PK\x03\x04", 4) + std::string(600, '\0')},
        // One changed byte of rules.xls on which libfreexl itself crashes.
        {"crashes libfreexl", Bytes(Fixture("crashes_freexl.xls"))},
    };
    for (const auto& [why, bytes] : cases) {
        SCOPED_TRACE(why);
        dialogs_.shown.clear();
        table_.Clear();
        index_.Clear();
        WriteBytes(UserWordFilePath(paths_, 1), bytes);
        EXPECT_FALSE(read());
        EXPECT_EQ(table_.TangoTotal, 0);
        // A failed read adds nothing to the index either.
        EXPECT_EQ(index_.Find("apple"), 0);
        // Each damaged file gives exactly one dialog, whose text begins with the file's name and
        // the read-failure message.
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_EQ(dialogs_.shown[0].rfind("User_1.xls を読み込めませんでした。\n", 0), 0u) << dialogs_.shown[0];
        EXPECT_TRUE(program_->calls.empty());  // an existing sheet is never replaced
    }
}

// rules.xls with its sheet's size record claiming rows rows: a hostile or
// damaged file that declares more rows than it holds (or than the format allows).
std::string WithDeclaredRows(uint32_t rows) {
    std::string xls = Bytes(Fixture("rules.xls"));
    const std::string dimensions("\x00\x02\x0e\x00", 4);  // record 0x0200, 14 bytes
    const size_t at = xls.find(dimensions);
    // Returns empty when the record is missing or appears more than once, so the caller's ASSERT
    // stops instead of patching the wrong bytes.
    if (at == std::string::npos || xls.find(dimensions, at + 1) != std::string::npos) return {};
    // Offset 8 skips the 4-byte record head and the 4-byte first row; the following 4 bytes are
    // overwritten with rows.
    std::memcpy(&xls[at + 8], &rows, sizeof rows);  // after the record head and the first row
    return xls;
}

TEST(XlsSheetTest, SheetsDeclaringHugeRowCounts) {
    TempFolder tmp;
    struct Case {
        uint32_t rows;
        bool readable;
    };
    // 70 000 rows: past the 65 536 a workbook of this format can hold.
    const std::vector<Case> cases = {{70000, true}, {65536, true}, {0x7FFFFFFF, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string xls = WithDeclaredRows(c.rows);
        ASSERT_FALSE(xls.empty());
        WriteBytes(tmp / "big.xls", xls);
        std::vector<std::string> headwords;
        int rowsSeen = 0;
        // The callback returns true to keep reading.
        const SheetReadResult r = ReadFirstWorksheet(tmp / "big.xls", [&](const SheetRow& row) {
            ++rowsSeen;
            if (!row[0].empty()) headwords.push_back(row[0]);
            return true;
        });
        EXPECT_EQ(r.ok, c.readable) << r.error;
        if (c.readable) {
            // r.rows reports the declared count, and the callback sees that many rows.
            EXPECT_EQ(r.rows, c.rows);
            EXPECT_EQ(rowsSeen, static_cast<int>(c.rows));  // every declared row, the empty ones too
            EXPECT_EQ(headwords, (std::vector<std::string>{"apple", "banana", "apple", "cherry", "cherry", "Dog", "egg",
                                                           "fig", "grape"}));
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

// Every single-byte change of a real sheet either reads or fails cleanly
// (run under AddressSanitizer to see that nothing reads out of bounds).
TEST(XlsSheetTest, CorruptedBytesNeverCrash) {
    TempFolder tmp;
    const std::string good = Bytes(Fixture("rules.xls"));
    int failures = 0, reads = 0;
    // Every seventh byte is changed in turn, each on a fresh copy of the sheet.
    for (size_t pos = 0; pos < good.size(); pos += 7) {
        std::string bad = good;
        // XOR with a non-zero value always changes the byte.
        bad[pos] = static_cast<char>(bad[pos] ^ 0x5A);
        WriteBytes(tmp / "bad.xls", bad);
        int rows = 0;
        // rows counts the calls, and the 1000th call returns false and stops reading. This keeps a
        // change that inflates the row count from making one read run long.
        const SheetReadResult r = ReadFirstWorksheet(tmp / "bad.xls", [&](const SheetRow&) { return ++rows < 1000; });
        if (r.ok) {
            ++reads;
        } else {
            ++failures;
            EXPECT_FALSE(r.error.empty());
        }
    }
    EXPECT_GT(failures, 0);  // the changes did reach the structure
    EXPECT_GT(reads, 0);
}

TEST(XlsSheetTest, CellTextKeepsRecordFilesIntact) {
    // Tab, carriage return and line feed each become one space, so \r\n yields two: a\tb\r\nc
    // gives "a b  c".
    EXPECT_EQ(CleanCellText("a\tb\r\nc"), "a b  c");
    // Multibyte UTF-8 text passes through unchanged.
    EXPECT_EQ(CleanCellText("日本語"), "日本語");
}

TEST(UserFileNumberTest, SlotsMapToSheetNumbers) {
    // Slots 32 to 49 give sheet slot - 31, so 43 gives 12; slots 31, 50 and 0 fall outside and
    // give 0.
    const std::vector<std::pair<int, int>> cases = {{31, 0}, {32, 1}, {43, 12}, {49, 18}, {50, 0}, {0, 0}};
    for (const auto& [slot, n] : cases) EXPECT_EQ(UserFileNumber(slot), n) << slot;
}

}  // namespace
}  // namespace veltara
