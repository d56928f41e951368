/*
 * Draws the legend of pronunciation symbols once, in code, from the token list and the glyph
 * table, and shows it in a fixed-size dialog. The dialog is centred on its owner. A click on the
 * picture or Escape closes it, and every close plays the button sound.
 */
#include "app/speech/HanreiForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "core/platform/media.h"
#include "app/speech/PronunciationPainter.h"
#include "core/speech/pronunciation.h"

namespace veltara {
namespace {

// These sizes set both the picture and the fixed dialog size.
constexpr int kPictureWidth = 530;
constexpr int kPictureHeight = 456;

// The entries of the legend: one token each, in reading order.
const char* const kLegendTokens[] = {
    "[A]", "[A2]", "[ae]", "[E]", "[E2]", "[E3]", "[O]", "[U]", "[oe]", "[I]", "[W]",
    "[k0]", "[ae!]", "[ae!2]", "[k7!]", "[k7!2]",
    "[D]", "[T]", "[S]", "[Z]", "[N]", "[X]", "[dz]", "[ts]",
    "[E_I]", "[O_A]", "[s_z]", "[Es]", "[E()]", "[k0()]", "[j()]", "[t()]", "[h()]",
    "[A_k0]", "[O_A_k0]",
    "[k[n]]", "[k[v]]", "[k[a]]", "[k[adv]]", "[k[p]]",
};

}  // namespace

std::vector<std::string> THanreiForm::legendTokens() {
    return std::vector<std::string>(std::begin(kLegendTokens), std::end(kLegendTokens));
}

QImage THanreiForm::legendPicture() {
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    // Same grey as the dialog's style sheet, so the picture and the dialog look like one surface.
    img.fill(QColor("#DADADA"));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont title;
    title.setPixelSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(0, 6, kPictureWidth, 22), Qt::AlignCenter,
               QString::fromUtf8("発音記号の説明"));
    QFont body;
    body.setPixelSize(12);
    const int count = int(std::size(kLegendTokens));
    // The division rounds up: 39 tokens give 20 rows, so indexes 0 to 19 fill column 0 and 20 to
    // 38 fill column 1.
    const int perColumn = (count + 1) / 2;
    const int rowHeight = 19;
    for (int i = 0; i < count; ++i) {
        const auto number = GlyphOfToken(kLegendTokens[i]);
        // A token without a glyph is skipped but keeps its slot, leaving a gap.
        if (!number) continue;
        const int col = i / perColumn;
        const int row = i % perColumn;
        // The columns start at x 14 and x 276; each meaning sits 62 px right of its symbol.
        const int x = 14 + col * 262;
        const int y = 36 + row * rowHeight;
        // Each symbol is drawn into its own transparent strip and then composited onto the
        // picture.
        QImage line(60, kGlyphHeight + 4, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        PronunciationPainter::draw(line, 2, kLegendTokens[i], 2, QColor(20, 40, 140));
        p.drawImage(x, y, line);
        p.setFont(body);
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRect(x + 62, y, 196, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(GlyphTable()[size_t(*number)].meaning));
    }
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRect(14, kPictureHeight - 26, kPictureWidth - 28, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("´ 第1強勢（最も強く）　` 第2強勢　(　) 省略されることがある音"));
    return img;
}

THanreiForm::THanreiForm(QWidget* parent, SoundOutput* sound) : QDialog(parent), sound_(sound) {
    setObjectName("HanreiForm");
    setWindowTitle(QString::fromUtf8(" 発音記号"));
    // A title bar without window buttons, so the picture click and Escape are the ways to close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet("QDialog { background: #DADADA; }");
    Image_PROhanrei = new QLabel(this);
    Image_PROhanrei->setObjectName("Image_PROhanrei");
    Image_PROhanrei->setPixmap(QPixmap::fromImage(legendPicture()));
    Image_PROhanrei->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    // The filter lets a click on the label, which covers the whole dialog, close the window.
    Image_PROhanrei->installEventFilter(this);
    setFixedSize(kPictureWidth, kPictureHeight);
}

void THanreiForm::showEvent(QShowEvent* e) {
    // Centred on the owner's top-level frame; without a parent, Qt's default position is kept.
    if (QWidget* owner = parentWidget()) {
        const QRect g = owner->window()->frameGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(e);
}

void THanreiForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool THanreiForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_PROhanrei && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void THanreiForm::closeEvent(QCloseEvent* e) {
    // Both Escape and the picture click go through close(), so each plays the sound.
    if (sound_) sound_->playSound("BUTTON");
    QDialog::closeEvent(e);
}

}  // namespace veltara
