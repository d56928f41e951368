#pragma once
// The file run: the learning files of the study queue, one after another.
// It loads the catalogue once, opens the next file of the queue (settings,
// records, the engine), shows it, chooses questions with the file's part of
// the choice (the no-questions window, random questions), applies judged
// answers, saves at the end of a file and closes it. Each step returns what
// comes next; the study loop moves the phase and loops (study_loop.h).
//
// Journal hook points (StudyEnvironment::hooks): opened() at the end of
// loadFile(), answerJudged() at the end of recordAnswer(), saved() after every
// write of the records (stage verdicts in openNext(), saveAtEnd(), saveNow(),
// resetRecords()).
#include <optional>
#include <string>
#include <vector>

#include "core/progress/forecast.h"
#include "core/progress/goal_simulation.h"
#include "core/progress/statistics.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/tango.h"
#include "core/study/answer_log.h"
#include "core/study/learning_engine.h"
#include "core/study/question_rules.h"
#include "core/study/study_context.h"
#include "core/study/study_view.h"
#include "core/study/tango_bridge.h"

namespace veltara {

class FileRun {
public:
    explicit FileRun(StudyContext& context);
    FileRun(const FileRun&) = delete;
    FileRun& operator=(const FileRun&) = delete;

    // --- Opening and closing ---------------------------------------------------
    enum class OpenStep {
        Loaded,  // the file is loaded; choose its first question, then present()
        Skip,    // this file cannot be studied: close it and go on with the queue
        Quit,    // the run ends (no file left, or "終了" in the file manager)
    };
    // Opens the next file of the queue (the catalogue and the file manager
    // first, once per run) and resets the per-file values.
    OpenStep openNext();
    // The opened file appears and waits for the start key.
    void present();
    // The closing part of a file: the screen cleared (when a file was shown),
    // the run's end written when `save`. True when the next file of the queue
    // is to be opened; false when the run ends.
    bool finish(bool save, int gaugeMax);
    // The quit's screen: the farewell cue and the title screen, when a file
    // was shown.
    void showFarewell();

    // --- Questions and answers --------------------------------------------------
    // The next question word: the engine's choice, else (after the
    // no-questions window, once per file) a random one; 0 ends the file.
    int chooseQuestion(bool startOfFile, int currentWord);
    // Applies a judged answer to the engine and the table. True when the word
    // reached stage 2.
    bool recordAnswer(int word, bool right);
    // Excludes the word from study or takes it back; true when it is now excluded.
    bool toggleExclusion(int word);

    // --- Saving -------------------------------------------------------------------
    void saveSettingsNow();
    // Writes the catalogue, and the open file's settings and records.
    void saveNow();
    // "このファイルの学習記録を初期化" after its confirmations.
    void resetRecords();

    // --- Queries --------------------------------------------------------------------
    bool busy() const;           // asking, opening or waiting for the start key
    bool busyOrOpening() const;  // asking or opening
    bool userFile() const { return current.IsUserFile(); }
    bool phrase() const;
    std::string title(int slot) const;
    std::string displayWord(int w) const;
    std::string answerText(int w) const;
    DayContext dayContext() const;
    SettingsContext settingsContext() const;
    StatisticsInput statusSnapshot() const;
    void showNorm();
    void sync(int w);
    void syncCounters();

    // --- The answer journal and the undo of the last answer ----------------------
    // Every judged answer and exclusion goes to the journal (answer_log.h):
    // laid over the records at the opening, cleared by every save.
    AnswerLog answerLog;
    // Word w's change, journaled with the run's norm and count as they now are.
    void journal(JournalKind kind, int w);
    // The question as it stood before its answer was judged.
    struct UndoPoint {
        int word = 0;
        TTango record;
        WordState state;
        int remaining = 0;
        int correct = 0;
        QuestionFlags qflags;
        size_t historySize = 0;
    };
    UndoPoint undoPoint(int w) const;
    // Puts the word's record, the norm, the counts, the flags and the
    // question list back as they were at the undo point, and journals it.
    void restore(const UndoPoint& u);

    StudyContext& ctx;
    StorePaths paths;

    // --- Tables of the run and of the open file --------------------------------
    SiteCatalogue site;
    Catalogue catalogue;
    bool catalogueLoaded = false;
    StudyQueue queue;
    CurrentFile current;
    TUD tud;
    WordTable table;
    QuoteList quoteList;
    bool quotesLoaded = false;
    bool quotesAvailable = false;  // the quotation file was there and read
    LearningEngine engine;
    TangoMirror mirror;
    std::vector<AnswerKey> answerKeys;
    Date today;
    int windowTop = 0, windowLeft = 0, etymologyTop = 0, etymologyLeft = 0;
    std::optional<int> etymologyOption, etymologyChartType;
    std::vector<std::string> forecastItems;  // filled once per run

    // --- Values of the open file -------------------------------------------------
    bool shown = false;      // the file is on the screen (false while one opens)
    bool fileEnded = false;  // the norm ended or the file was ended; it is closing
    QuestionFlags qflags;    // carried from one question to the next
    bool randomAccepted = false;
    int remaining = 0;       // questions left of the norm
    int correctCount = 0;
    std::vector<int> history;
    int reactionDelayMs = 2000;
    int optionWidth = 209;
    PanelTab activeTab = PanelTab::ForgettingCurve;

private:
    void loadFile();
    void saveAtEnd();
    void syncAll();
    int voiceLanguage() const;
    NoWordsModel noWordsModel();
    RecordContext recordContext(const SettingsContext& sc);
    void recordsSaved();
    std::optional<JournalEntry> resumed_;  // the same day's run an abrupt end cut short
};

}  // namespace veltara
