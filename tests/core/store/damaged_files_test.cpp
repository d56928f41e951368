// Damaged and out-of-range files: a copy is kept before any reset, the
// learner is offered the reset instead of a dead end, values quoted in
// messages stay short, and the temporaries of interrupted saves are swept.
#include "core/store/damaged_files.h"

#include <algorithm>
#include <cerrno>

#include "core/platform/random.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

std::vector<fs::path> brokenCopies(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".broken-";
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). For example, "あ" is three
// bytes but counts as one.
size_t codePoints(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// --- Messages -------------------------------------------------------------------

TEST(QuoteForMessage, CutsLongValuesAtACodePoint) {
    // One input and the exact text QuoteForMessage must return for it.
    struct Row {
        std::string value;
        std::string expected;
    };
    const std::string eighty(80, 'x');
    const std::string kana80 = [] {
        std::string s;
        for (int i = 0; i < 80; ++i) s += "あ";
        return s;
    }();
    // In the last row every stray byte weighs a quarter of a character, so the 80-character budget
    // takes 80 × 4 = 320 bytes before the ellipsis.
    const Row rows[] = {
        {"", ""},
        {"123", "123"},
        {eighty, eighty},                                   // exactly the limit: as it is
        {eighty + "y", eighty + "…"},                      // one more: cut
        {kana80 + "い", kana80 + "…"},                     // never inside a UTF-8 sequence
        {std::string(10'000'000, '9'), std::string(80, '9') + "…"},
        // Not UTF-8: stray continuation bytes count one per four (a fuzzing find).
        {std::string(1000, '\x99'), std::string(320, '\x99') + "…"},
    };
    // The trace prints only the first 20 bytes, so a failing 10-million-byte row stays readable.
    for (const Row& r : rows) EXPECT_EQ(QuoteForMessage(r.value), r.expected) << r.value.substr(0, 20);
}

TEST(DataFileErrorMessage, HugeValueStaysShortAndJapaneseNamesFileLineAndWayOut) {
    const std::string huge(10'000'000, '7');
    try {
        ParseStrictInt(huge + "x", "/data/record/Record_TT.dat", 12);
        FAIL();
    } catch (const DataFileError& e) {
        // what() is held to under 200 bytes and the Japanese message to under 400 code points,
        // even though the value is millions of bytes.
        EXPECT_LT(std::string(e.what()).size(), 200u);
        const std::string m = e.message();
        EXPECT_LT(codePoints(m), 400u);
        EXPECT_NE(m.find("「/data/record/Record_TT.dat」の 12 行目が壊れています"), std::string::npos) << m;
        EXPECT_NE(m.find("…」は使えません"), std::string::npos) << m;
        EXPECT_NE(m.find("別の場所へ移す"), std::string::npos) << m;  // the way out
    }
}

// Shows that a write error keeps its errno (ENOTDIR here) and turns it into a reason plus a hint
// to check write permission.
TEST(DataFileErrorMessage, WriteFailureSaysWhyAndWhatToCheck) {
    const TempFolder tmp;
    // A plain file where the folder belongs fails for every user, root too.
    WriteBytes(tmp / "FileInfo", "not a folder");
    try {
        WriteFileAtomic(tmp / "FileInfo" / "FileInfo_PC.dat", "x");
        FAIL() << "the save reported success";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.kind(), DataFileError::Kind::Write);
        EXPECT_EQ(e.systemError(), ENOTDIR);
        EXPECT_NE(e.message().find("FileInfo_PC.dat」を保存できません（フォルダーのあるべき場所がファイルになっています）"),
                  std::string::npos)
            << e.message();
        EXPECT_NE(e.message().find("書き込み権限"), std::string::npos);
    }
}

// --- Copies and temporaries -------------------------------------------------------

