// Goal simulation: the engine against the plain reference walk.
//
// Cases: the status window's default (3000 new words, 100 questions a day,
// 70 % right, goal "level 10 or higher for 90 %") and a 30000-word file run
// to the 3000-day limit. Before timing, both implementations run once on the
// same seed and must ask the same questions and end on the same day; the
// result is printed with CPU times (the machine is shared, wall time is noisy).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <functional>

#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "simulation_reference.h"
#include "core/util/date_time.h"

using namespace veltara;

namespace {

GoalSimulationInput Case(int words, int rate, int goal) {
    GoalSimulationInput in;
    in.words.assign(static_cast<size_t>(words), WordState{});
    in.today = in.now = static_cast<int32_t>(DateToSerial(Date{2024, 5, 7}));
    in.correctRate = rate;
    in.dailyQuestions = 100;
    in.goalLevel = goal;
    in.levelUpOnFirst = 2;
    return in;
}

// 3000 words: the default case. 30000 words: goal 10 at 40 % is not reached
// within 3000 days, so the run goes to the limit.
GoalSimulationInput CaseFor(int words) { return words == 3000 ? Case(3000, 70, 10) : Case(30000, 40, 10); }

constexpr uint64_t kSeed = 20240507;

struct Figures {
    double oursSeconds = 0, refSeconds = 0;
    GoalSimulationResult ours, ref;
    bool sameQuestions = false;
};

Figures Compare(int words) {
    Figures f;
    const GoalSimulationInput in = CaseFor(words);
    uint64_t hashOurs = 1469598103934665603ull, hashRef = hashOurs;
    auto mix = [](uint64_t& h, int w) { h = (h ^ static_cast<uint64_t>(w)) * 1099511628211ull; };
    {
        SeededRandom rnd(kSeed);
        GoalSimulationObserver obs;
        obs.onQuestion = [&](int w) { mix(hashOurs, w); };
        const std::clock_t t0 = std::clock();
        f.ours = RunGoalSimulation(in, rnd, obs);
        f.oursSeconds = static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    }
    {
        SeededRandom rnd(kSeed);
        reference::ReferenceSimulation ref;
        const std::clock_t t0 = std::clock();
        f.ref = ref.Run(in, rnd, [&](int w) { mix(hashRef, w); });
        f.refSeconds = static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    }
    f.sameQuestions = hashOurs == hashRef && f.ours.questions == f.ref.questions && f.ours.days == f.ref.days;
    return f;
}

void PrintComparison() {
    for (int words : {3000, 30000}) {
        const Figures f = Compare(words);
        std::printf(
            "%5d words: days %d (limit %s), %lld questions; engine %.1f ms CPU (%.2f M questions/s), "
            "reference %.1f ms CPU; reference/engine %.0fx; same questions and days: %s\n",
            words, f.ours.days, f.ours.reachedDayLimit ? "yes" : "no", static_cast<long long>(f.ours.questions),
            f.oursSeconds * 1e3, static_cast<double>(f.ours.questions) / f.oursSeconds / 1e6, f.refSeconds * 1e3,
            f.refSeconds / f.oursSeconds, f.sameQuestions ? "YES" : "NO (MISMATCH)");
    }
    std::fflush(stdout);
}

void BM_GoalSimulation(benchmark::State& state) {
    const GoalSimulationInput in = CaseFor(static_cast<int>(state.range(0)));
    int64_t questions = 0;
    int days = 0;
    for (auto _ : state) {
        SeededRandom rnd(kSeed);
        const GoalSimulationResult r = RunGoalSimulation(in, rnd);
        questions += r.questions;
        days = r.days;
        benchmark::DoNotOptimize(r.days);
    }
    state.counters["days"] = days;
    state.counters["questions/s"] = benchmark::Counter(static_cast<double>(questions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoalSimulation)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_GoalSimulationReference(benchmark::State& state) {
    const GoalSimulationInput in = CaseFor(static_cast<int>(state.range(0)));
    int64_t questions = 0;
    for (auto _ : state) {
        SeededRandom rnd(kSeed);
        reference::ReferenceSimulation ref;
        const GoalSimulationResult r = ref.Run(in, rnd);
        questions += r.questions;
        benchmark::DoNotOptimize(r.days);
    }
    state.counters["questions/s"] = benchmark::Counter(static_cast<double>(questions), benchmark::Counter::kIsRate);
}
// The 30000-word reference walk takes about 40 s; it runs once, in the
// comparison printed before the benchmarks.
BENCHMARK(BM_GoalSimulationReference)->Arg(3000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PrintComparison();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
