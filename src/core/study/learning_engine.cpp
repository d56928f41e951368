/*
 * Keeps one file's word records and the indexes that let a question choice skip walking every
 * word. Each stage-1 counter is stored with the choice count it was written at, and its live value
 * is derived from that. Three min-heaps (rotation, stage-2 dates, verdict dates) hold entries
 * tagged with the word's generation, and a bumped generation makes older entries stale. Every
 * record change must end in changed(w), and the level and lapse must go through their setters so
 * the level counts, the new-word bitmap and the lapsed list stay in step.
 */
#include "core/study/learning_engine.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>

namespace veltara {

namespace {
// A missing date stays missing when a deadline is added, so kNoDate plus days never becomes a real
// date.
int32_t AddDaysSerial(int32_t date, int days) {
    return date == kNoDate ? kNoDate : date + days;
}
}  // namespace

// With std::greater the heap is a min-heap: the front has the smallest key, and among equal keys
// the lowest word, as HeapEntry's operator> orders them.
void LearningEngine::heapPush(Heap& h, HeapEntry e) {
    h.push_back(e);
    std::push_heap(h.begin(), h.end(), std::greater<HeapEntry>());
}

LearningEngine::HeapEntry LearningEngine::heapPop(Heap& h) {
    std::pop_heap(h.begin(), h.end(), std::greater<HeapEntry>());
    HeapEntry e = h.back();
    h.pop_back();
    return e;
}

// Levels 0..kMaxLevel index themselves and the excluded level maps to kLevel99Index. Any other
// level gives -1 and is left out of the counts.
int LearningEngine::levelIndex(int level) {
    if (level >= 0 && level <= kMaxLevel) return level;
    if (level == kExcludedLevel) return kLevel99Index;
    return -1;
}

// Slot 0 is an empty placeholder, so word numbers index every per-word vector directly; each
// vector is sized n+1. Clocks start at 0 with choices_ at 0, so every counter reads as stored. The
// bitmap needs (n+1+63)/64 words, for example 2 for n=100.
void LearningEngine::load(std::vector<WordState> states, const DayContext& day) {
    day_ = day;
    const size_t n = states.size();
    words_.assign(1, WordState{});
    words_.insert(words_.end(), states.begin(), states.end());
    choices_ = 0;
    countTime_.assign(n + 1, 0);
    gen_.assign(n + 1, 0);
    inDue_.assign(n + 1, 0);
    due_.clear();
    rotation_.clear();
    stage2_.clear();
    stage2Due_.clear();
    inStage2Due_.assign(n + 1, 0);
    verdicts_.clear();
    lapsedWords_.clear();
    newWords_.assign((n + 1 + 63) / 64, 0);
    levelCounts_.fill(0);
    for (int w = 1; w <= static_cast<int>(n); ++w) {
        const WordState& s = word(w);
        const int li = levelIndex(s.level);
        if (li >= 0) ++levelCounts_[static_cast<size_t>(li)];
        // Word w is bit w%64 of element w/64; word 70 is bit 6 of element 1.
        if (s.level == 0) newWords_[static_cast<size_t>(w) / 64] |= uint64_t{1} << (w % 64);
        if (s.lapsed) lapsedWords_.push_back(w);
        pushRotation(w);
        pushStage2(w);
        pushVerdict(w);
    }
}

// The live value is the stored value plus the choices made since it was stored. For example, 3
// stored at choice 10 reads 7 at choice 14. A word outside the rotation keeps its stored value.
int32_t LearningEngine::nextCount(int w) const {
    const WordState& s = word(w);
    if (!inRotation(s)) return s.nextCount;
    // A counter read from a record file may already stand near the top of its
    // range; it stays there rather than wrapping round to a negative value,
    // which would take the word out of the rotation for good.
    const int64_t live = int64_t{s.nextCount} + (choices_ - countTime_[static_cast<size_t>(w)]);
    return static_cast<int32_t>(std::min<int64_t>(live, std::numeric_limits<int32_t>::max()));
}

// The placeholder is dropped, so word w lands at index w-1 with its live counter.
std::vector<WordState> LearningEngine::snapshot() const {
    std::vector<WordState> out(words_.begin() + 1, words_.end());
    for (int w = 1; w <= wordCount(); ++w) out[static_cast<size_t>(w - 1)].nextCount = nextCount(w);
    return out;
}

// Folds the elapsed choices into the stored counter and restarts its clock. This must come before
// anything that copies or replaces the record, or the rise would be lost.
void LearningEngine::materialize(int w) {
    WordState& s = mut(w);
    s.nextCount = nextCount(w);
    countTime_[static_cast<size_t>(w)] = choices_;
}

void LearningEngine::setNextCount(int w, int32_t value) {
    mut(w).nextCount = value;
    countTime_[static_cast<size_t>(w)] = choices_;
}

// Moves the word between level counts and sets or clears its new-word bit. An unchanged level
// touches nothing.
void LearningEngine::setLevel(int w, int32_t level) {
    WordState& s = mut(w);
    if (s.level == level) return;
    const int from = levelIndex(s.level);
    const int to = levelIndex(level);
    if (from >= 0) --levelCounts_[static_cast<size_t>(from)];
    if (to >= 0) ++levelCounts_[static_cast<size_t>(to)];
    const uint64_t bit = uint64_t{1} << (w % 64);
    if (level == 0) {
        newWords_[static_cast<size_t>(w) / 64] |= bit;
    } else {
        newWords_[static_cast<size_t>(w) / 64] &= ~bit;
    }
    s.level = level;
}

void LearningEngine::setLapsed(int w, bool lapsed) {
    WordState& s = mut(w);
    // A word is appended only on a false-to-true change. Entries are not removed here;
    // applyDueVerdicts rebuilds the list from the words still lapsed.
    if (lapsed && !s.lapsed) lapsedWords_.push_back(w);
    s.lapsed = lapsed;
}

// Every change of a word's record goes through here afterwards: the old heap
// entries become stale (their generation no longer matches) and fresh ones
// are pushed.
void LearningEngine::changed(int w) {
    ++gen_[static_cast<size_t>(w)];
    // Once the flag is cleared, the erase_if of the next start-of-file pass drops the word from
    // stage2Due_.
    if (inStage2Due_[static_cast<size_t>(w)]) inStage2Due_[static_cast<size_t>(w)] = 0;
    pushRotation(w);
    pushStage2(w);
    pushVerdict(w);
}

void LearningEngine::pushRotation(int w) {
    const WordState& s = word(w);
    // A word already in the due list is not scheduled; clearDueList or the pop in nextQuestionWord
    // reschedules it.
    if (!inRotation(s) || inDue_[static_cast<size_t>(w)] > 0) return;
    // At choice c the counter's value before its rise is
    // nextCount + (c - 1 - storedAt); the word is due once that exceeds the
    // interval of its level (at once for level 0).
    const int64_t storedAt = countTime_[static_cast<size_t>(w)];
    // For example, if IntervalOf gives 3 and a counter of 1 is stored at choice 10, dueAt is 11 +
    // (3+1-1) = 14. At choice 14 the value before the rise is 1 + (13-10) = 4, which exceeds 3. A
    // level-0 word is due at the next choice.
    int64_t dueAt = storedAt + 1;
    if (s.level != 0) {
        dueAt += std::max<int64_t>(0, int64_t{IntervalOf(s.level)} + 1 - s.nextCount);
    }
    heapPush(rotation_, {dueAt, w, gen_[static_cast<size_t>(w)]});
}

void LearningEngine::pushStage2(int w) {
    const WordState& s = word(w);
    // Only levels kFirstStage2Level..kMaxLevel with a date are watched, keyed by the date serial.
    if (s.level < kFirstStage2Level || s.level > kMaxLevel || s.nextDate == kNoDate) return;
    heapPush(stage2_, {s.nextDate, w, gen_[static_cast<size_t>(w)]});
}

void LearningEngine::pushVerdict(int w) {
    const WordState& s = word(w);
    if (s.stage != 2) return;
    int64_t when = INT64_MAX;
    // The key is the earlier of the stage-2 verdict date and the lapse deadline of the last date's
    // level. A word with neither date is not watched.
    if (s.firstDate != kNoDate) when = int64_t{s.firstDate} + kStage2VerdictDays;
    if (s.lastDate != kNoDate) when = std::min(when, int64_t{s.lastDate} + DeadlineOf(s.lastDateLevel));
    if (when == INT64_MAX) return;
    heapPush(verdicts_, {when, w, gen_[static_cast<size_t>(w)]});
}

void LearningEngine::appendDue(int w) {
    due_.push_back(w);
    // inDue_ is a count, not a flag, because a word can be appended more than once (seedDue, or
    // the start-of-file pass).
    ++inDue_[static_cast<size_t>(w)];
}

// The list is copied first because the loop reschedules words. A word whose count falls to zero
// gets a new generation and fresh heap entries, since pushRotation skipped it while it was due.
void LearningEngine::clearDueList() {
    std::vector<int> left(due_.begin(), due_.end());
    due_.clear();
    for (int w : left) {
        if (--inDue_[static_cast<size_t>(w)] == 0) {
            ++gen_[static_cast<size_t>(w)];
            pushRotation(w);
            pushStage2(w);
            pushVerdict(w);
        }
    }
}

int LearningEngine::nextQuestionWord(bool startOfFile, QuestionFlags& flags, int current) {
    // A repeated question changes no counter, choice count or flag.
    if (flags.again) return current;
    flags.newWord = false;
    flags.random = false;
    std::vector<int> found;
    if (startOfFile) {
        // Stages 2 and 3: every word of levels 6-12 whose date has come, in word order.
        while (!stage2_.empty() && stage2_.front().key <= day_.now) {
            const HeapEntry e = heapPop(stage2_);
            if (e.gen != gen_[static_cast<size_t>(e.word)]) continue;
            if (!inStage2Due_[static_cast<size_t>(e.word)]) {
                inStage2Due_[static_cast<size_t>(e.word)] = 1;
                stage2Due_.push_back(e.word);
            }
        }
        // The list is sorted and deduplicated, and words changed since they were found are
        // dropped. Then all of them are appended in word order.
        std::sort(stage2Due_.begin(), stage2Due_.end());
        stage2Due_.erase(std::unique(stage2Due_.begin(), stage2Due_.end()), stage2Due_.end());
        std::erase_if(stage2Due_, [&](int w) { return !inStage2Due_[static_cast<size_t>(w)]; });
        for (int w : stage2Due_) appendDue(w);
    } else {
        // One more stage-1 choice: the words whose counter now passes their
        // interval join the due list in word order, unless already in it.
        ++choices_;
        while (!rotation_.empty() && rotation_.front().key <= choices_) {
            const HeapEntry e = heapPop(rotation_);
            if (e.gen != gen_[static_cast<size_t>(e.word)]) continue;
            // Stale entries, words already due and words that left the rotation are skipped. The
            // rest join in word order.
            if (inDue_[static_cast<size_t>(e.word)] > 0 || !inRotation(word(e.word))) continue;
            found.push_back(e.word);
        }
        std::sort(found.begin(), found.end());
        for (int w : found) appendDue(w);
    }

    int result = 0;
    if (!due_.empty()) {
        result = due_.front();
        // At the start of a file the head is only reported and stays in the list. Otherwise it
        // leaves the list; a stage-1 word's counter restarts at 1 and the word is re-indexed.
        if (!startOfFile) {
            due_.pop_front();
            --inDue_[static_cast<size_t>(result)];
            if (word(result).level <= kLastStage1Level) {
                setNextCount(result, 1);
            }
            changed(result);
        }
        return result;
    }
    // The new word with the lowest number.
    for (size_t i = 0; i < newWords_.size(); ++i) {
        if (newWords_[i] != 0) {
            result = static_cast<int>(i * 64 + static_cast<size_t>(std::countr_zero(newWords_[i])));
            break;
        }
    }
    // At the start of a file the new word is only reported. Otherwise its counter starts at 1 and
    // flags.newWord is set; the word keeps its bit until its level changes.
    if (result != 0 && !startOfFile) {
        materialize(result);
        setNextCount(result, 1);
        changed(result);
        flags.newWord = true;
    }
    return result;
}

LearningEngine::AnswerOutcome LearningEngine::applyAnswer(int w, bool correct, QuestionFlags& flags,
                                                          int levelUpOnFirst) {
    AnswerOutcome out;
    if (flags.random) return out;
    materialize(w);
    const AnswerChange change = AnswerRule(word(w), correct, flags, levelUpOnFirst, day_);
    // The level and the lapse go through their setters, which keep the level
    // counts, the new-word bitmap and the lapsed list; the counter's clock was
    // restarted by materialize.
    setLevel(w, change.state.level);
    setLapsed(w, change.state.lapsed);
    // The setters compare the old level and lapse, so they run before the whole record is
    // replaced.
    mut(w) = change.state;
    if (sink_) {
        // The history changes that AnswerRule lists are passed to the sink in order.
        for (int i = 0; i < change.opCount; ++i) {
            const HistoryOp& op = change.ops[static_cast<size_t>(i)];
            switch (op.kind) {
                case HistoryOp::Kind::CountEntry: sink_->countEntry(w, op.k, op.value, op.level); break;
                case HistoryOp::Kind::CountRemoveLast: sink_->countRemoveLast(w); break;
                case HistoryOp::Kind::CountClear: sink_->countClear(w); break;
                case HistoryOp::Kind::DateEntry:
                    sink_->dateEntry(w, op.k, op.value, op.level, op.replaceLastText);
                    break;
                case HistoryOp::Kind::DateRemoveLast: sink_->dateRemoveLast(w); break;
            }
        }
    }
    if (change.level6Note) flags.level6Note = true;
    changed(w);
    out.reachedStage2 = change.reachedStage2;
    return out;
}

// Clears the date history, sets the counter to 0 on a fresh clock and sets the next date to today.
// The caller must call changed afterwards.
void LearningEngine::promoteToStage3(int w) {
    WordState& s = mut(w);
    s.dateLength = 0;
    s.dateEntries = 0;
    s.firstDate = s.lastDate = s.lastTextDate = kNoDate;
    s.lastDateLevel = 0;
    setNextCount(w, 0);
    s.nextDate = day_.today;
    s.lapsed = false;
    if (sink_) sink_->dateClear(w);
}

// Materializing first lets kept hold the live record. setLevel(w,0) runs before the overwrite so
// the counts and the bitmap move. With keepCounters, only the asked, wrong and reset counts
// survive.
void LearningEngine::resetWord(int w, bool keepCounters) {
    materialize(w);
    WordState& s = mut(w);
    const WordState kept = s;
    setLevel(w, 0);
    s = WordState{};
    s.level = 0;
    if (keepCounters) {
        s.askedCount = kept.askedCount;
        s.wrongCount = kept.wrongCount;
        s.resetCount = kept.resetCount;
    }
    countTime_[static_cast<size_t>(w)] = choices_;
    if (sink_) {
        sink_->countClear(w);
        sink_->dateClear(w);
    }
    changed(w);
}

// The level and lapse go through their setters before the overwrite. The clock restarts, so the
// counter reads state.nextCount from this choice on.
void LearningEngine::restoreWord(int w, const WordState& state) {
    setLevel(w, state.level);
    setLapsed(w, state.lapsed);
    mut(w) = state;
    countTime_[static_cast<size_t>(w)] = choices_;
    changed(w);
}

// Excluding first fully resets the record, dropping even the counts, and then sets the excluded
// level. Taking a word back only sets level 0, which also sets its new-word bit.
void LearningEngine::toggleExclusion(int w) {
    if (word(w).level != kExcludedLevel) {
        resetWord(w, false);
        setLevel(w, kExcludedLevel);
    } else {
        setLevel(w, 0);
    }
    changed(w);
}

// A lapse wins for stage 1 and stage 2. Next the stage-2 verdict date decides pass or fail against
// kPassLevel, and only then the lapse deadline of the last date's level.
Verdict LearningEngine::verdictFor(int w, int32_t date) const {
    const WordState& s = word(w);
    if (s.stage != 1 && s.stage != 2) return Verdict::None;
    if (s.lapsed) return Verdict::Stage1Failed;
    if (s.stage != 2) return Verdict::None;
    if (s.firstDate != kNoDate && date >= AddDaysSerial(s.firstDate, kStage2VerdictDays)) {
        return s.level >= kPassLevel ? Verdict::Passed : Verdict::Stage2Failed;
    }
    if (s.lastDate != kNoDate && date >= AddDaysSerial(s.lastDate, DeadlineOf(s.lastDateLevel))) {
        return Verdict::Lapsed;
    }
    return Verdict::None;
}

// A pass moves the word to stage 3 with a cleared date history. Each failure resets the record,
// keeping the counts, and adds one to resetCount.
Verdict LearningEngine::applyVerdict(int w, int32_t date) {
    const Verdict v = verdictFor(w, date);
    switch (v) {
        case Verdict::None:
            break;
        case Verdict::Passed:
            materialize(w);
            mut(w).stage = 3;
            promoteToStage3(w);
            changed(w);
            break;
        case Verdict::Stage1Failed:
        case Verdict::Stage2Failed:
        case Verdict::Lapsed:
            resetWord(w, true);
            ++mut(w).resetCount;
            break;
    }
    return v;
}

// Walks every word against the engine's current day, so this is O(n).
bool LearningEngine::stageVerdictsPending() const {
    for (int w = 1; w <= wordCount(); ++w) {
        if (verdictFor(w) != Verdict::None) return true;
    }
    return false;
}

void LearningEngine::applyDueVerdicts(int32_t date) {
    std::vector<int> candidates;
    // The candidates are the lapsed words plus the unstale verdict entries dated by `date`. After
    // sorting and deduplication each is judged once, in word order.
    candidates.swap(lapsedWords_);
    while (!verdicts_.empty() && verdicts_.front().key <= date) {
        const HeapEntry e = heapPop(verdicts_);
        if (e.gen == gen_[static_cast<size_t>(e.word)]) candidates.push_back(e.word);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int w : candidates) {
        if (applyVerdict(w, date) == Verdict::None && word(w).stage == 2) {
            // Popped but not yet due (a stale date): keep it watched.
            pushVerdict(w);
        }
        // A word still lapsed is kept for the next call.
        if (word(w).lapsed) lapsedWords_.push_back(w);
    }
}

// Levels with no index count as 0.
int LearningEngine::countAtLevel(int level) const {
    const int li = levelIndex(level);
    return li < 0 ? 0 : levelCounts_[static_cast<size_t>(li)];
}

// Walks the words and stops at the first one in stage 1.
bool LearningEngine::anyInStage1() const {
    for (int w = 1; w <= wordCount(); ++w) {
        if (word(w).stage == 1) return true;
    }
    return false;
}

}  // namespace veltara
