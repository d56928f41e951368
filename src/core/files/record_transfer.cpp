#include "core/files/record_transfer.h"

#include <cstdio>
#include <system_error>

#include "core/files/folder_copy.h"

namespace veltara {

namespace fs = std::filesystem;

namespace {

// The folder's own name, also for a path written with a trailing "/".
fs::path nameOf(const fs::path& folder) {
    fs::path p = folder.lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    return p.filename();
}

fs::path normal(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(folder, ec);
    if (ec) p = folder.lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    return p;
}

// True when a lies inside b (or is b).
bool within(const fs::path& a, const fs::path& b) {
    const fs::path na = normal(a), nb = normal(b);
    auto ia = na.begin();
    for (auto ib = nb.begin(); ib != nb.end(); ++ib, ++ia)
        if (ia == na.end() || *ia != *ib) return false;
    return true;
}

bool copyTree(const fs::path& from, const fs::path& to, const RecordTransferHooks& hooks) {
    return CopyFolderTree(from, to, hooks.copyFile);
}

bool chosenUsable(const std::optional<fs::path>& chosen, const fs::path& dataFolder) {
    if (!chosen || chosen->empty()) return false;
    // The data folder itself, anything inside it, or a folder holding it:
    // copying would run into itself.
    return !within(*chosen, dataFolder) && !within(dataFolder, *chosen);
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

std::string BackupFolderName(const std::string& dataFolderName, const DateTime& now) {
    return dataFolderName + ".backup-" + std::to_string(now.date.year) + twoDigits(now.date.month) +
           twoDigits(now.date.day) + "-" + twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
}

TransferOutcome ExportRecords(const fs::path& dataFolder, const RecordTransferHooks& hooks) {
    Dialogs& dialogs = *hooks.dialogs;
    const auto chosen = hooks.chooseFolder(kExportChooserCaption);
    if (!chosenUsable(chosen, dataFolder)) return TransferOutcome::NothingDone;
    if (!dialogs.confirm(chosen->string() + " へ記録ファイルを書き出します。　")) return TransferOutcome::NothingDone;
    if (hooks.saveCurrent) hooks.saveCurrent();

    const fs::path target = normal(*chosen) / nameOf(dataFolder);
    std::error_code ec;
    if (fs::exists(target, ec)) {
        if (!dialogs.confirm(kSameNameQuestion)) return TransferOutcome::NothingDone;
        if (!hooks.moveToTrash(target) || fs::exists(target, ec)) {
            dialogs.error(kDeleteFailedMessage);
            return TransferOutcome::Failed;
        }
    }
    const fs::path staging = StagingBeside(target, "export");
    if (!copyTree(dataFolder, staging, hooks) || (fs::rename(staging, target, ec), ec)) {
        RemoveTreeQuietly(staging);
        dialogs.error(kExportFailedMessage);
        return TransferOutcome::Failed;
    }
    dialogs.information(kExportDoneMessage);
    return TransferOutcome::Done;
}

TransferOutcome ImportRecords(const fs::path& dataFolder, const RecordTransferHooks& hooks) {
    Dialogs& dialogs = *hooks.dialogs;
    if (!dialogs.confirm(kImportQuestion1) || !dialogs.confirm(kImportQuestion2)) return TransferOutcome::NothingDone;
    const auto chosen = hooks.chooseFolder(kImportChooserCaption);
    if (!chosenUsable(chosen, dataFolder)) return TransferOutcome::NothingDone;
    std::error_code ec;
    const fs::path source = normal(*chosen);
    if (fs::is_directory(source / "word_LEGACY", ec)) {
        dialogs.error(kLegacyRefusal);
        return TransferOutcome::Refused;
    }
    if (!fs::is_directory(source / "record", ec)) {
        dialogs.error(kNoRecordFolder);
        return TransferOutcome::Refused;
    }

    // The copy lands in the folder that holds the data folder, under the
    // chosen folder's name: a folder named like the data folder replaces its
    // files, any other name becomes a folder beside it.
    const fs::path data = normal(dataFolder);
    const fs::path target = data.parent_path() / source.filename();
    const fs::path staging = StagingBeside(target, "import");
    bool ok = true;
    // What the target holds now stays unless the import brings a newer copy.
    if (fs::exists(target, ec)) ok = copyTree(target, staging, hooks);
    ok = ok && copyTree(source, staging, hooks);
    if (ok) {
        if (fs::exists(target, ec)) {
            const fs::path backup = target.parent_path() / BackupFolderName(target.filename().string(), hooks.now);
            fs::rename(target, backup, ec);
            if (ec) {
                ok = false;
            } else {
                fs::rename(staging, target, ec);
                if (ec) {
                    // Put the previous folder back where it was.
                    std::error_code undo;
                    fs::rename(backup, target, undo);
                    ok = false;
                }
            }
        } else {
            fs::rename(staging, target, ec);
            ok = !ec;
        }
    }
    if (!ok) {
        RemoveTreeQuietly(staging);
        dialogs.error(kImportFailedMessage);
        return TransferOutcome::Failed;
    }
    dialogs.information(kImportDoneMessage);
    dialogs.information(kRestartMessage);
    return TransferOutcome::Done;
}

}  // namespace veltara
