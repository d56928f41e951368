/*
 * Runs the goal simulation a slow, plain way so the engine's faster version can be checked against
 * it and timed beside it. Run loads each WordState into a RefWord through FromState, then loops
 * question by question: NextQuestionWord picks a word, Answer moves its level and calls
 * RecordAnswer to extend its histories, and DayStart gives the day's verdicts when the daily quota
 * is used up. The members words, due, again, current, today and now are shared by all these steps,
 * so Run must set them before the first question. Word numbers start at 1; slot 0 is a blank
 * record.
 */
#pragma once
// The goal simulation written the plain way, as a yardstick for the engine:
// full records with history texts and arrays, every question walks every word
// to raise the stage-1 counters, every day start walks every word for the
// verdicts, the due list is searched linearly. It must ask the same questions
// in the same order and end on the same day as RunGoalSimulation; the
// benchmark and a test check that.
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "core/study/scheduling.h"

namespace veltara::reference {

// One word's full record; the mark and level arrays are indexed from 1 up to kHistoryEntries, so
// slot 0 goes unused.
struct RefWord {
    int level = 0, stage = 1, nextCount = 0;
    int nextDate = kNoDate;
    std::string countHistory;
    int countLength = 0;
    std::array<int, kHistoryEntries + 2> countMarks{}, countLevels{};
    std::string dateHistory;
    int dateLength = 0;
    std::array<int, kHistoryEntries + 2> dateMarks{}, dateLevels{};
    int asked = 0, wrong = 0, reset = 0;
    bool lapsed = false;
};

// Only counts, lengths and the last one or two marks survive in a WordState, so history texts are
// rebuilt as placeholder entries ("0[0]" for counts, "-1[0]" for dates). Only the final date entry
// gets its real lastTextDate.
inline RefWord FromState(const WordState& s) {
    RefWord r;
    r.level = s.level;
    r.stage = s.stage;
    r.nextCount = s.nextCount;
    r.nextDate = s.nextDate;
    r.countLength = s.countLength;
    for (int i = 0; i < s.countEntries; ++i) r.countHistory += "0[0]";
    if (s.lastCountIndex >= 1 && s.lastCountIndex <= kHistoryEntries) {
        r.countMarks[static_cast<size_t>(s.lastCountIndex)] = s.lastCountMark;
        r.countLevels[static_cast<size_t>(s.lastCountIndex)] = s.lastCountLevel;
        if (s.lastCountIndex >= 2) {
            r.countMarks[static_cast<size_t>(s.lastCountIndex - 1)] = s.prevCountMark;
            r.countLevels[static_cast<size_t>(s.lastCountIndex - 1)] = s.prevCountLevel;
        }
    }
    r.dateLength = s.dateLength;
    for (int i = 0; i < s.dateEntries; ++i) {
        const bool last = i + 1 == s.dateEntries;
        r.dateHistory += std::to_string(last && s.lastTextDate != kNoDate ? s.lastTextDate : -1) + "[0]";
    }
    // Date marks in between are unknown and are set to kNoDate; the first and last are then filled
    // from the state.
    for (int k = 1; k <= s.dateLength && k <= kHistoryEntries; ++k) {
        r.dateMarks[static_cast<size_t>(k)] = kNoDate;
    }
    if (s.dateLength >= 1) {
        r.dateMarks[1] = s.firstDate;
        r.dateMarks[static_cast<size_t>(s.dateLength)] = s.lastDate;
        r.dateLevels[static_cast<size_t>(s.dateLength)] = s.lastDateLevel;
    }
    r.asked = s.askedCount;
    r.wrong = s.wrongCount;
    r.reset = s.resetCount;
    r.lapsed = s.lapsed;
    return r;
}

class ReferenceSimulation {
public:
    int Interval(int level) const { return IntervalOf(level); }

    // Removes the last "mark[level]" entry of a history text.
    static void RemoveLastEntry(std::string& text) {
        if (text.empty()) return;
        // Example: "3[1]5[2]" has end 7, the ']' before it is at 3, so erasing from 4 leaves
        // "3[1]"; with a single entry no earlier ']' exists and the whole text is erased.
        size_t end = text.size() - 1;  // the final ']'
        size_t prev = end == 0 ? std::string::npos : text.rfind(']', end - 1);
        text.erase(prev == std::string::npos ? 0 : prev + 1);
    }
    // Returns the mark of the last entry: in "45419[6]45420[7]" the last '[' is at 13 and the ']'
    // before it at 7, giving "45420".
    static std::string LastEntryDate(const std::string& text) {
        if (text.empty()) return {};
        size_t open = text.rfind('[');
        size_t prev = text.rfind(']', open);
        size_t start = prev == std::string::npos ? 0 : prev + 1;
        return text.substr(start, open - start);
    }

