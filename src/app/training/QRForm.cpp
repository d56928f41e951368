/*
 * Runs the quick-response drill window: the constructor lays out every panel at fixed pixels and
 * routes each child's keys through eventFilter, FormShow returns to the start panel, and the start
 * and direction buttons lead to runDrill. During a round onFrame pulls a frame from the drill by
 * the services clock, draws it in QrDisplayArea, records timing in stats_ and re-arms a
 * single-shot timer at the next screen refresh; a finished frame leads to showResults. setContext
 * must come first, since most handlers return at once while drill_ is null. Speed, font and the
 * every-time choice are written straight into the context's TUD, and closeEvent saves them through
 * saveSettings.
 */
#include "app/training/QRForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <cmath>

#include "core/platform/clock.h"
#include "app/platform/WindowPlacement.h"
#include "core/platform/dialogs.h"
#include "core/store/settings.h"

namespace veltara::app {

namespace {

// Start-panel text before the start button is pressed; setInstructions(false) selects it.
const char* const kInvitation =
    "ノルマが終了しました。\n"
    "お疲れ様です！\n"
    "\n"
    "よろしければ、最後にクイック・レスポンス式トレーニングを行いませんか？\n"
    "外国語をナチュラルスピードで理解するために有効なトレーニングです。\n"
    "少し負荷の強いトレーニングですが、余力があれば頑張ってみてください。";

// Shown with the three direction buttons once the start button is pressed; setInstructions(true)
// selects it.
const char* const kInstructions =
    "▼ クイック・レスポンス・トレーニング\n"
    "\n"
    "\n"
    "以下のいずれかのボタンを押すと、本日出題された語が順番に表示されます。\n"
    "集中力を高め、対応する日本語（外国語）を迅速に思い出してください。\n"
    "そして、思い出せた瞬間に何かキーを押してください。\n"
    "\n"
    "※ 何かキーを押せば○、押さなければ×という自己採点です";

// Given by startDirection when the spoken direction is chosen while SpeechMode is 0 or there are
// no settings.
const char* const kSpeechOffRefusal = "発音機能をOFFに設定されているので、このトレーニングは実行できません";

// Geometry of the display area, given to display_ in the constructor.
const QRect kDisplayRect(kQrAreaLeft, kQrAreaTop, kQrAreaWidth, kQrAreaHeight);

// Assumes the std::string holds UTF-8, as QString::fromStdString reads it.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// --- Display area ---------------------------------------------------------------

QrDisplayArea::QrDisplayArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QrDisplay"));
    setAccessibleName(QStringLiteral("トレーニングの表示"));
    // paintEvent fills the whole rect on every paint, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QrDisplayArea::setItem(const QString& text, int grey, const QFont& font) {
    // Equal text, grey and font skip update(), so onFrame can pass the same item on every frame
    // without a repaint.
    if (text == text_ && grey == grey_ && font == font_) return;
    text_ = text;
    grey_ = grey;
    font_ = font;
    setAccessibleDescription(text);
    update();
}

// Keeps the current font, so itemFont() still returns the last item's font; onFrame relies on this
// for empty text.
void QrDisplayArea::clear() { setItem({}, 0, font_); }

void QrDisplayArea::setWhite(bool white) {
    white_ = white;
    update();
}

void QrDisplayArea::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter p(this);
    // White during a round, otherwise the same grey as the dialog's palette.
    p.fillRect(rect(), white_ ? QColor(Qt::white) : QColor(0xDA, 0xDA, 0xDA));
    if (text_.isEmpty()) return;
    p.setFont(font_);
    // One grey level is used for all three channels.
    p.setPen(QColor(grey_, grey_, grey_));
    // The text box centred in the area, offsets truncated toward zero.
    const QFontMetrics fm(font_);
    const int w = fm.horizontalAdvance(text_);
    const int h = fm.height();
    // E.g. area 400 wide, text 150 gives x = 125; text 451 wide gives (400-451)/2 = -25, so
    // over-wide text spills past both edges.
    const int x = (width() - w) / 2;
    const int y = (height() - h) / 2;
    // The rect is exactly the text's size, so left/top alignment puts the text at x, y.
    p.drawText(QRect(x, y, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

// --- Window --------------------------------------------------------------------

TQR_Form::TQR_Form(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("QR_Form"));
    setWindowTitle(QStringLiteral(" Veltara-QR"));
    setModal(true);
    setFixedSize(600, 400);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDA, 0xDA, 0xDA));
    setPalette(pal);

