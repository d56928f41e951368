#pragma once
// Cleaning of dictionary translations into meanings a learner can use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

// One Japanese translation as a meaning, or nothing when it is junk: no
// Japanese in it, a fragment cut from a longer word ("ゃん", "ーガー"), a
// grammar formula ("adj.1 + れば"), characters that the meaning markup would
// misread ("｜", "："), or too long to show. A reading in parentheses after
// the word ("日本語 (にほんご)") is dropped.
std::optional<std::string> CleanJapaneseGloss(std::string_view gloss);

// One English translation of the Italian-English dictionary as a plain word
// for frequency look-up ("to go" -> "go"); nothing for several words.
std::optional<std::string> EnglishGlossWord(std::string_view gloss);

// A definition that marks its sense as vulgar, offensive, archaic, obsolete
// or otherwise not for a learner's core vocabulary.
bool IsMarginalDefinition(std::string_view definition);

}  // namespace veltara::content
