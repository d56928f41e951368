#pragma once
// The fixed mapping between catalogue slots (1..49) and learning-file codes.
#include <string>
#include <string_view>

namespace veltara {

inline constexpr int kMakerSlots = 31;      // slots 1..31: maker learning files
inline constexpr int kUserSlots = 18;       // slots 32..49: user files U1..U18
inline constexpr int kCatalogueSlots = 49;
inline constexpr int kYetSlot = 99;          // the pseudo-code "YET"

// Slot of a code: 1..49 for the fixed codes, 99 for "YET", 0 for anything else.
int CodeToSlot(std::string_view code);
// Code of a slot: the fixed code, or "NIL" for a slot without one.
std::string SlotToCode(int slot);
// A slot above 31 is one of the user's own word files.
inline bool IsUserSlot(int slot) { return slot > kMakerSlots && slot <= kCatalogueSlots; }

}  // namespace veltara
