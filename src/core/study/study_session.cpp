#include "core/study/study_session.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>

#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/progress/forecast.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"
#include "core/store/damaged_files.h"
#include "core/store/records.h"
#include "core/study/answer_matching.h"
#include "core/study/learning_engine.h"
#include "core/study/question_rules.h"
#include "core/study/stage_verdicts.h"
#include "core/study/study_phase.h"
#include "core/study/tango_bridge.h"
#include "core/util/text_file.h"

namespace veltara {

namespace {

const char* kLoadingText = "・・・　学習ファイルを読み込んでいます　・・・";
const char* kPressKeyText = "何かキーを押すとスタートします　　　　　";
const char* kQuittingText = "・・・　終了処理中　・・・";
const char* kQuitQuestion = "Veltara を終了しますか？";
const char* kOptionClickText = "答えを入力するか、キーボードの１・２・３を押して解答してください。";
const char* kGlimpseHint = "習熟レベルが偶数の語は、選択肢が非表示となります。　※設定で変更可能";
const char* kIntransitiveHint = "<v.i.>･･･自動詞";
constexpr int kEnglishUs = 1033;  // the language whose symbols need no typing rule

}  // namespace

struct StudySession::Impl {
    explicit Impl(const StudyEnvironment& e)
        : env(e), clock(*e.clock), random(*e.random), dialogs(*e.dialogs), sound(*e.sound), view(*e.view),
          mirror(table) {
        if (e.paths) {
            paths = *e.paths;
        } else {
            paths = StorePaths{ProgramFolder(e.programDir), e.dataDir};
        }
        engine.setSink(&mirror);
        today = clock.now().date;
    }

    // --- Environment ----------------------------------------------------------
    StudyEnvironment env;
    Clock& clock;
    Random& random;
    Dialogs& dialogs;
    SoundOutput& sound;
    StudyView& view;
    StorePaths paths;

    // --- Tables of the run and of the current file ---------------------------
    SiteCatalogue site;
    Catalogue catalogueData;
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

    // --- Flags and per-file values -------------------------------------------
    StudyFlags flags;
    QuestionFlags qflags;
    bool randomAccepted = false;
    int remaining = 0;
    int correctCount = 0;
    std::vector<int> history;
    int reactionDelayMs = 2000;
    int optionWidth = 209;
    PanelTab activeTab = PanelTab::ForgettingCurve;
    std::vector<std::string> forecastItems;  // filled once per run
    int modalDepth = 0;

    // --- Per question ---------------------------------------------------------
    int currentWord = 0;
    std::array<int, 3> options{0, 0, 0};
    int correctOption = 1;
    int chosenOption = 0;
    std::u32string typed;
    bool typing = false;
    bool previousTyping = false;
    bool lastLetterHint = false;
    bool optionsShown = false;
    bool inAnswerWait = false;
    bool glimpseVisible = false;
    std::array<std::string, 3> optionTexts;
    int levelBefore = 0;
    int stageAfter = 1;
    bool lastRight = false;
    bool haseiNote = false;
    int gaugeMax = 0;
    int progress = 0;
    bool signalCaptionShown = false;
    int tickAccumulator = 0;
    int64_t lastGlimpseMs = -1;
    int reactionMs = -1, tickerMs = -1, ddsdMs = -1;

    // =========================================================================
    struct ModalGuard {
        explicit ModalGuard(int& d) : depth(d) { ++depth; }
        ~ModalGuard() { --depth; }
        int& depth;
    };

    bool busy() const { return flags.answerPending || flags.opening || flags.waitingForStart; }
    bool busyOrOpening() const { return flags.answerPending || flags.opening; }
    bool userFile() const { return current.IsUserFile(); }
    bool phrase() const { return IsPhraseFile(current.Code); }

    DayContext dayContext() const {
        const int32_t t = static_cast<int32_t>(DateToSerial(today));
        const int32_t n = static_cast<int32_t>(DateToSerial(clock.now().date));
        return DayContext{t, n};
    }

    SettingsContext settingsContext() const {
        SettingsContext c;
        c.code = current.Code;
        c.releaseNumber = catalogueData.ReleaseNumber;
        c.today = today;
        c.studyWindowTop = windowTop;
        c.studyWindowLeft = windowLeft;
        c.etymologyWindowTop = etymologyTop;
        c.etymologyWindowLeft = etymologyLeft;
        c.etymologyOption = etymologyOption;
        c.etymologyChartType = etymologyChartType;
        c.random = &random;
        return c;
    }

    RecordContext recordContext(const SettingsContext& sc) {
        RecordContext r;
        r.paths = &paths;
        r.code = current.Code;
        r.settings = &tud;
        r.settingsContext = &sc;
        r.dialogs = &dialogs;
        r.random = &random;
        return r;
    }

