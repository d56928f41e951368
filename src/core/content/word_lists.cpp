#include "content/word_lists.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "content/dictionary_article.h"
#include "content/gloss_cleaning.h"
#include "content/pronunciation_notation.h"
#include "content/utf8_text.h"

namespace veltara::content {
namespace {

struct LexSense {
    std::vector<std::string> glosses;
    // The English definition's parts ("to wish for, desire" -> "wish for",
    // "desire"): what EDICT may call these translations instead.
    std::vector<std::string> definitionHeads;
    double weight = 1;  // definitions served by this sense's translations
};

struct LexEntry {
    std::string headword;
    std::string pos;
    std::vector<std::string> ipa;
    std::vector<LexSense> senses;
};

using Lexicon = std::map<std::string, std::vector<LexEntry>, std::less<>>;

bool isContentPos(std::string_view pos) {
    return pos == "n" || pos == "v" || pos == "adj" || pos == "adv";
}

bool isFunctionPos(std::string_view pos) {
    return pos == "pronoun" || pos == "preposition" || pos == "conjunction" ||
           pos == "determiner" || pos == "article" || pos == "particle" || pos == "postposition";
}

// The letter put in front of each meaning. The meaning markup drops a leading
// ASCII letter, so it never shows, but it keeps a meaning that starts with a
// Latin letter ("Tシャツ") intact. Italian meanings reserve m, s, o and f for
// labels, which these letters avoid.
std::string posLetter(std::string_view pos) {
    if (pos == "n") return "n";
    if (pos == "v") return "v";
    if (pos == "adj") return "a";
    if (pos == "adv") return "d";
    return "x";
}

// Function words, auxiliaries, contractions' pieces and fillers of spoken
// English: frequent, but not vocabulary to be drilled.
const std::unordered_set<std::string>& stopWords() {
    static const std::unordered_set<std::string> words{
        "the", "a", "an", "and", "or", "but", "if", "of", "to", "in", "on", "at", "by", "for",
        "with", "from", "as", "be", "am", "is", "are", "was", "were", "been", "being", "have",
        "has", "had", "do", "does", "did", "done", "will", "would", "shall", "should", "can",
        "could", "may", "might", "must", "i", "you", "he", "she", "it", "we", "they", "me",
        "him", "her", "us", "them", "my", "your", "his", "its", "our", "their", "mine", "yours",
        "hers", "ours", "theirs", "this", "that", "these", "those", "there", "here", "what",
        "who", "whom", "whose", "which", "when", "where", "why", "how", "not", "no", "yes", "so",
        "than", "then", "too", "very", "just", "all", "any", "some", "each", "every", "both",
        "either", "neither", "one", "ok", "okay", "oh", "yeah", "hey", "uh", "um", "hmm", "gonna",
        "wanna", "gotta", "ain", "don", "didn", "doesn", "isn", "wasn", "couldn", "wouldn",
        "shouldn", "won", "ll", "ve", "re", "mr", "mrs", "ms", "hello", "hi", "bye", "yes",
        "nope", "yep", "huh", "wow", "ah", "whoa", "ha", "la", "da", "na", "ya", "yo", "ooh",
        "ow", "aw", "eh", "shh", "uh-huh", "mm", "nah", "hmm", "ma", "pa", "id", "ex", "vs", "em",
        "el", "en", "gee", "kay", "takin", "woke", "ya", "ok", "haven", "hadn", "aren", "weren",
        "mustn", "needn", "shan", "mightn"};
    return words;
}

// Not for a vocabulary course, however often films say them.
const std::unordered_set<std::string>& unsuitableWords() {
    static const std::unordered_set<std::string> words{
        "fuck", "fucking", "fucked", "fucker", "shit", "damn", "hell", "ass", "asshole", "bitch",
        "crap", "bastard", "dick", "pussy", "whore", "slut", "cock", "cunt", "nigger", "nigga",
        "fag", "faggot", "retard", "piss", "bullshit", "goddamn", "jerk", "boobs", "tits",
        "motherfucker", "dumbass", "screw", "prick", "twat", "wanker", "homo", "dyke", "queer",
        "douche", "hooker", "booze", "bloody", "sucker", "butt", "arse", "pimp", "jackass", "tit"};
    return words;
}

// Articles and particles the Italian data files under other parts of speech.
const std::set<std::string, std::less<>>& italianStopWords() {
    static const std::set<std::string, std::less<>> words{
        "un", "una", "uno", "il", "lo", "la", "le", "gli", "del", "della", "dei", "delle",
        "non", "ne", "ci", "si", "che", "chi", "cui", "di", "da", "in", "con", "su", "per", "tra", "fra"};
    return words;
}

// Compounds of the worst words ("shithead") are as unsuitable as the words.
bool containsProfanity(std::string_view w) {
    static const std::array<std::string_view, 13> stems{
        "fuck", "shit", "cunt", "bitch", "whore", "nigg", "asshole", "faggot", "slut",
        "bastard", "wank", "dickhead", "pussy"};
    for (auto stem : stems)
        if (w.find(stem) != std::string_view::npos) return true;
    return false;
}

bool isPlainLowerWord(std::string_view w) {
    if (w.size() < 2) return false;
    for (char c : w)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool isItalianWord(std::string_view w) {
    const std::u32string s = DecodeUtf8(w);
    if (s.size() < 2) return false;
    for (char32_t c : s) {
        if (c >= U'a' && c <= U'z') continue;
        if (c == U'à' || c == U'è' || c == U'é' || c == U'ì' || c == U'ò' || c == U'ù' || c == U'í' ||
            c == U'ó' || c == U'ú')
            continue;
        return false;
    }
    return true;
}

Lexicon buildLexicon(const DictdDictionary& dict, bool japanese) {
    Lexicon lex;
    std::set<size_t> seenOffsets;
    for (const auto& ie : dict.entries()) {
        if (ie.headword.rfind("00database", 0) == 0 || ie.headword.rfind("00-database", 0) == 0)
            continue;
        if (!seenOffsets.insert(ie.offset).second) continue;
        DictionaryArticle a = ParseDictionaryArticle(dict.article(ie));
        if (a.headword.empty()) continue;
        LexEntry e{a.headword, a.partOfSpeech, a.broadIpa, {}};
        for (const auto& s : a.senses) {
            if (IsMarginalDefinition(s.definition)) continue;
            LexSense ls;
            // Another definition sharing the translations adds less than
            // another sense giving the same meaning.
            ls.weight = 1.0 + 0.5 * (std::max(1, s.definitions) - 1);
            // A sense introduced by a label ("(informal) ...", "(word to
            // introduce a point)") is a special use, not the word's core.
            if (!s.definition.empty() && s.definition.front() == '(') ls.weight *= 0.5;
            if (japanese) {
                std::string def = s.definition;
                std::replace(def.begin(), def.end(), ';', ',');
                for (const auto& part : Split(def, ",")) {
                    const std::string h = EdictDictionary::GlossHead(part);
                    if (!h.empty() && Split(h, " ").size() <= 3)
                        ls.definitionHeads.push_back(h);
                }
            }
            for (const auto& t : s.translations) {
                std::optional<std::string> g;
                if (japanese)
                    g = CleanJapaneseGloss(t);
                else
                    g = Trim(t);
                if (g && !g->empty() &&
                    std::find(ls.glosses.begin(), ls.glosses.end(), *g) == ls.glosses.end())
                    ls.glosses.push_back(*g);
            }
            if (!ls.glosses.empty()) e.senses.push_back(std::move(ls));
        }
        lex[a.headword].push_back(std::move(e));
    }
    return lex;
}

// How many headwords of the whole dictionary use each meaning: a meaning
// many words share is an everyday Japanese word, a rare one often a curiosity.
std::unordered_map<std::string, int> glossCommonness(const Lexicon& lex) {
    std::unordered_map<std::string, int> counts;
    for (const auto& [head, entries] : lex) {
        std::set<std::string> seen;
        for (const auto& e : entries)
            for (const auto& s : e.senses)
                for (const auto& g : s.glosses)
                    if (seen.insert(g).second) ++counts[g];
    }
    return counts;
}

// Confirmed meanings that make a word's unconfirmed oddities superfluous.
constexpr size_t kConfirmedEnough = 3;

bool isKatakana(std::string_view text) {
    for (char32_t c : DecodeUtf8(text))
        if (!(c >= 0x30A0 && c <= 0x30FF)) return false;
    return !text.empty();
}

struct RankedMeaning {
    std::string text;
    std::string pos;
    double score = 0;  // weighted senses giving it
    int common = 0;    // headwords of the dictionary giving it
    EdictSupport support = EdictSupport::Unknown;
};

// What the Japanese-English dictionary says about the meanings of the
// English words given (one word, or an Italian word's translations).
struct MeaningCheck {
    const EdictDictionary* edict = nullptr;
    std::vector<std::string> english;

    // definitionHeads: the definitions of the senses that gave the meaning;
    // a meaning EDICT glosses as one of them is not contradicted ("want":
    // 望む is "to desire" in EDICT, and the sense reads "to wish for, desire").
    EdictSupport support(const std::string& japanese, const std::string& pos,
                         const std::set<std::string>& definitionHeads = {}) const {
        if (!edict || english.empty()) return EdictSupport::Unknown;
        EdictSupport best = EdictSupport::Contradicted;
        for (const auto& w : english) best = std::max(best, edict->Support(japanese, w, pos));
        if (best == EdictSupport::Contradicted)
            for (const auto& d : definitionHeads)
                if (edict->Support(japanese, d, pos) >= EdictSupport::Qualified) return EdictSupport::Unknown;
        return best;
    }
};

// Ranking classes of a meaning: an everyday Japanese word EDICT gives for the
// English word first, then meanings EDICT lists or does not know, last the
// ones EDICT knows only as something else (get -> 脱ぐ, "to take off").
int supportClass(EdictSupport s) {
    switch (s) {
        case EdictSupport::Primary:
        case EdictSupport::Common: return 2;
        case EdictSupport::Contradicted: return 0;
        default: return 1;
    }
}

// The meanings of one entry, best first: a meaning given for more senses
// (weighted by the definitions each serves) first, then the more common
// Japanese word, then the shorter one.
std::vector<RankedMeaning> rankEntryMeanings(const LexEntry& entry, const std::vector<const LexEntry*>& all,
                                             const std::unordered_map<std::string, int>& commonness,
                                             const MeaningCheck* check) {
    struct Score {
        double senses = 0;
        size_t first = 0;
    };
    std::map<std::string, Score> scores;
    size_t order = 0;
    for (const auto& s : entry.senses)
        for (const auto& g : s.glosses) {
            auto [it, inserted] = scores.try_emplace(g);
            if (inserted) it->second.first = order++;
            it->second.senses += s.weight;
        }
    // A meaning the word's other parts of speech share is central to it
    // ("right": 右 as adjective, adverb and noun).
    for (auto& [g, score] : scores)
        for (const LexEntry* other : all) {
            if (other == &entry) continue;
            bool has = false;
            for (const auto& s : other->senses)
                has = has || std::find(s.glosses.begin(), s.glosses.end(), g) != s.glosses.end();
            if (has) score.senses += 0.5;
        }
    std::vector<std::pair<std::string, Score>> list(scores.begin(), scores.end());
    auto common = [&](const std::string& g) {
        auto it = commonness.find(g);
        return it == commonness.end() ? 0 : it->second;
    };
    std::map<std::string, EdictSupport> support;
    for (const auto& [g, score] : list) {
        if (!check) {
            support[g] = EdictSupport::Unknown;
            continue;
        }
        std::set<std::string> definitionHeads;
        for (const auto& s : entry.senses)
            if (std::find(s.glosses.begin(), s.glosses.end(), g) != s.glosses.end())
                definitionHeads.insert(s.definitionHeads.begin(), s.definitionHeads.end());
        support[g] = check->support(g, entry.pos, definitionHeads);
    }
    // A katakana loanword of the English word ("night": ナイト) is
    // confirmed by EDICT but is the last thing a learner needs.
    for (auto& [g, sup] : support)
        if (sup > EdictSupport::Listed && isKatakana(g)) sup = EdictSupport::Listed;
    // ... and comes after the other meanings EDICT does not contradict.
    auto loan = [&](const std::string& g) { return isKatakana(g) && support[g] >= EdictSupport::Qualified; };
    std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        const int sa = supportClass(support[a.first]), sb = supportClass(support[b.first]);
        if (sa != sb) return sa > sb;
        if (loan(a.first) != loan(b.first)) return !loan(a.first);
        if (a.second.senses != b.second.senses) return a.second.senses > b.second.senses;
        if (support[a.first] != support[b.first]) return support[a.first] > support[b.first];
        const int ca = common(a.first), cb = common(b.first);
        if (ca != cb) return ca > cb;
        const size_t la = DecodeUtf8(a.first).size(), lb = DecodeUtf8(b.first).size();
        if (la != lb) return la < lb;
        return a.second.first < b.second.first;
    });
    std::vector<RankedMeaning> out;
    for (auto& [g, s] : list) out.push_back(RankedMeaning{g, entry.pos, s.senses, common(g), support[g]});
    // Everyday Japanese words EDICT gives for the English word that the
    // English data misses ("doctor": 医者, where it only has 博士). They
    // follow the confirmed meanings the data has, unless none of those is a
    // word EDICT glosses first as this one: "get" has 成る, 受ける (each
    // from one sense), but 得る ("to get") is the word to learn first.
    if (check && check->edict && check->english.size() == 1) {
        std::set<std::string> known;
        for (const LexEntry* e : all)
            for (const auto& s : e->senses) known.insert(s.glosses.begin(), s.glosses.end());
        bool hasPrimary = false;
        for (const auto& m : out) hasPrimary = hasPrimary || (m.support == EdictSupport::Primary && !isKatakana(m.text));
        size_t added = 0;
        for (const auto& m : check->edict->CommonWordsFor(check->english.front(), entry.pos)) {
            if (added >= 2) break;
            if (known.count(m)) continue;
            const EdictSupport sup = check->edict->Support(m, check->english.front(), entry.pos);
            size_t at = 0;
            while (at < out.size() && supportClass(out[at].support) == 2 &&
                   (hasPrimary || sup != EdictSupport::Primary || out[at].score > 1))
                ++at;
            at += added;
            if (at > out.size()) at = out.size();
            out.insert(out.begin() + static_cast<long>(at), RankedMeaning{m, entry.pos, 1, common(m), sup});
            ++added;
        }
    }
    // Once enough meanings are confirmed, the ones EDICT knows only as
    // something else are noise.
    size_t confirmed = 0;
    for (const auto& m : out) confirmed += m.support != EdictSupport::Contradicted ? 1 : 0;
    if (confirmed >= kConfirmedEnough)
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const RankedMeaning& m) { return m.support == EdictSupport::Contradicted; }),
                  out.end());
    return out;
}

