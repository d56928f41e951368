/*
 * Studies the files of a catalogue-built queue one after another, each opened, shown, asked from
 * and closed in turn. openNext loads and merges the catalogue once per run, takes the next queued
 * file, loads its table, replays its journal and fills the engine; present shows it;
 * chooseQuestion, recordAnswer, toggleExclusion and restore carry the questions; finish and
 * saveAtEnd close it and clear the state for the next file. The table holds the records and the
 * engine the live word states; sync copies engine states into the table, and history operations
 * reach the table through the mirror sink. After each save of the records, recordsSaved gives the
 * journal the current choice count.
 */
#include "core/study/file_run.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"
#include "core/store/damaged_files.h"
#include "core/store/file_traits.h"
#include "core/study/answer_matching.h"
#include "core/study/stage_verdicts.h"
#include "core/util/text_file.h"

namespace veltara {

namespace {

const char* kLoadingText = "・・・　学習ファイルを読み込んでいます　・・・";
const char* kPressKeyText = "何かキーを押すとスタートします　　　　　";
const char* kQuittingText = "・・・　終了処理中　・・・";
constexpr int kEnglishUs = 1033;  // the language whose symbols need no typing rule

}  // namespace

// The engine's history operations go to the mirror, which is built over the table, so they land in
// the table's history texts.
FileRun::FileRun(StudyContext& context) : ctx(context), mirror(table) {
    // Paths given by the environment win; otherwise they come from the program folder and the data
    // folder.
    if (ctx.env.paths) {
        paths = *ctx.env.paths;
    } else {
        paths = StorePaths{ProgramFolder(ctx.env.programDir), ctx.env.dataDir};
    }
    engine.setSink(&mirror);
    // Taken once here; loadFile takes it again for each file it opens.
    today = ctx.clock.now().date;
}

// ============================================================================
// Opening

FileRun::OpenStep FileRun::openNext() {
    StudyView& view = ctx.view;
    // The catalogue work runs only on the first call of a run; later calls go straight to the
    // queue.
    if (!catalogueLoaded) {
        NullSiteDownloader noDownload;  // the start of studying never downloads
        // Saves cut short by a crash leave their temporaries behind.
        SweepStoreTemporaries(paths);
        LoadSiteCatalogue(paths, site, noDownload, true, &ctx.dialogs);
        LoadCatalogue(paths, site, catalogue, &ctx.dialogs);
        MergeSiteCatalogue(catalogue, site, false);
        SaveCatalogue(paths, catalogue);
        catalogueLoaded = true;
        // With the file manager switched on it opens modally first, and quitting there ends the
        // run before any file is queued.
        if (catalogue.FileManager == "ON") {
            bool quit = false;
            {
                ModalGuard guard(ctx);
                quit = view.openFileManager();
            }
            if (quit) return OpenStep::Quit;
        }
        view.setWaitLabelVisible(true);
        queue = BuildStudyQueue(catalogue, today, 0);
    }
    // NextQueuedFile fills `current`; false means the queue has no file left, which ends the run.
    if (!NextQueuedFile(queue, current, true)) return OpenStep::Quit;
    if (current.Slot < 1 || current.Slot > kCatalogueSlots) {
        // A switched-on catalogue slot without a code of its own: nothing to open.
        return OpenStep::Skip;
    }
    fileEnded = false;
    view.setBanner("+++ " + title(current.Slot) + " +++");
    view.setStatusLine(kLoadingText);
    const FileTraits& traits = FileTraitsOf(current.Code);
    // A positive reaction delay marks a file kind the program supports; for any other kind the
    // message is shown, but the file is still loaded.
    if (traits.reactionDelayMs > 0) {
        reactionDelayMs = traits.reactionDelayMs;
        // The option panels widen for long answers; a word file keeps the
        // width it finds (narrow at first, wide after a phrase file).
        if (traits.kind != QuestionKind::Word) optionWidth = traits.optionPanelWidth;
    } else {
        ModalGuard guard(ctx);
        ctx.dialogs.information(kUnsupportedFileMessage);
    }

    // The close box may have ended the run while the message was open.
    if (!ctx.quitting()) loadFile();

    view.setTopRightDisplay(tud.TopRightDisplay);
    // Two words or fewer cannot fill a question and its options, so the file is skipped after the
    // message.
    if (table.TangoTotal <= 2) {
        ModalGuard guard(ctx);
        ctx.dialogs.information("学習ファイル【 " + QuoteForMessage(title(current.Slot)) +
                                " 】のデータが少なすぎます。最低でも 3 つのデータがないと起動できません。");
        return OpenStep::Skip;
    }
    // A saved page index outside 0..2, such as -1 or 3, falls back to the forgetting-curve tab.
    activeTab = tud.PageIndex >= 0 && tud.PageIndex <= 2 ? static_cast<PanelTab>(tud.PageIndex)
                                                         : PanelTab::ForgettingCurve;
    view.setActiveTab(activeTab);
    view.setWaitLabelVisible(false);
    view.setPanelEnabled(false);
    view.applySkin(tud.SkinName);

    // The verdicts change the engine and the table, syncAll copies every engine state into the
    // table, and after the notice the records are saved and the journal told of the new baseline.
    if (engine.stageVerdictsPending()) {
        // The notice window plays its own opening and closing sounds.
        const VerdictLists lists = ApplyStageVerdicts(engine, table, current.Slot, userFile());
        syncAll();
        {
            ModalGuard guard(ctx);
            view.openNotice(lists);
        }
        const SettingsContext sc = settingsContext();
        SaveRecords(recordContext(sc), table);
        recordsSaved();
    }
    // The typing-rule menu is offered only when the voice language is not English (US); the last
    // menu switch depends on the file not being a user file.
    view.setFileMenus(FileTraitsOf(current.Code).phraseRuleMenu, voiceLanguage() != kEnglishUs, !userFile());

    // A run starts at the full norm unless the journal showed an earlier run of the same day.
    remaining = tud.Norm;
    correctCount = 0;
    if (resumed_) {
        // The same day's run goes on where it stopped.
        remaining = resumed_->remaining;
        correctCount = resumed_->correct;
    }
    // The due list and the flags start empty, so the first question carries nothing over from the
    // previous file.
    engine.clearDueList();
    qflags = QuestionFlags{};
    return OpenStep::Loaded;
}

void FileRun::present() {
    StudyView& view = ctx.view;
    view.setTitleScreenVisible(false);
    view.selectVoice();
    view.characterCue(CharacterCue::FileOpened);
    view.setMenusVisible(true);
    ctx.sound.loadSounds();
    ctx.sound.playSound("OPEN_QUIT");
    // In speech mode 1 a single space is spoken at once.
    if (tud.SpeechMode == 1) view.speak(" ");
    view.setStatusLine(kPressKeyText);
    // Only a shown file gets the closing display and the end-of-file save in finish and saveNow.
    shown = true;
}

// The language of the voice this file speaks with: its saved mode, or the
// file's default.
int FileRun::voiceLanguage() const {
    // A fresh selector is started with the file's saved voice mode, then given the file's number;
    // the language it settles on is returned.
    VoiceSelector selector;
    selector.startFile(tud.SavedVoiceMode);
    selector.select(LearningFileNumber(current.Code));
    return selector.language;
}

void FileRun::loadFile() {
    // Taken again at each opening, so a run that passes midnight dates the next file's histories
    // by the new day.
    today = ctx.clock.now().date;
    const SettingsContext sc = settingsContext();
    // The quotation list is read once per run; quotesLoaded is set even after a failure, so the
    // read is not tried again for every file.
    if (!quotesLoaded) {
        try {
            LoadQuotes(paths, quoteList, catalogue);
            quotesAvailable = true;
        } catch (const DataFileError& e) {
            // The quotation list feeds the related words and bounds the
            // wrong-word note; study goes on without it.
            std::cerr << "Veltara: the quotation list could not be read (" << e.what()
                      << "); the wrong-word note looks through the words of the file itself\n";
        }
        quotesLoaded = true;
    }
    LearningFileContext lc;
    lc.paths = &paths;
    lc.catalogue = &catalogue;
    lc.settings = &tud;
    lc.settingsContext = &sc;
    lc.dialogs = &ctx.dialogs;
    lc.random = &ctx.random;
    lc.readUserWordFile = ctx.env.readUserWordFile;
    OpenLearningFile(current, table, lc);
    // Answers an abrupt end left in the journal: laid over the records and
    // written at once, so the journal starts empty on the file as it stands.
    const JournalReplay replay = answerLog.open(paths, current.Code, table, &ctx.dialogs, ctx.clock.now());
    // A resume point from an earlier file must not carry over.
    resumed_.reset();
    if (replay.outcome == JournalReplay::Outcome::Applied) {
        // Replayed answers are written to the records at once; only a last entry dated today
        // carries the remaining norm and correct count forward.
        SaveRecords(recordContext(sc), table);
        if (replay.last->when.date == today) resumed_ = replay.last;
    }
    // The engine is filled only after the replay, so it starts from the records with the replayed
    // answers in them.
    engine.load(StatesFromTable(table), dayContext());
    // The journal's baseline is the engine's choice count right after loading.
    answerLog.saved(engine.choiceCount());
    answerKeys = BuildAnswerKeys(table, current.Code, userFile());
    if (ctx.env.hooks) ctx.env.hooks->opened(*this);
}

// ============================================================================
// Closing

bool FileRun::finish(bool save, int gaugeMax) {
    // Returns true only when another queued file follows and the run is not quitting; the caller
    // then opens it.
    StudyView& view = ctx.view;
    if (shown) {
        view.characterCue(CharacterCue::FileEnded);
        view.clearQuestion();
        view.setSignal(SignalView{"", "Signal_Start" + std::to_string(ctx.random.below(4) + 1), -14});
        view.setCoverVisible(true);
        view.setNormText("", false);
        view.setStatusMarkVisible(false);
        // At least 1 keeps the gauge's maximum above zero when no maximum is given; the gauge is
        // shown full.
        view.setGauge(std::max(gaugeMax, 1), std::max(gaugeMax, 1));
        // While the save runs, the banner already names the next queued file; a code without a
        // valid slot leaves the banner as it is.
        if (!queue.Codes.empty()) {
            const int next = CodeToSlot(queue.Codes.front());
            if (next >= 1 && next <= kCatalogueSlots) view.setBanner("+++ " + title(next) + " +++");
            view.setStatusLine(kLoadingText);
        }
        if (save) saveAtEnd();
    }
    if (ctx.quitting() || queue.Codes.empty()) return false;
    // The table, the engine, the history list and the flags are emptied so the next openNext
    // starts clean.
    table.Clear();
    engine.load({}, dayContext());
    history.clear();
    qflags = QuestionFlags{};
    fileEnded = false;
    shown = false;
    return true;
}

// The run's end of the file: statistics, then records, settings, catalogue.
void FileRun::saveAtEnd() {
    // The answered count comes from the norm and what remains of it; the run count rises
    // separately and stops at the int maximum instead of overflowing.
    const StoredStatistics s =
        RunEndUpdate(StoredStatistics{tud.StudyRuns, tud.CorrectRate, tud.TotalAnswered, tud.NormAchieveRate},
                     tud.Norm, AnsweredThisRun(tud.Norm, remaining), correctCount);
    tud.CorrectRate = s.correctRate;
    tud.TotalAnswered = s.totalAnswered;
    tud.NormAchieveRate = s.normAchieveRate;
    if (tud.StudyRuns < std::numeric_limits<int>::max()) tud.StudyRuns += 1;
    tud.PageIndex = static_cast<int>(activeTab);
    // The table must hold every live state before the records are written.
    syncAll();
    const SettingsContext sc = settingsContext();
    // Records first: settings that count a run whose answers were not
    // written would no longer match the records.
    try {
        SaveRecords(recordContext(sc), table);
    } catch (DataFileError& e) {
        // The note tells that nothing was written, and the rethrow skips the settings and
        // catalogue saves below.
        e.addNote("今回の解答の記録も設定も保存していません。");
        throw;
    }
    SaveSettings(paths.Data, tud, sc);
    SaveCatalogue(paths, catalogue);
    recordsSaved();
}

void FileRun::showFarewell() {
    StudyView& view = ctx.view;
    if (shown) {
        view.setStatusLine(kQuittingText);
        view.setTicker("", -16);
        view.characterCue(CharacterCue::Farewell);
        // Files with a quiet farewell keep the title screen hidden and the menus shown.
        if (!FileTraitsOf(current.Code).quietFarewell) {
            view.setTitleScreenVisible(true);
            view.setMenusVisible(false);
        }
    }
}

// ============================================================================
// Questions and answers

int FileRun::chooseQuestion(bool startOfFile, int currentWord) {
    // The day is refreshed before each choice so due tests use the current date.
    engine.setDay(dayContext());
    const int w = engine.nextQuestionWord(startOfFile, qflags, currentWord);
    if (w != 0) return w;
    // Only when no word is left and none is in stage 1 is the user asked; once random questions
    // are accepted, later calls go straight to a random pick.
    if (!randomAccepted && !engine.anyInStage1()) {
        NoWordsChoice choice;
        {
            ModalGuard guard(ctx);
            NoWordsModel model = noWordsModel();
            choice = ctx.view.openNoWords(model);
            TDBF& entry = catalogue.Slot(current.Slot);
            // The threshold is kept to 5..30 before it is stored, and the catalogue is written
            // while the dialog is still guarded.
            entry.PopUpWN = std::clamp(model.threshold, 5, 30);
            entry.PopUp = model.popUp ? "ON" : "OFF";
            entry.PopUpDate = model.popUpDate;
            SaveCatalogue(paths, catalogue);
        }
        // 0 tells the caller there is no question, which ends the file.
        if (choice == NoWordsChoice::End) return 0;
        randomAccepted = true;
    }
    const int r = PickRandomQuestion(engine, userFile(), ctx.random);
    // Marks the question random only when a word was picked, so its answer changes no record.
    if (r != 0) qflags.random = true;
    return r;
}

NoWordsModel FileRun::noWordsModel() {
    NoWordsModel m;
    m.caption = "+++ " + title(current.Slot) + " +++";
    const DateTime now = ctx.clock.now();
    // The forecast counts from the clock's real date.
    m.days = StageTwoForecast(engine, static_cast<int32_t>(DateToSerial(now.date)));
    // The item texts are built on the first call only; later calls reuse them.
    if (forecastItems.empty()) {
        for (const ForecastDay& d : m.days) forecastItems.push_back(d.dateText + "  " + std::to_string(d.count) + " ");
    }
    m.items = forecastItems;
    const TDBF& entry = catalogue.Slot(current.Slot);
    m.popUp = entry.PopUp == "ON";
    m.threshold = std::clamp(entry.PopUpWN, 5, 30);
    UpdateNoWordsModel(m, now);
    return m;
}

bool FileRun::recordAnswer(int w, bool right) {
    engine.setDay(dayContext());
    bool reachedStage2 = false;
    if (right) {
        correctCount += 1;
        // The return value tells whether the word crossed into stage 2, which plays a different
        // sound.
        reachedStage2 = engine.applyAnswer(w, true, qflags, tud.LevelUpOnFirst).reachedStage2;
        qflags.level6Note = false;
    } else {
        // A wrong answer is counted before the rule is applied.
        engine.countWrong(w);
        engine.applyAnswer(w, false, qflags, tud.LevelUpOnFirst);
    }
    // A wrong answer is asked again at once.
    qflags.previousAgain = qflags.again;
    qflags.again = !right;
    // The table is updated before journaling, because the journal entry is taken from the table.
    sync(w);
    journal(JournalKind::Answer, w);
    if (ctx.env.hooks) ctx.env.hooks->answerJudged(*this, w, right);
    return reachedStage2;
}

bool FileRun::toggleExclusion(int w) {
    // Decided before the toggle: a word not yet at the excluded level is now being excluded.
    const bool excluding = engine.word(w).level != kExcludedLevel;
    engine.toggleExclusion(w);
    if (excluding) ResetWordRecord(table[w], false, ctx.random);  // the new star position
    sync(w);
    journal(JournalKind::Exclusion, w);
    // The toggled word is not asked again as if answered wrong.
    qflags.again = false;
    return excluding;
}

// ============================================================================
// Saving

void FileRun::saveSettingsNow() {
    // Nothing is written before a file has been opened.
    if (current.Code.empty()) return;
    tud.PageIndex = static_cast<int>(activeTab);
    SaveSettings(paths.Data, tud, settingsContext());
}

void FileRun::saveNow() {
    // The catalogue is saved whenever it has been loaded, even when no file is shown.
    if (catalogueLoaded) SaveCatalogue(paths, catalogue);
    if (current.Code.empty() || !shown) return;
    syncAll();
    tud.PageIndex = static_cast<int>(activeTab);
    const SettingsContext sc = settingsContext();
    SaveSettings(paths.Data, tud, sc);
    SaveRecords(recordContext(sc), table);
    recordsSaved();
}

void FileRun::resetRecords() {
    const SettingsContext sc = settingsContext();
    // The engine is reloaded from the reset table, and the norm and correct count start over.
    ResetRecords(recordContext(sc), table);
    engine.load(StatesFromTable(table), dayContext());
    qflags = QuestionFlags{};
    remaining = tud.Norm;
    correctCount = 0;
    showNorm();
    recordsSaved();
}

void FileRun::recordsSaved() {
    // Tells the journal that everything up to this choice count is now in the saved records.
    answerLog.saved(engine.choiceCount());
    if (ctx.env.hooks) ctx.env.hooks->saved(*this);
}

void FileRun::journal(JournalKind kind, int w) {
    answerLog.record(kind, w, table, engine.choiceCount(), remaining, correctCount, ctx.clock.now(), &ctx.dialogs);
}

FileRun::UndoPoint FileRun::undoPoint(int w) const {
    UndoPoint u;
    u.word = w;
    u.record = table[w];
    u.state = engine.word(w);
    // The stored state is given the engine's live stage-1 counter, so a restore puts the counter
    // back as well.
    u.state.nextCount = engine.nextCount(w);
    u.remaining = remaining;
    u.correct = correctCount;
    u.qflags = qflags;
    u.historySize = history.size();
    return u;
}

void FileRun::restore(const UndoPoint& u) {
    engine.restoreWord(u.word, u.state);
    table[u.word] = u.record;
    remaining = u.remaining;
    correctCount = u.correct;
    qflags = u.qflags;
    // History entries added after the undo point are dropped.
    history.resize(u.historySize);
    journal(JournalKind::Undo, u.word);
    // Waits until the undo entry is written before going on.
    answerLog.waitDurable(&ctx.dialogs);
}

// ============================================================================
// Queries

bool FileRun::busy() const {
    // Busy while a question is asked, while waiting for the start key, or while no file is shown;
    // busyOrOpening leaves out the waiting-for-start case.
    return ctx.phase == StudyPhase::Asking || ctx.phase == StudyPhase::WaitingForStart || !shown;
}
bool FileRun::busyOrOpening() const { return ctx.phase == StudyPhase::Asking || !shown; }
bool FileRun::phrase() const { return IsPhraseFile(current.Code); }
std::string FileRun::title(int slot) const { return catalogue.Slot(slot).Title; }
std::string FileRun::displayWord(int w) const { return DisplayWord(table[w].Word, true, userFile()); }
std::string FileRun::answerText(int w) const {
    // Phrase files use the typing form of the answer; other files show the display word.
    return phrase() ? AnswerForm(table[w].Word, true, current.Code, userFile()) : displayWord(w);
}

DayContext FileRun::dayContext() const {
    // `today` is the date fixed at the file's opening and `now` the clock's date; a run opened
    // before midnight keeps writing the earlier date into histories while due tests already use
    // the new day.
    const int32_t t = static_cast<int32_t>(DateToSerial(today));
    const int32_t n = static_cast<int32_t>(DateToSerial(ctx.clock.now().date));
    return DayContext{t, n};
}

SettingsContext FileRun::settingsContext() const {
    SettingsContext c;
    c.code = current.Code;
    c.releaseNumber = catalogue.ReleaseNumber;
    c.today = today;
    c.studyWindowTop = windowTop;
    c.studyWindowLeft = windowLeft;
    c.etymologyWindowTop = etymologyTop;
    c.etymologyWindowLeft = etymologyLeft;
    c.etymologyOption = etymologyOption;
    c.etymologyChartType = etymologyChartType;
    c.random = &ctx.random;
    return c;
}

RecordContext FileRun::recordContext(const SettingsContext& sc) {
    RecordContext r;
    r.paths = &paths;
    r.code = current.Code;
    r.settings = &tud;
    r.settingsContext = &sc;
    r.dialogs = &ctx.dialogs;
    r.random = &ctx.random;
    return r;
}

StatisticsInput FileRun::statusSnapshot() const {
    StatisticsInput s = StatisticsFromSettings(tud);
    s.code = current.Code;
    if (current.Slot >= 1 && current.Slot <= kCatalogueSlots) {
        s.title = catalogue.Slot(current.Slot).Title;
        s.wordTotal = catalogue.Slot(current.Slot).TangoTotal;
    }
    // A catalogue entry without a positive word total falls back to the table's count.
    if (s.wordTotal <= 0) s.wordTotal = table.TangoTotal;
    s.remainingNorm = remaining;
    s.correctThisRun = correctCount;
    s.fileEnded = fileEnded;
    s.levels = engine.levelCounts();
    return s;
}

void FileRun::showNorm() { ctx.view.setNormText(NormText(tud.Norm, remaining), true); }

// The engine's live stage-1 counter is stored with the state, since engine.word alone may not
// carry the current one.
void FileRun::sync(int w) { StoreStateInTango(engine.word(w), engine.nextCount(w), table[w]); }
void FileRun::syncAll() {
    for (int w = 1; w <= engine.wordCount(); ++w) sync(w);
}
// Every change of a record is written to the table when it happens; only the
// stage-1 counters move at every choice for all words at once.
void FileRun::syncCounters() {
    for (int w = 1; w <= engine.wordCount(); ++w) table[w].NextCount = engine.nextCount(w);
}

}  // namespace veltara
