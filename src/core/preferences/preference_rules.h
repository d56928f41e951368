#pragma once
// The preferences window's rules: how each slider position maps to the value
// kept in the settings, how the window's controls are filled from the
// settings, and what pressing OK changes (the settings and what must happen
// around them: the remaining norm, the parakeet, the voice). Qt-free; the
// window only copies controls into PreferencesChoice and carries out the
// PreferencesEffects.
#include <string>
#include <vector>

namespace veltara {

struct TUD;

// One vertical slider of the window.
struct SliderMapping {
    const char* control;  // objectName of the slider
    int minimum;          // slider range
    int maximum;
    int TUD::*field;      // the setting it edits
    int offset;           // stored = offset + sign * position
    int sign;
    int defaultValue;     // the stored default (phrase files: see DefaultNorm)
};
// Speed = p + 200, Wait = 100 - p, CaG = 1000 - p, Norm = 250 - p,
// SoundVol = 2000 - p, TypingVol = 2000 - p.
const std::vector<SliderMapping>& PreferenceSliders();
const SliderMapping* FindPreferenceSlider(const std::string& control);
int StoredFromPosition(const SliderMapping& m, int position);
// The inverse, kept inside the slider's range (a hand-edited file may hold
// values no slider position gives).
int PositionFromStored(const SliderMapping& m, int stored);

// What the controls hold.
struct PreferencesChoice {
    int speedPosition = 0, waitPosition = 0, cagPosition = 0, normPosition = 0;
    int soundVolPosition = 0, typingVolPosition = 0;
    int answerDirection = 0;   // EJ: 1 word => meaning, 0 meaning => word
    int topRightDisplay = 2;   // 0 none, 1 logo, 2 picture
    bool quickResponse = true; // QRT
    int levelUpOnFirst = 2;    // 6, 2, 1; 0 = no button checked (unchanged)
    bool hideOptions = true;   // Glimpse
    int speechMode = 2;        // the checked "発音" button
    bool afterQuestion = false;  // PRO1 (its box is hidden)
    bool afterJudging = true;    // PRO2
    bool reducedActivity = false;  // IdleBan
};
PreferencesChoice PreferencesFromSettings(const TUD& settings);

// Where the study window is, for the parakeet's summoned place.
struct PreferencesContext {
    int studyWindowTop = 0;
    int studyWindowLeft = 0;
};

// What OK asks of the world around the settings, in this order: the norm
// change goes to the session (the remaining norm follows), the parakeet is
// started and its voice chosen, it is moved to its stored place and speaks a
// single space, then ShowCharacter runs with the new mode (mode 0 hides it),
// the volumes are applied and the settings written.
struct PreferencesEffects {
    int newNorm = 0;                 // StudySession::changeNorm(newNorm)
    bool clearAskedAgain = false;    // word => meaning chosen
    bool startCharacter = false;     // ShowCharacter + SelectVoice before parking
    bool parkCharacter = false;      // moved to the stored top (2000) and speaks " "
};
// OK: writes every choice into the settings except the norm, which the
// caller hands to the session with the effects.
PreferencesEffects ApplyPreferences(TUD& settings, const PreferencesChoice& choice, const PreferencesContext& context);

// The "ノルマ" page's memo, one entry a line.
const std::vector<std::string>& StudyDaysMemoLines();

// The address opened by the "音声" page's link: the first non-empty line of
// the program folder's PronunciationHelp.dat, else the bundled help page.
inline constexpr const char* kPronunciationHelpFile = "PronunciationHelp.dat";
inline constexpr const char* kPronunciationHelpPage = "site/help/pronunciation.html";
std::string PronunciationHelpAddress(const std::string& programFolder);

}  // namespace veltara
