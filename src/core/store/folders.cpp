#include "core/store/folders.h"

#include <cstdlib>

#include "core/store/catalogue.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

// Shown when neither the program folder nor the per-user overlay can be written.
const char* const kProgramFolderAccessError =
    "学習記録ファイルへのアクセス時にエラーが発生しました。\r\n\r\n書き込み権限のないアカウントでログインされていませんか？"
    "\r\n\r\n弊社 HP の FAQ に対処法が記載されていますので、ご確認ください。";

namespace {

constexpr const char* kUserDirectoryFile = "UserDirectory.dat";

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// A failed rename is ignored: the old file stays (for example when the new
// name exists already).
void renameIfPresent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    if (fs::exists(to, ec)) return;  // POSIX rename would replace it; the old name must stay instead
    fs::rename(from, to, ec);
}

void removeIfPresent(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// The first line of a pointer file, without surrounding blanks.
std::optional<fs::path> readPointer(const fs::path& file) {
    if (!pathExists(file)) return std::nullopt;
    auto bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    const auto lines = SplitLines(BytesToText(*bytes));
    if (lines.empty() || lines.front().empty()) return std::nullopt;
    return fs::path(lines.front());
}

// Which W.qda an upgrade ran for: a newer installation brings a new one.
std::string upgradeStamp(const fs::path& marker) {
    std::error_code ec;
    const auto written = fs::last_write_time(marker, ec);
    const auto size = fs::is_regular_file(marker, ec) ? fs::file_size(marker, ec) : 0;
    return std::to_string(written.time_since_epoch().count()) + " " + std::to_string(size);
}

// The program folder's W.qda is the one the upgrade already ran for.
bool upgradeRecorded(const ProgramFolder& program) {
    if (!program.Virtualized()) return false;
    const fs::path note = program.Overlay() / kUpgradeDoneFile;
    if (!pathExists(note) || !pathExists(program.Folder() / "W.qda")) return false;
    const auto bytes = ReadFileBytes(note);
    if (!bytes) return false;
    const auto lines = SplitLines(BytesToText(*bytes));
    return !lines.empty() && lines.front() == upgradeStamp(program.Folder() / "W.qda");
}

}  // namespace

ProgramFolder::ProgramFolder(fs::path folder, fs::path overlay)
    : folder_(std::move(folder)), overlay_(std::move(overlay)) {}

fs::path ProgramFolder::ReadPath(const fs::path& relative) const {
    if (Virtualized()) {
        fs::path inOverlay = overlay_ / relative;
        if (pathExists(inOverlay)) return inOverlay;
    }
    return folder_ / relative;
}

fs::path ProgramFolder::WritePath(const fs::path& relative) const {
    if (!Virtualized()) return folder_ / relative;
    fs::path target = overlay_ / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    return target;
}

bool ProgramFolder::Exists(const fs::path& relative) const { return pathExists(ReadPath(relative)); }

fs::path OverlayFolderFor(const char* xdgDataHome, const char* home) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "Veltara";
    if (home && *home) return fs::path(home) / ".local" / "share" / "Veltara";
    return {};
}

