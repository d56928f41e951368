/*
 * The main study window: it builds the menus, the helper windows and a StudySession, passes
 * button, label, menu, tab and key input to the session through callSession, and carries out the
 * session's view calls for the banner, question, options, result, gauge, ticker, title and cover.
 * A precise timer feeds the session real elapsed milliseconds. After every command, endIfFinished
 * updates the Undo item and, once the session reports finished, runs the quit sequence: the title
 * screen waits until after the farewell, then 333 ms pass, then the menus hide and finished is
 * emitted, guarded by finishedEmitted_. Skins set the style sheet, the curve backgrounds and the
 * text colours, and are refused while an answer is pending. Every move of the window is reported
 * to the session together with the etymology window's place.
 */
#include "app/study/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCollator>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/study/Artwork.h"
#include "app/etymology/EtymologyLink.h"
#include "app/study/ClickableLabel.h"
#include "app/study/StudyFonts.h"
#include "app/study/StudyKeys.h"
#include "app/study/StudyMenus.h"
#include "app/files/FileStatistics.h"
#include "app/files/FilesWindows.h"
#include "app/study/NoWordForm.h"
#include "app/study/NoticeForm.h"
#include "app/study/SelectionForm.h"
#include "app/progress/AboutZurireForm.h"
#include "app/progress/StatusForm.h"
#include "core/progress/star_map.h"
#include "app/help/InfoMenu.h"
#include "core/util/date_time.h"
#include "app/preferences/PreferencesForm.h"
#include "app/training/QRForm.h"
#include "app/speech/HanreiForm.h"
#include "app/speech/PronunciationPainter.h"
#include "core/speech/speech_form.h"
#include "core/speech/speech_service.h"
#include "core/speech/sound_bank.h"
#include "core/speech/typing_sound_menu.h"
#include "core/progress/forecast.h"
#include "core/store/learning_file.h"
#include "core/study/question_rules.h"
#include "core/store/settings.h"
#include "core/userfile/user_word_file.h"
#include "app/userfile/UserWordFileEditor.h"
#include "core/userfile/spreadsheet_program.h"
#include "core/study/study_session.h"

namespace veltara::app {

namespace {

// The shadow of "○" and "IIII", and its colour while the mouse comes over them.
constexpr unsigned kShadowColour = 12632256;
// flashShadow swaps a label's shadow to this value and back to kShadowColour, both passed through
// Skins::fromWindowsColour.
constexpr unsigned kShadowFlashColour = 8421504;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// "4 spaces + word" style texts keep their leading blanks for the layout; the
// clipboard gets the text without them.
void copyTrimmed(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text.trimmed());
}

}  // namespace

// Forwards to the namespace-level veltara::WeekOfYear; setTopRightDisplay uses it to pick the
// weekly picture "G<n>".
int TMainForm::WeekOfYear(const Date& today) { return veltara::WeekOfYear(today); }

// Order matters here. The menus exist before ApplySkin, which looks up the skin's menu item, and
// before connectControls looks up actions. statusForm_ exists before makeFileWindows hands it on.
// The session is made last, so during this call session_ is null, and ApplySkin treats that as
// opening and plays no sound.
TMainForm::TMainForm(AppServices& services, const StorePaths& paths, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      paths_(paths),
      dataFolder_(QString::fromStdString(FolderText(paths.Data))) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Veltara"));
    setWindowIcon(Artwork::programIcon());
    setupUi(this);
    menus_ = std::make_unique<StudyMenus>(this);
    ApplySkin(QStringLiteral("Athena"));
    // One of the four start glyphs, different from run to run.
    setSignal({"", "Signal_Start" + std::to_string(services_.random->below(4) + 1), -14});
    noticeForm_ = new TNoticeForm(services_, this);
    noWordForm_ = new TNoWordForm(services_, this);
    qrForm_ = new TQR_Form(services_, this);
    preferencesForm_ = new TPreferencesForm(services_, this);
    hanreiForm_ = new THanreiForm(this, services_.sound);
    selectionForm_ = new TSelectionForm(services_, this);
    statusForm_ = new TStatusForm(services_, this);
    aboutZurireForm_ = new TAboutZurireForm(services_, this);
    // The lambdas read frameGeometry and characterShown when they are called, not now.
    aboutZurireForm_->setPlacement([this] { return frameGeometry(); }, [this] { return characterShown(); });
    makeFileWindows();
    selectionForm_->setSpeaker([this](const std::string& text, int flag) { speakTreeEntry(text, flag); });
    // session_ is still null at this point; the lambda reads it on each call, so later calls see
    // the session made below.
    infoMenu_ = new InfoMenu(this, services_, paths_, [this] { return session_.get(); }, [this] { return skinName_; });
    etymology_ = MakeEtymologyLink();
    infoMenu_->connectMenu([this](const QString& name) { return menuAction(name); });
    // The autostart entry stays while another file still asks for a reminder.
    noWordForm_->setOtherRemindersQuery([this] {
        // Without a session this reports no other reminder.
        return session_ && AnotherFileKeepsReminder(session_->catalogue(), CodeToSlot(session_->currentCode()));
    });
    connectControls();

    // Everything the session needs is handed over here. The window itself is the view, so the
    // session must go before the window does; the destructor resets session_ last for that reason.
    StudyEnvironment env;
    env.programDir = services_.programFolder.toStdString();
    env.dataDir = dataFolder_.toStdString();
    env.paths = &paths_;
    env.clock = services_.clock;
    env.random = services_.random;
    env.dialogs = services_.dialogs;
    env.sound = services_.sound;
    env.view = this;
    // This is a second LibreOfficeCalc built from the environment, separate from the one the file
    // manager's editor holds.
    env.readUserWordFile = MakeUserWordFileReader(
        {std::make_shared<LibreOfficeCalc>(LibreOfficeCalc::FromEnvironment()), services_.dialogs, services_.random});
    session_ = std::make_unique<StudySession>(env);
    // When the character fails to start, speech is switched off and the
    // open file's settings keep that.
    if (services_.speech)
        services_.speech->setSaveSettings([this] {
            if (session_) session_->saveSettings();
        });

    // Coming back to the program recovers the sound device and the
    // character's place; leaving it parks the character.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Once finished has been emitted, switching between programs does nothing more.
        if (!session_ || finishedEmitted_) return;
        if (state == Qt::ApplicationActive) {
            // While a file is still opening, activation neither reinitialises the sound nor tells
            // the speech service.
            if (session_->flags().opening) return;
            services_.sound->reinitSound();
            if (services_.speech) services_.speech->applicationActivated();
        } else if (state == Qt::ApplicationInactive && services_.speech) {
            services_.speech->applicationDeactivated();
        }
    });

    // The timer is only configured here. startStudy starts it when autoTick_ is on, and onTick
    // measures real time with tickClock_ instead of trusting this interval.
    tickTimer_.setInterval(StudySession::kGaugeStepMs);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, &TMainForm::onTick);
    // Resizes of the tab bar reach eventFilter, which refits the cover.
    sPageControl1->tabBar()->installEventFilter(this);
    // The router is owned through this raw pointer and deleted first in the destructor.
    keys_ = new StudyKeyRouter(this, [this](QKeyEvent* e) { return handleKey(e); });
}

