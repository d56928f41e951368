#pragma once
// The file manager's user rows: "編集" makes the sheet when it is missing and
// opens it in the desktop's default program for .xls; the same yes/no about
// the spreadsheet program for every caller. Plug into the file manager with
//   hooks.spreadsheetInstalled = [&] { return editor.spreadsheetInstalled(); };
//   hooks.editUserFile = [&](int n) { editor.edit(n); };
#include <QUrl>

#include <functional>
#include <memory>

#include "core/store/folders.h"
#include "core/userfile/spreadsheet_program.h"
#include "core/userfile/user_word_file.h"

namespace veltara {
class Dialogs;
}

namespace veltara::app {

class UserWordFileEditor {
public:
    // openUrl: QDesktopServices::openUrl unless a test gives its own.
    UserWordFileEditor(Dialogs& dialogs, StorePaths paths, std::shared_ptr<SpreadsheetProgram> program,
                       std::function<bool(const QUrl&)> openUrl = {});

    bool spreadsheetInstalled() const;
    // "編集" of user file n (1..18): true when the sheet was opened. Making a
    // missing sheet runs off the window thread behind a busy note; a second
    // "編集" while one is being made does nothing.
    bool edit(int n);
    // The busy note's text while User_<n>.xls is being made.
    static QString busyText(int n);

private:
    SheetToEdit prepare(int n);

    bool busy_ = false;
    Dialogs& dialogs_;
    StorePaths paths_;
    std::shared_ptr<SpreadsheetProgram> program_;
    std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace veltara::app
