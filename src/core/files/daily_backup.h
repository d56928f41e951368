#pragma once
// Daily backups of the learner's data: at the first start of a day the data
// folder's record, setting, FileInfo and word_user folders are copied into
// <data folder>/backup/<YYYY-MM-DD>/ (put together under a temporary name and
// renamed, so a backup folder is whole or absent), and only the newest 30
// days are kept. A chosen day is brought back the way a record import is:
// assembled in a staging folder beside the data folder and swapped in with
// renames, the previous data folder kept as "<name>.backup-yyyymmdd-hhnnss";
// the program then ends so nothing in memory overwrites the restored files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/folder_copy.h"
#include "core/files/record_transfer.h"
#include "core/util/date_time.h"

namespace veltara {

inline constexpr int kBackupsKept = 30;
inline constexpr const char* kBackupFolderName = "backup";
// The folders of the data folder a backup holds.
inline constexpr const char* kBackedUpFolders[] = {"record", "setting", "FileInfo", "word_user"};

inline constexpr const char* kRestoreButtonCaption = "バックアップから復元…";
inline constexpr const char* kRestoreChooserCaption = "バックアップから復元";
inline constexpr const char* kRestoreChooserLabel =
    "復元する日を選んでください。\n※現在の学習記録・設定・ユーザ作成の学習ファイルは、その日の状態に置き換わります。";
inline constexpr const char* kNoBackupsMessage = "バックアップがありません。　";
inline constexpr const char* kRestoreFailedMessage = "復元に失敗しました　";
inline constexpr const char* kRestoreDoneMessage = "復元が完了しました　";

// "2026-12-16".
std::string BackupDayName(const Date& day);
// The days that have a backup, newest first (folders named like a day only).
std::vector<std::string> ListBackups(const std::filesystem::path& dataFolder);

enum class BackupOutcome { AlreadyMade, Made, Failed };
// Makes today's backup unless it exists, then keeps only the newest
// kBackupsKept. Leftovers of a backup cut short are removed first.
BackupOutcome MakeDailyBackup(const std::filesystem::path& dataFolder, const Date& today,
                              const CopyFileHook& copyFile = {});

struct RestoreHooks {
    Dialogs* dialogs = nullptr;
    // Offers the days (newest first); the chosen one, or nullopt when cancelled.
    std::function<std::optional<std::string>(const std::vector<std::string>& days)> chooseDay;
    CopyFileHook copyFile;
    DateTime now;  // the previous data folder's name
};

// Done means the program must end now.
TransferOutcome RestoreBackup(const std::filesystem::path& dataFolder, const RestoreHooks& hooks);

}  // namespace veltara
