/*
 * Creates each widget of the study window by hand at fixed pixel positions inside a client widget
 * below the menu bar, and keeps them in members named like their objectNames so the rest of the
 * window can reach them. setupUi sizes the client from the primary screen's height, then runs the
 * build steps in order: question area, option rows, glimpse panel, learning panel, top right and
 * hidden helpers. Next come the cover over the tab sheets and, last, the title screen, which is
 * raised above everything else. Every widget has the client or a panel as its parent, so Qt
 * deletes them all with the window.
 */
#include "app/study/StudyWindowUi.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "app/speech/PronunciationPainter.h"
#include "app/study/Artwork.h"
#include "app/study/ClickableLabel.h"
#include "app/study/Skins.h"
#include "app/study/StudyFonts.h"

namespace veltara::app {

namespace {

// The client area below the menu bar; the layout's coordinates are relative to it.
constexpr int kClientWidth = 1016;
// Outer height minus title bar, borders and menu bar.
constexpr int kChromeHeight = 54;
// The shadow of "○" and "IIII" (a Windows colour value).
constexpr unsigned kShadowColour = 12632256;

// Label is QLabel or ClickableLabel; the font is set only when fontPx is positive, and adjustSize
// after the move fits the label to its text, so callers that need a wider box call setGeometry
// afterwards.
template <class Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, int x, int y, int fontPx, const QString& text = {}) {
    auto* l = new Label(text, parent);
    l->setObjectName(QLatin1String(name));
    if (fontPx > 0) l->setFont(PixelFont(fontPx));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Panels are tagged with the dynamic property skinPanel, which sets them apart from the plain
// QFrames made elsewhere in this file and which a style sheet property selector can match.
QFrame* makePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setProperty("skinPanel", true);
    f->setGeometry(geometry);
    return f;
}

}  // namespace

// Screens 768 pixels tall or less get a window 734 high, taller ones 768; the width is always
// 1024. A 768-pixel screen gives a client of 734 - 54 = 680 pixels.
QSize StudyWindowUi::windowSizeFor(int screenHeight) { return QSize(1024, screenHeight <= 768 ? 734 : 768); }

void StudyWindowUi::setupUi(QMainWindow* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a height of 1024 is assumed, which picks the taller layout.
    const int screenHeight = screen ? screen->geometry().height() : 1024;
    const QSize outer = windowSizeFor(screenHeight);
    // True just when the 734-pixel height was chosen.
    const bool shortScreen = outer.height() < 768;

    client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, outer.height() - kChromeHeight);
    window->setCentralWidget(client);

    buildQuestionArea();
    buildOptionRows();
    buildGlimpsePanel();
    buildLearningPanel();
    // On the short layout the learning panel moves up 8 pixels, from y 400 to 392; this must run
    // after buildLearningPanel creates it and before fitCover reads its position.
    if (shortScreen) sPageControl1->move(sPageControl1->x(), sPageControl1->y() - 8);
    buildTopRight();
    buildHiddenHelpers();
    // Covers the tab sheets (not the tab bar) until the first answer of a file.
    sPanel_cover = makePanel(client, "sPanel_cover", QRect());
    // The cover takes its place from the tab widget's final position, so it is fitted only after
    // the short-screen shift.
    fitCover();
    // Built last so the title group box is the newest sibling, and it also raises itself above the
    // cover and the rest.
    buildTitle();

    // The empty state of a window that has no file open yet.
    sLabel_glimpse->clear();
    // Moves the question text from its built position (16, 5) to (12, 9) for the empty state.
    sLabel_Q->move(12, 9);
    for (auto* p : sPanel_OpP) p->setProperty("caption", QString());

    // Outer size from the client size (the frame is the window manager's).
    window->resize(outer.width() - 8, outer.height() - 31);
}

