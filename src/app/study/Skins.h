#pragma once
// The nine skins of the study window. Each skin is a style sheet and palette
// built from a few base colours; the text and glimpse colours and the suffix of
// the forgetting-curve backgrounds are the ones the learners know from the
// original skins. "Eos" is drawn with a random colour shift each time it is
// chosen.
#include <QColor>
#include <QString>
#include <QStringList>

#include "core/study/skin_shift.h"

namespace veltara::app {

struct SkinInfo {
    const char* menuItem;     // objectName of the menu action, e.g. "smAthena"
    const char* name;         // stored skin name, e.g. "Athena"
    unsigned textColour;      // Windows colour value (0x00BBGGRR)
    unsigned glimpseColour;   // Windows colour value (0x00BBGGRR)
    const char* curveSuffix;  // "_A", "_B" or "_C"
    // Base colours of our own drawing of the skin (0xRRGGBB).
    unsigned window, panel, accent, frame;
};

using veltara::ColourShift;  // hue offset and saturation change (study/skin_shift.h)

class Skins {
public:
    static const SkinInfo* all();  // nine entries in menu order
    static int count() { return 9; }
    // nullptr for an unknown name.
    static const SkinInfo* find(const QString& name);
    // A Windows colour value (blue-green-red byte order) as a QColor.
    static QColor fromWindowsColour(unsigned bgr);
    static QColor shifted(unsigned rgb, ColourShift shift);
    // The whole style sheet of the study window (and its child windows) for a skin.
    static QString styleSheet(const SkinInfo& skin, ColourShift shift);
    // The curve colours of the learning panel (outer, centre) for the current and earlier entries.
    struct CurveColours {
        QColor currentOuter, currentCentre, earlierOuter, earlierCentre;
    };
    static CurveColours curveColours(const QString& skinName);
};

}  // namespace veltara::app
