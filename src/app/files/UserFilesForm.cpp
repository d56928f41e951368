/*
 * Builds the record-files dialog with absolute geometry and binds the export, import and restore
 * buttons to the record-transfer and daily-backup functions. Every button goes through hooks(),
 * which fills each empty hook with a desktop default at call time, so hooks set later still take
 * effect. An import or restore that reports Done sets restart_ and closes the dialog. run()
 * returns that flag, which prepare() clears at each showing.
 */
#include "app/files/UserFilesForm.h"

#include "core/files/daily_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace veltara::app {

namespace fs = std::filesystem;

TUserFilesForm::TUserFilesForm(Dialogs& dialogs, fs::path dataFolder, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), dataFolder_(std::move(dataFolder)) {
    setObjectName(QStringLiteral("UserFilesForm"));
    setWindowTitle(QString::fromUtf8(kUserFilesCaption));
    // The size is fixed because every child below is placed at absolute pixel positions.
    setFixedSize(600, 284);

    auto* place = new QLabel(QStringLiteral("保存場所"), this);
    place->setGeometry(24, 20, 100, 20);
    sEdit_path = new QLineEdit(this);
    sEdit_path->setObjectName(QStringLiteral("sEdit_path"));
    sEdit_path->setGeometry(24, 44, 552, 26);
    // Read-only: it only shows the data folder that prepare() writes into it.
    sEdit_path->setReadOnly(true);
    sEdit_path->setAccessibleName(QStringLiteral("保存場所"));
    auto* note = new QLabel(QString::fromUtf8(kRecordLocationNote), this);
    note->setGeometry(24, 76, 552, 20);

    sButton_export = new QPushButton(QStringLiteral("外部に記録を書き出す"), this);
    sButton_export->setObjectName(QStringLiteral("sButton_export"));
    sButton_export->setToolTip(QStringLiteral("データを書き出します"));
    sButton_export->setGeometry(24, 116, 268, 38);
    sButton_import = new QPushButton(QStringLiteral("外部から記録を読み込む"), this);
    sButton_import->setObjectName(QStringLiteral("sButton_import"));
    sButton_import->setToolTip(QStringLiteral("データを読み込みます"));
    sButton_import->setGeometry(308, 116, 268, 38);
    sButton_OK = new QPushButton(QStringLiteral("Ｏ Ｋ"), this);
    sButton_OK->setObjectName(QStringLiteral("sButton_OK"));
    sButton_restore = new QPushButton(QString::fromUtf8(kRestoreButtonCaption), this);
    sButton_restore->setObjectName(QStringLiteral("sButton_restore"));
    sButton_restore->setToolTip(QStringLiteral("毎日の自動バックアップから、選んだ日の記録に戻します"));
    sButton_restore->setGeometry(24, 166, 552, 38);
    sButton_OK->setGeometry(242, 228, 116, 34);
    sButton_OK->setDefault(true);

    connect(sButton_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Export never closes the window or asks for a restart, whatever its outcome.
    connect(sButton_export, &QPushButton::clicked, this, [this] { ExportRecords(dataFolder_, hooks()); });
    connect(sButton_import, &QPushButton::clicked, this, [this] {
        // Only TransferOutcome::Done ends the dialog; any other outcome leaves it open for another
        // try.
        if (ImportRecords(dataFolder_, hooks()) == TransferOutcome::Done) {
            restart_ = true;
            accept();
        }
    });
    connect(sButton_restore, &QPushButton::clicked, this, [this] {
        // The restore takes only the dialogs, copy step and clock from the filled hooks, so it
        // shares the same defaults as export and import.
        RestoreHooks r;
        const RecordTransferHooks h = hooks();
        r.dialogs = h.dialogs;
        r.copyFile = h.copyFile;
        r.now = h.now;
        // A chooser given through setDayChooser takes precedence. Otherwise a non-editable list
        // dialog opens with item 0 preselected, and Cancel or an empty pick gives nullopt.
        r.chooseDay = chooseDay_ ? chooseDay_ : [this](const std::vector<std::string>& days) -> std::optional<std::string> {
            QStringList items;
            for (const auto& d : days) items << QString::fromStdString(d);
            bool ok = false;
            const QString day = QInputDialog::getItem(this, QString::fromUtf8(kRestoreChooserCaption),
                                                      QString::fromUtf8(kRestoreChooserLabel), items, 0, false, &ok);
            if (!ok || day.isEmpty()) return std::nullopt;
            return day.toStdString();
        };
        if (RestoreBackup(dataFolder_, r) == TransferOutcome::Done) {
            restart_ = true;
            accept();
        }
    });
}

void TUserFilesForm::setHooks(RecordTransferHooks hooks) { hooks_ = std::move(hooks); }
void TUserFilesForm::setDayChooser(DayChooser chooser) { chooseDay_ = std::move(chooser); }

RecordTransferHooks TUserFilesForm::hooks() const {
    RecordTransferHooks h = hooks_;
    // dialogs is always replaced by the form's own, even when hooks_ carried another.
    h.dialogs = &dialogs_;
    if (!h.chooseFolder) {
        h.chooseFolder = [this](const std::string& caption) -> std::optional<fs::path> {
            const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            // The folder dialog starts at the desktop when that folder exists, and at the home
            // folder otherwise.
            const QString folder = QFileDialog::getExistingDirectory(
                const_cast<TUserFilesForm*>(this), QString::fromStdString(caption),
                QDir(desktop).exists() ? desktop : QDir::homePath());
            if (folder.isEmpty()) return std::nullopt;
            return fs::path(folder.toStdString());
        };
    }
    if (!h.moveToTrash) {
        h.moveToTrash = [](const fs::path& folder) {
            return QFile::moveToTrash(QString::fromStdString(folder.string()));
        };
    }
    // A year below 1900 counts as an unset clock and is replaced by the local time now; any later
    // year in hooks_ is kept as given, which lets a fixed clock be supplied.
    if (h.now.date.year < 1900) {
        const QDateTime now = QDateTime::currentDateTime();
        h.now = DateTime{{now.date().year(), now.date().month(), now.date().day()},
                         now.time().hour(),
                         now.time().minute(),
                         now.time().second()};
    }
    return h;
}

void TUserFilesForm::prepare() {
    // Centred over the parent at each showing, because the parent may have moved since the last
    // one.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    restart_ = false;
    sEdit_path->setText(QString::fromStdString(dataFolder_.string()));
}

bool TUserFilesForm::run() {
    prepare();
    exec();
    return restart_;
}

void TUserFilesForm::mousePressEvent(QMouseEvent* event) {
    // A click on the window's background closes it, like "Ｏ Ｋ".
    QDialog::mousePressEvent(event);
    accept();
}

}  // namespace veltara::app
