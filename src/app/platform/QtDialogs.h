#pragma once
// Message boxes as the learner sees them: Japanese texts, the program's title,
// OK or OK/Cancel buttons.
#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace veltara::app {

// The core's boxes plus the one question the study window asks itself with
// Yes and No buttons. Tests replace the whole object with a scripted fake.
class AppDialogs : public Dialogs {
public:
    // Yes / No question; true unless No was chosen.
    virtual bool askYesNo(const std::string& text) = 0;
};

class QtDialogs final : public AppDialogs {
public:
    // Boxes are centred over this window when it is set and visible.
    void setParentWindow(QWidget* w) { parent_ = w; }
    void information(const std::string& text) override;
    void error(const std::string& text) override;
    bool confirm(const std::string& text) override;
    bool askYesNo(const std::string& text) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace veltara::app