// The meanings of a word's entries (main part of speech first): the main
// entry's best meanings, then the best of each other part of speech, so that
// "drink" shows the verb as well as the noun. No meaning twice.
std::vector<RankedMeaning> rankMeanings(const std::vector<const LexEntry*>& entries,
                                        const std::unordered_map<std::string, int>& commonness,
                                        size_t limit, const MeaningCheck* check = nullptr) {
    std::vector<std::vector<RankedMeaning>> perEntry;
    for (const LexEntry* e : entries) perEntry.push_back(rankEntryMeanings(*e, entries, commonness, check));
    // The part of speech whose best meaning is best supported leads ("name":
    // 名前 given by two senses of the noun); on a tie the more everyday
    // meaning ("water": 水 before the verb's 水をやる).
    std::stable_sort(perEntry.begin(), perEntry.end(), [](const auto& a, const auto& b) {
        if (a.empty() || b.empty()) return !a.empty() && b.empty();
        const int sa = supportClass(a.front().support), sb = supportClass(b.front().support);
        if (sa != sb) return sa > sb;
        // A part of speech that offers only a loanword ("real": レアル, the
        // coin) does not lead.
        const bool la = isKatakana(a.front().text), lb = isKatakana(b.front().text);
        if (la != lb) return lb;
        if (a.front().score != b.front().score) return a.front().score > b.front().score;
        return a.front().common > b.front().common;
    });
    std::vector<RankedMeaning> out;
    std::set<std::string> seen;
    auto take = [&](const RankedMeaning& m) {
        if (out.size() < limit && seen.insert(m.text).second) out.push_back(m);
    };
    if (perEntry.empty()) return out;
    // Room kept for one meaning of each further part of speech.
    const size_t others = std::min(perEntry.size() - 1, limit > 1 ? limit - 2 : 0);
    const size_t mainShare = limit - others;
    // Meanings EDICT contradicts only fill what is left at the end.
    auto doubtful = [](const RankedMeaning& m) { return m.support == EdictSupport::Contradicted; };
    for (const auto& m : perEntry[0]) {
        if (out.size() >= mainShare) break;
        if (!doubtful(m)) take(m);
    }
    for (size_t k = 1; k < perEntry.size(); ++k)
        for (const auto& m : perEntry[k])
            if (!seen.count(m.text) && !doubtful(m)) {
                take(m);
                break;
            }
    for (const auto& list : perEntry)
        for (const auto& m : list)
            if (!doubtful(m)) take(m);
    for (const auto& list : perEntry)
        for (const auto& m : list) take(m);
    // いく beside 行く is the same word twice.
    if (check && check->edict) {
        std::vector<RankedMeaning> distinct;
        for (const auto& m : out) {
            bool reading = false;
            for (const auto& other : out)
                reading = reading || (&other != &m && check->edict->IsReadingOf(m.text, other.text));
            if (!reading) distinct.push_back(m);
        }
        out = std::move(distinct);
    }
    return out;
}

