#pragma once
// The pictures of the star map, drawn by us: ten conspicuous stars (glowing
// cores with spikes and halos of their own colours) and seven galaxies
// (spiral, barred, elliptical, ...), all on transparent ground. A PNG named
// "Zurire_sp<n>" or "Zurire_gal<n>" in resource/art replaces a picture (see
// Artwork). composeSky paints a whole sky with its pictures into one image.
#include <QImage>
#include <QPixmap>

#include "core/progress/star_map.h"

namespace veltara::app {

class ZurireArt {
public:
    static QPixmap star(int index);    // 0..9
    static QPixmap galaxy(int index);  // 0..6, 256 x 256
    // The sky's pixels alone (1024 x 768).
    static QImage skyImage(const SkyModel& sky);
    // The sky with its visible conspicuous stars and galaxy on it.
    static QImage composeSky(const SkyModel& sky);

    static QImage drawStar(int index);
    static QImage drawGalaxy(int index);
};

}  // namespace veltara::app
