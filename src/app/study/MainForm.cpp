#include "app/study/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/study/Artwork.h"
#include "app/etymology/EtymologyLink.h"
#include "app/files/FileStatistics.h"
#include "app/files/FilesWindows.h"
#include "app/study/NoWordForm.h"
#include "app/study/NoticeForm.h"
#include "app/study/SelectionForm.h"
#include "app/progress/AboutZurireForm.h"
#include "app/progress/StatusForm.h"
#include "core/progress/star_map.h"
#include "app/help/InfoMenu.h"
#include "core/info/weekly_gallery.h"
#include "app/preferences/PreferencesForm.h"
#include "app/speech/DownloadAgentForm.h"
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

// The client area below the menu bar; the layout's coordinates are relative to it.
constexpr int kClientWidth = 1016;
// Outer height minus title bar, borders and menu bar.
constexpr int kChromeHeight = 54;
// The shadow of "○" and "IIII", and its colour while the mouse comes over them.
constexpr unsigned kShadowColour = 12632256;
constexpr unsigned kShadowFlashColour = 8421504;

QFont pixelFont(int px, bool bold = false) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The title's decorative face: a bundled one when present, else a serif italic.
QFont titleFont(int px) {
    const QStringList families = QFontDatabase::families();
    QFont f;
    bool found = false;
    for (const char* name : {"Papyrus", "Cinzel Decorative", "Cinzel", "Uncial Antiqua", "Cormorant Garamond",
                             "Cormorant", "EB Garamond"}) {
        if (families.contains(QLatin1String(name))) {
            f = QFont(QLatin1String(name));
            found = true;
            break;
        }
    }
    if (!found) {
        f = QFont(QStringLiteral("DejaVu Serif"));
        f.setItalic(true);
        f.setLetterSpacing(QFont::PercentageSpacing, 108);
    }
    f.setPixelSize(px);
    return f;
}

}  // namespace

int TMainForm::WeekOfYear(const Date& today) { return veltara::WeekOfYear(today); }

QSize TMainForm::windowSizeFor(int screenHeight) { return QSize(1024, screenHeight <= 768 ? 734 : 768); }

TMainForm::TMainForm(AppServices& services, const StorePaths& paths, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      paths_(paths),
      dataFolder_(QString::fromStdString(FolderText(paths.Data))) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Veltara"));
    setWindowIcon(Artwork::programIcon());
    buildLayout();
    buildMenus();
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
    aboutZurireForm_->setPlacement([this] { return frameGeometry(); }, [this] { return characterShown(); });
    files_ = std::make_unique<FilesWindows>(services_, paths_, this);
    // The file manager's user rows: "編集" makes a missing sheet, then opens it
    // in the desktop's program for .xls.
    userWordFiles_ = std::make_shared<UserWordFileEditor>(
        *services_.dialogs, paths_, std::make_shared<LibreOfficeCalc>(LibreOfficeCalc::FromEnvironment()));
    files_->fileManagerHooks().spreadsheetInstalled = [editor = userWordFiles_] {
        return editor->spreadsheetInstalled();
    };
    files_->fileManagerHooks().editUserFile = [editor = userWordFiles_](int n) { editor->edit(n); };
    ConnectFileStatistics(*files_, services_, paths_,
                          {statusForm_, [this] { return frameGeometry(); },
                           [this](const WordTable& t, const std::string& c, int l) { showLevelList(t, c, l); }});
    selectionForm_->setSpeaker([this](const std::string& text, int flag) { speakTreeEntry(text, flag); });
    infoMenu_ = new InfoMenu(this, services_, paths_, [this] { return session_.get(); }, [this] { return skinName_; });
    etymology_ = MakeEtymologyLink();
    infoMenu_->connectMenu([this](const QString& name) { return menuAction(name); });
    // The autostart entry stays while another file still asks for a reminder.
    noWordForm_->setOtherRemindersQuery([this] {
        return session_ && AnotherFileKeepsReminder(session_->catalogue(), CodeToSlot(session_->currentCode()));
    });
    connectControls();

    StudyEnvironment env;
    env.programDir = services_.programFolder.toStdString();
    env.dataDir = dataFolder_.toStdString();
    env.paths = &paths_;
    env.clock = services_.clock;
    env.random = services_.random;
    env.dialogs = services_.dialogs;
    env.sound = services_.sound;
    env.view = this;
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
        if (!session_ || finishedEmitted_) return;
        if (state == Qt::ApplicationActive) {
            if (session_->flags().opening) return;
            services_.sound->reinitSound();
            if (services_.speech) services_.speech->applicationActivated();
        } else if (state == Qt::ApplicationInactive && services_.speech) {
            services_.speech->applicationDeactivated();
        }
    });

    tickTimer_.setInterval(StudySession::kGaugeStepMs);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer_, &QTimer::timeout, this, &TMainForm::onTick);
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    tickTimer_.stop();
    // The session may still talk to the view while it goes; end it first.
    session_.reset();
}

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
        // The loop gives these the focus itself (the right option after an
        // answer); the window must never hand it to them on activation, where
        // Space before the start would "click" one.
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("optionButton", true);
        sBitBtn_Op[i] = b;

        sPanel_Op[i] = makePanel(client_, opPanels[i], QRect(82, rows[i], 209, 32));
        sLabel_Op[i] = makeLabel(sPanel_Op[i], opLabels[i], 0, 3, 20);
        sLabel_Op[i]->setGeometry(0, 0, 209, 32);
        sLabel_Op[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        sPanel_OpP[i] = new QFrame(client_);
        sPanel_OpP[i]->setObjectName(QLatin1String(pPanels[i]));
        sPanel_OpP[i]->setGeometry(290, rows[i], 689, 32);
        Image_OpP[i] = new PronunciationWidget(sPanel_OpP[i]);
        Image_OpP[i]->setObjectName(QLatin1String(pImages[i]));
        Image_OpP[i]->setGeometry(3, 3, 683, 27);
        Image_OpP[i]->setCursor(Qt::PointingHandCursor);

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
    sLabel_migiue->setFont(titleFont(32));
    sLabel_migiue->adjustSize();
    sLabel_migiue->hide();
    sPanel_GWG = makePanel(client_, "sPanel_GWG", QRect(840, 0, 136, 104));
    Image_GWG = new QLabel(sPanel_GWG);
    Image_GWG->setObjectName(QStringLiteral("Image_GWG"));
    Image_GWG->setGeometry(8, 6, 120, 90);
    // A click will open the photo window; until it exists the picture does not
    // look clickable.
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
    auto* backdrop = new QLabel(sGroupBox_Title);
    backdrop->setObjectName(QStringLiteral("TitleBackdrop"));
    backdrop->setGeometry(0, 0, 1024, 784);
    backdrop->setPixmap(Artwork::picture(QStringLiteral("TitleBackdrop")));
    sLabel_TitleP = makeLabel(sGroupBox_Title, "sLabel_TitleP", 0, 0, 52, QStringLiteral("Veltara"));
    sLabel_TitleP->setFont(titleFont(52));
    sLabel_TitleP->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    sLabel_TitleP->setAlignment(Qt::AlignCenter);
    sLabel_TitleP->setGeometry(0, 280, kClientWidth, 100);
    sLabel_wait = makeLabel(sGroupBox_Title, "sLabel_wait", 0, 0, 14,
                            QStringLiteral("・・・　しばらくお待ちください　・・・"));
    sLabel_wait->setAlignment(Qt::AlignCenter);
    sLabel_wait->setStyleSheet(QStringLiteral("color: #d8dcec;"));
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
    sPageControl1->tabBar()->setFont(pixelFont(13));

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
    for (QLabel* l : {sLabelFX_never, sLabelFX_Status}) {
        auto* shadow = new QGraphicsDropShadowEffect(l);
        shadow->setObjectName(QStringLiteral("shadow"));
        shadow->setOffset(1, 1);
        shadow->setBlurRadius(0);
        shadow->setColor(Skins::fromWindowsColour(kShadowColour));
        l->setGraphicsEffect(shadow);
    }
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
    connect(TreeView_R, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) speakTreeEntry(item->text(0).toStdString(), item->data(0, Qt::UserRole).toInt());
    });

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
    fitCover();
}

