#include "core/study/study_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/platform/random.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "study_fakes.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

using namespace veltara::testing;

class StudySessionTest : public ::testing::Test {
protected:
    void SetUp() override { MakeStudyFolders(program(), data(), kWords); }
    fs::path program() const { return tmp_.path() / "prog"; }
    fs::path data() const { return tmp_.path() / "data"; }

    std::unique_ptr<StudySession> makeSession() {
        return std::make_unique<StudySession>(
            FakeStudyEnvironment(program(), data(), clock_, random_, dialogs_, sound_, view_));
    }

    // Answers the pending question: right (by its option key, or typing the
    // answer), or wrong (Enter without an answer).
    void answer(StudySession& s, bool right) {
        ASSERT_TRUE(s.flags().answerPending);
        if (!right) {
            s.key(StudyKey::special(StudyKeyKind::Enter));
            return;
        }
        const std::string word = DisplayWord(s.wordTable()[s.currentWord()].Word, true);
        if (view_.question.typing) {
            for (char c : word) {
                if (!s.flags().answerPending) break;
                s.key(StudyKey::character(std::string(1, c)));
            }
            return;
        }
        s.tick(13);  // the options show with the first gauge step
        for (int i = 0; i < 3; ++i) {
            if (view_.options.labels[static_cast<size_t>(i)] == "    " + word) {
                s.key(StudyKey::character(std::to_string(i + 1)));
                return;
            }
        }
        FAIL() << "the word is not among the options";
    }

    // Word 3 at level 2 has waited longer than its interval: the first
    // question, a typing one.
    std::unique_ptr<StudySession> startAtTypingQuestionOfWord3();

    static constexpr int kWords = 40;
    TempFolder tmp_;
    FakeClock clock_;
    SeededRandom random_{7};
    FakeDialogs dialogs_;
    RecordingSound sound_;
    RecordingView view_;
};

// A whole learning file from its opening to the end of the norm, driven by
// keys only, then the record and settings files it wrote.
TEST_F(StudySessionTest, WholeFileFromOpeningToEndOfNorm) {
    auto s = makeSession();
    s->start();
    EXPECT_TRUE(s->flags().waitingForStart);
    EXPECT_EQ(view_.statusLine, "何かキーを押すとスタートします　　　　　");
    EXPECT_EQ(view_.fileManagerOpened, 1);
    const int norm = s->settings().Norm;
    ASSERT_EQ(norm, 80);

    s->key(StudyKey::character("a"));  // any key starts
    int asked = 0, rightCount = 0, again = 0;
    std::vector<int> wrongWords;
    std::set<int> distinct;
    while (!s->flags().finished && asked < 500) {
        if (!s->flags().answerPending) {
            s->key(StudyKey::special(StudyKeyKind::Enter));
            continue;
        }
        ++asked;
        if (view_.signal.caption == "再") ++again;
        distinct.insert(s->currentWord());
        // Every fifth question answered wrongly; the re-ask then right.
        const bool right = asked % 5 != 0;
        if (!right) wrongWords.push_back(s->currentWord());
        answer(*s, right);
        if (right) ++rightCount;
        ASSERT_FALSE(s->flags().answerPending);
    }
    EXPECT_TRUE(s->flags().finished);
    EXPECT_TRUE(view_.ended);
    EXPECT_EQ(asked, norm);
    // Each wrong answer is asked again at once (the last question of the norm was wrong: no re-ask).
    EXPECT_EQ(again, static_cast<int>(wrongWords.size()) - 1);
    EXPECT_EQ(view_.quickResponse.size(), static_cast<size_t>(norm));  // quick response after the norm

    // The record file: one line per word, the answers counted.
    const auto lines = ReadRecordFileLines(data() / "record" / "Record_TT.dat");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kWords));
    int askedSum = 0, wrongSum = 0, introduced = 0;
    for (int i = 0; i < kWords; ++i) {
        TTango t;
        ParseRecordLine(lines[static_cast<size_t>(i)], t, "Record_TT.dat", i + 1);
        EXPECT_EQ(lines[static_cast<size_t>(i)].substr(0, 5), TestWord(i + 1));
        askedSum += t.AskedCount;
        wrongSum += t.WrongCount;
        if (t.AskedCount > 0) {
            ++introduced;
            if (i + 1 != wrongWords.back()) {
                EXPECT_GE(t.Level, 1) << t.Word;  // answered right in the end
            }
            EXPECT_EQ(t.Stage, 1);
            EXPECT_GE(t.NextCount, 1);
            EXPECT_FALSE(t.CountHistory.empty());
        }
    }
    EXPECT_EQ(askedSum, norm);
    EXPECT_EQ(wrongSum, norm / 5);
    EXPECT_EQ(introduced, static_cast<int>(distinct.size()));
    EXPECT_GT(introduced, 20);

    // The statistics written with the settings.
    TUD saved;
    SettingsContext sc;
    sc.code = "TT";
    sc.random = &random_;
    LoadSettings(data(), saved, sc, nullptr);
    EXPECT_EQ(saved.StudyRuns, 1);
    EXPECT_EQ(saved.TotalAnswered, norm);
    EXPECT_EQ(saved.CorrectRate, rightCount * 100 / norm);
    EXPECT_EQ(saved.NormAchieveRate, 100);
}

