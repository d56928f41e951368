/*
 * Keeps dated copies of damaged store files before they are started over, asks the learner whether
 * to reset, and removes temporaries left by interrupted saves. KeepBrokenCopy returns where its
 * copy went and BrokenCopyNote turns that into a sentence; OfferReset only decides, leaving the
 * copy and the reset to the caller.
 */
#include "core/store/damaged_files.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "core/platform/dialogs.h"
#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

const char* const kResetRecordsWhat = "この学習ファイルの学習記録を初期化して続けます";
const char* const kResetSettingsWhat = "この学習ファイルの設定を初期値に戻して続けます（学習記録はそのまま残ります）";
const char* const kResetCatalogueWhat = "学習ファイルの一覧を初めて起動したときの状態に戻して続けます";

namespace {

constexpr std::string_view kBrokenInfix = ".broken-";

// Stamps of the form yyyymmdd-hhmmss compare in time order as text, which the pruning in
// KeepBrokenCopy relies on.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::optional<fs::path> KeepBrokenCopy(const fs::path& file) {
    std::error_code ec;
    const bool folder = fs::is_directory(file, ec);
    if (!folder && !fs::is_regular_file(file, ec)) return std::nullopt;
    const fs::path dir = file.parent_path();
    const std::string base = file.filename().string() + std::string(kBrokenInfix);
    fs::path copy = dir / (base + timeStamp());
    // Two resets within one second keep both copies.
    for (int n = 2; fs::exists(copy, ec); ++n) copy = dir / (base + timeStamp() + "-" + std::to_string(n));
    // The loop above picked a name no entry uses yet, so neither rename nor copy_file, which by
    // default refuses to overwrite, meets an existing target.
    if (folder) {
        // A folder where the file belongs is moved aside whole: nothing in it
        // is ours to delete, and the file can then be written again.
        fs::rename(file, copy, ec);
        if (ec) return std::nullopt;
    } else if (!fs::copy_file(file, copy, ec) || ec) {
        return std::nullopt;
    }

    // The stamps sort by time, so the oldest copies come first by name.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base, 0) == 0 && entry.is_regular_file(ec)) copies.push_back(entry.path());
        // Folders moved aside are never removed.
    }
    std::sort(copies.begin(), copies.end());
    // Removes from the front until kBrokenCopiesKept remain: with five copies, i = 0 and 1 pass
    // and the two oldest go. Writing i + kept < size avoids the unsigned underflow of size - kept
    // when fewer than three copies exist.
    for (size_t i = 0; i + kBrokenCopiesKept < copies.size(); ++i) fs::remove(copies[i], ec);
    return copy;
}

std::string BrokenCopyNote(const std::optional<fs::path>& copy) {
    if (!copy) return {};
    return "元のファイルは「" + copy->string() + "」として残してあります。";
}

bool OfferReset(Dialogs* dialogs, DataFileError& error, std::string_view resetWhat) {
    // Damage, or a folder standing where the file belongs; a file that
    // cannot be read for other reasons (permissions) is not reset over.
    const bool folderInPlace = error.kind() == DataFileError::Kind::Read && error.systemError() == EISDIR;
    // Without dialogs, or for any other kind of error, it returns false at once without marking
    // the error shown.
    if (!dialogs || (error.kind() != DataFileError::Kind::Format && !folderInPlace)) return false;
    const std::string question = error.headline() + "\n\n「OK」: " + std::string(resetWhat) +
                                 "。壊れたファイルは同じフォルダーに「" + error.file().filename().string() +
                                 ".broken-日時」として残します。\n「キャンセル」: 何も変えずに終了します。";
    if (dialogs->confirm(question)) return true;
    error.markShown();
    return false;
}

bool IsOwnTemporaryName(std::string_view name) {
    constexpr std::string_view kInfix = ".tmp-";
    // The shortest accepted name has 13 characters, as in ".a.tmp-Ab3xY9": the dot, one name
    // character, ".tmp-" and six letters or digits. The length test also keeps the substr offsets
    // below in range.
    if (name.size() < 1 + 1 + kInfix.size() + 6 || name.front() != '.') return false;
    const std::string_view tail = name.substr(name.size() - 6);
    if (name.substr(name.size() - 6 - kInfix.size(), kInfix.size()) != kInfix) return false;
    return std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

size_t SweepTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> found;
    // Entries are collected before any removal so the folder is not changed while it is iterated;
    // a missing folder sets ec and yields no entries.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // is_regular_file follows links, so the is_symlink test keeps links to regular files out
        // of the removal.
        if (IsOwnTemporaryName(entry.path().filename().string()) && entry.is_regular_file(ec) &&
            !entry.is_symlink(ec))
            found.push_back(entry.path());
    }
    size_t removed = 0;
    for (const auto& p : found)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

size_t SweepStoreTemporaries(const StorePaths& paths) {
    size_t removed = 0;
    for (const char* sub : {"", "FileInfo", "record", "setting", "word_user"})
        removed += SweepTemporaryFiles(*sub ? paths.Data / sub : paths.Data);
    const fs::path writable = paths.Program.WritePath("");
    for (const char* sub : {"resource", "site/Programs"}) removed += SweepTemporaryFiles(writable / sub);
    return removed;
}

}  // namespace veltara
