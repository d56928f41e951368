/*
 * Shows the current file's words at one mastery level as a one-level tree that is filled just
 * after the window appears. PrepareLevelList must return true before the window is shown: it
 * stores the entries and sets the caption, or reports that there are none. showEvent centres the
 * window and starts a 100 ms single-shot timer whose timeout runs fill, which sorts the entries
 * with QCollator and reveals the tree and OK. done stops the timer and puts back the wait state,
 * so the next showing starts hidden again. Clicking an entry hands its text and flag image to the
 * speaker.
 */
#include "app/study/SelectionForm.h"

#include <QCollator>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace veltara::app {

namespace {
const QString kWaitText = QStringLiteral("・・・　しばらくお待ちください　・・・");
}

TSelectionForm::TSelectionForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("SelectionForm"));
    setFixedSize(636, 646);
    TntTreeView = new QTreeWidget(this);
    TntTreeView->setObjectName(QStringLiteral("TntTreeView"));
    TntTreeView->setGeometry(18, 18, 600, 543);
    TntTreeView->setHeaderHidden(true);
    TntTreeView->setIndentation(19);
    TntTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree and OK stay hidden until fill runs; until then only the wait label is visible.
    TntTreeView->hide();
    sButton_close = new QPushButton(QStringLiteral("ＯＫ"), this);
    sButton_close->setObjectName(QStringLiteral("sButton_close"));
    sButton_close->setGeometry(496, 595, 120, 30);
    sButton_close->hide();
    sLabel1 = new QLabel(kWaitText, this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(240, 600, 380, 20);
    Timer1.setInterval(100);
    // Single-shot with a 100 ms delay, giving the window time to paint the wait text before the
    // fill starts.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TSelectionForm::fill);
    connect(sButton_close, &QPushButton::clicked, this, [this] { done(1); });
    connect(TntTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The flag image stored under Qt::UserRole goes with the text. With no speaker set, clicks
        // do nothing.
        if (speaker_) speaker_(item->text(0).toStdString(), item->data(0, Qt::UserRole).toInt());
    });
}

bool TSelectionForm::PrepareLevelList(int level, bool phraseFile, std::vector<LevelListEntry> entries) {
    // On an empty list entries_ keeps whatever it held before and the caption is left unchanged.
    if (entries.empty()) {
        services_.dialogs->information("この習熟レベルに該当する語は一つもありません。");
        return false;
    }
    entries_ = std::move(entries);
    setWindowTitle(QStringLiteral("習熟レベル %1 の%2").arg(level).arg(phraseFile ? QStringLiteral("熟語")
                                                                                  : QStringLiteral("単語")));
    return true;
}

void TSelectionForm::showEvent(QShowEvent* event) {
    if (parentWidget()) {
        const QRect p = parentWidget()->frameGeometry();
        // Centres on the parent's frame. Example: a parent at (100,50) sized 1000×800 puts this
        // 636×646 window at (282,127).
        move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
    }
    Timer1.start();
    QDialog::showEvent(event);
}

void TSelectionForm::fill() {
    // Repaints are off during the bulk insert and turned back on once every row is in.
    TntTreeView->setUpdatesEnabled(false);
    TntTreeView->clear();
    auto* root = new QTreeWidgetItem(TntTreeView, {QStringLiteral("■")});
    // Sorted by the locale's text comparison, as the tree sorts its entries.
    QCollator collator;
    std::vector<std::pair<QString, int>> rows;
    for (const auto& e : entries_) rows.emplace_back(QString::fromStdString(e.text), e.flagImage);
    // stable_sort keeps entries that compare equal in their original order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (const auto& [text, flag] : rows) {
        auto* item = new QTreeWidgetItem(root, {text});
        item->setData(0, Qt::UserRole, flag);
    }
    TntTreeView->setUpdatesEnabled(true);
    sButton_close->show();
    sLabel1->clear();
    TntTreeView->expandAll();
    TntTreeView->show();
    TntTreeView->setFocus();
    TntTreeView->setCurrentItem(root);
}

// A press that reaches the dialog itself, outside the widgets that take it, closes the list.
void TSelectionForm::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    done(1);
}

void TSelectionForm::done(int) {
    // Stopping the timer keeps a close within the first 100 ms from filling a hidden window later.
    // The widgets are reset so the next showing starts from the wait text.
    Timer1.stop();
    services_.sound->playSound("BUTTON");
    sLabel1->setText(kWaitText);
    sButton_close->hide();
    TntTreeView->hide();
    QDialog::done(1);
}

}  // namespace veltara::app
