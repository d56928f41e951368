/*
 * Supplies the etymology window's pictures by name: picture() first checks a cache keyed by the
 * lower-cased name, then tries a PNG in the program folder's resource/art, then paints one of the
 * built-in pictures with QPainter, and caches whatever it ends up with. The cached image is kept
 * even when it is null, which happens for an unknown name. vaseBackground() and athena() call
 * picture() without a folder, so they only ever get cached or painted images. Whichever call first
 * asks for a name fixes its image for the rest of the run. The painters share meander() for key
 * bands and amphora() for the vase outline.
 */
#include "app/etymology/EtymologyArt.h"

#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace veltara::app {

namespace {

// A band of the Greek key (meander) between y and y + h.
void meander(QPainter& p, qreal x0, qreal x1, qreal y, qreal h, const QColor& colour) {
    // The pen is h/7 wide and one unit u is h/5, so each key is 5u square and repeats every 6u,
    // leaving a 1u gap. For example h = 18 gives u = 3.6, keys 18 px wide every 21.6 px. The loop
    // stops once a whole key no longer fits before x1.
    QPen pen(colour, h / 7.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal u = h / 5.0;  // one unit of the key
    for (qreal x = x0; x + 5 * u <= x1; x += 6 * u) {
        QPainterPath k;
        // The path goes up the left side, across the top and down the right side to 4u. It then
        // turns back to 2u, climbs to 2u high and hooks in to 3u. A separate baseline from x to x
        // + 6u runs under it and joins each key to the next.
        k.moveTo(x, y + 5 * u);
        k.lineTo(x, y);
        k.lineTo(x + 5 * u, y);
        k.lineTo(x + 5 * u, y + 4 * u);
        k.lineTo(x + 2 * u, y + 4 * u);
        k.lineTo(x + 2 * u, y + 2 * u);
        k.lineTo(x + 3 * u, y + 2 * u);
        k.moveTo(x, y + 5 * u);
        k.lineTo(x + 6 * u, y + 5 * u);
        p.drawPath(k);
    }
}

// The outline of an amphora standing at (cx, bottom), height h.
QPainterPath amphora(qreal cx, qreal bottom, qreal h) {
    // The body is 0.42h wide at its belly scale. Its mouth spans ±0.22w at the top, the neck
    // pinches to about ±0.14w and the belly's control points swing out to ±0.6w. The foot spans
    // ±0.3w on the bottom line. The right side is drawn downwards and the left side upwards, so
    // the two sides mirror each other about cx.
    const qreal w = h * 0.42;
    QPainterPath v;
    const qreal top = bottom - h;
    v.moveTo(cx - w * 0.22, top);
    v.lineTo(cx + w * 0.22, top);
    v.cubicTo(cx + w * 0.16, top + h * 0.08, cx + w * 0.14, top + h * 0.16, cx + w * 0.2, top + h * 0.22);
    v.cubicTo(cx + w * 0.62, top + h * 0.32, cx + w * 0.6, top + h * 0.7, cx + w * 0.22, top + h * 0.88);
    v.lineTo(cx + w * 0.3, bottom);
    v.lineTo(cx - w * 0.3, bottom);
    v.lineTo(cx - w * 0.22, top + h * 0.88);
    v.cubicTo(cx - w * 0.6, top + h * 0.7, cx - w * 0.62, top + h * 0.32, cx - w * 0.2, top + h * 0.22);
    v.cubicTo(cx - w * 0.14, top + h * 0.16, cx - w * 0.16, top + h * 0.08, cx - w * 0.22, top);
    v.closeSubpath();
    return v;
}

QImage drawVase() {
    // The image is opaque RGB32 because it covers the whole 800 x 600 window. The radial ground
    // fills every pixel before anything else is drawn.
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ground(QPointF(360, 260), 620);
    ground.setColorAt(0, QColor(0xF3, 0xE2, 0xC6));
    ground.setColorAt(0.7, QColor(0xE6, 0xC7, 0x9E));
    ground.setColorAt(1, QColor(0xC9, 0x9B, 0x6C));
    p.fillRect(img.rect(), ground);

    // A large red-figure amphora behind the chart, faint enough to read over.
    const QPainterPath vase = amphora(640, 600, 560);
    QLinearGradient body(460, 0, 820, 0);
    body.setColorAt(0, QColor(0xB8, 0x6A, 0x3E, 70));
    body.setColorAt(0.5, QColor(0xA0, 0x55, 0x30, 95));
    body.setColorAt(1, QColor(0x7A, 0x3E, 0x22, 80));
    p.setPen(QPen(QColor(0x5A, 0x32, 0x24, 90), 2));
    p.setBrush(body);
    p.drawPath(vase);
    // handles
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x5A, 0x32, 0x24, 80), 7, Qt::SolidLine, Qt::RoundCap));
    // Qt takes arc angles in sixteenths of a degree. Both handles span 150°: one starts at the top
    // (90°), the other at -60°.
    p.drawArc(QRectF(520, 90, 70, 110), 90 * 16, 150 * 16);
    p.drawArc(QRectF(690, 90, 70, 110), -60 * 16, 150 * 16);
    // bands on the vase
    p.save();
    p.setClipPath(vase);
    meander(p, 480, 800, 215, 18, QColor(0x4A, 0x2A, 0x1E, 90));
    meander(p, 480, 800, 505, 14, QColor(0x4A, 0x2A, 0x1E, 80));
    p.restore();

    // Greek key borders of the page.
    p.fillRect(QRect(0, 0, 800, 10), QColor(0x3E, 0x26, 0x1C));
    p.fillRect(QRect(0, 590, 800, 10), QColor(0x3E, 0x26, 0x1C));
    meander(p, 4, 796, 1.5, 7, QColor(0xE8, 0xC9, 0x9A));
    meander(p, 4, 796, 591.5, 7, QColor(0xE8, 0xC9, 0x9A));
    p.setPen(QPen(QColor(0x3E, 0x26, 0x1C, 150), 1));
    p.drawLine(0, 12, 800, 12);
    p.drawLine(0, 587, 800, 587);
    return img;
}

