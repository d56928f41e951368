#include "core/store/settings.h"

#include <algorithm>
#include <limits>

#include "core/platform/dialogs.h"
#include "core/platform/random.h"
#include "core/store/damaged_files.h"
#include "core/store/file_traits.h"
#include "core/store/records.h"
#include "core/store/tango.h"
#include "core/util/text_file.h"

namespace veltara {

// full also sets the values that persist across a start over (version, star, galaxy, skin, typing
// sound) and marks the settings as created in this run. Without a Random, SpecialStar is 5 and
// Galaxy 0.
void DefaultSettings(TUD& s, const SettingsContext& c, bool full) {
    if (full) {
        s.CreatedThisRun = true;
        s.SettingsVersion = c.releaseNumber;
        s.SpecialStar = 5 + (c.random ? c.random->below(5) : 0);
        s.Galaxy = c.random ? c.random->below(7) : 0;
        s.SkinName = "Athena";
        s.TypingSoundType = 1;
        s.Reserved19 = 1;
    }
    const bool phrase = IsPhraseFile(c.code);
    s.Norm = phrase ? 50 : 80;
    s.StudyRuns = 0;
    s.CorrectRate = 0;
    s.NormAchieveRate = 0;
    s.SoundVol = 900;
    s.TypingVol = 900;
    s.Speed = 700;
    s.Wait = 0;
    s.PageIndex = 0;
    s.LevelUpOnFirst = 2;
    // A start date already set is kept, so callers that start over set StartDate to today before
    // calling with full false.
    if (s.StartDate.empty()) s.StartDate = FormatDatePadded(c.today);
    s.Glimpse = 1;
    s.CaG = 500;
    s.EJ = 0;
    s.SpeechMode = 2;
    s.IdleBan = 0;
    s.PRO1 = 0;
    s.PRO2 = 1;
    s.Reserved25 = 1;
    s.CharacterTop = c.studyWindowTop + 90;
    s.CharacterLeft = c.studyWindowLeft + 630;
    s.SavedVoiceMode = "void";
    s.QRT = 1;
    s.QRSpeed1 = s.QRSpeed2 = s.QRSpeed3 = 50;
    s.QRFontName = phrase ? "Georgia" : "Papyrus";
    s.QRFontHeight = -36;
    s.TotalAnswered = 0;
    s.ShowEveryTime = 1;
    s.TopRightDisplay = 2;
}

// The date is stored moved back by kStartDateShiftDays, and RevealStartDate moves it forward
// again. Text that does not parse as a date is written unshifted inside the same prefix and
// suffix.
std::string DisguiseStartDate(std::string_view startDate) {
    auto date = ParseDateText(startDate);
    if (!date) return std::string(kStartDatePrefix) + std::string(startDate) + std::string(kStartDateSuffix);
    return std::string(kStartDatePrefix) + FormatDatePadded(AddDays(*date, -kStartDateShiftDays)) +
           std::string(kStartDateSuffix);
}

// Only the 10 characters after the prefix are parsed. A short or unparseable line gives nullopt,
// and ReadSettingsLines then keeps the StartDate it already holds.
std::optional<std::string> RevealStartDate(std::string_view line) {
    if (line.size() < kStartDatePrefix.size() + 10) return std::nullopt;
    auto date = ParseDateText(line.substr(kStartDatePrefix.size(), 10));
    if (!date) return std::nullopt;
    return FormatDatePadded(AddDays(*date, kStartDateShiftDays));
}

}  // namespace veltara

