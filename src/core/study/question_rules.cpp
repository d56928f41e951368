/*
 * Implements the per-question rules declared in question_rules.h. Answer keys are built once per
 * file and feed CanTypeAnswer; together with WantsTyping it decides whether a question is typed.
 * ChooseDistractors draws the two wrong options with bounded random draws, relaxing its tests when
 * nothing fits. PickRandomQuestion searches the engine's word states in the same bounded way. The
 * remaining functions are small formulas for the gauge, the glimpse, the norm label and the start
 * signal.
 */
#include "core/study/question_rules.h"

#include "core/platform/random.h"
#include "core/store/learning_file.h"
#include "core/store/tango.h"
#include "core/study/answer_matching.h"
#include "core/study/learning_engine.h"

namespace veltara {

std::vector<AnswerKey> BuildAnswerKeys(const WordTable& table, const std::string& code, bool userFile) {
    // Sized DBTangoTotal + 1 so a key is indexed by its word number; index 0 keeps length 0.
    std::vector<AnswerKey> keys(static_cast<size_t>(table.DBTangoTotal) + 1);
    const bool phrase = IsPhraseFile(code);
    for (int n = 1; n <= table.DBTangoTotal; ++n) {
        const std::string& word = table[n].Word;
        // Phrase files compare the AnswerForm, other files the DisplayWord; converting to UTF-32
        // makes length count characters rather than UTF-8 bytes, and first and last whole
        // characters.
        const std::u32string s =
            ToU32(phrase ? AnswerForm(word, true, code, userFile) : DisplayWord(word, true, userFile));
        AnswerKey& k = keys[static_cast<size_t>(n)];
        k.length = s.size();
        // An empty answer keeps first and last at 0 next to its length 0.
        if (!s.empty()) {
            k.first = s.front();
            k.last = s.back();
        }
    }
    return keys;
}

TypingCheck CanTypeAnswer(const WordTable& table, const std::vector<AnswerKey>& keys, int w) {
    TypingCheck result;
    const AnswerKey& me = keys[static_cast<size_t>(w)];
    // Answers of 3 characters or fewer are never typed and get no hint: the result stays {false,
    // false}.
    if (me.length <= 3) return result;
    const TTango& current = table[w];
    for (int n = 1; n < static_cast<int>(keys.size()); ++n) {
        if (n == w) continue;
        const AnswerKey& other = keys[static_cast<size_t>(n)];
        if (other.first != me.first || other.length != me.length) continue;
        if (!SharesMeaning(current, table[n])) continue;
        // A rival with the same start and length that shares a meaning makes the last letter a
        // needed hint; if it also ends alike, typing cannot tell the two apart, so the check stops
        // with canType false and the hint set.
        result.lastLetterHint = true;
        if (other.last == me.last) return TypingCheck{false, true};
    }
    // No rival matched all three keys; lastLetterHint may still be set by rivals that differ only
    // in the last letter.
    result.canType = true;
    return result;
}

bool WantsTyping(int glimpse, int ej, int stage, int level) {
    // Example: glimpse 1, ej 0, stage 2, level 4 gives true; with level 0 or an odd level the
    // result is true only in stage 3.
    return glimpse == 1 && ej == 0 && (stage == 3 || (level % 2 == 0 && level != 0));
}

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace

std::array<int, 2> ChooseDistractors(const WordTable& table, int w, Random& random, bool userFile) {
    const int total = table.TangoTotal;
    const std::string wordText = DisplayWord(table[w].Word, true, userFile);
    auto text = [&](int n) { return DisplayWord(table[n].Word, true, userFile); };
    // Strictness 2 rejects words sharing a meaning with w and words whose text occurs inside w's
    // text; 1 keeps only the text test; 0 rejects only w itself.
    auto fits2 = [&](int c, int strictness) {
        if (c == w) return false;
        if (strictness >= 2 && SharesMeaning(table[c], table[w])) return false;
        if (strictness >= 1 && Contains(wordText, text(c))) return false;
        return true;
    };
    // A generous number of draws finds a candidate in any real file; the
    // fallbacks only serve tiny or degenerate files.
    constexpr int kDraws = 2000;
    // Tries kDraws random candidates from 1..TangoTotal, then scans in order for the first fit; 0
    // means nothing fits at this strictness.
    auto draw = [&](auto fits) {
        for (int i = 0; i < kDraws; ++i) {
            const int c = random.below(total) + 1;
            if (fits(c)) return c;
        }
        for (int c = 1; c <= total; ++c) {
            if (fits(c)) return c;
        }
        return 0;
    };
    int op2 = 0;
    // Begins with the strictest tests and relaxes one step at a time until some candidate fits.
    for (int strictness = 2; strictness >= 0 && op2 == 0; --strictness) {
        op2 = draw([&](int c) { return fits2(c, strictness); });
    }
    // Reached only when even strictness 0 finds nothing; the fallback is still a word number other
    // than w.
    if (op2 == 0) op2 = w == 1 ? 2 : 1;
    const std::string op2Text = text(op2);
    int op3 = 0;
    for (int strictness = 2; strictness >= 0 && op3 == 0; --strictness) {
        op3 = draw([&](int c) {
            // op3 passes the same tests and differs from op2; at strictness 1 or more its text
            // must also not occur inside op2's text.
            if (!fits2(c, strictness) || c == op2) return false;
            return strictness < 1 || !Contains(op2Text, text(c));
        });
    }
    // Last resort: the first word that is neither w nor op2; op3 stays 0 if there is none.
    if (op3 == 0) {
        for (int c = 1; c <= total && op3 == 0; ++c) {
            if (c != w && c != op2) op3 = c;
        }
    }
    return {op2, op3};
}

// Example: with options "cat", "catalog", "dog", typing "cat" matches option 1 but occurs inside
// "catalog", so nothing submits; typing "dog" submits.
bool TypedOptionSubmits(const std::array<std::string, 3>& optionTexts, const std::string& typed) {
    for (size_t i = 0; i < 3; ++i) {
        if (typed != optionTexts[i]) continue;
        bool insideOther = false;
        for (size_t j = 0; j < 3; ++j) {
            if (j != i && optionTexts[j].find(typed) != std::string::npos) insideOther = true;
        }
        if (!insideOther) return true;
    }
    return false;
}

// Typing questions get the longer gauge: speed 1000 gives a maximum of 1400 when typing and 900
// otherwise.
int GaugeMaximum(int speed, bool typing) { return typing ? speed + 400 : speed - 100; }

// Wait 0 reveals at once and a negative wait never does; otherwise the reveal is due while
// progress is below maximum - wait * (speed/100 - 1), e.g. wait 2, speed 1000, maximum 900 gives
// 882.
bool OptionsRevealDue(int wait, int speed, int maximum, int progress) {
    if (wait == 0) return true;
    if (wait < 0) return false;
    return progress < maximum - wait * (speed / 100.0 - 1.0);
}

// Integer division: cag 600 gives times 600/150 + 3 = 7 and ms 600/400 + 1 = 2.
GlimpseTiming GlimpseFor(int cag) { return GlimpseTiming{cag / 150 + 3, cag / 400 + 1}; }

std::string NormText(int norm, int remaining) {
    if (norm == 0 || remaining < 0) return "done";
    const std::string n = std::to_string(remaining);
    // Pads to three columns: 7 gives "   7", 42 gives "  42", 123 gives " 123"; 1000 and above get
    // one space and grow wider.
    if (remaining < 10) return "   " + n;
    if (remaining < 100) return "  " + n;
    return " " + n;
}

SignalStart SignalFor(int askedCount, bool again) {
    // A first asking wins over again; a review caption carries the count, e.g. 5 gives "5 回" at
    // height -12.
    if (askedCount == 1) return {"FIRSTTIME", "初", -14};
    if (again) return {"AGAIN", "再", -14};
    return {"REVIEW", std::to_string(askedCount) + " 回", -12};
}

int PickRandomQuestion(const LearningEngine& engine, bool userFile, Random& random) {
    const int total = engine.wordCount();
    auto qualifies = [&](int w) {
        const WordState& s = engine.word(w);
        if (s.level == kExcludedLevel) return false;
        // Maker files (userFile false) skip stage-1 words here; user files accept any word that is
        // not excluded.
        return userFile || s.stage != 1;
    };
    int w = 0;
    // Skips the draws entirely when the engine has no words.
    for (int i = 0; i < 10000 && w == 0 && total > 0; ++i) {
        const int c = random.below(total) + 1;
        if (qualifies(c)) w = c;
    }
    // The ordered scan finds a qualifying word whenever one exists, even if every random draw
    // missed.
    for (int c = 1; c <= total && w == 0; ++c) {
        if (qualifies(c)) w = c;
    }
    if (w != 0) return w;
    // Every word is in stage 1 or excluded: any word that is not excluded may
    // still be asked at random.
    std::vector<int> open;
    for (int c = 1; c <= total; ++c) {
        if (engine.word(c).level != kExcludedLevel) open.push_back(c);
    }
    // 0 only when every word sits at kExcludedLevel or there are no words.
    if (open.empty()) return 0;
    return open[static_cast<size_t>(random.below(static_cast<int>(open.size())))];
}

}  // namespace veltara
