/*
 * Turns pronunciation glyph numbers into pictures and draws whole notations with them. paintGlyph
 * runs twice per glyph: once with no painter, only to measure, and once to paint. Because of this,
 * the cached image always has the width the layout was given. glyph() keeps these
 * black-on-transparent images in a map keyed by number, and every access to the map holds its
 * mutex. draw() asks the core layout for positions through glyphWidth, tints a copy of each cached
 * glyph and clears everything right of the cut column. The font family is shared state: loadFont
 * may replace it and then empties the cache, so later glyphs are rendered with the new family.
 */
#include "app/speech/PronunciationPainter.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <map>
#include <mutex>

namespace veltara {
namespace {

// Function-local static, so the family exists on first use; loadFont overwrites it and every later
// glyphFont call reads the new value.
QString& fontFamily() {
    static QString family = "DejaVu Sans";
    return family;
}

// Pixel size rather than point size keeps each glyph's height in pixels fixed, whatever the
// screen's resolution.
QFont glyphFont(int pixelSize) {
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

constexpr int kMainSize = 14;   // letters and symbols
constexpr int kSmallSize = 9;   // stacked pairs, raised and boxed marks
constexpr int kBaseline = 12;   // of a 16-pixel glyph

// The accent above a symbol whose ink spans [left, right).
void drawMark(QPainter& p, GlyphMark mark, double left, double right) {
    // The stroke sits in rows 0.5..3.5 and is centred over the ink. Acute rises to the right and
    // any other mark falls. For example, ink [0, 8) gives c = 4, so an acute runs from (2.5, 3.5)
    // to (6, 0.5).
    if (mark == GlyphMark::None) return;
    const double c = (left + right) / 2;
    p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap));
    if (mark == GlyphMark::Acute)
        p.drawLine(QPointF(c - 1.5, 3.5), QPointF(c + 2, 0.5));
    else
        p.drawLine(QPointF(c - 2, 0.5), QPointF(c + 1.5, 3.5));
}

// Width and painting of one glyph share this code, so they always agree.
int paintGlyph(QPainter* p, int number) {
    // A number outside the table draws a dashed box holding "?", 10 pixels wide whether it is
    // measured or painted.
    if (number == kUnknownGlyph) {
        if (p) {
            p->setPen(QPen(Qt::black, 1, Qt::DashLine));
            p->drawRect(QRectF(0.5, 1.5, 9, 13));
            p->setFont(glyphFont(10));
            p->setPen(Qt::black);
            p->drawText(QRectF(0, 1, 10, 14), Qt::AlignCenter, "?");
        }
        return 10;
    }
    // glyph() passes only kUnknownGlyph or a number in 0..kGlyphCount-1, so this index stays
    // inside the table.
    const GlyphInfo& g = GlyphTable()[size_t(number)];
    const QString text = QString::fromUtf8(g.text);
    const QString second = QString::fromUtf8(g.second);
    const QFontMetricsF big(glyphFont(kMainSize));
    const QFontMetricsF small(glyphFont(kSmallSize));
    // Advances are rounded up, so an integer width never cuts off the last fraction of a pixel of
    // ink.
    auto adv = [](const QFontMetricsF& m, const QString& s) { return int(std::ceil(m.horizontalAdvance(s))); };
    // With p null every drawing helper does nothing, so the same branch serves only to compute the
    // width.
    auto drawText = [&](const QFont& f, double x, double baseline, const QString& s) {
        if (!p) return;
        p->setFont(f);
        p->setPen(Qt::black);
        p->drawText(QPointF(x, baseline), s);
    };
    // Centres both small strings over the wider one. For example, widths 5 and 7 give w = 7, and
    // the top string is drawn 1 pixel in; the baselines are 7 and 15.
    auto stacked = [&](double x) {
        const int w = std::max(adv(small, text), adv(small, second));
        drawText(glyphFont(kSmallSize), x + (w - adv(small, text)) / 2.0, 7, text);
        drawText(glyphFont(kSmallSize), x + (w - adv(small, second)) / 2.0, 15, second);
        return w;
    };
    switch (g.shape) {
        case GlyphShape::Blank:
            // A blank is 4 pixels of empty paper and paints nothing.
            return 4;
        case GlyphShape::Plain: {
            // At least 1 pixel wide, so an empty text still yields a valid image.
            const int w = std::max(1, adv(big, text));
            drawText(glyphFont(kMainSize), 0, kBaseline + 1, text);
            if (p) drawMark(*p, g.mark, 0, w);
            return w;
        }
        case GlyphShape::Stacked: {
            const int w = stacked(0);
            if (p && g.mark != GlyphMark::None) {
                // The accent goes beside the small pair's top.
                p->setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap));
                if (g.mark == GlyphMark::Acute)
                    p->drawLine(QPointF(w + 0.5, 4), QPointF(w + 3, 0.5));
                else
                    p->drawLine(QPointF(w + 0.5, 0.5), QPointF(w + 3, 4));
            }
            // The 4 extra pixels hold the accent drawn from x w+0.5 to w+3, so the measured width
            // includes it.
            return g.mark == GlyphMark::None ? w : w + 4;
        }
        case GlyphShape::Raised: {
            // Small text on baseline 7 sits in the upper half of the 16-pixel row.
            drawText(glyphFont(kSmallSize), 0, 7, text);
            return adv(small, text);
        }
        case GlyphShape::Parenthesised: {
            const QString s = "(" + text + ")";
            // The bracketed form uses a font one pixel smaller than the main size, and its width
            // is measured with that same font.
            drawText(glyphFont(kMainSize - 1), 0, kBaseline + 1, s);
            return adv(QFontMetricsF(glyphFont(kMainSize - 1)), s);
        }
        case GlyphShape::WithLength: {
            int w = 0;
            if (!second.isEmpty()) {
                w = stacked(0);
                // The accent is centred over w + 4 pixels, which puts it 2 pixels right of the
                // pair's centre.
                if (p && g.mark != GlyphMark::None) drawMark(*p, g.mark, 0, w + 4);
            } else {
                w = adv(big, text);
                drawText(glyphFont(kMainSize), 0, kBaseline + 1, text);
                if (p) drawMark(*p, g.mark, 0, w);
            }
            const QString len = "(:)";
            // "(:)" follows after a 1-pixel gap, in a font 2 pixels smaller; the returned width
            // counts both the gap and the marker.
            drawText(glyphFont(kMainSize - 2), w + 1, kBaseline + 1, len);
            return w + 1 + adv(QFontMetricsF(glyphFont(kMainSize - 2)), len);
        }
        case GlyphShape::Boxed: {
            // The box is the small text's width plus 5 pixels: 2.5 of padding on the left, then
            // the text, then room for the frame.
            const int w = adv(small, text) + 5;
            if (p) {
                p->setPen(QPen(Qt::black, 1));
                p->drawRect(QRectF(0.5, 3.5, w - 1, 10));
            }
            drawText(glyphFont(kSmallSize), 2.5, 12, text);
            return w;
        }
    }
    // Reached only for a shape the switch does not list; such a glyph is 1 pixel wide and blank.
    return 1;
}