    void ClearCountHistory(RefWord& t) {
        t.countHistory.clear();
        t.countLength = 0;
        t.countMarks.fill(0);
        t.countLevels.fill(0);
        t.nextCount = 0;
        t.lapsed = false;
    }
    void PromoteToStage3(RefWord& t) {
        t.dateHistory.clear();
        t.dateLength = 0;
        t.dateMarks.fill(0);
        t.dateLevels.fill(0);
        t.nextCount = 0;
        t.nextDate = today;
        t.lapsed = false;
    }
    // Sends the word back to a fresh level-0, stage-1 record, keeping only the asked and wrong
    // tallies and raising the reset count.
    void ResetKeeping(RefWord& t) {
        RefWord fresh;
        fresh.asked = t.asked;
        fresh.wrong = t.wrong;
        fresh.reset = t.reset + 1;
        t = fresh;
    }

    // The stage follows the level: below 6 is stage 1, otherwise stage 2 unless the word already
    // reached stage 3, which only the day start sets.
    void RecordAnswer(RefWord& t) {
        if (t.level < 6) {
            t.stage = 1;
        } else if (t.stage != 3) {
            t.stage = 2;
        }
        if (t.stage == 1) {
            if (t.countHistory.empty()) {
                t.nextCount = 1;
                t.countLength = 1;
            }
            int k = t.countLength < 1 ? 1 : t.countLength;
            size_t ks = static_cast<size_t>(k);
            if (k == 1) {
                t.countMarks[1] = 0;
            } else {
                // Each count mark is the previous mark plus the interval of the previous entry's
                // level, so marks accumulate along the history.
                t.countMarks[ks] = t.countMarks[ks - 1] + Interval(t.countLevels[ks - 1]);
            }
            t.countLevels[ks] = t.level;
            t.countHistory += std::to_string(t.countMarks[ks]) + "[" + std::to_string(t.level) + "]";
            // Once the next mark would reach kStage1Limit the word is flagged lapsed, and the next
            // DayStart resets it.
            t.lapsed = t.countMarks[ks] + Interval(t.level) >= kStage1Limit;
        } else if (t.stage == 2) {
            if (t.dateHistory.empty()) t.dateLength = 1;
            t.nextDate = now + Interval(t.level);
            size_t k = static_cast<size_t>(t.dateLength < 1 ? 1 : t.dateLength);
            t.dateMarks[k] = today;
            t.dateLevels[k] = t.level;
            // A second stage-2 answer on the same day replaces the level of today's entry instead
            // of adding a new one.
            if (!t.dateHistory.empty() && LastEntryDate(t.dateHistory) == std::to_string(today)) {
                t.dateHistory.erase(t.dateHistory.rfind('[') + 1);
                t.dateHistory += std::to_string(t.level) + "]";
            } else {
                t.dateHistory += std::to_string(today) + "[" + std::to_string(t.level) + "]";
            }
        } else {
            t.nextDate = now + 2 * Interval(t.level);
        }
    }

    // A retry always returns the same word. Otherwise every question walks all words: at the day's
    // first call it queues due stage-2 and stage-3 words, and on later calls it raises each active
    // stage-1 counter and queues the word once the counter passes its level's interval.
    int NextQuestionWord(bool startOfFile) {
        if (again) return current;
        newWord = false;
        const int n = static_cast<int>(words.size()) - 1;
        for (int i = 1; i <= n; ++i) {
            RefWord& t = words[static_cast<size_t>(i)];
            if (startOfFile) {
                if (t.level >= 6 && t.level <= 12 && t.nextDate != kNoDate && now >= t.nextDate) {
                    due.push_back(i);
                }
            } else if (t.nextCount >= 1 && !t.lapsed && t.level >= 0 && t.level <= 12) {
                const int before = t.nextCount;
                t.nextCount += 1;
                if (t.level == 0 || before > Interval(t.level)) {
                    bool listed = false;
                    // Linear search keeps each word in the due list once.
                    for (int d : due) listed = listed || d == i;
                    if (!listed) due.push_back(i);
                }
            }
        }
        int result = 0;
        if (!due.empty()) {
            result = due.front();
            // On the day's first call the chosen word stays in the list; later calls take it out
            // and restart a stage-1 counter at 1.
            if (!startOfFile) {
                due.erase(due.begin());
                if (words[static_cast<size_t>(result)].level <= 5) words[static_cast<size_t>(result)].nextCount = 1;
            }
            return result;
        }
        // With nothing due, the lowest-numbered new (level 0) word is asked.
        for (int i = 1; i <= n; ++i) {
            if (words[static_cast<size_t>(i)].level == 0) {
                result = i;
                break;
            }
        }
        if (result != 0 && !startOfFile) {
            words[static_cast<size_t>(result)].nextCount = 1;
            newWord = true;
        }
        return result;
    }

