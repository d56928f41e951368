#pragma once
// " 記録ファイルの管理": shows where the data folder lies and exports it to,
// or imports it from, a folder the learner chooses (files/record_transfer.h).
// After an import the program has to end: restartRequested() tells the
// study window so.
#include <QDialog>
#include <filesystem>

#include "core/files/record_transfer.h"

class QLineEdit;
class QPushButton;

namespace veltara::app {

class TUserFilesForm : public QDialog {
    Q_OBJECT
public:
    TUserFilesForm(Dialogs& dialogs, std::filesystem::path dataFolder, QWidget* parent = nullptr);

    // The folder chooser, trash and save steps; the defaults use Qt's
    // folder dialog (rooted at the desktop) and QFile::moveToTrash.
    void setHooks(RecordTransferHooks hooks);
    // FormShow.
    void prepare();
    // prepare, then modal; true when an import asks for the program to end.
    bool run();
    bool restartRequested() const { return restart_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    RecordTransferHooks hooks() const;

    Dialogs& dialogs_;
    std::filesystem::path dataFolder_;
    RecordTransferHooks hooks_;
    bool restart_ = false;
    QLineEdit* sEdit_path = nullptr;
    QPushButton* sButton_OK = nullptr;
    QPushButton* sButton_export = nullptr;
    QPushButton* sButton_import = nullptr;
};

}  // namespace veltara::app
