/*
 * Shows three read-only trees of stage verdict entries, one each for passed, failed and lapsed
 * words, under fixed explanatory labels with an OK button. setLists refills each tree through fill
 * before exec. showEvent centres the notice on the parent, plays a sound and focuses OK, and done
 * closes with 1 after a button sound whatever the requested result.
 */
#include "app/study/NoticeForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace veltara::app {

namespace {

QTreeWidget* makeTree(QWidget* parent, const char* name, const QRect& r) {
    // Trees are header-less and not editable; fill then gives each one a single root.
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(r);
    t->setHeaderHidden(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

void fill(QTreeWidget* tree, const char* rootText, const std::vector<VerdictEntry>& entries) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QString::fromUtf8(rootText)});
    QStringList texts;
    for (const auto& e : entries) texts << QString::fromStdString(e.text);
    // QStringList::sort orders the texts case-sensitively by code point, not by locale, before
    // they go under the root.
    texts.sort();
    for (const auto& t : texts) new QTreeWidgetItem(root, {t});
    const bool empty = entries.empty();
    // An empty list gets a placeholder child and a disabled tree. Example: no lapsed words gives
    // the lapsed root with " nothing" below it, greyed out.
    if (empty) new QTreeWidgetItem(root, {QStringLiteral(" nothing")});
    tree->setEnabled(!empty);
    // Expanded so every entry shows without clicking, with the root selected.
    tree->expandAll();
    tree->setCurrentItem(root);
}

}  // namespace

TNoticeForm::TNoticeForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("NoticeForm"));
    setWindowTitle(QStringLiteral(" Information"));
    setFixedSize(792, 453);
    TreeView_Stage2OK = makeTree(this, "TreeView_Stage2OK", QRect(16, 12, 760, 104));
    TreeView_StageNG = makeTree(this, "TreeView_StageNG", QRect(16, 122, 760, 104));
    TreeView_Limbo = makeTree(this, "TreeView_Limbo", QRect(16, 232, 760, 104));
    auto label = [this](const char* name, int y, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(18, y, 760, 18);
        return l;
    };
    label("sLabel2", 346, QStringLiteral("※ Stage 2 の合格規定：　800 日経過するまでに習熟レベル 10 に達すること"));
    label("sLabel1", 366, QStringLiteral("※ Stage 1 の合格規定：　1600 問経過するまでに習熟レベル 6 に達すること"));
    label("sLabel3", 386,
          QStringLiteral("※ Stage 1 の合格規定に達した語は、その時点で即座に Stage 2 に進みますので、この画面には表示されません。"));
    sButton_close = new QPushButton(QStringLiteral("ＯＫ"), this);
    sButton_close->setObjectName(QStringLiteral("sButton_close"));
    sButton_close->setGeometry(656, 414, 120, 30);
    connect(sButton_close, &QPushButton::clicked, this, [this] { done(1); });
}

void TNoticeForm::setLists(const VerdictLists& lists) {
    // Top, middle and bottom trees take the passed, failed and lapsed lists, each under its own
    // root-text constant.
    fill(TreeView_Stage2OK, kVerdictPassedRoot, lists.passed);
    fill(TreeView_StageNG, kVerdictFailedRoot, lists.failed);
    fill(TreeView_Limbo, kVerdictLapsedRoot, lists.lapsed);
}

void TNoticeForm::showEvent(QShowEvent* event) {
    // Centres on the parent before the base show runs, so the notice appears in place.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    services_.sound->playSound("NOTICE");
    sButton_close->setFocus();
    QDialog::showEvent(event);
}

void TNoticeForm::done(int) {
    // Esc and the close box end the same way as "ＯＫ".
    services_.sound->playSound("BUTTON");
    // Every way out, Esc and the close box included, plays the button sound.
    QDialog::done(1);
}

}  // namespace veltara::app
