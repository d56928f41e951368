// Judging an answer in a 3000-word file, with and without the answer journal
// (one line appended and fdatasync'ed per answer), side by side.
//
// Each iteration is what happens between the learner's key and the result on
// screen: the next question chosen, the answer judged and the word's record
// updated in the table, and (in the journal run) the record line written to
// the journal; its fdatasync runs behind while the result shows. The last
// run also waits for the sync, as a next question asked at once would. The median and the 99th percentile are reported in milliseconds next
// to the 13 ms tick of the answer gauge, which the whole step must stay far
// below. The journal lives in the current folder (run it on the disk the data
// folder is on: fdatasync on a RAM disk costs nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "core/platform/random.h"
#include "core/store/answer_journal.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/study/learning_engine.h"
#include "core/study/tango_bridge.h"

using namespace veltara;
namespace fs = std::filesystem;

namespace {

constexpr int kWords = 3000;
constexpr double kGaugeTickMs = 13.0;
const int32_t kStart = 45419;  // 2024/5/7

struct File {
    WordTable table;
    LearningEngine engine;
    TangoMirror mirror{table};
    QuestionFlags flags;
    SeededRandom random{42};
    int current = 0;
    int remaining = 1 << 30;
    int correct = 0;

    File() {
        for (int n = 1; n <= kWords; ++n) {
            table[n].Word = "word" + std::to_string(n);
            ResetWordRecord(table, n, false, random);
        }
        table.TangoTotal = table.DBTangoTotal = kWords;
        engine.setSink(&mirror);
        engine.load(StatesFromTable(table), DayContext{kStart, kStart});
    }

    // One question: chosen, judged (70 % right), the table's record updated.
    int answer() {
        int w = engine.nextQuestionWord(false, flags, current);
        if (w == 0) w = 1 + random.below(kWords);
        current = w;
        engine.countAsked(w);
        const bool right = random.below(100) < 70;
        if (!right) engine.countWrong(w);
        engine.applyAnswer(w, right, flags, 2);
        flags.again = !right;
        if (right) ++correct;
        --remaining;
        StoreStateInTango(engine.word(w), engine.nextCount(w), table[w]);
        return w;
    }
};

void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["gauge_tick_ms"] = kGaugeTickMs;
    state.counters["p99_share_of_tick"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)] / kGaugeTickMs;
}

// The file's record file written in a folder of its own, and its journal.
struct OnDisk {
    explicit OnDisk(File& file, const char* name)
        : folder(fs::current_path() / name), paths{ProgramFolder(folder), folder},
          journal(JournalFilePath(paths, "TT"), RecordFilePath(paths, "TT"), "TT") {
        fs::create_directories(folder / "record");
        RecordContext context;
        context.paths = &paths;
        context.code = "TT";
        SaveRecords(context, file.table);
    }
    ~OnDisk() {
        journal.clear();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool append(File& file, int w) {
        const JournalEntry e{JournalKind::Answer, w, file.engine.choiceCount(), file.remaining, file.correct,
                             DateTime{Date{2024, 5, 7}, 10, 0, 0}, FormatRecordLine(file.table[w])};
        return journal.append(e, kWords);
    }
    fs::path folder;
    StorePaths paths;
    AnswerJournal journal;
};

template <bool kJournal>
void BM_JudgeAnswer(benchmark::State& state) {
    File file;
    OnDisk disk(file, "bench_answer_journal");
    std::vector<double> ms;
    ms.reserve(100000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int w = file.answer();
        if constexpr (kJournal) {
            if (!disk.append(file, w)) state.SkipWithError("the journal could not be written");
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if constexpr (kJournal) {
            // The learner reads the result; the line goes to disk meanwhile.
            // Waited for here as the next question would, outside the timing.
            if (!disk.journal.waitDurable()) state.SkipWithError("the journal could not be synced");
        }
    }
    Report(state, ms);
}

}  // namespace

BENCHMARK(BM_JudgeAnswer<false>)->Name("JudgeAnswer/table_only")->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JudgeAnswer<true>)->Name("JudgeAnswer/with_journal")->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The worst case: the next key comes at once, so the next question waits for
// the line's fdatasync. This is the disk's sync latency.
void BM_JudgeAnswerKeyAtOnce(benchmark::State& state) {
    File file;
    OnDisk disk(file, "bench_answer_journal_sync");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int w = file.answer();
        if (!disk.append(file, w) || !disk.journal.waitDurable()) state.SkipWithError("the journal failed");
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(BM_JudgeAnswerKeyAtOnce)->Name("JudgeAnswer/with_journal_synced")->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