struct GlyphCache {
    std::map<int, QImage> images;
    std::mutex mutex;
};
GlyphCache& cache() {
    static GlyphCache c;
    return c;
}

}  // namespace

// If the font file fails to register, the current family stays. The cache is emptied either way,
// so no glyph rendered earlier is reused.
void PronunciationPainter::loadFont(const QString& resourceDir) {
    const QString path = QDir(resourceDir).filePath("fonts/DejaVuSans.ttf");
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) fontFamily() = families.front();
    }
    std::lock_guard lock(cache().mutex);
    cache().images.clear();
}

const QImage& PronunciationPainter::glyph(int number) {
    // Negative or too-large numbers all share the single cached unknown-glyph image.
    if (number != kUnknownGlyph && (number < 0 || number >= kGlyphCount)) number = kUnknownGlyph;
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.images.find(number);
    if (it == c.images.end()) {
        // The first pass only measures; max(1, …) keeps the image from being empty.
        const int w = std::max(1, paintGlyph(nullptr, number));
        QImage img(w + 4, kGlyphHeight, QImage::Format_ARGB32_Premultiplied);  // room for an accent
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            paintGlyph(&p, number);
        }
        // The copy crops off the 4-pixel painting margin, so the image width equals the measured
        // width that glyphWidth reports and the layout uses.
        it = c.images.emplace(number, img.copy(0, 0, w, kGlyphHeight)).first;
    }
    return it->second;
}

// Goes through glyph(), so asking for a width renders and caches the glyph as a side effect.
int PronunciationPainter::glyphWidth(int number) { return glyph(number).width(); }

PronunciationLayout PronunciationPainter::draw(QImage& image, int x, const std::string& text, int y,
                                               const QColor& colour) {
    // The core places glyphs from column x using the cached widths and decides whether, and where,
    // the line is cut.
    PronunciationLayout layout = LayoutPronunciation(text, x, [](int n) { return glyphWidth(n); });
    QPainter p(&image);
    for (const PlacedGlyph& g : layout.glyphs) {
        // The ink takes the skin's colour; the paper stays see-through.
        QImage tinted = glyph(g.glyph).copy();
        {
            // Painting on a copy keeps the cached glyph black for the next colour. SourceIn keeps
            // each pixel's alpha and replaces only its colour.
            QPainter t(&tinted);
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), colour);
        }
        // Each glyph's top edge lands on row y.
        p.drawImage(g.x, y, tinted);
    }
    if (layout.cut) {
        // Clear mode makes the area fully transparent from the cut column to the right edge, over
        // the image's whole height, erasing glyphs already painted there.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(layout.cutColumn, 0, image.width() - layout.cutColumn, image.height()),
                   Qt::transparent);
    }
    return layout;
}

// Translucent, so the transparent paper shows the skin beneath; the default size is 680 by 26.
PronunciationWidget::PronunciationWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(QString::fromUtf8("クリックで発音記号の説明が表示されます"));
    resize(680, 26);
}

void PronunciationWidget::setPronunciation(const QString& notation) {
    notation_ = notation;
    redraw();
}

void PronunciationWidget::setColour(const QColor& colour) {
    colour_ = colour;
    redraw();
}

void PronunciationWidget::redraw() {
    // expandedTo keeps the image at least 1 by 1 while the widget has no size. A fresh image means
    // nothing of the previous text remains.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    // Reset, so layout() reports an empty layout when the notation is empty.
    layout_ = {};
    if (!notation_.isEmpty())
        layout_ = PronunciationPainter::draw(image_, 8, " " + notation_.toStdString(), 5, colour_);
    update();
}

void PronunciationWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

// Rebuilds the picture at the new size from notation_ and colour_, which hold all the drawing
// state.
void PronunciationWidget::resizeEvent(QResizeEvent*) { redraw(); }

void PronunciationWidget::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only when the left button is released inside the widget, so pressing and then
    // moving off cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

}  // namespace veltara
