// The session's face: every call goes to the study loop (study_loop.h) or
// reads its file run and question round.
#include "core/study/study_session.h"

#include "core/platform/dialogs.h"
#include "core/speech/typing_sound_menu.h"
#include "core/study/answer_matching.h"
#include "core/study/study_loop.h"

namespace veltara {

namespace {

const char* kOptionClickText = "答えを入力するか、キーボードの１・２・３を押して解答してください。";

}  // namespace

// StudyLoop is only forward-declared in the header, so the loop is held through a unique_ptr. The
// destructor is defaulted here, where study_loop.h makes StudyLoop complete, so that unique_ptr
// can delete it.
StudySession::StudySession(const StudyEnvironment& env) : impl_(std::make_unique<StudyLoop>(env)) {}
StudySession::~StudySession() = default;

void StudySession::start() { impl_->start(); }
bool StudySession::key(const StudyKey& key) { return impl_->key(key); }
void StudySession::tick(int ms) { impl_->tick(ms); }

// A click counts only while the round reports the glimpse button as visible. This is the same
// condition DecideKey checks before turning Hankaku/Zenkaku, Up or Down into Glimpse.
void StudySession::glimpseClicked() {
    if (impl_->round.glimpseVisible()) impl_->round.glimpse();
}
// The option number is ignored because option buttons never answer. The click only opens an
// information box telling how to answer, and a ModalGuard on the loop's context is held for as
// long as that box stays open.
void StudySession::optionButtonClicked(int) {
    ModalGuard guard(impl_->ctx);
    impl_->ctx.dialogs.information(kOptionClickText);
}
// Refused while the run is busy (answer pending, opening or waiting for start). This matches
// DecideKey, which gives ToggleExclusion only when neither asking nor waiting for start.
void StudySession::exclusionClicked() {
    if (!impl_->run.busy()) impl_->round.toggleExclusion();
}
void StudySession::tabChanged(PanelTab tab) { impl_->round.changeTab(tab); }
void StudySession::tickerClicked() { impl_->round.showRelatedWords(); }
void StudySession::endFile() { impl_->endFile(); }
void StudySession::quitAll() { impl_->quitAll(); }
void StudySession::windowClosed() { impl_->windowClosed(); }

void StudySession::resetRecords() { impl_->resetRecords(); }
bool StudySession::canUndo() const { return impl_->canUndo(); }
void StudySession::undoLastAnswer() { impl_->undoLastAnswer(); }

// Pushes the top-right decoration again from the stored settings and redraws the norm, so edits
// made by another window show up.
void StudySession::settingsChanged() {
    StudyLoop& s = *impl_;
    s.ctx.view.setTopRightDisplay(s.run.tud.TopRightDisplay);
    s.run.showNorm();
}

void StudySession::exitProgram() { impl_->exitWithoutSaving(); }

StudyFlags StudySession::flags() const { return impl_->flags(); }
StudyPhase StudySession::phase() const { return impl_->phase(); }
bool StudySession::busy() const { return impl_->run.busy(); }
bool StudySession::busyOrOpening() const { return impl_->run.busyOrOpening(); }
int StudySession::currentWord() const { return impl_->round.word(); }
std::string StudySession::currentCode() const { return impl_->run.current.Code; }
// A slot outside 1..kCatalogueSlots yields an empty title without asking the run for one.
std::string StudySession::currentTitle() const {
    const int slot = impl_->run.current.Slot;
    return slot >= 1 && slot <= kCatalogueSlots ? impl_->run.title(slot) : std::string();
}
const std::vector<int>& StudySession::questionHistory() const { return impl_->run.history; }
std::string StudySession::typedText() const { return ToU8(impl_->round.typed()); }
LearningPanelModel StudySession::learningPanel() const { return impl_->round.learningPanel(); }
// Word 0 means no question has been asked yet in this file, so an empty node is returned and
// BuildRelatedTree is never called with it.
RelatedNode StudySession::relatedTree() const {
    const FileRun& r = impl_->run;
    const int w = impl_->round.word();
    if (w == 0) return {};
    return BuildRelatedTree(r.table, w, r.current.Code, r.current.Slot, r.userFile(), &r.quoteList);
}
StatisticsInput StudySession::statusSnapshot() const { return impl_->run.statusSnapshot(); }
// The remaining count moves by the change in the norm, so the number already answered stays the
// same. For example, norm 50 with 20 remaining (30 answered) changed to 40 leaves 10 remaining,
// still 30 answered.
void StudySession::changeNorm(int newNorm) {
    FileRun& r = impl_->run;
    r.remaining += newNorm - r.tud.Norm;
    r.tud.Norm = newNorm;
    r.showNorm();
}
void StudySession::clearAskedAgain() { impl_->run.qflags.again = false; }
// An empty code means no file is open, so there are no settings to reset.
void StudySession::restoreDefaultSettings() {
    FileRun& r = impl_->run;
    if (r.current.Code.empty()) return;
    DefaultSettings(r.tud, r.settingsContext(), false);
}
TUD& StudySession::settings() { return impl_->run.tud; }
Catalogue& StudySession::catalogue() { return impl_->run.catalogue; }
// Non-const because the stage-1 counters are synced into the table before it is handed out.
const WordTable& StudySession::wordTable() {
    impl_->run.syncCounters();
    return impl_->run.table;
}
const QuoteList& StudySession::quotes() const { return impl_->run.quoteList; }
void StudySession::setWindowPositions(int studyTop, int studyLeft, int etymologyTop, int etymologyLeft) {
    FileRun& r = impl_->run;
    r.windowTop = studyTop;
    r.windowLeft = studyLeft;
    r.etymologyTop = etymologyTop;
    r.etymologyLeft = etymologyLeft;
}
void StudySession::setEtymologyValues(int option, int chartType) {
    impl_->run.etymologyOption = option;
    impl_->run.etymologyChartType = chartType;
}
// Everything is copied out of the run: the engine snapshot, the due list into a fresh vector, the
// again flag, the current word, and today and now from one dayContext() call. The simulation
// therefore holds no references into the live loop.
GoalSimulationInput StudySession::simulationInput(int goalLevel, const SimulationParameters& parameters) const {
    const FileRun& r = impl_->run;
    GoalSimulationInput in;
    in.words = r.engine.snapshot();
    in.dueList.assign(r.engine.dueList().begin(), r.engine.dueList().end());
    in.again = r.qflags.again;
    in.currentWord = impl_->round.word();
    const DayContext day = r.dayContext();
    in.today = day.today;
    in.now = day.now;
    in.goalLevel = goalLevel;
    in.correctRate = parameters.correctRate;
    in.dailyQuestions = parameters.dailyQuestions;
    in.levelUpOnFirst = parameters.levelUpOnFirst;
    in.wordTotal = r.statusSnapshot().wordTotal;
    return in;
}

void StudySession::saveSettings() { impl_->run.saveSettingsNow(); }
void StudySession::saveCurrent() { impl_->run.saveNow(); }

void StudySession::setSkinName(const std::string& name) { impl_->run.tud.SkinName = name; }

// The opening flag is passed on so ChooseTypingSound can act differently while a file opens. The
// stored type, program folder, dialogs and sound all come from the loop.
int StudySession::chooseTypingSound(int type) {
    StudyLoop& s = *impl_;
    return ChooseTypingSound(type, s.flags().opening, s.ctx.env.programDir, s.run.tud.TypingSoundType, s.ctx.dialogs,
                             s.ctx.sound);
}

}  // namespace veltara
