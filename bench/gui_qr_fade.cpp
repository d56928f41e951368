// How smoothly the quick-response drill fades its items: one round of three
// words plus the opening item, on the real event loop and the real clock, at
// the screen's refresh rate. Prints the frames drawn against the frames the
// refresh rate allows for the same time, the frames that came late (more than
// one and a half periods after the previous one) and the longest gap.
// Run it on a real display or under xvfb-run; offscreen works as well.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QScreen>

#include "app/platform/AppServices.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/media.h"
#include "core/store/settings.h"
#include "app/training/QRForm.h"

namespace {

struct NoDialogs : veltara::Dialogs {
    void information(const std::string&) override {}
    void error(const std::string&) override {}
    bool confirm(const std::string&) override { return true; }
};

void BM_QrFadeFrames(benchmark::State& state) {
    veltara::SystemClock clock;
    veltara::SilentSoundOutput sound;
    NoDialogs dialogs;
    veltara::app::AppServices services;
    services.clock = &clock;
    services.sound = &sound;
    services.dialogs = &dialogs;
    veltara::TUD tud;
    tud.QRSpeed1 = int(state.range(0));
    veltara::app::QrFrameStats stats;
    int paints = 0;
    for (auto _ : state) {
        veltara::app::TQR_Form form(services);
        veltara::app::TQR_Form::Context c;
        c.settings = &tud;
        c.items = {{1, "apple", "りんご"}, {2, "vocabulary", "語彙"}, {3, "quick response", "即答"}};
        form.setContext(std::move(c));
        form.show();
        QEventLoop loop;
        QObject::connect(&form, &veltara::app::TQR_Form::roundFinished, &loop, &QEventLoop::quit);
        form.findChild<QAbstractButton*>("sButton_start")->click();
        form.findChild<QAbstractButton*>("sButton_FtoJ")->click();
        loop.exec();
        stats = form.frameStats();
        paints = form.displayArea()->paints();
    }
    const double span = double(stats.lastMs - stats.firstMs);
    state.counters["refresh_hz"] = 1000.0 / stats.periodMs;
    state.counters["frames"] = stats.frames;
    state.counters["frames_possible"] = std::floor(span / stats.periodMs) + 1;
    state.counters["fps"] = span > 0 ? (stats.frames - 1) * 1000.0 / span : 0;
    state.counters["late_frames"] = stats.lateFrames;
    state.counters["longest_gap_ms"] = double(stats.longestGapMs);
    state.counters["paints"] = paints;
}
// Slider 80: one second per item; 50: the default 2.5 s.
BENCHMARK(BM_QrFadeFrames)->Arg(80)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
