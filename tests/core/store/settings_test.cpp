/*
 * Builds settings files line by line as each release would have written them, feeds them to
 * ReadSettingsLines through a LineReader, and checks which values are read, which keep the TUD's
 * prior state and which are migrated or reset along the way. baseValues gives one value per file
 * line, and fileOfVersion drops the lines a given version lacked, so most read tests change one
 * entry and pick a version. The fixture tests run LoadSettings, SaveSettings, DefaultSettings and
 * the FormPosition.dat helpers in a temporary folder with a fixed context, covering new, saved,
 * damaged and old files.
 */
#include "core/store/settings.h"

#include <map>

#include "core/platform/random.h"
#include "core/store/records.h"
#include "core/store/tango.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// Values of the current layout, line by line (index = line number).
std::map<int, std::string> baseValues() {
    return {{2, "7"},    {3, "4"},      {4, "100"},  {5, "200"},   {6, "Artemis"}, {7, "1500"}, {8, "60"},
            {9, "650"},  {10, "3"},     {11, "1"},   {12, DisguiseStartDate("2023/04/01")},  {13, "1"},
            {14, ""},    {15, "0"},     {16, "300"}, {17, "1"},    {18, "2"},      {19, "0"},   {20, "1200"},
            {21, "1"},   {22, "1"},     {23, "1"},   {24, "0"},    {25, "0"},      {26, "190"}, {27, "730"},
            {28, "10"},  {29, "90"},    {30, "50"},  {31, "1"},    {32, "Mode3"},  {33, "0"},   {34, "10"},
            {35, "20"},  {36, "30"},    {37, "Arial"}, {38, "-24"}, {39, "1234"},  {40, "0"}};
}

// A settings file as a release of version v wrote it: only the lines that
// release knew, in order.
std::vector<std::string> fileOfVersion(const std::string& versionText, std::map<int, std::string> values = baseValues()) {
    // stoi would stop at the dot of "1.0" and give 1, so that text is compared as 10, the
    // SettingsVersion the 1.0 test expects; other texts such as "801" are parsed as they are.
    const int v = versionText == "1.0" ? 10 : std::stoi(versionText);
    // Gives, for each line, the first version that wrote it; lines not named here (2 to 10, 21 and
    // 23 to 27) are written by every version.
    const auto present = [v](int line) {
        if (line == 11) return v >= 15;
        if (line == 12 || line == 13) return v >= 20;
        if (line == 14) return v >= 50;
        if (line == 15) return v >= 31;
        if (line == 16) return v >= 42;
        if (line == 17) return v >= 38;
        if (line >= 18 && line <= 20) return v >= 25;
        if (line == 22) return v >= 26;
        if (line >= 28 && line <= 32) return v >= 50;
        if (line == 33 || line == 37 || line == 38) return v >= 59;
        if (line >= 34 && line <= 36) return v >= 74;
        if (line == 39) return v >= 60;
        if (line == 40) return v >= 62;
        return true;
    };
    std::vector<std::string> lines{versionText};
    for (int line = 2; line <= 40; ++line) {
        if (!present(line)) {
            // Versions 59..73 kept five other training values where the speeds are now.
            if (line == 34 && v >= 59 && v < 74)
                for (int k = 0; k < 5; ++k) lines.push_back("77");
            continue;
        }
        lines.push_back(values[line]);
    }
    return lines;
}

// Reads into a default-constructed TUD, so any field the file lacks shows the TUD's initial value
// or whatever the reader sets for it; the code selects file-specific rules, such as the Glimpse
// and quick-response values of "TJ".
TUD read(const std::vector<std::string>& lines, const char* code = "TT") {
    TUD s;
    LineReader r(lines, "Setting_TT.dat");
    ReadSettingsLines(r, s, code);
    return s;
}

