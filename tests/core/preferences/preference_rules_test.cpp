/*
 * Checks the preference rules against the settings record: each slider maps a position to a stored
 * value and back, a choice read from the settings and applied unchanged rewrites nothing, each
 * control lands in its own field, the speech-mode buttons start, park or place the character, the
 * study-days memo has its fixed lines, and the pronunciation help address falls back to a bundled
 * page. Most tests build a PreferencesChoice with PreferencesFromSettings, change some fields,
 * call ApplyPreferences, and then read both the changed TUD and the PreferencesEffects it returns.
 */
#include "core/preferences/preference_rules.h"

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "core/store/settings.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

// Each slider: a position, the value it stores, and the default's position.
TEST(PreferenceSliders, PositionAndStoredValueMapBothWays) {
    // Position and stored form one pair that must convert in both directions; defaultStored is the
    // slider's default value, and defaultPosition is where PositionFromStored places that default.
    const struct {
        const char* control;
        int position, stored;
        int defaultStored, defaultPosition;
    } rows[] = {
        {"sTrackBar_Speed", 0, 200, 700, 500},
        {"sTrackBar_Speed", 1000, 1200, 700, 500},
        {"sTrackBar_Wait", 20, 80, 0, 100},
        {"sTrackBar_Wait", 100, 0, 0, 100},
        {"sTrackBar_CaG", 0, 1000, 500, 500},
        {"sTrackBar_CaG", 1000, 0, 500, 500},
        {"sTrackBar_norm", 50, 200, 80, 170},
        {"sTrackBar_norm", 200, 50, 80, 170},
        {"sTrackBar_SoundVol", 0, 2000, 900, 1100},
        {"sTrackBar_TypingVol", 2000, 0, 900, 1100},
    };
    // The rows fit one straight line per slider: Speed stores position + 200 (0 gives 200, and the
    // default 700 sits at 500), norm stores 250 − position (50 gives 200, and the default 80 sits
    // at 170), and both volumes store 2000 − position.
    for (const auto& r : rows) {
        const SliderMapping* m = FindPreferenceSlider(r.control);
        ASSERT_NE(m, nullptr) << r.control;
        EXPECT_EQ(StoredFromPosition(*m, r.position), r.stored) << r.control;
        EXPECT_EQ(PositionFromStored(*m, r.stored), r.position) << r.control;
        EXPECT_EQ(m->defaultValue, r.defaultStored) << r.control;
        EXPECT_EQ(PositionFromStored(*m, r.defaultStored), r.defaultPosition) << r.control;
        // The defaults of the settings record are the slider defaults.
        EXPECT_EQ(TUD{}.*(m->field), r.defaultStored) << r.control;
    }
    // A value no position gives stays inside the slider.
    EXPECT_EQ(PositionFromStored(*FindPreferenceSlider("sTrackBar_norm"), 400), 50);
    // For norm, 400 would need position −150, so it is held at the lowest row position 50. For
    // Wait, which stores 100 − position, 95 would need position 5, so it is held at 20.
    EXPECT_EQ(PositionFromStored(*FindPreferenceSlider("sTrackBar_Wait"), 95), 20);
}

// Norm 120 gives normPosition 130 because norm stores 250 − position. The unchanged choice must
// still report newNorm 120 and clearAskedAgain, and every formatted settings line must stay equal.
TEST(PreferenceChoice, FilledFromSettingsAndWrittenBackUnchanged) {
    TUD s;
    s.EJ = 1;
    s.TopRightDisplay = 1;
    s.QRT = 0;
    s.LevelUpOnFirst = 6;
    s.Glimpse = 0;
    s.SpeechMode = 2;
    s.IdleBan = 1;
    s.PRO2 = 0;
    s.Norm = 120;
    const PreferencesChoice c = PreferencesFromSettings(s);
    EXPECT_EQ(c.normPosition, 130);
    EXPECT_EQ(c.answerDirection, 1);
    EXPECT_EQ(c.topRightDisplay, 1);
    EXPECT_FALSE(c.quickResponse);
    EXPECT_EQ(c.levelUpOnFirst, 6);
    EXPECT_FALSE(c.hideOptions);
    TUD after = s;
    const PreferencesEffects e = ApplyPreferences(after, c, {100, 200});
    EXPECT_EQ(e.newNorm, 120);
    EXPECT_TRUE(e.clearAskedAgain);
    EXPECT_EQ(FormatSettingsLines(after, {}), FormatSettingsLines(s, {}));
}

