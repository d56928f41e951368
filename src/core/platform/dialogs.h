#pragma once
// Modal message boxes reach the core only through this interface; the app shows
// real boxes, tests record what was asked and answer from a script.
#include <string>

namespace veltara {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Information box with an OK button.
    virtual void information(const std::string& text) = 0;
    // Error box with an OK button.
    virtual void error(const std::string& text) = 0;
    // Confirmation with OK and Cancel; true for OK.
    virtual bool confirm(const std::string& text) = 0;
    // Question with Yes and No; true for Yes. Boxes that do not tell the two
    // kinds apart answer it as a confirmation.
    virtual bool askYesNo(const std::string& text) { return confirm(text); }
};

}  // namespace veltara
