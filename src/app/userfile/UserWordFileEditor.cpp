#include "app/userfile/UserWordFileEditor.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>

#include "core/platform/dialogs.h"
#include "core/userfile/user_word_file.h"

namespace veltara::app {

UserWordFileEditor::UserWordFileEditor(Dialogs& dialogs, StorePaths paths, std::shared_ptr<SpreadsheetProgram> program,
                                       std::function<bool(const QUrl&)> openUrl)
    : dialogs_(dialogs), paths_(std::move(paths)), program_(std::move(program)), openUrl_(std::move(openUrl)) {
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool UserWordFileEditor::spreadsheetInstalled() const { return program_ && program_->present(); }

bool UserWordFileEditor::edit(int n) {
    if (!program_) return false;
    // Making a sheet runs LibreOffice for a few seconds.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const SheetToEdit sheet = PrepareUserWordFileForEditing(paths_, n, *program_);
    QGuiApplication::restoreOverrideCursor();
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
