// The study window's modal windows: notice, no-words, quick response,
// preferences, status and the etymology window's link.
#include "app/study/MainForm.h"

#include <QScreen>
#include <QStandardPaths>
#include <QtGlobal>

#include "app/etymology/EtymologyLink.h"
#include "app/preferences/PreferencesForm.h"
#include "app/progress/StatusForm.h"
#include "app/speech/DownloadAgentForm.h"
#include "app/study/NoWordForm.h"
#include "app/study/NoticeForm.h"
#include "app/training/QRForm.h"
#include "core/progress/star_map.h"
#include "core/speech/speech_service.h"
#include "core/store/learning_file.h"
#include "core/study/study_session.h"
#include "core/util/date_time.h"

namespace veltara::app {

// The lists go in before exec so the three trees are already filled when the notice first paints;
// exec blocks the study window until the notice closes.
void TMainForm::openNotice(const VerdictLists& lists) {
    noticeForm_->setLists(lists);
    noticeForm_->exec();
}

NoWordsChoice TMainForm::openNoWords(NoWordsModel& model) {
    // Only result 2, the random-questions button, continues the file. Result 1 and every other way
    // out end it, since the window's done turns Esc and the close box into 1.
    return noWordForm_->run(model) == 2 ? NoWordsChoice::RandomQuestions : NoWordsChoice::End;
}

// Windows of the loop that are not part of this program yet. Each request is
// reported and returns at once, as the window closed without a change would;
// their menu items stay disabled. The window's own class fills its method.
void TMainForm::windowNotBuilt(const QString& windowClass) {
    // The class name is kept in windowsNotShown_ and a warning is logged. Nothing opens and
    // nothing in the session changes.
    windowsNotShown_.append(windowClass);
    qWarning("Veltara: %s is not available in this build; the study loop goes on without it",
             qPrintable(windowClass));
}


void TMainForm::openEtymology(int word) { etymology_->open(word); }

// Each hook captures this and reads session_ only when it is called. With no session open they
// return an empty word, word 0 or day 0, or do nothing, so the link can outlive a closed file.
EtymologyLink* TMainForm::MakeEtymologyLink() {
    TEtymologyForm::Context c;
    c.dataFile = paths_.Program.ReadPath("resource/Etymology_enc.dat");
    c.dialogs = services_.dialogs;
    c.programFolder = services_.programFolder;
    EtymologyLink::Hooks h;
    // An empty string also comes back for any n that WordTable::InRange rejects, so the etymology
    // window never indexes past the table.
    h.wordOf = [this](int n) { return session_ && WordTable::InRange(n) ? session_->wordTable()[n].Word : std::string(); };
    h.currentWord = [this] { return session_ ? session_->currentWord() : 0; };
    // Counts days from the file's start date to the clock's current date, so a test clock changes
    // the number shown.
    h.dayCount = [this] { return session_ ? DaysSinceStart(session_->settings().StartDate, services_.clock->now().date) : 0; };
    h.placesChanged = [this] { reportPosition(); };
    h.versionLoaded = [this](int version) {
        // The version the etymology data reports is written into the open file's catalogue; with
        // no session it is dropped.
        if (session_) session_->catalogue().EtymologyVersion = version;
    };
    return new EtymologyLink(this, std::move(c), std::move(h));
}

void TMainForm::openQuickResponse(const std::vector<int>& questionHistory) {
    TQR_Form::Context c;
    c.settings = &session_->settings();
    // The question history is turned into quick-response items against the current word table,
    // with the user-file flag passed along.
    c.items = QrItemsFromHistory(questionHistory, session_->wordTable(), session_->flags().userFile);
    c.phraseFile = IsPhraseFile(session_->currentCode());
    c.speakWord = [this](int word) { speakWord(word); };
    c.speak = [this](const std::string& text) {
        // A voice is selected before each free text is spoken; word entries go through speakWord
        // with only a word number.
        selectVoice();
        speak(text);
    };
    c.saveSettings = [this] { session_->saveSettings(); };
    qrForm_->setContext(std::move(c));
    qrForm_->exec();
}

void TMainForm::openPreferences() {
    // Preferences open only for an open, idle file with a current code; otherwise the command is
    // ignored.
    if (!session_ || session_->busy() || session_->currentCode().empty()) return;
    TPreferencesForm::Context c;
    c.settings = &session_->settings();
    c.code = session_->currentCode();
    c.studyWindowTopLeft = [this] { return pos(); };
    c.changeNorm = [this](int norm) { session_->changeNorm(norm); };
    c.clearAskedAgain = [this] { session_->clearAskedAgain(); };
    c.settingsChanged = [this] { session_->settingsChanged(); };
    c.saveSettings = [this] { session_->saveSettings(); };
    c.restoreDefaults = [this] { session_->restoreDefaultSettings(); };
    c.centreStudyWindow = [this] {
        if (const QScreen* s = screen()) {
            const QRect avail = s->availableGeometry();
            // Top-left is the centre of the screen's free area minus half the frame. Example: free
            // area 0,0 to 1919,1039 has centre (959,519); an 800×600 frame moves to (559,219).
            move(avail.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    };
    preferencesForm_->setContext(std::move(c));
    preferencesForm_->setPackageInstaller([this](const std::vector<std::string>& packages) {
        // The package installer is a modal window owned by this call, parented to the preferences
        // window so it stacks above it. The pkexec check only sets a flag passed to
        // PackageInstallCommand.
        TDownloadAgentForm installer(services_.programFolder, *services_.dialogs, preferencesForm_);
        installer.offerPackages(PackageInstallCommand(
            packages, !QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty()));
        installer.exec();
    });
    // Speech is parked for the whole modal preferences window and restored after it, then
    // endIfFinished runs in case the changes ended the file.
    if (services_.speech) services_.speech->park();
    preferencesForm_->exec();
    if (services_.speech) services_.speech->restore();
    endIfFinished();
}

StatusSource TMainForm::statusSource() {
    // The status window gets callbacks instead of copies. The snapshot, star records and
    // simulation input are fetched from the session each time they are called, while settings is a
    // pointer into the live session.
    StatusSource source;
    source.snapshot = [this] { return session_->statusSnapshot(); };
    source.settings = &session_->settings();
    source.changeNorm = [this](int norm) { session_->changeNorm(norm); };
    source.simulationInput = [this](int goal, const SimulationParameters& p) {
        return session_->simulationInput(goal, p);
    };
    source.openLevelList = [this](int level) { showLevelList(level); };
    source.starRecords = [this] { return StarRecordsFromTable(session_->wordTable()); };
    source.studyWindow = [this] { return frameGeometry(); };
    source.characterShown = [this] { return characterShown(); };
    return source;
}

void TMainForm::openStatus() {
    if (!session_ || session_->currentCode().empty()) return;
    // Speech is parked only while the character is shown; nothing here restores it.
    if (services_.speech && characterShown()) services_.speech->park();
    statusForm_->open(statusSource());
    if (isVisible()) activateWindow();  // keys come back to the study loop
}

void TMainForm::statusCommand() {
    // Unlike openStatus, this also refuses while a file is still opening. It then runs
    // settingsChanged after the status window returns.
    if (!session_ || session_->busyOrOpening()) return;
    openStatus();
    callSession([](StudySession& s) { s.settingsChanged(); });  // ShowNorm: the norm track bar may have moved
}

}  // namespace veltara::app
