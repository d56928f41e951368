/*
 * Holds the three file-management dialogs, built once against the same server address, and opens
 * each one modally between park and restore of the speech character.
 */
#include "app/files/FilesWindows.h"

#include "core/files/server_address.h"
#include "core/speech/speech_service.h"

namespace veltara::app {

FilesWindows::FilesWindows(AppServices& services, const StorePaths& paths, QWidget* parent)
    : services_(services), paths_(paths), serverBase_(ServerBaseUrl(paths.Program)) {
    fileManager_ = new TFileManagerForm(*services.dialogs, paths_, serverBase_, parent);
    versionUp_ = new TVersionUpForm(*services.dialogs, paths_, serverBase_, parent);
    userFiles_ = new TUserFilesForm(*services.dialogs, paths_.Data, parent);
}

void FilesWindows::park() {
    if (services_.speech) services_.speech->park();
}

void FilesWindows::restore() {
    if (services_.speech) services_.speech->restore();
}

bool FilesWindows::openFileManager(Catalogue& catalogue, bool starting) {
    // The hooks are copied into the form at every opening, so changes made through
    // fileManagerHooks() after construction take effect on the next opening.
    fileManager_->setHooks(fileManagerHooks_);
    park();
    // openCatalogue_ is set only for the modal run, so the statistics hook sees null before and
    // after it.
    openCatalogue_ = &catalogue;
    const bool quit = fileManager_->run(catalogue, services_.clock->now().date, starting);
    openCatalogue_ = nullptr;
    restore();
    return quit;
}

void FilesWindows::openVersionCheck(Catalogue& catalogue) {
    versionUp_->setCatalogue(&catalogue, &site_);
    park();
    versionUp_->run();
    restore();
}

bool FilesWindows::openUserFiles(std::function<void()> saveCurrent) {
    RecordTransferHooks hooks = userFilesHooks_;
    // saveCurrent goes only into this copy, so the stored userFilesHooks_ never holds it and each
    // opening supplies its own.
    hooks.saveCurrent = std::move(saveCurrent);
    userFiles_->setHooks(std::move(hooks));
    park();
    const bool restart = userFiles_->run();
    restore();
    return restart;
}

}  // namespace veltara::app
