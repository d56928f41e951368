#pragma once
// Related-word links of the English word files: which word a derived form is
// made from ("quickly" -> "quick", "decision" -> "decide"). Candidates come
// from affix rules with their spelling changes; a candidate only becomes a
// link when the data confirms it, so that a mere coincidence of spelling
// ("record" and "cord", "tailor" and "tail") never links.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/content/dictd_dictionary.h"

namespace veltara::content {

// One way of reading a word as base + affix.
struct AffixCandidate {
    std::string base;    // "happy" for "happiness"
    std::string affix;   // "ness", or "un" for a prefix
    bool prefix = false;
    // Letters of the word up to the join ("happi|ness": 5; "un|happy": 2),
    // and whether the base's last consonant was doubled there ("run|ning").
    size_t join = 0;
    bool doubled = false;
    // The join is plain concatenation (with a dropped e, y -> i or a doubled
    // consonant); false for the learned alternations (decide -> decision,
    // able -> ability), whose syllables do not fall at the join.
    bool plain = true;
    // The parts of speech the base may have ("n", "v", "adj"); empty: any.
    std::set<std::string> basePos;
    bool agent = false;      // -er/-or/-ist: the derived word names a person or device
    bool adjective = false;  // -y: the derived word is an adjective made from a noun ("rainy")
};

// Every reading of word by the affix rules, most specific first. The bases
// are spellings only: whether they are words is for the caller to check.
std::vector<AffixCandidate> AffixCandidates(std::string_view word);

// What GCIDE (the GNU Collaborative International Dictionary of English)
// says about one candidate.
struct DerivationFinding {
    bool known = false;  // GCIDE has an article for the word
    // The etymology names the base as an English word ("[From {Happy}.]",
    // "[Pref. un- + happy.]"), or the base's article lists the word as a
    // run-on entry ("-- {Sud"den*ly}, adv.") or as one of its verb forms
    // ("p. pr. & vb. n. {Planning}").
    bool named = false;
    bool inflection = false;  // only as one of the base's verb forms
    bool seeAlso = false;  // the etymology only says "See {Decide}"
    // The first definition uses the base ("One who writes", "Not happy"),
    // with a negation ("not", "fail", "cease", "lack", "without") or
    // "again" ("To write again") or "back" ("To call back").
    bool defined = false;
    bool negated = false;
    bool again = false;
    bool back = false;
    bool agentive = false;  // "One who ...", "That which ..."
    // The headword's syllables ("Hap"pi*ness") break exactly at the join,
    // or (looseFit) one letter before it, as they do before a suffix that
    // starts with a vowel ("Sig"nal"). Articles from WordNet show no
    // syllables (syllabified false): they neither fit nor contradict; in
    // Webster's a word without a mark has one syllable ("Earth").
    bool syllabified = false;
    bool exactFit = false;
    bool looseFit = false;
};

class GcideDerivations {
public:
    explicit GcideDerivations(const DictdDictionary& gcide);

    // pos: the learning word's main part of speech ("n", "v", "adj", "adv");
    // articles of that part of speech decide when GCIDE has any.
    DerivationFinding examine(const std::string& word, const AffixCandidate& c, const std::string& pos) const;
    // GCIDE has an article of word as this part of speech ("Lead, v. t.").
    bool hasPos(const std::string& word, const std::string& pos) const;

private:
    struct Article {
        std::string pos;                  // "n", "v", "adj", "adv" or ""
        size_t length = 0;                // of the article's text
        bool webster = false;             // syllables marked (not a WordNet article)
        std::vector<size_t> breaks;       // syllable breaks, in letters
        std::set<std::string> named;      // English words the etymology makes it from
        std::set<std::string> see;        // "See {X}"
        std::string etymology;            // lower case
        std::set<std::string> definitionWords;
        std::set<std::string> runOns;     // words listed inside the article
        std::set<std::string> forms;      // the verb forms in its head ("{Planning}")
    };
    const std::vector<Article>& articles(const std::string& word) const;

    const DictdDictionary& gcide_;
    std::unordered_map<std::string, std::vector<size_t>> byWord_;  // lower-case headword -> entries
    mutable std::unordered_map<std::string, std::vector<Article>> parsed_;
};

// The regular forms of an English word a definition may use for it: the
// word, -s/-es, -ed/-d, -ing (with a dropped e, y -> ie, a doubled final
// consonant): "write" -> writes, writing; irregular ones are not guessed.
std::set<std::string> RegularForms(const std::string& word);

// How far the Japanese meanings of two words agree: a shared word part of
// two characters with a specific kanji (決定 in 決定 and 決定する, 幸せ in 幸せ
// and 幸せな) or a shared kana stem; else one shared specific kanji (鉱 in 鉱物
// and 鉱夫: often a coincidence). Katakana loanwords never count (レコード
// holds コード).
enum class SenseShare { None, Kanji, Word };
SenseShare MeaningsShareSense(const std::set<std::string>& a, const std::set<std::string>& b);

}  // namespace veltara::content
