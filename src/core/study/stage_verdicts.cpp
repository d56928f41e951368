/*
 * Walks every word of the engine in order, carries out each pending stage verdict and turns it
 * into a line of the results notice. Each line goes to the passed, failed or lapsed list according
 * to its verdict. The three lists are then sorted by their text.
 */
#include "core/study/stage_verdicts.h"

#include <algorithm>

#include "core/store/learning_file.h"
#include "core/store/tango.h"
#include "core/study/learning_engine.h"
#include "core/study/question_rules.h"

namespace veltara {

VerdictLists ApplyStageVerdicts(LearningEngine& engine, const WordTable& table, int slot, bool userFile) {
    VerdictLists lists;
    // Every entry of one call carries the same flag image, derived from the slot.
    const int flag = FlagImageIndex(slot);
    for (int w = 1; w <= engine.wordCount(); ++w) {
        const Verdict v = engine.verdictFor(w);
        if (v == Verdict::None) continue;
        const TTango& t = table[w];
        const std::string word = DisplayWord(t.Word, false, userFile) + " （ " + t.MeaningText + " ）";
        // Read before applyVerdict, so the passed line shows the level the word held when its
        // verdict fell.
        const int level = engine.word(w).level;
        // The engine carries out the verdict here; the table follows through the engine's history
        // sink, as the header describes.
        engine.applyVerdict(w);
        switch (v) {
            case Verdict::Passed:
                lists.passed.push_back({" 【Level " + std::to_string(level) + "】 " + word, flag});
                break;
            case Verdict::Stage1Failed:
                lists.failed.push_back({" 【Stage 1】 " + word, flag});
                break;
            case Verdict::Stage2Failed:
                lists.failed.push_back({" 【Stage 2】 " + word, flag});
                break;
            case Verdict::Lapsed:
                lists.lapsed.push_back({" 【Stage 2】 " + word, flag});
                break;
            case Verdict::None:
                break;
        }
    }
    // Sorts on the whole text, so the bracketed stage or level prefix groups entries before the
    // word orders them within a group.
    auto byText = [](const VerdictEntry& a, const VerdictEntry& b) { return a.text < b.text; };
    std::sort(lists.passed.begin(), lists.passed.end(), byText);
    std::sort(lists.failed.begin(), lists.failed.end(), byText);
    std::sort(lists.lapsed.begin(), lists.lapsed.end(), byText);
    return lists;
}

}  // namespace veltara
