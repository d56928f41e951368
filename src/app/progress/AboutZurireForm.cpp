/*
 * Builds a modal window with an explanation text, four sample buttons and OK, where each button
 * turns the window into a fixed-size picture of a simulated sky and a click on the picture returns
 * to the text. Pictures are computed the first time they are asked for and kept in samples_ for
 * the dialog's life. showSample hides the window and shows it again after resizing, and sets
 * switchingToSample_ so that showEvent does not undo the switch. Every close goes through done,
 * which calls hideSample first, so speech parked for a sample is restored. Call setPlacement
 * before showing: without it the window is neither centred nor moved for samples.
 */
#include "app/progress/AboutZurireForm.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "core/platform/random.h"
#include "app/progress/ZurireArt.h"
#include "core/progress/star_map.h"
#include "core/speech/speech_service.h"
#include "core/util/date_time.h"

namespace veltara::app {

namespace {
// Shared index i: caption i is the text of button i and the accessible name of picture i, and
// button i shows sample i.
const char* const kSampleCaptions[4] = {
    "正答率 75 % で 90 日経過したコスモスのサンプル",
    "正答率 75 % で 200 日経過したコスモスのサンプル",
    "正答率 80 % で 360 日経過したコスモスのサンプル",
    "正答率 75 % で 700 日経過したコスモスのサンプル",
};
// Fed to every sample's simulation; a changed value affects only pictures not yet cached.
constexpr int kSampleWords = 3000;
constexpr int kSampleDailyQuestions = 100;
}  // namespace

QString TAboutZurireForm::explanationText() {
    return QStringLiteral(
        "Zurire（ズリーレ）は、あなたの語彙を星空として映し出します。\n"
        "学習進捗状況の画面の大きな「Zurire」ボタンを押してみてください。\n\n"
        "学習ファイルの一つ一つの語が、夜空の一つの星になります。はじめは深い闇ですが、"
        "語の習熟レベルが上がるにつれて、その星は明るく輝きはじめます。\n\n"
        "※ランダムな要素もありますが、基本的には以下のような法則で星が成長します\n\n"
        "・ 習熟レベルが高まると明度が増す\n"
        "・ ミスを繰り返すと赤みが増す\n"
        "・ Stage 2 以上の語が全語数の 10、20、33、50 % を超すごとに目立つ星が出現する　※ 9 種類\n"
        "・ Stage 2 以上の語が 1000 個を超えると大きな銀河が出現する　※ 7 種類\n\n"
        "下のボタンで、これから育ってゆく宇宙のサンプルをご覧いただけます。");
}

TAboutZurireForm::TAboutZurireForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("AboutZurireForm"));
    setWindowTitle(QStringLiteral(" Zurire について"));
    setModal(true);
    setStyleSheet(QStringLiteral("TAboutZurireForm { background: #DADADA; }"));
    resize(660, 490);
    sMemo1 = new QTextEdit(this);
    sMemo1->setObjectName(QStringLiteral("sMemo1"));
    sMemo1->setReadOnly(true);
    sMemo1->setPlainText(explanationText());
    sMemo1->setGeometry(16, 14, 628, 300);
    // Clicks on the text arrive at the viewport, not the QTextEdit itself, so the filter sits
    // there; a release on it accepts the dialog.
    sMemo1->viewport()->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kSampleCaptions[i]), this);
        b->setObjectName(QStringLiteral("sButton_sample%1").arg(i + 1));
        // Two columns 318 px apart and two rows 44 px apart: i = 3 lands at (334, 370).
        b->setGeometry(16 + (i % 2) * 318, 326 + (i / 2) * 44, 310, 36);
        connect(b, &QPushButton::clicked, this, [this, i] { showSample(i); });
        sButton_sample[size_t(i)] = b;
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("Image_sample%1").arg(i + 1));
        pic->setAccessibleName(QString::fromUtf8(kSampleCaptions[i]));
        // A release on the picture returns to the text view (see eventFilter).
        pic->installEventFilter(this);
        pic->hide();
        Image_sample[size_t(i)] = pic;
    }
    sButton_OK = new QPushButton(QStringLiteral("ＯＫ"), this);
    sButton_OK->setObjectName(QStringLiteral("sButton_OK"));
    sButton_OK->setGeometry(270, 426, 120, 40);
    connect(sButton_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutZurireForm::setPlacement(std::function<QRect()> studyWindow, std::function<bool()> characterShown) {
    studyWindow_ = std::move(studyWindow);
    characterShown_ = std::move(characterShown);
}

QPixmap TAboutZurireForm::sample(int index) {
    // Out-of-range indices clamp, so -1 draws sample 0 and 7 draws sample 3.
    const size_t i = size_t(std::clamp(index, 0, 3));
    if (samples_[i].isNull()) {
        const SampleCase c = kZurireSamples[i];
        const DateTime now = services_.clock->now();
        const auto start = static_cast<int32_t>(DateToSerial(now.date));
        // The seed is fixed per index and reused for ComputeSky, so only the start date taken from
        // the clock can change a sample between runs.
        const uint64_t seed = 20240101u + i;
        const SampleSky s = SimulateSampleSky(kSampleWords, c.correctRate, c.days, kSampleDailyQuestions, start, seed);
        SeededRandom random(seed);
        const SkyModel sky = ComputeSky(s.words, kSampleWords, s.specialStar, s.galaxy, s.now, random);
        samples_[i] = QPixmap::fromImage(ZurireArt::composeSky(sky));
    }
    return samples_[i];
}

void TAboutZurireForm::centre(QSize size) {
    const QRect study = studyWindow_ ? studyWindow_() : QRect();
    // No move at all when there is no study window or its rect is invalid.
    if (study.isValid()) move(study.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TAboutZurireForm::showEvent(QShowEvent* event) {
    // Any ordinary show resets to the text view; only showSample's own show() keeps the sample
    // layout.
    if (!switchingToSample_) hideSample();
    QDialog::showEvent(event);
}

void TAboutZurireForm::showSample(int index) {
    QLabel* pic = Image_sample[size_t(std::clamp(index, 0, 3))];
    pic->setPixmap(sample(index));
    // The window is hidden while its size and position change, then shown again at the study
    // window's top-left.
    hide();
    sMemo1->hide();
    for (QPushButton* b : sButton_sample) b->hide();
    sButton_OK->hide();
    // hideSample clears the minimum and maximum sizes before setting the text size back, since
    // this fixes both.
    setFixedSize(kSkyWidth, kSkyHeight);
    if (studyWindow_) move(studyWindow_().topLeft());
    // The label covers the window from its top-left at the pixmap's own size.
    pic->setGeometry(0, 0, pic->pixmap().width(), pic->pixmap().height());
    pic->show();
    switchingToSample_ = true;
    show();
    switchingToSample_ = false;
    // Speech is parked only while the character is shown; hideSample restores it only if a picture
    // was visible, keeping park and restore paired.
    if (services_.speech && characterShown_ && characterShown_()) services_.speech->park();
}

void TAboutZurireForm::hideSample() {
    bool wasShowing = false;
    for (QLabel* pic : Image_sample) {
        wasShowing = wasShowing || pic->isVisible();
        pic->hide();
    }
    sMemo1->show();
    for (QPushButton* b : sButton_sample) b->show();
    sButton_OK->show();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Coming back from a sample the text view is 666 x 522; opened fresh it is 660 x 490.
    setFixedSize(wasShowing ? QSize(666, 522) : QSize(660, 490));
    centre(size());
    if (wasShowing && services_.speech && characterShown_ && characterShown_()) services_.speech->restore();
}

bool TAboutZurireForm::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse releases are intercepted; every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == sMemo1->viewport()) {
            accept();
            return true;
        }
        for (QLabel* pic : Image_sample)
            if (watched == pic) {
                hideSample();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutZurireForm::mouseReleaseEvent(QMouseEvent* event) {
    accept();  // a click on the window's background closes it
    QDialog::mouseReleaseEvent(event);
}

void TAboutZurireForm::done(int result) {
    hideSample();  // closed over a sample: the character comes back too
    // Plays on every close: OK, background click, text click and Escape.
    services_.sound->playSound("BUTTON");
    QDialog::done(result);
}

}  // namespace veltara::app
