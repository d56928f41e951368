/*
 * Turns raw widget events into signals: a button release becomes clicked and is consumed there,
 * while move, enter and leave emit their signal and still go on to QLabel's own handling.
 */
#include "app/study/ClickableLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace veltara::app {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool ClickableLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            event->accept();
            emit clicked();
            return true;
        case QEvent::MouseMove: emit mouseMoved(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
        case QEvent::Enter: emit entered(); break;
        case QEvent::Leave: emit left(); break;
        default: break;
    }
    return QLabel::event(event);
}

}  // namespace veltara::app