void TMainForm::fitCover() {
    // Over the tab sheets, below the tab bar: the bar's height follows the
    // skin's tab style, so the cover is fitted again whenever the skin changes.
    // Once the tab widget has laid its bar out, the bar's real height counts
    // (a taller font than the hint assumed would otherwise be cut off).
    QTabBar* tabs = sPageControl1->tabBar();
    tabs->ensurePolished();
    int bar = std::max(20, tabs->sizeHint().height());
    if (tabs->testAttribute(Qt::WA_Resized)) bar = std::max(bar, tabs->geometry().bottom() + 1);
    const int sheetW = sPageControl1->width() - 8;
    const int sheetH = sPageControl1->height() - bar - 10;
    sPanel_cover->setGeometry(sPageControl1->x(), sPageControl1->y() + bar, sheetW + 9, sheetH + 10);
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
            if (session_ && session_->flags().answerPending) {
                // No skin change while a question runs: the check stays where it was.
                if (const SkinInfo* cur = Skins::find(skinName_))
                    actions_.value(QLatin1String(cur->menuItem))->setChecked(true);
                return;
            }
            playSkinSound_ = true;
            ApplySkin(name);
            // The choice is kept with the open file's settings.
            if (session_ && !session_->flags().opening) {
                session_->settings().SkinName = skinName_.toStdString();
                // The curve is drawn again on the new skin's background and colours.
                if (hasPanel_ && !session_->busy()) showLearningPanel(session_->learningPanel());
            }
        });
    }
    QMenu* typingMenu = menuSettings_->addMenu(QStringLiteral("タイプ音"));
    typingMenu->menuAction()->setObjectName(QStringLiteral("smTypingSound"));
    actions_.insert(QStringLiteral("smTypingSound"), typingMenu->menuAction());
    auto* typingGroup = new QActionGroup(this);
    for (int i = 1; i <= kTypingSoundTypes; ++i) {
        QAction* a = typingMenu->addAction(QString::fromStdString(TypingSoundCaptions()[size_t(i - 1)]));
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
    // The bar keeps its height while its menus are hidden (title screen), so
    // the client area never jumps: the text height and the items' padding.
    bar->setFixedHeight(QFontMetrics(bar->font()).height() + 10);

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
    const bool opening = !session_ || session_->flags().opening;
    if (session_ && session_->flags().answerPending) return;
    if (playSkinSound_ && !opening) services_.sound->playSound("SKIN");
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
    shift_ = isEos ? EosColourShift(*services_.random) : ColourShift{};
    setStyleSheet(Skins::styleSheet(*skin, shift_));
    const QString suffix = QLatin1String(skin->curveSuffix);
    Image_FC1->setPixmap(Artwork::picture(QStringLiteral("Stage1") + suffix));
    Image_FC2->setPixmap(Artwork::picture(QStringLiteral("Stage2") + suffix));
    Image_FC3->setPixmap(Artwork::picture(QStringLiteral("Stage3") + suffix));
    applyTextColours();
    // The answer details lose their pronunciations (drawn in the old colours).
    for (PronunciationWidget* p : Image_OpP) p->setPronunciation(QString());
    if (sPanel_cover) fitCover();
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


}  // namespace veltara::app

