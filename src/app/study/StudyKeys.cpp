#include "app/study/StudyKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace veltara::app {

StudyKey TranslateStudyKey(const QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    StudyKey k;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: k = StudyKey::special(StudyKeyKind::Enter, shift); break;
        case Qt::Key_Escape: k = StudyKey::special(StudyKeyKind::Escape, shift); break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: k = StudyKey::special(StudyKeyKind::Tab, shift); break;
        case Qt::Key_Delete: k = StudyKey::special(StudyKeyKind::Delete, shift); break;
        case Qt::Key_Space: k = StudyKey::special(StudyKeyKind::Space, shift); break;
        case Qt::Key_Backspace: k = StudyKey::special(StudyKeyKind::Backspace, shift); break;
        case Qt::Key_Up: k = StudyKey::special(StudyKeyKind::Up, shift); break;
        case Qt::Key_Down: k = StudyKey::special(StudyKeyKind::Down, shift); break;
        case Qt::Key_Left: k = StudyKey::special(StudyKeyKind::Left, shift); break;
        case Qt::Key_Right: k = StudyKey::special(StudyKeyKind::Right, shift); break;
        case Qt::Key_End: k = StudyKey::special(StudyKeyKind::End, shift); break;
        case Qt::Key_PageDown: k = StudyKey::special(StudyKeyKind::PageDown, shift); break;
        case Qt::Key_Control: k = StudyKey::special(StudyKeyKind::Control, shift); break;
        case Qt::Key_Zenkaku_Hankaku:
        case Qt::Key_Zenkaku:
        case Qt::Key_Hankaku: k = StudyKey::special(StudyKeyKind::HankakuZenkaku, shift); break;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: k = StudyKey::special(StudyKeyKind::Meta, shift); break;
        default: {
            const QString text = e->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                k = StudyKey::character(text.toStdString(), shift);
            } else {
                k = StudyKey::special(StudyKeyKind::Other, shift);
            }
        }
    }
    // The option keys 1 to 3 by position: the main row (X11 key codes 10 to 12,
    // whatever Shift prints on this layout) and the keypad.
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_3)
        k.optionKey = e->key() - Qt::Key_0;
    else if (e->nativeScanCode() >= 10 && e->nativeScanCode() <= 12 && !(e->modifiers() & Qt::KeypadModifier))
        k.optionKey = int(e->nativeScanCode()) - 9;
    k.shift = shift;
    k.ctrl = e->modifiers() & Qt::ControlModifier;
    k.alt = e->modifiers() & Qt::AltModifier;
    return k;
}

StudyKeyRouter::StudyKeyRouter(QWidget* window, std::function<bool(QKeyEvent*)> handle)
    : QObject(window), window_(window), handle_(std::move(handle)) {
    qApp->installEventFilter(this);
}

StudyKeyRouter::~StudyKeyRouter() { qApp->removeEventFilter(this); }

bool StudyKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys aimed at this window; a modal window above it keeps its own.
    if (!w || w->window() != window_ || QApplication::activeModalWidget()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Tab and the like away from focus navigation.
        ke->accept();
        return false;
    }
    // A key the loop leaves alone travels on to the focused control's
    // parents; it is offered to the loop once, at its first receiver.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window_;
    if (w == first) return handle_(ke);
    return false;
}

}  // namespace veltara::app
