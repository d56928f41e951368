/*
 * Loads, merges and saves the catalogue of learning files. Maker slots come from the site
 * catalogue and the PC file, user slots from the user file, and user titles from a file of their
 * own. LoadSiteCatalogue refreshes the stored site copy by download or from the bundled copy.
 * LoadCatalogue then reads or rebuilds the learner's files and always rewrites them, and
 * MergeSiteCatalogue takes in newly published maker files. BuildStudyQueue orders the switched-on,
 * due slots into codes that NextQueuedFile hands out, and the modified-date functions detect a
 * changed user file.
 */
#include "core/store/catalogue.h"

#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

#include "core/platform/dialogs.h"
#include "core/store/damaged_files.h"
#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSeparator = "--------";
// Stands for a learning file whose time cannot be read, and pads an older modified-dates file.
constexpr const char* kZeroDate = "1899/12/30";

// The values a block gets when its file holds no pop-up lines: ON, no due date and PopUpWN 10.
void defaultPopUp(TDBF& e) {
    e.PopUp = "ON";
    e.PopUpDate.clear();
    e.PopUpWN = 10;
}

// The switch, the order and the pop-up lines of a block (its key lines
// skipped). Older releases wrote no pop-up lines: then the pop-up values take
// their defaults and false says that the key line read after the order
// belongs to what follows the block's switches.
bool readSwitchesAndPopUp(LineReader& r, TDBF& e) {
    r.skip();
    e.OnOff = r.next();
    r.skip();
    e.Order = r.next();
    // The key line after the order decides the layout; when it is not "PopUp" it has been
    // consumed, and the caller must skip one line fewer.
    if (r.next() != "PopUp") {
        defaultPopUp(e);
        return false;
    }
    e.PopUp = r.next();
    r.skip();
    e.PopUpDate = r.next();
    r.skip();
    e.PopUpWN = r.nextInt();
    return true;
}

void readMakerBlock(LineReader& r, TDBF& e) {
    r.skip(2);  // "--------", "Code"
    e.Code = r.next();
    r.skip();
    // The rest follows SaveCatalogue's order: OnOff and Order, the optional pop-up pairs, Title,
    // the reserved lines and the two totals.
    e.Version = r.nextInt();
    // Without pop-up lines the line just read was "Title".
    if (readSwitchesAndPopUp(r, e)) r.skip();  // "Title"
    e.Title = r.next();
    for (auto& line : e.Reserved) line = r.next();
    r.skip();
    e.TangoTotal = r.nextInt();
    r.skip();
    e.DBTangoTotal = r.nextInt();
}

// A user slot's default: its code from SlotToCode, switched off and ordered by slot number.
void defaultUserEntry(TDBF& e, int slot) {
    e.Code = SlotToCode(slot);
    e.OnOff = "OFF";
    e.Order = std::to_string(slot);
    defaultPopUp(e);
}

std::optional<Date> dueDateOf(const std::string& popUpDate) { return ParseDateText(popUpDate); }

void readTitles(const fs::path& file, Catalogue& c);

}  // namespace

// Entries is indexed by slot number from 1; anything outside 1..kCatalogueSlots throws instead of
// reading past the array.
TDBF& Catalogue::Slot(int slot) {
    if (slot < 1 || slot > kCatalogueSlots) throw std::out_of_range("catalogue slot " + std::to_string(slot));
    return Entries[static_cast<size_t>(slot)];
}

const TDBF& Catalogue::Slot(int slot) const {
    if (slot < 1 || slot > kCatalogueSlots) throw std::out_of_range("catalogue slot " + std::to_string(slot));
    return Entries[static_cast<size_t>(slot)];
}

const char* const kDamagedUserCatalogueMessage =
    "ユーザーファイルの一覧（FileInfo/FileInfo_User.dat）が壊れていたため、ユーザー 1～18 の設定を初期状態"
    "（使わない、並び順は番号順）に戻しました。";

std::string DefaultUserTitle(int n) { return "ユーザー " + std::to_string(n); }

// Site blocks have no switch, order or pop-up lines; Loaded is set only once every block and the
// quote version have been read.
void ReadSiteCatalogue(const fs::path& file, SiteCatalogue& site) {
    LineReader r = LineReader::FromFile(file);
    site.ProductName = r.next();
    site.ReleaseNumber = r.nextInt();
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        TDBF& e = site.Entries[static_cast<size_t>(slot)];
        e = TDBF{};
        r.skip(2);
        e.Code = r.next();
        r.skip();
        e.Version = r.nextInt();
        r.skip();
        e.Title = r.next();
        for (auto& line : e.Reserved) line = r.next();
        r.skip();
        e.TangoTotal = r.nextInt();
        r.skip();
        e.DBTangoTotal = r.nextInt();
    }
    r.skip(2);  // "--------", "ENG_Quote_enc"
    site.QuoteVersion = r.nextInt();
    // An "Etymology_enc" pair may follow; its value is not used.
    site.Loaded = true;
}