    // Every push button of the window is made through this helper, so none can become a default
    // button.
    auto button = [this](QWidget* parent, const char* name, const char* text, const QRect& r) {
        auto* b = new QPushButton(QString::fromUtf8(text), parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        // Enter must not press a button behind the learner's back during a round.
        b->setAutoDefault(false);
        return b;
    };

    // The frame around the display area and the two text panels.
    const QRect sides[6] = {{33, 113, 20, 34}, {33, 147, 20, 34}, {33, 181, 20, 34},
                            {539, 113, 20, 34}, {539, 147, 20, 34}, {539, 181, 20, 34}};
    const char* const sideNames[6] = {"sPanel_left0", "sPanel_left1", "sPanel_left2",
                                      "sPanel_right0", "sPanel_right1", "sPanel_right2"};
    // Three raised panels each side (x 33 and 539) at y 113, 147 and 181, 34 high, filling the
    // band from 113 to 215 between the top and bottom labels.
    for (int i = 0; i < 6; ++i) {
        sPanel_side[i] = new QFrame(this);
        sPanel_side[i]->setObjectName(QLatin1String(sideNames[i]));
        sPanel_side[i]->setGeometry(sides[i]);
        sPanel_side[i]->setFrameShape(QFrame::Panel);
        sPanel_side[i]->setFrameShadow(QFrame::Raised);
    }
    // Top label spans y 73..113 and the bottom label 215..255, just outside the side panels' band.
    sPanel_top = new QLabel(this);
    sPanel_top->setObjectName(QStringLiteral("sPanel_top"));
    sPanel_top->setGeometry(53, 73, 486, 40);
    sPanel_top->setAlignment(Qt::AlignCenter);
    sPanel_bottom = new QLabel(this);
    sPanel_bottom->setObjectName(QStringLiteral("sPanel_bottom"));
    sPanel_bottom->setGeometry(53, 215, 486, 40);
    sPanel_bottom->setAlignment(Qt::AlignCenter);
    QFont bottomFont = sPanel_bottom->font();
    bottomFont.setPixelSize(20);
    sPanel_bottom->setFont(bottomFont);
    display_ = new QrDisplayArea(this);
    display_->setGeometry(kDisplayRect);

    // Speed gauge: the slider between the "slow" and "fast" labels, shown only during a round.
    sGroupBox_gauge = new QGroupBox(this);
    sGroupBox_gauge->setObjectName(QStringLiteral("sGroupBox_gauge"));
    sGroupBox_gauge->setGeometry(150, 268, 300, 52);
    auto* slow = new QLabel(QStringLiteral("slow"), sGroupBox_gauge);
    slow->setGeometry(8, 16, 40, 24);
    auto* fast = new QLabel(QStringLiteral("fast"), sGroupBox_gauge);
    fast->setGeometry(262, 16, 36, 24);
    sTrackBar_speed = new QSlider(Qt::Horizontal, sGroupBox_gauge);
    sTrackBar_speed->setObjectName(QStringLiteral("sTrackBar_speed"));
    sTrackBar_speed->setAccessibleName(QStringLiteral("速さ"));
    sTrackBar_speed->setRange(kQrSpeedMin, kQrSpeedMax);
    sTrackBar_speed->setGeometry(48, 16, 210, 24);
    sButton_pause = button(this, "sButton_pause", "一時中止", {150, 332, 120, 30});
    sButton_cancel = button(this, "sButton_cancel", "キャンセル", {330, 332, 120, 30});

    // The result and font panels share one rect; sSpeedButton_font switches which of the two is
    // visible.
    sPanel_result = new QFrame(this);
    sPanel_result->setObjectName(QStringLiteral("sPanel_result"));
    sPanel_result->setGeometry(20, 16, 560, 322);
    TntTreeView = new QTreeWidget(sPanel_result);
    TntTreeView->setObjectName(QStringLiteral("TntTreeView"));
    TntTreeView->setHeaderHidden(true);
    TntTreeView->setGeometry(0, 0, 560, 322);

    sPanel_font = new QFrame(this);
    sPanel_font->setObjectName(QStringLiteral("sPanel_font"));
    sPanel_font->setGeometry(20, 16, 560, 322);
    sPanel_font->setFrameShape(QFrame::StyledPanel);
    sPanel_font->setAutoFillBackground(true);
    sFontComboBox1 = new QFontComboBox(sPanel_font);
    sFontComboBox1->setObjectName(QStringLiteral("sFontComboBox1"));
    sFontComboBox1->setGeometry(20, 20, 300, 28);
    sSpinEdit1 = new QSpinBox(sPanel_font);
    sSpinEdit1->setObjectName(QStringLiteral("sSpinEdit1"));
    // The box takes any number so that a typed 5 or 100 reaches the clamp.
    sSpinEdit1->setRange(1, 999);
    sSpinEdit1->setGeometry(340, 20, 80, 28);
    sLabel_font = new QLabel(QStringLiteral("abcdefg あいうえお"), sPanel_font);
    sLabel_font->setObjectName(QStringLiteral("sLabel_font"));
    sLabel_font->setGeometry(20, 70, 520, 180);
    sLabel_font->setAlignment(Qt::AlignCenter);
    sLabel_font->setAutoFillBackground(true);
    QPalette white = sLabel_font->palette();
    white.setColor(QPalette::Window, Qt::white);
    sLabel_font->setPalette(white);
    sButton_default = button(sPanel_font, "sButton_default", "デフォルトに戻す", {20, 270, 160, 30});

    // Covers the top 340 px of the dialog; FormShow and sButton_finClick raise it above the other
    // panels.
    sPanel_start = new QFrame(this);
    sPanel_start->setObjectName(QStringLiteral("sPanel_start"));
    sPanel_start->setGeometry(0, 0, 600, 340);
    sPanel_start->setAutoFillBackground(true);
    sLabel0 = new QLabel(sPanel_start);
    sLabel0->setObjectName(QStringLiteral("sLabel0"));
    sLabel0->setGeometry(30, 20, 540, 220);
    sLabel0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sLabel0->setWordWrap(true);
    // The start button sits in the same row as the three direction buttons; setInstructions shows
    // one set or the other.
    sButton_FtoJ = button(sPanel_start, "sButton_FtoJ", "外国語 ⇒ 日本語", {30, 260, 170, 34});
    sButton_FPtoJ = button(sPanel_start, "sButton_FPtoJ", "外国語（発音） ⇒ 日本語", {210, 260, 180, 34});
    sButton_JtoF = button(sPanel_start, "sButton_JtoF", "日本語 ⇒ 外国語", {400, 260, 170, 34});
    sButton_start = button(sPanel_start, "sButton_start", "スタート", {240, 262, 120, 34});

    // Fin, the check box, the again buttons and the font button share the bottom row; each view
    // shows its own subset.
    sButton_fin = button(this, "sButton_fin", "終了", {470, 352, 110, 30});
    sCheckBox_everyday = new QCheckBox(QStringLiteral("毎回トレーニングする"), this);
    sCheckBox_everyday->setObjectName(QStringLiteral("sCheckBox_everyday"));
    sCheckBox_everyday->setGeometry(20, 356, 220, 24);
    sCheckBox_everyday->setChecked(true);
    sButton_again = button(this, "sButton_again", "もう一度", {130, 352, 130, 30});
    sButton_again_miss = button(this, "sButton_again_miss", "もう一度（×のみ）", {270, 352, 170, 30});
    sSpeedButton_font = new QToolButton(this);
    sSpeedButton_font->setObjectName(QStringLiteral("sSpeedButton_font"));
    sSpeedButton_font->setText(QStringLiteral("A"));
    sSpeedButton_font->setGeometry(20, 352, 40, 30);
    sSpeedButton_font->setToolTip(QStringLiteral("フォント設定"));
    sSpeedButton_font->setAccessibleName(QStringLiteral("フォント設定"));

    connect(sButton_start, &QPushButton::clicked, this, &TQR_Form::sButton_startClick);
    connect(sButton_FtoJ, &QPushButton::clicked, this, [this] { startDirection(QrDirection::WordToMeaning); });
    connect(sButton_FPtoJ, &QPushButton::clicked, this, [this] { startDirection(QrDirection::SpokenToMeaning); });
    connect(sButton_JtoF, &QPushButton::clicked, this, [this] { startDirection(QrDirection::MeaningToWord); });
    connect(sButton_fin, &QPushButton::clicked, this, &TQR_Form::sButton_finClick);
    connect(sButton_pause, &QPushButton::clicked, this, &TQR_Form::sButton_pauseClick);
    connect(sButton_cancel, &QPushButton::clicked, this, &TQR_Form::sButton_cancelClick);
    connect(sButton_again, &QPushButton::clicked, this, [this] { runDrill(false, true); });
    connect(sButton_again_miss, &QPushButton::clicked, this, [this] { runDrill(true, true); });
    connect(sTrackBar_speed, &QSlider::valueChanged, this, &TQR_Form::sTrackBar_speedChange);
    connect(sSpeedButton_font, &QToolButton::clicked, this, &TQR_Form::sSpeedButton_fontClick);
    connect(sFontComboBox1, &QFontComboBox::currentFontChanged, this, &TQR_Form::sFontComboBox1Change);
    connect(sSpinEdit1, &QSpinBox::valueChanged, this, &TQR_Form::sSpinEdit1Change);
    connect(sButton_default, &QPushButton::clicked, this, &TQR_Form::sButton_defaultClick);
    // Flips QRT instead of reading the box: 1 becomes 0, and any other value becomes 1. Without
    // settings nothing is stored.
    connect(sCheckBox_everyday, &QCheckBox::clicked, this, [this] {
        if (context_.settings) context_.settings->QRT = context_.settings->QRT == 1 ? 0 : 1;
    });
    connect(TntTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TntTreeViewClick(item); });