std::vector<const LexEntry*> contentEntries(const Lexicon& lex, std::string_view word) {
    std::vector<const LexEntry*> out;
    auto it = lex.find(word);
    if (it == lex.end()) return out;
    for (const auto& e : it->second)
        if (isContentPos(e.pos) && !e.senses.empty()) out.push_back(&e);
    // The part of speech with the most senses leads.
    std::stable_sort(out.begin(), out.end(), [](const LexEntry* a, const LexEntry* b) {
        return a->senses.size() > b->senses.size();
    });
    return out;
}

bool hasFunctionUse(const Lexicon& lex, std::string_view word) {
    auto it = lex.find(word);
    if (it == lex.end()) return false;
    for (const auto& e : it->second)
        if (isFunctionPos(e.pos)) return true;
    return false;
}

std::set<std::string> allGlosses(const std::vector<const LexEntry*>& entries) {
    std::set<std::string> out;
    for (const LexEntry* e : entries)
        for (const auto& s : e->senses)
            for (const auto& g : s.glosses) out.insert(g);
    return out;
}

bool hasPos(const std::vector<const LexEntry*>& entries, std::string_view pos) {
    for (const LexEntry* e : entries)
        if (e->pos == pos) return true;
    return false;
}

// Kanji too general to show that two words are related.
bool isGenericKanji(char32_t c) {
    static const std::u32string generic = U"的性者人化不無非事物家手方子一大小中気出上下";
    return generic.find(c) != std::u32string::npos;
}

