#include "study/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "study/Artwork.h"

namespace veltara::app {

namespace {

// The client area below the menu bar; the layout's coordinates are relative to it.
constexpr int kClientWidth = 1016;
// Outer height minus title bar, borders and menu bar.
constexpr int kChromeHeight = 54;

QFont pixelFont(int px, bool bold = false) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

}  // namespace

QSize TMainForm::windowSizeFor(int screenHeight) { return QSize(1024, screenHeight <= 768 ? 734 : 768); }

TMainForm::TMainForm(AppServices& services, QWidget* parent) : QMainWindow(parent), services_(services) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Veltara"));
    setWindowIcon(Artwork::programIcon());
    buildLayout();
    buildMenus();
    ApplySkin(QStringLiteral("Athena"));
}

TMainForm::~TMainForm() = default;

QLabel* TMainForm::makeLabel(QWidget* parent, const char* name, int x, int y, int fontPx, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (fontPx > 0) l->setFont(pixelFont(fontPx));
    l->move(x, y);
    l->adjustSize();
    return l;
}

QFrame* TMainForm::makePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setProperty("skinPanel", true);
    f->setGeometry(geometry);
    return f;
}

void TMainForm::buildLayout() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 1024;
    const QSize outer = windowSizeFor(screenHeight);
    const bool shortScreen = outer.height() < 768;

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, outer.height() - kChromeHeight);
    setCentralWidget(client_);

    sLabel_random = makeLabel(client_, "sLabel_random", 40, 20, 12, QStringLiteral("--- ランダム出題 ---"));
    sLabel_random->hide();

    sPanel_Q = makePanel(client_, "sPanel_Q", QRect(39, 38, 450, 36));
    sLabel_Q = makeLabel(sPanel_Q, "sLabel_Q", 16, 5, 24);
    sGauge_Time = new QProgressBar(client_);
    sGauge_Time->setObjectName(QStringLiteral("sGauge_Time"));
    sGauge_Time->setGeometry(40, 69, 448, 9);
    sGauge_Time->setTextVisible(false);
    sGauge_Time->setRange(0, 600);
    sGauge_Time->setValue(600);

    sPanel_Signal = makePanel(client_, "sPanel_Signal", QRect(40, 90, 42, 38));
    sSpeedButton_Signal = new QToolButton(sPanel_Signal);
    sSpeedButton_Signal->setObjectName(QStringLiteral("sSpeedButton_Signal"));
    sSpeedButton_Signal->setGeometry(1, 1, 40, 36);
    sSpeedButton_Signal->setIconSize(QSize(30, 30));
    sSpeedButton_Signal->setFocusPolicy(Qt::NoFocus);
    sSpeedButton_Signal->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));

    sPanel_Input = makePanel(client_, "sPanel_Input", QRect(81, 90, 408, 38));
    sLabel_Input = makeLabel(sPanel_Input, "sLabel_Input", 10, 6, 24);
    sLabel_Norm = makeLabel(sPanel_Input, "sLabel_Norm", 346, 13, 12);
    sLabel_Norm->hide();
    sLabelFX_Status = makeLabel(sPanel_Input, "sLabelFX_Status", 373, 8, 19, QStringLiteral("IIII"));
    sLabelFX_Status->setCursor(Qt::PointingHandCursor);
    sLabelFX_Status->hide();

    sLabel_Hasei = makeLabel(client_, "sLabel_Hasei", 104, 132, 16);

    static const int rows[3] = {160, 232, 304};
    static const char* btnNames[3] = {"sBitBtn_Op1", "sBitBtn_Op2", "sBitBtn_Op3"};
    static const char* opPanels[3] = {"sPanel_Op1", "sPanel_Op2", "sPanel_Op3"};
    static const char* opLabels[3] = {"sLabel_Op1", "sLabel_Op2", "sLabel_Op3"};
    static const char* pPanels[3] = {"sPanel_Op1P", "sPanel_Op2P", "sPanel_Op3P"};
    static const char* pImages[3] = {"Image_Op1P", "Image_Op2P", "Image_Op3P"};
    static const char* mPanels[3] = {"sPanel_Op1M", "sPanel_Op2M", "sPanel_Op3M"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(client_);
        b->setObjectName(QLatin1String(btnNames[i]));
        b->setGeometry(40, rows[i], 42, 39);
        b->setIcon(Artwork::optionImage(3 * i));
        b->setIconSize(QSize(34, 31));
        b->setFocusPolicy(Qt::TabFocus);
        sBitBtn_Op[i] = b;

        sPanel_Op[i] = makePanel(client_, opPanels[i], QRect(82, rows[i], 209, 32));
        sLabel_Op[i] = makeLabel(sPanel_Op[i], opLabels[i], 0, 3, 20);
        sLabel_Op[i]->setGeometry(0, 0, 209, 32);
        sLabel_Op[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        sPanel_OpP[i] = new QFrame(client_);
        sPanel_OpP[i]->setObjectName(QLatin1String(pPanels[i]));
        sPanel_OpP[i]->setGeometry(290, rows[i], 689, 32);
        Image_OpP[i] = new QLabel(sPanel_OpP[i]);
        Image_OpP[i]->setObjectName(QLatin1String(pImages[i]));
        Image_OpP[i]->setGeometry(3, 3, 683, 27);

        sPanel_OpM[i] = new QLabel(client_);
        sPanel_OpM[i]->setObjectName(QLatin1String(mPanels[i]));
        sPanel_OpM[i]->setGeometry(82, rows[i] + 32, 897, 28);
        sPanel_OpM[i]->setFont(pixelFont(15));
        sPanel_OpM[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    sBitBtn_blank = new QToolButton(client_);
    sBitBtn_blank->setObjectName(QStringLiteral("sBitBtn_blank"));
    sBitBtn_blank->setGeometry(40, 160, 42, 39);
    sBitBtn_blank->hide();

    sPanel_glimpse = makePanel(client_, "sPanel_glimpse", QRect(82, 232, 900, 132));
    sLabel_glimpse = makeLabel(sPanel_glimpse, "sLabel_glimpse", 8, 24, 64);
    sLabel_glimpse->setGeometry(8, 24, 881, 64);
    sLabel_glimpseHint = makeLabel(sPanel_glimpse, "sLabel_glimpseHint", 12, 104, 12);
    sSpeedButton_glimpse = new QPushButton(QStringLiteral("Catch a Glimpse"), sPanel_glimpse);
    sSpeedButton_glimpse->setObjectName(QStringLiteral("sSpeedButton_glimpse"));
    sSpeedButton_glimpse->setGeometry(777, 99, 120, 30);
    sSpeedButton_glimpse->setFocusPolicy(Qt::NoFocus);
    sPanel_glimpse->hide();

    buildLearningPanel();
    if (shortScreen) sPageControl1->move(sPageControl1->x(), sPageControl1->y() - 8);

    sLabel_migiue = makeLabel(client_, "sLabel_migiue", 823, 8, 32, QStringLiteral("Veltara"));
    sLabel_migiue->hide();
    sPanel_GWG = makePanel(client_, "sPanel_GWG", QRect(840, 0, 136, 104));
    Image_GWG = new QLabel(sPanel_GWG);
    Image_GWG->setObjectName(QStringLiteral("Image_GWG"));
    Image_GWG->setGeometry(8, 6, 120, 90);
    Image_GWG->setCursor(Qt::PointingHandCursor);
    sPanel_GWG->hide();

    sButton_focus = new QPushButton(client_);
    sButton_focus->setObjectName(QStringLiteral("sButton_focus"));
    sButton_focus->setGeometry(50, 760, 120, 30);

    static const char* fcNames[3] = {"Image_FC1", "Image_FC2", "Image_FC3"};
    QLabel** fcs[3] = {&Image_FC1, &Image_FC2, &Image_FC3};
    for (int i = 0; i < 3; ++i) {
        *fcs[i] = new QLabel(client_);
        (*fcs[i])->setObjectName(QLatin1String(fcNames[i]));
        (*fcs[i])->setGeometry(0, 1100, 800, 175);
        (*fcs[i])->hide();
    }

    placeCover();

    sGroupBox_Title = new QFrame(client_);
    sGroupBox_Title->setObjectName(QStringLiteral("sGroupBox_Title"));
    sGroupBox_Title->setGeometry(0, -16, 1024, 784);
    sGroupBox_Title->setAutoFillBackground(true);
    sLabel_TitleP = makeLabel(sGroupBox_Title, "sLabel_TitleP", 0, 0, 52, QStringLiteral("Veltara"));
    sLabel_TitleP->setAlignment(Qt::AlignCenter);
    sLabel_TitleP->setGeometry(0, 250, kClientWidth, 90);
    sLabel_wait = makeLabel(sGroupBox_Title, "sLabel_wait", 0, 0, 14,
                            QStringLiteral("・・・　しばらくお待ちください　・・・"));
    sLabel_wait->setAlignment(Qt::AlignCenter);
    sLabel_wait->setGeometry(0, 400, kClientWidth, 30);
    sLabel_wait->hide();
    sGroupBox_Title->raise();

    // The empty state of a window that has no file open yet.
    sLabel_glimpse->clear();
    sLabel_Q->move(12, 9);
    for (auto* p : sPanel_OpP) p->setProperty("caption", QString());

    // Outer size from the client size (the frame is the window manager's).
    resize(outer.width() - 8, outer.height() - 31);
}

void TMainForm::buildLearningPanel() {
    sPageControl1 = new QTabWidget(client_);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setGeometry(40, 400, 937, 281);
    sPageControl1->setFocusPolicy(Qt::NoFocus);
    sPageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);

    sTabSheet_Voc = new QWidget;
    sTabSheet_Voc->setObjectName(QStringLiteral("sTabSheet_Voc"));
    sTabSheet_R = new QWidget;
    sTabSheet_R->setObjectName(QStringLiteral("sTabSheet_R"));
    sTabSheet_O = new QWidget;
    sTabSheet_O->setObjectName(QStringLiteral("sTabSheet_O"));
    sPageControl1->addTab(sTabSheet_Voc, QIcon(Artwork::picture(QStringLiteral("TabActive"))),
                          QStringLiteral(" 忘却曲線   "));
    sPageControl1->addTab(sTabSheet_R, QIcon(Artwork::picture(QStringLiteral("TabIdle"))),
                          QStringLiteral(" 関連語彙   "));
    sPageControl1->addTab(sTabSheet_O, QIcon(Artwork::picture(QStringLiteral("TabIdle"))),
                          QStringLiteral("語源チャート"));

    // Forgetting-curve tab: level picture, word and note on top, the curve below.
    sPanelZodiac = new QFrame(sTabSheet_Voc);
    sPanelZodiac->setObjectName(QStringLiteral("sPanelZodiac"));
    sPanelZodiac->setGeometry(12, 8, 36, 36);
    sPanelZodiac->setCursor(Qt::PointingHandCursor);
    ImageZodiacM = new QLabel(sPanelZodiac);
    ImageZodiacM->setObjectName(QStringLiteral("ImageZodiacM"));
    ImageZodiacM->setGeometry(2, 2, 32, 32);
    sPanelZodiac->hide();
    sLabel_TabVoc_Voc = makeLabel(sTabSheet_Voc, "sLabel_TabVoc_Voc", 60, 12, 20);
    sLabel_TabVoc_Memo = makeLabel(sTabSheet_Voc, "sLabel_TabVoc_Memo", 200, 20, 13);
    sLabelFX_never = makeLabel(sTabSheet_Voc, "sLabelFX_never", 890, 12, 20, QStringLiteral("○"));
    sLabelFX_never->setToolTip(QStringLiteral("出題／非出題の切替　※Delete キーでも可"));
    sLabelFX_never->setCursor(Qt::PointingHandCursor);
    Image_FC = new QLabel(sTabSheet_Voc);
    Image_FC->setObjectName(QStringLiteral("Image_FC"));
    Image_FC->setGeometry(64, 52, 800, 175);
    Image_FC->setMouseTracking(true);
    sLabel_stage3_hint = makeLabel(sTabSheet_Voc, "sLabel_stage3_hint", 140, 232, 13,
                                   QStringLiteral("※ Stage 1～2 における成績に基づいて、適切な頻度で出題されます"));
    sLabel_stage3_hint->hide();

    // Related-vocabulary tab.
    TreeView_R = new QTreeWidget(sTabSheet_R);
    TreeView_R->setObjectName(QStringLiteral("TreeView_R"));
    TreeView_R->setGeometry(8, 8, 915, 236);
    TreeView_R->setHeaderHidden(true);
    TreeView_R->setFocusPolicy(Qt::NoFocus);
    TreeView_R->setFont(pixelFont(14));

    // Etymology tab.
    Image_etym = new QLabel(sTabSheet_O);
    Image_etym->setObjectName(QStringLiteral("Image_etym"));
    Image_etym->setGeometry(8, 8, 820, 236);
    Image_etym->hide();
    sLabel_space = makeLabel(sTabSheet_O, "sLabel_space", 836, 226, 12, QStringLiteral("※スペースキーで拡大"));
    sLabel_space->hide();
    sLabel_etym = makeLabel(sTabSheet_O, "sLabel_etym", 24, 24, 14,
                            QStringLiteral("※英単語の学習ファイルのみ、ここに語源が表示されます"));
}

void TMainForm::placeCover() {
    // Covers the tab sheets (not the tab bar) until the first answer of a file.
    sPanel_cover = makePanel(client_, "sPanel_cover", QRect());
    const QRect sheet = sTabSheet_Voc->geometry();
    const int sheetW = sheet.width() > 100 ? sheet.width() : 929;
    const int sheetH = sheet.height() > 100 ? sheet.height() : 251;
    sPanel_cover->setGeometry(sPageControl1->x(), sPageControl1->y() + 20, sheetW + 9, sheetH + 10);
}

void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(pixelFont(13));
    auto add = [&](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        actions_.insert(QLatin1String(name), a);
        return a;
    };
    menuFile_ = bar->addMenu(QStringLiteral("ファイル"));
    menuFile_->setObjectName(QStringLiteral("menuFile"));
    add(menuFile_, "smFileManager", QStringLiteral("学習ファイルの管理"));
    add(menuFile_, "smUserFile", QStringLiteral("記録ファイルの管理"));
    menuFile_->addSeparator();
    add(menuFile_, "smReset", QStringLiteral("このファイルの学習記録を初期化"));
    add(menuFile_, "smStatus", QStringLiteral("このファイルの学習進捗状況"));
    menuFile_->addSeparator();
    add(menuFile_, "smFileExit", QStringLiteral("このファイルを終了"));
    add(menuFile_, "smFileAllExit", QStringLiteral("全終了"));

    menuSettings_ = bar->addMenu(QStringLiteral("設定"));
    menuSettings_->setObjectName(QStringLiteral("menuSettings"));
    QMenu* skinMenu = menuSettings_->addMenu(QStringLiteral("スキン"));
    skinMenu->menuAction()->setObjectName(QStringLiteral("smSkin"));
    actions_.insert(QStringLiteral("smSkin"), skinMenu->menuAction());
    auto* skinGroup = new QActionGroup(this);
    for (int i = 0; i < Skins::count(); ++i) {
        const SkinInfo& s = Skins::all()[i];
        QAction* a = add(skinMenu, s.menuItem, QLatin1String(s.name));
        a->setCheckable(true);
        skinGroup->addAction(a);
        const QString name = QLatin1String(s.name);
        connect(a, &QAction::triggered, this, [this, name] {
            playSkinSound_ = true;
            ApplySkin(name);
        });
    }
    QMenu* typingMenu = menuSettings_->addMenu(QStringLiteral("タイプ音"));
    typingMenu->menuAction()->setObjectName(QStringLiteral("smTypingSound"));
    actions_.insert(QStringLiteral("smTypingSound"), typingMenu->menuAction());
    auto* typingGroup = new QActionGroup(this);
    for (int i = 1; i <= 16; ++i) {
        QAction* a = typingMenu->addAction(QStringLiteral("タイプ音 %1").arg(i));
        a->setObjectName(QStringLiteral("smTyping%1").arg(i));
        a->setCheckable(true);
        a->setChecked(i == 1);
        typingGroup->addAction(a);
        actions_.insert(a->objectName(), a);
    }
    menuSettings_->addSeparator();
    add(menuSettings_, "smPreferences", QStringLiteral("その他"));

    menuInfo_ = bar->addMenu(QStringLiteral("情報"));
    menuInfo_->setObjectName(QStringLiteral("menuInfo"));
    add(menuInfo_, "smKey", QStringLiteral("キー操作"));
    add(menuInfo_, "smTokushuRule", QStringLiteral("記号付き文字の入力規則"));
    add(menuInfo_, "smJukugoRule", QStringLiteral("熟語版の入力規則"));
    add(menuInfo_, "smFAQ", QStringLiteral("FAQ"));
    menuInfo_->addSeparator();
    add(menuInfo_, "smZurire", QStringLiteral("Zurire"));
    add(menuInfo_, "smWords", QStringLiteral("収録語彙"));
    menuInfo_->addSeparator();
    add(menuInfo_, "smVeltara", QStringLiteral("Veltara について"));
    add(menuInfo_, "smVersion", QStringLiteral("バージョン情報"));
    add(menuInfo_, "smVersionCheck", QStringLiteral("最新バージョンの確認"));

    menuGame_ = bar->addMenu(QStringLiteral("ゲーム"));
    menuGame_->setObjectName(QStringLiteral("menuGame"));
    menuGame_->menuAction()->setVisible(false);

    // Windows built elsewhere are not part of this program yet: their items stay
    // visible but disabled instead of opening a stand-in.
    for (const char* name : {"smFileManager", "smUserFile", "smStatus", "smPreferences", "smKey", "smTokushuRule",
                             "smJukugoRule", "smFAQ", "smZurire", "smWords", "smVeltara", "smVersion",
                             "smVersionCheck"})
        actions_.value(QLatin1String(name))->setEnabled(false);

    HideMenus();
}