TEST(KeepBrokenCopy, KeepsTheNewestThreeAndMovesAFolderAside) {
    const TempFolder tmp;
    // The three older stamps plus the new copy make four. Keeping the newest three must drop
    // 20200101 and leave 20210101 as the oldest.
    const fs::path file = tmp / "record" / "Record_TT.dat";
    // Older copies from earlier resets.
    for (const char* stamp : {"20200101-000000", "20210101-000000", "20220101-000000"})
        WriteBytes(tmp / "record" / (std::string("Record_TT.dat.broken-") + stamp), "old");
    WriteBytes(file, "damaged");
    const auto copy = KeepBrokenCopy(file);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Bytes(*copy), "damaged");
    EXPECT_EQ(Bytes(file), "damaged");  // a copy: the reset replaces the file itself
    const auto copies = brokenCopies(file);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies.front().filename(), "Record_TT.dat.broken-20210101-000000");
    EXPECT_EQ(copies.back(), *copy);
    // The note shown to the learner must contain the full path of the copy.
    EXPECT_NE(BrokenCopyNote(copy).find(copy->string()), std::string::npos);

    // A folder standing where a file belongs goes aside whole.
    fs::create_directories(tmp / "setting" / "Setting_TT.dat" / "inner");
    // A directory in place of the file is moved aside, not copied, so the file's path is free
    // again. A missing path gives an empty result.
    const auto moved = KeepBrokenCopy(tmp / "setting" / "Setting_TT.dat");
    ASSERT_TRUE(moved);
    EXPECT_FALSE(fs::exists(tmp / "setting" / "Setting_TT.dat"));
    EXPECT_TRUE(fs::exists(*moved / "inner"));
    EXPECT_FALSE(KeepBrokenCopy(tmp / "missing.dat"));
}

TEST(SweepTemporaries, RemovesOnlyOurOwnTemporariesInOurFolders) {
    const TempFolder tmp;
    // Temporaries are swept from both stores: the program folder (its resource subfolder) and the
    // data folder.
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    // Each of these has a leading dot, the file's name, ".tmp-" and exactly six characters, and
    // sits directly in one of the swept folders.
    const std::vector<fs::path> ours = {
        tmp / "data" / "record" / ".Record_TT.dat.tmp-a1B2c3",
        tmp / "data" / "setting" / ".Setting_TT.dat.tmp-XXXXXX",
        tmp / "data" / "FileInfo" / ".FileInfo_PC.dat.tmp-000000",
        tmp / "data" / ".UserDirectory.dat.tmp-zzzzzz",
        tmp / "prog" / "resource" / ".TT_enc.dat.tmp-Q1w2E3",
    };
    // Each near miss breaks one of those rules: the suffix length, the leading dot, extra text
    // after the suffix, a different suffix, or a folder outside the swept set.
    const std::vector<fs::path> kept = {
        tmp / "data" / "record" / "Record_TT.dat",
        tmp / "data" / "record" / ".Record_TT.dat.tmp-short",       // not six characters
        tmp / "data" / "record" / "Record_TT.dat.tmp-a1B2c3",       // no leading dot
        tmp / "data" / "record" / ".Record_TT.dat.tmp-a1B2c3.bak",  // something else
        tmp / "data" / "record" / "Record_TT.dat.broken-20240101-000000",
        tmp / "data" / "word_user" / "sub" / ".x.tmp-abcdef",       // not one of our folders
        tmp / "elsewhere" / ".Record_TT.dat.tmp-a1B2c3",
    };
    for (const auto& f : ours) WriteBytes(f, "partial");
    for (const auto& f : kept) WriteBytes(f, "keep");
    fs::create_directories(tmp / "data" / "record" / ".folder.tmp-abcdef");  // a folder is never ours

    // The return value counts only removed files, so it must equal the five files in ours and skip
    // the matching directory.
    EXPECT_EQ(SweepStoreTemporaries(paths), ours.size());
    for (const auto& f : ours) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(tmp / "data" / "record" / ".folder.tmp-abcdef"));
    // A second sweep finds nothing, so sweeping at every start does no harm.
    EXPECT_EQ(SweepStoreTemporaries(paths), 0u);
}

// --- Records and settings -------------------------------------------------------

class DamagedStoreTest : public ::testing::Test {
protected:
    // context_ holds pointers to paths_, settings_, sc_, dialogs_ and random_. It is built last
    // here and is only valid while the fixture lives.
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "prog"), tmp_ / "data"};
        fs::create_directories(tmp_ / "data" / "record");
        sc_.code = "TT";
        sc_.releaseNumber = 801;
        sc_.today = Date{2024, 5, 7};
        // A fixed seed keeps any random choices during a reset the same on every run.
        sc_.random = &random_;
        context_ = RecordContext{&paths_, "TT", &settings_, &sc_, &dialogs_, &random_, false};
    }
    fs::path recordFile() const { return RecordFilePath(paths_, "TT"); }
    fs::path settingsFile() const { return SettingsFilePath(paths_.Data, "TT"); }
    // Builds a table of words w1..wN under keys 1..N, with TangoTotal and DBTangoTotal both set to
    // N.
    WordTable table(int total) const {
        WordTable t;
        for (int n = 1; n <= total; ++n) t[n].Word = "w" + std::to_string(n);
        t.TangoTotal = t.DBTangoTotal = total;
        return t;
    }

    TempFolder tmp_;
    StorePaths paths_;
    TUD settings_;
    SettingsContext sc_;
    RecordingDialogs dialogs_;
    SeededRandom random_{3};
    RecordContext context_;
};