TMainForm::~TMainForm() {
    delete keys_;  // no key reaches a window on its way out
    keys_ = nullptr;
    // Stopped so that no onTick reaches the session while it is torn down.
    tickTimer_.stop();
    // The session may still talk to the view while it goes; end it first.
    session_.reset();
}

QAction* TMainForm::menuAction(const QString& objectName) const { return menus_->action(objectName); }

void TMainForm::ShowMenus() {
    menus_->show();
    if (isVisible()) activateWindow();
}

void TMainForm::HideMenus() {
    menus_->hide();
    if (isVisible()) activateWindow();
}

void TMainForm::showTitle(bool visible) {
    sGroupBox_Title->setVisible(visible);
    // Raised so that the title covers the other panels.
    if (visible) sGroupBox_Title->raise();
}

void TMainForm::ApplySkin(const QString& name) {
    // This is true before the session exists, so the constructor's call plays no skin sound.
    const bool opening = !session_ || session_->flags().opening;
    // Refused while an answer is pending; the menu handler in connectMenus puts the check mark
    // back in that case.
    if (session_ && session_->flags().answerPending) return;
    // Only a menu choice sets playSkinSound_. It is cleared on every call that gets this far, so a
    // skin applied by the session stays silent.
    if (playSkinSound_ && !opening) services_.sound->playSound("SKIN");
    playSkinSound_ = false;
    const SkinInfo* skin = Skins::find(name);
    // An unknown name falls back to Athena.
    if (!skin) skin = Skins::find(QStringLiteral("Athena"));
    const QString skinName = QLatin1String(skin->name);
    QAction* item = menuAction(QLatin1String(skin->menuItem));
    const bool isEos = skinName == QLatin1String("Eos");
    // Choosing the current skin again does nothing, except Eos, which is reapplied to get a new
    // colour shift. Because the menu item must also be checked, a call whose item lost its check
    // still applies.
    if (!isEos && skinName_ == skinName && item && item->isChecked()) return;
    skinName_ = skinName;
    if (item) item->setChecked(true);

    // Eos draws its colours shifted, a new shift each time it is chosen.
    shift_ = isEos ? EosColourShift(*services_.random) : ColourShift{};
    // shift_ is the zero ColourShift for every skin but Eos.
    setStyleSheet(Skins::styleSheet(*skin, shift_));
    const QString suffix = QLatin1String(skin->curveSuffix);
    // With a curve suffix of "_B", Image_FC2 gets the picture "Stage2_B", which comes from
    // resource/art when a PNG of that name exists.
    Image_FC1->setPixmap(Artwork::picture(QStringLiteral("Stage1") + suffix));
    Image_FC2->setPixmap(Artwork::picture(QStringLiteral("Stage2") + suffix));
    Image_FC3->setPixmap(Artwork::picture(QStringLiteral("Stage3") + suffix));
    applyTextColours();
    // The answer details lose their pronunciations (drawn in the old colours).
    for (PronunciationWidget* p : Image_OpP) p->setPronunciation(QString());
    if (sPanel_cover) fitCover();
}

