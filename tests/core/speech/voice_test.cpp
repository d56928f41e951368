/*
 * Checks how a voice is chosen and prepared. VoiceSelector starts from a saved mode; select then
 * takes a learning file number and an optional preference mode and settles on a row of VoiceTable
 * giving mode, pitch, speed and language. EspeakVoiceFor turns that row into an espeak language,
 * variant, pitch and rate. The file also covers file code numbers, SpeechForm's cleanup of text
 * before speaking, the installed engine list, and that missing espeak data is reported rather than
 * ending the process.
 */
#include <gtest/gtest.h>

#include "core/speech/engine_list.h"
#include "core/speech/speech_form.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"

namespace veltara {
namespace {

TEST(VoiceTable, DefaultModePerLearningFile) {
    struct Case { int file; const char* mode; int pitch, speed, language; const char* espeak; };
    const Case cases[] = {
        {6, "{CA141FD0-AC7F-11D1-97A3-006008273002}", 135, 150, 1033, "en-us"},
        {8, "{7EF71700-A92D-11D1-B17B-0020AFED142E}", 165, 170, 1040, "it"},
        {9, "{0879A4E0-A92C-11D1-B17B-0020AFED142E}", 159, 156, 1036, "fr"},
        {10, "{3A1FB760-A92B-11D1-B17B-0020AFED142E}", 160, 131, 1031, "de"},
        {11, "{06377F80-D48E-11D1-B17B-0020AFED142E}", 158, 128, 1049, "ru"},
        {12, "{2CE326E0-A935-11D1-B17B-0020AFED142E}", 178, 136, 3082, "es"},
        {13, "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", 190, 129, 1046, "pt-br"},
        {32, "{CA141FD0-AC7F-11D1-97A3-006008273002}", 135, 150, 1033, "en-us"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VoiceSelector s;
        // "void" as the saved mode makes select fall back to the file's default row. File 32 gets
        // the same English row as file 6.
        s.startFile("void");
        s.select(c.file);
        const VoiceSpec v = s.voiceSpec();
        EXPECT_EQ(v.mode, c.mode);
        EXPECT_EQ(v.pitch, c.pitch);
        EXPECT_EQ(v.speed, c.speed);
        EXPECT_EQ(v.language, c.language);
        // The table language maps to an espeak language name, for example 1033 to en-us.
        EXPECT_EQ(EspeakVoiceFor(v).language, c.espeak);
    }
}

TEST(VoiceTable, SavedModeWinsAndIsMatchedInUpperCase) {
    VoiceSelector s;
    s.startFile("{227a0e41-a92a-11d1-b17b-0020afed142e}");
    s.select(6);
    // The lowercase saved mode is matched in upper case, and its row replaces file 6's default.
    EXPECT_EQ(s.chosenMode, "{227A0E41-A92A-11D1-B17B-0020AFED142E}");
    EXPECT_EQ(s.pitch, 85);
    EXPECT_EQ(s.speed, 180);
    EXPECT_EQ(s.language, 2057);
    // The preferences' choice wins over the chosen mode.
    s.select(6, "{12E0B721-A936-11D1-B17B-0020AFED142E}");
    EXPECT_EQ(s.language, 1042);
    EXPECT_EQ(s.pitch, 105);
}

TEST(VoiceTable, UnknownModeChangesNothing) {
    VoiceSelector fresh;
    fresh.startFile("{00000000-0000-0000-0000-000000000000}");
    fresh.select(8);
    EXPECT_EQ(fresh.chosenMode, "{00000000-0000-0000-0000-000000000000}");
    // A mode the table does not hold is kept as chosen but applies no row, so pitch and speed stay
    // at the fallbacks and the language stays 0.
    EXPECT_EQ(fresh.voiceSpec().pitch, kFallbackPitch);  // no row applied yet
    EXPECT_EQ(fresh.voiceSpec().speed, kFallbackSpeed);
    EXPECT_EQ(fresh.language, 0);

    VoiceSelector s;
    s.startFile("void");
    s.select(9);
    // A preference the table does not hold leaves the previous row in place.
    s.select(9, "{NOT-A-MODE}");
    EXPECT_EQ(s.chosenMode, "{0879A4E0-A92C-11D1-B17B-0020AFED142E}");
    EXPECT_EQ(s.pitch, 159);
    EXPECT_EQ(s.language, 1036);
}

TEST(VoiceTable, EveryModeHasAnEspeakVoiceAndTheTwoOfALanguageDiffer) {
    for (const auto& row : VoiceTable()) {
        // Every row must find itself again by its mode and give a non-empty espeak language, an
        // engine pitch from 0 to 100, and a rate equal to the table speed.
        const auto a = EspeakVoiceFor(*LookUpVoiceMode(row.mode));
        EXPECT_FALSE(EspeakLanguageOf(row.language).empty()) << row.mode;
        EXPECT_GE(a.pitch, 0);
        EXPECT_LE(a.pitch, 100);
        EXPECT_EQ(a.rate, row.speed);
        for (const auto& other : VoiceTable()) {
            if (other.language != row.language || std::string(other.mode) == row.mode) continue;
            const auto b = EspeakVoiceFor(*LookUpVoiceMode(other.mode));
            // Two modes of the same language must sound different, through the variant or the
            // pitch.
            EXPECT_TRUE(a.variant != b.variant || a.pitch != b.pitch) << row.mode << " " << other.mode;
            // Within one kind of variant a higher table pitch never becomes a lower engine pitch.
            if (row.pitch > other.pitch && a.variant[0] == b.variant[0]) {
                EXPECT_GE(a.pitch, b.pitch);
            }
        }
    }
}

TEST(VoiceTable, LearningFileNumbers) {
    EXPECT_EQ(LearningFileNumber("ETB"), 1);
    EXPECT_EQ(LearningFileNumber("TT"), 6);
    EXPECT_EQ(LearningFileNumber("IT"), 8);
    EXPECT_EQ(LearningFileNumber("DJ"), 28);
    EXPECT_EQ(LearningFileNumber("U1"), 32);
    EXPECT_EQ(LearningFileNumber("U18"), 49);
    // Unknown codes give 0. U1 is 32 and U18 is 49.
    EXPECT_EQ(LearningFileNumber("XX"), 0);
}

TEST(SpeechForm, PreparesTextsForTheVoice) {
    struct Case { const char* text; const char* code; const char* spoken; };
    // The cases show the rules. Single capitals are quoted in some positions, and ～ and @ are
    // dropped together with their space. A _x suffix and a trailing digit are removed,
    // parenthesised text goes, and a slash keeps the first choice. Square brackets lose their
    // brackets only for TJ, and U3 keeps the digit.
    const Case cases[] = {
        {"A of B", "TT", "\"A\" of \"B\""},
        {"SPA B", "TT", "SP\"A\" \"B\""},
        {"take ～ off", "TT", "take off"},
        {"take @ off", "TT", "take off"},
        {"look after ～", "TT", "look after"},
        {"run_x", "TT", "run"},
        {"bank2", "TT", "bank"},
        {"take a look (at)", "TT", "take a look"},
        {"take (a) look", "TT", "take look"},
        {"colour/color me", "TT", "colour me"},
        {"[in] spite of", "TJ", "in spite of"},
        {"[in] spite of", "TT", "[in] spite of"},
        {"C and C", "TT", "\"C\" and C"},
        {"ABC", "TT", "ABC"},
        {"bank2", "U3", "bank2"},
        {"Good job today!", "TT", "Good job today!"},
        {"", "TT", ""},
        {"～", "TT", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeechForm(c.text, c.code), c.spoken) << c.text;
}

}  // namespace
}  // namespace veltara

namespace veltara {
namespace {

TEST(EngineList, OffersEveryModeWhoseVoiceIsInstalledByItsIdentifier) {
    const auto modes = InstalledEngineModes();
    // The build machines carry espeak-ng-data, which has all eleven languages.
    ASSERT_EQ(modes.size(), VoiceTable().size());
    EXPECT_EQ(modes[2].mode, "{CA141FD0-AC7F-11D1-97A3-006008273002}");
    // Index 2 must be the US English mode, with a display name that names the language.
    EXPECT_NE(modes[2].name.find("English (US)"), std::string::npos);
    for (const auto& m : modes) EXPECT_TRUE(LookUpVoiceMode(m.mode).has_value()) << m.mode;
    EXPECT_EQ(VoicePackageEntries().size(), 10u);
}

}  // namespace
}  // namespace veltara

#include <cstdlib>
#include <filesystem>

#include "core/speech/espeak_synth.h"
#include "core/speech/speech_service.h"

namespace veltara {
namespace {

// Without its data libespeak-ng would end the whole program (exit code 1, no
// message). The engine must report the failure instead, so the trainer can
// tell the learner and go on silent. Runs in a fresh process: the engine is
// started once per process.
TEST(EspeakSynthDeathTest, MissingVoiceDataIsReportedNotFatal) {
    // The threadsafe style runs the death test by re-executing the test binary, so the child
    // starts with no engine already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "veltara-no-espeak-data";
    std::filesystem::create_directories(empty);
    // The child exits with 42 only when the engine is not available, the components check for file
    // 6 fails and synthesis gives no samples. Any other outcome exits with 3. _Exit ends the child
    // at once, without running exit handlers.
    EXPECT_EXIT(
        {
            setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
            const bool started = EspeakSynth::available();
            const bool present = SpeechComponentsPresent(6);
            const bool samples = !EspeakSynth::synthesise("hello", EspeakVoice{}).samples.empty();
            std::_Exit(!started && !present && !samples ? 42 : 3);
        },
        ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace veltara
