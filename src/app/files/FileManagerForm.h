#pragma once
// The file manager: which learning files take part in the daily study and in
// which order. 31 maker rows and 18 user rows, each with its check box, file
// button (statistics), order spin edit and "NW" mark; user rows add "編集"
// and the name button. Checking a maker file that is not installed
// downloads it from the distribution server. The rules come from
// files/file_manager_rules.h; this window shows them.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_manager_rules.h"
#include "core/net/download.h"
#include "core/platform/dialogs.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace veltara::app {

struct FileManagerHooks {
    // Whether the spreadsheet program is there; empty: LibreOffice (soffice) on the PATH.
    std::function<bool()> spreadsheetInstalled;
    // Opens the status window for a slot's file. Empty while the status
    // window is not part of the program: the file buttons of installed files
    // are then disabled (files never studied still say so).
    std::function<void(int slot)> showStatistics;
    // Opens user word file n (1..18) in the spreadsheet program. Empty while
    // the user word files are not part of the program: "編集" is disabled.
    std::function<void(int userNumber)> editUserFile;
    // Asks for a user file's new title (the "Title" input box); nullopt = cancelled.
    std::function<std::optional<std::string>(const std::string& current)> askTitle;
};

class TFileManagerForm : public QDialog {
    Q_OBJECT
public:
    TFileManagerForm(Dialogs& dialogs, const StorePaths& paths, std::string serverBase, QWidget* parent = nullptr);

    void setHooks(FileManagerHooks hooks);
    // FormShow: fills the rows from catalogue (which the window changes
    // directly). starting: the program is starting ("学習開始", "終了").
    void prepare(Catalogue& catalogue, const Date& today, bool starting);
    // prepare, then modal; true when "終了" was chosen (the program ends).
    bool run(Catalogue& catalogue, const Date& today, bool starting);

    bool quitRequested() const { return quit_; }
    bool changed() const { return changed_; }
    // Receive timeout for the maker-file download (tests shorten it).
    void setDownloadOptions(const net::DownloadOptions& options) { downloadOptions_ = options; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void addRow(int slot, int x, int y);
    void refreshMarks();
    void onCheckClicked(int slot, bool checked);
    void onOrderChanged(int slot);
    void onFileButton(int slot);
    void onRename(int slot);
    bool downloadMakerFile(int slot);
    void setMakerBoxesEnabled(bool on);
    void setInputsEnabled(bool on);
    void updateStatisticsButtons();
    bool spreadsheetInstalled() const;
    SlotArray<bool> checkedBoxes() const;

    Dialogs& dialogs_;
    StorePaths paths_;
    std::string serverBase_;
    FileManagerHooks hooks_;
    net::DownloadOptions downloadOptions_;
    Catalogue* catalogue_ = nullptr;
    Date today_;
    bool starting_ = false;
    bool filling_ = false;
    bool internalOrder_ = false;
    bool changed_ = false;
    bool quit_ = false;
    bool finishHidden_ = false;
    int orderSlot_ = 0;
    int oldOrder_ = 0;

    SlotArray<QCheckBox*> check_{};
    SlotArray<QToolButton*> fileButton_{};
    SlotArray<QSpinBox*> spin_{};
    SlotArray<QLabel*> nw_{};
    SlotArray<QToolButton*> edit_{};
    SlotArray<QToolButton*> name_{};
    QPushButton* sButton_OK = nullptr;
    QPushButton* sButton_fin = nullptr;
    QPushButton* sButton_focus = nullptr;
    QCheckBox* sCheckBox_start = nullptr;
    QLabel* sLabel1 = nullptr;
    std::vector<QPointer<QWidget>> disabledWhileBusy_;
};

}  // namespace veltara::app
