// The study loop with its answer journal: what an abrupt end leaves is
// exactly what the round's save would have written, undo takes the last
// answer back, and a killed program loses no judged answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "core/store/answer_journal.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/study/journal_replay.h"
#include "core/study/study_session.h"
#include "core/util/text_file.h"
#include "study_fakes.h"

namespace veltara {
namespace {

using namespace veltara::testing;

constexpr int kWords = 40;

// One learner at the keyboard: a session with its fakes, driven by keys.
struct Learner {
    Learner(const fs::path& program, const fs::path& data, uint64_t seed, Date day = Date{2024, 5, 7})
        : random(seed) {
        clock.now_.date = day;
        session = std::make_unique<StudySession>(TestEnvironment(program, data, clock, random, dialogs, sound, view));
        session->start();
    }
    StudySession& s() { return *session; }
    // Brings up a question (the first key starts the file, later ones move on).
    void nextQuestion() {
        if (!s().flags().answerPending) s().key(StudyKey::character("a"));
    }
    // Answers the pending question right (option key or typing) or wrong (Enter).
    void answer(bool right) {
        ASSERT_TRUE(s().flags().answerPending);
        if (!right) {
            s().key(StudyKey::special(StudyKeyKind::Enter));
            return;
        }
        const std::string word = DisplayWord(s().wordTable()[s().currentWord()].Word, true);
        if (view.question.typing) {
            for (char c : word) {
                if (!s().flags().answerPending) break;
                s().key(StudyKey::character(std::string(1, c)));
            }
            return;
        }
        s().tick(13);
        for (int i = 0; i < 3; ++i) {
            if (view.options.labels[static_cast<size_t>(i)] == "    " + word) {
                s().key(StudyKey::character(std::to_string(i + 1)));
                return;
            }
        }
        FAIL() << "the word is not among the options";
    }

