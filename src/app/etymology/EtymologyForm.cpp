/*
 * Shows one etymology chart in a fixed-size window and lets the user move between related words.
 * ensureData() loads the data once; LayoutChart() turns an entry into drawing ops, which
 * paintChart() renders onto a transparent canvas label. Its hot-label records become real QLabels
 * that placeLabels() sets over the drawn words. Hovering one fills a popup menu of related words
 * after a short delay, and picking an item shows that word's chart. chartType_ (1..5) picks the
 * colours and the visible background, goddess and origin label through ApplyChartType(); clicking
 * the goddess cycles it. ShowEntry() does nothing while chartValid_ is set, so every caller clears
 * it first.
 */
#include "app/etymology/EtymologyForm.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "app/etymology/EtymologyArt.h"
#include "core/platform/dialogs.h"

namespace veltara::app {

namespace {

// The canvas label sits at (20, 15) in the window, so every hot-label position from the layout is
// shifted by this offset.
constexpr int kPopupDelayMs = 77;
constexpr QPoint kCanvasOffset(20, 15);

// Hint lines shown under the chart only while dayCount_ is below kEtymologyHintDays.
const char* const kHints[3] = {
    "※濃い文字にカーソルを合わせると、同語源の単語を検索できます",
    "※アテナ女神をクリックすると、画面タイプを切り替えられます",
    "※スペースキーでもとの画面に戻ります",
};

// Uses the view's explicit length, so the text needs no terminating zero.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The chart's Japanese gothic face (the original names "MS UI GOTHIC").
QFont chartFont(bool bold, int px) {
    // Qt uses the first family in the list that is installed.
    QFont f;
    f.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The origin name's decorative face; a serif italic where none is installed.
QFont originFont(int px) {
    QFont f;
    f.setFamilies({QStringLiteral("Papyrus"), QStringLiteral("Cinzel Decorative"), QStringLiteral("Uncial Antiqua"),
                   QStringLiteral("DejaVu Serif")});
    f.setItalic(true);
    f.setPixelSize(px);
    return f;
}

// Measures with the same chartFont() that paintChart() draws with, so the layout's widths match
// the painted text.
class QtChartMetrics final : public ChartMetrics {
public:
    int width(std::string_view text, bool bold, int pixelSize) const override {
        return QFontMetrics(chartFont(bold, pixelSize)).horizontalAdvance(q(text));
    }
};

QLabel* pictureLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

}  // namespace

// Type 3 and any value without a case share the default palette, which is the same as type 1's.
EtymologyChartColours ChartColoursOf(int chartType) {
    switch (chartType) {
        case 1: return {QColor(0xB96A4D), QColor(0x634646), QColor(0x634646), QColor(0xB47D5F), QColor(0xFFFFFE), QColor(0x4D4D4D)};
        case 2: return {QColor(0xFFFFFF), QColor(0xFFFFFE), QColor(0xFFFFFE), QColor(0xFFBCBC), QColor(0xA6A6A6), QColor(0xFFFFFE)};
        case 4: return {QColor(0xC7C7C7), QColor(0x585858), QColor(0x636363), QColor(0x858585), QColor(0xA6A6E9), QColor(0x4D4D4D)};
        case 5: return {QColor(0x424552), QColor(0x3C78FA), QColor(0x4D4D4D), QColor(0x6F6F6F), QColor(0x6FDEFE), QColor(0x4D4D4D)};
        default: return {QColor(0xB96A4D), QColor(0x634646), QColor(0x634646), QColor(0xB47D5F), QColor(0xFFFFFE), QColor(0x4D4D4D)};
    }
}

// Every label must exist before the ApplyChartType() call at the end, because it dereferences all
// of them.
TEtymologyForm::TEtymologyForm(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      context_(std::move(context)) {
    setObjectName(QStringLiteral("EtymologyForm"));
    setWindowTitle(QStringLiteral(" Etymology"));
    setFixedSize(kChartWidth, kChartHeight);
    setAutoFillBackground(true);

    const QString program = context_.programFolder;
    // The vase picture and the plain white background are both full size; ApplyChartType() shows
    // at most one of them.
    Image_BG = pictureLabel(this, "Image_BG", QRect(0, 0, 800, 600));
    Image_BG->setPixmap(QPixmap::fromImage(EtymologyArt::picture(QStringLiteral("EtymBG_Vase"), program)));
    Image_BG->setAccessibleName(QStringLiteral("ギリシャの壺の背景"));
    Image_white = pictureLabel(this, "Image_white", QRect(0, 0, 800, 600));
    Image_white->setStyleSheet(QStringLiteral("background: white;"));
    Image_white->setAccessibleName(QStringLiteral("白い背景"));
    Image_Athena_Rich = pictureLabel(this, "Image_Athena_Rich", QRect(684, 328, 110, 240));
    Image_Athena_Rich->setPixmap(QPixmap::fromImage(EtymologyArt::picture(QStringLiteral("Etym_Athena_Rich"), program)));
    Image_Athena_Simple = pictureLabel(this, "Image_Athena_Simple", QRect(645, 359, 140, 210));
    Image_Athena_Simple->setPixmap(QPixmap::fromImage(EtymologyArt::picture(QStringLiteral("Etym_Athena_Simple"), program)));
    Image_Athena_SimpleWhite = pictureLabel(this, "Image_Athena_SimpleWhite", QRect(645, 359, 140, 210));
    Image_Athena_SimpleWhite->setPixmap(
        QPixmap::fromImage(EtymologyArt::picture(QStringLiteral("Etym_Athena_SimpleWhite"), program)));
    for (QLabel* a : {Image_Athena_Rich, Image_Athena_Simple, Image_Athena_SimpleWhite})
        a->setAccessibleName(QStringLiteral("アテナ女神"));

    // The label starts at x = -248 and is 881 px wide, so its right-aligned origin text ends at x
    // = 633.
    sLabel_from = pictureLabel(this, "sLabel_from", QRect(-248, 507, 881, 60));
    sLabel_from->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sLabel_from->setFont(originFont(36));
    // The shadowed origin label used by type 5. Its event filter makes a click on it cycle the
    // chart type, like the goddess area.
    sLabelFX_from = pictureLabel(this, "sLabelFX_from", QRect(474, 506, 300, 54));
    sLabelFX_from->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sLabelFX_from->setFont(originFont(32));
    sLabelFX_from->setStyleSheet(QStringLiteral("color: #424552;"));
    auto* shadow = new QGraphicsDropShadowEffect(sLabelFX_from);
    shadow->setColor(QColor(0x80, 0x80, 0x80));
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(4);
    sLabelFX_from->setGraphicsEffect(shadow);
    sLabelFX_from->installEventFilter(this);

    // Mouse tracking delivers MouseMove without a pressed button, which eventFilter() uses to
    // close the popup.
    Image = pictureLabel(this, "Image", QRect(kCanvasOffset, QSize(800, 600)));
    Image->setAttribute(Qt::WA_TranslucentBackground);
    Image->setMouseTracking(true);
    Image->installEventFilter(this);
    Image->setAccessibleName(QStringLiteral("語源チャート"));

    Image_forAthenaClick = pictureLabel(this, "Image_forAthenaClick", QRect(672, 328, 102, 216));
    Image_forAthenaClick->setToolTip(QStringLiteral("click"));
    Image_forAthenaClick->setAccessibleName(QStringLiteral("画面タイプの切り替え"));
    Image_forAthenaClick->setCursor(Qt::PointingHandCursor);
    Image_forAthenaClick->installEventFilter(this);

    // Created hidden; placeLabels() shows and places only as many labels as the layout has.
    for (int i = 0; i < kChartHotLabels; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label_rel%1").arg(i + 1));
        l->setFont(chartFont(true, 14));
        // Exactly over the text the canvas drew: no margins, top-left aligned.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setMargin(0);
        l->setIndent(0);
        l->setContentsMargins(0, 0, 0, 0);
        l->setAttribute(Qt::WA_Hover);
        l->installEventFilter(this);
        l->hide();
        labels_[static_cast<size_t>(i)] = l;
    }
    // The three hint lines are 16 px apart, from y = 516 down.
    const int remarkY[3] = {516, 532, 548};
    QLabel** remarks[3] = {&Label_remark, &Label_remark2, &Label_remark3};
    const char* remarkNames[3] = {"Label_remark", "Label_remark2", "Label_remark3"};
    for (int i = 0; i < 3; ++i) {
        auto* l = pictureLabel(this, remarkNames[i], QRect(8, remarkY[i], 560, 16));
        QFont f = chartFont(false, 12);
        l->setFont(f);
        l->setText(QString::fromUtf8(kHints[i]));
        l->hide();
        *remarks[i] = l;
    }

    sEdit_search = new QLineEdit(this);
    sEdit_search->setObjectName(QStringLiteral("sEdit_search"));
    sEdit_search->setGeometry(688, 8, 98, 21);
    QFont tahoma;
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    tahoma.setPixelSize(11);
    sEdit_search->setFont(tahoma);
    sEdit_search->setAccessibleName(QStringLiteral("見出し語の検索"));
    sEdit_search->installEventFilter(this);

    PopupActionBar1 = new QMenu(this);
    PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));