void TMainForm::applyTextColours() {
    // An unknown skin name leaves the colours as they are.
    const SkinInfo* skin = Skins::find(skinName_);
    if (!skin) return;
    // Skin colours are Windows-style values; they become "#rrggbb" names for the per-widget style
    // sheets.
    const QString text = Skins::fromWindowsColour(skin->textColour).name();
    const QString glimpse = Skins::fromWindowsColour(skin->glimpseColour).name();
    const QString rule = QStringLiteral("color: %1;").arg(text);
    for (int i = 0; i < 3; ++i) {
        sLabel_Op[i]->setStyleSheet(rule);
        sPanel_OpM[i]->setStyleSheet(rule);
    }
    sLabel_Input->setStyleSheet(rule);
    sLabel_Q->setStyleSheet(rule);
    sLabel_glimpse->setStyleSheet(QStringLiteral("color: %1;").arg(glimpse));
}

void TMainForm::ShowWeeklyPicture(int weekNumber) {
    // An unknown week gives a null pixmap of width 0, so the panel ends up 16 wide at x 960 and 13
    // high.
    const QPixmap pm = Artwork::picture(QStringLiteral("G%1").arg(weekNumber));
    Image_GWG->setPixmap(pm);
    Image_GWG->resize(pm.size());
    int width, left;
    // A 120-pixel picture gets a 136-wide panel at x 840. Any other width w gets w + 16 at x 960 -
    // w; for example, w = 100 gives a panel 116 wide at x 860.
    if (pm.width() == 120) {
        width = 136;
        left = 840;
    } else {
        width = pm.width() + 16;
        left = 960 - pm.width();
    }
    int height = pm.height() + 13;
    int grow = 0;
    // Only Athena (1 pixel) and Aegean (3 pixels) enlarge the panel; other skins add nothing.
    if (skinName_ == QLatin1String("Athena")) grow = 1;
    if (skinName_ == QLatin1String("Aegean")) grow = 3;
    sPanel_GWG->setGeometry(left, 0, width + grow, height + grow);
    sPanel_GWG->show();
    // The weekly picture and sLabel_migiue share the top right corner, so only one of them shows.
    sLabel_migiue->hide();
}

void TMainForm::connectControls() {
    for (int i = 0; i < 3; ++i) {
        // The buttons are indexed from 0, but the session numbers options 1 to 3.
        connect(sBitBtn_Op[i], &QToolButton::clicked, this,
                [this, i] { callSession([i](StudySession& s) { s.optionButtonClicked(i + 1); }); });
        connect(sLabel_Op[i], &ClickableLabel::clicked, this, [this, i] {
            services_.sound->playSound("BUTTON");
            // Clicking an option's text copies it without its layout blanks.
            copyTrimmed(sLabel_Op[i]->text());
        });
    }
    for (auto* p : Image_OpP)
        connect(p, &PronunciationWidget::clicked, this, [this] { hanreiForm_->exec(); });
    // The blank button only returns focus to sButton_focus.
    connect(sBitBtn_blank, &QToolButton::clicked, this, [this] { sButton_focus->setFocus(); });
    connect(sSpeedButton_glimpse, &QPushButton::clicked, this,
            [this] { callSession([](StudySession& s) { s.glimpseClicked(); }); });
    connect(sPageControl1, &QTabWidget::currentChanged, this, &TMainForm::onTabChanged);
    connect(TreeView_R, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item's Qt::UserRole integer is passed on as the speech flag; a cleared selection
        // (null item) says nothing.
        if (item) speakTreeEntry(item->text(0).toStdString(), item->data(0, Qt::UserRole).toInt());
    });

    // The texts that copy the typed answer when clicked.
    for (ClickableLabel* l : {sLabel_Input, sLabel_glimpse, sLabel_TabVoc_Voc, sLabel_TitleP, sLabel_migiue})
        connect(l, &ClickableLabel::clicked, this, &TMainForm::copyTypedText);
    connect(sLabelFX_never, &ClickableLabel::clicked, this, [this] {
        // Ignored while the session is busy.
        if (!session_->busy()) callSession([](StudySession& s) { s.exclusionClicked(); });
    });
    for (ClickableLabel* l : {sPanelZodiac, ImageZodiacM})
        connect(l, &ClickableLabel::clicked, this, &TMainForm::openLevelList);
    connect(sLabel_Hasei, &ClickableLabel::clicked, this,
            [this] { callSession([](StudySession& s) { s.tickerClicked(); }); });
    connect(Image_GWG, &ClickableLabel::clicked, this, [this] { infoMenu_->openGallery(); });
    connect(sLabelFX_Status, &ClickableLabel::clicked, this, [this] {
        // "IIII" works only while smStatus is enabled, which matches the cursor that
        // updateStatusMarkCursor sets.
        if (QAction* status = menuAction(QStringLiteral("smStatus")); status && status->isEnabled()) status->trigger();
    });
    // mouseMoved only arrives while mouse tracking is on or a button is held.
    connect(Image_FC, &ClickableLabel::mouseMoved, this, &TMainForm::showHoverHint);
    connect(Image_FC, &ClickableLabel::left, this, &TMainForm::clearHoverHint);
    for (ClickableLabel* l : {sLabelFX_never, sLabelFX_Status})
        connect(l, &ClickableLabel::entered, this, [this, l] { flashShadow(l); });

    // connectMenus is called last; it also sets the initial cursor of the status mark.
    connectMenus();
}

