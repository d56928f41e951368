/*
 * Draws the star map's pictures with QPainter, caches them per name, and paints a whole sky from a
 * SkyModel. A star picture is built from its row in a style table: a wide halo, an optional ring,
 * tapering spike triangles, then ever smaller and brighter glows at the centre. A galaxy picture
 * is thousands of small radial glows scattered by a generator seeded from the galaxy's index, so a
 * given index draws the same picture each time. star and galaxy prefer an artwork PNG over the
 * drawing. composeSky copies the model's pixels and lays the galaxy and the visible stars over
 * them.
 */
#include "app/progress/ZurireArt.h"

#include <algorithm>
#include <QHash>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <random>

#include "app/study/Artwork.h"

namespace veltara::app {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One star's look. size is both the width and the height of its square picture. spikeLength
// multiplies half the edge: size 48 with 0.95 gives spikes of 22.8 px.
struct StarStyle {
    QColor core, halo;
    int size;    // picture edge
    int spikes;  // 4, 6 or 8
    double spikeLength;  // share of the half edge
    bool ring;   // a faint ring around the halo
};

// Ten stars, each of its own kind: blue-white, gold, red giant, cyan,
// violet, white dwarf, orange, emerald, rose and a great blue beacon.
const StarStyle kStars[kConspicuousStars] = {
    {QColor(235, 245, 255), QColor(120, 170, 255), 48, 4, 0.95, false},
    {QColor(255, 250, 220), QColor(255, 200, 80), 56, 6, 0.9, false},
    {QColor(255, 225, 200), QColor(255, 90, 60), 64, 4, 0.8, true},
    {QColor(225, 255, 255), QColor(60, 220, 240), 52, 8, 0.9, false},
    {QColor(245, 230, 255), QColor(170, 100, 255), 60, 6, 0.95, true},
    {QColor(255, 255, 255), QColor(200, 220, 255), 72, 8, 1.0, false},
    {QColor(255, 240, 215), QColor(255, 150, 40), 80, 4, 1.0, true},
    {QColor(230, 255, 235), QColor(70, 230, 140), 80, 6, 1.0, false},
    {QColor(255, 235, 245), QColor(255, 110, 180), 76, 8, 0.95, true},
    {QColor(240, 250, 255), QColor(90, 140, 255), 96, 8, 1.0, true},
};

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// A soft dot added onto the image (light adds up, as in a photograph).
void glow(QPainter& p, QPointF at, double radius, const QColor& colour, int alpha) {
    // The dot's alpha falls from the given value at the centre to a third of it at 40% of the
    // radius and to zero at the rim; alpha 120 gives 40 at 0.4 r. The painter is left with no pen
    // and this gradient as its brush, so later drawing must set its own.
    QRadialGradient g(at, radius);
    g.setColorAt(0, withAlpha(colour, alpha));
    g.setColorAt(0.4, withAlpha(colour, alpha / 3));
    g.setColorAt(1, withAlpha(colour, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, radius, radius);
}

// Premultiplied ARGB filled with transparent black, so additive painting starts from zero and the
// finished picture can lie over the sky with only its light showing.
QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

}  // namespace

QImage ZurireArt::drawStar(int index) {
    // The index is clamped, so an out-of-range index draws the first or last style rather than
    // reading past the table.
    const StarStyle& s = kStars[std::clamp(index, 0, kConspicuousStars - 1)];
    QImage img = blank(s.size, s.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Additive composition: each later dot adds its colour, so halo, spikes and core brighten one
    // another instead of covering what lies beneath.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    const QPointF c(s.size / 2.0, s.size / 2.0);
    const double half = s.size / 2.0;
    glow(p, c, half, s.halo, 120);
    if (s.ring) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(s.halo, 60), 1.2));
        p.drawEllipse(c, half * 0.62, half * 0.62);
    }
    // Diffraction spikes: thin tapering rays, the diagonal ones shorter.
    for (int k = 0; k < s.spikes; ++k) {
        // With four spikes the rays point along the axes; with six or eight they turn by half a
        // step, so eight spikes sit at 22.5°, 67.5° and so on.
        const double angle = kPi * 2 * k / s.spikes + (s.spikes == 4 ? 0 : kPi / s.spikes);
        // Only stars with more than four spikes shorten their odd rays to 0.6, so they alternate
        // long and short; size 72 with 1.0 gives 36 px and 21.6 px rays.
        const double length = half * s.spikeLength * (k % 2 == 1 && s.spikes > 4 ? 0.6 : 1.0);
        const QPointF tip(c.x() + std::cos(angle) * length, c.y() + std::sin(angle) * length);
        QLinearGradient g(c, tip);
        g.setColorAt(0, withAlpha(s.core, 230));
        g.setColorAt(0.5, withAlpha(s.halo, 110));
        g.setColorAt(1, withAlpha(s.halo, 0));
        // The ray's base half-width is a 40th of the edge but at least 1 px (2.4 px at size 96);
        // side is perpendicular to the ray, so each ray is a triangle from a base across the
        // centre to a point at the tip.
        const double w = std::max(1.0, s.size / 40.0);
        const QPointF side(-std::sin(angle) * w, std::cos(angle) * w);
        QPolygonF ray;
        ray << c + side << tip << c - side;
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(ray);
    }
    glow(p, c, half * 0.35, s.halo, 200);
    glow(p, c, half * 0.16, s.core, 255);
    glow(p, c, half * 0.08, Qt::white, 255);
    return img;
}

