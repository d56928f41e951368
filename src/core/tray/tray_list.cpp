/*
 * Reads the three catalogue files by line position into per-slot entries and turns them into the
 * reminder's list, balloon and tooltip texts. LoadTrayReminder chains TrayDataFolder,
 * ReadTrayCatalogue and BuildTrayReminder, and gives an empty reminder as soon as one step has
 * nothing. Files that are absent, not regular files, or whose reading throws DataFileError all
 * count as missing.
 */
#include "core/tray/tray_list.h"

#include <vector>

#include "core/store/catalogue.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEllipsis = "･･･";
constexpr int kPcHeaderLines = 4;
constexpr int kPcBlockLines = 25;
constexpr int kUserBlockLines = 13;
// After this many listed files, each further one is marked as overflow.
constexpr int kListedBeforeEllipsis = 5;

// Line n (1-based) of lines, empty past the end.
std::string lineAt(const std::vector<std::string>& lines, size_t n) {
    return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
}

std::optional<std::vector<std::string>> readLinesIfPresent(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    try {
        return ReadTextLines(file);
    } catch (const DataFileError&) {
        return std::nullopt;  // unreadable: the reminder stays silent
    }
}

}  // namespace

std::optional<TrayEntries> ReadTrayCatalogue(const fs::path& dataFolder) {
    const auto pc = readLinesIfPresent(dataFolder / kCataloguePcFile);
    if (!pc) return std::nullopt;
    const auto user = readLinesIfPresent(dataFolder / kCatalogueUserFile);
    if (!user) return std::nullopt;
    const auto titles = readLinesIfPresent(dataFolder / kUserTitlesFile);
    if (!titles) return std::nullopt;

    TrayEntries entries;
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const size_t base = static_cast<size_t>(kPcHeaderLines + (slot - 1) * kPcBlockLines);
        TrayEntry& e = entries[static_cast<size_t>(slot)];
        e.Code = lineAt(*pc, base + 3);
        e.OnOff = lineAt(*pc, base + 7);
        e.PopUp = lineAt(*pc, base + 11);
        e.PopUpDate = lineAt(*pc, base + 13);
        e.Title = lineAt(*pc, base + 17);
    }
    for (int n = 1; n <= kUserSlots; ++n) {
        const size_t base = static_cast<size_t>((n - 1) * kUserBlockLines);
        TrayEntry& e = entries[static_cast<size_t>(kMakerSlots + n)];
        e.Code = lineAt(*user, base + 3);
        e.OnOff = lineAt(*user, base + 5);
        e.PopUp = lineAt(*user, base + 9);
        e.PopUpDate = lineAt(*user, base + 11);
        e.Title = lineAt(*titles, static_cast<size_t>(n));
    }
    return entries;
}

TrayReminder BuildTrayReminder(const TrayEntries& entries, const Date& today) {
    TrayReminder r;
    const int64_t now = DateToSerial(today);
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        const TrayEntry& e = entries[static_cast<size_t>(slot)];
        if (e.OnOff != "ON" || e.PopUp != "ON" || e.PopUpDate.empty()) continue;
        // The trainer always writes a date, a space and a time. Anything else
        // has no date we could compare, so it is not reported.
        const size_t space = e.PopUpDate.find(' ');
        if (space == std::string::npos) continue;
        const std::string dateText = e.PopUpDate.substr(0, space);
        const auto date = ParseDateText(dateText);
        if (!date) continue;
        const int64_t due = DateToSerial(*date);

        ++r.Count;
        // A file due today or earlier is counted but never gets the overflow mark.
        if (due <= now) {
            r.AvailableNow = true;
            r.List += "・" + e.Title + "  【出題可能】\n";
            continue;
        }
        if (r.Count > kListedBeforeEllipsis) r.List += kEllipsis;
        r.List += "・" + e.Title;
        // due = today + 1 reads tomorrow, today + 2 the day after; later dates show the date text
        // as stored.
        if (due - 1 <= now)
            r.List += "  【明日】";
        else if (due - 2 <= now)
            r.List += "  【明後日】";
        else
            r.List += "  【" + dateText + "】";
        r.List += "\n";
    }

    // The balloon leaves out the first overflow mark; the tooltip is cut from
    // that same text.
    std::string text = r.List;
    if (r.AvailableNow) {
        // Only when something is due now is the first mark removed and a balloon made; the tooltip
        // below then searches this changed text, so it ends at what was the second mark.
        if (const size_t first = text.find(kEllipsis); first != std::string::npos)
            text.erase(first, std::string_view(kEllipsis).size());
        r.Balloon = text;
    }
    if (r.Count > 0) {
        if (const size_t first = text.find(kEllipsis); first != std::string::npos)
            r.ToolTip = text.substr(0, first + std::string_view(kEllipsis).size());
        else
            r.ToolTip = text.substr(0, text.size() - 1);  // without the final line break
    }
    return r;
}

TrayReminder LoadTrayReminder(const ProgramFolder& program, const Date& today) {
    const auto data = TrayDataFolder(program);
    if (!data) return {};
    const auto entries = ReadTrayCatalogue(*data);
    if (!entries) return {};
    return BuildTrayReminder(*entries, today);
}

}  // namespace veltara
