#include "core/files/record_transfer.h"

#include <cstdio>
#include <system_error>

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

// Copies the tree from into to (created; existing files overwritten). false
// at the first file or folder that cannot be copied.
bool copyTree(const fs::path& from, const fs::path& to, const RecordTransferHooks& hooks) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return false;
    for (fs::recursive_directory_iterator it(from, fs::directory_options::none, ec), end; it != end;
         it.increment(ec)) {
        if (ec) return false;
        const fs::path rel = it->path().lexically_relative(from);
        const fs::path dest = to / rel;
        const auto status = it->symlink_status(ec);
        if (ec) return false;
        if (fs::is_directory(status)) {
            fs::create_directories(dest, ec);
            if (ec) return false;
        } else if (fs::is_regular_file(status)) {
            const bool ok = hooks.copyFile ? hooks.copyFile(it->path(), dest)
                                           : fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec);
            if (!ok || ec) return false;
        }
        // Links and special files are not part of a data folder: skipped.
    }
    return !ec;
}

void removeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

// A fresh name beside target for work in progress.
fs::path stagingBeside(const fs::path& target, const char* what) {
    const fs::path parent = target.parent_path();
    for (int i = 0;; ++i) {
        const fs::path p = parent / ("." + target.filename().string() + "." + what + std::to_string(i));
        std::error_code ec;
        if (!fs::exists(p, ec)) return p;
    }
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
    const fs::path staging = stagingBeside(target, "export");
    if (!copyTree(dataFolder, staging, hooks) || (fs::rename(staging, target, ec), ec)) {
        removeQuietly(staging);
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
    const fs::path staging = stagingBeside(target, "import");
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
        removeQuietly(staging);
        dialogs.error(kImportFailedMessage);
        return TransferOutcome::Failed;
    }
    dialogs.information(kImportDoneMessage);
    dialogs.information(kRestartMessage);
    return TransferOutcome::Done;
}

}  // namespace veltara
