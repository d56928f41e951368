/*
 * Shows the weekly gallery picture, fetched on a worker thread. showEvent lays the window out and
 * starts Timer_load, and startLoad runs the fetcher on a QThread. The thread's finished handler,
 * back on the form's thread, calls loadFinished. loadFinished either shows the picture and starts
 * the caption's slide, or reports the failure and closes the window. After a successful load,
 * later showings skip the fetch and only restart the slide.
 */
#include "app/help/OrsolanForm.h"

#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QThread>

#include "core/platform/dialogs.h"

namespace veltara::app {

namespace {
constexpr int kCaptionHeight = 26;
}

TOrsolanForm::TOrsolanForm(QWidget* owner, SoundOutput* sound, Dialogs* dialogs)
    : InfoDialog(owner, sound), dialogs_(dialogs), fetcher_([](const std::string& a, const std::atomic<bool>* c) {
          return FetchResource(a, c);
      }) {
    setObjectName(QStringLiteral("OrsolanForm"));
    setWindowTitle(QStringLiteral("Orsolan's weekly gallery"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDA, 0xDA, 0xDA));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(800, 600);

    WebBrowser1 = new QLabel(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAlignment(Qt::AlignCenter);
    WebBrowser1->setAccessibleName(QStringLiteral("今週の絵"));

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setAutoFillBackground(false);
    sPanel1->setStyleSheet(QStringLiteral("QFrame#sPanel1 { background: rgba(20, 20, 28, 150); border-radius: 3px; }"
                                          "QLabel { color: white; background: transparent; }"));
    sLabelFX_Title = new QLabel(QStringLiteral("no connection"), sPanel1);
    sLabelFX_Title->setObjectName(QStringLiteral("sLabelFX_Title"));
    QFont tf = sLabelFX_Title->font();
    tf.setPixelSize(14);
    tf.setBold(true);
    sLabelFX_Title->setFont(tf);
    sWebLabel1 = new QLabel(sPanel1);
    sWebLabel1->setObjectName(QStringLiteral("sWebLabel1"));
    QFont cf = sWebLabel1->font();
    cf.setPixelSize(11);
    sWebLabel1->setFont(cf);
    sWebLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Links go through openAddress, so only the schemes it allows are opened.
    connect(sWebLabel1, &QLabel::linkActivated, this, [](const QString& address) { openAddress(address); });

    // Single-shot timers fire from the event loop, so the fetch starts only after showEvent has
    // returned.
    for (QTimer* t : {&Timer_load, &Timer_abort, &Timer_fall}) t->setSingleShot(true);
    Timer_load.setInterval(99);
    Timer_abort.setInterval(99);
    Timer_fall.setInterval(kCaptionFallDelayMs);
    connect(&Timer_load, &QTimer::timeout, this, &TOrsolanForm::startLoad);
    connect(&Timer_abort, &QTimer::timeout, this, [this] { close(); });
    connect(&Timer_fall, &QTimer::timeout, this, &TOrsolanForm::startFall);

    // One pixel every 30 ms until the bar is below the picture.
    slide_ = new QPropertyAnimation(sPanel1, "pos", this);
    slide_->setEasingCurve(QEasingCurve::Linear);
}

TOrsolanForm::~TOrsolanForm() {
    if (worker_) {
        // The flag asks the running fetch to give up, and wait keeps the thread from outliving the
        // form. How soon wait returns depends on the fetcher reading the flag.
        cancel_->store(true);
        worker_->wait();
    }
}

void TOrsolanForm::showEvent(QShowEvent* event) {
    loadedThisShowing_ = false;
    slide_->stop();
    sPanel1->move(sPanel1->x(), restTop_);
    InfoDialog::showEvent(event);
    // The caption bar has just been put back at its resting height. Once pageLoaded_ is set, the
    // earlier picture and layout are kept and no fetch is made.
    if (pageLoaded_) {
        Timer_fall.start();
        return;
    }
    sLabelFX_Title->clear();
    sWebLabel1->setText(QStringLiteral("　　　　　　　読み込み中"));
    const GalleryEntry entry = GalleryEntryOf(week_);
    place_ = QString::fromStdString(entry.place);
    const GalleryLayout g = LayoutGallery(entry);
    setFixedSize(g.clientWidth, g.clientHeight);
    WebBrowser1->setGeometry(0, 0, g.clientWidth, g.clientHeight);
    restTop_ = g.captionTop;
    sPanel1->setGeometry(16, restTop_, g.captionWidth, kCaptionHeight);
    // The title ends 4 pixels before the credit, since it starts at x 8 and is creditLeft minus 12
    // wide.
    sLabelFX_Title->setGeometry(8, 0, g.creditLeft - 12, kCaptionHeight);
    sWebLabel1->setGeometry(g.creditLeft, 0, 140, kCaptionHeight);
    centreOverOwner();
    address_ = server_ + QString::fromStdString(GalleryPicturePath(week_));
    Timer_load.start();
}

void TOrsolanForm::startLoad() {
    // If a fetch is still running, this showing starts none, and the running fetch's result is
    // applied when it ends.
    if (worker_) return;  // the previous showing's fetch is still running
    ++fetchCount_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<FetchResult>();
    const std::string address = address_.toStdString();
    // The thread gets its own copies of the fetcher, address and shared pointers, so it reads no
    // member of the form.
    worker_ = QThread::create([fetcher = fetcher_, address, cancel = cancel_, result] {
        *result = fetcher(address, cancel.get());
    });
    // With the form as context, the handler runs on the form's thread after the thread has
    // finished, so result is complete. worker_ is cleared before loadFinished so that a later
    // showing can fetch again.
    connect(worker_, &QThread::finished, this, [this, result] {
        worker_->deleteLater();
        worker_ = nullptr;
        loadFinished(*result);
    });
    worker_->start();
}

void TOrsolanForm::loadFinished(const FetchResult& result) {
    QImage picture;
    if (result.ok) picture.loadFromData(reinterpret_cast<const uchar*>(result.body.data()), qsizetype(result.body.size()));
    // A failed fetch and a body that does not decode as an image are treated alike. If the window
    // has already closed, no message appears and no close is scheduled, but the signal still
    // reports failure.
    if (picture.isNull()) {
        if (isVisible()) {
            // The picture could not be had: tell the learner and close shortly after.
            if (dialogs_) dialogs_->information("インターネット接続に問題があります");
            Timer_abort.start();
        }
        emit pictureFinished(false);
        return;
    }
    WebBrowser1->setPixmap(QPixmap::fromImage(picture));
    sWebLabel1->setText(QStringLiteral("<a style=\"color: #cfe3ff;\" href=\"%1\">%2</a>")
                            .arg(creditsAddress_.toHtmlEscaped(), QString::fromUtf8(kGalleryCredit).toHtmlEscaped()));
    sLabelFX_Title->setText(place_);
    pageLoaded_ = true;
    loadedThisShowing_ = true;
    // A load that finishes after the window closed leaves the slide for the next showing, which
    // starts Timer_fall because pageLoaded_ is set.
    if (isVisible()) Timer_fall.start();
    emit pictureFinished(true);
}

void TOrsolanForm::startFall() {
    const int distance = kCaptionGoneTop + 1 - sPanel1->y();
    // A bar already at or below the target stays put. Otherwise the duration is proportional: a
    // bar 40 pixels above kCaptionGoneTop + 1 slides for 40 times kCaptionStepMs.
    if (distance <= 0) return;
    slide_->stop();
    slide_->setStartValue(sPanel1->pos());
    slide_->setEndValue(QPoint(sPanel1->x(), kCaptionGoneTop + 1));
    slide_->setDuration(distance * kCaptionStepMs);
    slide_->start();
}

void TOrsolanForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    InfoDialog::keyPressEvent(event);
}

void TOrsolanForm::done(int result) {
    // The timers and the slide are stopped so that none of them acts on the closed window.
    Timer_load.stop();
    Timer_fall.stop();
    Timer_abort.stop();
    slide_->stop();
    InfoDialog::done(result);
}

}  // namespace veltara::app