TEST(SettingsRead, CurrentLayoutReadsEveryLine) {
    const TUD s = read(fileOfVersion("801"));
    EXPECT_EQ(s.SettingsVersion, 801);
    EXPECT_EQ(s.SpecialStar, 7);
    EXPECT_EQ(s.Galaxy, 4);
    EXPECT_EQ(s.SkinName, "Nike");
    EXPECT_EQ(s.SoundVol, 1500);
    EXPECT_EQ(s.Norm, 60);
    EXPECT_EQ(s.Speed, 650);
    EXPECT_EQ(s.Wait, 3);
    EXPECT_EQ(s.PageIndex, 1);
    EXPECT_EQ(s.StartDate, "2023/04/01");
    EXPECT_EQ(s.LevelUpOnFirst, 1);
    EXPECT_EQ(s.Glimpse, 0);
    EXPECT_EQ(s.CaG, 300);
    EXPECT_EQ(s.EJ, 1);
    EXPECT_EQ(s.TypingSoundType, 2);
    EXPECT_EQ(s.Reserved19, 0);
    EXPECT_EQ(s.TypingVol, 1200);
    EXPECT_EQ(s.SpeechMode, 1);
    EXPECT_EQ(s.IdleBan, 1);
    EXPECT_EQ(s.PRO1, 1);
    EXPECT_EQ(s.PRO2, 0);
    EXPECT_EQ(s.Reserved25, 0);
    EXPECT_EQ(s.CharacterTop, 190);
    EXPECT_EQ(s.CharacterLeft, 730);
    EXPECT_EQ(s.StudyRuns, 10);
    EXPECT_EQ(s.CorrectRate, 90);
    EXPECT_EQ(s.NormAchieveRate, 50);
    EXPECT_EQ(s.TopRightDisplay, 1);
    EXPECT_EQ(s.SavedVoiceMode, "Mode3");
    EXPECT_EQ(s.QRT, 0);
    EXPECT_EQ(s.QRSpeed1, 10);
    EXPECT_EQ(s.QRSpeed3, 30);
    EXPECT_EQ(s.QRFontName, "Arial");
    EXPECT_EQ(s.QRFontHeight, -24);
    EXPECT_EQ(s.TotalAnswered, 1234);
    EXPECT_EQ(s.ShowEveryTime, 0);
}

TEST(SettingsRead, VersionOneDotZeroHasOnlyTheFirstLines) {
    auto values = baseValues();
    values[7] = "1700";
    const TUD s = read(fileOfVersion("1.0", values));
    EXPECT_EQ(s.SettingsVersion, 10);
    EXPECT_EQ(s.PageIndex, 0);
    EXPECT_EQ(s.StartDate, "");  // not in the file: left as it was
    EXPECT_EQ(s.LevelUpOnFirst, 2);
    EXPECT_EQ(s.Glimpse, 1);
    EXPECT_EQ(s.CaG, 500);
    EXPECT_EQ(s.EJ, 0);
    EXPECT_EQ(s.TypingSoundType, 1);
    EXPECT_EQ(s.TypingVol, 900);
    EXPECT_EQ(s.SoundVol, 900);  // reset together with the typing values
    EXPECT_EQ(s.SpeechMode, 2);  // old "1"
    EXPECT_EQ(s.IdleBan, 0);
    EXPECT_EQ(s.PRO1, 1);
    EXPECT_EQ(s.CharacterLeft, 730);
    EXPECT_EQ(s.StudyRuns, 0);
    EXPECT_EQ(s.TopRightDisplay, 2);
    EXPECT_EQ(s.SavedVoiceMode, "void");
    EXPECT_EQ(s.QRT, 1);
    EXPECT_EQ(s.QRFontName, "Papyrus");
    EXPECT_EQ(s.TotalAnswered, 0);
    EXPECT_EQ(s.ShowEveryTime, 1);
}

TEST(SettingsRead, LevelUpOnFirstGates) {
    const struct { const char* version; const char* value; int expected; } cases[] = {
        {"45", "6", 2}, {"45", "1", 2}, {"46", "6", 6}, {"46", "5", 6}, {"46", "1", 1}, {"801", "2", 2},
    };
    for (const auto& c : cases) {
        auto values = baseValues();
        values[13] = c.value;
        EXPECT_EQ(read(fileOfVersion(c.version, values)).LevelUpOnFirst, c.expected) << c.version << " " << c.value;
    }
}

TEST(SettingsRead, GlimpseOfPhraseFilesOnlyFromVersion39) {
    EXPECT_EQ(read(fileOfVersion("35"), "TJ").Glimpse, 1);
    EXPECT_EQ(read(fileOfVersion("35"), "DJ").Glimpse, 1);
    EXPECT_EQ(read(fileOfVersion("35"), "TT").Glimpse, 0);
    EXPECT_EQ(read(fileOfVersion("39"), "TJ").Glimpse, 0);
    EXPECT_EQ(read(fileOfVersion("30"), "TT").Glimpse, 1);
}

TEST(SettingsRead, OldSpeechModeTexts) {
    const struct { const char* value; int expected; } cases[] = {{"1", 2}, {"2", 2}, {"3", 2}, {"4", 0}, {"9", 2}};
    for (const auto& c : cases) {
        auto values = baseValues();
        values[21] = c.value;
        // 2 is the value before reading ("9" leaves it unchanged).
        EXPECT_EQ(read(fileOfVersion("36", values)).SpeechMode, c.expected) << c.value;
    }
    auto values = baseValues();
    values[21] = "4";
    EXPECT_EQ(read(fileOfVersion("37", values)).SpeechMode, 4);  // from 37 the number itself
}

