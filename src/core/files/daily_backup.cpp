/*
 * Makes, lists, prunes and restores the dated folders under the data folder's backup folder.
 * MakeDailyBackup clears leftover temporaries, copies the backed-up folders into a temporary named
 * with the prefix and the day, renames it to the day name, then prunes by the newest-first order
 * of ListBackups. RestoreBackup builds a staging copy of the data folder with the chosen day's
 * folders in place of its own, moves the backup folder into it and swaps staging in with renames,
 * undoing them in reverse when one fails.
 */
#include "core/files/daily_backup.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace veltara {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryPrefix = ".incomplete-";

// Accepts only "YYYY-MM-DD" with digits in all eight digit positions, then hands the three numbers
// to IsValidDate; checking the digits first means stoi only ever sees digits.
bool isDayName(const std::string& name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (name[i] < '0' || name[i] > '9') return false;
    return IsValidDate(std::stoi(name.substr(0, 4)), std::stoi(name.substr(5, 2)), std::stoi(name.substr(8, 2)));
}

// Exact, case-sensitive match of a top-level name against kBackedUpFolders.
bool isBackedUp(const std::string& name) {
    return std::find_if(std::begin(kBackedUpFolders), std::end(kBackedUpFolders),
                        [&](const char* f) { return name == f; }) != std::end(kBackedUpFolders);
}

}  // namespace

std::string BackupDayName(const Date& day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day.year, day.month, day.day);
    return buf;
}

std::vector<std::string> ListBackups(const fs::path& dataFolder) {
    std::vector<std::string> days;
    std::error_code ec;
    // Any error ends the scan quietly, so a missing backup folder gives an empty list.
    for (fs::directory_iterator it(dataFolder / kBackupFolderName, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A file named like a day is not a backup; only directories count.
        if (isDayName(name) && it->is_directory(ec)) days.push_back(name);
    }
    // The names sort as the days do.
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

BackupOutcome MakeDailyBackup(const fs::path& dataFolder, const Date& today, const CopyFileHook& copyFile) {
    const fs::path root = dataFolder / kBackupFolderName;
    std::error_code ec;
    // A backup cut short by a crash: its temporary is of no use.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // rfind at position 0 is a starts-with test on the prefix.
        if (it->path().filename().string().rfind(kTemporaryPrefix, 0) == 0) RemoveTreeQuietly(it->path());
    }
    const std::string day = BackupDayName(today);
    const fs::path target = root / day;
    BackupOutcome outcome = BackupOutcome::AlreadyMade;
    // When today's folder exists nothing is copied and the outcome stays AlreadyMade, but pruning
    // below still runs.
    if (!fs::exists(target, ec)) {
        const fs::path temporary = root / (kTemporaryPrefix + day);
        // The filter names what to skip: every top-level name except the backed-up folders, so the
        // backup folder is never copied into itself.
        bool ok = CopyFolderTree(dataFolder, temporary, copyFile, [](const std::string& name) { return !isBackedUp(name); });
        if (ok) {
            // Only the rename makes the day folder appear; a failed copy or rename removes the
            // temporary and returns before any pruning.
            fs::rename(temporary, target, ec);
            ok = !ec;
        }
        if (!ok) {
            RemoveTreeQuietly(temporary);
            return BackupOutcome::Failed;
        }
        outcome = BackupOutcome::Made;
    }
    const auto days = ListBackups(dataFolder);
    // With 32 day folders, indexes 30 and 31, the two oldest days, are removed.
    for (size_t i = kBackupsKept; i < days.size(); ++i) RemoveTreeQuietly(root / days[i]);
    return outcome;
}

TransferOutcome RestoreBackup(const fs::path& dataFolder, const RestoreHooks& hooks) {
    Dialogs& dialogs = *hooks.dialogs;
    const auto days = ListBackups(dataFolder);
    if (days.empty()) {
        dialogs.information(kNoBackupsMessage);
        return TransferOutcome::NothingDone;
    }
    const auto chosen = hooks.chooseDay(days);
    // A returned day that is not among the listed ones is treated as a cancel.
    if (!chosen || std::find(days.begin(), days.end(), *chosen) == days.end()) return TransferOutcome::NothingDone;

    std::error_code ec;
    fs::path data = fs::weakly_canonical(dataFolder, ec);
    // A path with a trailing separator has an empty filename; dropping it gives a path whose
    // filename and parent_path name the folder itself, which the renames and the previous folder's
    // name below need.
    if (ec || !data.has_filename()) data = dataFolder.lexically_normal();
    if (!data.has_filename()) data = data.parent_path();
    const fs::path source = data / kBackupFolderName / *chosen;
    const fs::path staging = StagingBeside(data, "restore");
    // The data folder as it is, with the four folders of that day in place
    // of its own; the backups themselves move over by a rename below.
    bool ok = CopyFolderTree(data, staging, hooks.copyFile, [](const std::string& name) {
        return isBackedUp(name) || name == kBackupFolderName;
    });
    // The chosen day's folders are copied into staging after the rest, filling the places the
    // first copy left empty.
    ok = ok && CopyFolderTree(source, staging, hooks.copyFile);
    const fs::path backups = data / kBackupFolderName;
    const fs::path previous = data.parent_path() / BackupFolderName(data.filename().string(), hooks.now);
    if (ok) {
        // Renames run backups into staging, data to previous, staging to data; each failure undoes
        // the earlier ones so the data folder and backups end where they started.
        fs::rename(backups, staging / kBackupFolderName, ec);
        ok = !ec;
        if (ok) {
            fs::rename(data, previous, ec);
            if (!ec) {
                fs::rename(staging, data, ec);
                if (ec) {
                    std::error_code undo;
                    // The old data folder takes its name back; ec stays set, so the backups are
                    // moved back below too.
                    fs::rename(previous, data, undo);
                }
            }
            if (ec) {
                // The backups go back where they were.
                std::error_code undo;
                fs::rename(staging / kBackupFolderName, backups, undo);
                ok = false;
            }
        }
    }
    if (!ok) {
        RemoveTreeQuietly(staging);
        dialogs.error(kRestoreFailedMessage);
        return TransferOutcome::Failed;
    }
    dialogs.information(kRestoreDoneMessage);
    dialogs.information(kRestartMessage);
    return TransferOutcome::Done;
}

}  // namespace veltara
