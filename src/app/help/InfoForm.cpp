/*
 * One panel holds eight hidden read-only text boxes, keyed by object name. setTopic leaves the
 * topic key in the title label and refills the words page. showEvent looks the key up, swaps in
 * the topic's title and shows the matching box. It then sizes the panel, OK button, frame and
 * window around that box. Clicks on the title, panel or any box close the window as the OK button
 * does.
 */
#include "app/help/InfoForm.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace veltara::app {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The size of every words page. It is also the panel size for a words topic or for a title that
// matches no topic.
constexpr QSize kWordsBox(745, 561);

}  // namespace

TInfoForm::TInfoForm(QWidget* owner, SoundOutput* sound) : InfoDialog(owner, sound) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Veltara"));
    sPanel_InfoFrame = new QFrame(this);
    sPanel_InfoFrame->setObjectName(QStringLiteral("sPanel_InfoFrame"));
    sPanel_InfoFrame->setFrameShape(QFrame::StyledPanel);
    sPanel_Info = new QFrame(sPanel_InfoFrame);
    sPanel_Info->setObjectName(QStringLiteral("sPanel_Info"));
    sPanel_Info->setFrameShape(QFrame::StyledPanel);
    sPanel_Info->move(4, 4);
    sPanel_Info->installEventFilter(this);
    sLabel_title = new QLabel(sPanel_Info);
    sLabel_title->setObjectName(QStringLiteral("sLabel_title"));
    QFont titleFont = sLabel_title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    sLabel_title->setFont(titleFont);
    sLabel_title->move(16, 20);
    sLabel_title->installEventFilter(this);
    sButton_OK = new QPushButton(QStringLiteral("ＯＫ"), sPanel_Info);
    sButton_OK->setObjectName(QStringLiteral("sButton_OK"));
    sButton_OK->resize(96, 28);
    connect(sButton_OK, &QPushButton::clicked, this, &TInfoForm::closeByOk);

    makeBox("sRichEdit_Operation", QSize(560, 540), OperationHelpText(), false);
    makeBox("sRichEdit_TokushuTyping", QSize(460, 470), TokushuTypingHelpText(), false);
    makeBox("sRichEdit_JukugoTyping", QSize(640, 460), JukugoTypingHelpText(), true);
    makeBox("sRichEdit_FAQ", QSize(690, 561), FaqHelpText(), true);
    // The four words pages start empty. The temporary name from qPrintable is copied into QStrings
    // inside makeBox before it goes away.
    for (const char* page : {"TT", "TJ", "DT", "IT"})
        makeBox(qPrintable(QStringLiteral("sRichEdit_%1").arg(QLatin1String(page))), kWordsBox, {}, false);
}

QTextEdit* TInfoForm::makeBox(const char* name, const QSize& size, const std::string& text, bool vertical) {
    QTextEdit* box = makeTextBox(sPanel_Info, QLatin1String(name), text);
    // Only the JukugoTyping and FAQ boxes, made with vertical true, can show a vertical scroll
    // bar.
    box->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    box->resize(size);
    box->hide();
    box->viewport()->installEventFilter(this);
    // Both the box and its viewport are filtered, because mouse releases over the text arrive at
    // the viewport.
    box->installEventFilter(this);
    // showEvent finds boxes by "sRichEdit_" plus the topic key or the words page, so every box
    // name must follow that form.
    boxes_.insert(QLatin1String(name), box);
    return box;
}

void TInfoForm::setTopic(const QString& key, const std::string& code, const WordsFacts& facts) {
    sLabel_title->setText(key);
    wordsPage_ = qs(WordsPageFor(code));
    // The words page is refilled whatever the key. An empty page name, as for a user file, leaves
    // every words box unchanged.
    if (!wordsPage_.isEmpty())
        boxes_.value(QStringLiteral("sRichEdit_") + wordsPage_)->setPlainText(
            qs(WordsHelpText(wordsPage_.toStdString(), facts)));
}

QTextEdit* TInfoForm::shownTextBox() const {
    for (QTextEdit* box : boxes_)
        if (box->isVisibleTo(sPanel_Info)) return box;
    return nullptr;
}

void TInfoForm::showEvent(QShowEvent* event) {
    for (QTextEdit* box : boxes_) box->hide();
    QSize size = kWordsBox;
    if (const auto topic = HelpTopicForKey(sLabel_title->text().toStdString())) {
        sLabel_title->setText(QString::fromUtf8(topic->title));
        QTextEdit* box = nullptr;
        // A words topic keeps the kWordsBox size. Without a words page no box is shown, but the
        // panel still takes that size.
        if (topic->topic == HelpTopic::Words) {
            if (!wordsPage_.isEmpty()) box = boxes_.value(QStringLiteral("sRichEdit_") + wordsPage_);
        } else {
            box = boxes_.value(QStringLiteral("sRichEdit_") + QLatin1String(topic->key));
            size = box->size();
        }
        if (box) {
            box->move(24, 56);
            box->verticalScrollBar()->setValue(0);
            box->show();
        }
    }
    sLabel_title->adjustSize();
    // The box sits at (24, 56), so the panel adds 24 pixels on each side, 56 above and room for OK
    // below. FAQ's 690 by 561 gives a 738 by 689 panel, OK at (618, 637) and a 746 by 697 window.
    sPanel_Info->resize(size.width() + 48, size.height() + 128);
    sButton_OK->move(sPanel_Info->width() - 24 - sButton_OK->width(), sPanel_Info->height() - 24 - sButton_OK->height());
    sPanel_InfoFrame->resize(sPanel_Info->width() + 8, sPanel_Info->height() + 8);
    setFixedSize(sPanel_InfoFrame->size());
    centreOverOwner();
    InfoDialog::showEvent(event);
}

void TInfoForm::closeByOk() {
    sPanel_Info->setFocus();
    accept();
}

bool TInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const bool onBox = std::any_of(boxes_.cbegin(), boxes_.cend(),
                                       [watched](QTextEdit* b) { return watched == b || watched == b->viewport(); });
        // Returning true consumes the release, so a click on the text closes the window instead of
        // reaching the box.
        if (watched == sLabel_title || watched == sPanel_Info || onBox) {
            closeByOk();
            return true;
        }
    }
    return InfoDialog::eventFilter(watched, event);
}

}  // namespace veltara::app
