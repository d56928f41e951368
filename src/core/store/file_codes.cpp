/*
 * Converts between learning-file codes and catalogue slots: a fixed table for the maker files, a
 * separate DJ entry, the pseudo-code YET, and U followed by a number for the user files.
 */
#include "core/store/file_codes.h"

#include <array>
#include <utility>

namespace veltara {
namespace {
constexpr std::array<std::pair<int, std::string_view>, 13> kMakerCodes{{
    {1, "ETB"}, {2, "ETE"}, {3, "ETU"}, {4, "EJU"}, {6, "TT"}, {7, "TJ"}, {8, "IT"},
    {9, "FT"}, {10, "GT"}, {11, "RT"}, {12, "ST"}, {13, "PT"}, {27, "DT"},
}};
// DJ shares the table but sits after DT.
constexpr std::pair<int, std::string_view> kDj{28, "DJ"};
}  // namespace

int CodeToSlot(std::string_view code) {
    for (const auto& [slot, c] : kMakerCodes)
        if (c == code) return slot;
    if (code == kDj.second) return kDj.first;
    if (code == "YET") return kYetSlot;
    // Accepts U plus one or two digits without a leading zero: "U7" gives 31 + 7 = 38 and "U18"
    // gives 49, while "U19", "U0" and "U01" give 0.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'U') {
        int n = 0;
        for (size_t i = 1; i < code.size(); ++i) {
            if (code[i] < '0' || code[i] > '9') return 0;
            n = n * 10 + (code[i] - '0');
        }
        if (code[1] == '0') return 0;  // "U01" is not a code
        if (n >= 1 && n <= kUserSlots) return kMakerSlots + n;
    }
    return 0;
}

std::string SlotToCode(int slot) {
    for (const auto& [s, c] : kMakerCodes)
        if (s == slot) return std::string(c);
    if (slot == kDj.first) return std::string(kDj.second);
    if (IsUserSlot(slot)) return "U" + std::to_string(slot - kMakerSlots);
    // Slots without a code (5, 14..26, 29..31) and 99 all give "NIL", so SlotToCode does not undo
    // CodeToSlot("YET").
    return "NIL";
}

}  // namespace veltara