// Meanings that show two words belong together: a shared specific kanji, or
// a kana meaning of one (less its last character) inside a meaning of the other.
bool meaningsRelated(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<char32_t> kanjiA;
    for (const auto& g : a)
        for (char32_t c : DecodeUtf8(g))
            if (IsKanji(c) && !isGenericKanji(c)) kanjiA.insert(c);
    for (const auto& g : b)
        for (char32_t c : DecodeUtf8(g))
            if (kanjiA.count(c)) return true;
    for (const auto& ga : a) {
        const std::u32string sa = DecodeUtf8(ga);
        if (sa.size() < 3) continue;
        const std::string stem = EncodeUtf8(sa.substr(0, sa.size() - 1));
        for (const auto& gb : b)
            if (gb.find(stem) != std::string::npos) return true;
    }
    for (const auto& gb : b) {
        const std::u32string sb = DecodeUtf8(gb);
        if (sb.size() < 3) continue;
        const std::string stem = EncodeUtf8(sb.substr(0, sb.size() - 1));
        for (const auto& ga : a)
            if (ga.find(stem) != std::string::npos) return true;
    }
    return false;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Stems a suffix may have been added to: as is, with the silent e back, with
// y for i, and with a doubled final consonant undone.
std::vector<std::string> stemVariants(const std::string& stem) {
    std::vector<std::string> out;
    if (stem.size() < 2) return out;
    out.push_back(stem);
    out.push_back(stem + "e");
    if (stem.back() == 'i') out.push_back(stem.substr(0, stem.size() - 1) + "y");
    if (stem.size() >= 3 && stem.back() == stem[stem.size() - 2] && !isVowelLetter(stem.back()))
        out.push_back(stem.substr(0, stem.size() - 1));
    return out;
}

// The base of an inflected form (plural, third person, past, -ing,
// comparative): "years" -> "year", "stopped" -> "stop".
std::vector<std::string> inflectionBases(const std::string& w) {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& v) { out.insert(out.end(), v.begin(), v.end()); };
    if (endsWith(w, "ies")) out.push_back(w.substr(0, w.size() - 3) + "y");
    if (endsWith(w, "es")) out.push_back(w.substr(0, w.size() - 2));
    if (endsWith(w, "s") && !endsWith(w, "ss") && !endsWith(w, "us") && !endsWith(w, "is"))
        out.push_back(w.substr(0, w.size() - 1));
    if (endsWith(w, "ed")) add(stemVariants(w.substr(0, w.size() - 2)));
    if (endsWith(w, "ing")) add(stemVariants(w.substr(0, w.size() - 3)));
    if (endsWith(w, "er")) add(stemVariants(w.substr(0, w.size() - 2)));
    if (endsWith(w, "est")) add(stemVariants(w.substr(0, w.size() - 3)));
    return out;
}

