/*
 * Parses a JSON array of word/count objects into WordCount records using JsonScanner, then indexes
 * them by lower-cased word so callers can get a word's rank and whether its first listed spelling
 * began with a capital. Ranks follow the input order, so the list must already run most frequent
 * first.
 */
#include "core/content/word_frequency.h"

#include "core/content/json_scanner.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {


}  // namespace

std::optional<std::vector<WordCount>> ParseWordFrequencies(std::string_view json, std::string& error) {
    JsonScanner js(json);
    std::vector<WordCount> out;
    if (!js.take('[')) {
        error = "frequency list is not a JSON array";
        return std::nullopt;
    }
    // An empty array "[]" is valid and gives an empty list.
    if (js.take(']')) return out;
    while (true) {
        if (!js.take('{')) {
            // Entries are numbered from 1 as out.size() + 1, because the failing entry has not
            // been pushed yet.
            error = "frequency entry " + std::to_string(out.size() + 1) + " is not an object";
            return std::nullopt;
        }
        WordCount wc;
        bool haveWord = false;
        // An empty object "{}" skips the key loop but then fails the haveWord check below.
        if (!js.peek('}')) {
            while (true) {
                auto key = js.string();
                if (!key || !js.take(':')) {
                    error = "bad key in frequency entry " + std::to_string(out.size() + 1);
                    return std::nullopt;
                }
                if (*key == "word") {
                    auto w = js.string();
                    if (!w) {
                        error = "bad word in frequency entry " + std::to_string(out.size() + 1);
                        return std::nullopt;
                    }
                    wc.word = std::move(*w);
                    haveWord = true;
                } else if (*key == "count" || *key == "value") {
                    auto n = js.number();
                    if (!n) {
                        error = "bad count in frequency entry " + std::to_string(out.size() + 1);
                        return std::nullopt;
                    }
                    wc.count = *n;
                } else if (!js.skipScalar()) {
                    error = "bad value in frequency entry " + std::to_string(out.size() + 1);
                    return std::nullopt;
                }
                if (js.take(',')) continue;
                break;
            }
        }
        if (!js.take('}') || !haveWord) {
            error = "unterminated frequency entry " + std::to_string(out.size() + 1);
            return std::nullopt;
        }
        out.push_back(std::move(wc));
        // After a comma another object must follow, so "[{...},]" fails as "not an object".
        if (js.take(',')) continue;
        if (js.take(']')) return out;
        error = "frequency list does not end with ]";
        return std::nullopt;
    }
}

FrequencyRanks::FrequencyRanks(const std::vector<WordCount>& list) {
    for (const auto& wc : list) {
        std::string w = AsciiLower(wc.word);
        // Only the first spelling of each lower-cased word is kept, so ranks count unique words:
        // "The", "the", "of" give the=0, of=1, and the capital comes from "The".
        if (ranks_.emplace(w, ordered_.size()).second) {
            capitalized_[w] = !wc.word.empty() && wc.word[0] >= 'A' && wc.word[0] <= 'Z';
            ordered_.push_back(std::move(w));
        }
    }
}

std::optional<size_t> FrequencyRanks::rank(std::string_view word) const {
    auto it = ranks_.find(AsciiLower(word));
    if (it == ranks_.end()) return std::nullopt;
    return it->second;
}

bool FrequencyRanks::capitalized(std::string_view word) const {
    auto it = capitalized_.find(AsciiLower(word));
    return it != capitalized_.end() && it->second;
}

}  // namespace veltara::content
