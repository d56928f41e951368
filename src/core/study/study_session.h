#pragma once
// The study loop: opening the learning files of the study queue one after
// another, asking questions, taking keys, judging, the end of the daily norm,
// saving and quitting. Qt-free; the window implements StudyView and feeds the
// session with keys, clicks and timer ticks.
//
// Time: the window calls tick(ms) from a repeating timer (13 ms works well);
// the answer gauge loses one unit per 13 ms and the session's own delays (the
// character's reaction, the after-answer ticker, the sound re-initialisation)
// run on the same ticks. Nothing here sleeps or reads the system clock except
// through Clock.
//
// Errors: a damaged data file met while opening a file (DataFileError from the
// store) leaves start(), key() and the commands as an exception; it belongs to
// the program-wide error handler, which shows it and ends without saving.
//
// Re-entrancy: the session calls the modal methods of StudyView from inside
// key() and tick(). Keys and ticks that arrive while such a modal window is
// open are ignored by the session.
#include <memory>
#include <string>
#include <vector>

#include "core/progress/goal_simulation.h"
#include "core/progress/statistics.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/settings.h"
#include "core/store/tango.h"
#include "core/study/learning_panel.h"
#include "core/study/study_environment.h"
#include "core/study/study_key.h"
#include "core/study/study_phase.h"
#include "core/study/study_view.h"

namespace veltara {

class StudyLoop;

// The flags of the study window that other windows consult, read off the
// phase and the open file.
struct StudyFlags {
    bool opening = false;
    bool waitingForStart = false;
    bool answerPending = false;
    bool quitting = false;
    bool fileEnded = false;
    bool userFile = false;
    bool finished = false;  // ExitProgram ran: the window closes
};

class StudySession {
public:
    explicit StudySession(const StudyEnvironment& env);
    ~StudySession();
    StudySession(const StudySession&) = delete;
    StudySession& operator=(const StudySession&) = delete;

    // The first idle moment after the window is shown: opens the first file
    // of the study queue (or quits when there is none).
    void start();
    // A key press; true when the key was taken (not passed on to the focused control).
    bool key(const StudyKey& key);
    // Time passes (milliseconds since the previous tick).
    void tick(int ms);

    // Clicks.
    void glimpseClicked();                 // "Catch a Glimpse"
    void optionButtonClicked(int option);  // option buttons do not answer: tells the user how
    void exclusionClicked();               // "○" / "×"
    void tabChanged(PanelTab tab);         // the learning panel's tab (also by Tab key)
    void tickerClicked();                  // sLabel_Hasei: shows the related-words tab
    // Menu commands.
    void endFile();      // "このファイルを終了"
    void quitAll();      // "全終了"
    void windowClosed(); // the system close box
    // "このファイルの学習記録を初期化": two confirmations, then every word of
    // the open file starts over (records and settings written).
    void resetRecords();
    // After the preferences window or the status window changed settings:
    // the norm display and the top-right decoration follow.
    void settingsChanged();
    // ExitProgram without saving (the record import asks for a restart).
    void exitProgram();
    // "直前の解答を取り消す": right after an answer, takes it back (the word's
    // record, the norm, the counts and the question list as before it) and
    // asks the word again. One level; nothing while a question waits for its
    // answer, while a window is open, or before the first answer.
    bool canUndo() const;
    void undoLastAnswer();

    // Queries for the window and the other windows.
    StudyFlags flags() const;
    StudyPhase phase() const;
    bool busy() const;           // answerPending, opening or waitingForStart
    bool busyOrOpening() const;  // answerPending or opening
    int currentWord() const;     // 0 before the first question of a file
    std::string currentCode() const;
    std::string currentTitle() const;
    const std::vector<int>& questionHistory() const;
    std::string typedText() const;  // for copying to the clipboard
    LearningPanelModel learningPanel() const;
    RelatedNode relatedTree() const;
    StatisticsInput statusSnapshot() const;
    // The status window's norm track bar: keeps the number already answered.
    void changeNorm(int newNorm);
    // The preferences chose word => meaning: the current question is no
    // longer one asked again.
    void clearAskedAgain();
    // The preferences' reset: the open file's settings back to their defaults.
    void restoreDefaultSettings();
    // The skin chosen in the menu, kept with the open file's settings.
    void setSkinName(const std::string& name);
    // A typing sound chosen in the menu: the message or "SKIN" (not while a
    // file opens), the type stored in the open file's settings and the bank
    // reloaded. Returns the type to check in the menu.
    int chooseTypingSound(int type);

    // The tables of the open file, for the other windows (preferences,
    // words-by-level list, star map). wordTable() brings the stage-1
    // counters up to date first.
    TUD& settings();
    Catalogue& catalogue();
    const WordTable& wordTable();
    const QuoteList& quotes() const;
    // Where the study and etymology windows are (written with the settings).
    void setWindowPositions(int studyTop, int studyLeft, int etymologyTop, int etymologyLeft);
    // The etymology window's further value and chart type, saved with the places.
    void setEtymologyValues(int option, int chartType);
    // Saves the settings of the open file now (the preferences window's OK).
    void saveSettings();
    // Writes the open file's settings and records and the catalogue now, so
    // that a copy of the data folder (the record export) holds them.
    void saveCurrent();
    // A copy of the open file's learning state for the goal simulation (the
    // records, the due list, the current question's again flag), with P, Q
    // and the level rise of the parameters. Run it on any thread.
    GoalSimulationInput simulationInput(int goalLevel, const SimulationParameters& parameters) const;

    // Time gauge step, exposed for windows that want to draw it smoothly.
    static constexpr int kGaugeStepMs = 13;

private:
    std::unique_ptr<StudyLoop> impl_;
};

}  // namespace veltara