namespace veltara::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// "4 spaces + word" style texts keep their leading blanks for the layout; the
// clipboard gets the text without them.
void copyTrimmed(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text.trimmed());
}

}  // namespace

void TMainForm::connectControls() {
    for (int i = 0; i < 3; ++i) {
        connect(sBitBtn_Op[i], &QToolButton::clicked, this, [this, i] {
            session_->optionButtonClicked(i + 1);
            afterSessionCall();
        });
        sLabel_Op[i]->installEventFilter(this);
    }
    for (auto* p : Image_OpP)
        connect(p, &PronunciationWidget::clicked, this, [this] { hanreiForm_->exec(); });
    connect(sBitBtn_blank, &QToolButton::clicked, this, [this] { sButton_focus->setFocus(); });
    connect(sSpeedButton_glimpse, &QPushButton::clicked, this, [this] {
        session_->glimpseClicked();
        afterSessionCall();
    });
    connect(sPageControl1, &QTabWidget::currentChanged, this, &TMainForm::onTabChanged);
    for (QWidget* w : std::initializer_list<QWidget*>{sLabel_Input, sLabel_glimpse, sLabel_TabVoc_Voc, sLabel_TitleP,
                                                      sLabel_migiue, sLabelFX_Status, sLabelFX_never, sLabel_Hasei,
                                                      Image_FC, sPanelZodiac, ImageZodiacM, Image_GWG})
        w->installEventFilter(this);

    connect(menuAction(QStringLiteral("smFileExit")), &QAction::triggered, this, [this] {
        if (session_->busyOrOpening()) return;
        session_->endFile();
        afterSessionCall();
    });
    connect(menuAction(QStringLiteral("smStatus")), &QAction::triggered, this, &TMainForm::statusCommand);
    connect(menuAction(QStringLiteral("smZurire")), &QAction::triggered, this, [this] { aboutZurireForm_->exec(); });
    connect(menuAction(QStringLiteral("smReset")), &QAction::triggered, this, [this] {
        session_->resetRecords();
        afterSessionCall();
    });
    connect(menuAction(QStringLiteral("smFileAllExit")), &QAction::triggered, this, [this] {
        if (session_->busyOrOpening()) return;
        session_->quitAll();
        afterSessionCall();
    });
    for (int i = 1; i <= kTypingSoundTypes; ++i)
        connect(menuAction(QStringLiteral("smTyping%1").arg(i)), &QAction::triggered, this,
                [this, i] { chooseTypingSound(i); });
    connectFileWindows();
    connect(menuAction(QStringLiteral("smStatus")), &QAction::changed, this, &TMainForm::updateStatusMarkCursor);
    updateStatusMarkCursor();
    connect(menuAction(QStringLiteral("smPreferences")), &QAction::triggered, this, &TMainForm::openPreferences);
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
        if (files_->openUserFiles([this] { session_->saveCurrent(); })) {
            session_->exitProgram();
            afterSessionCall();
        }
    });
}

bool TMainForm::openFileManager() { return files_->openFileManager(session_->catalogue(), true); }

void TMainForm::startStudy() {
    QTimer::singleShot(0, this, [this] {
        tickClock_.start();
        if (autoTick_) tickTimer_.start();
        session_->start();
        afterSessionCall();
    });
}

void TMainForm::setAutoTick(bool on) {
    autoTick_ = on;
    if (!on)
        tickTimer_.stop();
    else if (!tickTimer_.isActive() && tickClock_.isValid())
        tickTimer_.start();
}

void TMainForm::advance(int ms) {
    session_->tick(ms);
    runQuitWait(ms);
    runTreeSpeech(ms);
    afterSessionCall();
}

void TMainForm::onTick() {
    // Real elapsed time, so a late timer does not slow the gauge down.
    const int ms = int(std::clamp<qint64>(tickClock_.restart(), 1, 1000));
    session_->tick(ms);
    runQuitWait(ms);
    runTreeSpeech(ms);
    afterSessionCall();
}