    // A 1 ms single shot; Timer1Timer() re-enables the canvas when it fires.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    popupTimer_ = new QTimer(this);
    popupTimer_->setSingleShot(true);
    popupTimer_->setInterval(kPopupDelayMs);
    connect(popupTimer_, &QTimer::timeout, this, [this] { showPopup(); });

    // The canvas is the chart's size and starts fully transparent.
    canvas_ = QImage(kChartWidth, kChartHeight, QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    ApplyChartType();
}

void TEtymologyForm::restorePlacement(std::optional<int> top, std::optional<int> left, std::optional<int> option,
                                      std::optional<int> chartType, const QRect& over) {
    // The saved position is used only when both top and left are given; otherwise the window is
    // centred over `over`.
    if (top && left) {
        move(*left, *top);
    } else {
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    // The chart type is taken only with a full saved placement, with option defaulting to 0.
    // Anything else falls back to type 3, and so does an out-of-range value such as 7.
    if (top && left && chartType) {
        option_ = option.value_or(0);
        chartType_ = *chartType;
    } else {
        option_ = 0;
        chartType_ = 3;
    }
    if (chartType_ < 1 || chartType_ > 5) chartType_ = 3;
    ApplyChartType();
}

// --- Data and drawing ----------------------------------------------------------

void TEtymologyForm::ensureData() {
    // Success is sticky. A missing file fails silently, and a failed load is retried on the next
    // call.
    if (loaded_) return;
    const EtymologyLoad r = LoadEtymologyData(context_.dataFile, data_);
    if (r.ok) {
        loaded_ = true;
        if (context_.dataLoaded) context_.dataLoaded(data_.version());
    } else if (!r.missing && !damagedShown_ && context_.dialogs) {
        // A damaged file leaves the charts empty; say so once per run, and try
        // again at the next chart.
        damagedShown_ = true;
        context_.dialogs->error(r.error);
    }
    // Runs on failure too, so colours and visibility are applied either way.
    ApplyChartType();
}

void TEtymologyForm::ShowEntry(int index, bool fromWordTable) {
    // Callers that want a new chart clear chartValid_ first, and this sets it again.
    if (chartValid_) return;
    chartValid_ = true;
    ensureData();
    int slot = index;
    // With fromWordTable the index is a word-table number, mapped to an entry through wordOf;
    // without wordOf it becomes slot 0.
    if (fromWordTable) slot = context_.wordOf ? EntryOfWord(data_, context_.wordOf(index)) : 0;
    // A pending search overrides the requested slot and is used once.
    if (pendingSearch_ != 0) {
        slot = pendingSearch_;
        pendingSearch_ = 0;
    }
    // The labels are about to change, so the old related list and hover index no longer apply.
    related_.clear();
    hovered_ = -1;
    layout_ = LayoutChart(data_, slot, QtChartMetrics());
    if (context_.dialogs)
        for (const auto& m : layout_.messages) context_.dialogs->information(m);
    paintChart();
    placeLabels();
    const QString origin = q(layout_.origin);
    (sLabel_from->isVisibleTo(this) ? sLabel_from : sLabelFX_from)->setText(origin);
}

std::string TEtymologyForm::originText() const {
    // Reads the label that ApplyChartType() shows for this type: the shadowed one for type 5, the
    // plain one otherwise.
    return (chartType_ == 5 ? sLabelFX_from : sLabel_from)->text().toStdString();
}

void TEtymologyForm::paintChart() {
    canvas_.fill(Qt::transparent);
    QPainter p(&canvas_);
    // Connector lines are drawn without antialiasing and text with it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ChartOp& op : layout_.ops) {
        if (op.kind == ChartOp::Kind::Connector) {
            p.setPen(QPen(colours_.line, 1));
            // Each connector is a three-point polyline drawn in the line colour.
            const QPoint pts[3] = {{op.points[0][0], op.points[0][1]},
                                   {op.points[1][0], op.points[1][1]},
                                   {op.points[2][0], op.points[2][1]}};
            p.drawPolyline(pts, 3);
            continue;
        }
        QColor colour = colours_.main;
        QFont font = chartFont(true, 14);
        switch (op.font) {
            case ChartFont::Word: break;
            case ChartFont::Gloss: colour = colours_.sub; font = chartFont(false, 13); break;
            case ChartFont::Note: colour = colours_.note; font = chartFont(false, 13); break;
            case ChartFont::Pair: colour = Qt::black; break;
        }
        p.setFont(font);
        p.setPen(colour);
        // Each text is drawn single-line and top-left at its op position, in the same font as its
        // hot label, so the QLabel placed there covers it exactly.
        p.drawText(QRect(op.x, op.y, kChartWidth, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, q(op.text));
    }
    p.end();
    Image->setPixmap(QPixmap::fromImage(canvas_));
}

QImage TEtymologyForm::chartPicture() const {
    // Flattens the transparent canvas onto white, for use where an opaque picture is needed.
    QImage out(kChartWidth, kChartHeight, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, canvas_);
    return out;
}

void TEtymologyForm::placeLabels() {
    for (size_t i = 0; i < labels_.size(); ++i) {
        QLabel* l = labels_[i];
        // Labels beyond the layout's count are hidden. Layout labels beyond labels_.size() get no
        // QLabel at all.
        if (i >= layout_.labels.size()) {
            l->hide();
            continue;
        }
        const ChartHotLabel& h = layout_.labels[i];
        l->setGeometry(h.x + kCanvasOffset.x(), h.y + kCanvasOffset.y(), h.width, h.height);
        l->setText(q(h.caption));
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colours_.main.name()));
        l->setAccessibleName(q(h.caption).trimmed());
        l->setAccessibleDescription(q(HotLabelKindName(h.kind)));
        l->show();
        l->raise();
    }
}

void TEtymologyForm::ApplyChartType() {
    const int type = chartType_;
    // Types 1–3 show the vase and type 4 the white background; type 5 shows neither. Rich goddess
    // for 1–2, Simple for 3, SimpleWhite for 4, none for 5.
    colours_ = ChartColoursOf(type);
    Image_BG->setVisible(type >= 1 && type <= 3);
    Image_white->setVisible(type == 4);
    Image_Athena_Rich->setVisible(type == 1 || type == 2);
    Image_Athena_Simple->setVisible(type == 3);
    Image_Athena_SimpleWhite->setVisible(type == 4);
    sLabel_from->setVisible(type != 5);
    sLabelFX_from->setVisible(type == 5);
    sLabel_from->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colours_.origin.name()));
    const QString origin = q(layout_.origin);
    sLabel_from->setText(origin);
    sLabelFX_from->setText(origin);
    for (QLabel* r : {Label_remark, Label_remark2, Label_remark3})
        if (r) r->setStyleSheet(QStringLiteral("color: %1;").arg(colours_.sub.name()));
    // Stacking: background, goddess, canvas, labels and controls on top.
    Image_BG->lower();
    Image_white->lower();
    for (QLabel* a : {Image_Athena_Rich, Image_Athena_Simple, Image_Athena_SimpleWhite}) a->stackUnder(Image);
    Image_forAthenaClick->raise();
    sLabel_from->raise();
    sLabelFX_from->raise();
    for (QLabel* l : labels_) l->raise();
}

