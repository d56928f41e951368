#pragma once
// Modal windows open centred over the study window: each offset is half the
// size difference, truncated toward zero.
#include <QWidget>

namespace veltara::app {

inline void CentreOverParentWindow(QWidget* window) {
    QWidget* parent = window->parentWidget();
    if (!parent) return;
    const QRect pg = parent->window()->frameGeometry();
    window->move(pg.left() + (pg.width() - window->frameGeometry().width()) / 2,
                 pg.top() + (pg.height() - window->frameGeometry().height()) / 2);
}

}  // namespace veltara::app