void TMainForm::afterSessionCall() {
    if (!session_ || finishedEmitted_) return;
    if (!session_->flags().finished || farewellRunning_) return;
    if (titleAtQuit_) {
        // The farewell is over: the title screen, then 333 ms until the end.
        titleAtQuit_ = false;
        showTitle(true);
        quitWaitMs_ = 333;
        if (!tickTimer_.isActive() && autoTick_) {
            tickClock_.start();
            tickTimer_.start();
        }
        return;
    }
    if (quitWaitMs_ > 0) return;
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
    quitWaitMs_ = std::max(0, quitWaitMs_ - ms);
}

// --- Keys ------------------------------------------------------------------

StudyKey TMainForm::translateKey(const QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    StudyKey k;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: k = StudyKey::special(StudyKeyKind::Enter, shift); break;
        case Qt::Key_Escape: k = StudyKey::special(StudyKeyKind::Escape, shift); break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: k = StudyKey::special(StudyKeyKind::Tab, shift); break;
        case Qt::Key_Delete: k = StudyKey::special(StudyKeyKind::Delete, shift); break;
        case Qt::Key_Space: k = StudyKey::special(StudyKeyKind::Space, shift); break;
        case Qt::Key_Backspace: k = StudyKey::special(StudyKeyKind::Backspace, shift); break;
        case Qt::Key_Up: k = StudyKey::special(StudyKeyKind::Up, shift); break;
        case Qt::Key_Down: k = StudyKey::special(StudyKeyKind::Down, shift); break;
        case Qt::Key_Left: k = StudyKey::special(StudyKeyKind::Left, shift); break;
        case Qt::Key_Right: k = StudyKey::special(StudyKeyKind::Right, shift); break;
        case Qt::Key_End: k = StudyKey::special(StudyKeyKind::End, shift); break;
        case Qt::Key_PageDown: k = StudyKey::special(StudyKeyKind::PageDown, shift); break;
        case Qt::Key_Control: k = StudyKey::special(StudyKeyKind::Control, shift); break;
        case Qt::Key_Zenkaku_Hankaku:
        case Qt::Key_Zenkaku:
        case Qt::Key_Hankaku: k = StudyKey::special(StudyKeyKind::HankakuZenkaku, shift); break;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: k = StudyKey::special(StudyKeyKind::Meta, shift); break;
        default: {
            const QString text = e->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                k = StudyKey::character(text.toStdString(), shift);
            } else {
                k = StudyKey::special(StudyKeyKind::Other, shift);
            }
        }
    }
    // The option keys 1 to 3 by position: the main row (X11 key codes 10 to 12,
    // whatever Shift prints on this layout) and the keypad.
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_3)
        k.optionKey = e->key() - Qt::Key_0;
    else if (e->nativeScanCode() >= 10 && e->nativeScanCode() <= 12 && !(e->modifiers() & Qt::KeypadModifier))
        k.optionKey = int(e->nativeScanCode()) - 9;
    k.shift = shift;
    k.ctrl = e->modifiers() & Qt::ControlModifier;
    k.alt = e->modifiers() & Qt::AltModifier;
    return k;
}