struct Derivation {
    std::string suffix;
    bool prefix = false;
    bool agent = false;      // -er/-or: the derived word must name a person or device
    bool adjective = false;  // -y: the derived word must be an adjective ("rainy")
};

const std::vector<Derivation>& derivations() {
    static const std::vector<Derivation> list{
        {"ness"}, {"ly"}, {"ment"}, {"ful"}, {"less"}, {"ation"}, {"ion"}, {"ity"}, {"ility"},
        {"al"}, {"able"}, {"ible"}, {"ize"}, {"ise"}, {"ist"}, {"ous"}, {"ive"}, {"ance"},
        {"ence"}, {"y", false, false, true}, {"er", false, true}, {"or", false, true}, {"ship"}, {"hood"},
        {"un", true}, {"dis", true}, {"in", true}, {"im", true}, {"ir", true}, {"il", true},
        {"re", true}, {"mis", true}, {"non", true}};
    return list;
}

bool namesAgent(const std::set<std::string>& glosses) {
    static const std::u32string marks = U"者人手家師員機器屋";
    for (const auto& g : glosses)
        for (char32_t c : DecodeUtf8(g))
            if (marks.find(c) != std::u32string::npos) return true;
    return false;
}

class EnglishLexicon {
public:
    EnglishLexicon(const DictdDictionary& dict, const std::vector<WordCount>& freq,
                   std::function<std::string(std::string_view)> americanIpa, const EdictDictionary* edict)
        : lex_(buildLexicon(dict, true)),
          commonness_(glossCommonness(lex_)),
          ranks_(freq),
          americanIpa_(std::move(americanIpa)),
          edict_(edict) {}

    const EdictDictionary* edict() const { return edict_; }

    // The meanings of entries of the English word w, checked against EDICT.
    std::vector<RankedMeaning> meanings(const std::vector<const LexEntry*>& entries, const std::string& w,
                                        size_t limit) const {
        const MeaningCheck check{edict_, {w}};
        return rankMeanings(entries, commonness_, limit, &check);
    }
    std::vector<RankedMeaning> meanings(const std::string& w, size_t limit) const {
        return meanings(content(w), w, limit);
    }

    const Lexicon& lex() const { return lex_; }
    const FrequencyRanks& ranks() const { return ranks_; }
    const std::unordered_map<std::string, int>& commonness() const { return commonness_; }