// A record that parses field by field can still hold values no rule can
// work with; each is damage, offered as a reset with a copy kept.
TEST_F(DamagedStoreTest, OutOfRangeRecordValuesOfferTheResetAndKeepACopy) {
    // A valid second line, so the reset must clear both lines, not just the bad one.
    const std::string good = "w2\t1\t0[1]\t1\t\t0\t1\t0\t0\t1\t16\t\t5\t5\tFALSE";
    struct Row {
        const char* what;
        std::string line;
    };
    const Row rows[] = {
        {"level -5", "w1\t1\t\t0\t\t0\t0\t0\t0\t-5\t0\t\t5\t5\tFALSE"},
        {"level 13", "w1\t1\t\t0\t\t0\t0\t0\t0\t13\t0\t\t5\t5\tFALSE"},
        {"stage 0", "w1\t0\t\t0\t\t0\t0\t0\t0\t0\t0\t\t5\t5\tFALSE"},
        {"stage 4", "w1\t4\t\t0\t\t0\t0\t0\t0\t0\t0\t\t5\t5\tFALSE"},
        {"history length 101", "w1\t1\t\t101\t\t0\t0\t0\t0\t0\t0\t\t5\t5\tFALSE"},
        {"negative asked count", "w1\t1\t\t0\t\t0\t-1\t0\t0\t0\t0\t\t5\t5\tFALSE"},
        {"negative due count", "w1\t1\t\t0\t\t0\t0\t0\t0\t1\t-2147483648\t\t5\t5\tFALSE"},
        {"star off the map", "w1\t1\t\t0\t\t0\t0\t0\t0\t0\t0\t\t1025\t5\tFALSE"},
        {"star above the map", "w1\t1\t\t0\t\t0\t0\t0\t0\t0\t0\t\t5\t-1\tFALSE"},
        {"impossible due date", "w1\t2\t\t0\t\t0\t0\t0\t0\t6\t0\t2024/2/30\t5\t5\tFALSE"},
        {"impossible history date", "w1\t2\t\t0\t2024/13/1[6]\t1\t0\t0\t0\t6\t0\t2024/6/1\t5\t5\tFALSE"},
        {"history level 50", "w1\t1\t3[50]\t1\t\t0\t0\t0\t0\t1\t16\t\t5\t5\tFALSE"},
        {"negative history count", "w1\t1\t-3[1]\t1\t\t0\t0\t0\t0\t1\t16\t\t5\t5\tFALSE"},
        {"cut mid-field", "w1\t1\t\t0\t\t0\t0\t0"},
        {"huge field", "w1\t1\t\t0\t\t0\t" + std::string(1'000'000, '8') + "\t0\t0\t0\t0\t\t5\t5\tFALSE"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clearing the record folder each time removes the previous row's copy, so exactly one
        // copy is expected per row.
        fs::remove_all(tmp_ / "data" / "record");
        const std::string bytes = CrLf({r.line, good});
        WriteBytes(recordFile(), bytes);
        dialogs_.shown.clear();
        WordTable t = table(2);
        ReadRecords(context_, t, nullptr);
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_NE(dialogs_.shown[0].find("Record_TT.dat」の 1 行目が壊れています"), std::string::npos)
            << dialogs_.shown[0].substr(0, 300);
        EXPECT_NE(dialogs_.shown[0].find("「キャンセル」"), std::string::npos);
        // Even the row with a 1,000,000-digit field must give a dialog under 600 code points.
        EXPECT_LT(codePoints(dialogs_.shown[0]), 600u);
        // Started over: both words new, the file rewritten, the old one kept.
        EXPECT_EQ(t[1].Level, 0);
        EXPECT_EQ(t[2].Level, 0);
        EXPECT_EQ(t[2].CountHistoryLength, 0);
        const auto copies = brokenCopies(recordFile());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Bytes(copies[0]), bytes);
        // After the reset the file is rewritten with one line for each of the two words in the
        // table.
        EXPECT_EQ(ReadRecordFileLines(recordFile()).size(), 2u);
    }
}