bool TMainForm::handleKey(QKeyEvent* e) {
    if (!session_ || finishedEmitted_) return false;
    const bool taken = session_->key(translateKey(e));
    afterSessionCall();
    return taken;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && sPanel_cover && watched == sPageControl1->tabBar()) {
        fitCover();
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only keys aimed at this window; a modal window above it keeps its own.
        if (w && w->window() == this && !QApplication::activeModalWidget()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Keep Tab and the like away from focus navigation.
                ke->accept();
                return false;
            }
            // A key the loop leaves alone travels on to the focused control's
            // parents; it is offered to the loop once, at its first receiver.
            QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
            if (w == first) return handleKey(ke);
        }
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !session_) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i)
            if (w == sLabel_Op[i]) {
                services_.sound->playSound("BUTTON");
                copyTrimmed(sLabel_Op[i]->text());
                return true;
            }
        if (w == sLabel_Input || w == sLabel_glimpse || w == sLabel_TabVoc_Voc || w == sLabel_TitleP ||
            w == sLabel_migiue) {
            services_.sound->playSound("BUTTON");
            copyTrimmed(qs(session_->typedText()));
            return true;
        }
        if (w == sLabelFX_never) {
            if (!session_->busy()) {
                session_->exclusionClicked();
                afterSessionCall();
            }
            return true;
        }
        if (w == sPanelZodiac || w == ImageZodiacM) {
            openLevelList();
            return true;
        }
        if (w == sLabel_Hasei) {
            session_->tickerClicked();
            afterSessionCall();
            return true;
        }
        if (w == Image_GWG) {
            infoMenu_->openGallery();
            return true;
        }
        if (w == sLabelFX_Status) {
            if (QAction* status = menuAction(QStringLiteral("smStatus")); status && status->isEnabled())
                status->trigger();
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove && w == Image_FC) {
        showHoverHint(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::Leave && w == Image_FC) {
        clearHoverHint();
    } else if (event->type() == QEvent::Enter && (w == sLabelFX_never || w == sLabelFX_Status)) {
        flashShadow(w);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::flashShadow(QWidget* label) {
    // The shadow darkens for 55 ms under the mouse; the text keeps its colour.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(label->graphicsEffect());
    if (!shadow) return;
    shadow->setColor(Skins::fromWindowsColour(kShadowFlashColour));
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
        session_->windowClosed();
        afterSessionCall();
        if (!finishedEmitted_) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// --- Window furniture ------------------------------------------------------

void TMainForm::setBanner(const std::string& text) {
    sLabel_Q->setFont(pixelFont(16));
    sLabel_Q->setText(qs(text));
    sLabel_Q->adjustSize();
    sLabel_Q->move(12, (sPanel_Q->height() - sLabel_Q->height()) / 2);
}

void TMainForm::setStatusLine(const std::string& text) {
    sLabel_Input->setFont(pixelFont(17));
    sLabel_Input->setText(qs(text));
    sLabel_Input->adjustSize();
    sLabel_Input->move(10, (sPanel_Input->height() - sLabel_Input->height()) / 2);
}

void TMainForm::setInputText(const std::string& typedWithCursor) {
    QFont f = pixelFont(24);
    QString text = qs(typedWithCursor);
    // Long answers shrink the font a pixel at a time and sink the label.
    int top = 6;
    QFontMetrics fm(f);
    while (fm.horizontalAdvance(text) + 70 > 408 && f.pixelSize() > 10) {
        f.setPixelSize(f.pixelSize() - 1);
        ++top;
        fm = QFontMetrics(f);
    }
    sLabel_Input->setFont(f);
    sLabel_Input->setText(text);
    sLabel_Input->adjustSize();
    sLabel_Input->move(10, std::min(top, sPanel_Input->height() - sLabel_Input->height()));
}

void TMainForm::setNormText(const std::string& text, bool visible) {
    sLabel_Norm->setText(qs(text));
    sLabel_Norm->adjustSize();
    sLabel_Norm->setVisible(visible);
}

void TMainForm::setStatusMarkVisible(bool visible) { sLabelFX_Status->setVisible(visible); }

void TMainForm::setTitleScreenVisible(bool visible) {
    if (quitSequence_ && visible) {
        titleAtQuit_ = true;  // after the farewell
        return;
    }
    showTitle(visible);
}

void TMainForm::setWaitLabelVisible(bool visible) { sLabel_wait->setVisible(visible); }

void TMainForm::setMenusVisible(bool visible) {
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
    tabChangeFromSession_ = true;
    sPageControl1->setCurrentIndex(int(tab));
    tabChangeFromSession_ = false;
    for (int i = 0; i < 3; ++i)
        sPageControl1->setTabIcon(
            i, QIcon(Artwork::picture(i == int(tab) ? QStringLiteral("TabActive") : QStringLiteral("TabIdle"))));
}

void TMainForm::onTabChanged(int index) {
    for (int i = 0; i < 3; ++i)
        sPageControl1->setTabIcon(
            i, QIcon(Artwork::picture(i == index ? QStringLiteral("TabActive") : QStringLiteral("TabIdle"))));
    if (tabChangeFromSession_ || !session_) return;
    // Only the active window answers a tab change with its click.
    if (!isActiveWindow()) return;
    // The session plays the click and fills the chosen tab.
    session_->tabChanged(PanelTab(index));
    afterSessionCall();
}

void TMainForm::setTopRightDisplay(int what) {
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
    menuAction(QStringLiteral("smJukugoRule"))->setVisible(jukugoRule);
    menuAction(QStringLiteral("smTokushuRule"))->setVisible(tokushuRule);
    menuAction(QStringLiteral("smWords"))->setVisible(wordsList);
}

void TMainForm::setSignal(const SignalView& signal) {
    QFont f = pixelFont(std::abs(signal.fontHeight));
    f.setBold(true);
    sSpeedButton_Signal->setFont(f);
    sSpeedButton_Signal->setText(qs(signal.caption));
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
    sButton_focus->setFocus();
}

void TMainForm::fitQuestionText(const QString& text, bool wordToMeaning) {
    // Long meanings get smaller letters first; only when even 12 pixels do not
    // fit does the question panel grow (up to 760) with the gauge and input line.
    int h = wordToMeaning ? 24 : 18;
    auto width = [&](int px) { return QFontMetrics(pixelFont(px)).horizontalAdvance(text); };
    if (!wordToMeaning)
        while (width(h) + 40 > 448 && h > 12) --h;
    const int signalWidth = sPanel_Signal->width();
    int panelWidth;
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
    sLabel_Norm->move(sLabel_Norm->x() + 1, sLabel_Norm->y());
    sLabel_Q->setFont(pixelFont(h));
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
    if (sGauge_Time->maximum() != maximum) sGauge_Time->setRange(0, std::max(1, maximum));
    sGauge_Time->setValue(std::clamp(position, 0, std::max(1, maximum)));
}

void TMainForm::flashGlimpse(const std::string& text, int times, int msEach) {
    // Each flash is painted at once and cleared after its time; a short dark
    // pause between flashes keeps them apart on screens that redraw slowly.
    const QString t = qs(text);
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
        if (!r.labels[i].empty() || !r.typing) sLabel_Op[i]->setText(qs(r.labels[i]));
        sPanel_OpM[i]->setText(qs(r.meanings[i]));
        sLabel_Op[i]->setToolTip(qs(r.hints[i]));
        if (!r.hints[i].empty()) sLabel_Op[i]->setText(sLabel_Op[i]->text() + QStringLiteral("　") + qs(r.hints[i]));
        int image = 3 * i;
        if (r.marks[i] == OptionMark::Right) image = 3 * i + 1;
        if (r.marks[i] == OptionMark::Wrong) image = 3 * i + 2;
        sBitBtn_Op[i]->setIcon(Artwork::optionImage(image));
        // The notation as stored; the picture puts its own leading blank.
        QString pron = qs(r.pronunciations[i]);
        if (pron.startsWith(QLatin1Char(' '))) pron.remove(0, 1);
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
        if (skinName_ == QLatin1String("Athena") || skinName_ == QLatin1String("Hephaestus"))
            sBitBtn_Op[r.focusedOption - 1]->setFocus();
        else
            sButton_focus->setFocus();
    } else {
        sButton_focus->setFocus();
    }
}

void TMainForm::setTicker(const std::string& text, int fontHeight) {
    const QFont font = pixelFont(std::abs(fontHeight));
    const QFontMetrics fm(font);
    const std::string shown =
        CutTicker(text, [&fm](const std::string& t) { return fm.horizontalAdvance(qs(t)) >= 873; });
    sLabel_Hasei->setFont(font);
    sLabel_Hasei->setText(qs(shown));
    sLabel_Hasei->adjustSize();
    sLabel_Hasei->setVisible(!text.empty());
    sLabel_Hasei->setCursor(Qt::PointingHandCursor);
}

// --- Learning panel -----------------------------------------------------------

void TMainForm::paintCurve(const ForgettingCurveModel& curve, bool withLines) {
    const SkinInfo* skin = Skins::find(skinName_);
    Image_FC->setPixmap(Artwork::curvePicture(curve, QLatin1String(skin ? skin->curveSuffix : "_A"), withLines,
                                              Image_FC1->pixmap()));
}

void TMainForm::showLearningPanel(const LearningPanelModel& m) {
    lastPanel_ = m;
    hasPanel_ = true;
    hoverShown_ = false;
    sLabel_stage3_hint->hide();
    if (m.levelPicture.empty()) {
        ImageZodiacM->clear();
        ImageZodiacM->hide();
    } else {
        ImageZodiacM->setPixmap(Artwork::picture(qs(m.levelPicture)));
        ImageZodiacM->show();
        sPanelZodiac->setToolTip(qs(m.levelHint));
        ImageZodiacM->setToolTip(qs(m.levelHint));
    }
    sPanelZodiac->show();
    sLabel_TabVoc_Voc->setFont(pixelFont(m.phraseFile ? 16 : 20));
    sLabel_TabVoc_Voc->setText(qs(m.wordText));
    sLabel_TabVoc_Voc->setToolTip(qs(m.wordHint));
    sLabel_TabVoc_Voc->adjustSize();
    sLabel_TabVoc_Memo->setText(qs(m.note));
    sLabel_TabVoc_Memo->adjustSize();
    const int memoTop = m.phraseFile ? 25 : sLabel_TabVoc_Voc->y() + sLabel_TabVoc_Voc->height() - sLabel_TabVoc_Memo->height() - 2;
    sLabel_TabVoc_Memo->move(sLabel_TabVoc_Voc->x() + sLabel_TabVoc_Voc->width() + 28, memoTop);
    paintCurve(m.curve, m.drawCurve);
}

void TMainForm::showHoverHint(const QPoint& pos) {
    if (!hasPanel_ || hoverShown_ || session_->flags().answerPending) return;
    if (lastPanel_.levelPicture.empty() || lastPanel_.levelPicture == "BigDipper" ||
        lastPanel_.levelPicture == "SouthernCross")
        return;
    if (lastPanel_.curve.background == "Stage3") {
        sLabel_stage3_hint->show();
        return;
    }
    if (pos.x() < 74 || pos.x() > 772 || pos.y() < 49 || pos.y() > 147) return;
    const SkinInfo* skin = Skins::find(skinName_);
    hoverShown_ = true;
    Image_FC->setPixmap(Artwork::picture(qs(lastPanel_.curve.background) + QLatin1String(skin ? skin->curveSuffix : "_A") +
                                         QStringLiteral("_hint")));
}

void TMainForm::clearHoverHint() {
    if (session_ && session_->flags().answerPending) return;
    sLabel_stage3_hint->hide();
    if (hoverShown_ && hasPanel_) paintCurve(lastPanel_.curve, lastPanel_.drawCurve);
    hoverShown_ = false;
}

void TMainForm::fillRelatedTree() {
    TreeView_R->clear();
    const RelatedNode root = session_->relatedTree();
    if (root.text.empty()) return;
    std::function<void(QTreeWidgetItem*, const RelatedNode&)> add = [&](QTreeWidgetItem* parent, const RelatedNode& n) {
        auto* item = new QTreeWidgetItem(parent, {qs(n.text)});
        item->setData(0, Qt::UserRole, n.flagImage);
        for (const auto& c : n.children) add(item, c);
    };
    auto* top = new QTreeWidgetItem(TreeView_R, {qs(root.text)});
    top->setData(0, Qt::UserRole, root.flagImage);
    QFont bold = TreeView_R->font();
    bold.setBold(true);
    top->setFont(0, bold);
    for (const auto& c : root.children) add(top, c);
    // The categories keep their order; the words under them are sorted as a
    // Japanese desktop sorts text (letter case does not come first), whatever
    // the locale this process was started with.
    const QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem* category = top->child(i);
        QList<QTreeWidgetItem*> words = category->takeChildren();
        std::stable_sort(words.begin(), words.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return collator.compare(a->text(0), b->text(0)) < 0;
        });
        category->addChildren(words);
    }
    TreeView_R->expandAll();
}

