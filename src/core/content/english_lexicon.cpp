#include "core/content/english_lexicon.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/content/dictionary_article.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/gloss_filters.h"
#include "core/content/pronunciation_notation.h"
#include "core/util/utf8_text.h"

namespace veltara::content::lexicon {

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
    bool nativeCommon = !check || !check->everydayLoans;
    for (const auto& [g, sup] : support) nativeCommon = nativeCommon || (supportClass(sup) == 2 && !isKatakana(g));
    for (auto& [g, sup] : support)
        if (sup > EdictSupport::Listed && isKatakana(g) && nativeCommon) sup = EdictSupport::Listed;
    // ... and comes after the other meanings EDICT does not contradict.
    auto loan = [&](const std::string& g) {
        return isKatakana(g) && support[g] >= EdictSupport::Qualified && supportClass(support[g]) < 2;
    };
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
                                        size_t limit, const MeaningCheck* check) {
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

bool namesAgent(const std::set<std::string>& glosses) {
    static const std::u32string marks = U"者人手家師員機器屋";
    for (const auto& g : glosses)
        for (char32_t c : DecodeUtf8(g))
            if (marks.find(c) != std::u32string::npos) return true;
    return false;
}

// A meaning without the ending the form check gave it (幸せな -> 幸せ).
std::string stripForm(const std::string& japanese) {
    for (std::string_view ending : {"する", "な", "の"})
        if (japanese.size() > ending.size() && endsWith(japanese, ending))
            return japanese.substr(0, japanese.size() - ending.size());
    return japanese;
}

// Sexual and vulgar slang the data gives as meanings of harmless words
// ("boob", "ball", "willy").
bool isVulgarGloss(std::string_view japanese) {
    static const std::set<std::string, std::less<>> glosses{"おっぱい", "ぱいぱい", "ぱいおつ", "ちんちん", "ちんぽ",
                                                          "魔羅", "まら", "睾丸", "金玉", "きんたま", "陰茎",
                                                          "おちんちん", "ペニス", "乳押さえ"};
    return glosses.count(japanese) > 0;
}

std::vector<RankedMeaning> EnglishLexicon::wordMeanings(const std::vector<const LexEntry*>& entries,
                                                        const std::string& w, size_t limit, bool tidy) const {
    MeaningCheck check{edict_, {w}};
    check.everydayLoans = true;
    auto ranked = rankMeanings(entries, commonness_, limit, &check);
    if (!edict_) return ranked;
    // Room for the meanings the form check below turns away: the further
    // ones follow the first choice.
    for (const auto& m : rankMeanings(entries, commonness_, limit + 3, &check)) {
        bool has = false;
        for (const auto& r : ranked) has = has || r.text == m.text;
        if (!has) ranked.push_back(m);
    }
    std::vector<RankedMeaning> fitting, misfits;
    std::set<std::string> seen;
    for (RankedMeaning m : ranked) {
        if (isVulgarGloss(m.text)) continue;
        bool misfit = false;
        if (m.pos == "v") {
            if (endsWith(m.text, "する")) {
                // "必要する": 必要 is no noun that takes する.
                const auto stem = edict_->WordClasses(m.text.substr(0, m.text.size() - 6));
                if (stem.known && !stem.suru && !stem.verb) continue;
            } else {
                const auto c = edict_->WordClasses(m.text);
                if (c.known && c.suru && !c.verb) m.text += "する";  // 感謝 -> 感謝する
                else if (c.known && !c.verb && !c.suru) misfit = true;  // a noun for a verb (評決)
            }
        } else if (m.pos == "adj") {
            const auto c = edict_->WordClasses(m.text);
            if (c.known && !c.adjI && !c.verb && (c.adjNa || c.adjNo)) {
                // 重要 -> 重要な, 本当 -> 本当の: the form the dictionary's
                // own meanings use more, else what EDICT allows.
                auto used = [&](const std::string& form) {
                    auto it = commonness_.find(form);
                    return it == commonness_.end() ? 0 : it->second;
                };
                // (The data's own use counts even where EDICT lists only one:
                // 古代の, not 古代な.)
                const int na = c.adjNa || used(m.text + "な") > 0 ? used(m.text + "な") : -1;
                const int no = c.adjNo || used(m.text + "の") > 0 ? used(m.text + "の") : -1;
                // On a tie の, which every adjectival noun EDICT marks so takes.
                m.text += (na > no || (na == no && !c.adjNo)) ? "な" : "の";
            } else if (c.known && !c.adjI && !c.adjNa && !c.adjNo && !c.verb) {
                misfit = true;  // a noun for an adjective (確信 for "sure")
            }
        }
        if (!seen.insert(m.text).second) continue;
        (misfit ? misfits : fitting).push_back(std::move(m));
    }
    fitting.insert(fitting.end(), misfits.begin(), misfits.end());
    // With an everyday meaning EDICT confirms, the ones it knows only as
    // something else are noise ("never": 何時でも, "at any time").
    bool everyday = false;
    for (const auto& m : fitting) everyday = everyday || supportClass(m.support) == 2;
    if (everyday)
        std::erase_if(fitting, [&](const RankedMeaning& m) {
            return m.support == EdictSupport::Contradicted && !edict_->GlossNear(m.text, w) &&
                   !edict_->GlossNear(stripForm(m.text), w);
        });
    if (tidy) {
        tidyMeanings(*edict_, w, fitting);
        DropSpellingVariants(fitting, [](const RankedMeaning& m) -> const std::string& { return m.text; },
                             [](const RankedMeaning& a, const RankedMeaning& b) {
                                 return PreferSpelling(a.text, a.common, b.text, b.common);
                             });
    }
    if (fitting.size() > limit) fitting.resize(limit);
    return fitting;
}

std::string EnglishLexicon::derivationBase(const std::string& w, AffixCandidate* how) const {
    const auto entries = content(w);
    if (entries.empty()) return {};
    const auto own = allGlosses(entries);
    for (const AffixCandidate& c : AffixCandidates(w)) {
        const std::string& b = c.base;
        if (!isPlainLowerWord(b)) continue;
        const auto baseEntries = content(b);
        if (baseEntries.empty()) continue;
        // The data files some verbs' senses under the noun ("lead"):
        // EDICT's everyday verbs for the word, or GCIDE's verb article,
        // say it is one too.
        const bool everydayVerb = hasPos(baseEntries, "v") || (edict_ && !edict_->CommonWordsFor(b, "v").empty());
        // (GCIDE's verbs include rare ones, "to din", "to wick": they serve
        // only a doer's name, which its meaning or definition confirms.)
        const bool baseVerb = everydayVerb || (c.agent && gcide_ && gcide_->hasPos(b, "v"));
        bool posFits = c.basePos.empty();
        for (const auto& p : c.basePos) posFits = posFits || (p == "v" ? baseVerb : hasPos(baseEntries, p));
        if (!posFits) continue;
        if (c.adjective && !hasPos(entries, "adj")) continue;  // -y: rainy, not army
        const SenseShare share = MeaningsShareSense(own, allGlosses(baseEntries));
        const DerivationFinding f = gcide_ ? gcide_->examine(w, c, entries.front()->pos) : DerivationFinding{};
        // A doer's meaning names a person or device (作家, 運転手), or GCIDE
        // defines it as one by the verb ("Director: one who directs"; not
        // "Armor: defensive arms").
        if (c.agent && !namesAgent(own) && !(f.defined && f.agentive) && !f.named) continue;
        // The word is made from the base: GCIDE says so, defines it by the
        // base, or its syllables break at the join (or, before a suffix
        // starting with a vowel, one consonant earlier), or shows none.
        const bool made =
            f.named || f.inflection || f.defined || f.seeAlso || f.exactFit || f.looseFit || !f.syllabified;
        // And a learner sees the two as one family: the meanings share a
        // sense, or the affix is so regular that the sense follows from it.
        bool regular = false;
        bool sureJoin = false;
        if (c.prefix) {
            // "Not happy", "To fail to agree"; "re-" only as "To write again"
            // (or "To call back" when the meanings agree: not "resign").
            regular = c.affix == "re" ? f.defined && f.exactFit && (f.again || (f.back && share != SenseShare::None))
                                      : f.negated && f.defined;
        } else if (c.affix == "ly") {
            // quickly from quick, friendly from friend; an adverb of an
            // adjective so surely that its syllables suffice ("Ap*par"ent*ly",
            // but not "Ear"ly" of the noun "ear").
            regular = hasPos(baseEntries, "adj") || hasPos(baseEntries, "n");
            sureJoin = hasPos(baseEntries, "adj") && f.exactFit;
        } else if (c.affix == "ful" || c.affix == "less") {
            regular = hasPos(entries, "adj");
            sureJoin = regular && f.exactFit;  // "De*light"ful", "Price"less"
        } else {
            static const std::set<std::string, std::less<>> english{"ness", "ment", "ship", "hood", "ing",
                                                                    "ed",   "er",   "or",   "ist"};
            regular = english.count(c.affix) > 0;
            // A verb's -ing and -ed forms: "Writ"ing", "Wed"ding". (Not
            // "-al", "-ible": "Mor"al" is no "more|al", "Vis"i*ble" no "vise".)
            sureJoin = (c.affix == "ing" || c.affix == "ed") && f.exactFit && everydayVerb;
            regular = regular || sureJoin;
            // GCIDE's first definition in use names the base ("The act of
            // collecting", "Full of mud"): so does the learner's sense.
            regular = regular || (f.defined && (f.exactFit || f.looseFit || !f.syllabified || !c.plain));
        }
        // Without GCIDE's word on it, spelling alone never links: syllables
        // break at many a chance join ("Com"ment", "Ear"ly").
        if (regular && !f.named && !f.defined && !sureJoin) regular = false;
        // An English formation GCIDE names ("[Pref. un- + load.]", "[From
        // {Happy}.]" with "Hap"pi*ness"), not an old one ("tidy" from "tide").
        if (f.named && (c.prefix || f.exactFit)) regular = true;
        // One of the verb forms GCIDE lists under the base ("{Planning}"),
        // unless the word has an article of its own with another sense
        // ("Eve"ning" is no "even-ing").
        if (f.inflection && (!f.known || f.exactFit || share != SenseShare::None)) regular = true;
        // A doer in -or or -er whose syllables break at the join: "Sail"or",
        // not "Tai"lor" nor "Let"ter".
        if (c.agent && f.exactFit && !c.doubled && everydayVerb) regular = true;
        if (c.agent && f.defined && !f.agentive && !f.named && share == SenseShare::None) regular = false;
        // One shared kanji is enough where GCIDE's word or the syllables
        // confirm the join (before a vowel they break at many a chance
        // join: "Min"er*al"), or a long base makes chance unlikely: 査 in
        // "In*ves"ti*ga`tor", not 受 in "Pas"sive" nor 疲 in "Wea"ry".
        const bool vowelJoin = !c.prefix && (isVowelLetter(c.affix[0]) || c.affix == "y");
        const bool related =
            share == SenseShare::Word ||
            (share == SenseShare::Kanji && ((f.exactFit && !vowelJoin) || f.defined || f.named || !f.known ||
                                            (f.looseFit && b.size() >= 6)));
        // A doer's name may stress another syllable ("Pho*tog"ra*pher").
        const bool madeAgent = c.agent && f.known && related;
        bool confirmed = (made || madeAgent) && (related || regular);
        // A base far rarer than the derived word is a coincidence of
        // spelling ("polity" in "political", "trope" in "tropical"), unless
        // GCIDE makes the word from it, or its definition or its syllables
        // and the meanings or the affix agree ("computer": one who computes;
        // "coin*ci*dence" and 一致); adverbs in -ly may be the commoner word.
        const bool nativeJoin = !c.prefix && !isVowelLetter(c.affix[0]) && c.affix != "y" && f.exactFit;
        const bool fits = f.exactFit || f.looseFit;
        const bool verbForm = c.affix == "ing" || c.affix == "ed";
        if (!f.named && !(f.inflection && regular) && !(f.defined && (regular || related)) &&
            !(share == SenseShare::Word && fits) && !(related && (nativeJoin || verbForm)) &&
            c.affix != "ly") {
            const auto rw = ranks_.rank(w), rb = ranks_.rank(b);
            if (rw && (!rb || *rb > *rw * 4 + 100)) confirmed = false;
        }
        // "re-" starts many words borrowed whole from French and Latin
        // (record, report, request), whatever their meanings share.
        if (c.prefix && c.affix == "re" && f.known && !regular && !f.named) confirmed = false;
        if (!confirmed) continue;
        if (how) *how = c;
        return b;
    }
    return {};
}

bool EnglishLexicon::mostlyName(const std::string& w, const std::vector<const LexEntry*>& entries) const {
    if (!ranks_.capitalized(w) || !edict_) return false;
    // A name is a noun; a verb or adjective spelled with a capital opens a
    // sentence ("Thank you", "Listen").
    for (const LexEntry* e : entries)
        if (e->pos != "n") return false;
    for (const auto& m : meanings(entries, w, 4))
        if (supportClass(m.support) == 2 && !isKatakana(m.text)) return false;
    return true;
}

std::string americanSpelling(const std::string& w) {
    static const std::map<std::string, std::string, std::less<>> words{
        {"grey", "gray"},         {"practise", "practice"}, {"programme", "program"}, {"tyre", "tire"},
        {"plough", "plow"},       {"mould", "mold"},        {"cheque", "check"},      {"jewellery", "jewelry"},
        {"aeroplane", "airplane"}, {"pyjamas", "pajamas"},  {"moustache", "mustache"}, {"aluminium", "aluminum"},
        {"sceptical", "skeptical"}, {"manoeuvre", "maneuver"}, {"kerb", "curb"},    {"draught", "draft"},
        {"defence", "defense"},   {"offence", "offense"},   {"licence", "license"},   {"pretence", "pretense"},
        {"storey", "story"},      {"cosy", "cozy"},         {"analyse", "analyze"},   {"paralyse", "paralyze"},
        {"catalogue", "catalog"}, {"enrol", "enroll"},      {"fulfil", "fulfill"},    {"sulphur", "sulfur"}};
    if (auto it = words.find(w); it != words.end()) return it->second;
    auto swapEnd = [&](std::string_view from, std::string_view to) -> std::string {
        if (w.size() <= from.size() + 2 || !endsWith(w, from)) return {};
        return w.substr(0, w.size() - from.size()) + std::string(to);
    };
    // -our -> -or (colour, neighbour, humour, labour; "hour" and "tour"
    // are too short to qualify or have no -or form in use).
    for (auto [from, to] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"ours", "ors"}, {"our", "or"}, {"oured", "ored"}, {"ouring", "oring"}, {"ourite", "orite"},
             {"ourable", "orable"}, {"isation", "ization"}, {"ise", "ize"}, {"ised", "ized"}, {"ising", "izing"},
             {"tre", "ter"}, {"tres", "ters"}, {"bre", "ber"}, {"lled", "led"}, {"lling", "ling"}, {"ller", "ler"}})
        if (auto a = swapEnd(from, to); !a.empty()) return a;
    return {};
}

