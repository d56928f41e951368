#pragma once
// Draws the pronunciation notation of the learning files (see
// speech/pronunciation.h) with glyphs rendered from the bundled DejaVu Sans,
// which has every IPA symbol the notation needs. Each glyph is 16 pixels high;
// the core decides where each one goes and where a long line is cut.
//
// The pictures are transparent where the glyphs leave paper, so they sit on
// any skin; a token outside the notation shows as a small boxed "?" instead
// of stopping the program.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

#include "core/speech/pronunciation.h"

namespace veltara {

class PronunciationPainter {
public:
    // Registers resource/fonts/DejaVuSans.ttf of the program folder; without
    // it the system's DejaVu Sans is used. Safe to call more than once.
    static void loadFont(const QString& resourceDir);
    // One glyph in black ink on transparent paper, 16 pixels high.
    static const QImage& glyph(int number);
    static int glyphWidth(int number);
    // DrawPronunciation: draws the notation onto image from column x, row y,
    // in the colour; past the limit the line is cleared from its last word
    // boundary to the right edge.
    static PronunciationLayout draw(QImage& image, int x, const std::string& text, int y,
                                    const QColor& colour);
};

// The pronunciation picture of one answer option (Image_Op1P .. Image_Op3P).
// A click asks for the legend window.
class PronunciationWidget final : public QWidget {
    Q_OBJECT
public:
    explicit PronunciationWidget(QWidget* parent = nullptr);
    // The option's notation as stored (the widget puts the leading space and
    // draws at x = 8, y = 5 as the option panels always have); "" clears the picture.
    void setPronunciation(const QString& notation);
    const QString& pronunciation() const { return notation_; }
    void setColour(const QColor& colour);
    const QImage& picture() const { return image_; }
    const PronunciationLayout& layout() const { return layout_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void redraw();
    QString notation_;
    QColor colour_ = Qt::black;
    QImage image_;
    PronunciationLayout layout_;
};

}  // namespace veltara
