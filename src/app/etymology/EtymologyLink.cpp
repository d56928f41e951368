/*
 * Builds the study window's one etymology window and connects it: the constructor fills the form's
 * context from the hooks and sends both chart-type changes and window moves to placesChanged. open
 * and fillPreview both call invalidate before ShowEntry, because ShowEntry does nothing while the
 * chart is still valid. fillPreview draws the chart onto a white picture the size of the preview
 * label. The event filter on that label turns a mouse release into open for the current word.
 */
#include "app/etymology/EtymologyLink.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace veltara::app {

EtymologyLink::EtymologyLink(QWidget* studyWindow, TEtymologyForm::Context context, Hooks hooks)
    : QObject(studyWindow), studyWindow_(studyWindow), hooks_(std::move(hooks)) {
    context.wordOf = hooks_.wordOf;
    // Space in the etymology window comes back here, and the study window is raised and focused.
    context.focusStudyWindow = [this] {
        studyWindow_->activateWindow();
        studyWindow_->raise();
        studyWindow_->setFocus();
    };
    context.chartTypeChanged = [this] {
        if (hooks_.placesChanged) hooks_.placesChanged();
    };
    context.dataLoaded = hooks_.versionLoaded;
    form_ = new TEtymologyForm(std::move(context), studyWindow);
    connect(form_, &TEtymologyForm::moved, this, [this] {
        if (hooks_.placesChanged) hooks_.placesChanged();
    });
}

void EtymologyLink::restore(const FormPositions& saved, const QRect& studyWindow) {
    form_->restorePlacement(saved.etymologyTop, saved.etymologyLeft, saved.etymologyOption, saved.etymologyChartType,
                            studyWindow);
}

void EtymologyLink::open(int word) {
    if (hooks_.dayCount) form_->setDayCount(hooks_.dayCount());
    form_->invalidate();
    form_->ShowEntry(word, true);
    form_->show();
    form_->raise();
    form_->activateWindow();
}

void EtymologyLink::fillPreview(QLabel* image, QLabel* spaceHint, QLabel* note, bool englishWordFile, int word) {
    if (!englishWordFile) {
        image->hide();
        spaceHint->hide();
        note->show();
        return;
    }
    // The filter, cursor and name are set up only when the preview label changes, so repeated
    // fills never install a second filter.
    if (preview_ != image) {
        preview_ = image;
        image->installEventFilter(this);
        image->setCursor(Qt::PointingHandCursor);
        image->setAccessibleName(QStringLiteral("語源チャート（クリックで拡大）"));
    }
    image->show();
    spaceHint->show();
    note->hide();
    form_->invalidate();
    form_->ShowEntry(word, true);
    QImage picture(image->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The chart goes in 8 px from the left and 6 px from the top, and whatever passes the label's
    // size is cut off.
    p.drawImage(QPoint(8, 6), form_->chartPicture());
    p.end();
    image->setPixmap(QPixmap::fromImage(picture));
}

bool EtymologyLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == preview_ && event->type() == QEvent::MouseButtonRelease) {
        const int word = hooks_.currentWord ? hooks_.currentWord() : 0;
        if (word > 0) open(word);
        // The release is always consumed, even when currentWord gives 0 and nothing opens.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace veltara::app
