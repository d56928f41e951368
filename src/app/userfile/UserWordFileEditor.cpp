#include "app/userfile/UserWordFileEditor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <QString>

#include <filesystem>
#include <system_error>
#include <thread>

#include "core/platform/dialogs.h"
#include "core/userfile/user_word_file.h"

namespace veltara::app {

namespace fs = std::filesystem;

UserWordFileEditor::UserWordFileEditor(Dialogs& dialogs, StorePaths paths, std::shared_ptr<SpreadsheetProgram> program,
                                       std::function<bool(const QUrl&)> openUrl)
    : dialogs_(dialogs), paths_(std::move(paths)), program_(std::move(program)), openUrl_(std::move(openUrl)) {
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool UserWordFileEditor::spreadsheetInstalled() const { return program_ && program_->present(); }

QString UserWordFileEditor::busyText(int n) {
    return QStringLiteral("LibreOffice Calc で User_%1.xls を作成しています。しばらくお待ちください。").arg(n);
}

SheetToEdit UserWordFileEditor::prepare(int n) {
    std::error_code ec;
    if (fs::exists(UserWordFilePath(paths_, n), ec) || !program_->present())
        return PrepareUserWordFileForEditing(paths_, n, *program_);
    // Making or converting a sheet runs LibreOffice for several seconds: on a
    // worker thread, while the windows keep painting and a busy note says why
    // nothing else can be done. The note is modal and cannot be dismissed.
    QProgressDialog busy(busyText(n), QString(), 0, 0, QApplication::activeWindow());
    busy.setObjectName(QStringLiteral("UserWordFileBusy"));
    busy.setWindowTitle(QStringLiteral("Veltara"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setWindowFlags(busy.windowFlags() & ~Qt::WindowCloseButtonHint);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(0);
    busy.setAutoClose(false);
    busy.setAutoReset(false);
    QEventLoop loop;
    bool finished = false;
    // Escape or the window manager's close would hide the note while the sheet is still being made.
    const auto keepShown = [&busy, &finished] {
        if (!finished) busy.show();
    };
    QObject::connect(&busy, &QDialog::rejected, &busy, keepShown);
    QObject::connect(&busy, &QProgressDialog::canceled, &busy, keepShown);  // after its own hiding cancel()
    busy.show();

    SheetToEdit sheet;
    std::thread worker([&] {
        sheet = PrepareUserWordFileForEditing(paths_, n, *program_);
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    while (!finished) loop.exec();
    worker.join();
    return sheet;
}

bool UserWordFileEditor::edit(int n) {
    if (!program_ || busy_) return false;
    busy_ = true;
    const SheetToEdit sheet = prepare(n);
    busy_ = false;
    if (!sheet.ok) {
        dialogs_.information(sheet.message);
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(sheet.file.string()));
    if (!openUrl_(url)) {
        dialogs_.error(sheet.file.filename().string() +
                       " を開くプログラムが見つかりません。LibreOffice Calc（libreoffice-calc）をインストールしてください。");
        return false;
    }
    return true;
}

}  // namespace veltara::app
