/*
 * Builds the study window's fonts from the application's font or from the installed font families,
 * each sized in pixels rather than points.
 */
#include "app/study/StudyFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace veltara::app {

QFont PixelFont(int px, bool bold) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QFont TitleFont(int px) {
    const QStringList families = QFontDatabase::families();
    QFont f;
    bool found = false;
    // The list is tried in order and the first family the font database reports as installed wins,
    // so an earlier entry always beats a later one.
    for (const char* name : {"Papyrus", "Cinzel Decorative", "Cinzel", "Uncial Antiqua", "Cormorant Garamond",
                             "Cormorant", "EB Garamond"}) {
        if (families.contains(QLatin1String(name))) {
            f = QFont(QLatin1String(name));
            found = true;
            break;
        }
    }
    // When none is installed, a serif italic with letter spacing widened to 108 percent stands in.
    if (!found) {
        f = QFont(QStringLiteral("DejaVu Serif"));
        f.setItalic(true);
        f.setLetterSpacing(QFont::PercentageSpacing, 108);
    }
    f.setPixelSize(px);
    return f;
}

}  // namespace veltara::app