void TMainForm::refreshActiveTab(PanelTab tab) {
    if (!session_) return;
    switch (tab) {
        case PanelTab::ForgettingCurve:
            if (!session_->busy()) showLearningPanel(session_->learningPanel());
            break;
        case PanelTab::RelatedWords:
            if (!session_->busy() && TreeView_R->topLevelItemCount() == 0) fillRelatedTree();
            break;
        case PanelTab::Etymology: {
            const std::string code = session_->currentCode();
            const bool english = code == "TT" || code == "DT" || session_->flags().userFile;
            etymology_->fillPreview(Image_etym, sLabel_space, sLabel_etym, english, session_->currentWord());
            break;
        }
    }
}

// --- Sound, speech, character -----------------------------------------------

void TMainForm::typingClick() {
    services_.sound->playSound(TypingSoundName(session_->settings().TypingSoundType, *services_.random));
}

void TMainForm::reinitSound() { services_.sound->reinitSound(); }

void TMainForm::speak(const std::string& text) {
    if (services_.speech)
        services_.speech->speak(text);
    else
        services_.voice->speak(text);
}

void TMainForm::speakWord(int word) {
    const WordTable& table = session_->wordTable();
    if (!WordTable::InRange(word)) return;
    // The speech service turns the stored word into its speech form itself;
    // given the form, it would apply it a second time.
    if (services_.speech)
        services_.speech->speakWord(table[word].Word);
    else
        services_.voice->speak(SpeechForm(table[word].Word, session_->currentCode()));
}

