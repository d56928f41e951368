#pragma once
// The controls of the study window at their pixel places, each with the name
// it has always had as its objectName (tests and accessibility find them by
// it). One function lays out each area; the window only fills and shows them.
// Several names are romanised Japanese or short forms; each is explained
// where it is declared.
#include <QSize>

class QFrame;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace veltara {
class PronunciationWidget;
}

namespace veltara::app {

class ClickableLabel;

struct StudyWindowUi {
    // Outer size rule: 1024 x 768, or 734 high on a screen of 768 or less.
    static QSize windowSizeFor(int screenHeight);

    // Builds every control into `window` (its client widget is the central
    // widget) in the stacking order of the original layout, and sizes the window.
    void setupUi(QMainWindow* window);
    // Fits the cover over the tab sheets, below the tab bar (whose height
    // follows the skin's tab style).
    void fitCover();

    QWidget* client = nullptr;

    // Question area.
    QLabel* sLabel_random = nullptr;         // "--- ランダム出題 ---" above the question
    QFrame* sPanel_Q = nullptr;              // Q: the question
    QLabel* sLabel_Q = nullptr;
    QProgressBar* sGauge_Time = nullptr;     // the answer time
    QFrame* sPanel_Signal = nullptr;         // the signal glyph left of the input line
    QToolButton* sSpeedButton_Signal = nullptr;
    QFrame* sPanel_Input = nullptr;          // the typed answer and status line
    ClickableLabel* sLabel_Input = nullptr;
    QLabel* sLabel_Norm = nullptr;           // answered / norm of the day
    ClickableLabel* sLabelFX_Status = nullptr;  // "IIII": opens the status window (FX: drawn with a shadow)
    ClickableLabel* sLabel_Hasei = nullptr;  // hasei (派生): the ticker of words linked to the answer
    // Option rows 1..3.
    QToolButton* sBitBtn_Op[3] = {};         // Op: option; the row's number picture and its mark
    QToolButton* sBitBtn_blank = nullptr;    // stands in for the option buttons of a typing question
    QFrame* sPanel_Op[3] = {};
    ClickableLabel* sLabel_Op[3] = {};       // the option's word
    QFrame* sPanel_OpP[3] = {};              // OpP: the option's pronunciation
    PronunciationWidget* Image_OpP[3] = {};
    QLabel* sPanel_OpM[3] = {};              // OpM: the option's meaning, after the answer
    // Typing question.
    QFrame* sPanel_glimpse = nullptr;
    QPushButton* sSpeedButton_glimpse = nullptr;  // "Catch a Glimpse"
    ClickableLabel* sLabel_glimpse = nullptr;
    QLabel* sLabel_glimpseHint = nullptr;
    // Learning panel.
    QTabWidget* sPageControl1 = nullptr;
    QWidget* sTabSheet_Voc = nullptr;        // Voc: vocabulary, the forgetting-curve tab
    QWidget* sTabSheet_R = nullptr;          // R: related words
    QWidget* sTabSheet_O = nullptr;          // O: origin, the etymology chart
    ClickableLabel* Image_FC = nullptr;      // FC: the forgetting curve
    ClickableLabel* sLabel_TabVoc_Voc = nullptr;  // the word on the forgetting-curve tab
    QLabel* sLabel_TabVoc_Memo = nullptr;    // the note about the last answer
    ClickableLabel* sPanelZodiac = nullptr;  // the level's constellation; opens the level list
    ClickableLabel* ImageZodiacM = nullptr;
    ClickableLabel* sLabelFX_never = nullptr;  // "○" / "×": the word is asked or never asked
    QLabel* sLabel_stage3_hint = nullptr;
    QTreeWidget* TreeView_R = nullptr;       // the related-words tree
    QLabel* Image_etym = nullptr;            // etym: the etymology chart's thumbnail
    QLabel* sLabel_space = nullptr;          // "※スペースキーで拡大"
    QLabel* sLabel_etym = nullptr;
    // Decorations and title.
    ClickableLabel* sLabel_migiue = nullptr;  // migiue (右上): "Veltara" in the top right corner
    QFrame* sPanel_GWG = nullptr;            // GWG: the picture of the week (G1..G52)
    ClickableLabel* Image_GWG = nullptr;
    QFrame* sGroupBox_Title = nullptr;       // the title screen
    ClickableLabel* sLabel_TitleP = nullptr;  // TitleP: the title's "Veltara"
    QLabel* sLabel_wait = nullptr;
    QFrame* sPanel_cover = nullptr;          // hides the tab sheets until the first answer
    QPushButton* sButton_focus = nullptr;    // off screen: holds the focus so no control takes keys
    QLabel* Image_FC1 = nullptr;             // off screen: the curve backgrounds of stages 1..3
    QLabel* Image_FC2 = nullptr;
    QLabel* Image_FC3 = nullptr;

private:
    void buildQuestionArea();
    void buildOptionRows();
    void buildGlimpsePanel();
    void buildLearningPanel();
    void buildForgettingCurveTab();
    void buildTopRight();
    void buildHiddenHelpers();
    void buildTitle();
};

}  // namespace veltara::app