TEST_F(StudySessionTest, WrongAnswerIsAskedAgainWithAgainSignal) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    const int first = s->currentWord();
    EXPECT_EQ(view_.signal.caption, "初");
    EXPECT_EQ(sound_.played.back(), "FIRSTTIME");
    answer(*s, false);
    EXPECT_EQ(sound_.played.back(), "WRONG");
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_EQ(s->currentWord(), first);
    EXPECT_EQ(view_.signal.caption, "再");
    EXPECT_EQ(sound_.played.back(), "AGAIN");
    answer(*s, true);
    EXPECT_EQ(s->wordTable()[first].Level, 1);  // again: +1, not the first-answer gain
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_NE(s->currentWord(), first);
}

TEST_F(StudySessionTest, ChoiceKeysShiftTypesAndTimeOutIsWrong) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    ASSERT_FALSE(view_.question.typing);  // new words are choice questions
    StudyKey shifted = StudyKey::character("!", true);
    shifted.optionKey = 1;
    s->key(shifted);
    EXPECT_TRUE(s->flags().answerPending);
    EXPECT_EQ(s->typedText(), "!");
    // The gauge runs out: speed 700 gives 600 steps of 13 ms.
    EXPECT_EQ(view_.gaugeMax, 600);
    s->tick(13 * 600);
    EXPECT_FALSE(s->flags().answerPending);
    EXPECT_FALSE(view_.result.right);
    EXPECT_EQ(sound_.played.back(), "WRONG");
}

TEST_F(StudySessionTest, EscapeAsksAndQuitsWithSaving) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    answer(*s, true);
    dialogs_.confirmAnswer = false;
    EXPECT_TRUE(s->key(StudyKey::special(StudyKeyKind::Escape)));
    EXPECT_EQ(dialogs_.confirms, (std::vector<std::string>{"Veltara を終了しますか？"}));
    EXPECT_FALSE(s->flags().finished);
    dialogs_.confirmAnswer = true;
    s->key(StudyKey::special(StudyKeyKind::Escape));
    EXPECT_TRUE(s->flags().finished);
    EXPECT_TRUE(fs::exists(data() / "record" / "Record_TT.dat"));
}

TEST_F(StudySessionTest, EscapeWithTheNormDoneQuitsWithoutAsking) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    answer(*s, true);
    s->changeNorm(1);  // the status window's track bar: one answered, none left
    EXPECT_EQ(s->statusSnapshot().remainingNorm, 0);
    s->key(StudyKey::special(StudyKeyKind::Escape));
    EXPECT_TRUE(dialogs_.confirms.empty());
    EXPECT_TRUE(s->flags().finished);
}

TEST_F(StudySessionTest, ClosingTheWindowDuringAnAnswerEndsTheFileWithSaving) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    ASSERT_TRUE(s->flags().answerPending);
    // Keys and ticks reaching the session while the status window is open are ignored.
    bool keyTaken = true;
    view_.duringStatus = [&] {
        keyTaken = s->key(StudyKey::special(StudyKeyKind::Enter));
        s->tick(5000);
    };
    s->windowClosed();
    EXPECT_FALSE(keyTaken);
    EXPECT_TRUE(s->flags().finished);
    EXPECT_TRUE(s->flags().fileEnded);
    EXPECT_EQ(view_.statusOpened, 1);  // "ShowEveryTime" is on by default
    EXPECT_TRUE(fs::exists(data() / "setting" / "Setting_TT.dat"));
    EXPECT_TRUE(fs::exists(data() / "record" / "Record_TT.dat"));
}