void StudyWindowUi::buildQuestionArea() {
    sLabel_random = makeLabel(client, "sLabel_random", 40, 20, 12, QStringLiteral("--- ランダム出題 ---"));
    sLabel_random->hide();

    sPanel_Q = makePanel(client, "sPanel_Q", QRect(39, 38, 450, 36));
    sLabel_Q = makeLabel(sPanel_Q, "sLabel_Q", 16, 5, 24);
    sGauge_Time = new QProgressBar(client);
    sGauge_Time->setObjectName(QStringLiteral("sGauge_Time"));
    sGauge_Time->setGeometry(40, 69, 448, 9);
    sGauge_Time->setTextVisible(false);
    // The time gauge runs from 0 to 600 and starts full.
    sGauge_Time->setRange(0, 600);
    sGauge_Time->setValue(600);

    sPanel_Signal = makePanel(client, "sPanel_Signal", QRect(40, 90, 42, 38));
    sSpeedButton_Signal = new QToolButton(sPanel_Signal);
    sSpeedButton_Signal->setObjectName(QStringLiteral("sSpeedButton_Signal"));
    // The button sits one pixel inside its 42 x 38 panel on every side.
    sSpeedButton_Signal->setGeometry(1, 1, 40, 36);
    sSpeedButton_Signal->setIconSize(QSize(30, 30));
    sSpeedButton_Signal->setFocusPolicy(Qt::NoFocus);
    sSpeedButton_Signal->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));

    sPanel_Input = makePanel(client, "sPanel_Input", QRect(81, 90, 408, 38));
    sLabel_Input = makeLabel<ClickableLabel>(sPanel_Input, "sLabel_Input", 10, 6, 24);
    sLabel_Norm = makeLabel(sPanel_Input, "sLabel_Norm", 346, 13, 12);
    sLabel_Norm->hide();
    sLabelFX_Status = makeLabel<ClickableLabel>(sPanel_Input, "sLabelFX_Status", 373, 8, 19, QStringLiteral("IIII"));
    sLabelFX_Status->hide();

    sLabel_Hasei = makeLabel<ClickableLabel>(client, "sLabel_Hasei", 104, 132, 16);
}

