#pragma once
// The learning-file catalogue: which learning files exist, which are studied
// and in which order, their titles, installed versions and when each next has
// questions.
//
// 49 slots: 1..31 are the maker's learning files (shipped in the program
// folder), 32..49 the user's own word files U1..U18. In the data folder:
//   FileInfo/FileInfo_PC.dat       maker entries and the global values
//   FileInfo/FileInfo_User.dat     user entries
//   word_user/Title.dat            titles of U1..U18
//   FileInfo/FileInfo_SITE.dat     the distribution server's catalogue
//   FileInfo/FileModifiedDate.dat  last-write times of the 49 learning files
// and, in the program folder, Default_ON.dat naming the file switched on in a
// new catalogue. Values are taken by position; key lines are written for
// people and skipped when reading.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/file_codes.h"
#include "core/util/date_time.h"

namespace veltara {

struct StorePaths;
class Dialogs;

// One catalogue entry.
struct TDBF {
    std::string Code;
    int Version = 0;  // installed version; 0 = not installed or unknown
    std::string OnOff = "OFF";  // "ON" when the file takes part in studying
    std::string Order;          // calling order, decimal text; smaller first
    std::string PopUp = "ON";   // "ON" when the tray reminder may report the file
    std::string PopUpDate;      // "y/m/d h:nn:ss" from which the file next has questions; empty = now
    int PopUpWN = 10;           // due words that make a day worth reporting
    std::string Title;
    std::array<std::string, 4> Reserved;  // carried unchanged (maker entries)
    int TangoTotal = 0;    // learning words
    int DBTangoTotal = 0;  // all entries including reference-only ones
};

// The catalogue held for the whole run: entries 1..49 (index 0 unused).
struct Catalogue {
    int ReleaseNumber = 0;
    std::string FileManager = "ON";  // "ON" opens the file manager when studying starts
    int QuoteVersion = 201;
    int EtymologyVersion = 201;
    std::array<TDBF, kCatalogueSlots + 1> Entries;