    std::vector<const LexEntry*> content(std::string_view w) const { return contentEntries(lex_, w); }

    // A learnable word: plain lower-case, not a function word, not unsuitable,
    // with a content meaning, and not merely an inflected form of another
    // word (a form with meanings of its own, like "building", stays).
    bool learnable(const std::string& w) const {
        if (!isPlainLowerWord(w) || stopWords().count(w) || unsuitableWords().count(w) ||
            containsProfanity(w))
            return false;
        if (hasFunctionUse(lex_, w)) return false;
        const auto entries = content(w);
        if (entries.empty()) return false;
        // A name in the films' subtitles ("Henry", "Charlotte") that the
        // dictionary only knows as a katakana loanword.
        if (ranks_.capitalized(w)) {
            bool allKatakana = true;
            for (const auto& g : allGlosses(entries))
                for (char32_t ch : DecodeUtf8(g))
                    if (!(ch >= 0x30A0 && ch <= 0x30FF)) allKatakana = false;
            if (allKatakana) return false;
        }
        if (isInflectedForm(w, entries)) return false;
        // Two letters are as often an abbreviation or a game's term ("ko",
        // 劫) as a word: such a word needs an everyday meaning EDICT confirms.
        if (w.size() <= 2 && edict_) {
            bool everyday = false;
            for (const auto& m : meanings(entries, w, 4)) everyday = everyday || m.support >= EdictSupport::Common;
            return everyday;
        }
        return true;
    }

    bool isInflectedForm(const std::string& w, const std::vector<const LexEntry*>& entries) const {
        const auto own = allGlosses(entries);
        for (const std::string& b : inflectionBases(w)) {
            if (b == w || b.size() < 2) continue;
            if (stopWords().count(b) && (endsWith(w, "ing") || endsWith(w, "s"))) return true;
            const auto baseEntries = content(b);
            if (baseEntries.empty()) continue;
            const auto base = allGlosses(baseEntries);
            bool shared = false;
            for (const auto& g : own)
                if (base.count(g)) shared = true;
            if (shared) return true;
            // A verb form with no other use ("going" as a verb only) is an inflection.
            const bool verbForm = endsWith(w, "ed") || endsWith(w, "ing");
            if (verbForm && !hasPos(entries, "n") && !hasPos(entries, "adj") && hasPos(baseEntries, "v"))
                return true;
            // A plural is drilled through its singular, even when the
            // dictionary gives it a meaning of its own ("curtains").
            if (endsWith(w, "s") && hasPos(baseEntries, "n") && !hasPos(entries, "v") &&
                !hasPos(entries, "adj"))
                return true;
        }
        return false;
    }

    // The word a derived form is made from ("happiness" -> "happy"), when the
    // meanings agree; empty otherwise.
    std::string derivationBase(const std::string& w) const {
        const auto entries = content(w);
        if (entries.empty()) return {};
        const auto own = allGlosses(entries);
        for (const Derivation& d : derivations()) {
            std::vector<std::string> candidates;
            if (d.prefix) {
                if (w.size() < d.suffix.size() + 4 || w.compare(0, d.suffix.size(), d.suffix) != 0)
                    continue;
                candidates.push_back(w.substr(d.suffix.size()));
            } else {
                if (w.size() < d.suffix.size() + 3 || !endsWith(w, d.suffix)) continue;
                candidates = stemVariants(w.substr(0, w.size() - d.suffix.size()));
                if (d.suffix == "ility") candidates.push_back(w.substr(0, w.size() - 5) + "le");
                if (d.suffix == "ance" || d.suffix == "ence") {
                    const std::string stem = w.substr(0, w.size() - 4);
                    candidates.push_back(stem + (d.suffix == "ance" ? "ant" : "ent"));
                }
                if (d.suffix == "ly" && endsWith(w, "ally")) candidates.push_back(w.substr(0, w.size() - 4));
            }
            for (const std::string& b : candidates) {
                if (b.size() < 3 || b == w || !isPlainLowerWord(b)) continue;
                const auto baseEntries = content(b);
                if (baseEntries.empty()) continue;
                if (d.agent && (!hasPos(baseEntries, "v") || !namesAgent(own))) continue;
                if (d.adjective && (!hasPos(entries, "adj") || !hasPos(baseEntries, "n"))) continue;
                if (!meaningsRelated(own, allGlosses(baseEntries))) continue;
                return b;
            }
        }
        return {};
    }

    std::string notation(const std::vector<const LexEntry*>& preferred, std::string_view word) const {
        const std::string reference = americanIpa_ ? americanIpa_(word) : std::string();
        std::vector<std::string> ipa;
        for (const LexEntry* e : preferred) ipa.insert(ipa.end(), e->ipa.begin(), e->ipa.end());
        if (ipa.empty()) {
            // Another part of speech of the same spelling usually sounds alike.
            if (auto it = lex_.find(word); it != lex_.end())
                for (const auto& e : it->second) ipa.insert(ipa.end(), e.ipa.begin(), e.ipa.end());
        }
        return BestNotation(ipa, reference);
    }

private:
    Lexicon lex_;
    std::unordered_map<std::string, int> commonness_;
    FrequencyRanks ranks_;
    std::function<std::string(std::string_view)> americanIpa_;
    const EdictDictionary* edict_ = nullptr;
};