TEST_F(StudySessionTest, KeyRowsBeforeTheFirstQuestion) {
    auto s = makeSession();
    s->start();
    // Space while waiting for the first key does nothing at all.
    EXPECT_FALSE(s->key(StudyKey::special(StudyKeyKind::Space)));
    EXPECT_TRUE(s->flags().waitingForStart);
    // Punctuation between questions is not a request for the next question.
    EXPECT_FALSE(s->key(StudyKey::character("-")));
    EXPECT_TRUE(s->flags().waitingForStart);
    // Alt combinations are left to the window.
    StudyKey alt = StudyKey::character("f");
    alt.alt = true;
    EXPECT_FALSE(s->key(alt));
    EXPECT_TRUE(s->key(StudyKey::character("f")));
    EXPECT_TRUE(s->flags().answerPending);
}

// A typed character acts by the key it comes from. Letters, digits and what
// Shift makes of the digit keys ("!", "'", "#") may submit a matching answer
// at once and, between questions, ask the next one; the symbol keys beside
// the letters (". - ? :") only type, so a word ending in one waits for Enter.
TEST(StudySessionKeys, SymbolKeysTypeWithoutSubmittingOrAskingTheNextQuestion) {
    struct Row {
        const char* suffix;
        bool likeALetter;
    };
    static const Row rows[] = {
        {".", false}, {"-", false}, {"?", false}, {":", false},
        {"!", true},  {"'", true},  {"#", true},
    };
    TempFolder tmp;
    for (size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        const std::string suffix = row.suffix;
        const fs::path program = tmp.path() / ("prog" + std::to_string(r));
        const fs::path data = tmp.path() / ("data" + std::to_string(r));
        MakeStudyFolders(program, data, 12, [&](int i) { return TestWord(i) + suffix; });
        FakeClock clock;
        SeededRandom random(5);
        FakeDialogs dialogs;
        RecordingSound sound;
        RecordingView view;
        StudySession s(FakeStudyEnvironment(program, data, clock, random, dialogs, sound, view));
        s.start();
        s.key(StudyKey::special(StudyKeyKind::Enter));
        ASSERT_TRUE(s.flags().answerPending) << row.suffix;
        const std::string word = DisplayWord(s.wordTable()[s.currentWord()].Word, true);
        ASSERT_EQ(word, TestWord(s.currentWord()) + row.suffix);
        for (char c : word) s.key(StudyKey::character(std::string(1, c)));
        EXPECT_EQ(s.typedText(), word) << row.suffix;
        EXPECT_EQ(s.flags().answerPending, !row.likeALetter) << row.suffix;
        if (s.flags().answerPending) s.key(StudyKey::special(StudyKeyKind::Enter));
        EXPECT_TRUE(view.result.right) << row.suffix;
        // Between questions.
        const int questions = view.questions;
        EXPECT_EQ(s.key(StudyKey::character(row.suffix)), row.likeALetter) << row.suffix;
        EXPECT_EQ(s.flags().answerPending, row.likeALetter) << row.suffix;
        EXPECT_EQ(view.questions, questions + (row.likeALetter ? 1 : 0)) << row.suffix;
    }
}

TEST_F(StudySessionTest, NavigationKeysAnswerWithAClickDigitKeysSilently) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    s->tick(13);
    const int before = view_.clicks;
    s->key(StudyKey::special(StudyKeyKind::End));
    EXPECT_FALSE(s->flags().answerPending);
    EXPECT_EQ(s->typedText(), "1");
    EXPECT_EQ(view_.clicks, before + 1);
    s->key(StudyKey::special(StudyKeyKind::Enter));
    s->tick(13);
    s->key(StudyKey::character("2"));
    EXPECT_FALSE(s->flags().answerPending);
    EXPECT_EQ(s->typedText(), "2");
    EXPECT_EQ(view_.clicks, before + 1);
}