void StudyWindowUi::buildOptionRows() {
    // Row tops lie 72 pixels apart; each row's meaning line sits at row + 32, directly below its
    // 32-pixel option panel, e.g. 192 for the first row.
    static const int rows[3] = {160, 232, 304};
    static const char* btnNames[3] = {"sBitBtn_Op1", "sBitBtn_Op2", "sBitBtn_Op3"};
    static const char* opPanels[3] = {"sPanel_Op1", "sPanel_Op2", "sPanel_Op3"};
    static const char* opLabels[3] = {"sLabel_Op1", "sLabel_Op2", "sLabel_Op3"};
    static const char* pPanels[3] = {"sPanel_Op1P", "sPanel_Op2P", "sPanel_Op3P"};
    static const char* pImages[3] = {"Image_Op1P", "Image_Op2P", "Image_Op3P"};
    static const char* mPanels[3] = {"sPanel_Op1M", "sPanel_Op2M", "sPanel_Op3M"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(client);
        b->setObjectName(QLatin1String(btnNames[i]));
        b->setGeometry(40, rows[i], 42, 39);
        // Picture index 3 * i gives 0, 3 and 6 for the three rows.
        b->setIcon(Artwork::optionImage(3 * i));
        b->setIconSize(QSize(34, 31));
        // The loop gives these the focus itself (the right option after an
        // answer); the window must never hand it to them on activation, where
        // Space before the start would "click" one.
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("optionButton", true);
        sBitBtn_Op[i] = b;

        sPanel_Op[i] = makePanel(client, opPanels[i], QRect(82, rows[i], 209, 32));
        sLabel_Op[i] = makeLabel<ClickableLabel>(sPanel_Op[i], opLabels[i], 0, 3, 20);
        // The label is widened to the whole panel after makeLabel's adjustSize, so that the
        // vertical centring has room to work.
        sLabel_Op[i]->setGeometry(0, 0, 209, 32);
        sLabel_Op[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        sPanel_OpP[i] = new QFrame(client);
        sPanel_OpP[i]->setObjectName(QLatin1String(pPanels[i]));
        sPanel_OpP[i]->setGeometry(290, rows[i], 689, 32);
        Image_OpP[i] = new PronunciationWidget(sPanel_OpP[i]);
        Image_OpP[i]->setObjectName(QLatin1String(pImages[i]));
        Image_OpP[i]->setGeometry(3, 3, 683, 27);
        Image_OpP[i]->setCursor(Qt::PointingHandCursor);

        sPanel_OpM[i] = new QLabel(client);
        sPanel_OpM[i]->setObjectName(QLatin1String(mPanels[i]));
        sPanel_OpM[i]->setGeometry(82, rows[i] + 32, 897, 28);
        sPanel_OpM[i]->setFont(PixelFont(15));
        sPanel_OpM[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    sBitBtn_blank = new QToolButton(client);
    sBitBtn_blank->setObjectName(QStringLiteral("sBitBtn_blank"));
    // The blank button takes the first option button's geometry and starts hidden.
    sBitBtn_blank->setGeometry(40, 160, 42, 39);
    sBitBtn_blank->hide();
}

void StudyWindowUi::buildGlimpsePanel() {
    // Spans y 232 to 364, exactly over option rows 2 and 3 with their meaning lines (304 + 32 + 28
    // = 364).
    sPanel_glimpse = makePanel(client, "sPanel_glimpse", QRect(82, 232, 900, 132));
    sLabel_glimpse = makeLabel<ClickableLabel>(sPanel_glimpse, "sLabel_glimpse", 8, 24, 64);
    // Widened to 881 pixels, past the fit that adjustSize gave the empty text.
    sLabel_glimpse->setGeometry(8, 24, 881, 64);
    sLabel_glimpseHint = makeLabel(sPanel_glimpse, "sLabel_glimpseHint", 12, 104, 12);
    sSpeedButton_glimpse = new QPushButton(QStringLiteral("Catch a Glimpse"), sPanel_glimpse);
    sSpeedButton_glimpse->setObjectName(QStringLiteral("sSpeedButton_glimpse"));
    sSpeedButton_glimpse->setGeometry(777, 99, 120, 30);
    sSpeedButton_glimpse->setFocusPolicy(Qt::NoFocus);
    sPanel_glimpse->hide();
}

void StudyWindowUi::buildLearningPanel() {
    sPageControl1 = new QTabWidget(client);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setGeometry(40, 400, 937, 281);
    sPageControl1->setFocusPolicy(Qt::NoFocus);
    // Neither the tab widget nor its bar takes focus, so key presses never go to tab navigation.
    sPageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    sPageControl1->tabBar()->setFont(PixelFont(13));

    sTabSheet_Voc = new QWidget;
    sTabSheet_Voc->setObjectName(QStringLiteral("sTabSheet_Voc"));
    sTabSheet_R = new QWidget;
    sTabSheet_R->setObjectName(QStringLiteral("sTabSheet_R"));
    sTabSheet_O = new QWidget;
    sTabSheet_O->setObjectName(QStringLiteral("sTabSheet_O"));
    // The first tab starts with the TabActive picture, the other two with TabIdle.
    sPageControl1->addTab(sTabSheet_Voc, QIcon(Artwork::picture(QStringLiteral("TabActive"))),
                          QStringLiteral(" 忘却曲線   "));
    sPageControl1->addTab(sTabSheet_R, QIcon(Artwork::picture(QStringLiteral("TabIdle"))),
                          QStringLiteral(" 関連語彙   "));
    sPageControl1->addTab(sTabSheet_O, QIcon(Artwork::picture(QStringLiteral("TabIdle"))),
                          QStringLiteral("語源チャート"));

    buildForgettingCurveTab();

    // Related-vocabulary tab.
    TreeView_R = new QTreeWidget(sTabSheet_R);
    TreeView_R->setObjectName(QStringLiteral("TreeView_R"));
    TreeView_R->setGeometry(8, 8, 915, 236);
    TreeView_R->setHeaderHidden(true);
    TreeView_R->setFocusPolicy(Qt::NoFocus);
    TreeView_R->setFont(PixelFont(14));

    // Etymology tab.
    Image_etym = new QLabel(sTabSheet_O);
    Image_etym->setObjectName(QStringLiteral("Image_etym"));
    Image_etym->setGeometry(8, 8, 820, 236);
    Image_etym->hide();
    sLabel_space = makeLabel(sTabSheet_O, "sLabel_space", 0, 226, 11, QStringLiteral("※スペースキーで拡大"));
    // Right-aligned inside the tab sheet, so the whole hint shows beside the preview.
    sLabel_space->move(sPageControl1->width() - 8 - sLabel_space->width(), 226);
    sLabel_space->hide();
    sLabel_etym = makeLabel(sTabSheet_O, "sLabel_etym", 24, 24, 14,
                            QStringLiteral("※英単語の学習ファイルのみ、ここに語源が表示されます"));
}

// Level picture, word and note on top, the curve below.
void StudyWindowUi::buildForgettingCurveTab() {
    sPanelZodiac = new ClickableLabel(sTabSheet_Voc);
    sPanelZodiac->setObjectName(QStringLiteral("sPanelZodiac"));
    sPanelZodiac->setGeometry(12, 8, 36, 36);
    sPanelZodiac->setCursor(Qt::PointingHandCursor);
    ImageZodiacM = new ClickableLabel(sPanelZodiac);
    ImageZodiacM->setObjectName(QStringLiteral("ImageZodiacM"));
    ImageZodiacM->setGeometry(2, 2, 32, 32);
    sPanelZodiac->hide();
    sLabel_TabVoc_Voc = makeLabel<ClickableLabel>(sTabSheet_Voc, "sLabel_TabVoc_Voc", 60, 12, 20);
    sLabel_TabVoc_Memo = makeLabel(sTabSheet_Voc, "sLabel_TabVoc_Memo", 200, 20, 13);
    sLabelFX_never = makeLabel<ClickableLabel>(sTabSheet_Voc, "sLabelFX_never", 890, 12, 20, QStringLiteral("○"));
    sLabelFX_never->setToolTip(QStringLiteral("出題／非出題の切替　※Delete キーでも可"));
    sLabelFX_never->setCursor(Qt::PointingHandCursor);
    // sLabelFX_Status was made in buildQuestionArea, which setupUi runs before buildLearningPanel;
    // with the order reversed it would be used before it exists. Both labels get a hard one-pixel
    // shadow (blur 0).
    for (QLabel* l : {static_cast<QLabel*>(sLabelFX_never), static_cast<QLabel*>(sLabelFX_Status)}) {
        auto* shadow = new QGraphicsDropShadowEffect(l);
        shadow->setObjectName(QStringLiteral("shadow"));
        shadow->setOffset(1, 1);
        shadow->setBlurRadius(0);
        shadow->setColor(Skins::fromWindowsColour(kShadowColour));
        l->setGraphicsEffect(shadow);
    }
    Image_FC = new ClickableLabel(sTabSheet_Voc);
    Image_FC->setObjectName(QStringLiteral("Image_FC"));
    Image_FC->setGeometry(64, 52, 800, 175);
    // With mouse tracking, move events arrive even while no button is pressed.
    Image_FC->setMouseTracking(true);
    sLabel_stage3_hint = makeLabel(sTabSheet_Voc, "sLabel_stage3_hint", 140, 232, 13,
                                   QStringLiteral("※ Stage 1～2 における成績に基づいて、適切な頻度で出題されます"));
    sLabel_stage3_hint->hide();
}

void StudyWindowUi::buildTopRight() {
    sLabel_migiue = makeLabel<ClickableLabel>(client, "sLabel_migiue", 823, 8, 32, QStringLiteral("Veltara"));
    sLabel_migiue->setFont(TitleFont(32));
    sLabel_migiue->adjustSize();
    sLabel_migiue->hide();
    // The panel spans x 840 to 976 along the top edge of the client.
    sPanel_GWG = makePanel(client, "sPanel_GWG", QRect(840, 0, 136, 104));
    Image_GWG = new ClickableLabel(sPanel_GWG);
    Image_GWG->setObjectName(QStringLiteral("Image_GWG"));
    Image_GWG->setGeometry(8, 6, 120, 90);
    // A click will open the photo window; until it exists the picture does not
    // look clickable.
    sPanel_GWG->hide();
}

void StudyWindowUi::buildHiddenHelpers() {
    sButton_focus = new QPushButton(client);
    sButton_focus->setObjectName(QStringLiteral("sButton_focus"));
    // At y 760 the button lies below the client's bottom edge (714 or 680), so it stays out of
    // sight without being hidden.
    sButton_focus->setGeometry(50, 760, 120, 30);

    static const char* fcNames[3] = {"Image_FC1", "Image_FC2", "Image_FC3"};
    QLabel** fcs[3] = {&Image_FC1, &Image_FC2, &Image_FC3};
    for (int i = 0; i < 3; ++i) {
        *fcs[i] = new QLabel(client);
        (*fcs[i])->setObjectName(QLatin1String(fcNames[i]));
        (*fcs[i])->setGeometry(0, 1100, 800, 175);
        (*fcs[i])->hide();
    }
}

void StudyWindowUi::buildTitle() {
    sGroupBox_Title = new QFrame(client);
    sGroupBox_Title->setObjectName(QStringLiteral("sGroupBox_Title"));
    // Starts 16 pixels above the client and is 1024 x 784, so it overhangs the 1016-wide client;
    // its children's coordinates carry the same offset.
    sGroupBox_Title->setGeometry(0, -16, 1024, 784);
    auto* backdrop = new QLabel(sGroupBox_Title);
    backdrop->setObjectName(QStringLiteral("TitleBackdrop"));
    backdrop->setGeometry(0, 0, 1024, 784);
    backdrop->setPixmap(Artwork::picture(QStringLiteral("TitleBackdrop")));
    sLabel_TitleP = makeLabel<ClickableLabel>(sGroupBox_Title, "sLabel_TitleP", 0, 0, 52, QStringLiteral("Veltara"));
    sLabel_TitleP->setFont(TitleFont(52));
    sLabel_TitleP->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    sLabel_TitleP->setAlignment(Qt::AlignCenter);
    // At y 280 in the group box, which is 264 in client coordinates, across the whole client
    // width.
    sLabel_TitleP->setGeometry(0, 280, kClientWidth, 100);
    sLabel_wait = makeLabel(sGroupBox_Title, "sLabel_wait", 0, 0, 14,
                            QStringLiteral("・・・　しばらくお待ちください　・・・"));
    sLabel_wait->setAlignment(Qt::AlignCenter);
    sLabel_wait->setStyleSheet(QStringLiteral("color: #d8dcec;"));
    sLabel_wait->setGeometry(0, 400, kClientWidth, 30);
    sLabel_wait->hide();
    // Raised above every sibling, the cover among them, so the title screen hides the whole
    // layout.
    sGroupBox_Title->raise();
}

void StudyWindowUi::fitCover() {
    // Once the tab widget has laid its bar out, the bar's real height counts
    // (a taller font than the hint assumed would otherwise be cut off).
    QTabBar* tabs = sPageControl1->tabBar();
    // Polishing applies the style and font first, so the size hint reflects the font actually
    // used.
    tabs->ensurePolished();
    // The bar is taken as at least 20 pixels high.
    int bar = std::max(20, tabs->sizeHint().height());
    // WA_Resized is set once the bar has been given a geometry; from then on its real bottom edge
    // counts whenever it is lower than the hint.
    if (tabs->testAttribute(Qt::WA_Resized)) bar = std::max(bar, tabs->geometry().bottom() + 1);
    const int sheetW = sPageControl1->width() - 8;
    const int sheetH = sPageControl1->height() - bar - 10;
    // With a 24-pixel bar and the tab widget at (40, 400) sized 937 x 281, the cover lands at (40,
    // 424), sized 938 x 257, so its bottom edge lies at 681, the same as the tab widget's.
    sPanel_cover->setGeometry(sPageControl1->x(), sPageControl1->y() + bar, sheetW + 9, sheetH + 10);
}

}  // namespace veltara::app