void setMeanings(LearningEntry& entry, const std::vector<RankedMeaning>& meanings) {
    entry.meanings.clear();
    for (const auto& m : meanings) entry.meanings.push_back(posLetter(m.pos) + m.text);
}

// The learning entries of one word: one entry, or two numbered homographs
// ("watch1" the noun, "watch2" the verb) when its two main parts of speech
// have unrelated meanings.
std::vector<LearningEntry> wordEntries(const EnglishLexicon& en, const std::string& w) {
    const auto entries = en.content(w);
    std::vector<LearningEntry> out;
    if (entries.size() >= 2) {
        const std::vector<const LexEntry*> a{entries[0]}, b{entries[1]};
        const auto ma = en.meanings(a, w, 4);
        const auto mb = en.meanings(b, w, 4);
        // A second part of speech that has only meanings EDICT contradicts
        // and slangy katakana ("stupid" as an adverb: シブい, ダサい) is no
        // word of its own.
        bool confirmedSecond = !en.edict();
        for (const auto& m : mb) {
            bool katakana = false;
            for (char32_t ch : DecodeUtf8(m.text)) katakana = katakana || (ch >= 0x30A0 && ch <= 0x30FF);
            confirmedSecond = confirmedSecond || (m.support != EdictSupport::Contradicted && !katakana);
        }
        if (ma.size() >= 2 && mb.size() >= 2 && !meaningsRelated(allGlosses(a), allGlosses(b)) && confirmedSecond) {
            for (int k = 0; k < 2; ++k) {
                LearningEntry e;
                e.word = w + std::to_string(k + 1);
                e.pronunciation = en.notation(k == 0 ? a : b, w);
                setMeanings(e, k == 0 ? ma : mb);
                out.push_back(std::move(e));
            }
            return out;
        }
    }
    LearningEntry e;
    e.word = w;
    e.pronunciation = en.notation(entries, w);
    setMeanings(e, en.meanings(entries, w, 4));
    out.push_back(std::move(e));
    return out;
}

std::string plainWord(const std::string& w) {
    if (!w.empty() && w.back() >= '1' && w.back() <= '3') return w.substr(0, w.size() - 1);
    return w;
}

// Numbers the learning entries, links derived forms to their base, and adds
// reference-only entries so that the related-word display has content: the
// derived forms of this file's words and the bases of its derived words that
// the file does not hold itself.
void finishWordFile(const EnglishLexicon& en, std::vector<LearningEntry>& file,
                    const std::vector<std::string>& moreWords, size_t derivedLimit) {
    std::set<std::string> present;
    int number = 0;
    for (auto& e : file) {
        e.number = ++number;
        present.insert(plainWord(e.word));
    }
    std::set<std::string> bases;
    for (auto& e : file) {
        const std::string base = en.derivationBase(plainWord(e.word));
        if (base.empty()) continue;
        e.linkKey1 = base;
        bases.insert(base);
    }
    std::vector<LearningEntry> refs;
    auto addRef = [&](const std::string& w, const std::string& link) {
        if (refs.size() >= derivedLimit || present.count(w)) return;
        LearningEntry r;
        r.word = w;
        const auto entries = en.content(w);
        if (entries.empty()) return;
        r.pronunciation = en.notation(entries, w);
        setMeanings(r, en.meanings(entries, w, 4));
        r.linkKey1 = link;
        present.insert(w);
        refs.push_back(std::move(r));
    };
    for (const std::string& b : bases) {
        if (present.count(b)) continue;
        addRef(b, en.derivationBase(b));
    }
    // Rarer derived forms than this would only puzzle a learner.
    constexpr size_t kDerivedSearch = 12000;
    for (size_t k = 0; k < moreWords.size() && k < kDerivedSearch; ++k) {
        const std::string& w = moreWords[k];
        if (present.count(w)) continue;
        const std::string base = en.derivationBase(w);
        if (!base.empty() && present.count(base)) addRef(w, base);
    }
    file.insert(file.end(), refs.begin(), refs.end());
}

}  // namespace

std::string PhraseMarkup(const std::string& phrase) {
    static const std::set<std::string> slots{"someone", "somebody", "something", "one's",
                                             "oneself", "someone's", "somebody's", "sb", "sth"};
    std::vector<std::string> words = Split(phrase, " ");
    for (size_t i = 1; i < words.size(); ++i)
        if (slots.count(words[i])) words[i] = "@";
    return Join(words, " ");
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
                                                           "suck off", "blow job", "sleep with"};
    if (phrases.count(head)) return true;
    for (const auto& w : words)
        if (w == "sex" || w == "sexy" || w == "horny") return true;
    return false;
}