// Record lines: word i new, except where `line` gives its fields 2..15.
std::string RecordFile(int words, const std::map<int, std::string>& special) {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 1; i <= words; ++i) {
        const auto it = special.find(i);
        text += TestWord(i) + "\t" +
                (it != special.end() ? it->second : std::string("1\t\t0\t\t0\t0\t0\t0\t0\t0\t\t5\t5\tFALSE")) + "\r\n";
    }
    return text;
}

std::unique_ptr<StudySession> StudySessionTest::startAtTypingQuestionOfWord3() {
    WriteBytes(data() / "record" / "Record_TT.dat",
               RecordFile(kWords, {{3, "1\t0[1]16[2]\t2\t\t0\t2\t0\t0\t2\t60\t\t5\t5\tFALSE"}}));
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_EQ(s->currentWord(), 3);
    EXPECT_TRUE(view_.question.typing);
    return s;
}

TEST_F(StudySessionTest, VerdictsAtOpeningAreListedAndSavedAtOnce) {
    // Word 1 ran past the stage-1 limit; word 2 passed 800 days at level 10.
    WriteBytes(data() / "record" / "Record_TT.dat",
              RecordFile(kWords, {{1, "1\t0[1]\t1\t\t0\t9\t3\t0\t1\t1\t\t5\t5\tTRUE"},
                                  {2, "2\t\t0\t2022/1/1[6]2024/4/1[10]\t2\t9\t3\t0\t10\t0\t2024/9/1\t5\t5\tFALSE"}}));
    auto s = makeSession();
    s->start();
    ASSERT_EQ(view_.notices.size(), 1u);
    const VerdictLists& l = view_.notices[0];
    EXPECT_EQ(l.failed, (std::vector<VerdictEntry>{{" 【Stage 1】 kabaa （ 意味1 ）", 2}}));
    EXPECT_EQ(l.passed, (std::vector<VerdictEntry>{{" 【Level 10】 kacaa （ 意味2 ）", 2}}));
    EXPECT_TRUE(l.lapsed.empty());
    // Written before the first question.
    const auto lines = ReadRecordFileLines(data() / "record" / "Record_TT.dat");
    TTango w1, w2;
    ParseRecordLine(lines[0], w1, "r", 1);
    ParseRecordLine(lines[1], w2, "r", 2);
    EXPECT_EQ(w1.Level, 0);
    EXPECT_EQ(w1.ResetCount, 1);
    EXPECT_EQ(w1.AskedCount, 9);
    EXPECT_FALSE(w1.Lapsed);
    EXPECT_EQ(w2.Stage, 3);
    EXPECT_EQ(w2.NextDate, "2024/5/7");
    // The promoted word is due today: it is the first question.
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_EQ(s->currentWord(), 2);
}

TEST_F(StudySessionTest, EvenLevelWordIsATypingQuestion) {
    auto s = startAtTypingQuestionOfWord3();
    EXPECT_EQ(view_.gaugeMax, 1100);
    s->tick(13);
    EXPECT_EQ(view_.options.labels[0], "    k****");
    // The number keys neither answer nor type, with or without Shift.
    EXPECT_TRUE(s->key(StudyKey::character("1")));
    StudyKey shifted = StudyKey::character("!", true);
    shifted.optionKey = 1;
    EXPECT_TRUE(s->key(shifted));
    EXPECT_TRUE(s->flags().answerPending);
    EXPECT_EQ(s->typedText(), "");
    // The glimpse flashes the answer: 500 / 150 + 3 times, 500 / 400 + 1 ms each.
    EXPECT_TRUE(s->key(StudyKey::special(StudyKeyKind::HankakuZenkaku)));
    EXPECT_EQ(view_.glimpses, (std::vector<std::string>{TestWord(3) + "/6/2"}));
    s->key(StudyKey::special(StudyKeyKind::HankakuZenkaku));  // within 200 ms: ignored
    EXPECT_EQ(view_.glimpses.size(), 1u);
    // Typing the word submits it at its last letter.
    for (char c : TestWord(3).substr(0, 4)) s->key(StudyKey::character(std::string(1, c)));
    EXPECT_TRUE(s->flags().answerPending);
    s->key(StudyKey::character("a"));
    EXPECT_FALSE(s->flags().answerPending);
    EXPECT_TRUE(view_.result.right);
    EXPECT_EQ(s->wordTable()[3].Level, 3);
    EXPECT_EQ(s->wordTable()[3].CountHistory, "0[1]16[2]56[3]");
}

