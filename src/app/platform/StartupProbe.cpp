/*
 * Times the first paint of one window for the start-up benchmark. An event filter on the window
 * prints the steady clock in nanoseconds to stderr at its first Paint event, then removes and
 * deletes itself.
 */
#include "app/platform/StartupProbe.h"

#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace veltara::app {

namespace {
class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            std::fprintf(stderr, "startup-probe shown %lld\n", static_cast<long long>(ns));
            std::fflush(stderr);
            // Removing the filter first keeps later paints away from it; deleteLater waits until
            // the current event delivery has finished.
            watched->removeEventFilter(this);
            deleteLater();
        }
        // The event is never consumed, so the paint itself goes on as usual.
        return false;
    }
};
}  // namespace

void InstallStartupProbe(QWidget* window) {
    // Without the environment variable nothing is installed, so ordinary runs pay nothing.
    if (!window || qEnvironmentVariableIsEmpty("VELTARA_STARTUP_PROBE")) return;
    window->installEventFilter(new FirstPaint(window));
}

}  // namespace veltara::app