    void sync(int w) { StoreStateInTango(engine.word(w), engine.nextCount(w), table[w]); }
    void syncAll() {
        for (int w = 1; w <= engine.wordCount(); ++w) sync(w);
    }
    // Every change of a record is written to the table when it happens; only
    // the stage-1 counters move at every choice for all words at once.
    void syncCounters() {
        for (int w = 1; w <= engine.wordCount(); ++w) table[w].NextCount = engine.nextCount(w);
    }

    std::string title(int slot) const { return catalogueData.Slot(slot).Title; }
    std::string displayWord(int w) const { return DisplayWord(table[w].Word, true, userFile()); }
    std::string answerText(int w) const {
        return phrase() ? AnswerForm(table[w].Word, true, current.Code, userFile()) : displayWord(w);
    }

    void showNorm() {
        view.setNormText(NormText(tud.Norm, remaining), true);
    }

    void newStartSignal() {
        view.setSignal(SignalView{"", "Signal_Start" + std::to_string(random.below(4) + 1), -14});
    }

    // ========================================================================
    // Opening a file (the idle step while `opening` is set). Close: the file
    // cannot be studied (or the run ends); the caller closes it, which opens
    // the next one of the queue.
    enum class FileStep { Opened, Close };
    FileStep openNextFile() {
        reactionMs = tickerMs = ddsdMs = -1;
        if (!catalogueLoaded) {
            NullSiteDownloader noDownload;  // the start of studying never downloads
            // Saves cut short by a crash leave their temporaries behind.
            SweepStoreTemporaries(paths);
            LoadSiteCatalogue(paths, site, noDownload, true, &dialogs);
            LoadCatalogue(paths, site, catalogueData, &dialogs);
            MergeSiteCatalogue(catalogueData, site, false);
            SaveCatalogue(paths, catalogueData);
            catalogueLoaded = true;
            if (catalogueData.FileManager == "ON") {
                bool quit = false;
                {
                    ModalGuard guard(modalDepth);
                    quit = view.openFileManager();
                }
                if (quit) {
                    flags.quitting = true;
                    return FileStep::Close;
                }
            }
            view.setWaitLabelVisible(true);
            queue = BuildStudyQueue(catalogueData, today, 0);
        }
        if (!NextQueuedFile(queue, current, true)) {
            flags.quitting = true;
            return FileStep::Close;
        }
        if (current.Slot < 1 || current.Slot > kCatalogueSlots) {
            // A switched-on catalogue slot without a code of its own: nothing to open.
            return FileStep::Close;
        }
        flags.userFile = userFile();
        flags.fileEnded = false;
        view.setBanner("+++ " + title(current.Slot) + " +++");
        view.setStatusLine(kLoadingText);
        const FileTraits& traits = FileTraitsOf(current.Code);
        if (traits.reactionDelayMs > 0) {
            reactionDelayMs = traits.reactionDelayMs;
            // The option panels widen for long answers; a word file keeps the
            // width it finds (narrow at first, wide after a phrase file).
            if (traits.kind != QuestionKind::Word) optionWidth = traits.optionPanelWidth;
        } else {
            ModalGuard guard(modalDepth);
            dialogs.information(kUnsupportedFileMessage);
        }

        if (!flags.quitting) loadFile();

        view.setTopRightDisplay(tud.TopRightDisplay);
        if (table.TangoTotal <= 2) {
            {
                ModalGuard guard(modalDepth);
                dialogs.information("学習ファイル【 " + QuoteForMessage(title(current.Slot)) +
                                    " 】のデータが少なすぎます。最低でも 3 つのデータがないと起動できません。");
            }
            return FileStep::Close;
        }
        activeTab = tud.PageIndex >= 0 && tud.PageIndex <= 2 ? static_cast<PanelTab>(tud.PageIndex)
                                                             : PanelTab::ForgettingCurve;
        view.setActiveTab(activeTab);
        view.setWaitLabelVisible(false);
        view.setPanelEnabled(false);
        view.applySkin(tud.SkinName);

        if (engine.stageVerdictsPending()) {
            // The notice window plays its own opening and closing sounds.
            const VerdictLists lists = ApplyStageVerdicts(engine, table, current.Slot, userFile());
            syncAll();
            {
                ModalGuard guard(modalDepth);
                view.openNotice(lists);
            }
            const SettingsContext sc = settingsContext();
            SaveRecords(recordContext(sc), table);
        }
        view.setFileMenus(FileTraitsOf(current.Code).phraseRuleMenu, voiceLanguage() != kEnglishUs, !userFile());

        remaining = tud.Norm;
        correctCount = 0;
        engine.clearDueList();
        qflags = QuestionFlags{};
        currentWord = 0;
        const int first = nextQuestionWord(true);
        if (first == 0 && !randomAccepted) {
            return FileStep::Close;
        }
        view.setTitleScreenVisible(false);
        view.selectVoice();
        view.characterCue(CharacterCue::FileOpened);
        view.setMenusVisible(true);
        sound.loadSounds();
        sound.playSound("OPEN_QUIT");
        if (tud.SpeechMode == 1) view.speak(" ");
        view.setStatusLine(kPressKeyText);
        flags.waitingForStart = true;
        flags.opening = false;
        return FileStep::Opened;
    }

