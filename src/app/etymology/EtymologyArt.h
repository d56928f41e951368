#pragma once
// The etymology window's pictures, drawn with QPainter once and cached: the
// Greek vase background ("EtymBG_Vase", 800 x 600) and the goddess in three
// variants ("Etym_Athena_Rich", "Etym_Athena_Simple", "Etym_Athena_SimpleWhite").
// A PNG of the same name in <program folder>/resource/art/ replaces a picture.
#include <QImage>
#include <QString>

namespace veltara::app {

class EtymologyArt {
public:
    static QImage picture(const QString& name, const QString& programFolder = QString());
    static QImage vaseBackground();
    enum class Athena { Rich, Simple, SimpleWhite };
    static QImage athena(Athena variant);
};

}  // namespace veltara::app
