/*
 * Draws the Eos skin's colour shift from a chain of up to five draws on the random source, where
 * the first hit decides the result.
 */
#include "core/study/skin_shift.h"

#include "core/platform/random.h"

namespace veltara {

ColourShift EosColourShift(Random& r) {
    if (r.below(4) == 1) return {0, 0};
    if (r.below(2) == 1) return {140, 100};
    if (r.below(4) == 1) return {5, 100};
    if (r.below(4) == 1) return {98, -27};
    if (r.below(4) == 1) return {323, 60};
    return {-30, 0};
}

}  // namespace veltara