void TMainForm::connectMenus() {
    for (int i = 0; i < Skins::count(); ++i) {
        const QString name = QLatin1String(Skins::all()[i].name);
        connect(menuAction(QLatin1String(Skins::all()[i].menuItem)), &QAction::triggered, this, [this, name] {
            if (session_ && session_->flags().answerPending) {
                // No skin change while a question runs: the check stays where it was.
                if (const SkinInfo* cur = Skins::find(skinName_))
                    menuAction(QLatin1String(cur->menuItem))->setChecked(true);
                return;
            }
            // The flag makes ApplySkin play "SKIN" for this choice only.
            playSkinSound_ = true;
            ApplySkin(name);
            // The choice is kept with the open file's settings.
            if (session_ && !session_->flags().opening) {
                session_->setSkinName(skinName_.toStdString());
                // The curve is drawn again on the new skin's background and colours.
                if (hasPanel_ && !session_->busy()) showLearningPanel(session_->learningPanel());
            }
        });
    }
    connect(menuAction(QStringLiteral("smFileExit")), &QAction::triggered, this, [this] {
        // Ignored while the session is busy or opening a file, as is quitting everything below.
        if (!session_->busyOrOpening()) callSession([](StudySession& s) { s.endFile(); });
    });
    connect(menuAction(QStringLiteral("smStatus")), &QAction::triggered, this, &TMainForm::statusCommand);
    connect(menuAction(QStringLiteral("smZurire")), &QAction::triggered, this, [this] { aboutZurireForm_->exec(); });
    connect(menuAction(QStringLiteral("smUndo")), &QAction::triggered, this, &TMainForm::undoLastAnswer);
    connect(menuAction(QStringLiteral("smReset")), &QAction::triggered, this,
            [this] { callSession([](StudySession& s) { s.resetRecords(); }); });
    connect(menuAction(QStringLiteral("smFileAllExit")), &QAction::triggered, this, [this] {
        if (!session_->busyOrOpening()) callSession([](StudySession& s) { s.quitAll(); });
    });
    // Actions are named "smTyping1" up to kTypingSoundTypes.
    for (int i = 1; i <= kTypingSoundTypes; ++i)
        connect(menuAction(QStringLiteral("smTyping%1").arg(i)), &QAction::triggered, this,
                [this, i] { chooseTypingSound(i); });
    connectFileWindows();
    // The cursor follows every change to smStatus; the direct call sets it for the current state.
    connect(menuAction(QStringLiteral("smStatus")), &QAction::changed, this, &TMainForm::updateStatusMarkCursor);
    updateStatusMarkCursor();
    connect(menuAction(QStringLiteral("smPreferences")), &QAction::triggered, this, &TMainForm::openPreferences);
}

void TMainForm::makeFileWindows() {
    files_ = std::make_unique<FilesWindows>(services_, paths_, this);
    // The file manager's user rows: "編集" makes a missing sheet, then opens it
    // in the desktop's program for .xls.
    userWordFiles_ = std::make_shared<UserWordFileEditor>(
        *services_.dialogs, paths_, std::make_shared<LibreOfficeCalc>(LibreOfficeCalc::FromEnvironment()));
    // The lambdas hold their own copy of the shared_ptr, so the editor lives as long as the hooks
    // do, independent of this window.
    files_->fileManagerHooks().spreadsheetInstalled = [editor = userWordFiles_] {
        return editor->spreadsheetInstalled();
    };
    files_->fileManagerHooks().editUserFile = [editor = userWordFiles_](int n) { editor->edit(n); };
    // The statistics windows get the status form, this window's frame, and a way to open the level
    // list.
    ConnectFileStatistics(*files_, services_, paths_,
                          {statusForm_, [this] { return frameGeometry(); },
                           [this](const WordTable& t, const std::string& c, int l) { showLevelList(t, c, l); }});
}

// The learning-file windows open between questions only.
void TMainForm::connectFileWindows() {
    connect(menuAction(QStringLiteral("smFileManager")), &QAction::triggered, this, [this] {
        if (session_->busyOrOpening()) return;
        files_->openFileManager(session_->catalogue(), false);
    });
    connect(menuAction(QStringLiteral("smVersionCheck")), &QAction::triggered, this, [this] {
        if (session_->busyOrOpening()) return;
        files_->openVersionCheck(session_->catalogue());
    });
    connect(menuAction(QStringLiteral("smUserFile")), &QAction::triggered, this, [this] {
        if (session_->busyOrOpening()) return;
        // After an import nothing in memory may overwrite the new files.
        if (files_->openUserFiles([this] { session_->saveCurrent(); }))
            callSession([](StudySession& s) { s.exitProgram(); });
    });
}

bool TMainForm::openFileManager() { return files_->openFileManager(session_->catalogue(), true); }

void TMainForm::startStudy() {
    // Deferred to the event loop, so the caller returns before the session starts. Starting
    // tickClock_ here is also what later lets setAutoTick start the timer.
    QTimer::singleShot(0, this, [this] {
        tickClock_.start();
        if (autoTick_) tickTimer_.start();
        callSession([](StudySession& s) { s.start(); });
    });
}

void TMainForm::setAutoTick(bool on) {
    autoTick_ = on;
    // Turning auto ticking on before startStudy does not start the timer, because tickClock_ is
    // still invalid; startStudy starts it then.
    if (!on)
        tickTimer_.stop();
    else if (!tickTimer_.isActive() && tickClock_.isValid())
        tickTimer_.start();
}