    FakeClock clock;
    SeededRandom random;
    FakeDialogs dialogs;
    RecordingSound sound;
    RecordingView view;
    std::unique_ptr<StudySession> session;
};

fs::path RecordFile(const fs::path& data) { return data / "record" / "Record_TT.dat"; }
fs::path JournalFile(const fs::path& data) { return data / "record" / "Record_TT.journal"; }

// Replay equals the save: over random runs of answers (right, wrong, timed
// out), undos and exclusions, a copy of the data folder taken after any
// judged answer (a crash there) opens to the very record file the round's
// save writes, and to the same norm and count.
TEST(StudyJournal, ReplayEqualsWhatTheSaveWrites) {
    TempFolder tmp;
    SeededRandom script(20261216);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path root = tmp / std::to_string(trial);
        MakeStudyFolders(root / "prog", root / "data", kWords);
        Learner a(root / "prog", root / "data", 100 + trial);
        const int answers = 1 + script.below(70);
        int undos = 0, exclusions = 0;
        for (int i = 0; i < answers; ++i) {
            a.nextQuestion();
            a.answer(script.below(100) < 70);
            ASSERT_FALSE(a.s().flags().answerPending);
            const int extra = script.below(10);
            if (extra == 0) {
                a.s().exclusionClicked();
                ++exclusions;
            } else if (extra == 1 && a.s().canUndo()) {
                a.s().undoLastAnswer();
                ++undos;
                a.answer(script.below(100) < 70);  // asked again
            }
        }
        fs::copy(root / "data", root / "crashed", fs::copy_options::recursive);
        const StatisticsInput before = a.s().statusSnapshot();
        a.s().saveCurrent();
        EXPECT_FALSE(fs::exists(JournalFile(root / "data")));

        Learner b(root / "prog", root / "crashed", 999);
        EXPECT_EQ(Bytes(RecordFile(root / "crashed")), Bytes(RecordFile(root / "data")))
            << answers << " answers, " << undos << " undos, " << exclusions << " exclusions";
        EXPECT_FALSE(fs::exists(JournalFile(root / "crashed")));
        EXPECT_EQ(b.s().statusSnapshot().remainingNorm, before.remainingNorm);
        EXPECT_EQ(b.s().statusSnapshot().correctThisRun, before.correctThisRun);
        EXPECT_TRUE(b.dialogs.errors.empty());
    }
}

// A journal of an earlier day brings back the answers but not that day's
// norm: today's run starts afresh.
TEST(StudyJournal, AJournalOfAnEarlierDayKeepsTheAnswersNotTheNorm) {
    TempFolder tmp;
    MakeStudyFolders(tmp / "prog", tmp / "data", kWords);
    Learner a(tmp / "prog", tmp / "data", 5);
    for (int i = 0; i < 6; ++i) {
        a.nextQuestion();
        a.answer(true);
    }
    const int norm = a.s().settings().Norm;
    fs::copy(tmp / "data", tmp / "sameDay", fs::copy_options::recursive);
    fs::copy(tmp / "data", tmp / "nextDay", fs::copy_options::recursive);
    const auto askedIn = [](Learner& l) {
        int n = 0;
        for (int w = 1; w <= kWords; ++w) n += l.s().wordTable()[w].AskedCount;
        return n;
    };
    Learner same(tmp / "prog", tmp / "sameDay", 6);
    EXPECT_EQ(askedIn(same), 6);
    EXPECT_EQ(same.s().statusSnapshot().remainingNorm, norm - 6);
    EXPECT_EQ(same.s().statusSnapshot().correctThisRun, 6);
    Learner next(tmp / "prog", tmp / "nextDay", 7, Date{2024, 5, 8});
    EXPECT_EQ(askedIn(next), 6);
    EXPECT_EQ(next.s().statusSnapshot().remainingNorm, norm);
    EXPECT_EQ(next.s().statusSnapshot().correctThisRun, 0);
}

TEST(StudyJournal, UndoRestoresEverythingAndAsksTheWordAgain) {
    TempFolder tmp;
    MakeStudyFolders(tmp / "prog", tmp / "data", kWords);
    Learner l(tmp / "prog", tmp / "data", 11);
    EXPECT_FALSE(l.s().canUndo());  // nothing answered yet
    for (int i = 0; i < 3; ++i) {
        l.nextQuestion();
        EXPECT_FALSE(l.s().canUndo());  // a question waiting for its answer
        l.answer(true);
    }
    l.nextQuestion();
    const int w = l.s().currentWord();
    const std::string recordBefore = FormatRecordLine(l.s().wordTable()[w]);
    const StatisticsInput statsBefore = l.s().statusSnapshot();
    const std::vector<int> historyBefore = l.s().questionHistory();
    const std::string questionText = l.view.question.text;
    const int shown = l.view.questions;

    l.answer(false);
    ASSERT_TRUE(l.s().canUndo());
    EXPECT_EQ(l.s().wordTable()[w].WrongCount, 1);
    l.s().undoLastAnswer();
    EXPECT_FALSE(l.s().canUndo());  // one level, and the word is asked again
    EXPECT_TRUE(l.s().flags().answerPending);
    EXPECT_EQ(l.s().currentWord(), w);
    EXPECT_EQ(l.view.questions, shown + 1);
    EXPECT_EQ(l.view.question.text, questionText);
    EXPECT_EQ(FormatRecordLine(l.s().wordTable()[w]), recordBefore);
    EXPECT_EQ(l.s().statusSnapshot().remainingNorm, statsBefore.remainingNorm);
    EXPECT_EQ(l.s().statusSnapshot().correctThisRun, statsBefore.correctThisRun);
    EXPECT_EQ(l.s().questionHistory(), historyBefore);
    EXPECT_NE(l.view.signal.caption, "再");  // not the re-ask of a wrong answer

    // Answered right this time: as if the slip never happened.
    l.answer(true);
    EXPECT_EQ(l.s().wordTable()[w].WrongCount, 0);
    EXPECT_EQ(l.s().statusSnapshot().correctThisRun, statsBefore.correctThisRun + 1);
    EXPECT_TRUE(l.s().canUndo());
    l.nextQuestion();
    EXPECT_FALSE(l.s().canUndo());  // the next question is out: nothing to undo
    l.s().undoLastAnswer();         // ignored
    EXPECT_TRUE(l.s().flags().answerPending);
    EXPECT_EQ(l.s().questionHistory().size(), historyBefore.size() + 1);
}

TEST(StudyJournal, TheGoalSimulationNeverWritesTheJournal) {
    TempFolder tmp;
    MakeStudyFolders(tmp / "prog", tmp / "data", kWords);
    Learner l(tmp / "prog", tmp / "data", 3);
    for (int i = 0; i < 4; ++i) {
        l.nextQuestion();
        l.answer(i % 2 == 0);
    }
    const std::string journal = Bytes(JournalFile(tmp / "data"));
    const std::string records = Bytes(RecordFile(tmp / "data"));
    ASSERT_EQ(ReadJournal(JournalFile(tmp / "data"))->entries.size(), 4u);
    SeededRandom simRandom(1);
    const GoalSimulationResult r =
        RunGoalSimulation(l.s().simulationInput(10, SimulationParameters{80, 50, 2}), simRandom);
    (void)r;
    EXPECT_EQ(Bytes(JournalFile(tmp / "data")), journal);
    EXPECT_EQ(Bytes(RecordFile(tmp / "data")), records);
}

// What a child studying in folder `data` reports on the pipe after each
// judged answer: the word and its asked count then.
struct Judged {
    int32_t word;
    int32_t asked;
};

[[noreturn]] void StudyUntilKilled(const fs::path& program, const fs::path& data, int writeFd, uint64_t seed) {
    Learner l(program, data, seed);
    SeededRandom script(seed);
    for (int i = 0; i < 60 && !l.s().flags().finished; ++i) {
        l.nextQuestion();
        if (!l.s().flags().answerPending) break;
        l.answer(script.below(100) < 75);
        if (l.s().flags().answerPending) break;
        const int w = l.s().currentWord();
        const Judged j{w, l.s().wordTable()[w].AskedCount};
        if (::write(writeFd, &j, sizeof j) != static_cast<ssize_t>(sizeof j)) break;
    }
    ::_exit(0);
}

// A learner killed at random moments (SIGKILL, no chance to save) loses no
// answer that was judged before the kill.
TEST(StudyJournal, KillingTheProgramLosesNoJudgedAnswer) {
    // The kill, not the disk, is what is tested: a RAM-backed folder keeps
    // the many syncs cheap where there is one.
    TempFolder tmp;
    fs::path root = tmp.path();
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0) {
        root = shm / ("veltara_crash_" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } remove{root};
    const fs::path program = root / "prog", data = root / "data";
    MakeStudyFolders(program, data, kWords);
    SeededRandom script(424242);
    std::map<int, int> reportedAsked;  // the highest asked count reported per word
    int kills = 0, reports = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            StudyUntilKilled(program, data, fds[1], 1000 + static_cast<uint64_t>(kills));
        }
        ::close(fds[1]);
        // Wait for a random number of judged answers (often none: the kill
        // then lands in the opening, the replay or the first question).
        const int wanted = static_cast<int>(script.below(12));
        for (int got = 0; got < wanted; ++got) {
            Judged j{};
            if (::read(fds[0], &j, sizeof j) != static_cast<ssize_t>(sizeof j)) break;
            reportedAsked[j.word] = std::max(reportedAsked[j.word], j.asked);
            ++reports;
        }
        ::kill(child, SIGKILL);
        // Reports already on the pipe were judged before the kill, too.
        for (Judged j{}; ::read(fds[0], &j, sizeof j) == static_cast<ssize_t>(sizeof j);) {
            reportedAsked[j.word] = std::max(reportedAsked[j.word], j.asked);
            ++reports;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ++kills;

        // What the next opening sees: the record file with the journal over it.
        WordTable table;
        for (int w = 1; w <= kWords; ++w) table[w].Word = TestWord(w);
        table.TangoTotal = table.DBTangoTotal = kWords;
        if (fs::exists(RecordFile(data))) {
            const auto lines = ReadRecordFileLines(RecordFile(data));
            ASSERT_EQ(lines.size(), static_cast<size_t>(kWords));
            for (int w = 1; w <= kWords; ++w) ParseRecordLine(lines[static_cast<size_t>(w - 1)], table[w], "", w);
            const StorePaths paths{ProgramFolder(program), data};
            FakeDialogs dialogs;
            ReplayJournalOverRecords(paths, "TT", table, &dialogs, DateTime{Date{2024, 5, 7}, 10, 0, 0});
            ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
        }
        for (const auto& [w, asked] : reportedAsked)
            ASSERT_GE(table[w].AskedCount, asked) << "word " << w << " after kill " << kills;
    }
    EXPECT_GE(kills, 200);
    EXPECT_GT(reports, 200);  // the kills fell among answers, not only before them
}

}  // namespace
}  // namespace veltara