std::vector<LearningEntry> buildPhrases(const EnglishLexicon& en, size_t count) {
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
        if (words.size() > 7 || isUnsuitablePhrase(head, words)) continue;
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
        const auto meanings = rankMeanings(entries, en.commonness(), 4);
        if (meanings.empty()) continue;
        LearningEntry e;
        e.word = PhraseMarkup(head);
        if (!seen.insert(e.word).second) continue;
        for (const auto& m : meanings) e.meanings.push_back(m.text);
        e.number = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(e));
    }
    return out;
}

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

void appendFields(std::string& out, std::vector<std::string> fields) {
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    out += Join(fields, "\t");
    out += "\r\n";
}

std::string numberField(const LearningEntry& e) { return e.number > 0 ? std::to_string(e.number) : ""; }

std::string meaningAt(const LearningEntry& e, size_t i) { return i < e.meanings.size() ? e.meanings[i] : ""; }

}  // namespace

WordLists BuildWordLists(const WordListSources& sources, const WordListSizes& sizes) {
    WordLists lists;
    if (!sources.englishJapanese) return lists;
    const EnglishLexicon en(*sources.englishJapanese, sources.englishFrequencies, sources.americanIpa,
                            sources.edict);

    std::vector<std::string> learnable;
    for (const std::string& w : en.ranks().ordered())
        if (en.learnable(w)) learnable.push_back(w);

    size_t next = 0;
    auto fill = [&](std::vector<LearningEntry>& file, size_t count) {
        while (next < learnable.size() && file.size() < count) {
            for (auto& e : wordEntries(en, learnable[next]))
                if (!e.meanings.empty() && file.size() < count) file.push_back(std::move(e));
            ++next;
        }
    };
    fill(lists.basic, sizes.basic);
    fill(lists.advanced, sizes.advanced);
    const std::vector<std::string> rest(learnable.begin() + static_cast<long>(next), learnable.end());
    finishWordFile(en, lists.basic, rest, sizes.derivedPerFile);
    finishWordFile(en, lists.advanced, rest, sizes.derivedPerFile);

    // The quotation list: the learnable words in frequency order, each with
    // its base as link key.
    std::set<std::string> quoteWords;
    for (const std::string& w : learnable) {
        if (lists.quotes.size() >= std::min<size_t>(sizes.quotes, 7998)) break;
        LearningEntry q;
        q.word = w;
        setMeanings(q, en.meanings(w, 4));
        if (q.meanings.empty()) continue;
        q.linkKey1 = en.derivationBase(w);
        quoteWords.insert(w);
        lists.quotes.push_back(std::move(q));
    }

    lists.phrases = buildPhrases(en, sizes.phrases);
    if (sources.italianJapanese) lists.italian = buildItalian(sources, en, quoteWords, sizes.italian);
    return lists;
}

std::string RenderLearningFile(LearningFileKind kind, int version, const std::vector<LearningEntry>& entries) {
    std::string out = "V" + std::to_string(version) + "\r\n";
    for (const auto& e : entries) {
        switch (kind) {
            case LearningFileKind::Word:
                appendFields(out, {numberField(e), e.word, e.pronunciation, "", meaningAt(e, 0),
                                   meaningAt(e, 1), meaningAt(e, 2), meaningAt(e, 3), e.linkKey1,
                                   e.linkKey2});
                break;
            case LearningFileKind::Phrase:
                appendFields(out, {numberField(e), e.word, meaningAt(e, 0), meaningAt(e, 1),
                                   meaningAt(e, 2), meaningAt(e, 3), e.linkKey1, e.linkKey2});
                break;
            case LearningFileKind::Italian:
                // Fields 9 to 14: LinkKey3, LinkKey1, LinkKey2, LinkKey4, LinkKey5, LinkKey6.
                appendFields(out, {numberField(e), e.word, meaningAt(e, 0), meaningAt(e, 1),
                                   meaningAt(e, 2), meaningAt(e, 3), "", "", "", e.linkKey1,
                                   e.linkKey2, "", "", e.cognate});
                break;
        }
    }
    return out;
}

std::string RenderQuoteFile(int version, const std::vector<LearningEntry>& entries) {
    std::string out = "V" + std::to_string(version) + "\r\n";
    for (const auto& e : entries) {
        // The reader stops at the first empty field, so link keys can only
        // follow a full set of four meanings.
        std::vector<std::string> fields{e.word};
        for (size_t i = 0; i < e.meanings.size() && i < 4; ++i) fields.push_back(e.meanings[i]);
        if (e.meanings.size() >= 4 && !e.linkKey1.empty()) {
            fields.push_back(e.linkKey1);
            if (!e.linkKey2.empty()) fields.push_back(e.linkKey2);
        }
        appendFields(out, fields);
    }
    return out;
}

int CountLearningWords(const std::vector<LearningEntry>& entries) {
    int n = 0;
    for (const auto& e : entries)
        if (e.number > 0) ++n;
    return n;
}

}  // namespace veltara::content
