#pragma once
// A reviewer's view of a learning file: a reproducible random sample of its
// learning words with meanings, pronunciation and related-word links, so that
// a person can judge a hundred words in a few minutes
// ("veltara-tool review-wordlist").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

struct ReviewedEntry {
    int number = 0;
    std::string word;
    std::string pronunciation;         // word files only
    std::vector<std::string> meanings;  // as shown, part-of-speech letter dropped
    std::string partOfSpeech;          // the letter of the first meaning ("v", "n", "a", "d"), if any
    std::vector<std::string> links;    // words this one links to, and words linking to it
};

// Parses the decoded text of a word file (phrase = false) or phrase file and
// picks count learning words at random with the given seed (all of them when
// count is larger), in file order. The same text, count and seed always give
// the same sample. An Italian word file (withPronunciation = false) has its
// meanings right after the word.
std::vector<ReviewedEntry> SampleLearningFile(std::string_view plainText, bool phrase, size_t count,
                                              std::uint32_t seed, bool withPronunciation = true);

// One line per entry: number, word, pronunciation, meanings, links.
std::string FormatReview(const std::vector<ReviewedEntry>& sample);

}  // namespace veltara::content
