// The session commands the study window's menus use to change the open
// file's settings.
#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/speech/typing_sound_menu.h"
#include "core/study/study_session.h"
#include "study_fakes.h"

namespace veltara {
namespace {

using namespace veltara::testing;

// Beyond recording sound names, it counts how many times the sound bank is loaded.
class CountingSound final : public SoundOutput {
public:
    void playSound(const std::string& name) override { played.push_back(name); }
    void loadSounds() override { ++loads; }
    std::vector<std::string> played;
    int loads = 0;
};

// SetUp writes a 40-word program folder and a first-run data folder before each test.
class StudySessionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeStudyFolders(program(), data(), 40); }
    fs::path program() const { return tmp_.path() / "prog"; }
    fs::path data() const { return tmp_.path() / "data"; }

    // Every call builds and starts a new session on the same folders and fakes, so settings saved
    // by an earlier session are read back.
    std::unique_ptr<StudySession> startSession() {
        auto s = std::make_unique<StudySession>(
            FakeStudyEnvironment(program(), data(), clock_, random_, dialogs_, sound_, view_));
        s->start();
        return s;
    }

    TempFolder tmp_;
    FakeClock clock_;
    SeededRandom random_{7};
    FakeDialogs dialogs_;
    CountingSound sound_;
    RecordingView view_;
};

TEST_F(StudySessionCommandsTest, ASkinChosenInTheMenuIsSavedWithTheFile) {
    auto s = startSession();
    ASSERT_TRUE(s->flags().waitingForStart);
    ASSERT_NE(s->settings().SkinName, "Hephaestus");
    s->setSkinName("Hephaestus");
    EXPECT_EQ(s->settings().SkinName, "Hephaestus");
    s->saveSettings();
    // The first session is destroyed before a second one opens the same files.
    s.reset();
    // The next opening of the file reads it back.
    EXPECT_EQ(startSession()->settings().SkinName, "Hephaestus");
}

TEST_F(StudySessionCommandsTest, ATypingSoundChosenInTheMenuIsStoredAndTheBankReloaded) {
    auto s = startSession();
    ASSERT_TRUE(s->flags().waitingForStart);
    // Clearing the list first leaves only the sounds played by chooseTypingSound, which here is a
    // single "SKIN".
    sound_.played.clear();
    const int loadsBefore = sound_.loads;
    // The chosen type is returned and stored in the settings, and the bank is loaded once more
    // than before.
    EXPECT_EQ(s->chooseTypingSound(12), 12);
    EXPECT_EQ(s->settings().TypingSoundType, 12);
    EXPECT_EQ(sound_.played, (std::vector<std::string>{"SKIN"}));
    EXPECT_EQ(sound_.loads, loadsBefore + 1);
    EXPECT_TRUE(dialogs_.infos.empty());  // no old release in this program folder
}

}  // namespace
}  // namespace veltara