// A file that ends inside its last line is cut even where the rest still
// parses; a whole last line that only lacks its line end is not.
TEST_F(DamagedStoreTest, RecordFileCutInsideItsLastLineIsDamage) {
    const std::string first = "w1\t1\t0[1]\t1\t\t0\t1\t0\t0\t1\t16\t\t5\t5\tFALSE\r\n";
    const std::string whole = "w2\t1\t\t0\t\t0\t0\t0\t0\t0\t0\t\t7\t8\tFALSE";
    for (const size_t cut : {whole.size() - 3, whole.size() - 6}) {  // inside "FALSE", inside StarY's field
        SCOPED_TRACE(cut);
        fs::remove_all(tmp_ / "data" / "record");
        WriteBytes(recordFile(), first + whole.substr(0, cut));
        dialogs_.shown.clear();
        WordTable t = table(2);
        ReadRecords(context_, t, nullptr);
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_NE(dialogs_.shown[0].find("の 2 行目が壊れています"), std::string::npos) << dialogs_.shown[0];
        EXPECT_EQ(t[1].Level, 0);  // started over
        EXPECT_EQ(brokenCopies(recordFile()).size(), 1u);
    }
    fs::remove_all(tmp_ / "data" / "record");
    // The same line complete but with no CR LF after it is read normally, without a dialog.
    WriteBytes(recordFile(), first + whole);
    dialogs_.shown.clear();
    WordTable t = table(2);
    ReadRecords(context_, t, nullptr);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(t[1].Level, 1);
    EXPECT_EQ(t[2].StarY, 8);
}

TEST_F(DamagedStoreTest, DeclinedRecordResetEndsWithoutTouchingTheFile) {
    // The second line is also cut, but the first damaged line is the one reported.
    const std::string bytes = CrLf({"w1\t1\t\t0\t\t0\t0\t0\t0\t-5\t0\t\t5\t5\tFALSE", "w2\t1"});
    WriteBytes(recordFile(), bytes);
    // Answering no to the offered reset makes ReadRecords throw instead of resetting.
    dialogs_.confirmAnswer = false;
    WordTable t = table(2);
    try {
        ReadRecords(context_, t, nullptr);
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.shown());  // the program ends without showing it twice
        EXPECT_EQ(e.line(), 1);
    }
    // A declined reset must leave the file exactly as it was and make no copy.
    EXPECT_EQ(Bytes(recordFile()), bytes);
    EXPECT_TRUE(brokenCopies(recordFile()).empty());
}

TEST_F(DamagedStoreTest, DamagedRecordFileMessageTellsWhereTheCopyIs) {
    // A single unreadable line for a table of three words is damage, and the reset path is taken.
    WriteBytes(recordFile(), "only one line\r\n");
    WordTable t = table(3);
    ReadRecords(context_, t, nullptr);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // The dialog starts with the fixed damage text and then names the path of the copy that was
    // kept.
    EXPECT_EQ(dialogs_.shown[0].rfind(kDamagedRecordMessage, 0), 0u);
    const auto copies = brokenCopies(recordFile());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find(copies[0].string()), std::string::npos);
    EXPECT_EQ(Bytes(copies[0]), "only one line\r\n");
}

// Wrapper that gives the current settings file layout as lines, for editing one line in the tests
// below.
std::vector<std::string> settingsLines(const TUD& s, const SettingsContext& c) { return FormatSettingsLines(s, c); }

