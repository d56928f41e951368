#pragma once
// Where the data store lives.
//
// The program folder holds the shipped, read-only material (resource/,
// Default_ON.dat, Server.dat, site/) and the pointer file UserDirectory.dat.
// The data folder holds everything the user's learning produces (FileInfo/,
// record/, setting/, word_user/).
//
// When the program folder cannot be written (installed under /usr or /opt) we
// keep the behaviour of a writable one through an overlay, the way the Windows
// virtual store did it: every write below the program folder goes to
// $XDG_DATA_HOME/Veltara/ (default ~/.local/share/Veltara/), every read looks
// there first, and the default data folder becomes <overlay>/user/. The tray
// reminder resolves the same folders with the same functions, so it finds what
// the trainer wrote.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace veltara {

struct Catalogue;
struct SiteCatalogue;

// The program folder, with its overlay when it is read-only.
class ProgramFolder {
public:
    ProgramFolder() = default;
    // overlay empty: the folder is writable and used directly.
    ProgramFolder(std::filesystem::path folder, std::filesystem::path overlay = {});

    const std::filesystem::path& Folder() const { return folder_; }
    const std::filesystem::path& Overlay() const { return overlay_; }
    bool Virtualized() const { return !overlay_.empty(); }

    // Where to read relative: the overlay's copy when there is one.
    std::filesystem::path ReadPath(const std::filesystem::path& relative) const;
    // Where to write relative: into the overlay when virtualized.
    std::filesystem::path WritePath(const std::filesystem::path& relative) const;
    bool Exists(const std::filesystem::path& relative) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path overlay_;
};

// The two folders every store function forms its paths from.
struct StorePaths {
    ProgramFolder Program;
    std::filesystem::path Data;  // the data folder

    std::filesystem::path DataPath(const std::filesystem::path& relative) const { return Data / relative; }
};

// The message shown when neither the program folder nor its overlay can be written.
extern const char* const kProgramFolderAccessError;

// $XDG_DATA_HOME/Veltara, or $HOME/.local/share/Veltara; empty when neither is set.
std::filesystem::path OverlayFolderFor(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::filesystem::path DefaultOverlayFolder();

// Write test: creates and removes a folder "test" in folder.
bool IsFolderWritable(const std::filesystem::path& folder);

// The program folder as both programs see it: used directly when the write
// test passes in it, through the overlay otherwise. Nothing is created except
// the write test's short-lived "test" folder; the tray reminder, which writes
// nothing, uses this alone, so it always picks the place the trainer picked.
ProgramFolder ResolveProgramFolder(const std::filesystem::path& programFolder,
                                   const std::filesystem::path& overlay);

// The program-entry write test. A writable program folder is used directly;
// otherwise the overlay is created and tested and the folder is virtualized.
// nullopt when neither works: the caller shows kProgramFolderAccessError and
// ends.
std::optional<ProgramFolder> CheckProgramFolderWritable(const std::filesystem::path& programFolder,
                                                        const std::filesystem::path& overlay);

// The default data folder: <program folder>/user, or <overlay>/user.
std::filesystem::path DefaultDataFolder(const ProgramFolder& program);

// The redirected data folder, <overlay>/user (what the tray reminder and the
// record export window name). For a program folder that is not virtualized
// this is where a read-only install of it would keep its data.
std::filesystem::path VirtualStoreDataFolder(const std::filesystem::path& overlay);

// What the upgrade of an older data folder needs besides the folders.
struct UpgradeHooks {
    // Moves a folder to the desktop's trash; false when that failed. Without
    // it, or when it fails, the folder stays where it is: the learner's files
    // are never deleted outright.
    std::function<bool(const std::filesystem::path&)> moveToTrash;
};

// The note in the overlay that the upgrade for the program folder's W.qda has
// run: a read-only program folder keeps its W.qda, and without the note every
// start would upgrade again (undoing the learner's catalogue choices).
inline constexpr const char* kUpgradeDoneFile = "W.qda.done";

// Locates (and on first run creates) the data folder; runs the one-time
// upgrade first when W.qda is present. Writes UserDirectory.dat when it names
// no existing folder. The caller keeps FolderText(Data) in TUD::UserDirectory.
StorePaths LocateDataFolder(const ProgramFolder& program, const UpgradeHooks& hooks = {});

// The upgrade of a data folder written by the release that used ".txt" names.
// program/data: as found so far (data may be empty: the default is used).
void UpgradeOldData(const ProgramFolder& program, std::filesystem::path& data, const UpgradeHooks& hooks);

// The data folder the trainer uses: the folder UserDirectory.dat names when it
// exists, the default data folder otherwise. Reads only.
std::filesystem::path ChosenDataFolder(const ProgramFolder& program);

// The tray reminder's view: ChosenDataFolder, when that folder exists; nullopt
// means the tray stops its start-up work silently.
std::optional<std::filesystem::path> TrayDataFolder(const ProgramFolder& program);

// Folder text with a trailing "/" (as kept in TUD::UserDirectory).
std::string FolderText(const std::filesystem::path& folder);

}  // namespace veltara