// The goddess in profile: crested helmet, robe, round shield and spear.
QImage drawAthena(EtymologyArt::Athena variant) {
    // Rich uses an unscaled 110 x 240 canvas. The other two variants use 140 x 210, scaled by 0.86
    // and shifted 30 px right. Each canvas is transparent and premultiplied, so only the figure
    // covers what lies beneath its label.
    const bool rich = variant == EtymologyArt::Athena::Rich;
    const bool white = variant == EtymologyArt::Athena::SimpleWhite;
    const QSize size = rich ? QSize(110, 240) : QSize(140, 210);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = rich ? 1.0 : 0.86;
    p.translate(rich ? 8 : 30, rich ? 4 : 6);
    p.scale(s, s);

    // SimpleWhite draws in grey ink. Only Rich gets fills (gold, robe colour, red crest); the
    // other variants draw outlines only, through NoBrush or a transparent robe.
    const QColor ink = white ? QColor(0x80, 0x80, 0x80) : QColor(0x3E, 0x26, 0x1C);
    const QColor gold(0xC8, 0x96, 0x3C);
    const QColor robe = rich ? QColor(0xF4, 0xE8, 0xD0) : Qt::transparent;
    p.setPen(QPen(ink, rich ? 1.8 : 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // spear
    p.drawLine(QPointF(80, 8), QPointF(80, 236));
    QPainterPath tip;
    tip.moveTo(80, 0);
    tip.lineTo(85, 16);
    tip.lineTo(75, 16);
    tip.closeSubpath();
    p.setBrush(rich ? gold : QBrush(Qt::NoBrush));
    p.drawPath(tip);

    // robe (peplos) with folds
    QPainterPath dress;
    dress.moveTo(36, 62);
    dress.cubicTo(22, 110, 14, 180, 10, 234);
    dress.lineTo(70, 234);
    dress.cubicTo(66, 180, 62, 110, 54, 62);
    dress.closeSubpath();
    p.setBrush(robe);
    p.drawPath(dress);
    // Four fold lines, each slanting 8 px from x + 8 at the waist to x at the hem.
    for (qreal x : {24.0, 34.0, 44.0, 56.0}) p.drawLine(QPointF(x + 8, 110), QPointF(x, 230));
    if (rich) {
        p.setPen(QPen(gold, 2));
        p.drawLine(QPointF(30, 100), QPointF(60, 100));  // girdle
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // arm to the spear
    p.drawLine(QPointF(52, 72), QPointF(78, 96));

    // head and helmet
    p.setBrush(rich ? QColor(0xF4, 0xE8, 0xD0) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(45, 46), 11, 13);
    QPainterPath helmet;
    helmet.moveTo(32, 44);
    helmet.cubicTo(32, 26, 58, 24, 58, 42);
    helmet.lineTo(50, 42);
    helmet.lineTo(50, 52);
    helmet.lineTo(36, 50);
    helmet.closeSubpath();
    p.setBrush(rich ? gold : QBrush(Qt::NoBrush));
    p.drawPath(helmet);
    // crest
    QPainterPath crest;
    crest.moveTo(34, 30);
    crest.cubicTo(30, 10, 56, 6, 64, 24);
    crest.cubicTo(54, 18, 44, 20, 40, 30);
    p.setBrush(rich ? QColor(0xA8, 0x3A, 0x2A) : QBrush(Qt::NoBrush));
    p.drawPath(crest);

    // shield with an owl's eyes
    p.setBrush(rich ? QColor(0xD8, 0xB0, 0x60) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(22, 140), 22, 22);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(22, 140), 15, 15);
    p.drawEllipse(QPointF(16, 137), 3.5, 3.5);
    p.drawEllipse(QPointF(28, 137), 3.5, 3.5);
    p.drawLine(QPointF(22, 141), QPointF(22, 147));
    return img;
}

}  // namespace

// No folder is passed, so a PNG is used here only if an earlier picture() call with a folder has
// already cached it.
QImage EtymologyArt::vaseBackground() { return picture(QStringLiteral("EtymBG_Vase")); }

QImage EtymologyArt::athena(Athena variant) {
    switch (variant) {
        case Athena::Rich: return picture(QStringLiteral("Etym_Athena_Rich"));
        case Athena::Simple: return picture(QStringLiteral("Etym_Athena_Simple"));
        case Athena::SimpleWhite: return picture(QStringLiteral("Etym_Athena_SimpleWhite"));
    }
    // Reached only for a value outside the three enumerators; it returns a null image.
    return {};
}

QImage EtymologyArt::picture(const QString& name, const QString& programFolder) {
    static QHash<QString, QImage> cache;
    // Names match case-insensitively because both the cache key and the built-in comparisons use
    // the lower-cased name.
    const QString key = name.toLower();
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QImage img;
    if (!programFolder.isEmpty()) {
        const QString file = programFolder + QStringLiteral("resource/art/") + name + QStringLiteral(".png");
        // A missing or unreadable file leaves img null, which falls through to the painters below.
        if (QFile::exists(file)) img.load(file);
    }
    // A name that matches none of the four built-ins stays null, and that null image is cached and
    // returned as well.
    if (img.isNull()) {
        if (key == QStringLiteral("etymbg_vase")) img = drawVase();
        else if (key == QStringLiteral("etym_athena_rich")) img = drawAthena(Athena::Rich);
        else if (key == QStringLiteral("etym_athena_simple")) img = drawAthena(Athena::Simple);
        else if (key == QStringLiteral("etym_athena_simplewhite")) img = drawAthena(Athena::SimpleWhite);
    }
    cache.insert(key, img);
    return img;
}

}  // namespace veltara::app