// Values with a range of their own are held to it; run statistics that no
// run can produce are damage (the settings go back to defaults, the records
// stay, a copy is kept).
TEST_F(DamagedStoreTest, SettingsValuesAreClampedOrTreatedAsDamage) {
    // One settings line replaced with a value, whether that counts as damage, the field it sets,
    // and the value expected after loading.
    struct Row {
        int line;  // 1-based, current layout
        std::string value;
        bool damage;
        int TUD::*field;
        int expected;  // after the load
    };
    // Clamp rows show each field's bounds, e.g. Norm: 100000 → 200 and 0 → 1. QRFontHeight keeps
    // -36, and StudyRuns keeps INT_MAX. Rows marked true hold run statistics that are out of
    // range.
    const Row rows[] = {
        {8, "100000", false, &TUD::Norm, 200},
        {8, "-2147483648", false, &TUD::Norm, 1},
        {8, "0", false, &TUD::Norm, 1},
        {7, "99999", false, &TUD::SoundVol, 2000},
        {20, "-5", false, &TUD::TypingVol, 0},
        {2, "42", false, &TUD::SpecialStar, 9},
        {3, "-1", false, &TUD::Galaxy, 0},
        {9, "0", false, &TUD::Speed, 200},
        {38, "-36", false, &TUD::QRFontHeight, -36},  // negative by design: kept
        {28, "-1", true, &TUD::StudyRuns, 0},
        {29, "101", true, &TUD::CorrectRate, 0},
        {30, "-3", true, &TUD::NormAchieveRate, 0},
        {39, "-1", true, &TUD::TotalAnswered, 0},
        {28, "2147483647", false, &TUD::StudyRuns, 2147483647},  // large but possible: kept
    };
    TUD base;
    DefaultSettings(base, sc_, true);
    // These non-default statistics make a reset visible: after one, StudyRuns reads 0 instead of
    // 5.
    base.StudyRuns = 5;
    base.CorrectRate = 70;
    base.NormAchieveRate = 90;
    base.TotalAnswered = 400;
    for (const Row& r : rows) {
        SCOPED_TRACE("line " + std::to_string(r.line) + " = " + r.value);
        fs::remove_all(tmp_ / "data" / "setting");
        auto lines = settingsLines(base, sc_);
        lines[static_cast<size_t>(r.line - 1)] = r.value;
        WriteBytes(settingsFile(), CrLf(lines));
        dialogs_.shown.clear();
        TUD s;
        const SettingsLoad load = LoadSettings(paths_.Data, s, sc_, &dialogs_);
        // Settings damage resets only the settings, so the records' reset flag must stay off even
        // for damage rows.
        EXPECT_FALSE(load.damaged);  // never the records' reset
        EXPECT_EQ(s.*r.field, r.expected);
        EXPECT_EQ(dialogs_.shown.size(), r.damage ? 1u : 0u);
        EXPECT_EQ(brokenCopies(settingsFile()).size(), r.damage ? 1u : 0u);
        if (r.damage) {
            EXPECT_NE(dialogs_.shown[0].find("Setting_TT.dat」の " + std::to_string(r.line) + " 行目"),
                      std::string::npos)
                << dialogs_.shown[0];
            EXPECT_EQ(s.StudyRuns, 0);  // the defaults, written back
            EXPECT_EQ(ReadTextLines(settingsFile())[27], "0");
        }
    }
}

TEST_F(DamagedStoreTest, SettingsFileCutInHalfOffersDefaultsOrEnds) {
    TUD base;
    DefaultSettings(base, sc_, true);
    auto lines = settingsLines(base, sc_);
    lines.resize(22);
    const std::string bytes = CrLf(lines);
    WriteBytes(settingsFile(), bytes);

    dialogs_.confirmAnswer = false;
    TUD s;
    // Declining throws and leaves the 22-line file exactly as it was.
    EXPECT_THROW(LoadSettings(paths_.Data, s, sc_, &dialogs_), DataFileError);
    EXPECT_EQ(Bytes(settingsFile()), bytes);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find("Setting_TT.dat」の 23 行目が壊れています（値「」は使えません）"),
              std::string::npos)
        << dialogs_.shown[0];

    dialogs_.confirmAnswer = true;
    TUD t;
    LoadSettings(paths_.Data, t, sc_, &dialogs_);
    // Accepting rewrites the defaults as a full 40-line file, and the single copy keeps the
    // cut-off bytes.
    EXPECT_EQ(ReadTextLines(settingsFile()).size(), 40u);
    ASSERT_EQ(brokenCopies(settingsFile()).size(), 1u);
    EXPECT_EQ(Bytes(brokenCopies(settingsFile())[0]), bytes);
}

// --- Catalogue and window places --------------------------------------------------

class DamagedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder as it ships: the bundled site list and Default_ON.dat.
        paths_ = StorePaths{ProgramFolder(fs::path(VELTARA_SOURCE_DIR) / "data"), tmp_ / "data"};
        NullSiteDownloader none;
        // The bundled site list is loaded once here and shared by the tests as site_.
        LoadSiteCatalogue(paths_, site_, none, true);
    }
    TempFolder tmp_;
    StorePaths paths_;
    SiteCatalogue site_;
    RecordingDialogs dialogs_;
};

