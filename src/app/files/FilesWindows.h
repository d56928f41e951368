#pragma once
// The three windows of learning-file management, made once for the study
// window: the file manager, the version check and the record files. The
// study window asks them to open and acts on what they answer (quit at the
// start, end after an import).
#include <QPointer>
#include <functional>
#include <memory>

#include "app/files/FileManagerForm.h"
#include "app/files/UserFilesForm.h"
#include "app/files/VersionUpForm.h"
#include "app/platform/AppServices.h"

namespace veltara::app {

class FilesWindows {
public:
    FilesWindows(AppServices& services, const StorePaths& paths, QWidget* parent);

    // The file manager on the session's catalogue; true when the learner
    // chose "終了" at the start.
    bool openFileManager(Catalogue& catalogue, bool starting);
    // The version check on the session's catalogue.
    void openVersionCheck(Catalogue& catalogue);
    // The record files; saveCurrent writes the open file's settings and
    // records before an export. true when an import asks the program to end.
    bool openUserFiles(std::function<void()> saveCurrent);

    // The file manager's statistics button (files/FileStatistics.h) and the
    // user files' edit button; an empty hook leaves its buttons disabled.
    FileManagerHooks& fileManagerHooks() { return fileManagerHooks_; }
    // The record-files window's chooser, trash and clock (empty: the
    // desktop's); its save step is the study window's.
    RecordTransferHooks& userFilesHooks() { return userFilesHooks_; }

    // The catalogue the file manager shows while it is open (its file
    // buttons read the chosen slot from it); null otherwise.
    const Catalogue* openCatalogue() const { return openCatalogue_; }

    TFileManagerForm* fileManager() const { return fileManager_; }
    TVersionUpForm* versionUp() const { return versionUp_; }
    TUserFilesForm* userFiles() const { return userFiles_; }
    const std::string& serverBase() const { return serverBase_; }

private:
    // The character steps aside while a window of ours shows.
    void park();
    void restore();

    AppServices& services_;
    StorePaths paths_;
    std::string serverBase_;
    SiteCatalogue site_;
    FileManagerHooks fileManagerHooks_;
    RecordTransferHooks userFilesHooks_;
    const Catalogue* openCatalogue_ = nullptr;
    QPointer<TFileManagerForm> fileManager_;
    QPointer<TVersionUpForm> versionUp_;
    QPointer<TUserFilesForm> userFiles_;
};

}  // namespace veltara::app
