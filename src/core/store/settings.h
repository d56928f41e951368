#pragma once
// The settings of the current learning file (TUD) and the window-position file.
//
// Each learning file has its own settings file, setting/Setting_<code>.dat in
// the data folder: 40 lines, one value each, always written in the current
// layout. Files of older releases lack the lines added later; the reader walks
// the lines in order and consumes a line only when the file's version (line 1)
// says it is there. setting/FormPosition.dat keeps where the study window and
// the etymology window were last placed, for all files together.
//
// Line 12 holds the learning start date disguised (see kStartDatePrefix): it is
// shifted back by kStartDateShiftDays and wrapped in a fixed prefix and suffix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/file_traits.h"
#include "core/util/date_time.h"

namespace veltara {

class Dialogs;
class LineReader;
class Random;
class WordTable;

// The settings record of the current learning file.
struct TUD {
    int SettingsVersion = 0;  // ReleaseNumber of the release that wrote the file ("1.0" reads as 10)
    int SpecialStar = 5;      // 5..9
    int Galaxy = 0;           // 0..6
    std::string SkinName = "Athena";
    int SoundVol = 900;       // 0..2000
    int Norm = 80;
    int Speed = 700;
    int Wait = 0;
    int PageIndex = 0;
    std::string StartDate;    // learning start date, "yyyy/mm/dd"; empty until set
    int LevelUpOnFirst = 2;   // 1, 2 or 6
    int Glimpse = 1;          // 1: typing questions allowed (typingQuestions())
    int CaG = 500;            // glimpse delay 0..1000 ("Catch a Glimpse"; glimpseDelay())
    int EJ = 0;               // 1: question direction word to meaning only (wordToMeaning())
    int TypingSoundType = 1;
    int Reserved19 = 1;       // kept and written back
    int TypingVol = 900;
    int SpeechMode = 2;       // 0 off, 1 voice only, 2 voice with character
    int IdleBan = 0;
    int PRO1 = 0;             // 1: pronounce right after the question (speakOnQuestion())
    int PRO2 = 1;             // 1: pronounce right after judging (speakAfterJudging())
    int Reserved25 = 1;       // kept and written back; the preferences window sets 0
    int CharacterTop = 0;
    int CharacterLeft = 0;
    int StudyRuns = 0;
    int CorrectRate = 0;      // percent
    int NormAchieveRate = 0;  // percent
    int TopRightDisplay = 2;  // 0 nothing, 1 logo, 2 painting
    std::string SavedVoiceMode = "void";
    int QRT = 1;              // 1: quick-response training after the norm (quickResponseAfterNorm())
    int QRSpeed1 = 50;
    int QRSpeed2 = 50;
    int QRSpeed3 = 50;
    std::string QRFontName = "Papyrus";
    int QRFontHeight = -36;
    int TotalAnswered = 0;
    int ShowEveryTime = 1;    // 1: the status window after every norm (statusAfterNorm())

    // The fields keep the names the settings file and the other windows know;
    // rules read them through these.
    bool typingQuestions() const { return Glimpse == 1; }
    int glimpseDelay() const { return CaG; }
    bool wordToMeaning() const { return EJ == 1; }
    bool speakOnQuestion() const { return PRO1 == 1; }
    bool speakAfterJudging() const { return PRO2 == 1; }
    bool quickResponseAfterNorm() const { return QRT == 1; }
    bool statusAfterNorm() const { return ShowEveryTime == 1; }

