#pragma once
// The trainer's pictures, addressed by the names the windows use ("Aries",
// "Stage2_B", "Stage2_B_hint", "Signal_O", "G17", ...). A PNG of that name in
// resource/art/ of the program folder wins, so an artist can replace any
// picture; otherwise the picture is drawn here, once, and kept.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace veltara {
struct ForgettingCurveModel;
}

namespace veltara::app {

class Artwork {
public:
    // Folder searched for replacement pictures (resource/art of the program folder).
    static void setArtFolder(const QString& folder);
    // The picture of a name; a null pixmap for an unknown name.
    static QPixmap picture(const QString& name);
    // Level picture name by mastery level (0..12, 99); empty for any other level.
    static QString levelPictureName(int level);
    // Option button image 0..8: plain, right, wrong for options 1, 2, 3 (index = 3 * (option-1) + kind).
    static QPixmap optionImage(int index);
    // The program icon at several sizes.
    static QIcon programIcon();
    // A forgetting curve of the core on its background (stage picture + the
    // skin's suffix; fallback when that picture is missing).
    static QPixmap curvePicture(const ForgettingCurveModel& curve, const QString& suffix, bool withLines,
                                const QPixmap& fallback = {});

private:
    static QPixmap draw(const QString& name);
};

}  // namespace veltara::app
