#pragma once
// The small rules of one question: distractors, whether a word can be typed,
// the typing decision, the time gauge, the glimpse and the norm display.
#include <array>
#include <string>
#include <vector>

#include "core/store/file_traits.h"

namespace veltara {

class Random;
class WordTable;
struct TTango;

// What the typing rules compare of an entry: its answer text.
struct AnswerKey {
    char32_t first = 0, last = 0;
    size_t length = 0;
};

// The answer texts of all entries 1..DBTangoTotal, computed once per file
// (DisplayWord, or AnswerForm for phrase files), so CanTypeAnswer does not
// rebuild 30000 texts for every question. Index 0 is unused.
std::vector<AnswerKey> BuildAnswerKeys(const WordTable& table, const std::string& code, bool userFile);

struct TypingCheck {
    bool canType = false;
    bool lastLetterHint = false;
};
// CanTypeAnswer for word w: never for answers of 3 characters or fewer, nor
// when another entry with the same first letter, length and last letter
// shares a meaning; the last-letter hint when one shares first letter,
// length and a meaning.
TypingCheck CanTypeAnswer(const WordTable& table, const std::vector<AnswerKey>& keys, int w);

// Typing question for a fresh ask: glimpse on, word-to-meaning off, and stage 3
// or an even level other than 0.
bool WantsTyping(int glimpse, int ej, int stage, int level);

// The two distractors of word w (option 2 and option 3), drawn uniformly from
// 1..TangoTotal with the tests of the question. The draws are bounded: when a
// file has too few suitable words, the tests are relaxed step by step rather
// than drawing for ever.
std::array<int, 2> ChooseDistractors(const WordTable& table, int w, Random& random, bool userFile);

// The instant submission by a typed option: the text equals one option's
// text and occurs inside neither of the other two.
bool TypedOptionSubmits(const std::array<std::string, 3>& optionTexts, const std::string& typed);

// Time gauge.
int GaugeMaximum(int speed, bool typing);
bool OptionsRevealDue(int wait, int speed, int maximum, int progress);
inline constexpr int kSignalQuestionAfter = 277;  // gauge units before the "Signal_Q" glyph

struct GlimpseTiming {
    int times = 0;
    int ms = 0;
};
GlimpseTiming GlimpseFor(int cag);

// sLabel_Norm: "done", or the remaining norm right-aligned to three places.
std::string NormText(int norm, int remaining);

// The signal button at the start of a question.
struct SignalStart {
    std::string sound;    // "FIRSTTIME", "AGAIN", "REVIEW"
    std::string caption;  // "初", "再", "<n> 回"
    int fontHeight = -14;
};
SignalStart SignalFor(int askedCount, bool again);

// FlagImageIndex and FileOfFlagImage: see store/file_traits.h.

class LearningEngine;
class Random;
// A random question (after the no-questions window): up to 10000 draws for a
// word that is not excluded and, in a maker file, not in stage 1; then the
// first such word; then any word that is not excluded, drawn at random.
// 0 when every word is excluded.
int PickRandomQuestion(const LearningEngine& engine, bool userFile, Random& random);

}  // namespace veltara
