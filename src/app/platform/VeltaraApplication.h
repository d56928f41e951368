#pragma once
// The application object. An error that no code handles ends here: the
// learner sees its text in an error box and the program ends at once, without
// saving anything (a half-done step must not be written over good records).
#include <QApplication>
#include <functional>

namespace veltara::app {

class VeltaraApplication : public QApplication {
    Q_OBJECT
public:
    VeltaraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error box and ends the process (no return). Tests replace it.
    using ErrorHandler = std::function<void(const QString& message)>;
    static void setUnhandledErrorHandler(ErrorHandler handler);
    static void reportUnhandledError(const QString& message);
};

}  // namespace veltara::app