namespace veltara {
namespace fs = std::filesystem;

namespace {

// Skin names from older releases are mapped to their present counterparts; any other name passes
// through unchanged.
std::string mapSkinName(const std::string& name) {
    if (name == "Gaia") return "Hephaestus";
    if (name == "Artemis") return "Nike";
    if (name == "Mac") return "Eos";
    return name;
}

// Values with a range of their own (the preferences' sliders, the star map's
// choices) are held to it; a hand-edited 100000 must not reach the study loop.
// The preferences offer norms of 50 to 200; a smaller one only makes a short
// round, so it is kept.
int readClamped(LineReader& r, int low, int high) { return std::clamp(r.nextInt(), low, high); }

// The run statistics have no such range to fall back on: a negative count or
// a rate beyond 100 percent is damage.
int readChecked(LineReader& r, int low, int high) {
    // The line number and text are taken before nextInt consumes the line, so the error names the
    // offending line rather than the next one.
    const int line = r.nextLineNumber();
    const std::string& text = r.peek();
    const int v = r.nextInt();
    if (v < low || v > high) ThrowOutOfRange(text, r.file(), line);
    return v;
}

constexpr int kMaxInt = std::numeric_limits<int>::max();

// A value line that may be missing at the end of an older file.
bool hasValueLine(const LineReader& r) { return !r.atEnd() && r.peek() != "void" && !r.peek().empty(); }

}  // namespace

// Added to the error message when the form-position file is unreadable.
const char* const kDamagedFormPositionNote = "ウィンドウは初期の位置に表示します。";

fs::path SettingsFilePath(const fs::path& dataFolder, std::string_view code) {
    return dataFolder / "setting" / ("Setting_" + std::string(code) + ".dat");
}

// Lines are consumed strictly in sequence, so each version test must match the line order
// FormatSettingsLines writes. Returns the file's version. For example, a version 30 file reads
// PageIndex, the start date and the level-up line, then no glimpse line, and it gets CaG 500 and
// EJ 0 by default.
int ReadSettingsLines(LineReader& r, TUD& s, std::string_view code) {
    const bool phrase = IsPhraseFile(code);
    // Line 1: the version of the release that wrote the file.
    const int versionLine = r.nextLineNumber();
    const std::string& versionText = r.next();
    // A first line of "1.0" counts as version 10.
    const int v = versionText == "1.0" ? 10 : ParseStrictInt(versionText, r.file(), versionLine);
    s.SettingsVersion = v;
    s.SpecialStar = readClamped(r, 5, 9);
    s.Galaxy = readClamped(r, 0, 6);
    r.skip(2);  // the study window's position, kept in FormPosition.dat instead
    s.SkinName = mapSkinName(r.next());
    s.SoundVol = readClamped(r, 0, 2000);
    s.Norm = readClamped(r, 1, 200);
    s.Speed = readClamped(r, 200, 1200);
    s.Wait = readClamped(r, 0, 80);

    s.PageIndex = v >= 15 ? r.nextInt() : 0;
    if (v >= 20) {
        if (auto date = RevealStartDate(r.next())) s.StartDate = *date;
        const int up = r.nextInt();
        // Releases up to 45 offered only 1 and 2; their 6 meant something else.
        s.LevelUpOnFirst = v <= 45 ? 2 : (up > 2 ? 6 : std::max(up, 1));
    } else {
        s.LevelUpOnFirst = 2;
    }
    if (v >= 50) r.skip();  // reserved line 14

    s.Glimpse = 1;
    if (v >= 31) {
        const int glimpse = r.nextInt();
        // Phrase files read the glimpse line from version 31 but keep the default 1 before version
        // 39.
        if (!phrase || v >= 39) s.Glimpse = glimpse;
    }
    s.CaG = v >= 42 ? readClamped(r, 0, 1000) : 500;
    s.EJ = v >= 38 ? r.nextInt() : 0;
    if (v >= 25) {
        s.TypingSoundType = r.nextInt();
        s.Reserved19 = r.nextInt();
        s.TypingVol = readClamped(r, 0, 2000);
    } else {
        s.TypingSoundType = 1;
        s.Reserved19 = 1;
        s.TypingVol = 900;
        // Files before version 25 also have their sound volume, read earlier, put back to 900.
        s.SoundVol = 900;
    }

    if (v >= 37) {
        s.SpeechMode = r.nextInt();
    } else {
        // Before version 37, 1 to 3 become mode 2 and 4 becomes 0. Any other text leaves
        // SpeechMode as it was.
        const std::string& old = r.next();
        if (old == "1" || old == "2" || old == "3") s.SpeechMode = 2;
        else if (old == "4") s.SpeechMode = 0;
    }
    s.IdleBan = v >= 26 ? r.nextInt() : 0;
    s.PRO1 = r.nextInt();
    s.PRO2 = r.nextInt();
    s.Reserved25 = r.nextInt();
    s.CharacterTop = r.nextInt();
    s.CharacterLeft = r.nextInt();
    if (v >= 50) {
        s.StudyRuns = readChecked(r, 0, kMaxInt);
        s.CorrectRate = readChecked(r, 0, 100);
        s.NormAchieveRate = readChecked(r, 0, 100);
        s.TopRightDisplay = readClamped(r, 0, 2);
        s.SavedVoiceMode = r.next();
    } else {
        s.StudyRuns = 0;
        s.CorrectRate = 0;
        s.NormAchieveRate = 0;
        s.TopRightDisplay = 2;
        s.SavedVoiceMode = "void";
    }

    // The quick-response group.
    s.QRT = 1;
    // The defaults stand unless a version 59 file has a QRT line that is neither "void" nor empty;
    // in that case the speed and font lines that follow are not read.
    s.QRSpeed1 = s.QRSpeed2 = s.QRSpeed3 = 50;
    s.QRFontName = phrase ? "Georgia" : "Papyrus";
    s.QRFontHeight = -36;
    if (v >= 59) {
        const int qrtLine = r.nextLineNumber();
        const std::string& qrt = r.next();
        if (qrt != "void" && !qrt.empty()) {
            s.QRT = ParseStrictInt(qrt, r.file(), qrtLine);
            if (v >= 74) {
                s.QRSpeed1 = r.nextInt();
                s.QRSpeed2 = r.nextInt();
                s.QRSpeed3 = r.nextInt();
            } else {
                // Versions 59 to 73 hold five lines here that are skipped.
                r.skip(5);  // settings of the older training window
            }
            s.QRFontName = r.next();
            s.QRFontHeight = r.nextInt();
        }
    }

    // Files without the count get an estimate from the run statistics.
    s.TotalAnswered = static_cast<int>(std::min<int64_t>(
        static_cast<int64_t>(s.StudyRuns) * s.Norm * s.NormAchieveRate * s.CorrectRate / 10000, kMaxInt));
    // The estimate above is computed in 64 bits and capped at kMaxInt. For example, 10 runs × norm
    // 80 × 50 % × 90 % / 10000 = 360. A stored count replaces the estimate.
    if (v >= 60 && hasValueLine(r)) s.TotalAnswered = readChecked(r, 0, kMaxInt);
    s.ShowEveryTime = 1;
    if (v >= 62 && hasValueLine(r)) s.ShowEveryTime = r.nextInt();
    return v;
}

std::vector<std::string> FormatSettingsLines(const TUD& s, const SettingsContext& c) {
    const auto n = [](int v) { return std::to_string(v); };
    return {
        n(c.releaseNumber), n(s.SpecialStar), n(s.Galaxy), n(c.studyWindowTop), n(c.studyWindowLeft),
        s.SkinName, n(s.SoundVol), n(s.Norm), n(s.Speed), n(s.Wait),
        n(s.PageIndex), DisguiseStartDate(s.StartDate), n(s.LevelUpOnFirst), "", n(s.Glimpse),
        n(s.CaG), n(s.EJ), n(s.TypingSoundType), n(s.Reserved19), n(s.TypingVol),
        n(s.SpeechMode), n(s.IdleBan), n(s.PRO1), n(s.PRO2), n(s.Reserved25),
        n(s.CharacterTop), n(s.CharacterLeft), n(s.StudyRuns), n(s.CorrectRate), n(s.NormAchieveRate),
        n(s.TopRightDisplay), s.SavedVoiceMode, n(s.QRT), n(s.QRSpeed1), n(s.QRSpeed2),
        n(s.QRSpeed3), s.QRFontName, n(s.QRFontHeight), n(s.TotalAnswered), n(s.ShowEveryTime),
    };
}

SettingsLoad LoadSettings(const fs::path& dataFolder, TUD& s, const SettingsContext& c, Dialogs* dialogs) {
    SettingsLoad result;
    const fs::path file = SettingsFilePath(dataFolder, c.code);
    std::error_code ec;
    // A missing file gets full defaults and reports the release as its version, so it never needs
    // record repair.
    if (!fs::exists(file, ec)) {
        DefaultSettings(s, c, true);
        result.created = true;
        result.fileVersion = s.SettingsVersion;
        return result;
    }
    s.CreatedThisRun = false;
    // The settings file uses the same damage test as record files: it needs something after its
    // first line.
    if (!CheckRecordFile(file, nullptr)) {
        // The settings half of starting over; the records follow once the
        // word table holds this file.
        const auto copy = KeepBrokenCopy(file);
        if (dialogs) dialogs->error(std::string(kDamagedRecordMessage) + "\n" + BrokenCopyNote(copy));
        result.damaged = true;
        s.StartDate = FormatDatePadded(c.today);
        DefaultSettings(s, c, false);
        SaveSettings(dataFolder, s, c);
    }
    // After the damage branch this reads back the file just saved.
    try {
        LineReader reader = LineReader::FromFile(file);
        result.fileVersion = ReadSettingsLines(reader, s, c.code);
    } catch (DataFileError& e) {
        // A file cut short or holding a value no rule can use: offer the
        // defaults (the records stay as they are) rather than ending at
        // every start.
        if (!OfferReset(dialogs, e, kResetSettingsWhat)) throw;
        // The caller is told the release as the version, so record repair then depends on the
        // release number alone.
        KeepBrokenCopy(file);
        DefaultSettings(s, c, false);
        s.SettingsVersion = c.releaseNumber;
        SaveSettings(dataFolder, s, c);
        result.fileVersion = s.SettingsVersion;
    }
    // Files from version 39 or earlier flag their records for RepairOldRecords.
    result.needsRecordRepair = result.fileVersion <= 39;
    return result;
}

void SaveSettings(const fs::path& dataFolder, const TUD& s, const SettingsContext& c) {
    std::error_code ec;
    // Errors creating the folder are ignored here; the writes below proceed regardless.
    fs::create_directories(dataFolder / "setting", ec);
    WriteFormPositions(dataFolder, s, c);
    WriteTextLines(SettingsFilePath(dataFolder, c.code), FormatSettingsLines(s, c));
}

// Each word at level 1 with NextCount 0 is fully reset, which also clears its counters and draws
// new star positions.
void RepairOldRecords(WordTable& table, Random& random) {
    for (int n = 1; n <= std::min(table.TangoTotal, kWordTableCapacity); ++n) {
        TTango& t = table[n];
        if (t.Level == 1 && t.NextCount == 0) ResetWordRecord(t, false, random);
    }
}

// Up to six lines fill the optionals in order. A missing file or missing lines leave them empty.
FormPositions ReadFormPositions(const fs::path& dataFolder, Dialogs* dialogs) {
    FormPositions p;
    const fs::path file = dataFolder / kFormPositionFile;
    std::error_code ec;
    if (!fs::exists(file, ec)) return p;
    try {
        const auto lines = ReadTextLines(file);
        std::optional<int>* slots[] = {&p.studyTop, &p.studyLeft, &p.etymologyTop, &p.etymologyLeft,
                                       &p.etymologyOption, &p.etymologyChartType};
        for (size_t i = 0; i < 6 && i < lines.size(); ++i)
            *slots[i] = ParseStrictInt(lines[i], file, static_cast<int>(i + 1));
    } catch (const DataFileError& e) {
        // Window places are not worth ending over: the windows take their
        // default places and the next save writes a good file.
        if (e.kind() == DataFileError::Kind::Write) throw;
        const auto copy = KeepBrokenCopy(file);
        fs::remove(file, ec);
        if (dialogs) dialogs->error(e.headline() + "\n" + kDamagedFormPositionNote + BrokenCopyNote(copy));
        return FormPositions{};
    }
    return p;
}

// The etymology option and chart type come from the context when it has them, otherwise from the
// stored settings.
void WriteFormPositions(const fs::path& dataFolder, const TUD& s, const SettingsContext& c) {
    WriteTextLines(dataFolder / kFormPositionFile,
                   {std::to_string(c.studyWindowTop), std::to_string(c.studyWindowLeft),
                    std::to_string(c.etymologyWindowTop), std::to_string(c.etymologyWindowLeft),
                    std::to_string(c.etymologyOption.value_or(s.EtymologyOption)),
                    std::to_string(c.etymologyChartType.value_or(s.EtymologyChartType))});
}

}  // namespace veltara
