#pragma once
// Where the study loop stands, and what a key does there.
//
//   Opening --(file loaded)--> WaitingForStart --(any key)--> Asking
//      ^                                                      |  ^
//      | (next file of the queue)            (answer or time) v  | (next key)
//      +------------------ end of norm / file ------------- Judged
//   any phase --(quit)--> Quitting --(farewell)--> Finished
//
// DecideKey is the whole key table as a pure function: the phase and the few
// facts of the question in, one action out. The session carries it out.
#include <string>

#include "core/study/study_key.h"

namespace veltara {

enum class StudyPhase {
    Opening,          // a file is being opened (keys are ignored)
    WaitingForStart,  // the file is open; any key asks the first question
    Asking,           // a question is shown and the answer gauge runs
    Judged,           // the answer is judged; a key asks the next question
    Quitting,         // the run is ending (keys are ignored)
    Finished,         // the farewell ran; the window closes
};

struct KeyContext {
    StudyPhase phase = StudyPhase::Opening;
    bool modalOpen = false;      // a modal window of the loop is open
    bool glimpseVisible = false; // the glimpse button is there (a typing question)
    bool typing = false;         // the question is answered by typing
    bool wordToMeaning = false;  // the question shows the word, options are meanings
    bool typedEmpty = true;      // nothing typed yet
    bool hasWord = false;        // a question was asked in this file
};

enum class KeyActionKind {
    Pass,              // not taken: the focused control may have it
    Swallow,           // taken, nothing happens
    Glimpse,           // flash the answer (at most every 200 ms)
    Escape,            // ask whether to quit, then end the run
    Answer,            // the answer is given (Enter)
    NextQuestion,      // ask the next question
    NextQuestionNow,   // ask the next question and drop the pending reaction (Enter)
    NextTab,           // the learning panel's next tab
    ToggleExclusion,   // exclude the word or take it back
    ChooseOption,      // answer with option `option`
    TypeText,          // add the key's text to the answer without submitting it
    TypeAndSubmit,     // add the key's text; a matching answer submits itself
    DeleteLast,        // remove the last typed character
    OpenEtymology,     // the etymology window of the current word
    SpeakWord,         // say the current word again
};

struct KeyAction {
    KeyActionKind kind = KeyActionKind::Pass;
    bool taken = false;    // the key is not passed on to the focused control
    int option = 0;        // ChooseOption: 1..3
    bool click = false;    // ChooseOption: the typing click sounds (End, Down, Page Down)
    std::string text;      // TypeText, TypeAndSubmit
};

KeyAction DecideKey(const KeyContext& c, const StudyKey& k);

}  // namespace veltara
