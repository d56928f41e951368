// The flags other windows consult are read off the phase and the open file:
// one row per moment of a run.
#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/study/study_session.h"
#include "study_fakes.h"

namespace veltara {
namespace {

using namespace veltara::testing;

struct Moment {
    const char* name;
    StudyPhase phase;
    // opening, waitingForStart, answerPending, quitting, fileEnded, finished
    std::array<bool, 6> flags;
};

std::array<bool, 6> FlagsOf(const StudySession& s) {
    const StudyFlags f = s.flags();
    return {f.opening, f.waitingForStart, f.answerPending, f.quitting, f.fileEnded, f.finished};
}

class StudyFlagsTest : public ::testing::Test {
protected:
    std::unique_ptr<StudySession> makeSession(int words) {
        MakeStudyFolders(tmp_.path() / "prog", tmp_.path() / "data", words);
        StudyEnvironment env;
        env.programDir = (tmp_.path() / "prog").string();
        env.dataDir = (tmp_.path() / "data").string();
        env.clock = &clock_;
        env.random = &random_;
        env.dialogs = &dialogs_;
        env.sound = &sound_;
        env.view = &view_;
        return std::make_unique<StudySession>(env);
    }
    void check(const StudySession& s, const Moment& m) {
        EXPECT_EQ(s.phase(), m.phase) << m.name;
        EXPECT_EQ(FlagsOf(s), m.flags) << m.name;
    }

    TempFolder tmp_;
    FakeClock clock_;
    SeededRandom random_{3};
    FakeDialogs dialogs_;
    RecordingSound sound_;
    RecordingView view_;
};

TEST_F(StudyFlagsTest, EachMomentOfARun) {
    auto s = makeSession(10);
    check(*s, {"before the start", StudyPhase::Opening, {true, false, false, false, false, false}});
    s->start();
    check(*s, {"file open", StudyPhase::WaitingForStart, {false, true, false, false, false, false}});
    EXPECT_FALSE(s->busyOrOpening());
    EXPECT_TRUE(s->busy());
    s->key(StudyKey::special(StudyKeyKind::Enter));
    check(*s, {"question asked", StudyPhase::Asking, {false, false, true, false, false, false}});
    EXPECT_TRUE(s->busyOrOpening());
    s->key(StudyKey::special(StudyKeyKind::Enter));
    check(*s, {"answer judged", StudyPhase::Judged, {false, false, false, false, false, false}});
    EXPECT_FALSE(s->busy());
    s->endFile();
    check(*s, {"file ended, run over", StudyPhase::Finished, {false, false, false, true, true, true}});
    EXPECT_TRUE(view_.ended);
}

// A run whose only file cannot be studied ends before any file was shown:
// it stays "opening" (nothing to clear from the screen) and is finished.
TEST_F(StudyFlagsTest, RunEndingWhileAFileOpensStaysOpening) {
    auto s = makeSession(2);
    s->start();
    ASSERT_EQ(dialogs_.infos.size(), 1u);
    EXPECT_NE(dialogs_.infos[0].find("データが少なすぎます"), std::string::npos);
    check(*s, {"run over while opening", StudyPhase::Finished, {true, false, false, true, false, true}});
    EXPECT_TRUE(view_.ended);
    EXPECT_TRUE(view_.cues.empty());  // no farewell on an empty screen
}

}  // namespace
}  // namespace veltara
