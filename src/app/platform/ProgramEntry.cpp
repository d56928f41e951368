#include "app/platform/ProgramEntry.h"

#include "core/files/daily_backup.h"

#include <QDate>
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
        if (QFile::moveToTrash(p)) return true;
        // Deleting the learner's files is never the way out: it stays.
        qWarning("Veltara: %s could not be moved to the trash; it is left in place", qPrintable(p));
        return false;
    };
    StartFolders result{*program, LocateDataFolder(*program, hooks)};
    // The first start of a day keeps a copy of the learner's data; a failure
    // (a full disk) must not stop the studying.
    const QDate today = QDate::currentDate();
    if (MakeDailyBackup(result.paths.Data, Date{today.year(), today.month(), today.day()}) == BackupOutcome::Failed)
        qWarning("Veltara: today's backup of %s could not be made", result.paths.Data.c_str());
    return result;
}

}  // namespace veltara::app
