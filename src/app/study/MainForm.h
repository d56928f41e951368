#pragma once
// The study window: the question area, the option rows, the learning panel,
// the title screen and the menus. It shows what the study session of the core
// decides and hands it the learner's keys; it holds no learning rule itself.
#include <QHash>
#include <QStringList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "app/platform/AppServices.h"
#include "app/study/Skins.h"
#include "core/store/folders.h"
#include "core/study/study_view.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class QKeyEvent;

namespace veltara {
class PronunciationWidget;
class THanreiForm;
class StudySession;
struct StudyKey;
}

namespace veltara::app {

class EtymologyLink;
class FilesWindows;
class InfoMenu;
class TNoticeForm;
class UserWordFileEditor;
class TNoWordForm;
class TPreferencesForm;
class TQR_Form;
class TSelectionForm;
class TStatusForm;
class TAboutZurireForm;
struct StatusSource;

class TMainForm : public QMainWindow, public StudyView {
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
    // A key as the learner's keyboard delivers it; true when the study loop took it.
    bool handleKey(QKeyEvent* event);
    static StudyKey translateKey(const QKeyEvent* event);

    // Restores the saved position (FormPosition.dat: top, left) or centres the window.
    void restorePosition();

    // Outer size rule: 1024 x 768, or 734 high on a screen of 768 or less.
    static QSize windowSizeFor(int screenHeight);
    // The number of the picture of the week ("G" + number) for a day.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void onTick();
    void afterSessionCall();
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
    void connectFileWindows();

    QLabel* makeLabel(QWidget* parent, const char* name, int x, int y, int fontPx, const QString& text = {});
    QFrame* makePanel(QWidget* parent, const char* name, const QRect& geometry);
    void buildLayout();
    void buildLearningPanel();
    void buildMenus();
    void applyTextColours();
    void placeCover();
    void fitCover();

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

    QWidget* client_ = nullptr;
    QHash<QString, QAction*> actions_;
    QMenu* menuFile_ = nullptr;
    QMenu* menuSettings_ = nullptr;
    QMenu* menuInfo_ = nullptr;
    QMenu* menuGame_ = nullptr;

    // Question area.
    QLabel* sLabel_random = nullptr;
    QFrame* sPanel_Q = nullptr;
    QLabel* sLabel_Q = nullptr;
    QProgressBar* sGauge_Time = nullptr;
    QFrame* sPanel_Signal = nullptr;
    QToolButton* sSpeedButton_Signal = nullptr;
    QFrame* sPanel_Input = nullptr;
    QLabel* sLabel_Input = nullptr;
    QLabel* sLabel_Norm = nullptr;
    QLabel* sLabelFX_Status = nullptr;
    QLabel* sLabel_Hasei = nullptr;
    QToolButton* sBitBtn_Op[3] = {};
    QToolButton* sBitBtn_blank = nullptr;
    QFrame* sPanel_Op[3] = {};
    QLabel* sLabel_Op[3] = {};
    QFrame* sPanel_OpP[3] = {};
    PronunciationWidget* Image_OpP[3] = {};
    THanreiForm* hanreiForm_ = nullptr;
    QLabel* sPanel_OpM[3] = {};
    QFrame* sPanel_glimpse = nullptr;
    QPushButton* sSpeedButton_glimpse = nullptr;
    QLabel* sLabel_glimpse = nullptr;
    QLabel* sLabel_glimpseHint = nullptr;
    // Learning panel.
    QTabWidget* sPageControl1 = nullptr;
    QWidget* sTabSheet_Voc = nullptr;
    QWidget* sTabSheet_R = nullptr;
    QWidget* sTabSheet_O = nullptr;
    QLabel* Image_FC = nullptr;
    QLabel* sLabel_TabVoc_Voc = nullptr;
    QLabel* sLabel_TabVoc_Memo = nullptr;
    QFrame* sPanelZodiac = nullptr;
    QLabel* ImageZodiacM = nullptr;
    QLabel* sLabelFX_never = nullptr;
    QLabel* sLabel_stage3_hint = nullptr;
    QTreeWidget* TreeView_R = nullptr;
    QLabel* Image_etym = nullptr;
    QLabel* sLabel_space = nullptr;
    QLabel* sLabel_etym = nullptr;
    // Decorations and title.
    QLabel* sLabel_migiue = nullptr;
    QFrame* sPanel_GWG = nullptr;
    QLabel* Image_GWG = nullptr;
    QFrame* sGroupBox_Title = nullptr;
    QLabel* sLabel_TitleP = nullptr;
    QLabel* sLabel_wait = nullptr;
    QFrame* sPanel_cover = nullptr;
    QPushButton* sButton_focus = nullptr;
    QLabel* Image_FC1 = nullptr;
    QLabel* Image_FC2 = nullptr;
    QLabel* Image_FC3 = nullptr;
};

}  // namespace veltara::app
