// Memory of a full word table: 30000 words with meanings, link keys and
// realistic learning records (stage-1 count histories, stage-2 date
// histories, mastered stage-3 words). Prints the heap the table takes, which
// must stay under 40 MB, and times the record round trip of such a table.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/platform/random.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/tango.h"

namespace {

using namespace veltara;

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Fills a table the way a long-studied learning file looks after its records are read.
void fillRealistic(WordTable& table, Random& random) {
    static const char* kMeanings[] = {"銀行", "土手", "（預金の）口座", "見る", "走る", "優しい", "穏やかな",
                                      "上品な", "誠実", "感謝", "〈川の〉岸", "取り組む"};
    for (int n = 1; n <= kWordTableCapacity; ++n) {
        TTango& t = table[n];
        t.Number = n;
        t.Word = "headword" + std::to_string(n);
        t.Pronunciation = "hédwə̀ːd";
        const int meanings = 1 + random.below(3);
        for (int m = 0; m < meanings; ++m) t.Meanings[static_cast<size_t>(m)] = kMeanings[random.below(12)];
        SetMeaningText(t);
        t.LinkKey1 = "headwords";
        if (random.below(3) == 0) t.LinkKey2 = "headwording";
        ResetWordRecord(t, false, random);
        const int kind = random.below(10);
        // Every word studied once has a stage-1 history text.
        const int countEntries = 1 + random.below(6);
        int mark = 0;
        for (int k = 1; k <= countEntries; ++k) {
            t.CountHistory += std::to_string(mark) + "[" + std::to_string(k) + "]";
            mark += 10 + random.below(80);
        }
        t.CountHistoryLength = countEntries;
        t.AskedCount = 3 + random.below(40);
        t.WrongCount = random.below(5);
        t.Level = 1 + random.below(5);
        if (kind < 4) {  // stage 1: its history is held parsed
            t.Stage = 1;
            t.NextCount = mark;
        } else if (kind < 8) {  // stage 2: dates, held parsed
            t.Stage = 2;
            t.Level = 6 + random.below(6);  // stage-2 levels 6..11
            const int dateEntries = 1 + random.below(8);
            for (int k = 1; k <= dateEntries; ++k)
                t.DateHistory += "2024/" + std::to_string(1 + k) + "/" + std::to_string(10 + k) + "[" +
                                 std::to_string(5 + std::min(k, 6)) + "]";  // levels 6..11
            t.DateHistoryLength = dateEntries;
            t.NextDate = "2024/12/24";
        } else {  // stage 3: texts only
            t.Stage = 3;
            t.Level = 12;
            t.DateHistory = "2023/1/1[6]2023/2/2[7]";
            t.DateHistoryLength = 2;
            t.NextDate = "2025/3/3";
        }
        ParseHistory(t);
    }
    table.TangoTotal = table.DBTangoTotal = kWordTableCapacity;
}

void BM_FullTableMemory(benchmark::State& state) {
    double megabytes = 0;
    for (auto _ : state) {
        SeededRandom random(1);
        const size_t before = heapInUse();
        auto table = std::make_unique<WordTable>();
        fillRealistic(*table, random);
        const size_t after = heapInUse();
        megabytes = static_cast<double>(after - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(table.get());
    }
    state.counters["table_MB"] = megabytes;
    std::printf("word table of %d words with realistic records: %.1f MB (limit 40 MB; %zu bytes per entry "
                "before its texts)\n",
                kWordTableCapacity, megabytes, sizeof(TTango));
}
BENCHMARK(BM_FullTableMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecordRoundTrip(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("veltara_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data" / "record");
    const StorePaths paths{ProgramFolder(dir), dir / "data"};
    SeededRandom random(2);
    auto table = std::make_unique<WordTable>();
    fillRealistic(*table, random);
    const RecordContext context{&paths, "TT", nullptr, nullptr, nullptr, &random, false};
    for (auto _ : state) {
        SaveRecords(context, *table);
        ReadRecords(context, *table, nullptr);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RecordRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
