/*
 * Answers the file manager window's questions about catalogue slots: which can be used, the NW
 * mark, whether a check may be cleared, order swaps, statistics availability and maker captions.
 * SlotArray values are indexed by slot 1..kCatalogueSlots, index 0 unused. The functions keep no
 * state of their own; ApplyOrderChange writes back into the caller's values and oldOrder so
 * successive arrow clicks chain.
 */
#include "core/files/file_manager_rules.h"

#include <algorithm>
#include <system_error>

#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {

namespace fs = std::filesystem;

bool SlotSelectable(const Catalogue& catalogue, int slot) {
    if (IsUserSlot(slot)) return true;
    // A maker slot needs to lie in 1..kMakerSlots and have a published version; slot 0 or
    // out-of-range numbers are never selectable.
    return slot >= 1 && slot <= kMakerSlots && catalogue.Slot(slot).Version != 0;
}

bool ShowsNoQuestionsMark(bool checked, const TDBF& entry, const Date& today) {
    // An unchecked slot, an empty date or an unreadable one shows no mark.
    if (!checked || entry.PopUpDate.empty()) return false;
    const auto due = ParseDateText(entry.PopUpDate);
    // Compares day serials: a due day equal to today gives no mark, tomorrow does.
    return due && DateToSerial(*due) > DateToSerial(today);
}

bool MayUncheck(const SlotArray<bool>& checked, int slot) {
    // slot's own check is ignored, so when it is the only checked slot the answer is false and one
    // file stays selected.
    for (int s = 1; s <= kCatalogueSlots; ++s)
        if (s != slot && checked[static_cast<size_t>(s)]) return true;
    return false;
}

int ApplyOrderChange(SlotArray<int>& values, int slot, int& oldOrder) {
    const auto at = [&](int s) -> int& { return values[static_cast<size_t>(s)]; };
    int largest = 0;
    for (int s = 1; s <= kCatalogueSlots; ++s)
        if (s != slot) largest = std::max(largest, at(s));
    // E.g. the others' largest is 5 and slot is raised to 9: it becomes 6, which no other slot
    // holds, so nothing is swapped.
    if (at(slot) > largest) at(slot) = largest + 1;
    int swapped = 0;
    // Order 0 never swaps. Only the first other slot with the same number trades: slot 3 moved
    // from 4 to 5 while slot 7 holds 5 leaves slot 7 at 4, returns 7 and sets oldOrder to 5.
    if (at(slot) != 0) {
        for (int s = 1; s <= kCatalogueSlots; ++s) {
            if (s != slot && at(s) == at(slot)) {
                at(s) = oldOrder;
                swapped = s;
                break;
            }
        }
    }
    oldOrder = at(slot);
    return swapped;
}

SlotArray<int> OrderNumbers(const Catalogue& catalogue) {
    SlotArray<int> values{};
    for (int s = 1; s <= kCatalogueSlots; ++s)
        values[static_cast<size_t>(s)] = TryParseInt(catalogue.Slot(s).Order).value_or(0);
    return values;
}

StatisticsAvailability StatisticsFor(const StorePaths& paths, int slot, bool spreadsheetInstalled) {
    std::error_code ec;
    if (IsUserSlot(slot)) {
        // For user slots the spreadsheet check comes before the file on disk is looked at.
        if (!spreadsheetInstalled) return StatisticsAvailability::NeedsSpreadsheet;
        return fs::exists(LearningFilePath(paths, slot), ec) ? StatisticsAvailability::Available
                                                             : StatisticsAvailability::NotStudied;
    }
    // Maker slots out of range or with the code "NIL" count as not studied without touching the
    // disk.
    if (slot < 1 || slot > kMakerSlots || SlotToCode(slot) == "NIL") return StatisticsAvailability::NotStudied;
    return fs::exists(LearningFilePath(paths, slot), ec) ? StatisticsAvailability::Available
                                                         : StatisticsAvailability::NotStudied;
}

namespace {

// The language or subject of each maker file code.
std::string subjectOf(const std::string& code) {
    struct Row {
        const char* code;
        const char* subject;
    };
    static const Row rows[] = {
        {"ETB", "英単語 基礎"},      {"ETE", "英単語 標準"},      {"ETU", "英単語 上級"},
        {"EJU", "英熟語 上級"},      {"TT", "英単語"},            {"TJ", "英熟語"},
        {"IT", "イタリア語単語"},    {"FT", "フランス語単語"},    {"GT", "ドイツ語単語"},
        {"RT", "ロシア語単語"},      {"ST", "スペイン語単語"},    {"PT", "ポルトガル語単語"},
        {"DT", "英単語 発展"},       {"DJ", "英熟語 発展"},
    };
    // A code missing from the table gives an empty subject, which MakerSlotCaption shows as "－".
    for (const Row& r : rows)
        if (code == r.code) return r.subject;
    return {};
}

}  // namespace

std::string MakerSlotCaption(int slot, const TDBF& entry) {
    const std::string subject = subjectOf(SlotToCode(slot));
    if (subject.empty()) return "－";
    // A total of 0 or below leaves the number off, e.g. "英単語" instead of "英単語 0".
    if (entry.TangoTotal > 0) return subject + " " + std::to_string(entry.TangoTotal);
    return subject;
}

fs::path FileManagerDownloadTemp(const StorePaths& paths) { return paths.DataPath(kDownloadTempFile); }

std::string LearningFileServerPath(const std::string& code) { return "/Programs/" + code + "_enc.dat"; }

}  // namespace veltara
