// The file run's hook points: what a journal of the day's answers is told,
// in which order, and that each call comes after the change it names.
#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/store/records.h"
#include "core/study/file_run.h"
#include "core/study/study_session.h"
#include "study_fakes.h"

namespace veltara {
namespace {

using namespace veltara::testing;

// Writes each call as a line, with what the run holds at that moment.
class RecordingHooks final : public FileRunHooks {
public:
    explicit RecordingHooks(fs::path recordFile) : recordFile_(std::move(recordFile)) {}
    void opened(FileRun& run) override {
        events.push_back("opened " + run.current.Code + " " + std::to_string(run.table.TangoTotal));
    }
    void answerJudged(FileRun& run, int word, bool right) override {
        events.push_back(std::string(right ? "right " : "wrong ") + std::to_string(word));
        // Already applied: the word is the last asked, a right answer counted.
        EXPECT_EQ(run.history.back(), word);
        if (right) ++rights;
        EXPECT_EQ(run.correctCount, rights);
    }
    void saved(FileRun&) override {
        // The records on disk hold every question asked so far.
        int asked = 0;
        const auto lines = ReadRecordFileLines(recordFile_);
        for (size_t i = 0; i < lines.size(); ++i) {
            TTango t;
            ParseRecordLine(lines[i], t, "Record_TT.dat", static_cast<int>(i) + 1);
            asked += t.AskedCount;
        }
        events.push_back("saved " + std::to_string(asked));
    }
    std::vector<std::string> events;
    int rights = 0;

private:
    fs::path recordFile_;
};

class FileRunHooksTest : public ::testing::Test {
protected:
    void SetUp() override { MakeStudyFolders(program(), data(), 12); }
    fs::path program() const { return tmp_.path() / "prog"; }
    fs::path data() const { return tmp_.path() / "data"; }

    std::unique_ptr<StudySession> makeSession() {
        StudyEnvironment env;
        env.programDir = program().string();
        env.dataDir = data().string();
        env.clock = &clock_;
        env.random = &random_;
        env.dialogs = &dialogs_;
        env.sound = &sound_;
        env.view = &view_;
        env.hooks = &hooks_;
        return std::make_unique<StudySession>(env);
    }

    // Answers `count` questions: every third wrong (Enter without an
    // answer), the others right with the key of the right option.
    void answerQuestions(StudySession& s, int count, std::vector<std::string>& expected) {
        for (int i = 1; i <= count; ++i) {
            s.key(StudyKey::special(StudyKeyKind::Enter));
            ASSERT_EQ(s.phase(), StudyPhase::Asking);
            ASSERT_FALSE(view_.question.typing);
            const int w = s.currentWord();
            const bool right = i % 3 != 0;
            if (right) {
                s.tick(13);  // the options show with the first gauge step
                const std::string label = "    " + DisplayWord(s.wordTable()[w].Word, true);
                for (int o = 1; o <= 3; ++o) {
                    if (view_.options.labels[static_cast<size_t>(o - 1)] == label) {
                        s.key(StudyKey::character(std::to_string(o)));
                    }
                }
            } else {
                s.key(StudyKey::special(StudyKeyKind::Enter));
            }
            ASSERT_EQ(s.phase(), StudyPhase::Judged);
            ASSERT_EQ(view_.result.right, right);
            expected.push_back(std::string(right ? "right " : "wrong ") + std::to_string(w));
        }
    }

    TempFolder tmp_;
    FakeClock clock_;
    SeededRandom random_{11};
    FakeDialogs dialogs_;
    RecordingSound sound_;
    RecordingView view_;
    RecordingHooks hooks_{data() / "record" / "Record_TT.dat"};
};

TEST_F(FileRunHooksTest, OpenedThenEachJudgedAnswerThenSavedAtTheEndOfTheFile) {
    auto s = makeSession();
    s->start();
    ASSERT_EQ(hooks_.events, std::vector<std::string>{"opened TT 12"});
    std::vector<std::string> expected{"opened TT 12"};
    answerQuestions(*s, 7, expected);
    EXPECT_EQ(hooks_.events, expected);  // nothing saved while studying
    s->endFile();
    expected.push_back("saved 7");
    EXPECT_EQ(hooks_.events, expected);
    EXPECT_TRUE(s->flags().finished);
}

TEST_F(FileRunHooksTest, ExplicitSavesAreToldAndAnEndWithoutSavingIsNot) {
    auto s = makeSession();
    s->start();
    std::vector<std::string> expected{"opened TT 12"};
    answerQuestions(*s, 2, expected);
    s->saveCurrent();  // the record export
    expected.push_back("saved 2");
    answerQuestions(*s, 1, expected);
    s->exitProgram();  // the record import's restart: nothing saved
    EXPECT_EQ(hooks_.events, expected);
}

}  // namespace
}  // namespace veltara
