#pragma once
// Converts dictionary IPA into the learning files' ASCII pronunciation
// notation ("h[ae!]pi" for /ˈhæpi/) and checks notation against the glyph set
// the study window can draw, so that a shipped file never names a glyph that
// does not exist.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

// Splits notation into glyph tokens the way the study window does: "[" runs up
// to the first "]" not followed by another "]", anything else is one character.
// Returns nothing when a token is not in the glyph set.
std::optional<std::vector<std::string>> TokeniseNotation(std::string_view notation);
bool IsNotationToken(std::string_view token);

// One IPA transcription (without the surrounding slashes) to notation.
// Stress marks move onto the following vowel ("!" primary, "!2" secondary).
// Returns nothing for a transcription with a sound the notation cannot show
// or a partial one ("-təʊx-"), so that the caller can try another variant.
std::optional<std::string> IpaToNotation(std::string_view ipa);

// Picks the transcription a Japanese learner's dictionary would show among a
// headword's variants and converts it; empty when none converts. With a
// reference (General American IPA of the word, see espeak_reference.h) the
// variant nearest to it wins, and the reference itself is used when no
// variant is close or none marks the stress of a longer word; without one,
// American forms with a stress mark are preferred.
std::string BestNotation(const std::vector<std::string>& ipaVariants, std::string_view reference = {});

// The IPA with a space after a stress mark removed ("ˈ tɛl" -> "ˈtɛl").
std::string StressBeforeSyllable(std::string_view ipa);

// How far a transcription departs from General American: British vowels (ɒ,
// əʊ), a longer word without a main stress, a "j" glide after t/d/n/s before
// a stressed u ("new" as njuː), and, against a General American reference, a
// dropped r and the main stress on another syllable. 0 for a General
// American form.
int GeneralAmericanFaults(const std::u32string& ipa, const std::u32string& reference);

}  // namespace veltara::content