    // Single-shot: onFrame re-arms it for each frame, so the frame loop stops as soon as onFrame
    // stops re-arming it.
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &TQR_Form::onFrame);

    // Keys reaching any control of the window go to the drill first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TQR_Form::~TQR_Form() = default;

// A new drill over the new items replaces any earlier one and its round; directionChosen_ is
// cleared so slider moves write no speed until a direction starts.
void TQR_Form::setContext(Context context) {
    context_ = std::move(context);
    drill_ = std::make_unique<QuickResponseDrill>(context_.items, context_.phraseFile);
    directionChosen_ = false;
}

void TQR_Form::setAutoFrames(bool on) {
    autoFrames_ = on;
    // With auto frames off, frames advance only through advanceFrame.
    if (!on) frameTimer_.stop();
}

// Prefers the screen of the native window, else the widget's screen; a rate of 1 or less counts as
// unknown and gives 60. E.g. 144 Hz gives 6.94 ms, 60 Hz 16.67 ms.
double TQR_Form::framePeriodMs() const {
    const QScreen* s = windowHandle() && windowHandle()->screen() ? windowHandle()->screen() : screen();
    const double rate = s ? s->refreshRate() : 60.0;
    return 1000.0 / (rate > 1 ? rate : 60.0);
}

void TQR_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TQR_Form::FormShow() {
    CentreOverParentWindow(this);
    // A close left pending from an earlier show must not close the window again.
    closing_ = false;
    TUD* s = context_.settings;
    {
        // Blocked so that loading the controls does not run the Change handlers, which would write
        // back into the settings.
        const QSignalBlocker b1(sFontComboBox1), b2(sSpinEdit1);
        const QString name = s ? qs(s->QRFontName) : QStringLiteral("Papyrus");
        sFontComboBox1->setCurrentFont(QFont(name));
        sSpinEdit1->setValue(QrFontSizeFromHeight(s ? s->QRFontHeight : -36));
        // Checked when there are no settings or QRT is 1.
        sCheckBox_everyday->setChecked(!s || s->QRT == 1);
    }
    QFont sample(sFontComboBox1->currentFont());
    sample.setPixelSize(sSpinEdit1->value());
    sLabel_font->setFont(sample);
    sPanel_result->hide();
    sPanel_font->hide();
    sCheckBox_everyday->show();
    sSpeedButton_font->hide();
    sButton_again->hide();
    sButton_again_miss->hide();
    sButton_pause->hide();
    sButton_cancel->hide();
    sGroupBox_gauge->hide();
    display_->setWhite(false);
    display_->clear();
    sPanel_top->clear();
    sPanel_bottom->clear();
    sButton_fin->setText(QStringLiteral("終了"));
    sButton_fin->show();
    // Each show starts at the invitation, not the instructions.
    setInstructions(false);
    sPanel_start->show();
    sPanel_start->raise();
    sButton_start->setFocus();
}

