/*
 * Supplies the program's pictures by name. A PNG of that name in the art folder wins; otherwise
 * draw() paints one in code, chosen by the name's pattern. Every result, including a null pixmap
 * for an unknown name, is kept in a process-wide hash, so each name is loaded or painted once
 * until setArtFolder changes the folder and empties the hash. The painters cover the level
 * constellations, the forgetting-curve backgrounds, signals, option buttons, the weekly thumbnail,
 * the title sky and the tab dots. curvePicture takes a background from picture() and lays the
 * core's curve lines over a copy of it.
 */
#include "app/study/Artwork.h"

#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

#include "core/info/gallery_art.h"
#include "core/info/weekly_gallery.h"
#include "app/study/Skins.h"
#include "core/study/learning_panel.h"

namespace veltara::app {

namespace {

// Empty until setArtFolder is called; while it is empty every picture is painted in code.
QString& artFolder() {
    static QString folder;
    return folder;
}

// Keyed by the full name, suffix included, so for example "Stage2_A" and "Stage2_C" are cached
// separately.
QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> c;
    return c;
}

struct Star {
    double x, y, mag;  // position in 0..1, brightness 1 (bright) .. 3 (faint)
};
// Each pair in lines indexes into this figure's stars, so both values must stay below
// stars.size().
struct Figure {
    const char* name;
    std::vector<Star> stars;
    std::vector<std::pair<int, int>> lines;
};

// Star patterns after the real constellations, simplified to their best-known stars.
const std::vector<Figure>& figures() {
    // The names here must match the strings levelPictureName returns, because a figure is found by
    // that exact string.
    static const std::vector<Figure> f = {
        {"BigDipper",
         {{0.14, 0.30, 1}, {0.17, 0.55, 1}, {0.42, 0.62, 2}, {0.46, 0.38, 2}, {0.62, 0.33, 1}, {0.76, 0.27, 1}, {0.92, 0.44, 1}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {5, 6}}},
        {"Aries", {{0.12, 0.62, 2}, {0.52, 0.36, 1}, {0.74, 0.40, 1}, {0.86, 0.55, 3}}, {{0, 1}, {1, 2}, {2, 3}}},
        {"Taurus",
         {{0.10, 0.18, 2}, {0.22, 0.42, 2}, {0.44, 0.46, 2}, {0.54, 0.58, 1}, {0.60, 0.50, 2}, {0.53, 0.40, 3},
          {0.88, 0.78, 3}, {0.83, 0.22, 3}},
         {{0, 2}, {1, 5}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {3, 6}, {4, 7}}},
        {"Gemini",
         {{0.24, 0.14, 1}, {0.48, 0.16, 1}, {0.28, 0.45, 2}, {0.52, 0.46, 2}, {0.20, 0.84, 2}, {0.36, 0.80, 3},
          {0.56, 0.82, 2}, {0.72, 0.74, 3}},
         {{0, 2}, {2, 4}, {2, 5}, {1, 3}, {3, 6}, {3, 7}, {2, 3}}},
        {"Cancer", {{0.50, 0.48, 2}, {0.46, 0.14, 2}, {0.20, 0.86, 2}, {0.80, 0.84, 2}, {0.56, 0.56, 3}},
         {{0, 1}, {0, 4}, {4, 2}, {4, 3}}},
        {"Leo",
         {{0.24, 0.72, 1}, {0.24, 0.52, 2}, {0.30, 0.34, 2}, {0.44, 0.28, 2}, {0.52, 0.42, 2}, {0.76, 0.46, 2},
          {0.92, 0.66, 1}, {0.72, 0.66, 2}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}}},
        {"Virgo",
         {{0.56, 0.86, 1}, {0.48, 0.60, 2}, {0.36, 0.46, 2}, {0.18, 0.40, 3}, {0.54, 0.36, 2}, {0.70, 0.20, 2},
          {0.78, 0.58, 3}, {0.90, 0.72, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {4, 5}, {1, 6}, {6, 7}}},
        {"Libra", {{0.30, 0.30, 1}, {0.62, 0.18, 1}, {0.78, 0.54, 2}, {0.36, 0.64, 2}, {0.30, 0.86, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}}},
        {"Scorpio",
         {{0.10, 0.16, 2}, {0.14, 0.32, 2}, {0.28, 0.36, 1}, {0.38, 0.46, 2}, {0.46, 0.62, 2}, {0.52, 0.80, 2},
          {0.68, 0.88, 2}, {0.84, 0.82, 2}, {0.90, 0.66, 1}},
         {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
        {"Sagittarius",
         {{0.18, 0.52, 2}, {0.34, 0.34, 2}, {0.54, 0.30, 1}, {0.70, 0.44, 2}, {0.72, 0.70, 1}, {0.46, 0.76, 1},
          {0.26, 0.70, 2}, {0.88, 0.30, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {2, 5}, {3, 7}}},
        {"Capricorn",
         {{0.10, 0.26, 2}, {0.20, 0.40, 2}, {0.42, 0.76, 2}, {0.56, 0.80, 3}, {0.90, 0.34, 1}, {0.64, 0.42, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}},
        {"Aquarius",
         {{0.88, 0.20, 2}, {0.70, 0.30, 1}, {0.52, 0.26, 2}, {0.40, 0.40, 2}, {0.30, 0.56, 3}, {0.18, 0.70, 3},
          {0.40, 0.74, 3}, {0.60, 0.86, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {4, 6}, {6, 7}}},
        {"Pisces",
         {{0.84, 0.14, 3}, {0.76, 0.24, 2}, {0.70, 0.44, 3}, {0.54, 0.86, 1}, {0.36, 0.72, 3}, {0.22, 0.64, 2},
          {0.12, 0.56, 3}, {0.16, 0.74, 3}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 5}}},
        {"SouthernCross", {{0.50, 0.10, 1}, {0.50, 0.90, 1}, {0.22, 0.46, 1}, {0.80, 0.40, 2}, {0.63, 0.60, 3}},
         {{0, 1}, {2, 3}}},
    };
    return f;
}

// Linear search by exact name. It returns null when nothing matches, which lets draw() move on to
// its other patterns.
const Figure* findFigure(const QString& name) {
    for (const auto& f : figures())
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

QPixmap drawConstellation(const Figure& fig, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sky(size * 0.35, size * 0.3, size * 0.9);
    // SouthernCross, the level-99 picture, gets a purple sky instead of the blue one.
    const bool excluded = QLatin1String(fig.name) == QLatin1String("SouthernCross");
    sky.setColorAt(0, excluded ? QColor(70, 40, 60) : QColor(40, 62, 120));
    sky.setColorAt(1, excluded ? QColor(24, 10, 22) : QColor(8, 14, 40));
    p.setBrush(sky);
    // The frame's pen width grows with size but never drops below 1 pixel.
    p.setPen(QPen(QColor(200, 190, 140), std::max(1.0, size / 36.0)));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    const double m = size * 0.12, w = size - 2 * m;
    p.setPen(QPen(QColor(160, 190, 240, 200), std::max(0.9, size / 36.0)));
    // Lines are drawn first and stars after, so each star's glow covers the line ends that meet
    // it.
    for (auto [a, b] : fig.lines)
        p.drawLine(QPointF(m + fig.stars[a].x * w, m + fig.stars[a].y * w),
                   QPointF(m + fig.stars[b].x * w, m + fig.stars[b].y * w));
    p.setPen(Qt::NoPen);
    for (const auto& s : fig.stars) {
        // Brighter stars (lower mag) get larger discs. At size 32, mag 1 gives r ≈ 1.78 and mag 3
        // gives r ≈ 0.89; each is drawn as a glow of radius 1.6 r.
        const double r = size / 72.0 * (4.0 - s.mag) + 0.45;
        QPointF c(m + s.x * w, m + s.y * w);
        QRadialGradient g(c, r * 1.6);
        g.setColorAt(0, QColor(255, 252, 230));
        g.setColorAt(0.55, QColor(255, 244, 190, 230));
        g.setColorAt(1, QColor(255, 240, 180, 0));
        p.setBrush(g);
        p.drawEllipse(c, r * 1.6, r * 1.6);
    }
    return pm;
}

struct CurveTheme {
    QColor top, bottom, grid, axis, text, accent;
};
// "_A" and "_C" each have their own palette; any other suffix, including none, gets the third.
CurveTheme themeFor(const QString& suffix) {
    if (suffix == QLatin1String("_A"))
        return {QColor(250, 248, 252), QColor(236, 232, 242), QColor(218, 212, 228), QColor(120, 104, 140),
                QColor(96, 84, 112), QColor(200, 120, 140)};
    if (suffix == QLatin1String("_C"))
        return {QColor(248, 249, 250), QColor(228, 231, 235), QColor(210, 214, 220), QColor(92, 100, 112),
                QColor(70, 76, 86), QColor(196, 110, 96)};
    return {QColor(246, 251, 253), QColor(226, 238, 244), QColor(205, 222, 232), QColor(70, 110, 140),
            QColor(56, 86, 110), QColor(210, 120, 80)};
}

// Background of the forgetting curve: origin (73, 48), grid to x 772 and y 147.
QPixmap drawCurveBackground(int stage, const QString& suffix, bool hint) {
    // The pixmap is not filled first, because the gradient covers every pixel.
    const CurveTheme t = themeFor(suffix);
    QPixmap pm(800, 175);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 175);
    bg.setColorAt(0, t.top);
    bg.setColorAt(1, t.bottom);
    p.fillRect(pm.rect(), bg);
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(11);
    p.setFont(f);
    const int ox = 73, oy = 48, right = 772, bottom = 147;
    // Stage 3 has no grid, axes or labels; it returns early with its title, arcs and caption.
    if (stage == 3) {
        QFont big = f;
        big.setPixelSize(30);
        big.setBold(true);
        p.setFont(big);
        p.setPen(t.grid.darker(115));
        p.drawText(QRect(0, 30, 800, 60), Qt::AlignCenter, QStringLiteral("Stage 3"));
        QPen pen(t.axis, 1.4);
        p.setPen(pen);
        // A calm line of widening arcs: a mastered word comes back only now and then.
        double x = 120;
        // The arc widths grow by 22 from 30 to 140 pixels, and each starts where the last ended,
        // so together they run from x 120 to 630. A span of 0 to 180*16 sixteenths of a degree
        // draws the upper half of each arc.
        for (int i = 0; i < 6; ++i) {
            double w = 30 + i * 22;
            p.drawArc(QRectF(x, 100, w, 40), 0, 180 * 16);
            x += w;
        }
        p.setFont(f);
        p.setPen(t.text);
        p.drawText(QRect(0, 146, 800, 20), Qt::AlignCenter, QStringLiteral("mastered  ·  long-interval review"));
        return pm;
    }
    // Plot area and grid.
    // The plot is plain white up to x 782: the window whitens the strip right
    // of the grid (771..782) after drawing the lines, where they may overrun,
    // and that strip has to read as the plot's own margin.
    p.fillRect(QRect(ox, oy, 783 - ox, bottom - oy), Qt::white);
    p.setPen(QPen(t.grid, 1));
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Vertical lines for i = 1..8 divide 73..710 into eighths with integer division: i = 1
        // gives x 152 and i = 8 gives 710. The horizontal lines run on to 772.
        int x = ox + (710 - ox) * i / steps + (i == steps ? 0 : 0);
        p.drawLine(x, oy, x, bottom);
    }
    for (int pc = 20; pc < 100; pc += 20) {
        // Rows for 20, 40, 60 and 80 % map 0 % to y 147 and 100 % to y 48. For example, 80 % gives
        // 48 + 99·20/100 = 67 after integer division.
        int y = oy + (bottom - oy) * (100 - pc) / 100;
        p.drawLine(ox, y, right, y);
    }
    // The 80 % retention line the review schedule aims to stay above.
    int y80 = oy + (bottom - oy) * 20 / 100;
    // y80 is the same row, 67, as the 80 % grid line, so the dashed accent line is drawn over it.
    p.setPen(QPen(t.accent, 1, Qt::DashLine));
    p.drawLine(ox, y80, right, y80);
    p.setPen(t.accent);
    p.drawText(QRect(right - 70, y80 - 15, 68, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("80 %"));
    // Axes.
    p.setPen(QPen(t.axis, 1.5));
    p.drawLine(ox, oy, ox, bottom);
    p.drawLine(ox, bottom, right, bottom);
    // The y labels sit right-aligned in boxes left of the axis, each box 14 pixels high and
    // centred on its row.
    p.setPen(t.text);
    p.drawText(QRect(4, oy - 7, 64, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("100 %"));
    p.drawText(QRect(4, y80 - 7 + (bottom - oy) * 20 / 100, 64, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("60 %"));
    p.drawText(QRect(4, bottom - 7, 64, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0 %"));
    // Stage 1 spans 1600 and stage 2 spans 800 over the same width, labelled in eighths: 0, 200 …
    // 1600, or 0, 100 … 800.
    const int span = stage == 1 ? 1600 : 800;
    for (int i = 0; i <= steps; ++i) {
        int x = ox + (710 - ox) * i / steps;
        p.drawText(QRect(x - 30, bottom + 3, 60, 14), Qt::AlignCenter, QString::number(span * i / steps));
    }
    // The unit label changes with the stage, matching each stage's span.
    p.drawText(QRect(right - 60, bottom + 3, 60, 14), Qt::AlignRight | Qt::AlignVCenter,
               stage == 1 ? QStringLiteral("問") : QStringLiteral("日"));
    QFont title = f;
    title.setPixelSize(13);
    title.setBold(true);
    p.setFont(title);
    p.setPen(t.axis);
    p.drawText(QRect(ox, 12, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               stage == 1 ? QStringLiteral("Stage 1   ·   Level 1 – 5") : QStringLiteral("Stage 2   ·   Level 6 – 12"));
    if (hint) {
        // The hint veils only the plot's interior in near-opaque white, so the axes stay visible;
        // the stage's explanation is written over the veil.
        p.fillRect(QRect(ox + 1, oy + 1, right - ox - 1, bottom - oy - 1), QColor(255, 255, 255, 225));
        QFont h = f;
        h.setPixelSize(14);
        p.setFont(h);
        p.setPen(t.text);
        const QString text =
            stage == 1 ? QStringLiteral("Stage 1 では、復習の間隔を「その語から何問後か」で決めます。\n"
                                        "正解するたびに間隔が延び、1600 問以内にレベル 6 に達すると Stage 2 へ進みます。")
                       : QStringLiteral("Stage 2 では、復習の間隔を日数で決めます。曲線が 80 % に下がる頃に再出題。\n"
                                        "800 日以内にレベル 10 に達すると Stage 3 へ進みます。");
        p.drawText(QRect(ox + 16, oy + 8, right - ox - 32, bottom - oy - 16), Qt::AlignCenter | Qt::TextWordWrap,
                   text);
    }
    return pm;
}

// Each signal is a 26-pixel disc with a lighter highlight towards the upper left, with its symbol
// drawn on top.
QPixmap drawSignal(const QString& name) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto disc = [&](QColor c) {
        QRadialGradient g(12, 10, 18);
        g.setColorAt(0, c.lighter(150));
        g.setColorAt(1, c);
        p.setBrush(g);
        p.setPen(QPen(c.darker(140), 1));
        p.drawEllipse(QRectF(3, 3, 26, 26));
    };
    if (name == QLatin1String("Signal_O")) {
        disc(QColor(52, 150, 90));
        p.setPen(QPen(Qt::white, 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(9, 9, 14, 14));
    } else if (name == QLatin1String("Signal_X")) {
        disc(QColor(196, 60, 60));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    } else if (name == QLatin1String("Signal_Q")) {
        disc(QColor(70, 110, 170));
        QFont f;
        f.setPixelSize(19);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        // Four start glyphs: a different small star figure each time a file waits for its first key.
        const int n = name.right(1).toInt();
        const QColor cols[] = {QColor(212, 160, 60), QColor(120, 150, 200), QColor(170, 120, 190), QColor(90, 170, 160)};
        disc(cols[(n + 3) % 4]);
        QPainterPath star;
        const int points = 4 + n;
        // The vertices alternate between an outer radius of 10.5 and an inner radius of 4.5 around
        // (16, 16). They start at the top (angle −π/2), with 2·points vertices in all.
        for (int i = 0; i < points * 2; ++i) {
            double r = (i % 2) ? 4.5 : 10.5;
            double a = M_PI * i / points - M_PI / 2;
            QPointF q(16 + r * std::cos(a), 16 + r * std::sin(a));
            if (i == 0)
                star.moveTo(q);
            else
                star.lineTo(q);
        }
        star.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPath(star);
    }
    return pm;
}

QPixmap drawOption(int index) {
    // Indices 0..8 give options 1..3, each in three kinds. For example, index 5 is option 2, kind
    // 2, a red button. Kind 0 is grey with dark text; kinds 1 and 2 have white text.
    const int option = index / 3 + 1, kind = index % 3;
    QPixmap pm(34, 31);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = kind == 0 ? QColor(130, 130, 140) : kind == 1 ? QColor(46, 150, 86) : QColor(200, 64, 64);
    QLinearGradient g(0, 0, 0, 31);
    g.setColorAt(0, base.lighter(kind == 0 ? 165 : 140));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(base.darker(130), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 31, 28), 6, 6);
    QFont f;
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kind == 0 ? QColor(60, 60, 70) : Qt::white);
    p.drawText(QRect(1, 1, 32, 29), Qt::AlignCenter, QString::number(option));
    return pm;
}

// The picture of the week: the gallery's own painting of that week, made
// small, so the large picture behind the click is the same scene.
QPixmap drawWeekly(int week) {
    const GalleryEntry entry = GalleryEntryOf(week);
    // Painted at a quarter of its size and cut to 4:3 around its middle.
    const int w = entry.width / 4, h = entry.height / 4;
    // The buffer holds packed RGB rows of w·3 bytes each; the same stride is passed to QImage.
    const std::vector<uint8_t> rgb = content::RenderGalleryPicture(week, w, h);
    // This QImage wraps rgb without copying it, so it is valid only while rgb lives; scaled()
    // makes an independent image before that ends.
    const QImage image(rgb.data(), w, h, w * 3, QImage::Format_RGB888);
    // Scaling by expanding covers at least 120 by 90, and the copy keeps the middle. For example,
    // a 120×100 result loses 5 rows at the top and 5 at the bottom.
    const QImage small = image.scaled(120, 90, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(small.copy((small.width() - 120) / 2, (small.height() - 90) / 2, 120, 90));
}

// The title screen: a night sky with a faint star field and the Big Dipper.
QPixmap drawTitleBackdrop() {
    // Not filled, because the sky gradient covers every pixel.
    QPixmap pm(1024, 784);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 784);
    sky.setColorAt(0, QColor(12, 20, 50));
    sky.setColorAt(0.6, QColor(34, 52, 104));
    sky.setColorAt(1, QColor(70, 82, 130));
    p.fillRect(pm.rect(), sky);
    // A fixed seed makes the star field the same on every run.
    QRandomGenerator rng(20240101);
    p.setPen(Qt::NoPen);
    // Draws 420 stars in the top 600 rows, with radii from 0.3 to 1.4 and alpha from 40 to 209.
    for (int i = 0; i < 420; ++i) {
        const double r = 0.3 + rng.bounded(12) / 10.0;
        p.setBrush(QColor(255, 250, 230, 40 + rng.bounded(170)));
        p.drawEllipse(QPointF(rng.bounded(1024), rng.bounded(600)), r, r);
    }
    // BigDipper is in the figure table, so this lookup is never null.
    const Figure& dipper = *findFigure(QStringLiteral("BigDipper"));
    // The 330 by 170 box stretches the figure wider than it appears on its square badge.
    const QRectF box(600, 70, 330, 170);
    p.setPen(QPen(QColor(170, 195, 240, 110), 1.4));
    for (auto [a, b] : dipper.lines)
        p.drawLine(QPointF(box.x() + dipper.stars[a].x * box.width(), box.y() + dipper.stars[a].y * box.height()),
                   QPointF(box.x() + dipper.stars[b].x * box.width(), box.y() + dipper.stars[b].y * box.height()));
    p.setPen(Qt::NoPen);
    for (const auto& s : dipper.stars) {
        QPointF c(box.x() + s.x * box.width(), box.y() + s.y * box.height());
        QRadialGradient g(c, 9);
        g.setColorAt(0, QColor(255, 252, 230));
        g.setColorAt(1, QColor(255, 240, 190, 0));
        p.setBrush(g);
        p.drawEllipse(c, 9, 9);
    }
    // A low horizon glow.
    QLinearGradient glow(0, 600, 0, 784);
    glow.setColorAt(0, QColor(255, 200, 140, 0));
    glow.setColorAt(1, QColor(255, 200, 140, 70));
    p.fillRect(QRect(0, 600, 1024, 184), glow);
    return pm;
}

// A transparent 12-pixel square holding an 8-pixel dot, orange when active and grey otherwise.
QPixmap drawTabImage(bool active) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(230, 150, 60) : QColor(160, 160, 170));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    return pm;
}

}  // namespace

// Emptying the cache makes every later request check the new folder first, even for names already
// painted.
void Artwork::setArtFolder(const QString& folder) {
    artFolder() = folder;
    cache().clear();
}

// Levels 0..12 index this list in order, 99 gives SouthernCross, and any other level gives an
// empty name.
QString Artwork::levelPictureName(int level) {
    static const char* names[] = {"BigDipper", "Aries",   "Taurus",      "Gemini",    "Cancer",
                                  "Leo",       "Virgo",   "Libra",       "Scorpio",   "Sagittarius",
                                  "Capricorn", "Aquarius", "Pisces"};
    if (level >= 0 && level <= 12) return QLatin1String(names[level]);
    if (level == 99) return QStringLiteral("SouthernCross");
    return {};
}

QPixmap Artwork::picture(const QString& name) {
    auto it = cache().constFind(name);
    // A cached null pixmap is returned as well, so an unknown name is not looked up again.
    if (it != cache().constEnd()) return *it;
    QPixmap pm;
    if (!artFolder().isEmpty()) {
        // A PNG file takes precedence over painting. A file that fails to load leaves pm null, and
        // the picture is painted instead.
        const QString file = artFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
        if (QFile::exists(file)) pm.load(file);
    }
    if (pm.isNull()) pm = draw(name);
    cache().insert(name, pm);
    return pm;
}

QPixmap Artwork::curvePicture(const ForgettingCurveModel& curve, const QString& suffix, bool withLines,
                              const QPixmap& fallback) {
    // An empty background name becomes "Stage1", and the suffix is appended. With an empty suffix,
    // "Stage1" is too short for draw()'s stage pattern, so only an art-folder file or the fallback
    // can supply it.
    const QString name =
        QString::fromStdString(curve.background.empty() ? std::string("Stage1") : curve.background) + suffix;
    QPixmap pm = picture(name);
    if (pm.isNull()) pm = fallback;
    // The copy keeps the lines off the cached background, which other calls share.
    pm = pm.copy();
    // A "Stage3" background gets no lines, marker or whitening, whatever withLines says.
    if (withLines && curve.background != "Stage3") {
        QPainter p(&pm);
        for (const CurveLine& l : curve.lines) {
            // Colours arrive as Windows colour values and are converted through Skins.
            p.setPen(QPen(Skins::fromWindowsColour(unsigned(l.colour)), 1));
            p.drawLine(l.x1, l.y1, l.x2, l.y2);
        }
        if (curve.hasMarker) {
            QFont f;
            f.setPixelSize(12);
            p.setFont(f);
            p.setPen(Skins::fromWindowsColour(unsigned(curve.markerColour)));
            // The baseline is moved down by the font's ascent, so markerY marks the top of the
            // marker glyph.
            p.drawText(QPoint(curve.markerX, curve.markerY + QFontMetrics(f).ascent()), QStringLiteral("▼"));
        }
        // Drawn after the lines, so it covers any that run past the grid; this is the strip
        // drawCurveBackground paints plain white.
        p.fillRect(QRect(QPoint(771, 50), QPoint(782, 147)), Qt::white);
    }
    return pm;
}

QPixmap Artwork::optionImage(int index) {
    // Only indices 0..8 have pictures; any other index returns a null pixmap without touching the
    // cache.
    if (index < 0 || index > 8) return {};
    return picture(QStringLiteral("Option%1").arg(index));
}

QIcon Artwork::programIcon() {
    QIcon icon;
    // An SVG in the art folder is used as it is. Otherwise the icon comes from the "ProgramIcon"
    // picture, which is a PNG from the folder or the 64-pixel Big Dipper.
    if (!artFolder().isEmpty() && QFile::exists(artFolder() + QStringLiteral("/veltara.svg")))
        return QIcon(artFolder() + QStringLiteral("/veltara.svg"));
    icon.addPixmap(picture(QStringLiteral("ProgramIcon")));
    return icon;
}

QPixmap Artwork::draw(const QString& name) {
    // Figures are tried first, so "Gemini" is painted as a constellation before the 'G' week
    // pattern can see it.
    if (const Figure* f = findFigure(name)) return drawConstellation(*f, 32);
    if (name.startsWith(QLatin1String("Stage")) && name.size() >= 8) {
        // Character 5 is the stage digit and characters 6–7 are the suffix. "Stage2_A" gives stage
        // 2 with suffix "_A"; "Stage1_hint" gives suffix "_h", which takes the default theme, and
        // turns the hint overlay on.
        const int stage = name.mid(5, 1).toInt();
        const QString suffix = name.mid(6, 2);
        const bool hint = name.endsWith(QLatin1String("_hint"));
        if (stage >= 1 && stage <= 3) return drawCurveBackground(stage, suffix, hint);
    }
    if (name.startsWith(QLatin1String("Signal_"))) return drawSignal(name);
    if (name.startsWith(QLatin1String("Option"))) return drawOption(name.mid(6).toInt());
    // A week name is 'G' followed by a number from 1 to 52, such as "G7"; any other name starting
    // with 'G' falls through.
    if (name.size() >= 2 && name[0] == QLatin1Char('G')) {
        bool ok = false;
        int week = name.mid(1).toInt(&ok);
        if (ok && week >= 1 && week <= 52) return drawWeekly(week);
    }
    if (name == QLatin1String("TitleBackdrop")) return drawTitleBackdrop();
    if (name == QLatin1String("TabActive")) return drawTabImage(true);
    if (name == QLatin1String("TabIdle")) return drawTabImage(false);
    if (name == QLatin1String("ProgramIcon")) {
        QPixmap pm = drawConstellation(*findFigure(QStringLiteral("BigDipper")), 64);
        return pm;
    }
    // An unknown name gives a null pixmap, which picture() still caches.
    return {};
}

}  // namespace veltara::app