    // Entry of a slot 1..49; throws std::out_of_range otherwise.
    TDBF& Slot(int slot);
    const TDBF& Slot(int slot) const;
};

// The distribution server's catalogue: maker slots 1..31 (index 0 unused),
// with only Code, Version, Title, Reserved, TangoTotal and DBTangoTotal used.
struct SiteCatalogue {
    std::string ProductName;
    int ReleaseNumber = 0;
    int QuoteVersion = 0;
    std::array<TDBF, kMakerSlots + 1> Entries;
    bool Loaded = false;  // true once read; the first start of studying reads it
};

// The file being studied and the codes still to be studied in this run.
struct CurrentFile {
    std::string Code;
    int Slot = 0;
    bool IsUserFile() const { return IsUserSlot(Slot); }
};

struct StudyQueue {
    std::vector<std::string> Codes;  // at most 49, head first
};

// Fetches the server's catalogue into a local file. The download work
// provides the real one; NullSiteDownloader always fails, so the stored copy is
// used.
class SiteDownloader {
public:
    virtual ~SiteDownloader() = default;
    // Downloads the server path (for example "/Programs/FileInfo_SITE.dat") into
    // target; true only when the whole file arrived.
    virtual bool Download(const std::string& serverPath, const std::filesystem::path& target) = 0;
};

class NullSiteDownloader final : public SiteDownloader {
public:
    bool Download(const std::string&, const std::filesystem::path&) override { return false; }
};

// Relative names below the data folder (and Default_ON.dat below the program folder).
inline constexpr const char* kCataloguePcFile = "FileInfo/FileInfo_PC.dat";
inline constexpr const char* kCatalogueUserFile = "FileInfo/FileInfo_User.dat";
inline constexpr const char* kSiteCatalogueFile = "FileInfo/FileInfo_SITE.dat";
inline constexpr const char* kModifiedDatesFile = "FileInfo/FileModifiedDate.dat";
inline constexpr const char* kUserTitlesFile = "word_user/Title.dat";
inline constexpr const char* kDownloadTempFile = "uncompleted.dat";
inline constexpr const char* kDefaultOnFile = "Default_ON.dat";
inline constexpr const char* kSiteCatalogueServerPath = "/Programs/FileInfo_SITE.dat";
// The distribution site that ships in the program folder.
inline constexpr const char* kBundledSiteCatalogue = "site/Programs/FileInfo_SITE.dat";

// Default title of user file n (1..18): "ユーザー n".
std::string DefaultUserTitle(int n);

// Downloads the server's catalogue (unless loadingPhase: the study window is
// loading a file) and reads the stored copy. When there is no stored copy yet
// (a first run), the program folder's site/Programs/FileInfo_SITE.dat is
// copied in. Throws DataFileError when no copy exists at all or a number in it
// is damaged.
// A damaged stored copy is kept aside (".broken-…") and replaced by the
// bundled one, with a message when dialogs is given.
void LoadSiteCatalogue(const StorePaths& paths, SiteCatalogue& site, SiteDownloader& downloader,
                       bool loadingPhase, Dialogs* dialogs = nullptr);
// Reads a stored site catalogue file.
void ReadSiteCatalogue(const std::filesystem::path& file, SiteCatalogue& site);

// Reads FileInfo_PC.dat, Title.dat and FileInfo_User.dat, makes defaults for
// what is missing (from the site catalogue and Default_ON.dat) and saves both
// catalogue files in the current layout. A damaged FileInfo_PC.dat offers the
// first-run list (OfferReset; declined: the DataFileError goes on); a damaged
// FileInfo_User.dat (junk, empty) is rebuilt from the defaults of U1..U18 with
// kDamagedUserCatalogueMessage. Either way a copy of the damaged file is kept.
void LoadCatalogue(const StorePaths& paths, const SiteCatalogue& site, Catalogue& catalogue,
                   Dialogs* dialogs = nullptr);
extern const char* const kDamagedUserCatalogueMessage;
// The tray reminder's reading: FileInfo_PC.dat, FileInfo_User.dat and
// Title.dat as they are, creating and writing nothing. false (catalogue
// untouched) when any of the three is missing; DataFileError when damaged.
bool ReadCatalogueFiles(const StorePaths& paths, Catalogue& catalogue);
// Writes FileInfo_PC.dat and FileInfo_User.dat.
void SaveCatalogue(const StorePaths& paths, const Catalogue& catalogue);
// Reads Title.dat into the user entries, or creates it (and word_user/).
void LoadUserTitles(const StorePaths& paths, Catalogue& catalogue);
// Writes Title.dat from the user entries (the file manager renames files).
void SaveUserTitles(const StorePaths& paths, const Catalogue& catalogue);

// Takes maker files that the catalogue does not know yet over from the site.
// full = false (start of studying) only acts on a newer site release.
void MergeSiteCatalogue(Catalogue& catalogue, const SiteCatalogue& site, bool full);

// The study order of this run: switched-on files whose PopUpDate has come
// (today + dayOffset on or after its date), by Order, lower slot first on ties.
// Throws DataFileError when an Order is not a number.
StudyQueue BuildStudyQueue(const Catalogue& catalogue, const Date& today, int dayOffset);
// Copies the queue head into current; with remove, drops it from the queue.
// false (current untouched) when the queue is empty.
bool NextQueuedFile(StudyQueue& queue, CurrentFile& current, bool remove);

// Where the learning file of a slot lives: resource/<code>_enc.dat in the
// program folder (overlay first) for 1..31, word_user/User_<n>.xls for 32..49.
std::filesystem::path LearningFilePath(const StorePaths& paths, int slot);
// A file's last-write time as FileModifiedDate.dat stores it: "yyyy/mm/dd",
// plus " h:nn:ss" unless it is midnight; "1899/12/30" for a missing file.
std::string FileModifiedText(const std::filesystem::path& file);
// Writes FileModifiedDate.dat for all 49 slots.
void SaveModifiedDates(const StorePaths& paths);
// True when file's last-write time differs from the one stored for slot (or
// the file is missing). Writes FileModifiedDate.dat first when it is missing.
bool UserFileChanged(const StorePaths& paths, int slot, const std::filesystem::path& file);
// The same answer without writing anything: with no FileModifiedDate.dat yet
// only a missing file counts as changed, as it would once the dates were written.
bool UserFileChangedLookOnly(const StorePaths& paths, int slot, const std::filesystem::path& file);

}  // namespace veltara