void TMainForm::advance(int ms) {
    // The session steps first and the quit wait counts down after it. Because callSession then
    // runs endIfFinished, a wait that reaches zero in this step ends the study in the same step.
    callSession([this, ms](StudySession& s) {
        s.tick(ms);
        runQuitWait(ms);
        runTreeSpeech(ms);
    });
}

void TMainForm::onTick() {
    // Real elapsed time, so a late timer does not slow the gauge down.
    advance(int(std::clamp<qint64>(tickClock_.restart(), 1, 1000)));
}

// Requires session_. Every session command goes through here, so the Undo item and the end check
// follow each one.
void TMainForm::callSession(const std::function<void(StudySession&)>& command) {
    command(*session_);
    endIfFinished();
}

void TMainForm::endIfFinished() {
    // The Undo item is refreshed even after the session has finished.
    if (QAction* undo = menuAction(QStringLiteral("smUndo"))) undo->setEnabled(session_ && session_->canUndo());
    if (!session_ || finishedEmitted_) return;
    // Nothing ends while the farewell is still running.
    if (!session_->flags().finished || farewellRunning_) return;
    // setTitleScreenVisible stores the title request during the quit sequence; it is shown here
    // once the farewell is over.
    if (titleAtQuit_) {
        // The farewell is over: the title screen, then 333 ms until the end.
        titleAtQuit_ = false;
        showTitle(true);
        quitWaitMs_ = 333;
        // The timer is restarted because only ticks run the 333 ms down; with auto ticking off,
        // advance has to supply them.
        if (!tickTimer_.isActive() && autoTick_) {
            tickClock_.start();
            tickTimer_.start();
        }
        return;
    }
    // For example, with 100 ms steps the wait goes 233, 133, 33, 0, and the fourth step passes
    // this check.
    if (quitWaitMs_ > 0) return;
    // The menus hide only now, after the title and the wait, as setMenusVisible postponed them.
    if (hideMenusAtQuit_) {
        hideMenusAtQuit_ = false;
        HideMenus();
    }
    finishedEmitted_ = true;
    tickTimer_.stop();
    emit finished();
}

void TMainForm::runQuitWait(int ms) {
    if (quitWaitMs_ <= 0) return;
    // The wait never drops below zero.
    quitWaitMs_ = std::max(0, quitWaitMs_ - ms);
}

void TMainForm::copyTypedText() {
    services_.sound->playSound("BUTTON");
    // Copies the session's typed text, not the text a label shows.
    copyTrimmed(qs(session_->typedText()));
}

void TMainForm::undoLastAnswer() {
    if (session_ && session_->canUndo()) callSession([](StudySession& s) { s.undoLastAnswer(); });
}