void LoadSiteCatalogue(const StorePaths& paths, SiteCatalogue& site, SiteDownloader& downloader,
                       bool loadingPhase, Dialogs* dialogs) {
    const fs::path stored = paths.DataPath(kSiteCatalogueFile);
    if (!loadingPhase) {
        const fs::path temp = paths.DataPath(kDownloadTempFile);
        // Downloads land in a temporary file, so a failed download leaves the stored copy as it
        // was.
        if (downloader.Download(kSiteCatalogueServerPath, temp)) {
            std::error_code ec;
            fs::create_directories(stored.parent_path(), ec);
            // rename replaces the old copy in one step, so there is never a
            // moment without a site catalogue.
            fs::rename(temp, stored, ec);
            // If the rename fails the temporary file is removed and the old stored copy stays.
            if (ec) fs::remove(temp, ec);
        }
    }
    const auto copyBundled = [&] {
        // The start of studying never downloads, so a first run starts from
        // the copy of the site that ships in the program folder.
        std::error_code ec;
        const fs::path bundled = paths.Program.ReadPath(kBundledSiteCatalogue);
        if (!fs::is_regular_file(bundled, ec)) return false;
        auto bytes = ReadFileBytes(bundled);
        if (!bytes) return false;
        fs::create_directories(stored.parent_path(), ec);
        WriteFileAtomic(stored, *bytes);
        return true;
    };
    std::error_code ec;
    if (!fs::exists(stored, ec)) copyBundled();
    try {
        ReadSiteCatalogue(stored, site);
    } catch (DataFileError& e) {
        // The stored copy is only a download: the bundled one replaces a
        // damaged copy, and the next version check fetches a fresh one.
        if (e.kind() == DataFileError::Kind::Write) throw;
        const auto copy = KeepBrokenCopy(stored);
        if (fs::is_directory(stored, ec)) throw;
        if (!copyBundled()) throw;
        if (dialogs)
            dialogs->error(e.headline() + "\n付属の一覧から作り直しました。" + BrokenCopyNote(copy));
        // site is reset before the second read so nothing from the failed read remains; an error
        // in this read propagates.
        site = SiteCatalogue{};
        ReadSiteCatalogue(stored, site);
    }
}

