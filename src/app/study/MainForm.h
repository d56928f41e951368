#pragma once
// The study window: the question area, the option rows, the learning panel,
// the title screen and the menus. It shows what the study session of the core
// decides and hands it the learner's keys; it holds no learning rule itself.
#include <QStringList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/AppServices.h"
#include "app/study/Skins.h"
#include "app/study/StudyWindowUi.h"
#include "core/store/folders.h"
#include "core/study/study_view.h"

class QAction;
class QKeyEvent;

namespace veltara {
class THanreiForm;
class StudySession;
}

namespace veltara::app {

class EtymologyLink;
class FilesWindows;
class InfoMenu;
class StudyKeyRouter;
class StudyMenus;
class TNoticeForm;
class UserWordFileEditor;
class TNoWordForm;
class TPreferencesForm;
class TQR_Form;
class TSelectionForm;
class TStatusForm;
class TAboutZurireForm;
struct StatusSource;

// The controls are the members of StudyWindowUi (StudyWindowUi.h), under
// their original names; menus, keys and clickable labels live in files of
// their own (StudyMenus, StudyKeys, ClickableLabel).
class TMainForm : public QMainWindow, public StudyView, private StudyWindowUi {
    Q_OBJECT
public:
    // paths: the located program and data folders.
    TMainForm(AppServices& services, const StorePaths& paths, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Starts the study loop at the next idle moment (the first file opens).
    void startStudy();
    // The answer gauge and the session's delays run on a 13 ms timer; tests
    // switch it off and advance time themselves.
    void setAutoTick(bool on);
    void advance(int ms);
    StudySession* session() const { return session_.get(); }
    // "直前の解答を取り消す" (also Ctrl+Z).
    void undoLastAnswer();
    // A key as the learner's keyboard delivers it; true when the study loop took it.
    bool handleKey(QKeyEvent* event);

    // Restores the saved position (FormPosition.dat: top, left) or centres the window.
    void restorePosition();

    // Outer size rule: 1024 x 768, or 734 high on a screen of 768 or less.
    static QSize windowSizeFor(int screenHeight) { return StudyWindowUi::windowSizeFor(screenHeight); }
    // The number of the picture of the week ("G" + number) for a day (WeekOfYear of the core).
    static int WeekOfYear(const Date& today);

    void ApplySkin(const QString& name);
    QString currentSkin() const { return skinName_; }
    ColourShift currentShift() const { return shift_; }
    void ShowWeeklyPicture(int weekNumber);
    void ShowMenus();
    void HideMenus();
    void showTitle(bool visible);

    QAction* menuAction(const QString& objectName) const;

    // StudyView.
    void setBanner(const std::string& text) override;
    void setStatusLine(const std::string& text) override;
    void setInputText(const std::string& typedWithCursor) override;
    void setNormText(const std::string& text, bool visible) override;
    void setStatusMarkVisible(bool visible) override;
    void setTitleScreenVisible(bool visible) override;
    void setWaitLabelVisible(bool visible) override;
    void setMenusVisible(bool visible) override;
    void setCoverVisible(bool visible) override;
    void setPanelEnabled(bool enabled) override;
    void setActiveTab(PanelTab tab) override;
    void setTopRightDisplay(int what) override;
    void applySkin(const std::string& name) override;
    void setFileMenus(bool jukugoRule, bool tokushuRule, bool wordsList) override;
    void setSignal(const SignalView& signal) override;
    void setExclusionMark(const std::string& mark) override;
    void clearQuestion() override;
    void showQuestion(const QuestionView& question) override;
    void showOptions(const OptionsView& options) override;
    void setGauge(int maximum, int position) override;
    void flashGlimpse(const std::string& text, int times, int msEach) override;
    void showResult(const ResultView& result) override;
    void setTicker(const std::string& text, int fontHeight) override;
    void showLearningPanel(const LearningPanelModel& model) override;
    void refreshActiveTab(PanelTab tab) override;
    void typingClick() override;
    void reinitSound() override;
    void speak(const std::string& text) override;
    void speakWord(int word) override;
    void selectVoice() override;
    // SpeakTreeEntry for the related words and the words-by-level list.
    void speakTreeEntry(const std::string& entryText, int flagImage);
    void characterCue(CharacterCue cue) override;
    void programEnded() override;
    void openNotice(const VerdictLists& lists) override;
    NoWordsChoice openNoWords(NoWordsModel& model) override;
    void openStatus() override;

    // "このファイルの学習進捗状況" and the "IIII" symbol: the status window, then ShowNorm.
    void statusCommand();
    // The status window's view of the open file.
    StatusSource statusSource();
    void openQuickResponse(const std::vector<int>& questionHistory) override;
    bool openFileManager() override;
    void openEtymology(int word) override;

    // The windows of the loop that this program does not have yet and that
    // the loop asked for, in order (each is named once per request).
    const QStringList& windowsNotShown() const { return windowsNotShown_; }

    TNoticeForm* noticeForm() const { return noticeForm_; }
    TNoWordForm* noWordForm() const { return noWordForm_; }
    TSelectionForm* selectionForm() const { return selectionForm_; }
    TStatusForm* statusForm() const { return statusForm_; }
    TAboutZurireForm* aboutZurireForm() const { return aboutZurireForm_; }
    TQR_Form* qrForm() const { return qrForm_; }
    TPreferencesForm* preferencesForm() const { return preferencesForm_; }
    // "その他": the preferences of the open file (not while a question runs).
    void openPreferences();
    FilesWindows* filesWindows() const { return files_.get(); }
    InfoMenu* infoMenu() const { return infoMenu_; }

signals:
    // The study loop has ended (ExitProgram): the program quits.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Fits the cover again when the tab bar changes its size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void connectMenus();
    void onTick();
    // Every command, key, click and tick reaches the session through here:
    // the call, then the window follows up on it (the program's end).
    void callSession(const std::function<void(StudySession&)>& command);
    // Once the session has finished and the farewell is over: the title
    // screen, 333 ms later the menus go and finished() is emitted.
    void endIfFinished();
    // Copies the typed answer (the texts that copy it when clicked).
    void copyTypedText();
    void windowNotBuilt(const QString& windowClass);
    void runQuitWait(int ms);
    void runTreeSpeech(int ms);
    void flashShadow(QWidget* label);
    void updateStatusMarkCursor();
    void fitQuestionText(const QString& text, bool wordToMeaning);
    void paintCurve(const ForgettingCurveModel& curve, bool withLines);
    void showHoverHint(const QPoint& pos);
    void clearHoverHint();
    void fillRelatedTree();
    void savePositionHint();
    void onTabChanged(int index);
    void openLevelList();
    void showLevelList(int level);
    void showLevelList(const WordTable& table, const std::string& code, int level);
    bool characterShown() const;
    void chooseTypingSound(int type);
    void checkTypingSound(int type);
    void reportPosition();
    // The file manager, version check and record files with the file manager's hooks.
    void makeFileWindows();
    void connectFileWindows();

    void applyTextColours();

    AppServices& services_;
    StorePaths paths_;
    QString dataFolder_;
    bool farewellRunning_ = false;
    // The quit: the farewell runs first, then the title screen shows, 333 ms
    // later the menus go and the program ends.
    bool quitSequence_ = false;
    bool titleAtQuit_ = false;
    bool hideMenusAtQuit_ = false;
    int quitWaitMs_ = -1;
    QStringList windowsNotShown_;
    struct TreeSpeech {
        std::string text;
        int flagImage = 0;
        int waitMs = -1;  // -1: nothing waiting
    } treeSpeech_;
    int etymologyTop_ = 0, etymologyLeft_ = 0;
    std::unique_ptr<StudySession> session_;
    QTimer tickTimer_;
    QElapsedTimer tickClock_;
    bool autoTick_ = true;
    bool finishedEmitted_ = false;
    bool inSessionCall_ = false;
    bool hoverShown_ = false;
    bool tabChangeFromSession_ = false;
    LearningPanelModel lastPanel_;
    bool hasPanel_ = false;
    TNoticeForm* noticeForm_ = nullptr;
    TNoWordForm* noWordForm_ = nullptr;
    TSelectionForm* selectionForm_ = nullptr;
    TStatusForm* statusForm_ = nullptr;
    TAboutZurireForm* aboutZurireForm_ = nullptr;
    TQR_Form* qrForm_ = nullptr;
    TPreferencesForm* preferencesForm_ = nullptr;
    std::unique_ptr<FilesWindows> files_;  // file manager, version check, record files
    std::shared_ptr<UserWordFileEditor> userWordFiles_;  // the file manager's "編集"
    InfoMenu* infoMenu_ = nullptr;
    EtymologyLink* etymology_ = nullptr;
    EtymologyLink* MakeEtymologyLink();
    QString skinName_;
    ColourShift shift_;
    bool playSkinSound_ = false;

    std::unique_ptr<StudyMenus> menus_;
    StudyKeyRouter* keys_ = nullptr;
    THanreiForm* hanreiForm_ = nullptr;
};

}  // namespace veltara::app