void TMainForm::speakTreeEntry(const std::string& entryText, int flagImage) {
    // Spoken after a pause of 222 ms on the window's ticks; a newer choice
    // replaces one still waiting.
    treeSpeech_ = {entryText, flagImage, 222};
}

void TMainForm::runTreeSpeech(int ms) {
    if (treeSpeech_.waitMs < 0) return;
    treeSpeech_.waitMs -= ms;
    if (treeSpeech_.waitMs > 0) return;
    treeSpeech_.waitMs = -1;
    if (!services_.speech || !session_) return;
    services_.speech->setSettings(&session_->settings());
    services_.speech->speakTreeEntry(treeSpeech_.text, treeSpeech_.flagImage);
}

void TMainForm::selectVoice() {
    if (!services_.speech) return;
    services_.speech->setSettings(&session_->settings());
    services_.speech->setCurrentFile(session_->currentCode());
    services_.speech->selectVoice();
}

void TMainForm::characterCue(CharacterCue cue) {
    if (cue == CharacterCue::Farewell) quitSequence_ = true;
    SpeechService* sp = services_.speech;
    if (!sp) return;
    sp->setSettings(&session_->settings());
    // While a file starts, waits for its first key or counts down an answer,
    // new animations queue behind the running one (the greeting plays out).
    const StudyFlags& f = session_->flags();
    sp->setQueueAnimations(f.opening || f.waitingForStart || f.answerPending);
    switch (cue) {
        case CharacterCue::FileOpened: sp->showCharacter(); break;
        case CharacterCue::QuestionShown: sp->questionShown(); break;
        case CharacterCue::HalfTime: sp->halfTime(session_->settings().speakOnQuestion()); break;
        case CharacterCue::ReactRight: sp->reactToAnswer(true); break;
        case CharacterCue::ReactWrong: sp->reactToAnswer(false); break;
        case CharacterCue::FileEnded: sp->fileEnded(); break;
        case CharacterCue::Farewell: {
            if (sp->state() != SpeechService::State::Shown) {
                sp->unloadCharacter();
                break;
            }
            // The farewell runs on timers; the program ends when it is over.
            const FarewellPlan plan = sp->beginFarewell(services_.clock->now().hour);
            farewellRunning_ = true;
            QTimer::singleShot(plan.firstWaitMs, this, [this, sp, plan] {
                sp->farewellGesture();
                QTimer::singleShot(plan.secondWaitMs, this, [this, sp] {
                    sp->unloadCharacter();
                    farewellRunning_ = false;
                    afterSessionCall();
                });
            });
            break;
        }
    }
}

void TMainForm::programEnded() {
    // The program ends now, or when the farewell's timers have run.
    afterSessionCall();
}

void TMainForm::chooseTypingSound(int type) {
    if (!session_) return;
    const bool startingUp = session_->flags().opening;
    const int checked = ChooseTypingSound(type, startingUp, services_.programFolder.toStdString(),
                                          session_->settings().TypingSoundType, *services_.dialogs,
                                          *services_.sound);
    checkTypingSound(checked);
}

void TMainForm::checkTypingSound(int type) {
    if (QAction* a = menuAction(QStringLiteral("smTyping%1").arg(type))) a->setChecked(true);
}

void TMainForm::openLevelList() {
    if (!session_ || session_->busy() || !hasPanel_) return;
    const int word = session_->currentWord();
    const WordTable& table = session_->wordTable();
    if (!WordTable::InRange(word)) return;
    showLevelList(table[word].Level);
}