// Without the quotation file (this fixture ships none) a wrong typed word
// that is another word of the file still gets its note.
TEST_F(StudySessionTest, WrongWordNoteWorksWithoutTheQuotationFile) {
    ASSERT_FALSE(fs::exists(program() / "resource" / "ENG_Quote_enc.dat"));
    auto s = startAtTypingQuestionOfWord3();
    for (char c : TestWord(20)) s->key(StudyKey::character(std::string(1, c)));
    ASSERT_TRUE(s->flags().answerPending);
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_FALSE(view_.result.right);
    EXPECT_EQ(view_.ticker, "※ " + TestWord(20) + " ･･･ " + TestMeaning(20));
}

TEST_F(StudySessionTest, ResetRecordsNeedsTwoConfirmationsAndStartsOver) {
    auto s = makeSession();
    s->start();
    s->key(StudyKey::special(StudyKeyKind::Enter));
    answer(*s, true);
    const int w = s->currentWord();
    ASSERT_EQ(s->wordTable()[w].Level, 2);
    dialogs_.confirmAnswer = false;
    s->resetRecords();
    EXPECT_EQ(dialogs_.confirms.size(), 1u);
    EXPECT_EQ(s->wordTable()[w].Level, 2);
    dialogs_.confirmAnswer = true;
    s->resetRecords();
    EXPECT_EQ(dialogs_.confirms.size(), 3u);
    EXPECT_EQ(sound_.played.back(), "RESET");
    EXPECT_EQ(s->wordTable()[w].Level, 0);
    EXPECT_EQ(s->wordTable()[w].AskedCount, 0);
    // The engine starts over too: the next question is the first word again.
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_EQ(s->currentWord(), 1);
    EXPECT_EQ(view_.signal.caption, "初");
}

TEST_F(StudySessionTest, NothingToAskOpensTheNoQuestionsWindowAndEndsTheFile) {
    std::map<int, std::string> all;
    for (int i = 1; i <= kWords; ++i) {
        const std::string next = i <= 12 ? "2024/5/8" : "2024/5/9";  // 12 tomorrow, the rest the day after
        all[i] = "2\t\t0\t2024/5/1[7]\t1\t3\t0\t0\t7\t0\t" + next + "\t5\t5\tFALSE";
    }
    WriteBytes(data() / "record" / "Record_TT.dat", RecordFile(kWords, all));
    auto s = makeSession();
    s->start();
    ASSERT_EQ(view_.noWords.size(), 1u);
    const NoWordsModel& m = view_.noWords[0];
    EXPECT_EQ(m.days.size(), 180u);
    EXPECT_EQ(m.days[0].count, 12);
    EXPECT_EQ(m.days[1].count, kWords - 12);
    EXPECT_EQ(m.threshold, 10);
    EXPECT_EQ(m.forecastDay, 1);
    EXPECT_EQ(m.nextLabel, "次回 ･･･ 明日 ");
    EXPECT_EQ(m.items[0], "2024/5/8  12 ");
    // "終了": the file closes unsaved and, with nothing queued, the program ends.
    EXPECT_TRUE(s->flags().finished);
    EXPECT_EQ(s->catalogue().Slot(6).PopUpDate, "2024/05/08 10:00:00");
    EXPECT_EQ(Bytes(data() / "record" / "Record_TT.dat"), RecordFile(kWords, all));  // nothing answered
    EXPECT_FALSE(fs::exists(data() / "setting" / "Setting_TT.dat"));
}

