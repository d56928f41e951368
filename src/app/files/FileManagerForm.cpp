/*
 * Shows every catalogue slot as a row with a check box, a file button, an order spin box and an NW
 * mark. User slots also get edit and rename buttons. Changes are written back into the Catalogue
 * and saved. prepare must run before the dialog shows: it stores the catalogue pointer and fills
 * the rows while filling_ is set, so the handlers ignore those updates. Checking a maker file
 * whose data file is missing downloads it through RunTransfer while the other inputs are disabled.
 * done saves the catalogue whenever the dialog closes while visible.
 */
#include "app/files/FileManagerForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

#include "app/files/DownloadRunner.h"
#include "core/files/server_address.h"
#include "core/util/text_file.h"

namespace veltara::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int kRowHeight = 21;
constexpr int kTop = 38;
constexpr int kMakerX = 16;
constexpr int kUserX = 446;

QLabel* note(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

}  // namespace

TFileManagerForm::TFileManagerForm(Dialogs& dialogs, const StorePaths& paths, std::string serverBase, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), paths_(paths), serverBase_(std::move(serverBase)) {
    setObjectName(QStringLiteral("FileManagerForm"));
    setWindowTitle(QString::fromUtf8(kFileManagerCaption));
    setFixedSize(860, 790);
    buildLayout();
}

void TFileManagerForm::setHooks(FileManagerHooks hooks) { hooks_ = std::move(hooks); }

