#pragma once
// " 記録ファイルの管理": shows where the data folder lies and exports it to,
// or imports it from, a folder the learner chooses (files/record_transfer.h).
// "バックアップから復元…" brings back one of the daily backups
// (files/daily_backup.h). After an import or a restore the program has to
// end: restartRequested() tells the study window so.
#include <QDialog>
#include <filesystem>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // Offers the backup days (newest first) to choose from; the default is a
    // list dialog with the newest selected, so yesterday is two clicks away.
    using DayChooser = std::function<std::optional<std::string>(const std::vector<std::string>& days)>;
    void setDayChooser(DayChooser chooser);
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
    DayChooser chooseDay_;
    bool restart_ = false;
    QLineEdit* sEdit_path = nullptr;
    QPushButton* sButton_OK = nullptr;
    QPushButton* sButton_export = nullptr;
    QPushButton* sButton_import = nullptr;
    QPushButton* sButton_restore = nullptr;
};

}  // namespace veltara::app
