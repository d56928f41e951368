#pragma once
// Message boxes as the learner sees them: Japanese texts, the program's title,
// OK, OK/Cancel or Yes/No buttons in the program's language.
#include <QPointer>
#include <QWidget>

#include "core/platform/dialogs.h"

namespace veltara::app {

class QtDialogs final : public Dialogs {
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
