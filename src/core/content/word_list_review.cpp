/*
 * Parses a decoded learning file, links derived words and their bases in both directions, then
 * draws a seeded sample of numbered entries and returns it in file order. FormatReview turns that
 * sample into one text line per entry. Each row's keys come from the two fields after its four
 * meanings. Reverse links are matched on the word without its homograph digit.
 */
#include "core/content/word_list_review.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "core/util/text_file.h"

namespace veltara::content {
namespace {

// Strips a trailing homograph digit from 1 to 3, so "watch2" is looked up as "watch" among the
// link keys.
std::string plainWord(const std::string& w) {
    if (!w.empty() && w.back() >= '1' && w.back() <= '3') return w.substr(0, w.size() - 1);
    return w;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::vector<ReviewedEntry> SampleLearningFile(std::string_view plainText, bool phrase, size_t count,
                                              std::uint32_t seed, bool withPronunciation) {
    struct Row {
        ReviewedEntry entry;
        std::vector<std::string> keys;
    };
    std::vector<Row> rows;
    const auto lines = SplitLines(plainText);
    // Starts at 1 because the first line is the "V<version>" header that the renderers write.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f;
        for (auto field : SplitFields(lines[i])) f.emplace_back(field);
        if (f.size() < 2) continue;
        Row r;
        // An empty number field gives 0, which marks a reference-only entry: it is linked but
        // never sampled.
        r.entry.number = f[0].empty() ? 0 : std::atoi(f[0].c_str());
        r.entry.word = f[1];
        // Word files: number, word, pronunciation, (unused), four meanings,
        // two link keys. Phrase files: number, phrase, four meanings, two keys.
        const size_t firstMeaning = phrase || !withPronunciation ? 2 : 4;
        if (!phrase && withPronunciation && f.size() > 2) r.entry.pronunciation = f[2];
        for (size_t k = firstMeaning; k < firstMeaning + 4 && k < f.size(); ++k) {
            std::string m = f[k];
            if (m.empty()) continue;
            // In word files each meaning may start with a part-of-speech letter. Every such letter
            // is stripped, but only the first meaning's letter is kept.
            if (!phrase && isAsciiLetter(m.front())) {
                if (r.entry.meanings.empty()) r.entry.partOfSpeech = m.substr(0, 1);
                m.erase(0, 1);
            }
            r.entry.meanings.push_back(m);
        }
        for (size_t k = firstMeaning + 4; k < firstMeaning + 6 && k < f.size(); ++k)
            if (!f[k].empty()) r.keys.push_back(f[k]);
        rows.push_back(std::move(r));
    }
    // Links both ways: a derived word names its base; the base lists the
    // words made from it.
    std::map<std::string, std::vector<std::string>> derived;
    for (const auto& r : rows)
        for (const auto& k : r.keys) derived[k].push_back(r.entry.word);
    std::vector<size_t> learning;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& e = rows[i].entry;
        for (const auto& k : rows[i].keys) e.links.push_back("→ " + k);
        // Words keyed to this word's plain form appear as "←" links. The d != e.word test keeps a
        // word from listing itself.
        if (auto it = derived.find(plainWord(e.word)); it != derived.end())
            for (const auto& d : it->second)
                if (d != e.word) e.links.push_back("← " + d);
        if (e.number > 0) learning.push_back(i);
    }
    std::mt19937 random(seed);
    // A partial Fisher-Yates shuffle with the generator's raw numbers, so the
    // sample does not depend on the standard library's distributions.
    const size_t take = std::min(count, learning.size());
    for (size_t i = 0; i < take; ++i) {
        // j is drawn from the not-yet-chosen tail [i, size), so the first take slots end up
        // holding distinct rows; with 10 rows, i = 0 picks from 0 to 9.
        const size_t j = i + static_cast<size_t>(random() % (learning.size() - i));
        std::swap(learning[i], learning[j]);
    }
    learning.resize(take);
    // Sorting the chosen row indices restores file order.
    std::sort(learning.begin(), learning.end());
    std::vector<ReviewedEntry> out;
    for (size_t i : learning) out.push_back(rows[i].entry);
    return out;
}

std::string FormatReview(const std::vector<ReviewedEntry>& sample) {
    std::string out;
    for (const auto& e : sample) {
        out += std::to_string(e.number) + "\t" + e.word;
        if (!e.pronunciation.empty()) out += "  /" + e.pronunciation + "/";
        out += "\t";
        if (!e.partOfSpeech.empty()) out += "(" + e.partOfSpeech + ") ";
        // Meanings are joined by a full-width semicolon; links follow, each after two spaces.
        for (size_t i = 0; i < e.meanings.size(); ++i) out += (i ? "；" : "") + e.meanings[i];
        for (const auto& l : e.links) out += "  " + l;
        out += "\n";
    }
    return out;
}

}  // namespace veltara::content
