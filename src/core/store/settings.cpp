#include "store/settings.h"

#include "platform/random.h"

namespace veltara {

bool IsPhraseCode(std::string_view code) { return code == "TJ" || code == "DJ"; }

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
    const bool phrase = IsPhraseCode(c.code);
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

std::string DisguiseStartDate(std::string_view startDate) {
    auto date = ParseDateText(startDate);
    if (!date) return std::string(kStartDatePrefix) + std::string(startDate) + std::string(kStartDateSuffix);
    return std::string(kStartDatePrefix) + FormatDatePadded(AddDays(*date, -kStartDateShiftDays)) +
           std::string(kStartDateSuffix);
}

std::optional<std::string> RevealStartDate(std::string_view line) {
    if (line.size() < kStartDatePrefix.size() + 10) return std::nullopt;
    auto date = ParseDateText(line.substr(kStartDatePrefix.size(), 10));
    if (!date) return std::nullopt;
    return FormatDatePadded(AddDays(*date, kStartDateShiftDays));
}

}  // namespace veltara
