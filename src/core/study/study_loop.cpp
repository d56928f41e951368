/*
 * Runs the study session as a state machine over StudyPhase, turning keys and ticks into steps of
 * the file run (run) and the current question (round). Files open in queue order through
 * openNextFile, and closeFile saves one file and moves on to the next studiable file or ends the
 * program. A question goes from questionStep to prepare and startWait, then to gauge steps or an
 * answer, then to finishQuestion and judge. When the norm runs out, endOfNorm ends the file. Every
 * modal window holds a ModalGuard on ctx.modalDepth, so tick ignores time and keys are flagged as
 * modal while one is open.
 */
#include "core/study/study_loop.h"

#include "core/platform/dialogs.h"
#include "core/platform/media.h"

namespace veltara {

namespace {

const char* kQuitQuestion = "Veltara を終了しますか？";

}  // namespace

// round is built from both ctx and run.
StudyLoop::StudyLoop(const StudyEnvironment& e) : ctx(e), run(ctx), round(ctx, run) {}

// The run is to end; a run that already ended stays ended.
void StudyLoop::requestQuit() {
    if (!ctx.quitting()) enter(StudyPhase::Quitting);
}

// ========================================================================
// Files

// Opens the next file of the queue; false when it cannot be studied or
// the run ends (the phase then says which).
bool StudyLoop::openNextFile() {
    // Timers of the previous question stop before the queue moves on, so no leftover timer acts on
    // the new file.
    round.stopTimers();
    switch (run.openNext()) {
        case FileRun::OpenStep::Quit: requestQuit(); return false;
        case FileRun::OpenStep::Skip: return false;
        case FileRun::OpenStep::Loaded: break;
    }
    round.forgetWord();
    // chooseQuestion(true, 0) tests whether the new file has any question; with none, and no
    // random question accepted, the file cannot be studied.
    if (run.chooseQuestion(true, 0) == 0 && !run.randomAccepted) return false;
    run.present();
    enter(StudyPhase::WaitingForStart);
    return true;
}

// Closes the open file (saving when asked), then opens the next file of
// the queue that can be studied, or ends the run. A loop, not a
// recursion: each file that cannot be studied is closed in turn.
void StudyLoop::closeFile(bool save) {
    // finish returns true while another file is to be tried; files that fail to open after the
    // first are closed with save false.
    while (run.finish(save, round.gaugeMax())) {
        enter(StudyPhase::Opening);
        if (openNextFile()) return;
        save = false;
    }
    // finish returned false: the run ends and the farewell is shown.
    requestQuit();
    exitProgram();
}

void StudyLoop::exitProgram() {
    run.showFarewell();
    enter(StudyPhase::Finished);
    ctx.view.programEnded();
}

// ========================================================================
// Questions

void StudyLoop::requestNextQuestion() {
    // A second request while a question is being asked is ignored.
    if (phase() == StudyPhase::Asking) return;
    // The first question of a file comes from WaitingForStart and triggers the one-time clearing
    // in questionStep.
    const bool first = phase() == StudyPhase::WaitingForStart;
    enter(StudyPhase::Asking);
    questionStep(first);
}

void StudyLoop::questionStep(bool firstOfFile) {
    StudyView& view = ctx.view;
    round.stopTimers();
    if (firstOfFile) {
        view.setStatusMarkVisible(true);
        view.clearQuestion();
        view.setStatusLine("");
        view.setBanner("");
    }
    round.clear();
    // A positive Norm with nothing remaining ends the file instead of asking; a Norm of 0 or below
    // skips this check.
    if (run.tud.Norm > 0 && run.remaining == 0) {
        endOfNorm();
        return;
    }
    // The question is counted before it is chosen; the w == 0 branch gives it back.
    run.remaining -= 1;
    run.showNorm();
    view.setPanelEnabled(false);
    view.clearQuestion();
    const int w = run.chooseQuestion(false, round.word());
    if (w == 0) {
        // "終了" in the no-questions window: the question counted in
        // advance was never asked, and the answers given since the file
        // opened are kept (records, statistics, study runs).
        if (phase() == StudyPhase::Asking) enter(StudyPhase::Judged);
        run.remaining += 1;
        // Saves only when answers were given since the file opened.
        closeFile(!run.history.empty());
        return;
    }
    round.prepare(w);
    view.setInputText("_");
    // If the run started quitting during prepare, the question is finished at once, which ends the
    // file.
    if (ctx.quitting()) {
        finishQuestion();
        return;
    }
    round.startWait();
}

// The answer was given: the gauge still takes its step, then judging follows.
void StudyLoop::answerGiven() {
    // An answer that arrives after the gauge stopped is ignored, so a question is never judged
    // twice.
    if (!round.gaugeRunning()) return;
    round.gaugeStep();
    if (phase() == StudyPhase::Asking) enter(StudyPhase::Judged);
    finishQuestion();
}

void StudyLoop::finishQuestion() {
    round.endWait();
    // While quitting, the file is ended instead of the answer being judged.
    if (ctx.quitting()) {
        endFileCommand(true);
        return;
    }
    round.judge();
}

void StudyLoop::endOfNorm() {
    StudyView& view = ctx.view;
    const TUD& tud = run.tud;
    enter(StudyPhase::Judged);
    // QRT 1 shows the title screen and, with at least three answers, the quick-response window.
    if (tud.QRT == 1) {
        view.setTitleScreenVisible(true);
        view.setMenusVisible(false);
        if (run.history.size() >= 3) {
            ModalGuard guard(ctx);
            view.openQuickResponse(run.history);
        }
    }
    run.fileEnded = true;
    // With the run going on and files left in the queue, the status window (when ShowEveryTime is
    // 1) and the menus follow; otherwise status is shown only when QRT is off.
    if (!ctx.quitting() && !run.queue.Codes.empty()) {
        if (tud.ShowEveryTime == 1) {
            ModalGuard guard(ctx);
            view.openStatus();
        }
        if (tud.QRT == 1) {
            view.setTitleScreenVisible(false);
            view.setMenusVisible(true);
        }
    } else if (tud.QRT != 1 && tud.ShowEveryTime == 1) {
        ModalGuard guard(ctx);
        view.openStatus();
    }
    closeFile(true);
}

// "このファイルを終了"; force skips the busy test (the close box during an answer).
void StudyLoop::endFileCommand(bool force) {
    // Without force, a busy or opening file run refuses the command.
    if (!force && run.busyOrOpening()) return;
    run.fileEnded = true;
    if (run.tud.ShowEveryTime == 1) {
        ModalGuard guard(ctx);
        ctx.view.openStatus();
    }
    closeFile(true);
}

void StudyLoop::escape() {
    // Confirmation is asked only while questions of the norm remain; the dialog is modal, so ticks
    // pause while it is open.
    if (run.remaining > 0) {
        bool yes;
        {
            ModalGuard guard(ctx);
            yes = ctx.dialogs.askYesNo(kQuitQuestion);
        }
        if (!yes) return;
    }
    ctx.view.clearQuestion();
    requestQuit();
    closeFile(true);
}

// ========================================================================
// Keys and time

// DecideKey says what the key does; this carries it out.
bool StudyLoop::key(const StudyKey& k) {
    KeyContext c;
    c.phase = phase();
    // DecideKey sees only this snapshot of the loop and the key.
    c.modalOpen = ctx.modalDepth > 0;
    c.glimpseVisible = round.glimpseVisible();
    c.typing = round.typing();
    c.wordToMeaning = run.tud.wordToMeaning();
    c.typedEmpty = round.typed().empty();
    c.hasWord = round.word() != 0;
    const KeyAction a = DecideKey(c, k);
    using A = KeyActionKind;
    switch (a.kind) {
        case A::Pass:
        case A::Swallow: break;
        case A::Glimpse: round.glimpseKey(); break;
        case A::Escape: escape(); break;
        case A::Answer: answerGiven(); break;
        case A::NextQuestionNow:
            round.dropReaction();
            requestNextQuestion();
            break;
        case A::NextQuestion: requestNextQuestion(); break;
        // Cycles through the three panel tabs: tab 2 wraps to 0.
        case A::NextTab: round.changeTab(static_cast<PanelTab>((static_cast<int>(run.activeTab) + 1) % 3)); break;
        case A::ToggleExclusion: round.toggleExclusion(); break;
        case A::ChooseOption:
            // The option is recorded before answerGiven so that judging sees it.
            round.chooseOption(a.option, a.click);
            answerGiven();
            break;
        case A::TypeText: round.addText(a.text, false); break;
        case A::TypeAndSubmit:
            // addText with true reports whether the typed text submits; only then is the answer
            // given.
            if (round.addText(a.text, true)) answerGiven();
            break;
        case A::DeleteLast: round.deleteLast(); break;
        case A::OpenEtymology: {
            ModalGuard guard(ctx);
            ctx.view.openEtymology(round.word());
            break;
        }
        case A::SpeakWord: ctx.view.speakWord(round.word()); break;
    }
    // taken tells the window whether the key was consumed.
    return a.taken;
}

void StudyLoop::tick(int ms) {
    // Time stands still while a modal window is open or after the program ended; non-positive
    // intervals are ignored.
    if (ctx.modalDepth > 0 || phase() == StudyPhase::Finished || ms <= 0) return;
    round.runTimers(ms);
    if (!round.gaugeRunning() || phase() != StudyPhase::Asking) return;
    // The accumulator lives in the round, so time below kGaugeStepMs carries over to the next
    // tick: a tick 2.5 steps long runs two steps and keeps half a step.
    int& accumulated = round.tickAccumulator();
    accumulated += ms;
    while (accumulated >= StudySession::kGaugeStepMs && round.gaugeRunning()) {
        accumulated -= StudySession::kGaugeStepMs;
        // gaugeStep returning true means time ran out, which moves the question to Judged.
        if (phase() == StudyPhase::Asking && round.gaugeStep()) enter(StudyPhase::Judged);
        // Once the phase has left Asking, the question is finished once and no further steps run.
        if (phase() != StudyPhase::Asking) {
            finishQuestion();
            break;
        }
    }
}

StudyFlags StudyLoop::flags() const {
    StudyFlags f;
    // opening stays true until the file run has shown a file.
    f.opening = !run.shown;
    f.waitingForStart = phase() == StudyPhase::WaitingForStart;
    f.answerPending = phase() == StudyPhase::Asking;
    f.quitting = ctx.quitting();
    f.fileEnded = run.fileEnded;
    f.userFile = run.userFile();
    f.finished = phase() == StudyPhase::Finished;
    return f;
}

// ============================================================================
// Commands

void StudyLoop::start() {
    // Runs once: after a file was shown, or once the program ended, start does nothing.
    if (run.shown || phase() == StudyPhase::Finished) return;
    // When the first file cannot be studied, closeFile(false) tries the following ones without
    // saving.
    if (!openNextFile()) closeFile(false);
}

void StudyLoop::quitAll() {
    // Refused while busy or opening; otherwise the run quits and the open file ends with a save.
    if (run.busyOrOpening()) return;
    requestQuit();
    endFileCommand(false);
}

void StudyLoop::windowClosed() {
    if (phase() == StudyPhase::Finished) return;
    // Measured before requestQuit, which moves the phase to Quitting.
    const bool answering = phase() == StudyPhase::Asking && round.gaugeRunning();
    requestQuit();
    if (answering) {
        finishQuestion();  // ends the file as "このファイルを終了"
        return;
    }
    // No file has been shown yet, so there is nothing to close or save.
    if (!run.shown) {
        exitProgram();
        return;
    }
    endFileCommand(true);
}

void StudyLoop::exitWithoutSaving() {
    if (phase() == StudyPhase::Finished) return;
    // Goes straight to exitProgram without closeFile, so nothing is saved.
    requestQuit();
    exitProgram();
}

void StudyLoop::resetRecords() {
    // Needs an open file (a non-empty code), a run that is neither busy nor opening, and a program
    // still running.
    if (run.busyOrOpening() || run.current.Code.empty() || phase() == StudyPhase::Finished) return;
    {
        ModalGuard guard(ctx);
        // Both confirmations must be accepted; declining either leaves the records untouched, and
        // the guard counts the two boxes as one modal window.
        if (!ctx.dialogs.confirm("この学習ファイルの学習記録をすべて消去します。よろしいですか？")) return;
        if (!ctx.dialogs.confirm("本当によろしいですか？")) return;
    }
    ctx.sound.playSound("RESET");
    run.resetRecords();
    // The tab is refreshed after the reset so that the panel shows the cleared records.
    round.refreshTab();
}

}  // namespace veltara
