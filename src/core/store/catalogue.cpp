#include "store/catalogue.h"

#include <stdexcept>

namespace veltara {

TDBF& Catalogue::Slot(int slot) {
    if (slot < 1 || slot > kCatalogueSlots) throw std::out_of_range("catalogue slot " + std::to_string(slot));
    return Entries[static_cast<size_t>(slot)];
}

const TDBF& Catalogue::Slot(int slot) const {
    if (slot < 1 || slot > kCatalogueSlots) throw std::out_of_range("catalogue slot " + std::to_string(slot));
    return Entries[static_cast<size_t>(slot)];
}

}  // namespace veltara
