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

namespace veltara::content {

std::string PhraseMarkup(const std::string& phrase) {
    static const std::set<std::string> slots{"someone", "somebody", "something", "one's",
                                             "oneself", "someone's", "somebody's", "sb", "sth"};
    std::vector<std::string> words = Split(phrase, " ");
    // (words[i] = "@" trips a false -Wrestrict of GCC 12 in this file.)
    for (size_t i = 1; i < words.size(); ++i)
        if (slots.count(words[i])) words[i].assign(1, '@');
    return Join(words, " ");
}

bool PhraseIsFragment(const std::string& phrase) {
    size_t words = 0;
    for (const auto& w : Split(PhraseMarkup(phrase), " ")) words += w != "@" ? 1 : 0;
    return words < 2;
}

namespace lexicon {

std::string phraseMeaningForm(const EdictDictionary& edict, const std::string& meaning, std::string_view pos) {
    std::string text = meaning;
    // "気を付けて！", "彼女がいますか。": the gloss, not its punctuation.
    for (std::string_view mark : {"！", "。"})
        if (text.size() > mark.size() && endsWith(text, mark)) text.resize(text.size() - mark.size());
    if (edict.Support(text, "", "") == EdictSupport::Unknown)
        if (std::string spelled = edict.HomophoneSpelling(text); !spelled.empty()) text = spelled;
    const EdictWordClasses c = edict.WordClasses(text);
    if (pos == "v" && c.noun && c.suru && !c.verb && !endsWith(text, "する")) return text + "する";
    if (pos == "adv" && c.adjI && !c.noun && !c.verb && endsWith(text, "い"))
        return text.substr(0, text.size() - 3) + "く";
    return text;
}

namespace {

bool isPhraseHeadword(const std::string& h) {
    if (h.find(' ') == std::string::npos || h.size() > 40) return false;
    for (char c : h)
        if (!((c >= 'a' && c <= 'z') || c == ' ' || c == '\'' || c == '-')) return false;
    return h.find("  ") == std::string::npos;
}

// Sexual idioms: frequent in film subtitles, but not for a vocabulary course.
bool isUnsuitablePhrase(const std::string& head, const std::vector<std::string>& words) {
    static const std::set<std::string, std::less<>> phrases{"make love", "have sex", "get laid",
                                                           "suck off", "blow job", "hand job",
                                                           "sleep with", "hit it and quit it"};
    if (phrases.count(head)) return true;
    for (const auto& w : words)
        if (w == "sex" || w == "sexy" || w == "horny") return true;
    return false;
}

// The phrase as EDICT would gloss it: its words without the open slot.
std::string glossKey(const std::string& head) {
    std::vector<std::string> words;
    for (const auto& w : Split(PhraseMarkup(head), " "))
        if (w != "@" && w.front() != '(') words.push_back(w);
    return Join(words, " ");
}

// Meanings a learner can use: no katakana transcription of the English
// ("normally white": ノーマリーホワイト, a display maker's term), no
// party name (人民党), no term of a science ("open set": 開集合) and no
// word EDICT knows only as vulgar (手コキ);
// what EDICT knows only as something else goes, unless a gloss of it is
// built from the phrase ("by heart": 暗記, "learning by heart"). Nothing
// when no meaning is left.
std::vector<std::string> usableMeanings(const EnglishLexicon& en, const std::string& head,
                                        const std::vector<RankedMeaning>& ranked) {
    std::vector<std::string> out;
    const std::string key = EdictDictionary::GlossHead(glossKey(head));
    // 世話をする is near "look after" when 世話 is ("looking after").
    auto near = [&](const EdictDictionary& edict, const std::string& japanese) {
        if (edict.GlossNear(japanese, key)) return true;
        for (std::string_view ending : {"をする", "する", "な", "の", "に"})
            if (japanese.size() > ending.size() && endsWith(japanese, ending) &&
                edict.GlossNear(japanese.substr(0, japanese.size() - ending.size()), key))
                return true;
        return false;
    };
    auto add = [&](const std::string& text) {
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    };
    auto unusable = [&](const std::string& text) {
        if (isKatakana(text) || endsWith(text, "党") || endsWith(text, "-")) return true;  // "幾-": a prefix
        return en.edict() && (en.edict()->ScienceTermOnly(text, key) || en.edict()->VulgarOnly(text));
    };
    bool checked = false;
    for (const auto& m : ranked) {
        if (unusable(m.text)) continue;
        const EdictDictionary* edict = en.edict();
        if (!edict) {
            add(m.text);
            continue;
        }
        const std::string text = phraseMeaningForm(*edict, m.text, m.pos);
        if (edict->Support(text, key, "") == EdictSupport::Contradicted && !near(*edict, text)) {
            checked = true;
            continue;
        }
        add(text);
    }
    // Every meaning EDICT knows as something else: keep the best one
    // rather than lose a frequent phrase ("way too": ずっと).
    if (out.empty() && checked) {
        for (const auto& m : ranked)
            if (!unusable(m.text)) return {phraseMeaningForm(*en.edict(), m.text, m.pos)};
    }
    return out;
}

}  // namespace

std::vector<LearningEntry> buildPhrases(const EnglishLexicon& en, size_t count,
                                        const std::vector<WordOverride>& overrides) {
    std::map<std::string, const WordOverride*, std::less<>> byPhrase;
    for (const auto& o : overrides)
        if (o.headword.find(' ') != std::string::npos) byPhrase[PhraseMarkup(o.headword)] = &o;
    struct Candidate {
        size_t key;
        std::string headword;
    };
    std::vector<Candidate> candidates;
    for (const auto& [head, entries] : en.lex()) {
        if (!isPhraseHeadword(head)) continue;
        bool noun = false, usable = false;
        for (const auto& e : entries) {
            if (e.pos == "pn" || e.pos == "prefix" || e.pos == "suffix" || e.pos == "numeral" ||
                e.pos == "symbol" || e.senses.empty())
                continue;
            usable = true;
            if (e.pos == "n") noun = true;
        }
        if (!usable) continue;
        const auto words = Split(head, " ");
        if (words.size() > 7 || isUnsuitablePhrase(head, words) || PhraseIsFragment(head)) continue;
        if (auto o = byPhrase.find(PhraseMarkup(head)); o != byPhrase.end() && o->second->action == "drop") continue;
        size_t worst = 0;
        bool known = true;
        for (const auto& w : words) {
            std::string bare = w;
            if (endsWith(bare, "'s")) bare = bare.substr(0, bare.size() - 2);
            if (unsuitableWords().count(bare) || containsProfanity(bare)) {
                known = false;
                break;
            }
            auto r = en.ranks().rank(bare);
            if (!r) {
                known = false;
                break;
            }
            worst = std::max(worst, *r);
        }
        if (!known) continue;
        // Compound nouns are vocabulary rather than phrases: they come after
        // idioms and phrasal verbs of similar words.
        candidates.push_back({noun ? worst * 4 + 2000 : worst, head});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    // "take a look" and "take a look at" are one phrase with an optional
    // last word: "take a look (at)".
    std::map<std::string, std::string> optionalTail;  // shorter phrase -> its extra word
    std::set<std::string> absorbed;
    {
        std::set<std::string> heads;
        for (const auto& c : candidates) heads.insert(c.headword);
        for (const auto& h : heads) {
            const size_t space = h.rfind(' ');
            if (space == std::string::npos) continue;
            const std::string shorter = h.substr(0, space);
            if (shorter.find(' ') == std::string::npos || !heads.count(shorter) || optionalTail.count(shorter))
                continue;
            // Only when both say the same thing: "at all" is not "at all costs".
            std::set<std::string> a, b;
            for (const auto& e : en.lex().find(shorter)->second)
                for (const auto& sense : e.senses) a.insert(sense.glosses.begin(), sense.glosses.end());
            for (const auto& e : en.lex().find(h)->second)
                for (const auto& sense : e.senses) b.insert(sense.glosses.begin(), sense.glosses.end());
            bool same = false;
            for (const auto& g : a) same = same || b.count(g) > 0;
            if (!same) continue;
            optionalTail[shorter] = h.substr(space + 1);
            absorbed.insert(h);
        }
    }
    std::vector<LearningEntry> out;
    std::set<std::string> seen;
    for (const auto& c : candidates) {
        if (out.size() >= count) break;
        if (absorbed.count(c.headword)) continue;
        std::vector<const LexEntry*> entries;
        auto addEntries = [&](const std::string& head) {
            for (const auto& e : en.lex().find(head)->second)
                if (e.pos != "pn" && !e.senses.empty()) entries.push_back(&e);
        };
        addEntries(c.headword);
        std::string head = c.headword;
        if (auto t = optionalTail.find(c.headword); t != optionalTail.end()) {
            addEntries(c.headword + " " + t->second);
            head += " (" + t->second + ")";
        }
        std::vector<std::string> meanings;
        if (auto o = byPhrase.find(PhraseMarkup(c.headword)); o != byPhrase.end() && !o->second->meanings.empty())
            meanings = o->second->meanings;
        else
            meanings = usableMeanings(en, c.headword, rankMeanings(entries, en.commonness(), 4));
        if (meanings.empty()) continue;
        LearningEntry e;
        e.word = PhraseMarkup(head);
        if (!seen.insert(e.word).second) continue;
        e.meanings = meanings;
        e.number = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace lexicon
}  // namespace veltara::content
