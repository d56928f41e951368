#pragma once
// A label that reports the mouse: a click (the button released over it), the
// mouse coming in, moving over it and leaving. The study window's texts and
// pictures that do something when clicked are made of these.
#include <QLabel>

namespace veltara::app {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();
    void entered();
    void left();
    // Only while mouse tracking is on, or a button is held.
    void mouseMoved(const QPoint& position);

protected:
    // The mouse is handled here rather than in the mouse handlers, so a label
    // inside a disabled panel still reports it (a disabled widget's mouse
    // handlers are never called). A release is taken: it goes no further.
    bool event(QEvent* event) override;
};

}  // namespace veltara::app
