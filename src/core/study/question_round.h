#pragma once
// The question round: the values of the question on the screen and its steps
// - prepared (word, options, typing or choice), revealed (the options appear
// as the gauge runs down), timed (one gauge unit per step) and judged (the
// result shown, the answer applied through the file run) - with the timers
// that run after the answer (the character's reaction, the ticker, the sound
// re-initialisation) and the learning panel of the word.
#include <array>
#include <cstdint>
#include <string>

#include "core/study/file_run.h"
#include "core/study/study_context.h"
#include "core/study/study_view.h"

namespace veltara {

class QuestionRound {
public:
    QuestionRound(StudyContext& context, FileRun& run);
    QuestionRound(const QuestionRound&) = delete;
    QuestionRound& operator=(const QuestionRound&) = delete;

    // --- Steps of a question -------------------------------------------------------
    // The previous question's leftovers go (voice, ticker, typed text, marks).
    void clear();
    // Word w becomes the question: options, typing or choice, the question view.
    void prepare(int w);
    // The question is asked: the character, the blank panel, the gauge, the signal.
    void startWait();
    // One unit of the answer gauge; true when the time ran out.
    bool gaugeStep();
    // The gauge stops (the answer was given, the time ran out or the run ends).
    void endWait() { gaugeRunning_ = false; }
    // Judges the answer, shows the result and applies it (see FileRun::recordAnswer).
    void judge();

    // --- Typing and choosing ----------------------------------------------------------
    // Adds text to the answer; true when `submit` and the answer is complete
    // (it matches, or names one of the options): the answer is then given.
    bool addText(const std::string& text, bool submit);
    void deleteLast();
    void chooseOption(int option, bool click);
    // Flashes the answer (the glimpse); from a key, at most every 200 ms.
    void glimpse();
    void glimpseKey();

    // --- After the answer ---------------------------------------------------------------
    // The reaction, ticker and sound timers (milliseconds since the last tick).
    void runTimers(int ms);
    void stopTimers() { reactionMs_ = tickerMs_ = ddsdMs_ = -1; }
    void dropReaction() { reactionMs_ = -1; }
    void changeTab(PanelTab tab);
    void showRelatedWords();
    void refreshTab();
    void toggleExclusion();
    LearningPanelModel learningPanel() const;

    // --- Queries ------------------------------------------------------------------------
    int word() const { return currentWord_; }
    bool typing() const { return typing_; }
    bool gaugeRunning() const { return gaugeRunning_; }
    bool glimpseVisible() const;  // the glimpse button shows (a typing question)
    const std::u32string& typed() const { return typed_; }
    int gaugeMax() const { return gaugeMax_; }
    int& tickAccumulator() { return tickAccumulator_; }
    // A new file: no question yet.
    void forgetWord() { currentWord_ = 0; }

private:
    void reveal(bool duringWait);
    void setTyped(std::u32string text, bool click);
    void applyVerdict(bool right);
    void wrongWordNote(const std::string& typedText);
    void fireTicker();

    StudyContext& ctx_;
    FileRun& run_;

    int currentWord_ = 0;                // 0 before the first question of a file
    std::array<int, 3> options_{0, 0, 0};  // words of the options 1..3
    std::array<std::string, 3> optionTexts_;
    int correctOption_ = 1;
    int chosenOption_ = 0;               // 0: none chosen (typed or time out)
    std::u32string typed_;
    bool typing_ = false;
    bool previousTyping_ = false;        // a question asked again keeps its kind
    bool lastLetterHint_ = false;
    bool optionsShown_ = false;
    bool gaugeRunning_ = false;          // the answer gauge runs down
    int gaugeMax_ = 0;
    int progress_ = 0;
    bool signalCaptionShown_ = false;
    int tickAccumulator_ = 0;
    int levelBefore_ = 0;
    int stageAfter_ = 1;
    bool lastRight_ = false;
    bool haseiNote_ = false;             // the wrong-word note holds the ticker
    int64_t lastGlimpseMs_ = -1;
    int reactionMs_ = -1, tickerMs_ = -1, ddsdMs_ = -1;
};

}  // namespace veltara
