// What the progress windows wait for, measured the way they do it.
//
// Goal simulation: the status window copies the open file's records out of
// the engine, runs the simulation on a worker thread and receives one report
// per simulated day. Cases: the default (3000 words, norm 100, 70 %, goal
// "level 10 or higher") and a 30000-word file with the same settings.
// Targets: under 100 ms and under 0.5 s of simulation work.
//
// Star map: the sky of 3000 and 30000 records (every pixel's colour and the
// picture places), and one sample sky of the explanation window (700
// simulated days of a 3000-word file, then its sky).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <thread>

#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "core/progress/star_map.h"
#include "core/study/learning_engine.h"
#include "core/util/date_time.h"

using namespace veltara;

namespace {

const int32_t kStart = static_cast<int32_t>(DateToSerial(Date{2026, 12, 16}));
constexpr uint64_t kSeed = 20261216;

// The open file's engine, as the study session holds it.
LearningEngine OpenFile(int words) {
    LearningEngine engine;
    engine.load(std::vector<WordState>(static_cast<size_t>(words)), DayContext{kStart, kStart});
    return engine;
}

// The window's path: copy the records, run on a worker thread, one report a day.
GoalSimulationResult WindowRun(const LearningEngine& engine, int64_t& reports) {
    GoalSimulationInput in;
    in.words = engine.snapshot();
    in.today = in.now = kStart;
    in.goalLevel = 10;
    in.correctRate = 70;
    in.dailyQuestions = 100;
    in.levelUpOnFirst = 2;
    GoalSimulationResult result;
    std::thread worker([&] {
        SeededRandom random(kSeed);
        GoalSimulationObserver observer;
        LevelCounts last{};
        observer.onDay = [&](int, const LevelCounts& levels) {
            last = levels;  // what the queued report to the window carries
            ++reports;
        };
        result = RunGoalSimulation(in, random, observer);
    });
    worker.join();
    return result;
}

std::vector<StarRecord> Records(int words) {
    const SampleSky s = SimulateSampleSky(words, 75, 200, 100, kStart, kSeed);
    return s.words;
}

void PrintFigures() {
    for (int words : {3000, 30000}) {
        const LearningEngine engine = OpenFile(words);
        int64_t reports = 0;
        const std::clock_t t0 = std::clock();
        const GoalSimulationResult r = WindowRun(engine, reports);
        const double ms = static_cast<double>(std::clock() - t0) * 1e3 / CLOCKS_PER_SEC;
        std::printf("simulation %5d words, norm 100, 70 %%, goal 10: %d days%s, %lld questions, %.1f ms CPU "
                    "(target %s)\n",
                    words, r.days, r.reachedDayLimit ? " (day limit)" : "", static_cast<long long>(r.questions), ms,
                    words == 3000 ? "100 ms" : "500 ms");
    }
    for (int words : {3000, 30000}) {
        const std::vector<StarRecord> records = Records(words);
        SeededRandom random(kSeed);
        const std::clock_t t0 = std::clock();
        const SkyModel sky = ComputeSky(records, words, 5, 0, kStart + 200.5, random);
        const double ms = static_cast<double>(std::clock() - t0) * 1e3 / CLOCKS_PER_SEC;
        std::printf("star map   %5d words after 200 days: %d out of stage 1, %.1f ms CPU\n", words,
                    sky.wordsOutOfStage1, ms);
    }
    std::fflush(stdout);
}

void BM_StatusWindowSimulation(benchmark::State& state) {
    const LearningEngine engine = OpenFile(static_cast<int>(state.range(0)));
    int days = 0;
    for (auto _ : state) {
        int64_t reports = 0;
        const GoalSimulationResult r = WindowRun(engine, reports);
        days = r.days;
        benchmark::DoNotOptimize(reports);
    }
    state.counters["days"] = days;
}
BENCHMARK(BM_StatusWindowSimulation)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ZurireSky(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    const std::vector<StarRecord> records = Records(words);
    SeededRandom random(kSeed);
    for (auto _ : state) {
        const SkyModel sky = ComputeSky(records, words, 5, 0, kStart + 200.5, random);
        benchmark::DoNotOptimize(sky.wordsOutOfStage1);
    }
}
BENCHMARK(BM_ZurireSky)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ZurireSample700Days(benchmark::State& state) {
    for (auto _ : state) {
        const SampleSky s = SimulateSampleSky(3000, 75, 700, 100, kStart, kSeed);
        SeededRandom random(kSeed);
        const SkyModel sky = ComputeSky(s.words, 3000, s.specialStar, s.galaxy, s.now, random);
        benchmark::DoNotOptimize(sky.wordsOutOfStage1);
    }
}
BENCHMARK(BM_ZurireSample700Days)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PrintFigures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
