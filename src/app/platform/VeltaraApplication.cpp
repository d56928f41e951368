#include "app/platform/VeltaraApplication.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

#include "core/util/text_file.h"

namespace veltara::app {

namespace {

// Damaged or unwritable data files are told in Japanese with the way out;
// one the learner already saw (and chose to end over) is not shown again.
QString LearnerMessage(const DataFileError& e) {
    return e.shown() ? QString() : QString::fromStdString(e.message());
}

void showAndEnd(const QString& message) {
    // Empty: the learner has already been told (and chose to end).
    if (!message.isEmpty()) QMessageBox::critical(nullptr, QStringLiteral("Veltara"), message);
    // Nothing is saved: quick_exit skips every destructor and exit handler that
    // could write state left half-changed by the failed step.
    std::quick_exit(1);
}

VeltaraApplication::ErrorHandler& handler() {
    static VeltaraApplication::ErrorHandler h = showAndEnd;
    return h;
}

}  // namespace

VeltaraApplication::VeltaraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    std::set_terminate([] {
        QString text = QStringLiteral("Unknown error");
        if (auto e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const DataFileError& ex) {
                text = LearnerMessage(ex);
            } catch (const std::exception& ex) {
                text = QString::fromUtf8(ex.what());
            } catch (...) {
            }
        }
        handler()(text);
        std::abort();
    });
}

bool VeltaraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DataFileError& e) {
        reportUnhandledError(LearnerMessage(e));
    } catch (const std::exception& e) {
        reportUnhandledError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandledError(QStringLiteral("Unknown error"));
    }
    return false;
}

void VeltaraApplication::setUnhandledErrorHandler(ErrorHandler h) { handler() = h ? std::move(h) : showAndEnd; }

void VeltaraApplication::reportUnhandledError(const QString& message) { handler()(message); }

}  // namespace veltara::app