    // Not stored in the settings file.
    std::string UserDirectory;  // the data folder, with a trailing "/"
    int EtymologyOption = 0;    // FormPosition.dat line 5, kept unchanged
    int EtymologyChartType = 3; // FormPosition.dat line 6
    bool CreatedThisRun = false;  // set by DefaultSettings(full=true)
};

// What the settings need to know about the file and the program around them.
struct SettingsContext {
    std::string code;          // learning-file code of the current file
    int releaseNumber = 0;     // the catalogue's ReleaseNumber
    Date today;                // the program's today
    int studyWindowTop = 0;    // current position of the study window
    int studyWindowLeft = 0;
    Random* random = nullptr;  // for the per-file random choices of a new file
    int etymologyWindowTop = 0;  // current position of the etymology window
    int etymologyWindowLeft = 0;
    // The etymology window's own values when it has them; they outlive the
    // TUD of one file, which starts from the defaults at every file.
    std::optional<int> etymologyOption, etymologyChartType;
};

// Phrase files (IsPhraseFile, store/file_traits.h) have their own defaults
// for the norm and the font.

// Puts settings into their defaults. full: no settings file exists yet (also
// draws SpecialStar and Galaxy, sets the skin and the version and marks the
// settings as created in this run). The study window's per-run state (remaining
// norm, repeat flag, correct count) is the caller's to reset.
void DefaultSettings(TUD& settings, const SettingsContext& context, bool full);

// The disguised start-date line and its reading. Reading gives nullopt when the
// line does not hold a disguised date.
inline constexpr std::string_view kStartDatePrefix = "VxLtArA-sTaRt:";  // 14 characters
inline constexpr std::string_view kStartDateSuffix = ":eNd";
inline constexpr int kStartDateShiftDays = 4321;
std::string DisguiseStartDate(std::string_view startDate);
std::optional<std::string> RevealStartDate(std::string_view line);

inline constexpr const char* kFormPositionFile = "setting/FormPosition.dat";
std::filesystem::path SettingsFilePath(const std::filesystem::path& dataFolder, std::string_view code);

// What LoadSettings found.
struct SettingsLoad {
    bool created = false;   // no file: defaults were set (DefaultSettings(true))
    bool damaged = false;   // the damage test failed: records and settings started over
    int fileVersion = 0;    // the version read from line 1
    // The file came from a release whose records may hold stage-1 words at
    // level 1 without a due count; RepairOldRecords fixes them once the
    // learning file is loaded.
    bool needsRecordRepair = false;
};

// Reads the settings lines of a file of any version into settings (the
// version gates of each line). code selects the phrase-file rules. Throws
// DataFileError for a non-number or a file shorter than its version promises.
int ReadSettingsLines(LineReader& reader, TUD& settings, std::string_view code);
// The 40 lines of the current layout.
std::vector<std::string> FormatSettingsLines(const TUD& settings, const SettingsContext& context);

// Reads the current file's settings, or creates defaults. A damaged file
// (the record damage test) shows kDamagedRecordMessage, puts the settings into
// their defaults and writes them; the caller then starts the records over with
// ResetRecords once the word table holds the file (SettingsLoad::damaged), and
// likewise runs RepairOldRecords when SettingsLoad::needsRecordRepair.
SettingsLoad LoadSettings(const std::filesystem::path& dataFolder, TUD& settings, const SettingsContext& context,
                          Dialogs* dialogs);
// Writes FormPosition.dat and the current file's settings file. Line 1 is the
// context's release number; TUD::PageIndex must hold the study window's
// active page.
void SaveSettings(const std::filesystem::path& dataFolder, const TUD& settings, const SettingsContext& context);

// Stage-1 words at level 1 with NextCount 0 (left so by releases up to 39)
// become new words.
void RepairOldRecords(WordTable& table, Random& random);

// FormPosition.dat. Missing lines are absent values (the windows then use
// their own defaults).
struct FormPositions {
    std::optional<int> studyTop, studyLeft;
    std::optional<int> etymologyTop, etymologyLeft;
    std::optional<int> etymologyOption, etymologyChartType;
};
// A damaged file (junk, a folder in its place) is kept aside and removed, with
// a message when dialogs is given; the windows then take their default places.
FormPositions ReadFormPositions(const std::filesystem::path& dataFolder, Dialogs* dialogs = nullptr);
extern const char* const kDamagedFormPositionNote;
void WriteFormPositions(const std::filesystem::path& dataFolder, const TUD& settings, const SettingsContext& context);

}  // namespace veltara