// A missing titles file is created with default names, so later reads always find one.
void LoadUserTitles(const StorePaths& paths, Catalogue& c) {
    const fs::path file = paths.DataPath(kUserTitlesFile);
    if (fs::exists(file)) {
        readTitles(file, c);
        return;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    for (int n = 1; n <= kUserSlots; ++n) c.Slot(kMakerSlots + n).Title = DefaultUserTitle(n);
    SaveUserTitles(paths, c);
}

void SaveUserTitles(const StorePaths& paths, const Catalogue& c) {
    std::vector<std::string> lines;
    for (int n = 1; n <= kUserSlots; ++n) lines.push_back(c.Slot(kMakerSlots + n).Title);
    const fs::path file = paths.DataPath(kUserTitlesFile);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    WriteTextLines(file, lines);
}

namespace {

void readPcFile(const fs::path& pcFile, Catalogue& c) {
    LineReader r = LineReader::FromFile(pcFile);
    r.skip();
    c.ReleaseNumber = r.nextInt();
    r.skip();
    c.FileManager = r.next();
    for (int slot = 1; slot <= kMakerSlots; ++slot) readMakerBlock(r, c.Slot(slot));
    // Without a separator after the maker blocks both versions take 201; with one, only the
    // etymology version may be absent.
    if (r.next() != kSeparator) {
        c.QuoteVersion = 201;
        c.EtymologyVersion = 201;
    } else {
        r.skip();
        c.QuoteVersion = r.nextInt();
        if (!r.atEnd()) {
            r.skip();
            c.EtymologyVersion = r.nextInt();
        } else {
            c.EtymologyVersion = 201;
        }
    }
}

void readUserFile(const fs::path& userFile, Catalogue& c) {
    LineReader r = LineReader::FromFile(userFile);
    bool separatorTaken = false;
    for (int slot = kMakerSlots + 1; slot <= kCatalogueSlots; ++slot) {
        TDBF& e = c.Slot(slot);
        // The previous block may already have consumed this block's separator; then only the
        // "Code" line is skipped here.
        if (!separatorTaken) r.skip();
        r.skip();
        e.Code = r.next();
        // Without pop-up lines the line just read was the next block's separator.
        separatorTaken = !readSwitchesAndPopUp(r, e);
    }
}

// A user block read from junk (an empty file reads as empty lines) must not
// be taken: the file is rebuilt from the defaults instead. Every block
// this program writes says ON or OFF, and one switched on has a code and an
// order to study it by.
bool userEntriesPlausible(const Catalogue& c) {
    for (int slot = kMakerSlots + 1; slot <= kCatalogueSlots; ++slot) {
        const TDBF& e = c.Slot(slot);
        // Off blocks are accepted as they are; an on block needs a code and an Order that parses
        // as an integer.
        if (e.OnOff == "OFF") continue;
        if (e.OnOff != "ON" || e.Code.empty() || !TryParseInt(e.Order)) return false;
    }
    return true;
}

// What a maker entry takes over from the site: everything but the learner's
// switches, order and pop-up values.
void takeSiteFields(TDBF& e, const TDBF& s) {
    e.Code = s.Code;
    e.Version = s.Version;
    e.Title = s.Title;
    e.Reserved = s.Reserved;
    e.TangoTotal = s.TangoTotal;
    e.DBTangoTotal = s.DBTangoTotal;
}

void makerDefaults(const StorePaths& paths, const SiteCatalogue& site, Catalogue& c) {
    c.QuoteVersion = 201;
    c.EtymologyVersion = 201;
    c.FileManager = "ON";
    c.ReleaseNumber = site.ReleaseNumber;
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const TDBF& s = site.Entries[static_cast<size_t>(slot)];
        TDBF& e = c.Slot(slot);
        e = TDBF{};
        takeSiteFields(e, s);
        e.OnOff = "OFF";
        e.Order = std::to_string(slot);
        defaultPopUp(e);
    }
    // Only the site entry whose code equals the first line of kDefaultOnFile is switched on; an
    // empty file switches none on, and without the file "TT" is used.
    std::string defaultOn = "TT";
    const fs::path defaultOnFile = paths.Program.ReadPath(kDefaultOnFile);
    if (fs::exists(defaultOnFile)) {
        const auto lines = ReadTextLines(defaultOnFile);
        defaultOn = lines.empty() ? std::string() : lines.front();
    }
    for (int slot = 1; slot <= kMakerSlots; ++slot)
        if (!defaultOn.empty() && site.Entries[static_cast<size_t>(slot)].Code == defaultOn)
            c.Slot(slot).OnOff = "ON";
}

void readTitles(const fs::path& file, Catalogue& c) {
    const auto lines = ReadTextLines(file);
    for (int n = 1; n <= kUserSlots; ++n) {
        // A short file keeps the default title for its missing lines rather
        // than leaving a file without a name.
        c.Slot(kMakerSlots + n).Title =
            static_cast<size_t>(n) <= lines.size() ? lines[static_cast<size_t>(n - 1)] : DefaultUserTitle(n);
    }
}

}  // namespace

void LoadCatalogue(const StorePaths& paths, const SiteCatalogue& site, Catalogue& c, Dialogs* dialogs) {
    const fs::path pcFile = paths.DataPath(kCataloguePcFile);
    std::error_code ec;
    if (fs::exists(pcFile, ec)) {
        try {
            readPcFile(pcFile, c);
        } catch (DataFileError& e) {
            // The learner's choices of files and order are in this file; the
            // way out is the first-run list, with the damaged file kept.
            if (!OfferReset(dialogs, e, kResetCatalogueWhat)) throw;
            KeepBrokenCopy(pcFile);
            makerDefaults(paths, site, c);
        }
    } else {
        makerDefaults(paths, site, c);
    }

    LoadUserTitles(paths, c);

    const fs::path userFile = paths.DataPath(kCatalogueUserFile);
    if (fs::exists(userFile, ec)) {
        bool damaged = false;
        try {
            readUserFile(userFile, c);
            damaged = !userEntriesPlausible(c);
        } catch (const DataFileError& e) {
            // Only format errors count as damage here; other kinds propagate.
            if (e.kind() != DataFileError::Kind::Format) throw;
            damaged = true;
        }
        if (damaged) {
            const auto copy = KeepBrokenCopy(userFile);
            for (int slot = kMakerSlots + 1; slot <= kCatalogueSlots; ++slot) defaultUserEntry(c.Slot(slot), slot);
            if (dialogs) dialogs->error(std::string(kDamagedUserCatalogueMessage) + BrokenCopyNote(copy));
        }
    } else {
        for (int slot = kMakerSlots + 1; slot <= kCatalogueSlots; ++slot) defaultUserEntry(c.Slot(slot), slot);
    }

    // Both catalogue files are rewritten on every load, so a file read in the layout without
    // pop-up lines is written back with them.
    SaveCatalogue(paths, c);
}