void TFileManagerForm::buildLayout() {
    note(this, QStringLiteral("▼ 学習するファイルをチェックしてください"), kMakerX, 10, 400);
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const bool user = IsUserSlot(slot);
        // Maker slots fill the left column from row 0. User slots fill the right column, and the
        // first user slot, kMakerSlots + 1, also lands on row 0.
        const int row = user ? slot - kMakerSlots - 1 : slot - 1;
        addRow(slot, user ? kUserX : kMakerX, kTop + row * kRowHeight);
    }
    // The notes start below 18 rows: 38 + 18 × 21 + 14 = 430 px.
    const int notesY = kTop + 18 * kRowHeight + 14;
    note(this, QStringLiteral("※ ユーザーファイルの編集には LibreOffice Calc が必要です"), kUserX, notesY, 400);
    note(this, QStringLiteral("※ 薄く表示されている項目は未発表のファイルです"), kUserX, notesY + 22, 400);
    note(this, QStringLiteral("※ 各ファイルの右側の数字はファイルの呼び出し順です"), kUserX, notesY + 44, 400);

    sCheckBox_start = new QCheckBox(QStringLiteral(" 起動時に毎回この画面を表示する"), this);
    sCheckBox_start->setObjectName(QStringLiteral("sCheckBox_start"));
    sCheckBox_start->setGeometry(kUserX, notesY + 84, 380, 24);
    connect(sCheckBox_start, &QCheckBox::clicked, this, [this](bool on) {
        // catalogue_ is null until prepare has run, so a click before that changes nothing.
        if (catalogue_) catalogue_->FileManager = on ? "ON" : "OFF";
    });

    sLabel1 = new QLabel(QString::fromUtf8(kDownloadingNotice), this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    // The download notice sits below 31 rows: 38 + 31 × 21 + 12 = 701 px, just above the buttons
    // at 740.
    sLabel1->setGeometry(kMakerX, kTop + 31 * kRowHeight + 12, 820, 22);
    sLabel1->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    sLabel1->hide();

    sButton_OK = new QPushButton(QStringLiteral("ＯＫ"), this);
    sButton_OK->setObjectName(QStringLiteral("sButton_OK"));
    sButton_OK->setGeometry(600, 740, 116, 34);
    sButton_OK->setDefault(true);
    connect(sButton_OK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    sButton_fin = new QPushButton(QStringLiteral("終了"), this);
    sButton_fin->setObjectName(QStringLiteral("sButton_fin"));
    sButton_fin->setGeometry(726, 740, 116, 34);
    // Only this button sets quit_, so run returns true only when 終了 closes the dialog.
    connect(sButton_fin, &QPushButton::clicked, this, [this] {
        quit_ = true;
        done(QDialog::Rejected);
    });
    // Where the focus goes when a spin edit would take it (numbers change by arrows only).
    sButton_focus = new QPushButton(this);
    sButton_focus->setObjectName(QStringLiteral("sButton_focus"));
    sButton_focus->setGeometry(-100, -100, 10, 10);
    sButton_focus->setAccessibleName(QStringLiteral("フォーカス"));
    connect(sButton_focus, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TFileManagerForm::addRow(int slot, int x, int y) {
    // The widget arrays are indexed by slot number starting at 1, so index 0 is never filled here.
    const size_t i = static_cast<size_t>(slot);
    const bool user = IsUserSlot(slot);
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("sCheckBox%1").arg(slot));
    box->setGeometry(x, y, 20, 20);
    connect(box, &QCheckBox::clicked, this, [this, slot](bool on) { onCheckClicked(slot, on); });
    check_[i] = box;

    auto* file = new QToolButton(this);
    file->setObjectName(QStringLiteral("sSpeedButton%1").arg(slot));
    // User rows have a narrower file button (190 instead of 262) to leave room for the edit and
    // name buttons at x + 300 and x + 348.
    file->setGeometry(x + 22, y, user ? 190 : 262, 20);
    file->setToolButtonStyle(Qt::ToolButtonTextOnly);
    file->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    connect(file, &QToolButton::clicked, this, [this, slot] { onFileButton(slot); });
    fileButton_[i] = file;

    auto* spin = new QSpinBox(this);
    spin->setObjectName(QStringLiteral("sSpinEdit%1").arg(slot));
    spin->setRange(1, kCatalogueSlots);
    spin->setGeometry(x + (user ? 216 : 288), y, 52, 20);
    // The numbers change with the arrows only: the edit never takes the text focus.
    spin->setFocusPolicy(Qt::NoFocus);
    spin->findChild<QLineEdit*>()->setReadOnly(true);
    spin->setAccessibleName(QStringLiteral("呼び出し順 %1").arg(slot));
    // valueChanged also fires on setValue, which is why onOrderChanged ignores calls during
    // filling_ and internalOrder_.
    connect(spin, &QSpinBox::valueChanged, this, [this, slot](int) { onOrderChanged(slot); });
    spin_[i] = spin;

    auto* nw = new QLabel(QStringLiteral("NW"), this);
    nw->setObjectName(QStringLiteral("sLabel_nw%1").arg(slot));
    nw->setGeometry(x + (user ? 272 : 344), y, 26, 20);
    nw->setToolTip(QString::fromUtf8(kNoQuestionsTodayHint));
    nw->setStyleSheet(QStringLiteral("color: #0060c0; font-size: 10px; font-weight: bold;"));
    nw->hide();
    nw_[i] = nw;

    if (user) {
        auto* edit = new QToolButton(this);
        edit->setObjectName(QStringLiteral("sSpeedButton%1_edit").arg(slot));
        edit->setText(QStringLiteral("編集"));
        edit->setGeometry(x + 300, y, 44, 20);
        connect(edit, &QToolButton::clicked, this, [this, slot] {
            // The hook gets the user file's own number, so the first user slot passes 1.
            if (hooks_.editUserFile) hooks_.editUserFile(slot - kMakerSlots);
        });
        edit_[i] = edit;
        auto* name = new QToolButton(this);
        name->setObjectName(QStringLiteral("sSpeedButton%1_name").arg(slot));
        name->setText(QStringLiteral("名前"));
        name->setToolTip(QStringLiteral("ファイル名を変更します"));
        name->setGeometry(x + 348, y, 44, 20);
        connect(name, &QToolButton::clicked, this, [this, slot] { onRename(slot); });
        name_[i] = name;
    }
}

bool TFileManagerForm::spreadsheetInstalled() const {
    // The hook replaces the default check, which looks for soffice on the executable path.
    if (hooks_.spreadsheetInstalled) return hooks_.spreadsheetInstalled();
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

SlotArray<bool> TFileManagerForm::checkedBoxes() const {
    SlotArray<bool> on{};
    // Reads the boxes as they are now, including the click being handled.
    for (int s = 1; s <= kCatalogueSlots; ++s) on[static_cast<size_t>(s)] = check_[static_cast<size_t>(s)]->isChecked();
    return on;
}

void TFileManagerForm::prepare(Catalogue& catalogue, const Date& today, bool starting) {
    catalogue_ = &catalogue;
    today_ = today;
    starting_ = starting;
    quit_ = false;
    // filling_ stops onOrderChanged from acting on the setValue calls below.
    filling_ = true;
    changed_ = false;
    orderSlot_ = 0;
    sButton_OK->setText(starting ? QStringLiteral("学習開始") : QStringLiteral("ＯＫ"));
    // 終了 shows only at program start, and never again once a start visit has closed (see done).
    sButton_fin->setVisible(starting && !finishHidden_);
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    sCheckBox_start->setChecked(catalogue.FileManager == "ON");
    sLabel1->hide();

    const SlotArray<int> orders = OrderNumbers(catalogue);
    for (int s = 1; s <= kCatalogueSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        const TDBF& e = catalogue.Slot(s);
        const bool usable = SlotSelectable(catalogue, s);
        check_[i]->setEnabled(usable);
        fileButton_[i]->setEnabled(usable);
        spin_[i]->setEnabled(usable);
        // Order numbers below 1 are clamped to the spin box's minimum of 1.
        spin_[i]->setValue(std::max(1, orders[i]));
        check_[i]->setChecked(e.OnOff == "ON");
        if (IsUserSlot(s)) {
            // A user slot with an empty title shows DefaultUserTitle for its user number.
            fileButton_[i]->setText(qs(e.Title.empty() ? DefaultUserTitle(s - kMakerSlots) : e.Title));
            // Without an editUserFile hook, the edit button stays disabled and its tooltip says
            // why.
            edit_[i]->setEnabled(static_cast<bool>(hooks_.editUserFile));
            edit_[i]->setToolTip(hooks_.editUserFile ? QString()
                                                     : QStringLiteral("ユーザーファイルの編集はまだ使えません"));
        } else {
            fileButton_[i]->setText(qs(MakerSlotCaption(s, e)));
        }
        const QString label = fileButton_[i]->text();
        check_[i]->setAccessibleName(label);
        fileButton_[i]->setAccessibleName(label + QStringLiteral(" の学習状況"));
        if (name_[i]) name_[i]->setAccessibleName(label + QStringLiteral(" の名前の変更"));
        if (edit_[i]) edit_[i]->setAccessibleName(label + QStringLiteral(" の編集"));
    }
    // This runs after the enabled states are set, because updateStatisticsButtons skips disabled
    // buttons.
    updateStatisticsButtons();
    refreshMarks();
    filling_ = false;
}

bool TFileManagerForm::run(Catalogue& catalogue, const Date& today, bool starting) {
    prepare(catalogue, today, starting);
    // exec blocks until done. quit_ was reset in prepare and only 終了 sets it again.
    exec();
    return quit_;
}

void TFileManagerForm::updateStatisticsButtons() {
    // Without the status window a file button can only say that a file was
    // never studied; for the others it stays disabled rather than pretend.
    if (hooks_.showStatistics) return;
    const bool sheet = spreadsheetInstalled();
    for (int s = 1; s <= kCatalogueSlots; ++s) {
        QToolButton* b = fileButton_[static_cast<size_t>(s)];
        // Rows whose slot is not selectable keep their disabled button.
        if (!b->isEnabled()) continue;
        const bool hasStatistics = StatisticsFor(paths_, s, sheet) == StatisticsAvailability::Available;
        // A button stays usable only when there are no statistics to show, so its click gives the
        // not-studied or spreadsheet message from onFileButton.
        b->setEnabled(!hasStatistics);
        b->setToolTip(hasStatistics ? QStringLiteral("学習状況の表示はまだ使えません") : QString());
    }
}

void TFileManagerForm::refreshMarks() {
    for (int s = 1; s <= kCatalogueSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        // The NW mark depends on the box's current state, so it follows each click.
        nw_[i]->setVisible(ShowsNoQuestionsMark(check_[i]->isChecked(), catalogue_->Slot(s), today_));
    }
}

void TFileManagerForm::setMakerBoxesEnabled(bool on) {
    for (int s = 1; s <= kMakerSlots; ++s)
        if (SlotSelectable(*catalogue_, s)) check_[static_cast<size_t>(s)]->setEnabled(on);
    sButton_OK->setEnabled(on);
    sButton_fin->setEnabled(on);
}

void TFileManagerForm::setInputsEnabled(bool on) {
    // While a file downloads the window keeps painting, but no other row may
    // change under it: every control that was usable waits.
    if (!on) {
        // Only widgets that were enabled are recorded, so re-enabling restores exactly those.
        // QPointer skips any widget deleted in the meantime.
        disabledWhileBusy_.clear();
        for (QWidget* w : findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w)) && w->isEnabled()) {
                disabledWhileBusy_.push_back(w);
                w->setEnabled(false);
            }
        return;
    }
    for (const QPointer<QWidget>& w : disabledWhileBusy_)
        if (w) w->setEnabled(true);
    disabledWhileBusy_.clear();
}

bool TFileManagerForm::downloadMakerFile(int slot) {
    const std::string code = catalogue_->Slot(slot).Code;
    // The address is serverBase_ followed by the server path of the slot's code. The file is
    // replaced in place as resource/<code>_enc.dat.
    const std::string url = serverBase_ + LearningFileServerPath(code);
    const auto temp = FileManagerDownloadTemp(paths_);
    const auto installed = paths_.Program.WritePath("resource/" + code + "_enc.dat");
    const net::DownloadOptions options = downloadOptions_;
    // RunTransfer waits in a local event loop until the transfer ends, and no progress callback is
    // given.
    const net::DownloadResult r = RunTransfer([&](const net::DownloadProgress& progress) {
        return net::DownloadAndReplace(url, temp, installed, options, progress);
    });
    if (!r.message.empty()) dialogs_.error(r.message);
    return r.ok();
}

void TFileManagerForm::onCheckClicked(int slot, bool checked) {
    if (filling_ || !catalogue_) return;
    const size_t i = static_cast<size_t>(slot);
    // The maker boxes and both buttons are disabled for the whole handler, and every path out
    // re-enables them.
    setMakerBoxesEnabled(false);
    refreshMarks();
    TDBF& e = catalogue_->Slot(slot);
    if (checked) {
        bool on = true;
        if (!IsUserSlot(slot)) {
            // A download happens only when the maker file is not installed yet.
            if (!paths_.Program.Exists("resource/" + e.Code + "_enc.dat")) {
                sLabel1->show();
                // The maker boxes and OK/終了 are already disabled here, so setInputsEnabled does
                // not record them. They come back through setMakerBoxesEnabled(true).
                setInputsEnabled(false);
                const bool ok = downloadMakerFile(slot);
                setInputsEnabled(true);
                sLabel1->hide();
                if (!ok) {
                    // setChecked does not emit clicked, so this does not call the handler again.
                    check_[i]->setChecked(false);
                    dialogs_.error(kDownloadFailedMessage);
                    setMakerBoxesEnabled(true);
                    refreshMarks();
                    return;
                }
                updateStatisticsButtons();
            }
        } else if (!spreadsheetInstalled()) {
            on = false;
            if (e.OnOff == "OFF") {
                dialogs_.information(kSpreadsheetNeededToStudyOn);
                check_[i]->setChecked(false);
            }
        }
        if (on) e.OnOff = "ON";
        // The catalogue is saved right away, not only when the dialog closes.
        SaveCatalogue(paths_, *catalogue_);
    } else if (MayUncheck(checkedBoxes(), slot)) {
        e.OnOff = "OFF";
        SaveCatalogue(paths_, *catalogue_);
    } else {
        check_[i]->setChecked(true);  // at least one file stays selected
    }
    refreshMarks();
    setMakerBoxesEnabled(true);
    // changed_ is set on every click, even when the box was put back, so done shows the next-start
    // message after any click.
    changed_ = true;
}

void TFileManagerForm::onOrderChanged(int slot) {
    if (filling_ || internalOrder_ || !catalogue_) return;
    // orderSlot_ is reset to 0 at the end of each call, so the old order is always reread from the
    // catalogue. For example, moving a spin from 3 to 4 passes 3 as oldOrder_.
    if (orderSlot_ != slot) {
        orderSlot_ = slot;
        oldOrder_ = TryParseInt(catalogue_->Slot(slot).Order).value_or(0);
    }
    SlotArray<int> values{};
    for (int s = 1; s <= kCatalogueSlots; ++s) values[static_cast<size_t>(s)] = spin_[static_cast<size_t>(s)]->value();
    ApplyOrderChange(values, slot, oldOrder_);
    // internalOrder_ blocks the valueChanged calls caused by setValue below.
    internalOrder_ = true;
    for (int s = 1; s <= kCatalogueSlots; ++s) {
        spin_[static_cast<size_t>(s)]->setValue(values[static_cast<size_t>(s)]);
        // The stored order is read back from the spin box after setValue, so it always stays
        // within 1 to kCatalogueSlots.
        catalogue_->Slot(s).Order = std::to_string(spin_[static_cast<size_t>(s)]->value());
    }
    internalOrder_ = false;
    orderSlot_ = 0;
    changed_ = true;
}

void TFileManagerForm::onFileButton(int slot) {
    switch (StatisticsFor(paths_, slot, spreadsheetInstalled())) {
        case StatisticsAvailability::NeedsSpreadsheet:
            dialogs_.information(kSpreadsheetNeededForStatistics);
            return;
        case StatisticsAvailability::NotStudied:
            dialogs_.information(kNotStudiedMessage);
            return;
        case StatisticsAvailability::Available:
            if (hooks_.showStatistics) hooks_.showStatistics(slot);
            return;
    }
}

void TFileManagerForm::onRename(int slot) {
    const size_t i = static_cast<size_t>(slot);
    const std::string current = fileButton_[i]->text().toStdString();
    std::optional<std::string> title;
    // The askTitle hook replaces the plain input dialog. Either way, a cancel leaves title empty.
    if (hooks_.askTitle) {
        title = hooks_.askTitle(current);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Title"), QString(), QLineEdit::Normal,
                                                   qs(current), &ok);
        if (ok) title = text.toStdString();
    }
    // A cancelled or empty title leaves the name unchanged and saves nothing.
    if (!title || title->empty()) return;
    fileButton_[i]->setText(qs(*title));
    fileButton_[i]->setAccessibleName(qs(*title) + QStringLiteral(" の学習状況"));
    // Every user title is rewritten from the button texts, so a default title shown for an empty
    // slot is saved as its title too.
    for (int s = kMakerSlots + 1; s <= kCatalogueSlots; ++s)
        catalogue_->Slot(s).Title = fileButton_[static_cast<size_t>(s)]->text().toStdString();
    SaveUserTitles(paths_, *catalogue_);
}

void TFileManagerForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes like "ＯＫ", except while the program is starting.
        if (!starting_) done(QDialog::Accepted);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFileManagerForm::closeEvent(QCloseEvent* event) {
    // The window's close button is routed through done, so the catalogue is saved as with ＯＫ.
    event->ignore();
    done(QDialog::Accepted);
}

void TFileManagerForm::done(int result) {
    // The save and messages happen only while the dialog is visible, and never before prepare has
    // set catalogue_.
    if (catalogue_ && isVisible()) {
        SaveCatalogue(paths_, *catalogue_);
        if (starting_) {
            finishHidden_ = true;  // "終了" belongs to the start only
        } else if (changed_) {
            // The note about settings taking effect at the next start shows only on visits after
            // start-up that changed something.
            dialogs_.information(kSettingsNextStartMessage);
        }
    }
    QDialog::done(result);
}

}  // namespace veltara::app
