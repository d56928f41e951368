#include "core/content/english_lexicon.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/content/dictionary_article.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/pronunciation_notation.h"
#include "core/util/utf8_text.h"

namespace veltara::content::lexicon {

std::vector<LearningEntry> buildItalian(const WordListSources& src, const EnglishLexicon& en,
                                        const std::set<std::string>& quoteWords, size_t count) {
    const Lexicon ita = buildLexicon(*src.italianJapanese, true);
    const std::unordered_map<std::string, int> commonness = glossCommonness(ita);
    // English translations of the Italian words, for their frequency and for
    // cognates.
    std::map<std::string, std::vector<std::string>> english;
    if (src.italianEnglish) {
        const Lexicon ie = buildLexicon(*src.italianEnglish, false);
        for (const auto& [head, entries] : ie)
            for (const auto& e : entries)
                for (const auto& s : e.senses)
                    for (const auto& g : s.glosses)
                        if (auto w = EnglishGlossWord(g)) english[head].push_back(*w);
    }
    // Japanese meaning -> the frequent English words giving it among their
    // first meanings.
    std::unordered_map<std::string, std::vector<size_t>> japaneseToEnglish;
    for (const auto& [head, entries] : en.lex()) {
        auto r = en.ranks().rank(head);
        if (!r || *r >= 20000 || !isPlainLowerWord(head)) continue;
        const auto ce = contentEntries(en.lex(), head);
        for (const auto& m : en.meanings(ce, head, 4)) japaneseToEnglish[m.text].push_back(*r);
    }
    struct Candidate {
        size_t key;
        std::string word;
    };
    std::vector<Candidate> candidates;
    for (const auto& [head, entries] : ita) {
        if (!isItalianWord(head) || hasFunctionUse(ita, head) || italianStopWords().count(head)) continue;
        const auto ce = contentEntries(ita, head);
        if (ce.empty()) continue;
        size_t key = SIZE_MAX;
        if (auto it = english.find(head); it != english.end())
            for (const auto& w : it->second)
                if (!stopWords().count(w))
                    if (auto r = en.ranks().rank(w)) key = std::min(key, *r);
        if (key == SIZE_MAX) {
            // Without an English translation a word is taken only when two of
            // its Japanese meanings point at the same English word: a lone
            // meaning is too often a misalignment ("nespola" -> 爆発).
            std::map<size_t, int> support;
            for (const auto& m : rankMeanings(ce, commonness, 6))
                if (auto it = japaneseToEnglish.find(m.text); it != japaneseToEnglish.end()) {
                    std::set<size_t> once(it->second.begin(), it->second.end());
                    for (size_t r : once) ++support[r];
                }
            for (const auto& [r, n] : support)
                if (n >= 2) key = std::min(key, r * 3 + 3000);
            // A single meaning is trusted when it names one common English
            // word and nothing else (雨 is "rain" and only "rain").
            if (key == SIZE_MAX) {
                const auto top = rankMeanings(ce, commonness, 1);
                if (!top.empty())
                    if (auto it = japaneseToEnglish.find(top.front().text);
                        it != japaneseToEnglish.end() && it->second.size() == 1 && it->second.front() < 5000)
                        key = it->second.front() * 3 + 6000;
            }
        }
        if (key == SIZE_MAX) continue;
        candidates.push_back({key, head});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    std::vector<LearningEntry> out;
    for (const auto& c : candidates) {
        if (out.size() >= count) break;
        const auto ce = contentEntries(ita, c.word);
        LearningEntry e;
        e.word = c.word;
        // The Italian-Japanese data is machine-aligned and sometimes wrong
        // ("vedere" -> サイト). Where the Italian-English dictionary knows the
        // word, a Japanese meaning that one of its English translations also
        // has is trusted first; if none agrees, the first English
        // translation's own main meanings stand in.
        std::vector<std::string> translations;
        if (auto it = english.find(c.word); it != english.end())
            for (const auto& w : it->second)
                if (!stopWords().count(w) &&
                    std::find(translations.begin(), translations.end(), w) == translations.end())
                    translations.push_back(w);
        // EDICT confirms a Japanese meaning when it glosses it with one of
        // the English translations (servire: "serve" is not のぼせる).
        const MeaningCheck check{src.edict, translations};
        std::vector<RankedMeaning> ranked = rankMeanings(ce, commonness, 8, &check);
        // Votes: how many of the word's English translations give each
        // Japanese meaning ("granturco": corn, maize -> トウモロコシ twice).
        std::map<std::string, int> votes;
        for (const auto& w : translations)
            for (const auto& m : en.meanings(w, 8)) ++votes[m.text];
        auto confirmed = [](const RankedMeaning& m) {
            return m.support >= EdictSupport::Listed;
        };
        // A verb given a word EDICT knows for the translation only as a
        // noun ("accoppiare", to couple: 偶力, a couple of forces) is a
        // misalignment through the English word.
        auto nounForVerb = [&](const RankedMeaning& m) {
            return m.pos == "v" && m.support <= EdictSupport::Qualified &&
                   check.support(m.text, "") >= EdictSupport::Listed;
        };
        std::vector<RankedMeaning> chosen;
        for (const auto& m : ranked)
            if (((votes.count(m.text) && m.support != EdictSupport::Contradicted) || confirmed(m)) && !nounForVerb(m))
                chosen.push_back(m);
        // Too little confirmed ("mulo": only ミュール, the shoe): the
        // confirmed meanings of the main English translations join in.
        size_t sure = 0;
        for (const auto& m : chosen) sure += m.support >= EdictSupport::Listed && !isKatakana(m.text) ? 1 : 0;
        // With nothing but loanwords ("fratello": ブラザー), the English
        // translation's own main meanings are better still.
        bool onlyLoans = true;
        for (const auto& m : chosen) onlyLoans = onlyLoans && isKatakana(m.text);
        if (sure == 0 && !translations.empty())
            for (const auto& m : en.meanings(translations.front(), 4)) {
                const EdictSupport sup = check.support(m.text, m.pos);
                bool present = false;
                for (const auto& c : chosen) present = present || c.text == m.text;
                const EdictSupport needed =
                    onlyLoans && !chosen.empty() ? EdictSupport::Unknown : EdictSupport::Listed;
                if (present || sup < needed || isKatakana(m.text) || m.pos != ce.front()->pos) continue;
                RankedMeaning joined = m;
                joined.pos = ce.front()->pos;
                joined.support = sup;
                chosen.push_back(joined);
                ++sure;
            }
        std::stable_sort(chosen.begin(), chosen.end(), [&](const auto& a, const auto& b) {
            const int sa = supportClass(a.support), sb = supportClass(b.support);
            if (sa != sb) return sa > sb;
            const bool la = isKatakana(a.text), lb = isKatakana(b.text);  // "casa": 家 before ハウス
            if (la != lb) return lb;
            if (votes[a.text] != votes[b.text]) return votes[a.text] > votes[b.text];
            return a.support > b.support;
        });
        if (chosen.empty() && !translations.empty()) {
            // Nothing agrees: the meanings several translations share, or the
            // main meaning of a common English translation, stand in.
            std::vector<std::pair<std::string, int>> shared;
            for (const auto& [m, n] : votes)
                if (n >= 2) shared.push_back({m, n});
            std::stable_sort(shared.begin(), shared.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            const std::string pos = ce.front()->pos;
            for (const auto& [m, n] : shared)
                if (check.support(m, pos) != EdictSupport::Contradicted) chosen.push_back(RankedMeaning{m, pos});
            const auto firstRank = en.ranks().rank(translations.front());
            if (chosen.empty() && firstRank && *firstRank < 3000) {
                const auto top = en.meanings(translations.front(), 1);
                chosen.insert(chosen.end(), top.begin(), top.end());
            }
        }
        if (chosen.empty()) {
            // A bare katakana word for an Italian verb or adjective is almost
            // always a misaligned loanword.
            for (const auto& m : ranked) {
                bool katakana = true;
                for (char32_t ch : DecodeUtf8(m.text))
                    if (!(ch >= 0x30A0 && ch <= 0x30FF)) katakana = false;
                if (katakana && m.pos != "n") continue;
                if (m.support == EdictSupport::Contradicted) continue;
                chosen.push_back(m);
            }
        }
        if (chosen.size() > 4) chosen.resize(4);
        setMeanings(e, chosen);
        if (e.meanings.empty()) continue;
        if (auto it = english.find(c.word); it != english.end()) {
            const std::u32string it4 = DecodeUtf8(c.word).substr(0, 4);
            for (const auto& w : it->second)
                if (w.size() >= 4 && DecodeUtf8(w).substr(0, 4) == it4 && quoteWords.count(w)) {
                    e.cognate = w;
                    break;
                }
        }
        e.number = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace veltara::content::lexicon