TEST(SettingsRead, MissingCountLinesAreEstimated) {
    auto lines = fileOfVersion("62");
    lines.resize(lines.size() - 2);  // without lines 39 and 40
    TUD s = read(lines);
    EXPECT_EQ(s.TotalAnswered, 10 * 60 * 50 / 100 * 90 / 100);
    EXPECT_EQ(s.ShowEveryTime, 1);
    auto values = baseValues();
    values[39] = "void";
    values[40] = "void";
    s = read(fileOfVersion("62", values));
    EXPECT_EQ(s.TotalAnswered, 270);
    EXPECT_EQ(s.ShowEveryTime, 1);
    // The estimate truncates: 3 runs x 7 x 33% x 77% = 5.3361.
    values = baseValues();
    values[28] = "3";
    values[8] = "7";
    values[30] = "33";
    values[29] = "77";
    EXPECT_EQ(read(fileOfVersion("55", values)).TotalAnswered, 5);
}

TEST(SettingsRead, QuickResponseGroupOfOlderVersions) {
    TUD s = read(fileOfVersion("65"));  // five older values skipped, speeds default
    EXPECT_EQ(s.QRT, 0);
    EXPECT_EQ(s.QRSpeed1, 50);
    EXPECT_EQ(s.QRFontName, "Arial");
    EXPECT_EQ(s.QRFontHeight, -24);
    EXPECT_EQ(s.TotalAnswered, 1234);

    auto values = baseValues();
    values[33] = "void";
    auto lines = fileOfVersion("59", values);
    // A "void" group holds no further lines: drop the five older values, the
    // font name and the height that the generator wrote after it.
    lines.erase(lines.end() - 7, lines.end());
    ASSERT_EQ(lines.back(), "void");
    s = read(lines, "TJ");
    EXPECT_EQ(s.QRT, 1);
    EXPECT_EQ(s.QRFontName, "Georgia");
    EXPECT_EQ(s.QRFontHeight, -36);
    EXPECT_EQ(read(fileOfVersion("58")).QRFontName, "Papyrus");
}

TEST(SettingsRead, ShortOrDamagedFilesAreErrors) {
    auto lines = fileOfVersion("801");
    lines.resize(20);
    EXPECT_THROW(read(lines), DataFileError);
    auto values = baseValues();
    values[8] = "eighty";
    try {
        read(fileOfVersion("801", values));
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 8);
    }
    EXPECT_THROW(read({"1.5"}), DataFileError);
}

TEST(SettingsRead, SkinRenames) {
    // Three old names are mapped to new ones; an unknown name such as "Athena" passes through
    // unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"Gaia", "Hephaestus"}, {"Artemis", "Nike"}, {"Mac", "Eos"}, {"Athena", "Athena"}};
    for (const auto& c : cases) {
        auto values = baseValues();
        values[6] = c.in;
        EXPECT_EQ(read(fileOfVersion("801", values)).SkinName, c.out);
    }
}

