#include "platform/ProgramEntry.h"

#include <QDir>
#include <QFile>

namespace veltara::app {

std::optional<StartFolders> PrepareStart(const QString& programDir, const std::filesystem::path& overlay,
                                         SingleInstance& guard, Dialogs& dialogs) {
    if (!guard.acquire()) {
        dialogs.information("すでに起動しています");
        return std::nullopt;
    }
    const auto program = CheckProgramFolderWritable(programDir.toStdString(), overlay);
    if (!program) {
        dialogs.error(kProgramFolderAccessError);
        return std::nullopt;
    }
    UpgradeHooks hooks;
    hooks.moveToTrash = [](const std::filesystem::path& folder) {
        const QString p = QString::fromStdString(folder.string());
        if (!QFile::moveToTrash(p)) QDir(p).removeRecursively();
    };
    StartFolders result{*program, LocateDataFolder(*program, hooks)};
    return result;
}

}  // namespace veltara::app