void TEtymologyForm::Image_forAthenaClickClick() {
    // Cycles 1→2→…→5→1. For example 5 % 5 + 1 = 1.
    chartType_ = chartType_ % 5 + 1;
    ApplyChartType();
    if (context_.chartTypeChanged) context_.chartTypeChanged();
    // Redraws the same entry in the new colours; chartValid_ is cleared so ShowEntry() does not
    // return early.
    const int entry = layout_.entry;
    chartValid_ = false;
    ShowEntry(entry, false);
}

// --- Related words ---------------------------------------------------------------

void TEtymologyForm::GetRelWords(int label) {
    // Hover colour first. A repeated Enter on the label that already has a list keeps that list
    // and its popup timer.
    QLabel* l = labels_[static_cast<size_t>(label)];
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colours_.hover.name()));
    if (hovered_ == label && !related_.empty()) return;
    hovered_ = label;
    const ChartHotLabel& h = layout_.labels[static_cast<size_t>(label)];
    // The label's kind picks which relatives to list: by prefix, suffix, word family, or the
    // root's children or parents.
    switch (h.kind) {
        case HotLabelKind::Prefix: related_ = data_.ListPrefixRelatives(h.entry); break;
        case HotLabelKind::Suffix: related_ = data_.ListSuffixRelatives(h.entry); break;
        case HotLabelKind::Title: related_ = data_.ListWordFamily(h.entry); break;
        case HotLabelKind::RootChild: related_ = data_.ListRootRelatives(RootRelativesKind::Child, h.root); break;
        case HotLabelKind::RootParent: related_ = data_.ListRootRelatives(RootRelativesKind::Parent, h.root); break;
    }
    // Sorted, each word once.
    std::sort(related_.begin(), related_.end());
    related_.erase(std::unique(related_.begin(), related_.end()), related_.end());
    PopupActionBar1->clear();
    for (const auto& w : related_) {
        QAction* a = PopupActionBar1->addAction(q(w));
        // Each item passes its own caption to MenuItemClick().
        connect(a, &QAction::triggered, this, [this, a] { MenuItemClick(a->text()); });
    }
    // The menu opens kPopupDelayMs later. Leaving the label first stops the timer in labelLeft().
    if (!related_.empty()) popupTimer_->start();
}

