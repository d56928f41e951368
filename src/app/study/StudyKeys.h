#pragma once
// The keyboard side of the study window: a key event of the toolkit becomes
// the study loop's StudyKey, and the key presses aimed at the window reach the
// loop before its focused control can use them.
#include <QObject>
#include <functional>

#include "core/study/study_key.h"

class QKeyEvent;
class QWidget;

namespace veltara::app {

// Special keys by kind, printable keys as the layout's text; the option keys
// 1 to 3 by position (main row and keypad), whatever Shift prints for them.
StudyKey TranslateStudyKey(const QKeyEvent* event);

// Watches every key press of the application (installed on it while it
// lives). A press aimed at `window` while no modal window is up goes to
// `handle` once, at its first receiver; `handle` says whether the loop took
// it. Shortcut overrides for the window are accepted, so Tab and the like
// never move the focus.
class StudyKeyRouter final : public QObject {
public:
    StudyKeyRouter(QWidget* window, std::function<bool(QKeyEvent*)> handle);
    ~StudyKeyRouter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> handle_;
};

}  // namespace veltara::app
