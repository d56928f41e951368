// Three study days driven by a fixed script of keys, clicks and ticks with
// fixed seeds, compared line by line with a transcript kept beside the
// fixtures: every call the session makes to the window, every sound and box,
// and the record and settings files written at the end of each day. Any change
// in what the loop does - order, texts, timing, the saved learning state -
// shows here as the first differing line.
//
// After a deliberate change of behaviour, write the transcript anew with
// VELTARA_WRITE_TRANSCRIPT=1 and read the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/platform/random.h"
#include "core/store/tango.h"
#include "core/study/study_session.h"
#include "study_fakes.h"

namespace veltara {
namespace {

using namespace veltara::testing;

// Puts the three strings of an option row in one field separated by bars, e.g. {"a","b","c"} gives
// "a|b|c"; empty entries still keep their bars, so the three columns stay visible in the
// transcript.
std::string Join(const std::array<std::string, 3>& a) { return a[0] + "|" + a[1] + "|" + a[2]; }

// Writes every call as one line; runs of gauge steps become one line.
class Transcript {
public:
    // Closes any open run of gauge steps before adding the line, so a gauge run lands in the
    // transcript where it happened and not after later calls.
    void add(const std::string& line) {
        flushGauge();
        lines_.push_back(line);
    }
    // Keeps only the first and last values of a run and its length: calls (10,1), (10,2), (10,3)
    // followed by add give the single line "gauge 10/1 .. 10/3 x3", then the added line.
    void gauge(int maximum, int position) {
        if (gaugeRun_ == 0) gaugeFirst_ = std::to_string(maximum) + "/" + std::to_string(position);
        ++gaugeRun_;
        gaugeLast_ = std::to_string(maximum) + "/" + std::to_string(position);
    }
    // Flushes first so that a gauge run at the very end is not lost; every line ends in a newline,
    // including the last.
    std::string text() {
        flushGauge();
        std::string t;
        for (const std::string& l : lines_) t += l + "\n";
        return t;
    }

private:
    // Does nothing when no run is open, and resets the count so that the next gauge call starts a
    // new run.
    void flushGauge() {
        if (gaugeRun_ == 0) return;
        lines_.push_back("gauge " + gaugeFirst_ + " .. " + gaugeLast_ + " x" + std::to_string(gaugeRun_));
        gaugeRun_ = 0;
    }
    std::vector<std::string> lines_;
    int gaugeRun_ = 0;
    std::string gaugeFirst_, gaugeLast_;
};

// Turns every window call of the session into a transcript line, and keeps the last question,
// options and input text, which the script reads to choose its answer.
class TraceView final : public StudyView {
public:
    explicit TraceView(Transcript& t) : t_(t) {}
    void setBanner(const std::string& s) override { t_.add("banner " + s); }
    void setStatusLine(const std::string& s) override { t_.add("status " + s); }
    void setInputText(const std::string& s) override {
        input = s;
        t_.add("input " + s);
    }
    void setNormText(const std::string& s, bool v) override { t_.add("norm " + s + " " + std::to_string(v)); }
    void setStatusMarkVisible(bool v) override { t_.add("statusMark " + std::to_string(v)); }
    void setTitleScreenVisible(bool v) override { t_.add("title " + std::to_string(v)); }
    void setWaitLabelVisible(bool v) override { t_.add("wait " + std::to_string(v)); }
    void setMenusVisible(bool v) override { t_.add("menus " + std::to_string(v)); }
    void setCoverVisible(bool v) override { t_.add("cover " + std::to_string(v)); }
    void setPanelEnabled(bool v) override { t_.add("panelEnabled " + std::to_string(v)); }
    void setActiveTab(PanelTab tab) override { t_.add("tab " + std::to_string(static_cast<int>(tab))); }
    void setTopRightDisplay(int d) override { t_.add("topRight " + std::to_string(d)); }
    void applySkin(const std::string& s) override { t_.add("skin " + s); }
    void setFileMenus(bool a, bool b, bool c) override {
        t_.add("fileMenus " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void setSignal(const SignalView& s) override {
        t_.add("signal " + s.caption + "|" + s.glyph + "|" + std::to_string(s.fontHeight));
    }
    void setExclusionMark(const std::string& s) override { t_.add("exclusion " + s); }
    void clearQuestion() override { t_.add("clearQuestion"); }
    // Clears the options along with each new question, so a typing question never leaves the
    // previous question's labels for the script to match against.
    void showQuestion(const QuestionView& q) override {
        question = q;
        options = {};
        t_.add("question " + q.text + "|" + std::to_string(q.wordToMeaning) + std::to_string(q.typing) +
               std::to_string(q.random) + "|" + q.glimpseHint + "|" + std::to_string(q.optionPanelWidth));
    }
    void showOptions(const OptionsView& o) override {
        options = o;
        t_.add("options " + Join(o.labels) + " / " + Join(o.meanings));
    }
    void setGauge(int maximum, int position) override { t_.gauge(maximum, position); }
    void flashGlimpse(const std::string& s, int times, int ms) override {
        t_.add("glimpse " + s + " " + std::to_string(times) + " " + std::to_string(ms));
    }
    void showResult(const ResultView& r) override {
        std::string marks;
        for (OptionMark m : r.marks) marks += std::to_string(static_cast<int>(m));
        t_.add("result " + std::to_string(r.right) + std::to_string(r.typing) + " " + Join(r.labels) + " / " +
               Join(r.meanings) + " / " + Join(r.pronunciations) + " / " + marks + " " +
               std::to_string(r.focusedOption) + " " + Join(r.hints));
    }
    void setTicker(const std::string& s, int h) override { t_.add("ticker " + s + " " + std::to_string(h)); }
    void showLearningPanel(const LearningPanelModel& m) override {
        t_.add("panel " + m.levelPicture + "|" + m.levelHint + "|" + m.wordText + "|" + m.wordHint + "|" + m.note +
               "|" + std::to_string(m.drawCurve) + "|" + m.curve.background + "|" + std::to_string(m.curve.lines.size()));
    }
    void refreshActiveTab(PanelTab tab) override { t_.add("refreshTab " + std::to_string(static_cast<int>(tab))); }
    void typingClick() override { t_.add("click"); }
    void reinitSound() override { t_.add("reinitSound"); }
    void speakWord(int w) override { t_.add("speakWord " + std::to_string(w)); }
    void speak(const std::string& s) override { t_.add("speak [" + s + "]"); }
    void selectVoice() override { t_.add("selectVoice"); }
    void characterCue(CharacterCue c) override { t_.add("cue " + std::to_string(static_cast<int>(c))); }
    void openNotice(const VerdictLists& l) override {
        std::string s = "notice";
        for (const auto* list : {&l.passed, &l.failed, &l.lapsed}) {
            s += " [";
            for (const VerdictEntry& e : *list) s += e.text + ";";
            s += "]";
        }
        t_.add(s);
    }
    // Always picks random questions, so a day that runs out of words goes on asking instead of
    // ending there.
    NoWordsChoice openNoWords(NoWordsModel& m) override {
        t_.add("noWords " + m.caption + " items " + std::to_string(m.items.size()) + " " + m.nextLabel + " " +
               std::to_string(m.forecastDay));
        return NoWordsChoice::RandomQuestions;
    }
    void openStatus() override { t_.add("openStatus"); }
    void openQuickResponse(const std::vector<int>& h) override {
        t_.add("quickResponse " + std::to_string(h.size()));
    }
    bool openFileManager() override {
        t_.add("fileManager");
        return false;
    }
    void openEtymology(int w) override { t_.add("etymology " + std::to_string(w)); }
    void programEnded() override { t_.add("programEnded"); }

    QuestionView question;
    OptionsView options;
    std::string input;

private:
    Transcript& t_;
};

class TraceSound final : public SoundOutput {
public:
    explicit TraceSound(Transcript& t) : t_(t) {}
    void playSound(const std::string& name) override { t_.add("sound " + name); }
    void loadSounds() override { t_.add("loadSounds"); }

private:
    Transcript& t_;
};

// Confirms every question and only records information and errors, so no dialog ever stops the
// script.
class TraceDialogs final : public Dialogs {
public:
    explicit TraceDialogs(Transcript& t) : t_(t) {}
    void information(const std::string& s) override { t_.add("information " + s); }
    void error(const std::string& s) override { t_.add("error " + s); }
    bool confirm(const std::string& s) override {
        t_.add("confirm " + s);
        return true;
    }

private:
    Transcript& t_;
};

// Keeps the program and data folders in one temporary folder for the whole test, so each day's
// session reads the record and settings files that the day before wrote.
class ScriptedDayTest : public ::testing::Test {
protected:
    void SetUp() override { MakeStudyFolders(program(), data(), 40); }
    fs::path program() const { return tmp_.path() / "prog"; }
    fs::path data() const { return tmp_.path() / "data"; }

    // One day of study: the script draws from its own generator, so the
    // same script and seeds give the same keys whatever the session shows.
    void studyDay(const DateTime& now, int questionLimit, const std::string& ending) {
        // Marks the start of each day in the transcript with its date and ending, so a difference
        // can be placed in the right day.
        transcript_.add("=== day " + std::to_string(now.date.year) + "/" + std::to_string(now.date.month) + "/" +
                        std::to_string(now.date.day) + " ending " + ending);
        clock_.now_ = now;
        StudyEnvironment env;
        env.programDir = program().string();
        env.dataDir = data().string();
        env.clock = &clock_;
        env.random = &random_;
        env.dialogs = &dialogs_;
        env.sound = &sound_;
        env.view = &view_;
        // Each day builds a fresh session over the same fakes, transcript and generators; only the
        // files and the generators' positions carry over from one day to the next.
        StudySession s(env);
        s.start();
        int asked = 0;
        // The step cap keeps a session that never finishes from hanging the test; the check after
        // the loop then fails for that ending.
        for (int step = 0; step < 4000 && !s.flags().finished; ++step) {
            const StudyPhase phase = s.phase();
            // With the close ending, the first question after the limit is left unanswered and the
            // window is closed after a random wait.
            if (asked >= questionLimit && ending == "close" && phase == StudyPhase::Asking) {
                // The close box during a question.
                tick(s, 13 * draw(50));
                s.windowClosed();
            } else if (phase == StudyPhase::Asking) {
                ++asked;
                answer(s);
            } else if (asked >= questionLimit && ending != "close") {
                if (ending == "escape") s.key(StudyKey::special(StudyKeyKind::Escape));
                if (ending == "quitAll") s.quitAll();
                if (ending == "endFile") s.endFile();
            } else {
                between(s);
            }
        }
        EXPECT_TRUE(s.flags().finished) << ending;
        transcript_.add("asked " + std::to_string(asked));
        // Each file is added line by line with any trailing carriage return dropped, so the
        // transcript compares the saved state and not its line endings.
        for (const char* file : {"record/Record_TT.dat", "setting/Setting_TT.dat"}) {
            transcript_.add("--- " + std::string(file));
            std::istringstream in(Bytes(data() / file));
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                transcript_.add(line);
            }
        }
    }

    int draw(int n) { return static_cast<int>(script_.below(n)); }
    // Moves the fake clock and the session's timers by the same amount, so the time the session
    // reads and the ticks it receives agree.
    void tick(StudySession& s, int ms) {
        clock_.ms_ += ms;
        s.tick(ms);
    }

    // Between questions: mostly the next question, sometimes the panel's
    // keys, and the reaction, ticker and sound timers run.
    void between(StudySession& s) {
        // Waits 0 to 3887 ms, in steps of 13, before the action.
        tick(s, 13 * draw(300));
        const int r = draw(100);
        // The drawn number goes into the transcript before the action, so a transcript difference
        // shows which branch the script took.
        transcript_.add("> between " + std::to_string(r));
        // The draw splits as Enter 60%, the letter x 10%, Tab 6%, then Delete, Space, Control and
        // the ticker 4% each, the exclusion mark 3%, and a tab change 5% with the tab drawn from
        // the first three values.
        if (r < 60) s.key(StudyKey::special(StudyKeyKind::Enter));
        else if (r < 70) s.key(StudyKey::character("x"));
        else if (r < 76) s.key(StudyKey::special(StudyKeyKind::Tab));
        else if (r < 80) s.key(StudyKey::special(StudyKeyKind::Delete));
        else if (r < 84) s.key(StudyKey::special(StudyKeyKind::Space));
        else if (r < 88) s.key(StudyKey::special(StudyKeyKind::Control));
        else if (r < 92) s.tickerClicked();
        else if (r < 95) s.exclusionClicked();
        else s.tabChanged(static_cast<PanelTab>(draw(3)));
    }

    // A question: some gauge steps, then right, wrong, Enter or the time out.
    void answer(StudySession& s) {
        // Up to 1547 ms pass first. If the question timed out meanwhile, the function returns
        // without drawing again, which shifts every later draw of the script.
        tick(s, 13 * draw(120));
        if (s.phase() != StudyPhase::Asking) return;
        const int r = draw(100);
        transcript_.add("> answer " + std::to_string(r));
        const std::string word = DisplayWord(s.wordTable()[s.currentWord()].Word, true);
        if (view_.question.typing) {
            if (r < 15) s.key(StudyKey::special(StudyKeyKind::Up));  // a glimpse
            // Another word of the file, typed in full, shows its meaning under the question.
            const std::string typed = r < 70 ? word : r < 80 ? TestWord(1 + r % 3) : word.substr(0, 2);
            // If r is below 70 the word is typed in full; from 70 to 79 test word 1 + r % 3 is
            // typed (r = 73 gives word 2); from 80 up only the word's first two letters are typed.
            for (char c : typed) {
                // Typing stops once the session leaves asking, so letters after the judgement are
                // not sent as keys to the next phase.
                if (s.phase() != StudyPhase::Asking) break;
                s.key(StudyKey::character(std::string(1, c)));
            }
            // Rows 80 to 89 then delete one of the two typed letters, leaving a single letter as
            // the answer.
            if (r >= 80 && r < 90 && s.phase() == StudyPhase::Asking) s.key(StudyKey::special(StudyKeyKind::Backspace));
        } else if (r < 60) {
            // One tick of 13 ms before the choice is passed straight to the session and not
            // through tick, so the fake clock does not move.
            s.tick(13);
            int right = 1;
            // Finds the option whose label is the word after four spaces; if none matches, option
            // 1 is pressed.
            for (int i = 0; i < 3; ++i) {
                if (view_.options.labels[static_cast<size_t>(i)] == "    " + word) right = i + 1;
            }
            // Below 50 the right option's digit is pressed; from 50 to 59 End is pressed instead.
            if (r < 50) {
                s.key(StudyKey::character(std::to_string(right)));
            } else {
                s.key(StudyKey::special(StudyKeyKind::End));
            }
        } else if (r < 75) {
            // From 60 to 74 a random digit from 1 to 3 is pressed, whether right or wrong.
            s.key(StudyKey::character(std::to_string(draw(3) + 1)));
        } else if (r < 85) {
            s.optionButtonClicked(1);
        }
        // Enter follows unless r is 92 or more. For options, r from 85 to 91 gives Enter alone,
        // and 92 and above leave the question to time out.
        if (s.phase() == StudyPhase::Asking && r < 92) s.key(StudyKey::special(StudyKeyKind::Enter));
        // Whatever is left runs out of time.
        for (int i = 0; i < 2000 && s.phase() == StudyPhase::Asking; ++i) tick(s, 13);
    }

    TempFolder tmp_;
    // Members are built in declaration order, so the transcript exists before the three trace
    // fakes that keep a reference to it.
    Transcript transcript_;
    FakeClock clock_;
    // Seeds the generator the session draws from. The script's generator below has its own seed,
    // so the session's draws never move the script's.
    SeededRandom random_{2024};
    SeededRandom script_{77};
    TraceDialogs dialogs_{transcript_};
    TraceSound sound_{transcript_};
    TraceView view_{transcript_};
};

// Six days with gaps of one day and of three weeks, each with its own question limit and ending; a
// limit of 1000 leaves the day to end by itself.
TEST_F(ScriptedDayTest, SameScriptAndSeedsGiveTheSameDays) {
    studyDay(DateTime{Date{2024, 5, 7}, 10, 0, 0}, 1000, "norm");
    studyDay(DateTime{Date{2024, 5, 8}, 21, 30, 0}, 25, "escape");
    studyDay(DateTime{Date{2024, 5, 9}, 7, 5, 0}, 12, "quitAll");
    studyDay(DateTime{Date{2024, 5, 30}, 12, 0, 0}, 1000, "norm");
    studyDay(DateTime{Date{2024, 6, 1}, 8, 0, 0}, 9, "close");
    studyDay(DateTime{Date{2024, 6, 2}, 8, 0, 0}, 14, "endFile");

    const std::string actual = transcript_.text();
    const fs::path expectedFile = fs::path(VELTARA_TEST_DATA_DIR) / "study" / "scripted_days.txt";
    // With the variable set, the transcript is written first and then read back, so that run
    // compares the text with itself and always passes.
    if (std::getenv("VELTARA_WRITE_TRANSCRIPT") != nullptr) {
        fs::create_directories(expectedFile.parent_path());
        std::ofstream(expectedFile, std::ios::binary) << actual;
    }
    const std::string expected = Bytes(expectedFile);
    // An empty expected text stops the test and names the file that was read.
    ASSERT_FALSE(expected.empty()) << expectedFile;
    std::istringstream a(actual), e(expected);
    std::string al, el;
    // Compares line by line until both texts end. A missing line on either side shows as "<end>",
    // and the assertion stops at the first difference with its line number.
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, al));
        const bool moreE = static_cast<bool>(std::getline(e, el));
        if (!moreA && !moreE) break;
        ASSERT_EQ(moreA ? al : "<end>", moreE ? el : "<end>") << "first difference at line " << line;
    }
}

}  // namespace
}  // namespace veltara
