/*
 * Converts between slider positions and stored settings through one table of offset and sign rows.
 * PreferencesFromSettings fills the window's choice from the settings. ApplyPreferences writes the
 * choice back and returns what the caller must still do; the norm travels only in those effects,
 * never into the settings. The memo lines and the help address are independent helpers for two of
 * the window's pages.
 */
#include "core/preferences/preference_rules.h"

#include <algorithm>
#include <filesystem>

#include "core/store/settings.h"
#include "core/util/text_file.h"

namespace veltara {

const std::vector<SliderMapping>& PreferenceSliders() {
    // Each row is control, slider range, edited field, offset, sign and stored default; for
    // example Wait at position 30 stores 100 - 30 = 70, and the Speed default 700 sits at position
    // 500.
    static const std::vector<SliderMapping> sliders = {
        {"sTrackBar_Speed", 0, 1000, &TUD::Speed, 200, +1, 700},
        {"sTrackBar_Wait", 20, 100, &TUD::Wait, 100, -1, 0},
        {"sTrackBar_CaG", 0, 1000, &TUD::CaG, 1000, -1, 500},
        {"sTrackBar_norm", 50, 200, &TUD::Norm, 250, -1, 80},
        {"sTrackBar_SoundVol", 0, 2000, &TUD::SoundVol, 2000, -1, 900},
        {"sTrackBar_TypingVol", 0, 2000, &TUD::TypingVol, 2000, -1, 900},
    };
    return sliders;
}

const SliderMapping* FindPreferenceSlider(const std::string& control) {
    for (const auto& m : PreferenceSliders())
        if (control == m.control) return &m;
    return nullptr;
}

// Norm at position 170 stores 250 - 170 = 80, its default.
int StoredFromPosition(const SliderMapping& m, int position) { return m.offset + m.sign * position; }

int PositionFromStored(const SliderMapping& m, int stored) {
    // Because sign is +1 or -1, multiplying by it undoes the conversion; a hand-edited Norm of 300
    // gives -(300 - 250) = -50, clamped to 50, which writes back as 200.
    return std::clamp(m.sign * (stored - m.offset), m.minimum, m.maximum);
}

namespace {
int position(const TUD& s, const char* control) {
    // The control name must be one of the table's six names, since the lookup's result is
    // dereferenced directly.
    const SliderMapping& m = *FindPreferenceSlider(control);
    return PositionFromStored(m, s.*m.field);
}
}  // namespace

PreferencesChoice PreferencesFromSettings(const TUD& s) {
    PreferencesChoice c;
    c.speedPosition = position(s, "sTrackBar_Speed");
    c.waitPosition = position(s, "sTrackBar_Wait");
    c.cagPosition = position(s, "sTrackBar_CaG");
    c.normPosition = position(s, "sTrackBar_norm");
    c.soundVolPosition = position(s, "sTrackBar_SoundVol");
    c.typingVolPosition = position(s, "sTrackBar_TypingVol");
    // Any stored EJ other than 1 shows as meaning => word.
    c.answerDirection = s.EJ == 1 ? 1 : 0;
    c.topRightDisplay = std::clamp(s.TopRightDisplay, 0, 2);
    c.quickResponse = s.QRT == 1;
    // A value no radio button stands for becomes 0, so no button is checked and ApplyPreferences
    // leaves LevelUpOnFirst as stored.
    c.levelUpOnFirst = (s.LevelUpOnFirst == 6 || s.LevelUpOnFirst == 2 || s.LevelUpOnFirst == 1) ? s.LevelUpOnFirst : 0;
    c.hideOptions = s.Glimpse == 1;
    c.speechMode = std::clamp(s.SpeechMode, 0, 2);
    c.afterQuestion = s.PRO1 == 1;
    c.afterJudging = s.PRO2 == 1;
    c.reducedActivity = s.IdleBan == 1;
    return c;
}

PreferencesEffects ApplyPreferences(TUD& s, const PreferencesChoice& c, const PreferencesContext& context) {
    PreferencesEffects e;
    auto take = [&](const char* control, int p) {
        const SliderMapping& m = *FindPreferenceSlider(control);
        // The position is clamped to the slider's range before conversion, so every stored value
        // is one a slider can produce.
        s.*m.field = StoredFromPosition(m, std::clamp(p, m.minimum, m.maximum));
    };
    take("sTrackBar_CaG", c.cagPosition);
    take("sTrackBar_SoundVol", c.soundVolPosition);
    take("sTrackBar_TypingVol", c.typingVolPosition);
    take("sTrackBar_Speed", c.speedPosition);
    take("sTrackBar_Wait", c.waitPosition);
    const SliderMapping& norm = *FindPreferenceSlider("sTrackBar_norm");
    // Norm is converted the same way but only returned; the caller passes it to the session so the
    // remaining norm is recalculated.
    e.newNorm = StoredFromPosition(norm, std::clamp(c.normPosition, norm.minimum, norm.maximum));

    if (c.levelUpOnFirst == 1 || c.levelUpOnFirst == 2 || c.levelUpOnFirst == 6) s.LevelUpOnFirst = c.levelUpOnFirst;
    s.Glimpse = c.hideOptions ? 1 : 0;
    s.EJ = c.answerDirection == 1 ? 1 : 0;
    e.clearAskedAgain = s.EJ == 1;
    s.QRT = c.quickResponse ? 1 : 0;

    bool reduced = c.reducedActivity;
    switch (c.speechMode) {
        case 0:
            s.SpeechMode = 0;
            break;
        // startCharacter is set only when coming from mode 0; parking at top 2000 and forcing
        // reduced activity happen on every choice of mode 1.
        case 1:
            // Voice only: the parakeet is loaded but waits below the screen.
            if (s.SpeechMode == 0) {
                s.SpeechMode = 1;
                e.startCharacter = true;
            }
            s.SpeechMode = 1;
            s.CharacterTop = 2000;
            e.parkCharacter = true;
            reduced = true;
            break;
        // Every speechMode other than 0 and 1 is treated as 2. Example: a study window at top 100,
        // left 50 places the character at top 190, left 680.
        default:
            // Summoned from off or voice-only: it comes beside the study window;
            // already on screen it stays where the learner put it.
            if (s.SpeechMode == 0 || s.SpeechMode == 1) {
                s.CharacterTop = context.studyWindowTop + 90;
                s.CharacterLeft = context.studyWindowLeft + 630;
            }
            s.SpeechMode = 2;
            break;
    }
    // Mode 1 always ends with IdleBan 1, whatever the check box said.
    s.IdleBan = (reduced || s.SpeechMode == 1) ? 1 : 0;
    s.PRO1 = c.afterQuestion ? 1 : 0;
    s.PRO2 = c.afterJudging ? 1 : 0;
    s.TopRightDisplay = std::clamp(c.topRightDisplay, 0, 2);
    return e;
}

const std::vector<std::string>& StudyDaysMemoLines() {
    static const std::vector<std::string> lines = {
        " 【 学習日数の目安 （3000 語の学習ファイルの場合）】",
        "",
        " 　・ 90% 以上の語が習熟レベル 6 以上になるまでに  ⇒ 470 日",
        " 　・ 90% 以上の語が習熟レベル 7 以上になるまでに  ⇒ 490 日",
        " 　・ 90% 以上の語が習熟レベル 8 以上になるまでに  ⇒ 570 日",
        " 　・ 90% 以上の語が習熟レベル 9 以上になるまでに  ⇒ 730 日",
        " 　・ 90% 以上の語が習熟レベル 10 以上になるまでに  ⇒ 970 日",
        "",
        "　※ 数値は PC によるシミュレーション結果です",
        " 　　（デフォルトの設定で、ノルマ 100 問、正答率 70% とした場合の結果）",
    };
    return lines;
}

// Each line is trimmed of spaces and tabs at both ends; an unreadable file or one with only blank
// lines falls back to the bundled page.
std::string PronunciationHelpAddress(const std::string& programFolder) {
    const std::filesystem::path folder(programFolder);
    if (auto bytes = ReadFileBytes(folder / kPronunciationHelpFile)) {
        for (const std::string& line : SplitLines(BytesToText(*bytes))) {
            std::string address = line;
            while (!address.empty() && (address.back() == ' ' || address.back() == '\t')) address.pop_back();
            while (!address.empty() && (address.front() == ' ' || address.front() == '\t')) address.erase(0, 1);
            if (!address.empty()) return address;
        }
    }
    return "file://" + (folder / kPronunciationHelpPage).lexically_normal().string();
}

}  // namespace veltara
