/*
 * Lays the answer journal over a freshly read word table, then raises the stage-1 counters that
 * the journal's later question choices would have raised. AdvanceStage1Counters does nothing
 * unless the replay was applied and has a last entry.
 */
#include "core/study/journal_replay.h"

#include <algorithm>
#include <limits>

#include "core/study/scheduling.h"

namespace veltara {

void AdvanceStage1Counters(WordTable& table, const JournalReplay& replay) {
    if (replay.outcome != JournalReplay::Outcome::Applied || !replay.last) return;
    const int64_t choices = replay.last->choices;
    const int total = std::min(table.TangoTotal, kWordTableCapacity);
    for (int w = 1; w <= total; ++w) {
        TTango& t = table[w];
        if (!InStage1Rotation(t.NextCount, t.Lapsed, t.Level)) continue;
        const auto it = replay.writtenAt.find(w);
        // writtenAt gives the choice count at which a word's counter was written, and a word
        // missing from it counts from 0. For example, a last count of 50 and a write at 42 raise
        // the counter by 8; a since of 0 or less means no choice came after the write.
        const int64_t since = choices - (it == replay.writtenAt.end() ? 0 : it->second);
        if (since <= 0) continue;
        // Like the live counter: it stays at the top of its range.
        t.NextCount = static_cast<int32_t>(
            std::min<int64_t>(int64_t{t.NextCount} + since, std::numeric_limits<int32_t>::max()));
    }
}

JournalReplay ReplayJournalOverRecords(const StorePaths& paths, std::string_view code, WordTable& table,
                                       Dialogs* dialogs, const DateTime& now) {
    JournalReplay r = ReplayJournal(paths, code, table, dialogs, now);
    AdvanceStage1Counters(table, r);
    return r;
}

}  // namespace veltara
