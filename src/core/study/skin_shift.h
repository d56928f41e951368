#pragma once
// The colour shift of the skin "Eos": a new random shift each time it is
// chosen (every other skin is drawn unshifted).
namespace veltara {

class Random;

// Hue offset in degrees and saturation change (-100..100) applied to a skin's
// base colours.
struct ColourShift {
    int hue = 0;
    int saturation = 0;
    friend bool operator==(const ColourShift&, const ColourShift&) = default;
};

// Draws Eos's shift: up to five draws, in this order, each ending the choice
// when it hits: below(4) == 1 no shift; below(2) == 1 (140, 100);
// below(4) == 1 (5, 100); below(4) == 1 (98, -27); below(4) == 1 (323, 60);
// otherwise (-30, 0).
ColourShift EosColourShift(Random& random);

}  // namespace veltara
