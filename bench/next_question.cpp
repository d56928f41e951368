// Choosing the next question in a 30000-word file during study.
//
// The file is first studied for 150 simulated days (100 questions a day, 70 %
// right), so words sit in every stage and the due list and the stage-1
// rotation are busy; then each iteration chooses a question and answers it.
#include <benchmark/benchmark.h>

#include "core/platform/random.h"
#include "simulation_reference.h"
#include "core/study/learning_engine.h"
#include "core/util/date_time.h"

using namespace veltara;

namespace {

constexpr int kWords = 30000;
const int32_t kStart = 45419;  // 2024/5/7

struct Studied {
    LearningEngine engine;
    QuestionFlags flags;
    int current = 0;
    int32_t day = kStart;
    SeededRandom random{42};

    void question(int& remaining) {
        const bool first = remaining == 100;
        --remaining;
        const int w = engine.nextQuestionWord(first, flags, current);
        if (w == 0) {
            remaining = 0;
            return;
        }
        current = w;
        const bool right = random.below(100) < 70;
        engine.applyAnswer(w, right, flags, 2);
        flags.again = !right;
    }
    void newDay() {
        engine.clearDueList();
        ++day;
        engine.setDay(DayContext{day, day});
        engine.applyDueVerdicts(day);
        flags = QuestionFlags{};
    }
};

Studied& StudiedFile() {
    static Studied* s = [] {
        auto* st = new Studied;
        st->engine.load(std::vector<WordState>(kWords), DayContext{kStart, kStart});
        for (int d = 0; d < 150; ++d) {
            int remaining = 100;
            while (remaining > 0) st->question(remaining);
            st->newDay();
        }
        return st;
    }();
    return *s;
}

void BM_NextQuestionAndAnswer(benchmark::State& state) {
    Studied& s = StudiedFile();
    int remaining = 1000000;
    for (auto _ : state) {
        s.question(remaining);
        if (remaining <= 0) remaining = 1000000;
    }
    state.counters["stage-1 due list"] = static_cast<double>(s.engine.dueListSize());
}
BENCHMARK(BM_NextQuestionAndAnswer);

// Choice alone: the chosen words are not answered, so they stay in the
// rotation and come back; every call still makes a full stage-1 choice.
void BM_NextQuestionOnly(benchmark::State& state) {
    Studied& s = StudiedFile();
    QuestionFlags flags;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.engine.nextQuestionWord(false, flags, 0));
    }
}
BENCHMARK(BM_NextQuestionOnly);

// The plain walk over all words for the same choice, for comparison.
void BM_NextQuestionReferenceWalk(benchmark::State& state) {
    reference::ReferenceSimulation ref;
    ref.words.assign(1, reference::RefWord{});
    for (const WordState& w : StudiedFile().engine.snapshot()) ref.words.push_back(reference::FromState(w));
    ref.today = ref.now = StudiedFile().day;
    for (auto _ : state) benchmark::DoNotOptimize(ref.NextQuestionWord(false));
}
BENCHMARK(BM_NextQuestionReferenceWalk);

}  // namespace

BENCHMARK_MAIN();
