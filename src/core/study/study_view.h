#pragma once
// What the study window shows and plays, as the study session tells it.
//
// The session (study_session.h) owns every decision; the window implements
// StudyView and only paints and plays what it is told. Every method is pure:
// a window that is missing a part of the loop does not compile, instead of
// silently skipping it. Test fakes derive from a null view of their own.
// Modal windows are opened through the methods under "Modal windows": they
// return when the modal window has closed.
#include <array>
#include <string>
#include <vector>

#include "core/progress/forecast.h"
#include "core/study/learning_panel.h"
#include "core/study/stage_verdicts.h"

namespace veltara {

// The signal button left of the input line.
struct SignalView {
    std::string caption;  // "初", "再", "3 回" or empty
    std::string glyph;    // bitmap name: "Signal_Start1".."4", "Signal_Q", "Signal_O", "Signal_X", or empty
    int fontHeight = -14;  // -12 for the asked-count caption
};

// A question as it is put on the screen (before the options are revealed).
struct QuestionView {
    std::string text;          // meaning text, or the word itself when wordToMeaning
    bool wordToMeaning = false;  // EJ 1: large word, the options are meanings
    bool typing = false;       // typing question: only the hint line, blank button, glimpse panel
    std::string glimpseHint;   // hint text of the glimpse panel (typing questions)
    bool random = false;       // show "--- ランダム出題 ---"
    int optionPanelWidth = 209;  // 897 for phrase, Italian and user files
};

// The revealed options (ShowOptions).
struct OptionsView {
    // sLabel_Op1..3: four spaces + the option word; for a typing question only
    // label 1 holds four spaces + the typing mask.
    std::array<std::string, 3> labels;
    // sPanel_Op1M..3M in the word => meaning direction: eight spaces + meaning.
    std::array<std::string, 3> meanings;
};

enum class OptionMark { Plain, Right, Wrong };

// The display after judging.
struct ResultView {
    bool typing = false;
    std::array<std::string, 3> labels;    // four spaces + each option's word
    std::array<std::string, 3> meanings;  // eight spaces + each option's meaning text
    std::array<std::string, 3> pronunciations;  // " " + pronunciation; empty = no picture
    std::array<OptionMark, 3> marks{OptionMark::Plain, OptionMark::Plain, OptionMark::Plain};
    int focusedOption = 0;                // 1..3 (the right option of a choice question), 0 none
    std::array<std::string, 3> hints;     // "<v.i.>･･･自動詞" on the right option when it applies
    bool right = false;
};

// The character's moments that the study loop triggers; the speech side
// chooses the animation or phrase.
enum class CharacterCue {
    FileOpened,    // greet (ShowCharacter)
    HalfTime,      // the answer gauge reached half its length
    ReactRight,    // the reaction delay after a right answer passed
    ReactWrong,    // ... after a wrong answer
    FileEnded,     // "RestPose"
    Farewell,      // the program quits
    QuestionShown, // "RestPose" or "Alert" as a question appears
};

// Answer of the no-questions window.
enum class NoWordsChoice { End, RandomQuestions };

// The panel below the question area after an answer.
enum class PanelTab { ForgettingCurve = 0, RelatedWords = 1, Etymology = 2 };

class StudyView {
public:
    virtual ~StudyView() = default;

    // --- Window furniture ----------------------------------------------------
    virtual void setBanner(const std::string& /*text*/) = 0;          // sPanel_Q
    virtual void setStatusLine(const std::string& /*text*/) = 0;      // sPanel_Input
    virtual void setInputText(const std::string& /*typedWithCursor*/) = 0;  // sLabel_Input ("" or typed + "_")
    virtual void setNormText(const std::string& /*text*/, bool /*visible*/) = 0;  // sLabel_Norm (ShowNorm)
    virtual void setStatusMarkVisible(bool) = 0;                      // sLabelFX_Status
    virtual void setTitleScreenVisible(bool) = 0;                     // sGroupBox_Title
    virtual void setWaitLabelVisible(bool) = 0;                       // sLabel_wait
    virtual void setMenusVisible(bool) = 0;                           // ShowMenus / HideMenus
    virtual void setCoverVisible(bool) = 0;                           // sPanel_cover
    virtual void setPanelEnabled(bool) = 0;                           // sPageControl1
    virtual void setActiveTab(PanelTab) = 0;
    virtual void setTopRightDisplay(int /*0 none, 1 logo, 2 weekly picture*/) = 0;
    virtual void applySkin(const std::string& /*name*/) = 0;
    virtual void setFileMenus(bool /*jukugoRule*/, bool /*tokushuRule*/, bool /*wordsList*/) = 0;
    virtual void setSignal(const SignalView&) = 0;
    virtual void setExclusionMark(const std::string& /*"○" or "×"*/) = 0;

    // --- One question -------------------------------------------------------
    virtual void clearQuestion() = 0;                                 // ClearQuestion + ResetOptionButtons
    virtual void showQuestion(const QuestionView&) = 0;               // FitQuestionText is the window's layout
    virtual void showOptions(const OptionsView&) = 0;
    virtual void setGauge(int /*maximum*/, int /*position*/) = 0;
    virtual void flashGlimpse(const std::string& /*text*/, int /*times*/, int /*ms each*/) = 0;
    virtual void showResult(const ResultView&) = 0;
    // sLabel_Hasei: the ticker of related words or the note after a wrong typed
    // answer; empty text hides it. The ticker comes whole: the window shortens
    // it to its 873 pixels with CutTicker (learning_panel.h), which needs its
    // font metrics.
    virtual void setTicker(const std::string& /*text*/, int /*fontHeight*/) = 0;
    virtual void showLearningPanel(const LearningPanelModel&) = 0;
    // The related-word tree and the etymology thumbnail are asked for by the
    // window (StudySession::relatedTree / currentWord) when their tab shows;
    // this tells it the question changed and they must be rebuilt.
    virtual void refreshActiveTab(PanelTab) = 0;

    // --- Sound, speech, character ------------------------------------------
    virtual void typingClick() = 0;          // the key click of the typing-sound set
    virtual void reinitSound() = 0;          // 3000 ms after each judged answer
    virtual void speakWord(int /*word*/) = 0;  // SpeakWord: the word in its speech form
    virtual void speak(const std::string& /*text*/) = 0;
    virtual void selectVoice() = 0;          // SelectVoice for the current file
    virtual void characterCue(CharacterCue) = 0;

    // --- Modal windows (return when closed) ----------------------------------
    // The results notice: the verdicts have already been applied and the
    // records saved when this is called.
    virtual void openNotice(const VerdictLists&) = 0;
    // The no-questions window; the model carries the forecast. The window may
    // change model.popUp / model.threshold; the session saves them.
    virtual NoWordsChoice openNoWords(NoWordsModel&) = 0;
    // The status window at the end of a file's study (statistics through
    // StudySession::statusSnapshot).
    virtual void openStatus() = 0;
    // The quick-response training with the words asked since the file opened.
    virtual void openQuickResponse(const std::vector<int>& /*questionHistory*/) = 0;
    // The file manager at the first opening when its switch is on; returns
    // true when the user chose to quit there.
    virtual bool openFileManager() = 0;
    virtual void openEtymology(int /*word*/) = 0;

    // --- End ------------------------------------------------------------------
    // ExitProgram ran: the farewell (CharacterCue::Farewell) has been cued and
    // the window closes once it is done.
    virtual void programEnded() = 0;
};

}  // namespace veltara
