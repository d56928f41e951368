#include "store/file_traits.h"

#include <array>

#include "store/file_codes.h"

namespace veltara {
namespace {

using K = QuestionKind;
using M = TypingRuleMenu;

struct Row {
    std::string_view code;
    FileTraits traits;
};

// slot, kind, user, phrase, width, reaction, quoteBound, toeic, menu, affix, quiet
constexpr std::array<Row, 13> kMakerRows{{
    {"ETB", {1, K::Unsupported, false, false, 209, 0, true, false, M::None, false, false}},
    {"ETE", {2, K::Unsupported, false, false, 209, 0, true, false, M::None, false, false}},
    {"ETU", {3, K::Unsupported, false, false, 209, 0, true, false, M::None, false, false}},
    {"EJU", {4, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"TT", {6, K::Word, false, false, 209, 2000, true, true, M::None, false, false}},
    {"TJ", {7, K::Phrase, false, true, 897, 3600, false, true, M::Phrase, false, false}},
    {"IT", {8, K::Italian, false, false, 897, 2000, false, false, M::Italian, true, true}},
    {"FT", {9, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"GT", {10, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"RT", {11, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"ST", {12, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"PT", {13, K::Unsupported, false, false, 209, 0, false, false, M::None, false, false}},
    {"DT", {27, K::Word, false, false, 209, 2000, true, false, M::None, false, false}},
}};
// DJ shares the phrase layout but has no typing-rule menu and no TOEIC estimate.
constexpr Row kDjRow{"DJ", {28, K::Phrase, false, true, 897, 3600, false, false, M::None, false, false}};
constexpr FileTraits kUserRow{0, K::User, true, false, 897, 2000, false, false, M::None, false, true};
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
        return kUserRows[static_cast<size_t>(CodeToSlot(code) - kMakerSlots - 1)];
    }
    return kUnknownRow;
}

FileTraits FileTraitsOfSlot(int slot) {
    FileTraits t = FileTraitsOf(SlotToCode(slot));
    t.slot = slot;
    return t;
}

}  // namespace veltara