// Reads the three files without repairing anything: false when any is missing, while parse errors
// propagate.
bool ReadCatalogueFiles(const StorePaths& paths, Catalogue& c) {
    const fs::path pcFile = paths.DataPath(kCataloguePcFile);
    const fs::path userFile = paths.DataPath(kCatalogueUserFile);
    const fs::path titles = paths.DataPath(kUserTitlesFile);
    std::error_code ec;
    if (!fs::exists(pcFile, ec) || !fs::exists(userFile, ec) || !fs::exists(titles, ec)) return false;
    readPcFile(pcFile, c);
    readUserFile(userFile, c);
    readTitles(titles, c);
    return true;
}

void SaveCatalogue(const StorePaths& paths, const Catalogue& c) {
    // Every maker block is written with its pop-up lines, in the order readMakerBlock expects.
    std::vector<std::string> pc{"Veltara", std::to_string(c.ReleaseNumber), "FileManager", c.FileManager};
    pc.reserve(790);
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const TDBF& e = c.Slot(slot);
        pc.insert(pc.end(), {kSeparator, "Code", e.Code, "Version", std::to_string(e.Version), "OnOff", e.OnOff,
                             "Order", e.Order, "PopUp", e.PopUp, "PopUpDate", e.PopUpDate, "PopUpWN",
                             std::to_string(e.PopUpWN), "Title", e.Title});
        pc.insert(pc.end(), e.Reserved.begin(), e.Reserved.end());
        pc.insert(pc.end(), {"TangoTotal", std::to_string(e.TangoTotal), "DBTangoTotal",
                             std::to_string(e.DBTangoTotal)});
    }
    pc.insert(pc.end(), {kSeparator, "ENG_Quote_enc", std::to_string(c.QuoteVersion), "Etymology_enc",
                         std::to_string(c.EtymologyVersion)});

    std::vector<std::string> user;
    for (int slot = kMakerSlots + 1; slot <= kCatalogueSlots; ++slot) {
        const TDBF& e = c.Slot(slot);
        user.insert(user.end(), {kSeparator, "Code", e.Code, "OnOff", e.OnOff, "Order", e.Order, "PopUp", e.PopUp,
                                 "PopUpDate", e.PopUpDate, "PopUpWN", std::to_string(e.PopUpWN)});
    }
    const fs::path pcFile = paths.DataPath(kCataloguePcFile);
    std::error_code ec;
    fs::create_directories(pcFile.parent_path(), ec);
    WriteTextLines(pcFile, pc);
    WriteTextLines(paths.DataPath(kCatalogueUserFile), user);
}

void MergeSiteCatalogue(Catalogue& c, const SiteCatalogue& site, bool full) {
    if (!full) {
        // A normal merge runs only when the site's release is newer and records it; a full merge
        // always runs and leaves ReleaseNumber alone.
        if (site.ReleaseNumber <= c.ReleaseNumber) return;
        c.ReleaseNumber = site.ReleaseNumber;
    }
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const TDBF& s = site.Entries[static_cast<size_t>(slot)];
        TDBF& e = c.Slot(slot);
        // Only slots with no version here that the site now publishes take the site's fields;
        // other entries keep theirs.
        if (s.Version > 0 && e.Version == 0) {
            takeSiteFields(e, s);
            // A full merge also switches the slot off and orders it by slot number; the pop-up
            // values stay.
            if (full) {
                e.OnOff = "OFF";
                e.Order = std::to_string(slot);
            }
        }
    }
}