TEST(StartDateDisguise, FixedWidthFieldAtPositionFifteen) {
    // The disguised line is a 14-character prefix, then a 10-character disguised date starting at
    // the fifteenth character, then a fixed suffix.
    const std::string line = DisguiseStartDate("2024/05/07");
    EXPECT_EQ(line.substr(0, 14), kStartDatePrefix);
    EXPECT_EQ(line.size(), 14 + 10 + kStartDateSuffix.size());
    EXPECT_NE(line.substr(14, 10), "2024/05/07");
    EXPECT_EQ(RevealStartDate(line), "2024/05/07");
    // A date with a one-digit month and day is revealed in the zero-padded 10-character form.
    EXPECT_EQ(RevealStartDate(DisguiseStartDate("2024/5/7")), "2024/05/07");
    // An empty result comes back both for a line too short to hold the field and for one whose
    // field is not a date.
    EXPECT_FALSE(RevealStartDate("short"));
    EXPECT_FALSE(RevealStartDate(std::string(kStartDatePrefix) + "not a date"));
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Fixes every input that DefaultSettings and LoadSettings draw on (file code, release, today's
    // date, window positions and a seeded random source), so results repeat from run to run.
    void SetUp() override {
        ctx_.code = "TJ";
        ctx_.releaseNumber = 801;
        ctx_.today = Date{2024, 5, 7};
        ctx_.studyWindowTop = 50;
        ctx_.studyWindowLeft = 60;
        ctx_.etymologyWindowTop = 70;
        ctx_.etymologyWindowLeft = 80;
        ctx_.random = &random_;
    }
    TempFolder tmp_;
    SettingsContext ctx_;
    SeededRandom random_{3};
    RecordingDialogs dialogs_;
};

TEST_F(SettingsFileTest, DefaultsForANewFile) {
    TUD s;
    // The folder is empty, so LoadSettings reports created and fills in defaults. SpecialStar and
    // Galaxy come from the seeded random source, so only their ranges are checked.
    const auto r = LoadSettings(tmp_.path(), s, ctx_, &dialogs_);
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(s.CreatedThisRun);
    EXPECT_EQ(s.SettingsVersion, 801);
    EXPECT_GE(s.SpecialStar, 5);
    EXPECT_LE(s.SpecialStar, 9);
    EXPECT_GE(s.Galaxy, 0);
    EXPECT_LE(s.Galaxy, 6);
    EXPECT_EQ(s.Norm, 50);  // phrase file
    EXPECT_EQ(s.QRFontName, "Georgia");
    EXPECT_EQ(s.StartDate, "2024/05/07");
    EXPECT_EQ(s.CharacterTop, 140);
    EXPECT_EQ(s.CharacterLeft, 690);
    // Loading does not write a new file; the damaged-file test below, by contrast, does write one.
    EXPECT_FALSE(fs::exists(SettingsFilePath(tmp_.path(), "TJ")));  // nothing written yet
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SettingsFileTest, ResetKeepsTheFileSpecificValues) {
    TUD s;
    ctx_.code = "TT";
    // The first call (true) sets full "TT" defaults; the second call (false) resets the settings
    // but keeps the file-specific values assigned in between.
    DefaultSettings(s, ctx_, true);
    s.SpecialStar = 9;
    s.Galaxy = 6;
    s.SkinName = "Nike";
    s.TypingSoundType = 3;
    s.Norm = 10;
    s.StudyRuns = 4;
    s.StartDate = "2020/01/01";
    s.CreatedThisRun = false;
    DefaultSettings(s, ctx_, false);
    EXPECT_EQ(s.SpecialStar, 9);
    EXPECT_EQ(s.Galaxy, 6);
    EXPECT_EQ(s.SkinName, "Nike");
    EXPECT_EQ(s.TypingSoundType, 3);
    EXPECT_FALSE(s.CreatedThisRun);
    // Norm returns to 80, the "TT" default, against 50 for the "TJ" file in the test above.
    EXPECT_EQ(s.Norm, 80);
    EXPECT_EQ(s.StudyRuns, 0);
    EXPECT_EQ(s.StartDate, "2020/01/01");  // kept unless empty
}

TEST_F(SettingsFileTest, SaveWritesTheCurrentLayoutAndLoadsBack) {
    TUD s;
    DefaultSettings(s, ctx_, true);
    s.SettingsVersion = 35;  // as read from an old file
    s.SkinName = "Eos";
    s.TotalAnswered = 4321;
    s.ShowEveryTime = 0;
    s.EtymologyOption = 1;
    s.EtymologyChartType = 5;
    s.QRSpeed2 = 77;
    SaveSettings(tmp_.path(), s, ctx_);
    const auto lines = ReadTextLines(SettingsFilePath(tmp_.path(), "TJ"));
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], "801");  // the release writing it, not the version read
    EXPECT_EQ(lines[3], "50");
    EXPECT_EQ(lines[4], "60");
    EXPECT_EQ(lines[13], "");
    // FormPosition.dat holds the context's four window values, followed by the TUD's
    // EtymologyOption and EtymologyChartType, 1 and 5.
    EXPECT_EQ(ReadTextLines(tmp_ / kFormPositionFile), (std::vector<std::string>{"50", "60", "70", "80", "1", "5"}));

    TUD back;
    // The saved file carries release 801, so loading it back asks for no record repair, and
    // formatting both TUDs gives the same lines.
    const auto r = LoadSettings(tmp_.path(), back, ctx_, &dialogs_);
    EXPECT_FALSE(r.created);
    EXPECT_FALSE(r.needsRecordRepair);
    EXPECT_EQ(r.fileVersion, 801);
    EXPECT_EQ(FormatSettingsLines(back, ctx_), FormatSettingsLines(s, ctx_));
    EXPECT_EQ(back.StartDate, s.StartDate);
}