void TQR_Form::setInstructions(bool instructions) {
    sLabel0->setText(QString::fromUtf8(instructions ? kInstructions : kInvitation));
    sButton_start->setVisible(!instructions);
    sButton_FtoJ->setVisible(instructions);
    sButton_FPtoJ->setVisible(instructions);
    sButton_JtoF->setVisible(instructions);
}

void TQR_Form::sButton_startClick() {
    // The every-time choice can be changed only on the invitation step.
    sCheckBox_everyday->hide();
    sButton_fin->show();
    setInstructions(true);
    sButton_FtoJ->setFocus();
}

// Returns a pointer into the settings so sTrackBar_speedChange can store the position directly;
// null without settings.
int* TQR_Form::speedField(QrDirection direction) const {
    TUD* s = context_.settings;
    if (!s) return nullptr;
    switch (direction) {
        case QrDirection::WordToMeaning: return &s->QRSpeed1;
        case QrDirection::SpokenToMeaning: return &s->QRSpeed2;
        case QrDirection::MeaningToWord: return &s->QRSpeed3;
    }
    return nullptr;
}

void TQR_Form::startDirection(QrDirection direction) {
    if (!drill_) return;
    if (direction == QrDirection::SpokenToMeaning && (!context_.settings || context_.settings->SpeechMode == 0)) {
        services_.dialogs->information(kSpeechOffRefusal);
        return;
    }
    // Order matters: the slider is set with signals blocked and directionChosen_ false so the
    // stored speed is not overwritten; begin then takes the slider's value, which setValue has
    // already clamped into its range.
    directionChosen_ = false;
    const int* speed = speedField(direction);
    {
        const QSignalBlocker block(sTrackBar_speed);
        sTrackBar_speed->setValue(speed ? *speed : 50);
    }
    // The round's start is the services clock's time, the clock the drill's frames follow.
    drill_->begin(direction, sTrackBar_speed->value(), services_.clock->elapsedMs());
    directionChosen_ = true;
    runDrill(false, false);
}

