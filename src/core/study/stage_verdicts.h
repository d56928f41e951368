#pragma once
// The three lists of the results notice shown when a learning file opens and
// some words have reached a stage verdict.
#include <string>
#include <vector>

namespace veltara {

struct VerdictEntry {
    std::string text;   // " 【Level 10】 word （ meanings ）" and the like
    int flagImage = 0;
    friend bool operator==(const VerdictEntry&, const VerdictEntry&) = default;
};

struct VerdictLists {
    std::vector<VerdictEntry> passed;  // promoted to stage 3 (top list)
    std::vector<VerdictEntry> failed;  // stage-1 or stage-2 failure (middle list)
    std::vector<VerdictEntry> lapsed;  // stage-2 deadline passed (bottom list)
    bool empty() const { return passed.empty() && failed.empty() && lapsed.empty(); }
};

inline const char* kVerdictPassedRoot =
    "以下の単語は Stage 2 の合格規定に達しました。 Stage 3 に進みます。";
inline const char* kVerdictFailedRoot =
    "以下の単語は各 Stage の合格規定に達しませんでした。　初めからやり直しとなります。";
inline const char* kVerdictLapsedRoot =
    "学習不足により、以下の単語は習得率が大幅に低下しました。　初めからやり直しとなります。";

}  // namespace veltara

namespace veltara {

class LearningEngine;
class WordTable;

// Carries out the verdicts of every learning word in word order (the engine
// reports the record changes to the table through its sink) and lists the
// words concerned, each list sorted by its text.
VerdictLists ApplyStageVerdicts(LearningEngine& engine, const WordTable& table, int slot, bool userFile);

}  // namespace veltara