// The etymology window's values outlive a file's settings: when the window
// reports them, they are what FormPosition.dat keeps, whatever the file's TUD holds.
TEST_F(SettingsFileTest, TheEtymologyWindowsValuesWinOverTheFilesDefaults) {
    TUD s;
    DefaultSettings(s, ctx_, true);
    ASSERT_EQ(s.EtymologyChartType, 3);
    SettingsContext c = ctx_;
    c.etymologyOption = 2;
    c.etymologyChartType = 4;
    // WriteFormPositions is called here without SaveSettings, so the setting folder it writes into
    // is made first.
    fs::create_directories(tmp_ / "setting");
    WriteFormPositions(tmp_.path(), s, c);
    // The last two values are the context's 2 and 4, not the TUD's chart type of 3.
    EXPECT_EQ(ReadTextLines(tmp_ / kFormPositionFile), (std::vector<std::string>{"50", "60", "70", "80", "2", "4"}));
    const FormPositions back = ReadFormPositions(tmp_.path());
    EXPECT_EQ(back.etymologyChartType, 4);
    EXPECT_EQ(back.etymologyOption, 2);
}

TEST_F(SettingsFileTest, DamagedFileStartsOver) {
    WriteBytes(SettingsFilePath(tmp_.path(), "TJ"), "801\r\n");
    TUD s;
    s.Norm = 3;
    // Instead of throwing, LoadSettings shows one dialog, resets s to the "TJ" defaults (Norm 3
    // becomes 50), sets today's date and writes a fresh 40-line file.
    const auto r = LoadSettings(tmp_.path(), s, ctx_, &dialogs_);
    EXPECT_TRUE(r.damaged);
    // The message, then where the damaged file was kept.
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].rfind(std::string(kDamagedRecordMessage) + "\n元のファイルは「", 0), 0u);
    EXPECT_EQ(s.Norm, 50);
    EXPECT_EQ(s.StartDate, "2024/05/07");
    EXPECT_EQ(ReadTextLines(SettingsFilePath(tmp_.path(), "TJ")).size(), 40u);
}

TEST_F(SettingsFileTest, OldFileAsksForTheRecordRepair) {
    // Version 39 asks for the repair and version 40 does not, so the limit lies between them.
    WriteBytes(SettingsFilePath(tmp_.path(), "TJ"), CrLf(fileOfVersion("39")));
    TUD s;
    EXPECT_TRUE(LoadSettings(tmp_.path(), s, ctx_, &dialogs_).needsRecordRepair);
    WriteBytes(SettingsFilePath(tmp_.path(), "TJ"), CrLf(fileOfVersion("40")));
    EXPECT_FALSE(LoadSettings(tmp_.path(), s, ctx_, &dialogs_).needsRecordRepair);
}

TEST_F(SettingsFileTest, RepairMakesStuckLevelOneWordsNew) {
    // Word 1, at level 1 with NextCount 0, is the case repaired. Words 2 and 3 each differ from it
    // in NextCount or Level, and word 4 lies beyond TangoTotal.
    WordTable table;
    table.TangoTotal = 3;
    table[1].Stage = 1;
    table[1].Level = 1;
    table[1].NextCount = 0;
    table[1].AskedCount = 9;
    table[1].CountHistory = "0[1]";
    table[1].CountHistoryLength = 1;
    table[2].Level = 1;
    table[2].NextCount = 5;
    table[3].Level = 2;
    table[3].NextCount = 0;
    table[4].Level = 1;  // beyond TangoTotal: not a learning word
    RepairOldRecords(table, random_);
    // The repaired word loses its asked count and its history, and drops to level 0.
    EXPECT_EQ(table[1].AskedCount, 0);
    EXPECT_EQ(table[1].CountHistory, "");
    EXPECT_EQ(table[1].Level, 0);
    EXPECT_EQ(table[2].Level, 1);
    EXPECT_EQ(table[3].Level, 2);
    EXPECT_EQ(table[4].Level, 1);
}

TEST_F(SettingsFileTest, FormPositionsMayEndEarly) {
    // With no file yet, every field is empty.
    EXPECT_FALSE(ReadFormPositions(tmp_.path()).studyTop);
    // A file with only two values fills only the study window fields.
    WriteBytes(tmp_ / kFormPositionFile, "10\r\n20\r\n");
    const FormPositions p = ReadFormPositions(tmp_.path());
    EXPECT_EQ(p.studyTop, 10);
    EXPECT_EQ(p.studyLeft, 20);
    EXPECT_FALSE(p.etymologyTop);
    EXPECT_FALSE(p.etymologyChartType);
    // A damaged file no longer stops the program: the windows take their
    // default places (see damaged_files_test.cpp).
    WriteBytes(tmp_ / kFormPositionFile, "10\r\nx\r\n");
    EXPECT_FALSE(ReadFormPositions(tmp_.path()).studyTop);
}

}  // namespace
}  // namespace veltara
