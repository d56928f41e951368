/*
 * Tests the pronunciation-symbol renderer and the widgets built on it, all under one shared
 * QApplication with the pronunciation font loaded. Single glyph images are checked for height,
 * width and ink. Whole words of bracketed tokens are drawn onto transparent lines and checked for
 * where the ink starts and what colour it has. An over-long line must be cut at a boundary, and
 * unknown tokens must turn into placeholders while drawing goes on. The legend form is checked for
 * its title, its size, closing on a click or Escape, and the sound it plays. Setting VELTARA_SHOTS
 * saves the drawings as PNG files for inspection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/platform/media.h"
#include "app/speech/HanreiForm.h"
#include "app/speech/PronunciationPainter.h"

namespace veltara {
namespace {

// Returns the single QApplication, creating it on the first call. Every test calls this first so
// that widgets and glyph images have an application and the font.
QApplication& app() {
    // argc and argv are static because QApplication keeps referring to them for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "pronunciation_paint_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes.
    static QApplication& a = *new QApplication(argc, argv);
    // The lambda runs only when this static is first initialised, so the font is loaded exactly
    // once per process.
    static bool fontLoaded = [] {
        PronunciationPainter::loadFont(QString(VELTARA_SOURCE_DIR) + "/data/resource");
        return true;
    }();
    (void)fontLoaded;
    return a;
}

// Real mouse and key events, as a user would send them.
void click(QWidget* w, QPoint at) {
    // The press and the release go to the same point. The release carries no held buttons, as
    // after a real release.
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, {});
    // sendEvent delivers synchronously, so the widget has handled the click by the time click
    // returns and the caller can check the result at once.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}
void key(QWidget* w, int k) {
    // Only a key press is sent, with no release, so handlers must react to the press.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void keep(const QImage& img, const QString& name) {
    // Does nothing unless VELTARA_SHOTS is set. When it is set, the image is saved as name.png in
    // that folder, and a failed save is ignored.
    const QByteArray dir = qgetenv("VELTARA_SHOTS");
    if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

// Columns holding any ink.
int inkedColumns(const QImage& img, int from, int to) {
    // Counts the columns in [from, to) that have at least one pixel with non-zero alpha, with to
    // clamped to the image width. The break stops at the first inked pixel, so each column counts
    // once. For example, a glyph whose ink spans columns 2 to 6 gives 5.
    int n = 0;
    for (int x = from; x < std::min(to, img.width()); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 0) {
                ++n;
                break;
            }
    return n;
}

// Walks every glyph index from 0 to kGlyphCount - 1. Each must be exactly kGlyphHeight tall and 1
// to 40 pixels wide, and every glyph except the space must hold ink.
TEST(PronunciationPaint, EveryGlyphHasInkAndAFittingWidth) {
    app();
    for (int n = 0; n < kGlyphCount; ++n) {
        const QImage& g = PronunciationPainter::glyph(n);
        EXPECT_EQ(g.height(), kGlyphHeight) << n;
        EXPECT_GE(g.width(), 1) << n;
        // The failure message names the glyph's token from GlyphTable rather than its index, so a
        // bad glyph is easy to find.
        EXPECT_LE(g.width(), 40) << GlyphTable()[size_t(n)].token;
        if (n != kSpaceGlyph) {
            EXPECT_GT(inkedColumns(g, 0, g.width()), 0) << GlyphTable()[size_t(n)].token;
        }
    }
    // Accents and stacking make a glyph differ from its plain form.
    EXPECT_NE(PronunciationPainter::glyph(15), PronunciationPainter::glyph(17));  // [ae!] / [ae]
    EXPECT_NE(PronunciationPainter::glyph(15), PronunciationPainter::glyph(16));  // acute / grave
    // The unknown-token placeholder must be visibly drawn: more than 5 of its first 10 columns
    // hold ink.
    EXPECT_GT(inkedColumns(PronunciationPainter::glyph(kUnknownGlyph), 0, 10), 5);
}

TEST(PronunciationPaint, WordsAreDrawnInTheSkinColourOnClearPaper) {
    app();
    // The first five are as the shipped word file writes them (know, get, right, think, good).
    const char* words[] = {"no[U]", "g[E3]t", "r[a!]it", "[T][I][N]k", "g[U]d",
                           "[k[n]] k[ae!]t", "[E]b[A!]ut", "pr[E]n[A2!2]nsi[e!]i[S][E]n",
                           "[O_A!_k0]f[E()]n", "[k[adv]] [A!]lm[O]st"};
    // One sheet of 26-pixel rows, one row per word, on white, for the saved shot. Each line itself
    // is checked on transparent paper.
    QImage sheet(680, 26 * int(std::size(words)), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    const QColor ink(30, 60, 200);
    for (size_t i = 0; i < std::size(words); ++i) {
        QImage line(680, 26, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        // Each word is drawn from column 8 with a leading space. The layout must report no unknown
        // token and no cut.
        const auto layout = PronunciationPainter::draw(line, 8, std::string(" ") + words[i], 5, ink);
        EXPECT_TRUE(layout.unknownTokens.empty()) << words[i];
        EXPECT_FALSE(layout.cut);
        // Nothing before the start column, ink right after it, and only the ink colour.
        EXPECT_EQ(inkedColumns(line, 0, 8), 0);
        EXPECT_GT(inkedColumns(line, 8, 680), 20);
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x < line.width(); ++x) {
                const QColor c = line.pixelColor(x, y);
                // Only nearly opaque pixels are compared. On anti-aliased edges, un-premultiplying
                // a low alpha loses too much precision for a 2-step tolerance. Green is not
                // compared.
                if (c.alpha() > 200) {
                    EXPECT_NEAR(c.red(), ink.red(), 2);
                    EXPECT_NEAR(c.blue(), ink.blue(), 2);
                }
            }
        // The line is copied onto the sheet only after its checks, so the sheet shows exactly what
        // was tested.
        QPainter(&sheet).drawImage(0, int(i) * 26, line);
    }
    keep(sheet, "pronunciation_words");
}

TEST(PronunciationPaint, LongLineIsClearedFromTheLastBoundary) {
    app();
    // Thirty repetitions of "ab[k5] " after a leading space are meant to overflow the
    // pronunciation limit.
    std::string text = " ";
    for (int i = 0; i < 30; ++i) text += "ab[k5] ";
    QImage line(700, 26, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    const auto layout = PronunciationPainter::draw(line, 8, text, 5, Qt::black);
    // ASSERT rather than EXPECT, because the checks below use cutColumn, which only means
    // something when the line was cut.
    ASSERT_TRUE(layout.cut);
    EXPECT_GT(layout.cutColumn, 8);
    EXPECT_LT(layout.cutColumn, 8 + kPronunciationLimit);
    // From the cut column to the right edge nothing may remain. More than 100 inked columns before
    // it show the line was drawn up to the cut.
    EXPECT_EQ(inkedColumns(line, layout.cutColumn, 700), 0);
    EXPECT_GT(inkedColumns(line, 8, layout.cutColumn), 100);
}

TEST(PronunciationPaint, UnknownTokenShowsAPlaceholderAndDrawingGoesOn) {
    app();
    // The widget draws its own picture and keeps the layout. Its layout's glyph list starts with a
    // space that the text passed in does not contain.
    PronunciationWidget w;
    w.resize(680, 26);
    w.setColour(Qt::darkGreen);
    w.setPronunciation("k[ae!]Tt[A]]x");
    const auto& l = w.layout();
    // Unknown tokens are reported in the order they occur, each as its own text.
    EXPECT_EQ(l.unknownTokens, (std::vector<std::string>{"T", "[A]]"}));
    ASSERT_EQ(l.glyphs.size(), 7u);  // " ", k, [ae!], T, t, [A]], x
    EXPECT_EQ(l.glyphs.back().token, "x");
    // The last glyph, which comes after both unknown tokens, still has ink inside its own box, so
    // drawing did not stop at the first unknown token.
    EXPECT_GT(inkedColumns(w.picture(), l.glyphs.back().x, l.glyphs.back().x + l.glyphs.back().width), 0);
    keep(w.picture(), "pronunciation_unknown");
    int clicks = 0;
    QObject::connect(&w, &PronunciationWidget::clicked, [&] { ++clicks; });
    // One real click inside the widget must emit clicked exactly once.
    click(&w, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(PronunciationPaint, LegendWindowShowsItsPictureAndClosesOnClick) {
    app();
    // Records every sound name it is asked to play, so the test can see which sound the form
    // played.
    class Sound : public SoundOutput {
    public:
        std::vector<std::string> played;
        void playSound(const std::string& n) override { played.push_back(n); }
    } sound;
    // No parent window, and the recording sound output as the form's sound.
    THanreiForm form(nullptr, &sound);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(" 発音記号"));
    EXPECT_EQ(form.size(), QSize(530, 456));
    const QImage legend = THanreiForm::legendPicture();
    keep(legend, "hanrei");
    form.show();
    ASSERT_TRUE(form.isVisible());
    // The click goes to the picture child, not to the form. It must hide the form and play
    // "BUTTON" once.
    click(form.picture(), QPoint(100, 100));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(sound.played, std::vector<std::string>{"BUTTON"});
    // Shown again, so that Escape is checked as a second, separate way to close the form.
    form.show();
    key(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace veltara