void TQR_Form::runDrill(bool missesOnlyRepeat, bool repeat) {
    if (!drill_) return;
    // Repeat restarts the drill on all items or only the missed ones; without repeat the caller
    // has already called begin.
    if (repeat) {
        const qint64 now = services_.clock->elapsedMs();
        if (missesOnlyRepeat)
            drill_->againMisses(now);
        else
            drill_->againAll(now);
    }
    sPanel_start->hide();
    sPanel_font->hide();
    sPanel_result->hide();
    sCheckBox_everyday->hide();
    sSpeedButton_font->hide();
    sButton_again->hide();
    sButton_again_miss->hide();
    sButton_fin->hide();
    sButton_pause->setText(QStringLiteral("一時中止"));
    sButton_pause->show();
    sButton_cancel->show();
    sGroupBox_gauge->show();
    display_->setWhite(true);
    display_->show();
    sPanel_top->clear();
    sPanel_bottom->clear();
    // Keep the focus off the buttons, so a Space for the drill cannot press one.
    display_->setFocusPolicy(Qt::StrongFocus);
    display_->setFocus();
    // Stats restart each round; the period is read once, so a screen change mid-round does not
    // change the schedule.
    stats_ = {};
    stats_.periodMs = framePeriodMs();
    steady_.start();
    onFrame();
}