void TMainForm::showLevelList(int level) {
    showLevelList(session_->wordTable(), session_->currentCode(), level);
}

void TMainForm::showLevelList(const WordTable& table, const std::string& code, int level) {
    const bool userFile = IsUserSlot(CodeToSlot(code));
    std::vector<LevelListEntry> entries = LevelListLines(table, level, userFile, FlagImageIndex(CodeToSlot(code)));
    if (selectionForm_->PrepareLevelList(level, IsPhraseFile(code), std::move(entries))) selectionForm_->exec();
}

// --- Modal windows ------------------------------------------------------------

void TMainForm::openNotice(const VerdictLists& lists) {
    noticeForm_->setLists(lists);
    noticeForm_->exec();
}

NoWordsChoice TMainForm::openNoWords(NoWordsModel& model) {
    return noWordForm_->run(model) == 2 ? NoWordsChoice::RandomQuestions : NoWordsChoice::End;
}

// Windows of the loop that are not part of this program yet. Each request is
// reported and returns at once, as the window closed without a change would;
// their menu items stay disabled. The window's own class fills its method.
void TMainForm::windowNotBuilt(const QString& windowClass) {
    windowsNotShown_.append(windowClass);
    qWarning("Veltara: %s is not available in this build; the study loop goes on without it",
             qPrintable(windowClass));
}


void TMainForm::openEtymology(int word) { etymology_->open(word); }

EtymologyLink* TMainForm::MakeEtymologyLink() {
    TEtymologyForm::Context c;
    c.dataFile = paths_.Program.ReadPath("resource/Etymology_enc.dat");
    c.dialogs = services_.dialogs;
    c.programFolder = services_.programFolder;
    EtymologyLink::Hooks h;
    h.wordOf = [this](int n) { return session_ && WordTable::InRange(n) ? session_->wordTable()[n].Word : std::string(); };
    h.currentWord = [this] { return session_ ? session_->currentWord() : 0; };
    h.dayCount = [this] { return session_ ? DaysSinceStart(session_->settings().StartDate, services_.clock->now().date) : 0; };
    h.placesChanged = [this] { reportPosition(); };
    h.versionLoaded = [this](int version) {
        if (session_) session_->catalogue().EtymologyVersion = version;
    };
    return new EtymologyLink(this, std::move(c), std::move(h));
}

void TMainForm::openQuickResponse(const std::vector<int>& questionHistory) {
    TQR_Form::Context c;
    c.settings = &session_->settings();
    c.items = QrItemsFromHistory(questionHistory, session_->wordTable(), session_->flags().userFile);
    c.phraseFile = IsPhraseFile(session_->currentCode());
    c.speakWord = [this](int word) { speakWord(word); };
    c.speak = [this](const std::string& text) {
        selectVoice();
        speak(text);
    };
    c.saveSettings = [this] { session_->saveSettings(); };
    qrForm_->setContext(std::move(c));
    qrForm_->exec();
}

void TMainForm::openPreferences() {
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
            move(avail.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    };
    preferencesForm_->setContext(std::move(c));
    preferencesForm_->setPackageInstaller([this](const std::vector<std::string>& packages) {
        TDownloadAgentForm installer(services_.programFolder, *services_.dialogs, preferencesForm_);
        installer.offerPackages(PackageInstallCommand(
            packages, !QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty()));
        installer.exec();
    });
    if (services_.speech) services_.speech->park();
    preferencesForm_->exec();
    if (services_.speech) services_.speech->restore();
    afterSessionCall();
}

// --- Position -------------------------------------------------------------------

void TMainForm::restorePosition() {
    const FormPositions saved = ReadFormPositions(paths_.Data, services_.dialogs);
    etymologyTop_ = saved.etymologyTop.value_or(0);
    etymologyLeft_ = saved.etymologyLeft.value_or(0);
    etymology_->restore(saved, frameGeometry());
    if (saved.studyTop && saved.studyLeft) {
        move(*saved.studyLeft, *saved.studyTop);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    reportPosition();
}

void TMainForm::reportPosition() {
    if (etymology_ && etymology_->form()->isVisible()) {
        etymologyTop_ = etymology_->form()->y();
        etymologyLeft_ = etymology_->form()->x();
    }
    if (!session_) return;
    session_->setWindowPositions(y(), x(), etymologyTop_, etymologyLeft_);
    if (etymology_) session_->setEtymologyValues(etymology_->form()->optionValue(), etymology_->form()->chartType());
}

void TMainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    reportPosition();
}

// --- Progress windows -----------------------------------------------------------

bool TMainForm::characterShown() const {
    return services_.speech && session_ && session_->settings().SpeechMode == 2 &&
           services_.speech->state() == SpeechService::State::Shown;
}

StatusSource TMainForm::statusSource() {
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
    if (services_.speech && characterShown()) services_.speech->park();
    statusForm_->open(statusSource());
    if (isVisible()) activateWindow();  // keys come back to the study loop
}

void TMainForm::statusCommand() {
    if (!session_ || session_->busyOrOpening()) return;
    openStatus();
    session_->settingsChanged();  // ShowNorm: the norm track bar may have moved
    afterSessionCall();
}

}  // namespace veltara::app
