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

#include "store/file_codes.h"
#include "util/date_time.h"

namespace veltara {

struct StorePaths;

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

}  // namespace veltara
