/*
 * Holds the per-file trait table and answers lookups by code or by slot. Maker codes are matched
 * against a constant table and DJ against its own row. User codes go through CodeToSlot into rows
 * built once on first use, and anything else falls to a default row. Every reference FileTraitsOf
 * returns points at static storage that lives for the whole run. FlagImageIndex and
 * FileOfFlagImage map between slots and flag pictures.
 */
#include "core/store/file_traits.h"

#include <array>

#include "core/store/file_codes.h"

namespace veltara {
namespace {

using K = QuestionKind;

struct Row {
    std::string_view code;
    FileTraits traits;
};

// slot, kind, user, phrase, width, reaction, quoteBound, toeic, phrase menu, affix, quiet
constexpr std::array<Row, 13> kMakerRows{{
    {"ETB", {1, K::Unsupported, false, false, 209, 0, true, false, false, false, false}},
    {"ETE", {2, K::Unsupported, false, false, 209, 0, true, false, false, false, false}},
    {"ETU", {3, K::Unsupported, false, false, 209, 0, true, false, false, false, false}},
    {"EJU", {4, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"TT", {6, K::Word, false, false, 209, 2000, true, true, false, false, false}},
    {"TJ", {7, K::Phrase, false, true, 897, 3600, false, true, true, false, false}},
    {"IT", {8, K::Italian, false, false, 897, 2000, false, false, false, true, true}},
    {"FT", {9, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"GT", {10, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"RT", {11, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"ST", {12, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"PT", {13, K::Unsupported, false, false, 209, 0, false, false, false, false, false}},
    {"DT", {27, K::Word, false, false, 209, 2000, true, false, false, false, false}},
}};
// DJ shares the phrase layout but has no typing-rule menu of its own and no TOEIC estimate.
constexpr Row kDjRow{"DJ", {28, K::Phrase, false, true, 897, 3600, false, false, false, false, false}};
// Template for U1..U18: its slot 0 is replaced by each user slot's own number when the rows are
// built.
constexpr FileTraits kUserRow{0, K::User, true, false, 897, 2000, false, false, false, false, true};
// Value-initialized: slot 0, kind Unsupported and reaction delay 0, so an unknown code cannot be
// studied.
constexpr FileTraits kUnknownRow{};

}  // namespace

const FileTraits& FileTraitsOf(std::string_view code) {
    for (const Row& r : kMakerRows)
        if (r.code == code) return r.traits;
    if (code == kDjRow.code) return kDjRow.traits;
    if (IsUserSlot(CodeToSlot(code))) {
        // One row per user slot, so each carries its own number.
        static const std::array<FileTraits, kUserSlots> kUserRows = [] {
            std::array<FileTraits, kUserSlots> rows{};
            for (int i = 0; i < kUserSlots; ++i) {
                rows[static_cast<size_t>(i)] = kUserRow;
                rows[static_cast<size_t>(i)].slot = kMakerSlots + 1 + i;
            }
            return rows;
        }();
        // "U3" gives slot 34 and index 34 - 31 - 1 = 2, whose slot was set to 31 + 1 + 2 = 34 when
        // the rows were built.
        return kUserRows[static_cast<size_t>(CodeToSlot(code) - kMakerSlots - 1)];
    }
    return kUnknownRow;
}

// The copy carries the requested slot even when the code lookup fails: slot 5 has the code "NIL",
// gets the unknown row, and comes back with slot 5.
FileTraits FileTraitsOfSlot(int slot) {
    FileTraits t = FileTraitsOf(SlotToCode(slot));
    t.slot = slot;
    return t;
}

// Reverses FlagImageIndex for slots 8..13, so 11 gives flag 7 and flag 7 gives 11 again; flag 2,
// shared by eight slots, maps back to 6 only.
int FileOfFlagImage(int flagImage) {
    switch (flagImage) {
        case 2: return 6;
        case 3: return 8;
        case 4: return 9;
        case 5: return 10;
        case 6: return 12;
        case 7: return 11;
        case 8: return 13;
        default: return 0;
    }
}

int FlagImageIndex(int slot) {
    switch (slot) {
        case 1: case 2: case 3: case 4: case 6: case 7: case 27: case 28: return 2;
        case 8: return 3;
        case 9: return 4;
        case 10: return 5;
        case 11: return 7;
        case 12: return 6;
        case 13: return 8;
        default: return 0;
    }
}

}  // namespace veltara