QImage ZurireArt::drawGalaxy(int index) {
    constexpr int kEdge = 256;
    QImage img = blank(kEdge, kEdge);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // The generator is seeded from the index alone, so the scatter of dots repeats whenever the
    // same galaxy is drawn.
    std::mt19937 rng(static_cast<unsigned>(4711 + index * 97));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const QPointF c(kEdge / 2.0, kEdge / 2.0);

    // Every galaxy is many faint dots: (radius, angle) in its own plane,
    // flattened by `tilt` and turned by `turn` on the picture.
    auto plot = [&](double r, double a, double tilt, double turn, double size, const QColor& col, int alpha) {
        // The point lies in the galaxy's own plane, its y squashed by tilt (0.12 makes a thin
        // streak), then turned by turn radians around the picture's centre; r 100 at a = π/2 with
        // tilt 0.5 sits 50 px from the centre before turning.
        const double x = r * std::cos(a), y = r * std::sin(a) * tilt;
        const QPointF at(c.x() + x * std::cos(turn) - y * std::sin(turn), c.y() + x * std::sin(turn) + y * std::cos(turn));
        glow(p, at, size, col, alpha);
    };
    const QColor warm(255, 225, 170), blue(140, 180, 255), pink(255, 140, 190), white(255, 255, 255);

    // An index outside the range is clamped, and any index matched by no case draws the irregular
    // galaxy.
    switch (std::clamp(index, 0, kGalaxies - 1)) {
        case 0:  // grand spiral, two arms, face on
        case 4: {  // three-armed spiral, tilted
            const int arms = index == 0 ? 2 : 3;
            const double tilt = index == 0 ? 0.85 : 0.5, turn = index == 0 ? 0.3 : -0.6;
            // Radii run from 8 to 118 px, and the angle grows with log(r/8)·2.2, a logarithmic
            // spiral: at r 118 an arm has wound about 5.9 rad, close to a full turn. i % arms
            // spreads the dots evenly over the arms. The inner 30% is warm, the rest blue, and
            // about 15% of all dots are pink.
            for (int i = 0; i < 2600; ++i) {
                const double t = unit(rng);
                const double r = 8 + t * 110;
                const int arm = i % arms;
                const double a = arm * 2 * kPi / arms + std::log(r / 8) * 2.2 + gauss(rng) * 0.22;
                const QColor col = unit(rng) < 0.15 ? pink : (t < 0.3 ? warm : blue);
                plot(r + gauss(rng) * 4, a, tilt, turn, 1.5 + unit(rng) * 2.5, col, 70);
            }
            // The core: 300 warm dots at half-normal radii with spread 14 px.
            for (int i = 0; i < 300; ++i) plot(std::abs(gauss(rng)) * 14, unit(rng) * 2 * kPi, tilt, turn, 3, warm, 60);
            break;
        }
        case 1: {  // barred spiral
            const double tilt = 0.8, turn = 0.5;
            // The bar is a Gaussian cloud, 34 px long and 6 px thick in spread. It is turned into
            // radius and angle so plot tilts and turns it with the arms.
            for (int i = 0; i < 500; ++i) {
                const double x = gauss(rng) * 34, y = gauss(rng) * 6;
                plot(std::hypot(x, y), std::atan2(y, x), tilt, turn, 2.5, warm, 55);
            }
            for (int i = 0; i < 2200; ++i) {
                const double t = unit(rng);
                // The two arms start at radius 40 near the bar's ends, face each other (0 or π),
                // and wind 2.6 rad linearly over their 80 px.
                const double r = 40 + t * 80;
                const double a = (i % 2) * kPi + (r - 40) / 80 * 2.6 + gauss(rng) * 0.18;
                plot(r + gauss(rng) * 4, a, tilt, turn, 1.5 + unit(rng) * 2, unit(rng) < 0.12 ? pink : blue, 70);
            }
            glow(p, c, 24, warm, 190);  // the bulge where the bar crosses
            break;
        }
        case 2: {  // giant elliptical: a smooth golden glow
            for (int i = 0; i < 3000; ++i) {
                // Half-normal radii pile dots towards the centre, and tilt 0.65 stretches the glow
                // into an oval.
                const double r = std::abs(gauss(rng)) * 38;
                plot(r, unit(rng) * 2 * kPi, 0.65, 0.4, 2 + unit(rng) * 3, unit(rng) < 0.8 ? warm : white, 35);
            }
            glow(p, c, 40, warm, 160);
            break;
        }
        case 3: {  // edge-on disc with a dark dust lane
            for (int i = 0; i < 2600; ++i) {
                const double r = std::abs(gauss(rng)) * 55;
                plot(r, unit(rng) * 2 * kPi, 0.12, -0.25, 1.5 + unit(rng) * 2, unit(rng) < 0.5 ? blue : warm, 60);
            }
            glow(p, c, 26, warm, 200);
            // DestinationOut removes alpha where the lane is painted, cutting a band that lets the
            // dark sky through. The band is turned by the disc's own -0.25 rad (about -14.3°) and
            // is most opaque, 170, on its middle line, fading to nothing 4 px to either side.
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.save();
            p.translate(c);
            p.rotate(-0.25 * 180 / kPi);
            QLinearGradient lane(0, -4, 0, 4);
            lane.setColorAt(0, QColor(0, 0, 0, 0));
            lane.setColorAt(0.5, QColor(0, 0, 0, 170));
            lane.setColorAt(1, QColor(0, 0, 0, 0));
            p.setBrush(lane);
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(-110, -4, 220, 8));
            p.restore();
            break;
        }
        case 5: {  // ring galaxy: a blue ring around a golden core
            for (int i = 0; i < 2400; ++i) {
                // The ring's radius is about 85 px with a 6 px spread.
                const double r = 85 + gauss(rng) * 6;
                plot(r, unit(rng) * 2 * kPi, 0.7, 0.9, 1.5 + unit(rng) * 2.5, unit(rng) < 0.2 ? pink : blue, 70);
            }
            for (int i = 0; i < 400; ++i) plot(std::abs(gauss(rng)) * 12, unit(rng) * 2 * kPi, 0.7, 0.9, 3, warm, 70);
            break;
        }
        default: {  // irregular: clumps of young stars
            // Nine clumps with Gaussian centres, coloured in turn pink, blue and warm by clump %
            // 3, with 260 dots each; tilt 1 and turn 0 leave their positions as they are.
            for (int clump = 0; clump < 9; ++clump) {
                const double cx = gauss(rng) * 40, cy = gauss(rng) * 30;
                const QColor col = clump % 3 == 0 ? pink : (clump % 3 == 1 ? blue : warm);
                for (int i = 0; i < 260; ++i) {
                    const double x = cx + gauss(rng) * 14, y = cy + gauss(rng) * 10;
                    plot(std::hypot(x, y), std::atan2(y, x), 1.0, 0.0, 1.5 + unit(rng) * 2, col, 60);
                }
            }
            break;
        }
    }
    // A few foreground stars of the galaxy's own field.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Additive mode has to be restored first because the edge-on case leaves the painter erasing.
    // The twelve stars stay within 20..236, keeping a 20 px margin.
    for (int i = 0; i < 12; ++i) glow(p, QPointF(20 + unit(rng) * 216, 20 + unit(rng) * 216), 2.5, white, 180);
    return img;
}