    void Answer(int w, bool right) {
        RefWord& t = words[static_cast<size_t>(w)];
        t.asked += 1;
        if (right) {
            if (t.stage != 3 && t.level != 12) {
                if (t.level == 0) {
                    // A new word answered right at once jumps to levelUp; after a miss it only
                    // reaches level 1.
                    t.level = again ? 1 : levelUp;
                } else {
                    t.level += 1;
                }
            }
            // Reaching level 6 leaves stage 1, so the count history is dropped before RecordAnswer
            // starts the date history.
            if (t.stage == 1 && t.level >= 6) ClearCountHistory(t);
            // A right answer on a retry replaces the last history entry instead of lengthening the
            // history.
            if (again) {
                if (t.stage != 3) {
                    if (t.level > 5) {
                        RemoveLastEntry(t.dateHistory);
                    } else {
                        RemoveLastEntry(t.countHistory);
                    }
                }
                RecordAnswer(t);
            } else {
                if (t.level < 6) {
                    if (t.countLength < kHistoryEntries) t.countLength += 1;
                } else if (t.stage != 3) {
                    if (t.dateLength < kHistoryEntries) t.dateLength += 1;
                }
                RecordAnswer(t);
            }
            again = false;
        } else {
            t.wrong += 1;
            // Only the first miss on a word already in study changes its record; a new word or a
            // repeated miss changes only the tallies.
            if (t.level != 0 && !again) {
                if (t.stage == 3) {
                    RecordAnswer(t);
                } else {
                    // Levels 1 and 6 are the floors of stages 1 and 2, so a miss never moves a
                    // word down across a stage.
                    if (t.level != 6 && t.level != 1) t.level -= 1;
                    if (t.level < 6) {
                        if (t.countLength < kHistoryEntries) t.countLength += 1;
                    } else {
                        if (t.dateLength < kHistoryEntries) t.dateLength += 1;
                    }
                    RecordAnswer(t);
                }
            }
            again = true;
        }
    }

    // Verdicts run only on stage-1 and stage-2 words; stage-3 words are left as they are.
    void DayStart() {
        const int n = static_cast<int>(words.size()) - 1;
        for (int i = 1; i <= n; ++i) {
            RefWord& t = words[static_cast<size_t>(i)];
            if (t.stage != 1 && t.stage != 2) continue;
            if (t.lapsed) {
                ResetKeeping(t);
            } else if (t.stage == 2) {
                const int first = t.dateMarks[1];
                const size_t last = static_cast<size_t>(t.dateLength);
                // Once kStage2VerdictDays have passed since the first date, a word above level 9
                // goes to stage 3 and any other is reset.
                if (t.dateLength >= 1 && first != kNoDate && today >= first + kStage2VerdictDays) {
                    if (t.level > 9) {
                        t.stage = 3;
                        PromoteToStage3(t);
                    } else {
                        ResetKeeping(t);
                    }
                } else if (t.dateLength >= 1 && t.dateMarks[last] != kNoDate &&
                           today >= t.dateMarks[last] + DeadlineOf(t.dateLevels[last])) {
                    ResetKeeping(t);
                }
            }
        }
        again = false;
        newWord = false;
    }

    LevelCounts Counts() const {
        LevelCounts c{};
        for (size_t i = 1; i < words.size(); ++i) {
            const int l = words[i].level;
            if (l >= 0 && l <= 12) ++c[static_cast<size_t>(l)];
            // Excluded words are counted in their own slot, apart from levels 0 to 12.
            if (l == kExcludedLevel) ++c[kLevel99Index];
        }
        return c;
    }

    GoalSimulationResult Run(const GoalSimulationInput& input, Random& random,
                             const std::function<void(int)>& onQuestion = {}) {
        words.assign(1, RefWord{});
        for (const WordState& s : input.words) words.push_back(FromState(s));
        due = input.dueList;
        again = input.again;
        current = input.currentWord;
        levelUp = input.levelUpOnFirst;
        // wordTotal, when positive, replaces the record count as the base for GoalReached.
        const int total = input.wordTotal > 0 ? input.wordTotal : static_cast<int>(input.words.size());
        const int q = input.dailyQuestions;
        GoalSimulationResult result;
        int day = 0;
        int remaining = q;
        today = input.today;
        now = input.now;
        for (;;) {
            // The goal is checked before the day advances, so a goal met during a day ends the run
            // with that day's number.
            if (q > 0 && remaining == 0) {
                due.clear();
                remaining = q;
                if (GoalReached(Counts(), input.goalLevel, total)) break;
                day += 1;
                if (day > kSimulationDayLimit) {
                    result.reachedDayLimit = true;
                    break;
                }
                today = input.today + day;
                now = input.now + day;
                DayStart();
            }
            const bool first = remaining == q;
            remaining -= 1;
            const int w = NextQuestionWord(first);
            // No word to ask ends the day early by using up the rest of the quota.
            if (w == 0) {
                remaining = 0;
                continue;
            }
            current = w;
            result.questions += 1;
            if (onQuestion) onQuestion(w);
            // Right when the draw plus one is at most correctRate: with rate 70, draws 0 to 69 are
            // right.
            Answer(w, input.correctRate >= random.below(100) + 1);
        }
        result.days = day;
        result.finalLevels = Counts();
        return result;
    }

    std::vector<RefWord> words;
    std::vector<int> due;
    bool again = false;
    bool newWord = false;
    int current = 0;
    int levelUp = 2;
    int today = 0;
    int now = 0;
};

}  // namespace veltara::reference