// Each position is traced through its slider: speed 100 gives 300, wait 40 gives 60, CaG 900 gives
// 100, sound volume 2000 gives 0 and typing volume 500 gives 1500. The norm position 150 yields
// 100, but only in the effects.
TEST(PreferenceChoice, EveryControlReachesItsSetting) {
    TUD s;
    PreferencesChoice c = PreferencesFromSettings(s);
    c.speedPosition = 100;
    c.waitPosition = 40;
    c.cagPosition = 900;
    c.normPosition = 150;
    c.soundVolPosition = 2000;
    c.typingVolPosition = 500;
    c.answerDirection = 0;
    c.topRightDisplay = 0;
    c.quickResponse = false;
    c.levelUpOnFirst = 0;  // no button checked: unchanged
    c.hideOptions = false;
    c.afterJudging = false;
    const PreferencesEffects e = ApplyPreferences(s, c, {});
    EXPECT_EQ(s.Speed, 300);
    EXPECT_EQ(s.Wait, 60);
    EXPECT_EQ(s.CaG, 100);
    EXPECT_EQ(e.newNorm, 100);
    EXPECT_EQ(s.Norm, 80);  // the session changes it, with the remaining norm
    EXPECT_EQ(s.SoundVol, 0);
    EXPECT_EQ(s.TypingVol, 1500);
    EXPECT_EQ(s.EJ, 0);
    EXPECT_FALSE(e.clearAskedAgain);
    EXPECT_EQ(s.TopRightDisplay, 0);
    EXPECT_EQ(s.QRT, 0);
    EXPECT_EQ(s.LevelUpOnFirst, 2);
    EXPECT_EQ(s.Glimpse, 0);
    EXPECT_EQ(s.PRO2, 0);
}

// The "発音" buttons: from each mode to each choice.
TEST(PreferenceChoice, SpeechModeSummonsOrParksTheParakeet) {
    // Each row gives the old mode, the button chosen and the reduced-activity box, followed by the
    // expected mode, the two effects, the character's top and left, and IdleBan.
    const struct {
        int oldMode, chosen;
        bool idleBox;
        int mode;
        bool start, park;
        int top, left, idleBan;
    } rows[] = {
        {2, 0, false, 0, false, false, 555, 666, 0},
        {0, 1, false, 1, true, true, 2000, 666, 1},   // started, parked, reduced activity on
        {2, 1, false, 1, false, true, 2000, 666, 1},
        {0, 2, false, 2, false, false, 190, 930, 0},  // summoned beside the study window
        {1, 2, true, 2, false, false, 190, 930, 1},
        {2, 2, false, 2, false, false, 555, 666, 0},  // already there: keeps its place
    };
    // In these rows, choosing mode 1 parks the character at top 2000 and sets IdleBan to 1, and
    // only a change from mode 0 also starts it. Choosing 2 from another mode places the character
    // at 190, 930 and copies the box into IdleBan.
    for (const auto& r : rows) {
        TUD s;
        s.SpeechMode = r.oldMode;
        s.CharacterTop = 555;
        s.CharacterLeft = 666;
        PreferencesChoice c = PreferencesFromSettings(s);
        c.speechMode = r.chosen;
        c.reducedActivity = r.idleBox;
        const PreferencesEffects e = ApplyPreferences(s, c, {100, 300});
        const std::string row = std::to_string(r.oldMode) + "->" + std::to_string(r.chosen);
        EXPECT_EQ(s.SpeechMode, r.mode) << row;
        EXPECT_EQ(e.startCharacter, r.start) << row;
        EXPECT_EQ(e.parkCharacter, r.park) << row;
        EXPECT_EQ(s.CharacterTop, r.top) << row;
        EXPECT_EQ(s.CharacterLeft, r.left) << row;
        EXPECT_EQ(s.IdleBan, r.idleBan) << row;
    }
}

// The count adds one for each line holding any of the five day figures, so 5 means each level's
// line is present once, provided no line holds two.
TEST(PreferenceMemo, StudyDaysTableHasTheFiveLevels) {
    const auto& lines = StudyDaysMemoLines();
    EXPECT_EQ(lines.front(), " 【 学習日数の目安 （3000 語の学習ファイルの場合）】");
    int days = 0;
    for (const auto& l : lines)
        for (const char* d : {"⇒ 470 日", "⇒ 490 日", "⇒ 570 日", "⇒ 730 日", "⇒ 970 日"})
            if (l.find(d) != std::string::npos) ++days;
    EXPECT_EQ(days, 5);
    EXPECT_EQ(lines.back(), " 　　（デフォルトの設定で、ノルマ 100 問、正答率 70% とした場合の結果）");
}

TEST(PronunciationHelp, AddressIsASettingWithTheBundledPageAsDefault) {
    testing::TempFolder folder;
    EXPECT_EQ(PronunciationHelpAddress(folder.path().string()),
              "file://" + (folder.path() / "site/help/pronunciation.html").string());
    testing::WriteBytes(folder / kPronunciationHelpFile, "\r\n  https://example.org/faq/voice.html \r\n");
    EXPECT_EQ(PronunciationHelpAddress(folder.path().string()), "https://example.org/faq/voice.html");
}

}  // namespace
}  // namespace veltara