// A PNG of the name in resource/art wins; otherwise the picture is drawn once.
static QPixmap cachedPicture(const QString& name, const std::function<QImage()>& draw) {
    // One cache for the whole process, never emptied. The first call for a name fixes its picture,
    // so a PNG added while the program runs is not seen.
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    // When no artwork of that name gives a pixmap, the result is null and the drawing is used
    // instead.
    QPixmap pm = Artwork::picture(name);
    if (pm.isNull()) pm = QPixmap::fromImage(draw());
    cache.insert(name, pm);
    return pm;
}

QPixmap ZurireArt::star(int index) {
    // The cache key uses the index as given, while drawStar clamps it: index 12 is cached under
    // its own name but drawn with style 9.
    return cachedPicture(QStringLiteral("Zurire_sp%1").arg(index), [index] { return drawStar(index); });
}

QPixmap ZurireArt::galaxy(int index) {
    return cachedPicture(QStringLiteral("Zurire_gal%1").arg(index), [index] { return drawGalaxy(index); });
}

QImage ZurireArt::skyImage(const SkyModel& sky) {
    // Setting the top byte to FF makes every pixel opaque whatever pixel() returned there;
    // 0x102040 becomes 0xFF102040.
    QImage img(kSkyWidth, kSkyHeight, QImage::Format_RGB32);
    for (int y = 0; y < kSkyHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kSkyWidth; ++x) line[x] = 0xFF000000u | sky.pixel(x, y);
    }
    return img;
}

QImage ZurireArt::composeSky(const SkyModel& sky) {
    QImage img = skyImage(sky);
    QPainter p(&img);
    // The galaxy goes on first so the stars lie over it; a negative galaxy means the sky has none.
    if (sky.galaxy >= 0) p.drawPixmap(kGalaxyLeft, kGalaxyTop, galaxy(sky.galaxy));
    for (int i = 0; i < kConspicuousStars; ++i) {
        const PicturePlace& place = sky.stars[static_cast<size_t>(i)];
        if (place.visible) p.drawPixmap(place.x, place.y, star(i));
    }
    return img;
}

}  // namespace veltara::app