// A mature file: everything in stage 2, a few words due today, fewer than the
// norm. Once they are answered the no-questions window appears; "終了" there
// keeps the answers, the statistics and the study run.
TEST_F(StudySessionTest, EndInTheNoQuestionsWindowKeepsTheAnswersOfTheDay) {
    std::map<int, std::string> all;
    for (int i = 1; i <= kWords; ++i) {
        const std::string next = i <= 3 ? "2024/5/7" : "2024/6/1";  // words 1-3 due today
        all[i] = "2\t\t0\t2024/4/1[7]\t1\t3\t0\t0\t7\t0\t" + next + "\t5\t5\tFALSE";
    }
    WriteBytes(data() / "record" / "Record_TT.dat", RecordFile(kWords, all));
    auto s = makeSession();
    s->start();
    ASSERT_TRUE(s->flags().waitingForStart);
    ASSERT_TRUE(view_.noWords.empty());
    s->key(StudyKey::special(StudyKeyKind::Enter));
    std::set<int> asked;
    for (int q = 0; q < 3; ++q) {
        if (!s->flags().answerPending) s->key(StudyKey::special(StudyKeyKind::Enter));
        asked.insert(s->currentWord());
        answer(*s, true);
    }
    EXPECT_EQ(asked, (std::set<int>{1, 2, 3}));
    s->key(StudyKey::special(StudyKeyKind::Enter));  // nothing left: the window, "終了"
    ASSERT_EQ(view_.noWords.size(), 1u);
    EXPECT_TRUE(s->flags().finished);

    const auto lines = ReadRecordFileLines(data() / "record" / "Record_TT.dat");
    ASSERT_EQ(lines.size(), static_cast<size_t>(kWords));
    for (int i = 1; i <= 4; ++i) {
        TTango t;
        ParseRecordLine(lines[static_cast<size_t>(i - 1)], t, "Record_TT.dat", i);
        EXPECT_EQ(t.Level, i <= 3 ? 8 : 7) << i;
        EXPECT_EQ(t.AskedCount, i <= 3 ? 4 : 3) << i;
    }
    TUD saved;
    SettingsContext sc;
    sc.code = "TT";
    sc.random = &random_;
    LoadSettings(data(), saved, sc, nullptr);
    EXPECT_EQ(saved.StudyRuns, 1);
    EXPECT_EQ(saved.TotalAnswered, 3);  // the question counted for the window is not an answer
    EXPECT_EQ(saved.CorrectRate, 100);
}

// "記号付き文字の入力規則" follows the language the file is spoken in.
TEST_F(StudySessionTest, TypingRuleMenuFollowsTheVoiceLanguage) {
    struct Row {
        std::string savedVoiceMode;
        bool tokushu;
    };
    for (const Row& row : {Row{"void", false}, Row{"{7EF71700-A92D-11D1-B17B-0020AFED142E}", true},
                           Row{"{0879A4E1-A92C-11D1-B17B-0020AFED142E}", true}}) {
        TUD tud;
        SettingsContext sc;
        sc.code = "TT";
        sc.random = &random_;
        sc.today = clock_.now().date;
        sc.releaseNumber = 900;  // the site catalogue's release
        fs::create_directories(data() / "setting");
        DefaultSettings(tud, sc, true);
        tud.SavedVoiceMode = row.savedVoiceMode;
        SaveSettings(data(), tud, sc);
        view_ = RecordingView{};
        auto s = makeSession();
        s->start();
        EXPECT_EQ(view_.fileMenus, (std::array<bool, 3>{false, row.tokushu, true})) << row.savedVoiceMode;
    }
}

TEST_F(StudySessionTest, RandomQuestionsWhenAccepted) {
    std::map<int, std::string> all;
    for (int i = 1; i <= kWords; ++i) {
        all[i] = "2\t\t0\t2024/5/1[7]\t1\t3\t0\t0\t7\t0\t2024/6/1\t5\t5\tFALSE";
    }
    WriteBytes(data() / "record" / "Record_TT.dat", RecordFile(kWords, all));
    view_.noWordsAnswer = NoWordsChoice::RandomQuestions;
    auto s = makeSession();
    s->start();
    ASSERT_TRUE(s->flags().waitingForStart);
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_TRUE(view_.question.random);
    const int w = s->currentWord();
    const int level = s->wordTable()[w].Level;
    answer(*s, true);
    EXPECT_EQ(s->wordTable()[w].Level, level);  // random answers change no record
    EXPECT_EQ(view_.noWords.size(), 1u);        // asked once per run
    s->key(StudyKey::special(StudyKeyKind::Enter));
    EXPECT_TRUE(view_.question.random);
    EXPECT_EQ(view_.noWords.size(), 1u);
}

}  // namespace
}  // namespace veltara
