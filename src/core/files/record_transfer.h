#pragma once
// Export and import of the whole data folder (records, settings, catalogue,
// user word files): the record-files window asks, these functions do.
//
// Export copies the data folder into a chosen folder (a complete copy is
// made under a temporary name first, so a failed copy never leaves a
// half-written export). Import brings such a copy back into the data
// folder's parent: the result is put together in a staging folder beside
// the data folder and swapped in with renames, and the previous data folder
// stays beside it as a dated backup ("user.backup-20261216-141500"). A
// failure at any point leaves the data folder exactly as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/platform/dialogs.h"
#include "core/util/date_time.h"

namespace veltara {

inline constexpr const char* kUserFilesCaption = " 記録ファイルの管理";
inline constexpr const char* kRecordLocationNote =
    "※ 学習記録だけでなく、設定ファイルやユーザ作成学習ファイルも保存されています";
inline constexpr const char* kExportChooserCaption = "場所を指定してください";
inline constexpr const char* kImportChooserCaption = "フォルダ（user）を指定してください";
inline constexpr const char* kExportDoneMessage = "書き出しが完了しました　";
inline constexpr const char* kExportFailedMessage = "書き込みに失敗しました　";
inline constexpr const char* kSameNameQuestion = "同名のフォルダが存在します。上書きしますか？　";
inline constexpr const char* kDeleteFailedMessage = "フォルダの削除に失敗しました　";
inline constexpr const char* kImportQuestion1 =
    "記録ファイルを読み込みます\r\n\r\n※すべての学習ファイルの学習記録が上書きされます　\r\n"
    "※ユーザー作成の学習ファイルも上書きされます";
inline constexpr const char* kImportQuestion2 = "現在の学習記録が失われますが、よろしいですか？";
inline constexpr const char* kLegacyRefusal = "バージョン7.8未満の記録を直接読み込むことはできません";
inline constexpr const char* kNoRecordFolder = "記録ファイルが保存されているフォルダ（user）を指定してください";
inline constexpr const char* kImportDoneMessage = "読み込みが完了しました　";
inline constexpr const char* kRestartMessage = "一度アプリケーションを終了しますので、再起動をお願いします。　";
inline constexpr const char* kImportFailedMessage = "読み込みに失敗しました　";

struct RecordTransferHooks {
    Dialogs* dialogs = nullptr;
    // The folder chooser with its caption; nullopt when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::string& caption)> chooseFolder;
    // Moves a folder to the desktop's trash; true when it is gone.
    std::function<bool(const std::filesystem::path&)> moveToTrash;
    // Writes the open file's settings and records before an export.
    std::function<void()> saveCurrent;
    // Copies one file (tests make it fail part-way); empty = std::filesystem.
    std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)> copyFile;
    // The time stamp of a backup's name.
    DateTime now;
};

enum class TransferOutcome {
    NothingDone,  // cancelled, declined, or the data folder itself chosen
    Refused,      // an old-version folder or one without record/
    Done,
    Failed,
};

// The export: chooser, confirmation, save, copy (with the overwrite question).
TransferOutcome ExportRecords(const std::filesystem::path& dataFolder, const RecordTransferHooks& hooks);

// The import: two confirmations, chooser, the checks, the copy. Done means
// the program must end now (nothing in memory may overwrite the new files).
TransferOutcome ImportRecords(const std::filesystem::path& dataFolder, const RecordTransferHooks& hooks);

// The name the previous data folder keeps after an import: "<name>.backup-yyyymmdd-hhnnss".
std::string BackupFolderName(const std::string& dataFolderName, const DateTime& now);

}  // namespace veltara