TEST_F(DamagedCatalogueTest, JunkUserCatalogueIsRebuiltFromTheDefaults) {
    // Three kinds of junk: empty, stray control bytes, and a header with no value. Each must be
    // replaced, not just reported.
    for (const std::string& junk : {std::string(), std::string("\x01\x02garbage\r\n"), CrLf({"--------", "Code"})}) {
        SCOPED_TRACE(junk);
        Catalogue first;
        // The first load creates the catalogue files, so the junk then overwrites an existing user
        // catalogue.
        LoadCatalogue(paths_, site_, first, &dialogs_);
        WriteBytes(paths_.DataPath(kCatalogueUserFile), junk);
        dialogs_.shown.clear();
        Catalogue c;
        LoadCatalogue(paths_, site_, c, &dialogs_);
        ASSERT_EQ(dialogs_.shown.size(), 1u);
        EXPECT_EQ(dialogs_.shown[0].rfind(kDamagedUserCatalogueMessage, 0), 0u);
        // Every user slot comes back as code U<n>, switched OFF, with order kMakerSlots + n, right
        // after the maker slots.
        for (int n = 1; n <= kUserSlots; ++n) {
            const TDBF& e = c.Slot(kMakerSlots + n);
            EXPECT_EQ(e.Code, "U" + std::to_string(n));
            EXPECT_EQ(e.OnOff, "OFF");
            EXPECT_EQ(e.Order, std::to_string(kMakerSlots + n));
        }
        // Written back whole: the next start reads it without a message.
        dialogs_.shown.clear();
        Catalogue again;
        LoadCatalogue(paths_, site_, again, &dialogs_);
        EXPECT_TRUE(dialogs_.shown.empty());
        EXPECT_EQ(again.Slot(kMakerSlots + 18).Code, "U18");
    }
}

TEST_F(DamagedCatalogueTest, EmptyMainCatalogueOffersTheFirstRunList) {
    Catalogue first;
    LoadCatalogue(paths_, site_, first, &dialogs_);
    // An empty main catalogue: declining ends the program with the message already shown and
    // leaves the file empty.
    WriteBytes(paths_.DataPath(kCataloguePcFile), "");
    dialogs_.confirmAnswer = false;
    Catalogue declined;
    try {
        LoadCatalogue(paths_, site_, declined, &dialogs_);
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.shown());
    }
    EXPECT_EQ(Bytes(paths_.DataPath(kCataloguePcFile)), "");

    dialogs_.confirmAnswer = true;
    Catalogue c;
    LoadCatalogue(paths_, site_, c, &dialogs_);
    // Accepting rebuilds the catalogue from Default_ON.dat: slot 6 (TT) is ON, a copy of the empty
    // file is kept, and a full file of over 100 bytes is written.
    EXPECT_EQ(c.Slot(6).Code, "TT");
    EXPECT_EQ(c.Slot(6).OnOff, "ON");  // Default_ON.dat, as on a first run
    EXPECT_EQ(brokenCopies(paths_.DataPath(kCataloguePcFile)).size(), 1u);
    EXPECT_GT(Bytes(paths_.DataPath(kCataloguePcFile)).size(), 100u);
}

TEST_F(DamagedCatalogueTest, EmptySiteCatalogueAndWindowPlacesAreRecreatedWithAMessage) {
    const fs::path stored = paths_.DataPath(kSiteCatalogueFile);
    WriteBytes(stored, "");
    SiteCatalogue site;
    NullSiteDownloader none;
    LoadSiteCatalogue(paths_, site, none, true, &dialogs_);
    // The rebuilt site catalogue must match the bundled one loaded in SetUp, shown by its release
    // number.
    EXPECT_EQ(site.ReleaseNumber, site_.ReleaseNumber);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find("FileInfo_SITE.dat"), std::string::npos);
    EXPECT_EQ(brokenCopies(stored).size(), 1u);

    dialogs_.shown.clear();
    // A window-position file with a non-numeric second line is deleted and its positions are
    // dropped. No reset is offered, only a note.
    WriteBytes(paths_.DataPath(kFormPositionFile), CrLf({"10", "junk"}));
    const FormPositions p = ReadFormPositions(paths_.Data, &dialogs_);
    EXPECT_FALSE(p.studyTop);
    EXPECT_FALSE(fs::exists(paths_.DataPath(kFormPositionFile)));
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_NE(dialogs_.shown[0].find(kDamagedFormPositionNote), std::string::npos);
}

}  // namespace
}  // namespace veltara
