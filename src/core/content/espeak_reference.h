#pragma once
// General American IPA of an English word from espeak-ng. The dictionaries
// list several transcriptions per word in no useful order (regional forms
// included); the one nearest to espeak-ng's reading is the one a learner
// expects, and espeak-ng's own reading stands in when a word has none.
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

// Empty when espeak-ng or its English voice is not available.
std::string EspeakAmericanIpa(std::string_view word);

// Index of the transcription nearest to the reference (marks of stress,
// length and syllables ignored); 0 when the reference is empty.
size_t TranscriptionDistance(std::string_view a, std::string_view b);
size_t NearestTranscription(const std::vector<std::string>& variants, std::string_view reference);

}  // namespace veltara::content
