/*
 * Builds the notes window: a read-only essay on the left, a column of footnote and diagram
 * buttons, a close button, and a shared lower area below them. That area shows either a footnote
 * label or one of three prerendered diagram pictures. The event filter watches the buttons and the
 * essay's viewport. Hovering a button calls showFootnote or showDiagram, which hide whatever the
 * area held, and a click on the essay closes the window. The last footnote or diagram shown stays
 * until another button is hovered, even across showings.
 */
#include "app/help/AboutVeltaraForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "core/info/about_notes.h"
#include "app/study/Artwork.h"

namespace veltara::app {
namespace {

// Full-width digits for the button captions ("※１２").
QString FullWidth(int n) {
    // Each ASCII digit of the decimal text is shifted by its distance from '0' into the full-width
    // digit block, so 12 becomes two full-width characters.
    QString s;
    for (QChar c : QString::number(n)) s += QChar(0xFF10 + (c.unicode() - u'0'));
    return s;
}

// The diagram: the curve picture with its caption below.
QPixmap DiagramPicture(NotesDiagramKind kind) {
    const NotesDiagram d = BuildNotesDiagram(kind, "Athena");
    const QPixmap curve = Artwork::curvePicture(d.curve, QStringLiteral("_A"), true);
    // The picture is 800 by 210, with the curve image at the top left. The caption is word-wrapped
    // below it, in a band 30 pixels high from y 178 with an 8 pixel margin on each side.
    QPixmap pm(800, 210);
    pm.fill(QColor(0xF2, 0xF2, 0xF5));
    QPainter p(&pm);
    p.drawPixmap(0, 0, curve);
    QFont f;
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(50, 50, 60));
    p.drawText(QRect(8, 178, 784, 30), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QString::fromStdString(d.caption));
    return pm;
}

}  // namespace

TAboutVeltaraForm::TAboutVeltaraForm(QWidget* owner, SoundOutput* sound) : InfoDialog(owner, sound) {
    setObjectName(QStringLiteral("AboutVeltaraForm"));
    setWindowTitle(QStringLiteral(" Veltara について"));
    setFixedSize(846, 658);

    sRichEdit1 = makeTextBox(this, QStringLiteral("sRichEdit1"), NotesEssay());
    sRichEdit1->setGeometry(16, 16, 672, 404);
    sRichEdit1->viewport()->installEventFilter(this);

    const auto& notes = Footnotes();
    // The footnote buttons stack 24 pixels apart from y 24, so button 12 sits at y 288. That is
    // above the diagram buttons at 320, 344 and 368 and the close button at 394.
    for (int i = 0; i < kFootnoteCount; ++i) {
        auto* b = new QPushButton(QStringLiteral("※") + FullWidth(i + 1), this);
        b->setObjectName(QStringLiteral("sButton_Note%1").arg(i + 1));
        b->setGeometry(703, 24 + 24 * i, 56, 22);
        b->setToolTip(QString::fromStdString(notes[size_t(i)].term));
        // With no focus and no auto-default, Return and Enter never press one of these buttons, so
        // keyPressEvent can use them to close the window.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        footnoteButtons_[i] = b;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QStringLiteral("忘却曲線の図解 ") + FullWidth(i + 1), this);
        b->setObjectName(QStringLiteral("sButton_Diagram%1").arg(i + 1));
        b->setGeometry(704, 320 + 24 * i, 126, 22);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        diagramButtons_[i] = b;
    }
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("sButton_Close"));
    closeButton_->setGeometry(704, 394, 126, 26);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    sLabel1 = new QLabel(this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(16, 432, 814, 170);
    sLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sLabel1->setWordWrap(true);
    QFont nf = sLabel1->font();
    nf.setPixelSize(15);
    sLabel1->setFont(nf);
    // The label is transparent to the mouse, so a click on the footnote text falls through to the
    // dialog and closes it through mouseReleaseEvent.
    sLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    const char* names[3] = {"Image_1good", "Image_1bad", "Image_2"};
    const NotesDiagramKind kinds[3] = {NotesDiagramKind::Stage1Good, NotesDiagramKind::Stage1Poor,
                                       NotesDiagramKind::Stage2};
    for (int i = 0; i < 3; ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QLatin1String(names[i]));
        img->setPixmap(DiagramPicture(kinds[i]));
        // All three pictures share one place that overlaps the footnote label, so only one of the
        // four is meant to be visible at a time. They start hidden, and the label starts empty.
        img->setGeometry(23, 428, 800, 210);
        img->setAccessibleName(QStringLiteral("忘却曲線の図解 %1").arg(i + 1));
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        img->hide();
        diagrams_[i] = img;
    }
}

void TAboutVeltaraForm::showFootnote(int n) {
    if (n < 1 || n > kFootnoteCount) return;
    for (QLabel* d : diagrams_) d->hide();
    sLabel1->setText(QString::fromStdString(Footnotes()[size_t(n - 1)].text()));
    sLabel1->show();
}

void TAboutVeltaraForm::showDiagram(int n) {
    if (n < 1 || n > 3) return;
    sLabel1->hide();
    // Only the picture for n is made visible; for example, n = 2 shows diagrams_[1] and hides the
    // other two.
    for (int i = 0; i < 3; ++i) diagrams_[i]->setVisible(i == n - 1);
}

void TAboutVeltaraForm::showEvent(QShowEvent* event) {
    centreOverOwner();
    // Each showing starts the essay scrolled back to its top-left corner.
    sRichEdit1->verticalScrollBar()->setValue(0);
    sRichEdit1->horizontalScrollBar()->setValue(0);
    InfoDialog::showEvent(event);
}

void TAboutVeltaraForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    InfoDialog::keyPressEvent(event);  // Escape rejects
}

void TAboutVeltaraForm::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the window's background closes it.
    accept();
    event->accept();
}

bool TAboutVeltaraForm::eventFilter(QObject* watched, QEvent* event) {
    // There is no matching Leave handling, which is why the shown footnote or diagram outlasts the
    // hover. The Enter event still goes on to the base filter afterwards.
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < kFootnoteCount; ++i)
            if (watched == footnoteButtons_[i]) showFootnote(i + 1);
        for (int i = 0; i < 3; ++i)
            if (watched == diagramButtons_[i]) showDiagram(i + 1);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == sRichEdit1->viewport()) {
        // Returning true consumes the release, so the essay box never acts on it after the window
        // has been accepted.
        accept();
        return true;
    }
    return InfoDialog::eventFilter(watched, event);
}

}  // namespace veltara::app