fs::path DefaultOverlayFolder() { return OverlayFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

bool IsFolderWritable(const fs::path& folder) {
    std::error_code ec;
    const fs::path test = folder / "test";
    if (fs::create_directory(test, ec) && !ec) {
        fs::remove(test, ec);
        return true;
    }
    // An empty "test" folder left behind by an interrupted start must not make
    // a writable folder look read-only: removing it proves the same thing.
    if (!ec && fs::is_directory(test, ec) && fs::is_empty(test, ec)) return fs::remove(test, ec) && !ec;
    return false;
}

ProgramFolder ResolveProgramFolder(const fs::path& programFolder, const fs::path& overlay) {
    if (IsFolderWritable(programFolder)) return ProgramFolder(programFolder);
    return ProgramFolder(programFolder, overlay);
}

std::optional<ProgramFolder> CheckProgramFolderWritable(const fs::path& programFolder, const fs::path& overlay) {
    ProgramFolder program = ResolveProgramFolder(programFolder, overlay);
    if (!program.Virtualized()) {
        // Direct use: either the write test passed, or there is no overlay to fall back on.
        if (overlay.empty() && !IsFolderWritable(programFolder)) return std::nullopt;
        return program;
    }
    std::error_code ec;
    fs::create_directories(overlay, ec);
    if (!IsFolderWritable(overlay)) return std::nullopt;
    return program;
}

fs::path DefaultDataFolder(const ProgramFolder& program) {
    return (program.Virtualized() ? program.Overlay() : program.Folder()) / "user";
}

fs::path VirtualStoreDataFolder(const fs::path& overlay) { return overlay / "user"; }

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

void UpgradeOldData(const ProgramFolder& program, fs::path& data, const UpgradeHooks& hooks) {
    // 1. The pointer file of the older release.
    const fs::path oldPointer = program.ReadPath("UserDirectory.txt");
    if (pathExists(oldPointer)) {
        if (auto folder = readPointer(oldPointer)) data = *folder;
        const fs::path newPointer = program.WritePath(kUserDirectoryFile);
        if (!pathExists(newPointer)) {
            if (program.Virtualized() && oldPointer.parent_path() != program.Overlay()) {
                // The original cannot be renamed in a read-only folder: copy it.
                std::error_code ec;
                fs::copy_file(oldPointer, newPointer, ec);
            } else {
                renameIfPresent(oldPointer, newPointer);
            }
        }
    }
    // Without a pointer, the upgrade works on the default data folder.
    const fs::path base = data.empty() ? DefaultDataFolder(program) : data;

    // 2. The older release's own word folder.
    const fs::path legacy = base / "word_LEGACY";
    if (isDirectory(legacy) && hooks.moveToTrash) hooks.moveToTrash(legacy);
    // 3. Plain renames.
    for (const char* name : {"FileInfo/FileModifiedDate", "word_user/Title", "FileInfo/FileInfo_User"})
        renameIfPresent(base / (std::string(name) + ".txt"), base / (std::string(name) + ".dat"));
    // 4. The maker catalogue, with the versions of the files the older release shipped.
    const fs::path oldPc = base / "FileInfo/FileInfo_PC.txt";
    if (pathExists(oldPc)) {
        renameIfPresent(oldPc, base / kCataloguePcFile);
        StorePaths paths{program, base};
        Catalogue catalogue;
        const SiteCatalogue noSite;  // FileInfo_PC.dat exists, so the site's defaults are not needed
        LoadCatalogue(paths, noSite, catalogue);
        for (int slot = 1; slot <= kMakerSlots; ++slot) {
            TDBF& e = catalogue.Slot(slot);
            if (e.Code == "TT" || e.Code == "TJ" || e.Code == "IT" || e.Code == "DT") e.Version = 201;
            if (e.Code == "IT") e.OnOff = "OFF";
        }
        catalogue.QuoteVersion = 201;
        catalogue.ReleaseNumber = 801;
        SaveCatalogue(paths, catalogue);
    }
    // 5. The old site catalogue is of no use any more.
    removeIfPresent(base / "FileInfo/FileInfo_SITE.txt");
    // 6. Settings files. The older release wrote lower-case "setting_" names;
    // Linux names are case-sensitive, so they take our "Setting_" spelling here.
    std::vector<std::string> codes{"TT", "TJ", "DT", "IT"};
    for (int n = 1; n <= kUserSlots; ++n) codes.push_back("U" + std::to_string(n));
    for (const auto& code : codes) {
        for (const char* prefix : {"setting_", "Setting_"})
            renameIfPresent(base / "setting" / (prefix + code + ".txt"), base / "setting" / ("Setting_" + code + ".dat"));
    }
    // 7. Run once.
    removeIfPresent(program.WritePath("W.qda"));
    removeIfPresent(program.Folder() / "W.qda");
    removeIfPresent(program.Folder() / "Veltara_replacer.exe");
    if (pathExists(program.Folder() / "W.qda") && program.Virtualized())
        WriteTextLines(program.WritePath(kUpgradeDoneFile), {upgradeStamp(program.Folder() / "W.qda")});
}

StorePaths LocateDataFolder(const ProgramFolder& program, const UpgradeHooks& hooks) {
    fs::path data;
    if (program.Exists("W.qda") && !upgradeRecorded(program)) UpgradeOldData(program, data, hooks);

    data = ChosenDataFolder(program);
    // A missing pointer, or one naming a folder that is gone, is replaced by the default.
    if (data == DefaultDataFolder(program)) {
        const auto pointer = readPointer(program.ReadPath(kUserDirectoryFile));
        if (!pointer || *pointer != data) WriteTextLines(program.WritePath(kUserDirectoryFile), {FolderText(data)});
    }
    if (!isDirectory(data / "record")) {
        // Single-level creations, as a failure here is reported by the first
        // file access instead.
        std::error_code ec;
        for (const char* sub : {"", "FileInfo", "record", "setting"}) fs::create_directory(data / sub, ec);
    }
    return StorePaths{program, data};
}

fs::path ChosenDataFolder(const ProgramFolder& program) {
    if (auto pointer = readPointer(program.ReadPath(kUserDirectoryFile)); pointer && isDirectory(*pointer))
        return *pointer;
    return DefaultDataFolder(program);
}

std::optional<fs::path> TrayDataFolder(const ProgramFolder& program) {
    fs::path data = ChosenDataFolder(program);
    if (!isDirectory(data)) return std::nullopt;
    return data;
}

}  // namespace veltara