void EnglishLexicon::adoptAmericanSpellings() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [head, entries] : lex_) {
        const std::string american = americanSpelling(head);
        if (american.empty()) continue;
        // Only when American films use the American form more: "promise"
        // has no "promize", "tour" no "tor" in use.
        const auto ra = ranks_.rank(american);
        const auto rb = ranks_.rank(head);
        if (!ra || (rb && *rb < *ra)) continue;
        pairs.emplace_back(head, american);
    }
    for (const auto& [head, american] : pairs) {
        british_.insert(head);
        // The American headword takes the British one's senses: a part of
        // speech it lacks ("practice" the noun gains "practise" the verb),
        // and the senses of one it has ("color" the noun has only
        // heraldry's tinctures, "colour" has 色).
        std::vector<LexEntry> added;
        auto& target = lex_[american];
        for (const auto& e : lex_[head]) {
            LexEntry* same = nullptr;
            for (auto& t : target)
                if (t.pos == e.pos && !same) same = &t;
            if (same) {
                same->senses.insert(same->senses.end(), e.senses.begin(), e.senses.end());
                continue;
            }
            LexEntry copy = e;
            copy.headword = american;
            added.push_back(std::move(copy));
        }
        target.insert(target.end(), added.begin(), added.end());
    }
}

void setMeanings(LearningEntry& entry, const std::vector<RankedMeaning>& meanings) {
    entry.meanings.clear();
    for (const auto& m : meanings) entry.meanings.push_back(posLetter(m.pos) + m.text);
}

}  // namespace veltara::content::lexicon
