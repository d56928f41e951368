// The floor for the start-up benchmark: a plain Qt 6 window of the study
// window's size with the same Japanese text, nothing else. Built by
// bench/startup_bench.py itself; prints when its window is first painted.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <chrono>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            std::fprintf(stderr, "startup-probe shown %lld\n", static_cast<long long>(ns));
            std::fflush(stderr);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Veltara"));
    window.resize(1016, 714);
    auto* label = new QLabel(QStringLiteral("何かキーを押すとスタートします"), &window);
    label->setGeometry(91, 96, 400, 30);
    window.setCentralWidget(new QWidget);
    label->raise();
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