StudyQueue BuildStudyQueue(const Catalogue& c, const Date& today, int dayOffset) {
    std::array<int, kCatalogueSlots + 1> key{};
    // Dates compare as serial day numbers; a positive dayOffset makes files due that many days
    // early.
    const int64_t now = DateToSerial(today) + dayOffset;
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const TDBF& e = c.Slot(slot);
        if (e.OnOff != "ON") continue;
        if (!e.PopUpDate.empty()) {
            // An unreadable date counts as "now": the file stays studiable
            // instead of stopping the program at every start.
            auto due = dueDateOf(e.PopUpDate);
            // A readable due date later than now leaves the file out.
            if (due && DateToSerial(*due) > now) continue;
        }
        // The order becomes the sort key; a key of 0 or less keeps the slot out of the queue.
        key[static_cast<size_t>(slot)] =
            ParseStrictInt(e.Order, slot <= kMakerSlots ? kCataloguePcFile : kCatalogueUserFile, 0);
    }
    StudyQueue queue;
    // A selection sort: each pass picks the smallest positive key, the lower slot winning ties
    // because the comparison is strict. Keys 3, 1, 1 in slots 1, 2, 5 give slots 2, 5, 1. A picked
    // key is set to 0 so it is not chosen again.
    while (true) {
        int best = 0;
        for (int slot = 1; slot <= kCatalogueSlots; ++slot)
            if (key[static_cast<size_t>(slot)] > 0 &&
                (best == 0 || key[static_cast<size_t>(slot)] < key[static_cast<size_t>(best)]))
                best = slot;
        if (best == 0) break;
        queue.Codes.push_back(c.Slot(best).Code);
        key[static_cast<size_t>(best)] = 0;
    }
    return queue;
}

// The first code is taken but only removed when remove is true; on an empty queue current is left
// unchanged.
bool NextQueuedFile(StudyQueue& queue, CurrentFile& current, bool remove) {
    if (queue.Codes.empty()) return false;
    current.Code = queue.Codes.front();
    current.Slot = CodeToSlot(current.Code);
    if (remove) queue.Codes.erase(queue.Codes.begin());
    return true;
}

// A user slot maps to word_user/User_<n>.xls in the data folder, with n counted from 1 after the
// maker slots; maker slots read resource/<code>_enc.dat from the program folder.
fs::path LearningFilePath(const StorePaths& paths, int slot) {
    if (IsUserSlot(slot)) return paths.DataPath("word_user/User_" + std::to_string(slot - kMakerSlots) + ".xls");
    return paths.Program.ReadPath("resource/" + SlotToCode(slot) + "_enc.dat");
}

std::string FileModifiedText(const fs::path& file) {
    struct stat st{};
    // Anything but a regular file, or a time that cannot be converted, gives kZeroDate.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kZeroDate;
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    if (!::localtime_r(&t, &tm)) return kZeroDate;
    const DateTime dt{{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
    std::string text = FormatDatePadded(dt.date);
    // A time of exactly midnight is written as the date alone.
    if (dt.hour != 0 || dt.minute != 0 || dt.second != 0) text += " " + FormatLongTime(dt);
    return text;
}

void SaveModifiedDates(const StorePaths& paths) {
    std::vector<std::string> lines;
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        // Slots without a code name "NIL" files that never exist.
        lines.push_back(FileModifiedText(LearningFilePath(paths, slot)));
    }
    const fs::path file = paths.DataPath(kModifiedDatesFile);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    WriteTextLines(file, lines);
}

bool UserFileChanged(const StorePaths& paths, int slot, const fs::path& file) {
    const fs::path stored = paths.DataPath(kModifiedDatesFile);
    // The first check stores the dates as they are now, so an existing file then compares as
    // unchanged.
    if (!fs::exists(stored)) SaveModifiedDates(paths);
    return UserFileChangedLookOnly(paths, slot, file);
}

bool UserFileChangedLookOnly(const StorePaths& paths, int slot, const fs::path& file) {
    const fs::path stored = paths.DataPath(kModifiedDatesFile);
    // A missing learning file counts as changed; a missing dates file as unchanged.
    if (!fs::exists(file)) return true;
    if (!fs::exists(stored)) return false;
    auto lines = ReadTextLines(stored);
    if (lines.size() == 36) {
        // A release with fewer user files wrote 36 lines: 31 maker files and
        // five user files, which later releases keep in slots 45..49.
        for (int i = 37; i <= 44; ++i) lines.push_back(kZeroDate);
        for (int i = 32; i <= 36; ++i) lines.push_back(lines[static_cast<size_t>(i - 1)]);
    }
    // A slot past the stored lines counts as changed.
    if (slot < 1 || static_cast<size_t>(slot) > lines.size()) return true;
    return lines[static_cast<size_t>(slot - 1)] != FileModifiedText(file);
}

}  // namespace veltara