    // The language of the voice this file speaks with: its saved mode, or
    // the file's default.
    int voiceLanguage() const {
        VoiceSelector selector;
        selector.startFile(tud.SavedVoiceMode);
        selector.select(LearningFileNumber(current.Code));
        return selector.language;
    }

    void loadFile() {
        today = clock.now().date;
        const SettingsContext sc = settingsContext();
        if (!quotesLoaded) {
            try {
                LoadQuotes(paths, quoteList, catalogueData);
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
        lc.catalogue = &catalogueData;
        lc.settings = &tud;
        lc.settingsContext = &sc;
        lc.dialogs = &dialogs;
        lc.random = &random;
        lc.readUserWordFile = env.readUserWordFile;
        OpenLearningFile(current, table, lc);
        engine.load(StatesFromTable(table), dayContext());
        answerKeys = BuildAnswerKeys(table, current.Code, userFile());
    }

    // CloseFile(save): closes the file, then opens the next of the queue
    // (closing each that cannot be studied) or ends the run.
    void closeFile(bool save) {
        while (finishFile(save)) {
            if (openNextFile() == FileStep::Opened) return;
            save = false;
        }
    }

    // The closing part of CloseFile; true when the next file is to be opened.
    bool finishFile(bool save) {
        if (!flags.opening) {
            view.characterCue(CharacterCue::FileEnded);
            view.clearQuestion();
            newStartSignal();
            view.setCoverVisible(true);
            glimpseVisible = false;
            view.setNormText("", false);
            view.setStatusMarkVisible(false);
            view.setGauge(std::max(gaugeMax, 1), std::max(gaugeMax, 1));
            if (!queue.Codes.empty()) {
                const int next = CodeToSlot(queue.Codes.front());
                if (next >= 1 && next <= kCatalogueSlots) view.setBanner("+++ " + title(next) + " +++");
                view.setStatusLine(kLoadingText);
            }
            if (save) {
                const StoredStatistics s = RunEndUpdate(
                    StoredStatistics{tud.StudyRuns, tud.CorrectRate, tud.TotalAnswered, tud.NormAchieveRate},
                    tud.Norm, AnsweredThisRun(tud.Norm, remaining), correctCount);
                tud.CorrectRate = s.correctRate;
                tud.TotalAnswered = s.totalAnswered;
                tud.NormAchieveRate = s.normAchieveRate;
                if (tud.StudyRuns < std::numeric_limits<int>::max()) tud.StudyRuns += 1;
                tud.PageIndex = static_cast<int>(activeTab);
                syncAll();
                const SettingsContext sc = settingsContext();
                // Records first: settings that count a run whose answers were
                // not written would no longer match the records.
                try {
                    SaveRecords(recordContext(sc), table);
                } catch (DataFileError& e) {
                    e.addNote("今回の解答の記録も設定も保存していません。");
                    throw;
                }
                SaveSettings(paths.Data, tud, sc);
                SaveCatalogue(paths, catalogueData);
            }
        }
        if (!flags.quitting && !queue.Codes.empty()) {
            table.Clear();
            engine.load({}, dayContext());
            history.clear();
            flags.answerPending = false;
            qflags = QuestionFlags{};
            flags.fileEnded = false;
            flags.waitingForStart = false;
            flags.opening = true;
            return true;
        }
        flags.quitting = true;
        exitProgram();
        return false;
    }

    void exitProgram() {
        flags.answerPending = false;
        flags.waitingForStart = false;
        if (!flags.opening) {
            view.setStatusLine(kQuittingText);
            view.setTicker("", -16);
            view.characterCue(CharacterCue::Farewell);
            if (!FileTraitsOf(current.Code).quietFarewell) {
                view.setTitleScreenVisible(true);
                view.setMenusVisible(false);
            }
        }
        flags.finished = true;
        view.programEnded();
    }

    // ========================================================================
    // Question choice with the window's part: random questions and the
    // no-questions window.
    int nextQuestionWord(bool startOfFile) {
        engine.setDay(dayContext());
        const int w = engine.nextQuestionWord(startOfFile, qflags, currentWord);
        if (w != 0) return w;
        if (!randomAccepted) {
            if (!engine.anyInStage1()) {
                NoWordsChoice choice;
                {
                    ModalGuard guard(modalDepth);
                    NoWordsModel model = noWordsModel();
                    choice = view.openNoWords(model);
                    TDBF& entry = catalogueData.Slot(current.Slot);
                    entry.PopUpWN = std::clamp(model.threshold, 5, 30);
                    entry.PopUp = model.popUp ? "ON" : "OFF";
                    entry.PopUpDate = model.popUpDate;
                    SaveCatalogue(paths, catalogueData);
                }
                if (choice == NoWordsChoice::End) return 0;
                randomAccepted = true;
            }
        }
        return randomQuestion();
    }

    int randomQuestion() {
        const int w = PickRandomQuestion(engine, userFile(), random);
        if (w != 0) qflags.random = true;
        return w;
    }

    NoWordsModel noWordsModel() {
        NoWordsModel m;
        m.caption = "+++ " + title(current.Slot) + " +++";
        const DateTime now = clock.now();
        m.days = StageTwoForecast(engine, static_cast<int32_t>(DateToSerial(now.date)));
        if (forecastItems.empty()) {
            for (const ForecastDay& d : m.days) forecastItems.push_back(d.dateText + "  " + std::to_string(d.count) + " ");
        }
        m.items = forecastItems;
        const TDBF& entry = catalogueData.Slot(current.Slot);
        m.popUp = entry.PopUp == "ON";
        m.threshold = std::clamp(entry.PopUpWN, 5, 30);
        UpdateNoWordsModel(m, now);
        return m;
    }

    // ========================================================================
    // One question (the question part of the idle step).
    void requestNextQuestion() {
        if (flags.answerPending) return;
        flags.answerPending = true;
        questionStep();
    }

    void questionStep() {
        reactionMs = tickerMs = ddsdMs = -1;
        if (flags.waitingForStart) {
            flags.waitingForStart = false;
            view.setStatusMarkVisible(true);
            view.clearQuestion();
            view.setStatusLine("");
            view.setBanner("");
        }
        view.selectVoice();
        view.setTicker("", -16);
        haseiNote = false;
        typed.clear();
        view.setExclusionMark("○");
        chosenOption = 0;
        if (tud.Norm > 0 && remaining == 0) {
            endOfNorm();
            return;
        }
        remaining -= 1;
        showNorm();
        view.setPanelEnabled(false);
        if (!prepareQuestion()) return;
        view.setInputText("_");
        if (flags.quitting) {
            flags.answerPending = false;
            finishQuestion();
            return;
        }
        optionsShown = false;
        view.characterCue(CharacterCue::QuestionShown);
        if (tud.PRO1 == 1) view.speakWord(currentWord);
        LearningPanelModel blank;  // word and note emptied, only the curve background
        blank.curve = BuildForgettingCurve(table[currentWord], true, stageAfter, tud.SkinName);
        blank.drawCurve = true;
        view.showLearningPanel(blank);
        gaugeMax = GaugeMaximum(tud.Speed, typing);
        progress = gaugeMax;
        view.setGauge(gaugeMax, progress);
        const SignalStart signal = SignalFor(table[currentWord].AskedCount, qflags.again);
        sound.playSound(signal.sound);
        view.setSignal(SignalView{signal.caption, "", signal.fontHeight});
        signalCaptionShown = true;
        tickAccumulator = 0;
        inAnswerWait = true;
    }

    bool prepareQuestion() {
        view.clearQuestion();
        const int w = nextQuestionWord(false);
        if (w == 0) {
            // "終了" in the no-questions window: the question counted in
            // advance was never asked, and the answers given since the file
            // opened are kept (records, statistics, study runs).
            flags.answerPending = false;
            remaining += 1;
            closeFile(!history.empty());
            return false;
        }
        const std::array<int, 2> d = ChooseDistractors(table, w, random, userFile());
        options = {w, d[0], d[1]};
        currentWord = w;
        engine.countAsked(w);
        sync(w);
        history.push_back(w);
        if (qflags.again && previousTyping) {
            typing = true;
        } else {
            typing = false;
            const WordState& s = engine.word(w);
            if (WantsTyping(tud.Glimpse, tud.EJ, s.stage, s.level)) {
                const TypingCheck check = CanTypeAnswer(table, answerKeys, w);
                lastLetterHint = check.lastLetterHint;
                typing = check.canType;
            }
        }
        previousTyping = typing;
        correctOption = typing ? 1 : random.below(3) + 1;
        std::swap(options[0], options[static_cast<size_t>(correctOption - 1)]);
        QuestionView q;
        q.wordToMeaning = tud.EJ == 1;
        q.text = q.wordToMeaning ? displayWord(w) : table[w].MeaningText;
        q.typing = typing;
        q.glimpseHint = typing ? kGlimpseHint : "";
        q.random = qflags.random;
        q.optionPanelWidth = optionWidth;
        glimpseVisible = typing;
        view.showQuestion(q);
        for (size_t i = 0; i < 3; ++i) {
            optionTexts[i] = phrase() ? table[options[i]].Word : displayWord(options[i]);
        }
        return true;
    }

    void showOptions() {
        OptionsView o;
        if (typing) {
            o.labels[0] = "    " + TypingMask(answerText(currentWord), phrase(), !phrase() && lastLetterHint);
        } else if (tud.EJ == 1 && flags.answerPending) {
            for (size_t i = 0; i < 3; ++i) o.meanings[i] = "        " + table[options[i]].MeaningText;
        } else {
            for (size_t i = 0; i < 3; ++i) o.labels[i] = "    " + displayWord(options[i]);
        }
        optionsShown = true;
        view.showOptions(o);
    }

    // One unit of the answer gauge (a step of the answer wait).
    void gaugeStep() {
        progress -= 1;
        if (!optionsShown && OptionsRevealDue(tud.Wait, tud.Speed, gaugeMax, progress)) showOptions();
        if (gaugeMax - progress > kSignalQuestionAfter && signalCaptionShown) {
            signalCaptionShown = false;
            view.setSignal(SignalView{"", "Signal_Q", -14});
        }
        view.setGauge(gaugeMax, std::max(progress, 0));
        if (progress <= 0) {
            flags.answerPending = false;
            return;
        }
        if (progress == gaugeMax / 2 && tud.PRO1 != 1) view.characterCue(CharacterCue::HalfTime);
    }

    // The answer was given (a key cleared answerPending): the wait loop still
    // finishes its step, then judging follows.
    void answerGiven() {
        if (!inAnswerWait) return;
        gaugeStep();
        flags.answerPending = false;
        finishQuestion();
    }

    void finishQuestion() {
        inAnswerWait = false;
        if (flags.quitting) {
            endFileCommand(true);
            return;
        }
        if (!optionsShown) showOptions();
        const int w = currentWord;
        const bool right = (progress > 0 && chosenOption == correctOption) ||
                           AnswerMatches(table[w].Word, ToU8(typed), current.Code, userFile());
        // Display after judging.
        ResultView r;
        r.typing = typing;
        r.right = right;
        for (size_t i = 0; i < 3; ++i) {
            r.labels[i] = "    " + displayWord(options[i]);
            r.meanings[i] = "        " + table[options[i]].MeaningText;
            if (!phrase()) r.pronunciations[i] = " " + table[options[i]].Pronunciation;
        }
        if (typing) {
            r.labels[1].clear();
            r.labels[2].clear();
        } else {
            r.marks[static_cast<size_t>(correctOption - 1)] = OptionMark::Right;
            r.focusedOption = correctOption;
            if (chosenOption >= 1 && chosenOption <= 3 && chosenOption != correctOption) {
                r.marks[static_cast<size_t>(chosenOption - 1)] = OptionMark::Wrong;
            }
        }
        if (table[w].Word.find("_i") != std::string::npos) {
            r.hints[static_cast<size_t>(correctOption - 1)] = kIntransitiveHint;
        }
        levelBefore = engine.word(w).level;
        judge(right);
        view.showResult(r);
        stageAfter = engine.word(w).stage;
        lastRight = right;
        tickerMs = activeTab == PanelTab::ForgettingCurve ? 1111 : 1;
        ddsdMs = 3000;
        if (tud.Norm > 0 && remaining == 0) sound.playSound("NORM_FIN");
    }

    void judge(bool right) {
        const int w = currentWord;
        engine.setDay(dayContext());
        if (tud.PRO2 == 1) view.speakWord(w);
        if (right) {
            correctCount += 1;
            view.setSignal(SignalView{"", "Signal_O", -14});
            const auto outcome = engine.applyAnswer(w, true, qflags, tud.LevelUpOnFirst);
            sound.playSound(outcome.reachedStage2 ? "MASTER" : "CORRECT");
            qflags.level6Note = false;
            qflags.previousAgain = qflags.again;
            qflags.again = false;
        } else {
            sound.playSound("WRONG");
            view.setSignal(SignalView{"", "Signal_X", -14});
            engine.countWrong(w);
            engine.applyAnswer(w, false, qflags, tud.LevelUpOnFirst);
            const std::string typedText = ToU8(typed);
            if (!typedText.empty()) wrongWordNote(typedText);
            qflags.previousAgain = qflags.again;
            qflags.again = true;
        }
        sync(w);
        reactionMs = reactionDelayMs;
    }

    // A wrong answer typed as another word of the file: show what it means.
    void wrongWordNote(const std::string& typedText) {
        const bool quoteBound = FileTraitsOf(current.Code).quoteBound;
        const int n = std::min(quoteBound && quotesAvailable ? quoteList.QuoteCount : table.TangoTotal,
                               kWordTableCapacity);
        for (int c = 1; c <= n; ++c) {
            const TTango& t = table[c];
            if (t.Word.empty()) continue;
            const std::string shown = DisplayWord(t.Word, true, userFile());
            if (shown != typedText) continue;
            if (shown == optionTexts[0] || shown == optionTexts[1] || shown == optionTexts[2]) continue;
            view.setTicker("※ " + typedText + " ･･･ " + t.MeaningText, -12);
            haseiNote = true;
            return;
        }
    }

    // ========================================================================
    void endOfNorm() {
        flags.answerPending = false;
        if (tud.QRT == 1) {
            view.setTitleScreenVisible(true);
            view.setMenusVisible(false);
            if (history.size() >= 3) {
                ModalGuard guard(modalDepth);
                view.openQuickResponse(history);
            }
        }
        flags.fileEnded = true;
        if (!flags.quitting && !queue.Codes.empty()) {
            if (tud.ShowEveryTime == 1) {
                ModalGuard guard(modalDepth);
                view.openStatus();
            }
            if (tud.QRT == 1) {
                view.setTitleScreenVisible(false);
                view.setMenusVisible(true);
            }
        } else if (tud.QRT != 1 && tud.ShowEveryTime == 1) {
            ModalGuard guard(modalDepth);
            view.openStatus();
        }
        closeFile(true);
    }

    // "このファイルを終了"; force skips the busy test (the close box during an answer).
    void endFileCommand(bool force) {
        if (!force && busyOrOpening()) return;
        flags.fileEnded = true;
        if (tud.ShowEveryTime == 1) {
            ModalGuard guard(modalDepth);
            view.openStatus();
        }
        closeFile(true);
    }

    // ========================================================================
    // Keys.
    void setTyped(std::u32string text, bool click) {
        typed = std::move(text);
        view.setInputText(ToU8(typed) + "_");
        if (click) view.typingClick();
    }

    void addText(const std::string& text, bool submit) {
        if (text.empty()) return;
        setTyped(typed + ToU32(text), true);
        if (!submit) return;
        // Instant submission.
        const std::string t = ToU8(typed);
        if (phrase()) {
            std::array<std::string, 3> words{table[options[0]].Word, table[options[1]].Word, table[options[2]].Word};
            if (PhraseAnswerMatches(table[currentWord].Word, words, t, current.Code, userFile())) answerGiven();
            return;
        }
        if (AnswerMatches(table[currentWord].Word, t, current.Code, userFile())) {
            answerGiven();
            return;
        }
        if (TypedOptionSubmits(optionTexts, t)) answerGiven();
    }

    void glimpse() {
        if (currentWord == 0) return;
        const GlimpseTiming g = GlimpseFor(tud.CaG);
        view.flashGlimpse(answerText(currentWord), g.times, g.ms);
    }

    void escape() {
        if (remaining > 0) {
            bool yes;
            {
                ModalGuard guard(modalDepth);
                yes = dialogs.askYesNo(kQuitQuestion);
            }
            if (!yes) return;
        }
        view.clearQuestion();
        flags.quitting = true;
        closeFile(true);
    }

    void changeTab(PanelTab tab) {
        activeTab = tab;
        view.setActiveTab(tab);
        sound.playSound("BUTTON");
        refreshTab();
    }

    void refreshTab() {
        if (busy() || currentWord == 0) return;
        if (activeTab == PanelTab::ForgettingCurve) {
            view.showLearningPanel(learningPanel());
        } else {
            view.refreshActiveTab(activeTab);
        }
    }

    LearningPanelModel learningPanel() const {
        if (currentWord == 0) return {};
        PanelAnswer a;
        a.levelBefore = levelBefore;
        a.right = lastRight;
        a.newWord = qflags.newWord;
        a.previousAgain = qflags.previousAgain;
        a.random = qflags.random;
        a.level6Note = qflags.level6Note;
        a.levelUpOnFirst = tud.LevelUpOnFirst;
        LearningPanelModel m = BuildLearningPanel(table[currentWord], a, userFile(), phrase(), tud.SkinName);
        if (activeTab != PanelTab::ForgettingCurve) m.drawCurve = false;
        return m;
    }

    void toggleExclusion() {
        const int w = currentWord;
        if (w == 0) return;
        const bool excluding = engine.word(w).level != kExcludedLevel;
        engine.toggleExclusion(w);
        if (excluding) ResetWordRecord(table[w], false, random);  // the new star position
        sync(w);
        view.setExclusionMark(excluding ? "×" : "○");
        sound.playSound("BUTTON");
        qflags.again = false;
        if (!busy()) view.showLearningPanel(learningPanel());
    }

    void fireTicker() {
        if (haseiNote) return;  // the note stays until the next question
        if (currentWord == 0) return;
        view.setTicker(TickerText(table, currentWord), phrase() ? -12 : -16);
        refreshTab();
        view.setPanelEnabled(true);
        view.setCoverVisible(false);
    }

    // Where the loop stands, from its flags.
    StudyPhase phase() const {
        if (flags.finished) return StudyPhase::Finished;
        if (flags.quitting) return StudyPhase::Quitting;
        if (flags.opening) return StudyPhase::Opening;
        if (flags.waitingForStart) return StudyPhase::WaitingForStart;
        if (flags.answerPending) return StudyPhase::Asking;
        return StudyPhase::Judged;
    }

    // DecideKey says what the key does; this carries it out.
    bool key(const StudyKey& k) {
        KeyContext c;
        c.phase = phase();
        c.modalOpen = modalDepth > 0;
        c.glimpseVisible = glimpseVisible;
        c.typing = typing;
        c.wordToMeaning = tud.wordToMeaning();
        c.typedEmpty = typed.empty();
        c.hasWord = currentWord != 0;
        const KeyAction a = DecideKey(c, k);
        using A = KeyActionKind;
        switch (a.kind) {
            case A::Pass:
            case A::Swallow: break;
            case A::Glimpse: {
                const int64_t now = clock.elapsedMs();
                if (lastGlimpseMs < 0 || now - lastGlimpseMs >= 200) {
                    lastGlimpseMs = now;
                    glimpse();
                }
                break;
            }
            case A::Escape: escape(); break;
            case A::Answer: answerGiven(); break;
            case A::NextQuestionNow:
                reactionMs = -1;
                requestNextQuestion();
                break;
            case A::NextQuestion: requestNextQuestion(); break;
            case A::NextTab: changeTab(static_cast<PanelTab>((static_cast<int>(activeTab) + 1) % 3)); break;
            case A::ToggleExclusion: toggleExclusion(); break;
            case A::ChooseOption:
                chosenOption = a.option;
                setTyped(ToU32(std::to_string(a.option)), a.click);
                answerGiven();
                break;
            case A::TypeText: addText(a.text, false); break;
            case A::TypeAndSubmit: addText(a.text, true); break;
            case A::DeleteLast: {
                std::u32string t = typed;
                t.pop_back();
                setTyped(t, true);
                break;
            }
            case A::OpenEtymology: {
                ModalGuard guard(modalDepth);
                view.openEtymology(currentWord);
                break;
            }
            case A::SpeakWord: view.speakWord(currentWord); break;
        }
        return a.taken;
    }

    void tick(int ms) {
        if (modalDepth > 0 || flags.finished || ms <= 0) return;
        auto runTimer = [&](int& remainingMs) {
            if (remainingMs < 0) return false;
            remainingMs -= ms;
            if (remainingMs > 0) return false;
            remainingMs = -1;
            return true;
        };
        if (runTimer(reactionMs)) {
            view.characterCue(lastRight ? CharacterCue::ReactRight : CharacterCue::ReactWrong);
        }
        // With the note of a wrong typed word showing, the ticker does nothing
        // at all until the next question.
        if (runTimer(tickerMs)) fireTicker();
        if (runTimer(ddsdMs)) view.reinitSound();
        if (!inAnswerWait || !flags.answerPending) return;
        tickAccumulator += ms;
        while (tickAccumulator >= StudySession::kGaugeStepMs && inAnswerWait) {
            tickAccumulator -= StudySession::kGaugeStepMs;
            if (flags.quitting) flags.answerPending = false;
            if (flags.answerPending) gaugeStep();
            if (!flags.answerPending) {
                finishQuestion();
                break;
            }
        }
    }

    StatisticsInput statusSnapshot() const {
        StatisticsInput s = StatisticsFromSettings(tud);
        s.code = current.Code;
        if (current.Slot >= 1 && current.Slot <= kCatalogueSlots) {
            s.title = catalogueData.Slot(current.Slot).Title;
            s.wordTotal = catalogueData.Slot(current.Slot).TangoTotal;
        }
        if (s.wordTotal <= 0) s.wordTotal = table.TangoTotal;
        s.remainingNorm = remaining;
        s.correctThisRun = correctCount;
        s.fileEnded = flags.fileEnded;
        s.levels = engine.levelCounts();
        return s;
    }
};

// ============================================================================

StudySession::StudySession(const StudyEnvironment& env) : impl_(std::make_unique<Impl>(env)) {
    impl_->flags.opening = true;
}
StudySession::~StudySession() = default;

void StudySession::start() {
    if (!impl_->flags.opening || impl_->flags.finished) return;
    if (impl_->openNextFile() == Impl::FileStep::Close) impl_->closeFile(false);
}
bool StudySession::key(const StudyKey& key) { return impl_->key(key); }
void StudySession::tick(int ms) { impl_->tick(ms); }

void StudySession::glimpseClicked() {
    if (impl_->glimpseVisible) impl_->glimpse();
}
void StudySession::optionButtonClicked(int) {
    Impl::ModalGuard guard(impl_->modalDepth);
    impl_->dialogs.information(kOptionClickText);
}
void StudySession::exclusionClicked() {
    if (!impl_->busy()) impl_->toggleExclusion();
}
void StudySession::tabChanged(PanelTab tab) { impl_->changeTab(tab); }
void StudySession::tickerClicked() {
    impl_->sound.playSound("BUTTON");
    impl_->activeTab = PanelTab::RelatedWords;
    impl_->view.setActiveTab(PanelTab::RelatedWords);
    impl_->refreshTab();
}
void StudySession::endFile() { impl_->endFileCommand(false); }
void StudySession::quitAll() {
    if (impl_->busyOrOpening()) return;
    impl_->flags.quitting = true;
    impl_->endFileCommand(false);
}
void StudySession::windowClosed() {
    Impl& s = *impl_;
    if (s.flags.finished) return;
    s.flags.quitting = true;
    if (s.flags.answerPending && s.inAnswerWait) {
        s.flags.answerPending = false;
        s.finishQuestion();  // ends the file as "このファイルを終了"
        return;
    }
    if (s.flags.opening) {
        s.exitProgram();
        return;
    }
    s.endFileCommand(true);
}

void StudySession::resetRecords() {
    Impl& s = *impl_;
    if (s.busyOrOpening() || s.current.Code.empty() || s.flags.finished) return;
    {
        Impl::ModalGuard guard(s.modalDepth);
        if (!s.dialogs.confirm("この学習ファイルの学習記録をすべて消去します。よろしいですか？")) return;
        if (!s.dialogs.confirm("本当によろしいですか？")) return;
    }
    s.sound.playSound("RESET");
    const SettingsContext sc = s.settingsContext();
    ResetRecords(s.recordContext(sc), s.table);
    s.engine.load(StatesFromTable(s.table), s.dayContext());
    s.qflags = QuestionFlags{};
    s.remaining = s.tud.Norm;
    s.correctCount = 0;
    s.showNorm();
    s.refreshTab();
}

void StudySession::settingsChanged() {
    Impl& s = *impl_;
    s.view.setTopRightDisplay(s.tud.TopRightDisplay);
    s.showNorm();
}

void StudySession::exitProgram() {
    Impl& s = *impl_;
    if (s.flags.finished) return;
    s.flags.quitting = true;
    s.exitProgram();
}

const StudyFlags& StudySession::flags() const { return impl_->flags; }
StudyPhase StudySession::phase() const { return impl_->phase(); }
bool StudySession::busy() const { return impl_->busy(); }
bool StudySession::busyOrOpening() const { return impl_->busyOrOpening(); }
int StudySession::currentWord() const { return impl_->currentWord; }
std::string StudySession::currentCode() const { return impl_->current.Code; }
std::string StudySession::currentTitle() const {
    const int slot = impl_->current.Slot;
    return slot >= 1 && slot <= kCatalogueSlots ? impl_->catalogueData.Slot(slot).Title : std::string();
}
const std::vector<int>& StudySession::questionHistory() const { return impl_->history; }
std::string StudySession::typedText() const { return ToU8(impl_->typed); }
LearningPanelModel StudySession::learningPanel() const { return impl_->learningPanel(); }
RelatedNode StudySession::relatedTree() const {
    const Impl& s = *impl_;
    if (s.currentWord == 0) return {};
    return BuildRelatedTree(s.table, s.currentWord, s.current.Code, s.current.Slot, s.userFile(), &s.quoteList);
}
StatisticsInput StudySession::statusSnapshot() const { return impl_->statusSnapshot(); }
void StudySession::changeNorm(int newNorm) {
    Impl& s = *impl_;
    s.remaining += newNorm - s.tud.Norm;
    s.tud.Norm = newNorm;
    s.showNorm();
}
void StudySession::clearAskedAgain() { impl_->qflags.again = false; }
void StudySession::restoreDefaultSettings() {
    Impl& s = *impl_;
    if (s.current.Code.empty()) return;
    DefaultSettings(s.tud, s.settingsContext(), false);
}
TUD& StudySession::settings() { return impl_->tud; }
Catalogue& StudySession::catalogue() { return impl_->catalogueData; }
const WordTable& StudySession::wordTable() {
    impl_->syncCounters();
    return impl_->table;
}
const QuoteList& StudySession::quotes() const { return impl_->quoteList; }
void StudySession::setWindowPositions(int studyTop, int studyLeft, int etymologyTop, int etymologyLeft) {
    impl_->windowTop = studyTop;
    impl_->windowLeft = studyLeft;
    impl_->etymologyTop = etymologyTop;
    impl_->etymologyLeft = etymologyLeft;
}
void StudySession::setEtymologyValues(int option, int chartType) {
    impl_->etymologyOption = option;
    impl_->etymologyChartType = chartType;
}
GoalSimulationInput StudySession::simulationInput(int goalLevel, const SimulationParameters& parameters) const {
    const Impl& s = *impl_;
    GoalSimulationInput in;
    in.words = s.engine.snapshot();
    in.dueList.assign(s.engine.dueList().begin(), s.engine.dueList().end());
    in.again = s.qflags.again;
    in.currentWord = s.currentWord;
    const DayContext day = s.dayContext();
    in.today = day.today;
    in.now = day.now;
    in.goalLevel = goalLevel;
    in.correctRate = parameters.correctRate;
    in.dailyQuestions = parameters.dailyQuestions;
    in.levelUpOnFirst = parameters.levelUpOnFirst;
    in.wordTotal = s.statusSnapshot().wordTotal;
    return in;
}

void StudySession::saveSettings() {
    Impl& s = *impl_;
    if (s.current.Code.empty()) return;
    s.tud.PageIndex = static_cast<int>(s.activeTab);
    SaveSettings(s.paths.Data, s.tud, s.settingsContext());
}

void StudySession::saveCurrent() {
    Impl& s = *impl_;
    if (s.catalogueLoaded) SaveCatalogue(s.paths, s.catalogueData);
    if (s.current.Code.empty() || s.flags.opening) return;
    s.syncAll();
    s.tud.PageIndex = static_cast<int>(s.activeTab);
    const SettingsContext sc = s.settingsContext();
    SaveSettings(s.paths.Data, s.tud, sc);
    SaveRecords(s.recordContext(sc), s.table);
}

}  // namespace veltara