void TEtymologyForm::showPopup() {
    if (related_.empty() || PopupActionBar1->actions().isEmpty()) return;
    // Opens 5 px up and left of the cursor, so the cursor is already over the menu.
    PopupActionBar1->popup(QCursor::pos() - QPoint(5, 5));
}

void TEtymologyForm::labelLeft(int label) {
    labels_[static_cast<size_t>(label)]->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colours_.main.name()));
    // Stops a pending popup and forgets the hover; Timer1 then re-enables the canvas a tick later.
    popupTimer_->stop();
    related_.clear();
    hovered_ = -1;
    Timer1->start();
}

void TEtymologyForm::MenuItemClick(const QString& caption) {
    QString text = caption;
    // Drops the first '&', which Qt menu text can hold as a mnemonic marker, before the headword
    // is looked up.
    if (const int amp = text.indexOf(QLatin1Char('&')); amp >= 0) text.remove(amp, 1);
    const int slot = data_.FindEntryByHeadword(HeadwordOfListItem(text.toStdString()));
    if (slot == 0) return;  // a word without an entry selects nothing
    // The menu is closed before the chart is replaced.
    PopupActionBar1->close();
    chartValid_ = false;
    ShowEntry(slot, false);
}

void TEtymologyForm::search(const QString& text) {
    ensureData();
    const std::string t = text.trimmed().toStdString();
    if (t.empty()) return;
    // For "bank" the lookups run in order: headword "bank", headword "bank1", affix "bank", affix
    // "bank1". The first match wins.
    int slot = data_.FindEntryByHeadword(t);
    if (slot == 0) slot = data_.FindEntryByHeadword(t + "1");
    // Not a headword: an affix form (as typed, or with its first homograph
    // number) shows the first word that carries that affix.
    for (const std::string& form : {t, t + "1"}) {
        if (slot != 0) break;
        if (data_.FindAffix(form) != 0) slot = data_.FirstEntryWithAffix(form);
    }
    if (slot == 0) return;
    // Makes ShowEntry() use this slot even though the slot is also passed in.
    pendingSearch_ = slot;
    chartValid_ = false;
    ShowEntry(slot, false);
}