void TQR_Form::advanceFrame() { onFrame(); }

// Family and height come from the settings, adjusted for the direction; FitQrFontSize chooses the
// size from the text's measured width and height at each pixel size it tries. drill_ must not be
// null.
QFont TQR_Form::itemFont(const QString& text) const {
    QFont f(context_.settings ? qs(context_.settings->QRFontName) : QStringLiteral("Papyrus"));
    const int size = QrItemFontSize(context_.settings ? context_.settings->QRFontHeight : -36, drill_->direction());
    const int fitted = FitQrFontSize(size, [&](int px) {
        QFont probe(f);
        probe.setPixelSize(px);
        const QFontMetrics fm(probe);
        return std::pair{fm.horizontalAdvance(text), fm.height()};
    });
    f.setPixelSize(fitted);
    return f;
}

void TQR_Form::onFrame() {
    // Returning here without re-arming the timer ends the frame loop.
    if (!drill_ || !drill_->running()) return;
    const QrFrame f = drill_->frame(services_.clock->elapsedMs());
    const qint64 now = steady_.elapsed();
    // The first frame after a reset has lastMs -1 and only records firstMs. At 60 Hz a frame is
    // late when its gap exceeds 25 ms: 26 ms counts, 25 does not.
    if (stats_.lastMs >= 0) {
        const qint64 gap = now - stats_.lastMs;
        stats_.longestGapMs = std::max(stats_.longestGapMs, gap);
        if (double(gap) > stats_.periodMs * 1.5) ++stats_.lateFrames;
    } else {
        stats_.firstMs = now;
    }
    stats_.lastMs = now;
    ++stats_.frames;
    // A finished frame shows the results and re-arms nothing.
    if (f.finished) {
        showResults();
        return;
    }
    if (f.itemStarted) {
        sPanel_top->clear();
        sPanel_bottom->setText(qs(drill_->counterText()));
        // Speaks only in the spoken direction, for item indexes above 0, and when a speakWord
        // callback is set.
        if (drill_->direction() == QrDirection::SpokenToMeaning && f.item > 0 && context_.speakWord)
            context_.speakWord(drill_->item(f.item).word);
    }
    const QString text = qs(f.text);
    // Empty text reuses the area's current font and skips measuring.
    display_->setItem(text, f.grey, text.isEmpty() ? display_->itemFont() : itemFont(text));
    if (autoFrames_) {
        // The next frame at the next refresh, counted from the round's start
        // so that rounding never lets the frames drift.
        const double period = stats_.periodMs;
        const qint64 elapsed = steady_.elapsed();
        // Period 16.67, elapsed 50: without the +1, ceil(3.0) would give a 0 ms delay; with it, 51
        // / 16.67 rounds up to 4, so the next frame is at 66.67 and the delay is 17 ms.
        const double next = std::ceil((double(elapsed) + 1) / period) * period;
        frameTimer_.start(std::max(0, int(std::lround(next - double(elapsed)))));
    }
}

