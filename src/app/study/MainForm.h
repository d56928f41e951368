#pragma once
// The study window: the question area, the option rows, the learning panel,
// the title screen and the menus. It shows what the study session of the core
// decides and hands it the learner's keys; it holds no learning rule itself.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "platform/AppServices.h"
#include "study/Skins.h"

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

namespace veltara::app {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(AppServices& services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Outer size rule: 1024 x 768, or 734 high on a screen of 768 or less.
    static QSize windowSizeFor(int screenHeight);

    void ApplySkin(const QString& name);
    QString currentSkin() const { return skinName_; }
    ColourShift currentShift() const { return shift_; }
    void ShowWeeklyPicture(int weekNumber);
    void ShowMenus();
    void HideMenus();
    void showTitle(bool visible);

    QAction* menuAction(const QString& objectName) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* makeLabel(QWidget* parent, const char* name, int x, int y, int fontPx, const QString& text = {});
    QFrame* makePanel(QWidget* parent, const char* name, const QRect& geometry);
    void buildLayout();
    void buildLearningPanel();
    void buildMenus();
    void applyTextColours();
    void placeCover();

    AppServices& services_;
    QString skinName_;
    ColourShift shift_;
    bool opening_ = true;
    bool answerPending_ = false;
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
    QLabel* Image_OpP[3] = {};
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