// Returns whether the key was used; false once the study has ended or before a session exists.
bool TMainForm::handleKey(QKeyEvent* e) {
    if (!session_ || finishedEmitted_) return false;
    // Only while there is an answer to take back; otherwise Ctrl+Z stays the
    // key it always was for the study loop.
    if (e->matches(QKeySequence::Undo) && session_->canUndo()) {
        undoLastAnswer();
        return true;
    }
    bool taken = false;
    // Every other key is translated and handed to the session, which decides whether it takes it.
    callSession([&taken, e](StudySession& s) { taken = s.key(TranslateStudyKey(e)); });
    return taken;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on: the filter only watches resizes.
    if (event->type() == QEvent::Resize && sPanel_cover && watched == sPageControl1->tabBar()) fitCover();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::flashShadow(QWidget* label) {
    // The shadow darkens for 55 ms under the mouse; the text keeps its colour.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(label->graphicsEffect());
    if (!shadow) return;
    shadow->setColor(Skins::fromWindowsColour(kShadowFlashColour));
    // The timer's context is the shadow, so the colour is not restored on an effect that no longer
    // exists.
    QTimer::singleShot(55, shadow, [shadow] { shadow->setColor(Skins::fromWindowsColour(kShadowColour)); });
}

void TMainForm::updateStatusMarkCursor() {
    // "IIII" runs the status command: it looks clickable exactly when that works.
    const QAction* status = menuAction(QStringLiteral("smStatus"));
    if (status && status->isEnabled())
        sLabelFX_Status->setCursor(Qt::PointingHandCursor);
    else
        sLabelFX_Status->unsetCursor();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (session_ && !finishedEmitted_) {
        // The close box ends this file as "全終了" would; the session closes the
        // window by finishing.
        callSession([](StudySession& s) { s.windowClosed(); });
        // If the session did not finish during this call, the window stays open; it closes later,
        // once finished has been emitted.
        if (!finishedEmitted_) {
            event->ignore();
            return;
        }
    }
    // With no session, or after finished, closing goes ahead normally.
    event->accept();
}

// --- Window furniture ------------------------------------------------------

void TMainForm::setBanner(const std::string& text) {
    sLabel_Q->setFont(PixelFont(16));
    sLabel_Q->setText(qs(text));
    sLabel_Q->adjustSize();
    // The banner is centred vertically: a 40-pixel panel and a 20-pixel label put it at y 10.
    sLabel_Q->move(12, (sPanel_Q->height() - sLabel_Q->height()) / 2);
}

void TMainForm::setStatusLine(const std::string& text) {
    sLabel_Input->setFont(PixelFont(17));
    sLabel_Input->setText(qs(text));
    sLabel_Input->adjustSize();
    // Set in a 17-pixel font and centred vertically at x 10.
    sLabel_Input->move(10, (sPanel_Input->height() - sLabel_Input->height()) / 2);
}

void TMainForm::setInputText(const std::string& typedWithCursor) {
    QFont f = PixelFont(24);
    QString text = qs(typedWithCursor);
    // Long answers shrink the font a pixel at a time and sink the label.
    int top = 6;
    QFontMetrics fm(f);
    // Shrinking goes on while the text is wider than 338 pixels, down to 10 pixels. A text that
    // fits after three steps is shown at 21 pixels with top 9.
    while (fm.horizontalAdvance(text) + 70 > 408 && f.pixelSize() > 10) {
        f.setPixelSize(f.pixelSize() - 1);
        ++top;
        fm = QFontMetrics(f);
    }
    sLabel_Input->setFont(f);
    sLabel_Input->setText(text);
    sLabel_Input->adjustSize();
    // The top is capped so the label never runs below the panel's bottom.
    sLabel_Input->move(10, std::min(top, sPanel_Input->height() - sLabel_Input->height()));
}

void TMainForm::setNormText(const std::string& text, bool visible) {
    sLabel_Norm->setText(qs(text));
    sLabel_Norm->adjustSize();
    sLabel_Norm->setVisible(visible);
}

void TMainForm::setStatusMarkVisible(bool visible) { sLabelFX_Status->setVisible(visible); }

void TMainForm::setTitleScreenVisible(bool visible) {
    // During the quit sequence, showing the title is left to endIfFinished.
    if (quitSequence_ && visible) {
        titleAtQuit_ = true;  // after the farewell
        return;
    }
    showTitle(visible);
}

void TMainForm::setWaitLabelVisible(bool visible) { sLabel_wait->setVisible(visible); }

void TMainForm::setMenusVisible(bool visible) {
    // During the quit sequence, hiding the menus waits until endIfFinished.
    if (quitSequence_ && !visible) {
        hideMenusAtQuit_ = true;  // 333 ms after the title screen
        return;
    }
    visible ? ShowMenus() : HideMenus();
}

void TMainForm::setCoverVisible(bool visible) {
    sPanel_cover->setVisible(visible);
    if (visible) sPanel_cover->raise();
}

void TMainForm::setPanelEnabled(bool enabled) { sPageControl1->setEnabled(enabled); }

void TMainForm::setActiveTab(PanelTab tab) {
    // The flag keeps onTabChanged from sending this change back to the session.
    tabChangeFromSession_ = true;
    sPageControl1->setCurrentIndex(int(tab));
    tabChangeFromSession_ = false;
    // The icons are set here as well because setCurrentIndex emits no currentChanged when the tab
    // is already current.
    for (int i = 0; i < 3; ++i)
        sPageControl1->setTabIcon(
            i, QIcon(Artwork::picture(i == int(tab) ? QStringLiteral("TabActive") : QStringLiteral("TabIdle"))));
}

void TMainForm::onTabChanged(int index) {
    for (int i = 0; i < 3; ++i)
        sPageControl1->setTabIcon(
            i, QIcon(Artwork::picture(i == index ? QStringLiteral("TabActive") : QStringLiteral("TabIdle"))));
    // Changes made by the session, or made before it exists, only update the icons.
    if (tabChangeFromSession_ || !session_) return;
    // Only the active window answers a tab change with its click.
    if (!isActiveWindow()) return;
    // The session plays the click and fills the chosen tab.
    callSession([index](StudySession& s) { s.tabChanged(PanelTab(index)); });
}

void TMainForm::setTopRightDisplay(int what) {
    // 1 shows sLabel_migiue, 2 shows the weekly picture; any other value hides both.
    sLabel_migiue->setVisible(what == 1);
    if (what == 2) {
        ShowWeeklyPicture(WeekOfYear(services_.clock->now().date));
    } else {
        sPanel_GWG->hide();
    }
}

void TMainForm::applySkin(const std::string& name) {
    ApplySkin(qs(name));
    // A file was opened with its own settings: its typing sound is the checked one.
    if (session_) checkTypingSound(session_->settings().TypingSoundType);
}

void TMainForm::setFileMenus(bool jukugoRule, bool tokushuRule, bool wordsList) {
    // Each of these actions must exist; the results are used without a check.
    menuAction(QStringLiteral("smJukugoRule"))->setVisible(jukugoRule);
    menuAction(QStringLiteral("smTokushuRule"))->setVisible(tokushuRule);
    menuAction(QStringLiteral("smWords"))->setVisible(wordsList);
}

void TMainForm::setSignal(const SignalView& signal) {
    // The sign of fontHeight is ignored.
    QFont f = PixelFont(std::abs(signal.fontHeight));
    f.setBold(true);
    sSpeedButton_Signal->setFont(f);
    sSpeedButton_Signal->setText(qs(signal.caption));
    // An empty glyph gives text only. A glyph with an empty caption gives the icon only, as at
    // start-up. Both together put the text beside the icon.
    if (signal.glyph.empty()) {
        sSpeedButton_Signal->setIcon(QIcon());
        sSpeedButton_Signal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        sSpeedButton_Signal->setIcon(QIcon(Artwork::picture(qs(signal.glyph))));
        sSpeedButton_Signal->setToolButtonStyle(signal.caption.empty() ? Qt::ToolButtonIconOnly
                                                                       : Qt::ToolButtonTextBesideIcon);
    }
}

void TMainForm::setExclusionMark(const std::string& mark) { sLabelFX_never->setText(qs(mark)); }

// --- One question -----------------------------------------------------------

void TMainForm::clearQuestion() {
    sLabel_Q->clear();
    for (int i = 0; i < 3; ++i) {
        sLabel_Op[i]->clear();
        sLabel_Op[i]->setToolTip(QString());
        sPanel_OpM[i]->clear();
        Image_OpP[i]->setPronunciation(QString());
        // Each button goes back to its plain image, 0, 3 or 6.
        sBitBtn_Op[i]->setIcon(Artwork::optionImage(3 * i));
        sBitBtn_Op[i]->setEnabled(true);
        sBitBtn_Op[i]->show();
        sPanel_Op[i]->show();
    }
    sBitBtn_blank->hide();
    sPanel_glimpse->hide();
    sLabel_random->hide();
    sLabel_glimpse->clear();
    clearHoverHint();
    TreeView_R->clear();
    // Focus is parked on sButton_focus, away from the option buttons.
    sButton_focus->setFocus();
}

void TMainForm::fitQuestionText(const QString& text, bool wordToMeaning) {
    // Long meanings get smaller letters first; only when even 12 pixels do not
    // fit does the question panel grow (up to 760) with the gauge and input line.
    int h = wordToMeaning ? 24 : 18;
    auto width = [&](int px) { return QFontMetrics(PixelFont(px)).horizontalAdvance(text); };
    if (!wordToMeaning)
        while (width(h) + 40 > 448 && h > 12) --h;
    const int signalWidth = sPanel_Signal->width();
    int panelWidth;
    // The wide branch is taken whenever h got down to 12. It restarts at 14 pixels and sizes the
    // panel to the text: a 500-pixel text gives a 540 panel, a 537 gauge, Norm at 436 and Status
    // at 463.
    if (h > 12 || wordToMeaning) {
        panelWidth = 450;
        sGauge_Time->resize(447, sGauge_Time->height());
        sLabel_Norm->move(346, sLabel_Norm->y());
        sLabelFX_Status->move(373, sLabelFX_Status->y());
    } else {
        h = 14;
        while (width(h) + 40 >= 760 && h > 6) --h;
        panelWidth = width(h) + 40;
        sGauge_Time->resize(panelWidth - 3, sGauge_Time->height());
        sLabel_Norm->move(panelWidth - 104, sLabel_Norm->y());
        sLabelFX_Status->move(panelWidth - 77, sLabelFX_Status->y());
    }
    sPanel_Q->resize(panelWidth, sPanel_Q->height());
    sPanel_Input->resize(panelWidth - signalWidth, sPanel_Input->height());
    // Every path ends with Norm one pixel further right, so the normal width leaves it at 347.
    sLabel_Norm->move(sLabel_Norm->x() + 1, sLabel_Norm->y());
    sLabel_Q->setFont(PixelFont(h));
    sLabel_Q->setText(text);
    sLabel_Q->adjustSize();
    const int top = wordToMeaning ? 4 : (sPanel_Q->height() - sLabel_Q->height()) / 2;
    sLabel_Q->move(16, std::max(0, top));
}

void TMainForm::showQuestion(const QuestionView& q) {
    sLabel_random->setVisible(q.random);
    for (int i = 0; i < 3; ++i) sPanel_Op[i]->resize(q.optionPanelWidth, sPanel_Op[i]->height());
    for (int i = 0; i < 3; ++i) sLabel_Op[i]->resize(q.optionPanelWidth, sLabel_Op[i]->height());
    fitQuestionText(qs(q.text), q.wordToMeaning);
    // A typed answer shows the glimpse panel and the blank button, hides all option buttons and
    // rows 2 and 3, and keeps row 1 for the result.
    if (q.typing) {
        sPanel_glimpse->show();
        sPanel_glimpse->raise();
        sLabel_glimpseHint->setText(qs(q.glimpseHint));
        sLabel_glimpseHint->adjustSize();
        sBitBtn_blank->show();
        sBitBtn_Op[0]->hide();
        sBitBtn_Op[1]->hide();
        sBitBtn_Op[2]->hide();
        sPanel_Op[1]->hide();
        sPanel_Op[2]->hide();
    } else {
        sPanel_glimpse->hide();
        sBitBtn_blank->hide();
        for (int i = 0; i < 3; ++i) {
            sBitBtn_Op[i]->show();
            sPanel_Op[i]->show();
        }
    }
    sButton_focus->setFocus();
}

void TMainForm::showOptions(const OptionsView& o) {
    for (int i = 0; i < 3; ++i) {
        sLabel_Op[i]->setText(qs(o.labels[i]));
        sPanel_OpM[i]->setText(qs(o.meanings[i]));
    }
}

void TMainForm::setGauge(int maximum, int position) {
    // The maximum is at least 1 and the position is clamped into the range: setGauge(0, 5) gives
    // the range 0..1 and the value 1.
    if (sGauge_Time->maximum() != maximum) sGauge_Time->setRange(0, std::max(1, maximum));
    sGauge_Time->setValue(std::clamp(position, 0, std::max(1, maximum)));
}

void TMainForm::flashGlimpse(const std::string& text, int times, int msEach) {
    // Each flash is painted at once and cleared after its time; a short dark
    // pause between flashes keeps them apart on screens that redraw slowly.
    const QString t = qs(text);
    // All the timers are queued at once. Three flashes of 100 ms show at 0, 140 and 280 ms and
    // clear at 100, 240 and 380 ms.
    const int gap = 40;
    for (int i = 0; i < times; ++i) {
        const int start = i * (msEach + gap);
        QTimer::singleShot(start, sLabel_glimpse, [l = sLabel_glimpse, t] {
            l->setText(t);
            l->repaint();
        });
        QTimer::singleShot(start + msEach, sLabel_glimpse, [l = sLabel_glimpse] {
            l->clear();
            l->repaint();
        });
    }
}

void TMainForm::showResult(const ResultView& r) {
    for (int i = 0; i < 3; ++i) {
        // For a typed answer, an empty label keeps the text already on that row.
        if (!r.labels[i].empty() || !r.typing) sLabel_Op[i]->setText(qs(r.labels[i]));
        sPanel_OpM[i]->setText(qs(r.meanings[i]));
        sLabel_Op[i]->setToolTip(qs(r.hints[i]));
        // The hint also follows the label text after an ideographic space, besides being its
        // tooltip.
        if (!r.hints[i].empty()) sLabel_Op[i]->setText(sLabel_Op[i]->text() + QStringLiteral("　") + qs(r.hints[i]));
        // The image index is 3 * row + kind; a wrong second option gives 3 * 1 + 2 = 5.
        int image = 3 * i;
        if (r.marks[i] == OptionMark::Right) image = 3 * i + 1;
        if (r.marks[i] == OptionMark::Wrong) image = 3 * i + 2;
        sBitBtn_Op[i]->setIcon(Artwork::optionImage(image));
        // The notation as stored; the picture puts its own leading blank.
        QString pron = qs(r.pronunciations[i]);
        if (pron.startsWith(QLatin1Char(' '))) pron.remove(0, 1);
        // A pronunciation made only of blanks shows nothing.
        Image_OpP[i]->setPronunciation(pron.trimmed().isEmpty() ? QString() : pron);
    }
    if (r.typing) {
        // The glimpse panel stays over the other rows until the next question;
        // the answer and its meaning show on the first row.
        sBitBtn_blank->hide();
        sBitBtn_Op[0]->show();
    }
    if (r.focusedOption >= 1 && r.focusedOption <= 3) {
        sBitBtn_Op[r.focusedOption - 1]->setEnabled(true);
        // Only Athena and Hephaestus put focus on the chosen option's button; other skins park it
        // on sButton_focus.
        if (skinName_ == QLatin1String("Athena") || skinName_ == QLatin1String("Hephaestus"))
            sBitBtn_Op[r.focusedOption - 1]->setFocus();
        else
            sButton_focus->setFocus();
    } else {
        sButton_focus->setFocus();
    }
}

void TMainForm::setTicker(const std::string& text, int fontHeight) {
    const QFont font = PixelFont(std::abs(fontHeight));
    const QFontMetrics fm(font);
    const std::string shown =
        CutTicker(text, [&fm](const std::string& t) { return fm.horizontalAdvance(qs(t)) >= 873; });
    sLabel_Hasei->setFont(font);
    sLabel_Hasei->setText(qs(shown));
    sLabel_Hasei->adjustSize();
    // An empty text hides the ticker.
    sLabel_Hasei->setVisible(!text.empty());
    sLabel_Hasei->setCursor(Qt::PointingHandCursor);
}

// --- Modal windows ------------------------------------------------------------

// --- Position -------------------------------------------------------------------

void TMainForm::restorePosition() {
    const FormPositions saved = ReadFormPositions(paths_.Data, services_.dialogs);
    // A missing etymology position counts as 0.
    etymologyTop_ = saved.etymologyTop.value_or(0);
    etymologyLeft_ = saved.etymologyLeft.value_or(0);
    etymology_->restore(saved, frameGeometry());
    // The window goes to its saved place only when both top and left were saved. Otherwise it is
    // centred on the primary screen's available area, and with no primary screen it stays where it
    // is.
    if (saved.studyTop && saved.studyLeft) {
        move(*saved.studyLeft, *saved.studyTop);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // The session gets the restored position straight away.
    reportPosition();
}

void TMainForm::reportPosition() {
    // The etymology position is read only while that form is visible; otherwise the last known
    // values are sent.
    if (etymology_ && etymology_->form()->isVisible()) {
        etymologyTop_ = etymology_->form()->y();
        etymologyLeft_ = etymology_->form()->x();
    }
    if (!session_) return;
    session_->setWindowPositions(y(), x(), etymologyTop_, etymologyLeft_);
    // The etymology form's option value and chart type are sent along with the positions.
    if (etymology_) session_->setEtymologyValues(etymology_->form()->optionValue(), etymology_->form()->chartType());
}

void TMainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Every move is passed to the session, including the one that restorePosition makes.
    reportPosition();
}

// --- Progress windows -----------------------------------------------------------

bool TMainForm::characterShown() const {
    // False with no speech service or no session; true only in speech mode 2 with the character
    // shown.
    return services_.speech && session_ && session_->settings().SpeechMode == 2 &&
           services_.speech->state() == SpeechService::State::Shown;
}

}  // namespace veltara::app