QAction* TMainForm::menuAction(const QString& objectName) const { return actions_.value(objectName); }

void TMainForm::ShowMenus() {
    if (!menuSettings_->menuAction()->isVisible()) {
        menuFile_->menuAction()->setVisible(true);
        menuSettings_->menuAction()->setVisible(true);
        menuInfo_->menuAction()->setVisible(true);
    }
    if (isVisible()) activateWindow();
}

void TMainForm::HideMenus() {
    for (QMenu* m : {menuFile_, menuSettings_, menuInfo_, menuGame_}) m->menuAction()->setVisible(false);
    if (isVisible()) activateWindow();
}

void TMainForm::showTitle(bool visible) {
    sGroupBox_Title->setVisible(visible);
    if (visible) sGroupBox_Title->raise();
}

void TMainForm::ApplySkin(const QString& name) {
    if (answerPending_) return;
    if (playSkinSound_ && !opening_) services_.sound->playSound("SKIN");
    playSkinSound_ = false;
    const SkinInfo* skin = Skins::find(name);
    if (!skin) skin = Skins::find(QStringLiteral("Athena"));
    const QString skinName = QLatin1String(skin->name);
    QAction* item = actions_.value(QLatin1String(skin->menuItem));
    const bool isEos = skinName == QLatin1String("Eos");
    if (!isEos && skinName_ == skinName && item && item->isChecked()) return;
    skinName_ = skinName;
    if (item) item->setChecked(true);

    // Eos draws its colours shifted, a new shift each time it is chosen.
    shift_ = {};
    if (isEos) {
        Random& r = *services_.random;
        if (r.below(4) == 1)
            shift_ = {0, 0};
        else if (r.below(2) == 1)
            shift_ = {140, 100};
        else if (r.below(4) == 1)
            shift_ = {5, 100};
        else if (r.below(4) == 1)
            shift_ = {98, -27};
        else if (r.below(4) == 1)
            shift_ = {323, 60};
        else
            shift_ = {-30, 0};
    }
    setStyleSheet(Skins::styleSheet(*skin, shift_));
    const QString suffix = QLatin1String(skin->curveSuffix);
    Image_FC1->setPixmap(Artwork::picture(QStringLiteral("Stage1") + suffix));
    Image_FC2->setPixmap(Artwork::picture(QStringLiteral("Stage2") + suffix));
    Image_FC3->setPixmap(Artwork::picture(QStringLiteral("Stage3") + suffix));
    applyTextColours();
}

void TMainForm::applyTextColours() {
    const SkinInfo* skin = Skins::find(skinName_);
    if (!skin) return;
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
    const QPixmap pm = Artwork::picture(QStringLiteral("G%1").arg(weekNumber));
    Image_GWG->setPixmap(pm);
    Image_GWG->resize(pm.size());
    int width, left;
    if (pm.width() == 120) {
        width = 136;
        left = 840;
    } else {
        width = pm.width() + 16;
        left = 960 - pm.width();
    }
    int height = pm.height() + 13;
    int grow = 0;
    if (skinName_ == QLatin1String("Athena")) grow = 1;
    if (skinName_ == QLatin1String("Aegean")) grow = 3;
    sPanel_GWG->setGeometry(left, 0, width + grow, height + grow);
    sPanel_GWG->show();
    sLabel_migiue->hide();
}

void TMainForm::closeEvent(QCloseEvent* event) { event->accept(); }

}  // namespace veltara::app