// --- Events --------------------------------------------------------------------------

void TEtymologyForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

void TEtymologyForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Tells listeners the window moved, for example so they can store its position.
    emit moved();
}

void TEtymologyForm::keyPressEvent(QKeyEvent* event) {
    // Keys that handleKey() does not consume go on to QWidget.
    if (!handleKey(event->key())) QWidget::keyPressEvent(event);
}

void TEtymologyForm::FormActivate() {
    // The canvas ignores the mouse for one tick, so that where the mouse
    // happens to rest when the window appears closes nothing.
    Image->setEnabled(false);
    Timer1->start();
    const bool hints = dayCount_ < kEtymologyHintDays;
    for (QLabel* r : {Label_remark, Label_remark2, Label_remark3}) {
        r->setStyleSheet(QStringLiteral("color: %1;").arg(colours_.sub.name()));
        r->setVisible(hints);
    }
    // Only on the first activation are the hot labels set to the sub colour; placeLabels() later
    // restyles them with the main colour.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        for (QLabel* l : labels_)
            l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colours_.sub.name()));
    }
}

void TEtymologyForm::Timer1Timer() {
    Timer1->stop();
    Image->setEnabled(true);
}

bool TEtymologyForm::handleKey(int key) {
    switch (key) {
        case Qt::Key_Escape:
            // While a related list is open, Escape is left unconsumed. Otherwise it hides the
            // window, unless the popup menu is showing.
            if (!related_.empty()) return false;
            if (!PopupActionBar1->isVisible()) hide();
            return true;
        case Qt::Key_Space:
            // Space hands focus back to the study window when a callback is set.
            if (context_.focusStudyWindow) context_.focusStudyWindow();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter searches for the text in the search box.
            search(sEdit_search->text());
            return true;
        default:
            return false;
    }
}

bool TEtymologyForm::eventFilter(QObject* watched, QEvent* event) {
    // Key presses reaching watched children, such as the search edit or hot labels, go to
    // handleKey() first, so Enter in the edit starts a search.
    if (event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    // A mouse release on the goddess area or the shadowed origin label cycles the chart type and
    // consumes the event.
    if (watched == Image_forAthenaClick || watched == sLabelFX_from) {
        if (event->type() == QEvent::MouseButtonRelease) {
            Image_forAthenaClickClick();
            return true;
        }
    }
    if (watched == Image && event->type() == QEvent::MouseMove && PopupActionBar1->isVisible()) {
        PopupActionBar1->close();  // the mouse left the labels for the canvas
    }
    // Enter and Leave on a hot label start and end its related-word popup.
    for (int i = 0; i < kChartHotLabels; ++i) {
        if (watched != labels_[static_cast<size_t>(i)]) continue;
        if (event->type() == QEvent::Enter) GetRelWords(i);
        if (event->type() == QEvent::Leave) labelLeft(i);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veltara::app
