#pragma once
// The scheduling engine of one learning file: the records of its learning
// words (compact WordStates), the due list, the choice of the next question
// and the record update of an answer, the stage verdicts and the level counts.
//
// The study session and the goal simulation share this one engine, so the
// simulation predicts exactly what studying would do.
//
// Choosing a question is the hot path. Read plainly, every choice walks all
// words to raise their stage-1 counters and to find the ones that came due.
// Here a counter is stored together with the choice number at which it was
// stored, so its live value is derived instead of raised; each word in the
// stage-1 rotation sits in a heap keyed by the choice at which it comes due.
// Stage-2 due dates and verdict dates sit in heaps of their own, and the new
// words in a bitmap. A choice costs O(log n) instead of O(n); the observable
// order (due words appended in word order at each choice) is unchanged, which
// the reference implementation in bench/ checks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/study/answer_rule.h"
#include "core/study/scheduling.h"

namespace veltara {

enum class Verdict { None, Stage1Failed, Passed, Stage2Failed, Lapsed };

class LearningEngine {
public:
    LearningEngine() = default;

    // Takes the records of words 1..states.size() (states[0] is word 1).
    void load(std::vector<WordState> states, const DayContext& day);
    void setDay(const DayContext& day) { day_ = day; }
    const DayContext& day() const { return day_; }
    void setSink(HistorySink* sink) { sink_ = sink; }

    int wordCount() const { return static_cast<int>(words_.size()) - 1; }
    const WordState& word(int w) const { return words_[static_cast<size_t>(w)]; }
    // The live stage-1 counter of a word.
    int32_t nextCount(int w) const;
    // Stage-1 choices made since load(): every counter in the rotation has
    // risen by one per choice since it was last written.
    int64_t choiceCount() const { return choices_; }
    // All records with their live counters (for saving and for copies).
    std::vector<WordState> snapshot() const;

    // --- Question choice ----------------------------------------------------
    // NextQuestionWord without the parts that belong to the window: returns
    // the word to ask, or 0 when nothing is due and no new word is left (the
    // caller then decides about random questions). With `again` set it returns
    // `current`.
    int nextQuestionWord(bool startOfFile, QuestionFlags& flags, int current);
    void clearDueList();
    // Puts a word at the end of the due list (restoring a saved list).
    void seedDue(int w) { appendDue(w); }
    size_t dueListSize() const { return due_.size(); }
    const std::deque<int>& dueList() const { return due_; }
    // Due test of a date serial.
    bool isDue(int32_t date) const { return date != kNoDate && day_.now >= date; }

    // --- Answers ------------------------------------------------------------
    struct AnswerOutcome {
        bool reachedStage2 = false;  // plays "MASTER" instead of "CORRECT"
    };
    // The record update of a judged answer (nothing for a random question):
    // AnswerRule decides, the engine stores the result and re-indexes the word.
    AnswerOutcome applyAnswer(int w, bool correct, QuestionFlags& flags, int levelUpOnFirst);
    void countAsked(int w) { ++words_[static_cast<size_t>(w)].askedCount; }
    void countWrong(int w) { ++words_[static_cast<size_t>(w)].wrongCount; }

    // --- Verdicts and resets -------------------------------------------------
    // The verdict due for a word, tested against `date` (the due test's date).
    Verdict verdictFor(int w, int32_t date) const;
    Verdict verdictFor(int w) const { return verdictFor(w, day_.now); }
    // Applies the verdict due for the word; returns it.
    Verdict applyVerdict(int w, int32_t date);
    Verdict applyVerdict(int w) { return applyVerdict(w, day_.now); }
    bool stageVerdictsPending() const;
    // Verdicts of the words whose verdict date has come by `date` (the goal
    // simulation's day start): uses the verdict heap, so it costs only the
    // words concerned.
    void applyDueVerdicts(int32_t date);
    // ResetWordRecord without the star position (the caller keeps it).
    void resetWord(int w, bool keepCounters);
    // Puts a word's record back as it was (the undo of an answer); its
    // counter stands at state.nextCount as of now.
    void restoreWord(int w, const WordState& state);
    // The exclusion toggle: level 99 with a fully reset record, or back to a new word.
    void toggleExclusion(int w);

    // --- Counts -------------------------------------------------------------
    const LevelCounts& levelCounts() const { return levelCounts_; }
    int countAtLevel(int level) const;
    bool anyInStage1() const;

private:
    struct HeapEntry {
        int64_t key;
        int32_t word;
        uint32_t gen;
        bool operator>(const HeapEntry& o) const {
            return key != o.key ? key > o.key : word > o.word;
        }
    };
    using Heap = std::vector<HeapEntry>;
    static void heapPush(Heap& h, HeapEntry e);
    static HeapEntry heapPop(Heap& h);

    WordState& mut(int w) { return words_[static_cast<size_t>(w)]; }
    static bool inRotation(const WordState& s) { return InStage1Rotation(s.nextCount, s.lapsed, s.level); }
    void materialize(int w);
    void setNextCount(int w, int32_t value);
    void setLevel(int w, int32_t level);
    void setLapsed(int w, bool lapsed);
    void changed(int w);  // reschedules the word in every index
    void pushRotation(int w);
    void pushStage2(int w);
    void pushVerdict(int w);
    void appendDue(int w);
    void promoteToStage3(int w);
    static int levelIndex(int level);

    std::vector<WordState> words_{1};
    DayContext day_;
    HistorySink* sink_ = nullptr;

    int64_t choices_ = 0;               // stage-1 choices made so far
    std::vector<int64_t> countTime_;    // choice number at which nextCount was stored
    std::vector<uint32_t> gen_;
    std::vector<uint16_t> inDue_;
    std::deque<int> due_;
    Heap rotation_;                     // (choice at which the word comes due, word)
    Heap stage2_;                       // (NextDate, word) of levels 6-12
    std::vector<int> stage2Due_;        // words found due by date, not yet changed
    std::vector<uint8_t> inStage2Due_;
    Heap verdicts_;                     // (date a verdict comes due, word)
    std::vector<int> lapsedWords_;
    std::vector<uint64_t> newWords_;    // bitmap of level-0 words
    LevelCounts levelCounts_{};
};

}  // namespace veltara
