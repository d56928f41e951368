#pragma once
// Which typed texts are accepted as the answer to a word: the text to type
// (AnswerForm), accent folding, the alternative spellings of phrase answers
// (AnswerVariants) and the two acceptance tests. Also the meaning comparison
// that keeps distractors and typing hints unambiguous, and the typing mask.
//
// Positions and lengths count characters (code points), not bytes, so
// Japanese and accented texts compare as the user sees them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/file_traits.h"  // IsPhraseFile: phrase files have their own answer form and variants

namespace veltara {

struct TTango;

// The text to type for a word. forTyping false gives the form handed to the
// voice (placeholders A, B and C quoted).
std::string AnswerForm(std::string_view storedWord, bool forTyping, std::string_view code, bool userFile);
// Accented Latin letters replaced by their plain forms (æ -> ae, ß -> s, ...).
std::string FoldAccents(std::string_view text);
// Lower case of A to Z only.
std::string LowerAZ(std::string_view text);
// Apostrophes removed from `text` at the character positions 1..limit, left
// to right; after a removal the scan goes on at the next position.
std::string RemoveApostrophes(std::string_view text, size_t limit);

// The accepted alternative spellings of a stored phrase (markup included).
// Each pass resolves one more "/" alternative; the list is cut off at
// kMaxAnswerVariants entries, so a word with many alternatives keeps the
// first ones instead of growing without bound.
inline constexpr size_t kMaxAnswerVariants = 64;
std::vector<std::string> AnswerVariants(std::string_view storedWord);

// The text typed is the word's answer.
bool AnswerMatches(std::string_view storedWord, std::string_view typed, std::string_view code, bool userFile);
// Instant submission test of the phrase files: the word itself, or any of the
// three options typed in full.
bool PhraseAnswerMatches(std::string_view storedWord, const std::array<std::string, 3>& optionWords,
                         std::string_view typed, std::string_view code, bool userFile);

// The first meanings of a (up to its first empty one among 2..6, at least one)
// against all six meanings of b.
bool SharesMeaning(const TTango& a, const TTango& b);

// The mask of a typing question: first character kept, the rest "*" (the
// last kept with the last-letter hint); phrase files also keep "'", ",", " ",
// "A", "B", "C" and "?".
std::string TypingMask(std::string_view answer, bool phrase, bool lastLetterHint);

// UTF-8 helpers shared by the study rules.
std::u32string ToU32(std::string_view text);
std::string ToU8(std::u32string_view text);

}  // namespace veltara