// The drill judges the key from its own state; no key code is passed, so any key counts. True
// means the key is used up and must not reach Qt.
bool TQR_Form::handleDrillKey() {
    if (!drill_) return false;
    switch (drill_->key()) {
        case QrKeyResult::Ignored: return false;
        case QrKeyResult::Consumed: return true;
        // A marked item plays TYPE8 and shows ○ in the bottom label.
        case QrKeyResult::Marked:
            services_.sound->playSound("TYPE8");
            sPanel_bottom->setText(QStringLiteral("○"));
            return true;
    }
    return false;
}

// Keys that reach the dialog itself; an ignored key falls to QDialog, where Escape calls reject.
void TQR_Form::keyPressEvent(QKeyEvent* event) {
    if (handleDrillKey()) return;
    QDialog::keyPressEvent(event);
}

bool TQR_Form::eventFilter(QObject* watched, QEvent* event) {
    // Only during a running round; otherwise child controls get their keys as usual.
    if (event->type() == QEvent::KeyPress && drill_ && drill_->running()) {
        if (handleDrillKey()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Each child row keeps its spoken text in UserRole for TntTreeViewClick; the root row has none.
void TQR_Form::showResults() {
    frameTimer_.stop();
    display_->clear();
    display_->setWhite(false);
    sPanel_bottom->clear();
    sPanel_top->clear();
    TntTreeView->clear();
    auto* root = new QTreeWidgetItem(TntTreeView, QStringList(QStringLiteral("トレーニング結果")));
    for (const QrResultLine& line : drill_->resultLines()) {
        auto* item = new QTreeWidgetItem(root, QStringList(qs(line.text)));
        item->setData(0, Qt::UserRole, qs(line.spoken));
    }
    root->setExpanded(true);
    TntTreeView->setCurrentItem(root);
    sSpeedButton_font->show();
    sSpeedButton_font->setToolTip(QStringLiteral("フォント設定"));
    sButton_fin->setText(QStringLiteral("ＯＫ"));
    sButton_fin->show();
    sButton_pause->hide();
    sButton_cancel->hide();
    sButton_again->show();
    // The misses-only repeat appears only when the round had a miss.
    sButton_again_miss->setVisible(drill_->anyMiss());
    sGroupBox_gauge->hide();
    sPanel_font->hide();
    sPanel_result->show();
    sPanel_result->raise();
    sButton_fin->setFocus();
    // Emitted before a pending close is carried out.
    emit roundFinished();
    if (closing_) finishClose();
}

void TQR_Form::TntTreeViewClick(QTreeWidgetItem* item) {
    // The root row has no parent and is ignored.
    if (!item || !item->parent()) return;
    const std::string text = item->data(0, Qt::UserRole).toString().toStdString();
    // Waits 222 ms before speaking; the text is captured by value.
    QTimer::singleShot(222, this, [this, text] {
        if (context_.speak) context_.speak(text);
    });
}

// Fin is hidden during a round, so this runs from the start panel, where it closes, or from the
// results.
void TQR_Form::sButton_finClick() {
    if (sPanel_start->isVisible()) {
        close();
        return;
    }
    sButton_pause->hide();
    sButton_cancel->hide();
    sButton_again->hide();
    sButton_again_miss->hide();
    sSpeedButton_font->hide();
    sPanel_font->hide();
    sPanel_result->hide();
    if (drill_) drill_->reset();
    directionChosen_ = false;
    sButton_fin->setText(QStringLiteral("終了"));
    sPanel_start->show();
    sPanel_start->raise();
    // From the results, the drill is reset and the window goes straight to the instructions step,
    // skipping the invitation.
    sButton_startClick();
}

void TQR_Form::sButton_pauseClick() {
    if (!drill_ || !drill_->running()) return;
    const bool pause = !drill_->paused();
    drill_->setPaused(pause);
    sButton_pause->setText(pause ? QStringLiteral("再開") : QStringLiteral("一時中止"));
    // Focus goes back to the display so the next key still reaches the drill rather than a button.
    display_->setFocus();
}

void TQR_Form::sButton_cancelClick() {
    if (!drill_ || !drill_->running()) return;
    drill_->cancel();
    sButton_pause->setText(QStringLiteral("一時中止"));
    if (!autoFrames_) return;
    // Runs onFrame at once through a zero timer instead of waiting for the next refresh; without
    // auto frames the caller must call advanceFrame.
    frameTimer_.start(0);
}

void TQR_Form::sTrackBar_speedChange(int position) {
    if (!drill_) return;
    // The drill gets every position; the settings get it only after a direction has started, and
    // only the field of the drill's direction.
    drill_->setSliderPosition(position);
    if (!directionChosen_) return;
    if (int* field = speedField(drill_->direction())) *field = position;
}

void TQR_Form::sSpeedButton_fontClick() {
    // Toggles between the font panel and the results; the tooltip and accessible name name the
    // other panel.
    const bool toFont = !sPanel_font->isVisible();
    sPanel_font->setVisible(toFont);
    sPanel_result->setVisible(!toFont);
    if (toFont) sPanel_font->raise();
    const QString hint = toFont ? QStringLiteral("結果表示画面に戻る") : QStringLiteral("フォント設定");
    sSpeedButton_font->setToolTip(hint);
    sSpeedButton_font->setAccessibleName(hint);
}

void TQR_Form::sFontComboBox1Change() {
    const QString name = sFontComboBox1->currentFont().family();
    if (context_.settings) context_.settings->QRFontName = name.toStdString();
    QFont sample(name);
    // The sample keeps the size stored in the settings.
    sample.setPixelSize(QrFontSizeFromHeight(context_.settings ? context_.settings->QRFontHeight : -36));
    sLabel_font->setFont(sample);
}

void TQR_Form::sSpinEdit1Change(int size) {
    const int height = QrFontHeightFromSize(size);
    if (context_.settings) context_.settings->QRFontHeight = height;
    QFont sample = sLabel_font->font();
    // The stored height is used negated as the pixel size.
    sample.setPixelSize(-height);
    sLabel_font->setFont(sample);
}

void TQR_Form::sButton_defaultClick() {
    // The default family depends on phraseFile; QRFontHeight is left unchanged.
    const QString name = qs(QrDefaultFontName(context_.phraseFile));
    if (context_.settings) context_.settings->QRFontName = name.toStdString();
    // Blocked so that sFontComboBox1Change does not run; the sample keeps its size and only the
    // family changes.
    const QSignalBlocker block(sFontComboBox1);
    sFontComboBox1->setCurrentFont(QFont(name));
    QFont sample = sLabel_font->font();
    sample.setFamily(name);
    sLabel_font->setFont(sample);
}

// Escape goes through close so closeEvent's rules apply.
void TQR_Form::reject() { close(); }

void TQR_Form::closeEvent(QCloseEvent* event) {
    // A close during a round stops it; the window goes once the round is over.
    if (drill_ && drill_->running()) {
        closing_ = true;
        drill_->cancel();
        event->ignore();
        onFrame();
        return;
    }
    frameTimer_.stop();
    if (context_.saveSettings) context_.saveSettings();
    event->accept();
    // Always ends with Accepted, whichever way the window was closed.
    QDialog::done(QDialog::Accepted);
}

void TQR_Form::finishClose() {
    closing_ = false;
    // Deferred so the close runs after showResults returns; closeEvent then takes its second
    // branch, because the drill is no longer running.
    QTimer::singleShot(0, this, [this] { close(); });
}

}  // namespace veltara::app
