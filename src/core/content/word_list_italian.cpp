#include "core/content/english_lexicon.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/content/dictionary_article.h"
#include "core/content/edict_dictionary.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/italian_gloss_checks.h"
#include "core/content/pronunciation_notation.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {

// Grammar words of Italian (articles, prepositions and their contractions,
// unstressed pronouns, the commonest conjunctions): frequent, but learnt
// with the grammar, not drilled as vocabulary. "uno" is not among them: the
// article "uno studente" is rare beside the number and the pronoun.
bool IsItalianGrammarWord(std::string_view w) {
    static const std::set<std::string, std::less<>> words{
        "il", "lo", "la", "i", "gli", "le", "un", "una", "di", "a", "da", "in", "con", "su",
        "per", "tra", "fra", "del", "dello", "della", "dei", "degli", "delle", "al", "allo", "alla",
        "ai", "agli", "alle", "dal", "dallo", "dalla", "dai", "dagli", "dalle", "nel", "nello", "nella",
        "nei", "negli", "nelle", "sul", "sullo", "sulla", "sui", "sugli", "sulle", "col", "coi", "mi",
        "ti", "ci", "vi", "si", "ne", "e", "ed", "o", "od", "ma", "se", "che", "non", "né", "cui",
        "ad", "me", "te", "sé", "ce"};
    return words.count(w) > 0;
}

// Vulgar, sexual and insulting words of spoken Italian (the subtitles are full
// of them), as stems so that their derivations go too ("incazzato",
// "pornografia").
bool IsItalianVulgarWord(std::string_view w) {
    static const std::array<std::string_view, 39> stems{
        "cazz", "merd", "stronz", "fott", "puttan", "troia", "troie", "sborr", "sburr", "coglion",
        "minchi", "incul", "vaffancul", "froci", "ricchion", "culatton", "mignott", "zoccol",
        "bagasc", "pompin", "sputtan", "scopat", "scopar", "tettona", "negr", "figa", "fighe", "segaiol",
        "porcodio", "cornut", "porno", "prostitut", "masturb", "orgasm", "vagin", "sperm", "erotic",
        "sessual", "fornica"};
    static const std::set<std::string, std::less<>> words{"culo", "culi", "fica", "fiche", "sega", "seghe",
                                                           "scopare", "chiavare", "pisello", "pene",
                                                           "vagina", "finocchio", "checca", "bastardo",
                                                           "bastarda", "puttana", "troione", "cesso", "tette", "tetta"};
    if (words.count(w)) return true;
    for (auto s : stems)
        if (w.find(s) != std::string_view::npos) return true;
    return false;
}

// English words of the films' dialogue that Italian subtitles keep as they are.
bool IsEnglishInterjection(std::string_view w) {
    static const std::set<std::string, std::less<>> words{
        "ok", "okay", "hey", "wow", "yeah", "baby", "bye", "hello", "yes", "sir", "oh", "uh", "eh",
        "ehi", "mh", "ah", "beh", "boh", "mah", "uhm", "oops", "sexy", "fuck", "shit", "man", "cool"};
    return words.count(w) > 0;
}

std::optional<std::vector<ItalianOverride>> ParseItalianOverrides(std::string_view text, std::string& error) {
    std::vector<ItalianOverride> out;
    std::map<std::string, size_t, std::less<>> reviewedOn;
    size_t lineNo = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNo;
        if (Trim(line).empty() || line.front() == '#') continue;
        const auto fields = Split(line, "\t");
        if (fields.size() != 3 || Trim(fields[0]).empty() || Trim(fields[1]).empty() || Trim(fields[2]).empty()) {
            error = "override line " + std::to_string(lineNo) + " is not word, meanings and reason";
            return std::nullopt;
        }
        ItalianOverride o{Trim(fields[0]), {}, Trim(fields[2])};
        // The lists spell "città" with one precomposed letter; a row typed
        // with a combining accent would silently match no word.
        for (char32_t c : DecodeUtf8(o.word))
            if (c >= 0x0300 && c <= 0x036F) {
                error = "override line " + std::to_string(lineNo) + ": " + o.word +
                        " has a combining accent; write the accented letter";
                return std::nullopt;
            }
        if (Trim(fields[1]) != "drop") {
            for (const auto& m : Split(fields[1], ";")) {
                const std::string t = Trim(m);
                // A meaning is its part-of-speech letter and Japanese text.
                if (t.size() < 2 || std::string("nvadx").find(t.front()) == std::string::npos ||
                    !ContainsJapanese(t.substr(1))) {
                    error = "override line " + std::to_string(lineNo) + ": bad meaning \"" + t + "\"";
                    return std::nullopt;
                }
                o.meanings.push_back(t);
            }
            if (o.meanings.size() > 4) {
                error = "override line " + std::to_string(lineNo) + " has more than four meanings";
                return std::nullopt;
            }
        }
        // Rows merged from several reviews must not contradict each other.
        if (auto [at, fresh] = reviewedOn.emplace(o.word, lineNo); !fresh) {
            error = "override line " + std::to_string(lineNo) + ": " + o.word + " is reviewed on line " +
                    std::to_string(at->second) + " already";
            return std::nullopt;
        }
        out.push_back(std::move(o));
    }
    return out;
}

namespace lexicon {
namespace {

// A Japanese verb in its dictionary form ends in an u-row kana: 話す, 食べる,
// 勉強する.
bool looksLikeJapaneseVerb(std::string_view text) {
    const std::u32string s = DecodeUtf8(text);
    if (s.size() < 2) return false;
    static const std::u32string endings = U"うくぐすつぬぶむる";
    return endings.find(s.back()) != std::u32string::npos;
}

std::string italianPos(const std::vector<const LexEntry*>& entries, const ItalianLemmas* lemmas,
                       const std::string& word) {
    // Infinitives used as nouns (potere, dovere, piacere) are counted
    // mostly through their verb forms.
    if (lemmas && lemmas->IsVerb(word)) return "v";
    // A noun or adjective the lexicon knows as one class only is that class,
    // whatever the Italian-Japanese data heads its article with (amico:
    // "adj" there).
    if (lemmas && lemmas->IsNoun(word) != lemmas->IsAdjective(word)) {
        const std::string own = lemmas->IsNoun(word) ? "n" : "adj";
        for (const LexEntry* e : entries)
            if (e->pos == own) return own;
    }
    if (!entries.empty()) return entries.front()->pos;
    if (lemmas) {
        if (lemmas->IsNoun(word)) return "n";
        if (lemmas->IsAdjective(word)) return "adj";
    }
    return "";
}

// What fitting a Japanese meaning to the Italian word's part of speech does.
enum class FormFit { Keep, Drop, AsNoun, AsAdjective };

// A verb is glossed with a Japanese verb (感謝 -> 感謝する), an adjective with
// an adjective (真剣 -> 真剣な, 個人 -> 個人の), a noun with no verb
// (appuntamento: 待ち合わせる is "to meet up"). Where the Italian word is
// both noun and adjective, a Japanese noun is its noun sense (fine: 終わり)
// and a Japanese adjective its adjective sense (nero: 黒い); an adjective
// only takes の after a Japanese noun.
FormFit fitForm(const EdictDictionary* edict, const std::vector<const std::unordered_map<std::string, int>*>& commonness,
                const std::string& pos, bool alsoNoun, bool alsoAdjective, bool mannerAdverb, std::string& text) {
    if (!edict) return FormFit::Keep;
    const EdictWordClasses c = edict->WordClasses(text);
    if (!c.known) return FormFit::Keep;
    const bool adjective = c.adjI || c.adjNa || c.adjNo;
    // An adverb in -mente glossed with an adjectival noun takes に
    // (francamente: 正直 -> 正直に, intenzionalmente: 意図的に).
    if (pos == "adv") {
        const bool endsInNi = text.size() > 3 && text.compare(text.size() - 3, 3, "に") == 0;
        if (mannerAdverb && c.adjNa && !c.adjI && !c.verb && !endsInNi) text += "に";
        return FormFit::Keep;
    }
    if (pos == "v") {
        const bool endsInSuru = text.size() > 6 && text.compare(text.size() - 6, 6, "する") == 0;
        if (!c.verb && c.suru && !endsInSuru) text += "する";
        return FormFit::Keep;
    }
    if (pos == "n") {
        if (c.verb && !c.noun && !c.suru) return FormFit::Drop;
        if (alsoAdjective && c.adjI && !c.noun) return FormFit::AsAdjective;
        return FormFit::Keep;
    }
    if (pos != "adj") return FormFit::Keep;
    if (c.adjI || c.verb) return FormFit::Keep;
    if (c.adjNa || c.adjNo) {
        // The form the dictionaries' own meanings use more (主な, 特別な,
        // 最近の); on a tie の, which every adjectival noun EDICT marks so
        // takes.
        auto used = [&](const std::string& form) {
            int n = 0;
            for (const auto* counts : commonness)
                if (auto it = counts->find(form); it != counts->end()) n += it->second;
            return n;
        };
        const int na = c.adjNa ? used(text + "な") : -1;
        const int no = c.adjNo ? used(text + "の") : -1;
        text += (na > no || (na == no && !c.adjNo)) ? "な" : "の";
        return FormFit::Keep;
    }
    if (!adjective && c.noun) {
        if (alsoNoun) return FormFit::AsNoun;
        // An adjective of relation glossed with its noun: economico 経済,
        // elettronico 電子 -> 経済の, 電子の.
        text += "の";
    }
    return FormFit::Keep;
}

struct Candidate {
    RankedMeaning meaning;
    double score = 0;
};

// What the sources say about one Italian word, and the meanings that survive
// their cross-check.
class ItalianGlosser {
public:
    ItalianGlosser(const WordListSources& src, const EnglishLexicon& en)
        : ita_(buildLexicon(*src.italianJapanese, true)),
          commonness_(glossCommonness(ita_)),
          en_(en),
          edict_(src.edict),
          lemmas_(src.italianLemmas) {
        // English translations of each Italian word, in the Italian-English
        // dictionary's order.
        if (src.italianEnglish)
            for (const auto& [head, entries] : buildLexicon(*src.italianEnglish, false))
                for (const auto& e : entries)
                    for (const auto& s : e.senses)
                        for (const auto& g : s.glosses)
                            if (auto w = EnglishGlossWord(g)) {
                                auto& list = english_[head];
                                if (std::find(list.begin(), list.end(), *w) == list.end()) list.push_back(*w);
                            }
    }

    bool isHeadword(const std::string& w) const { return ita_.count(w) > 0 || english_.count(w) > 0; }

    const std::vector<std::string>& translations(const std::string& word) const {
        static const std::vector<std::string> none;
        auto it = english_.find(word);
        return it == english_.end() ? none : it->second;
    }

    // Words IT never asks: grammar, vulgar and English words, names, forms.
    bool leftOut(const std::string& word) const {
        if (!isItalianWord(word) || IsItalianGrammarWord(word) || IsItalianVulgarWord(word) ||
            IsEnglishInterjection(word))
            return true;
        if (!translations(word).empty()) return false;
        // A name of the films ("marco", "roma"): spelt with a capital in
        // English subtitles and no translation of its own.
        if (en_.ranks().capitalized(word)) return true;
        if (!lemmas_ || lemmas_->IsLemma(word)) return false;
        // An English word of the dialogue ("drive") that the Italian
        // lexicon does not know.
        if (auto r = en_.ranks().rank(word); r && *r < 30000 && isPlainLowerWord(word)) return true;
        // A plural the lexicon misses ("esterne" of esterno).
        const char last = word.back();
        if (last == 'e' || last == 'i')
            for (const char* ending : {"o", "a", "e"}) {
                const std::string single = word.substr(0, word.size() - 1) + ending;
                if (single != word && (lemmas_->IsLemma(single) || ita_.count(single))) return true;
            }
        return false;
    }

    std::vector<RankedMeaning> meanings(const std::string& word) const {
        Word w{word, {}, "", {}, translations(word), {}};
        w.entries = contentEntries(ita_, word);
        if (w.entries.empty())
            if (auto it = ita_.find(word); it != ita_.end())
                for (const auto& x : it->second) w.entries.push_back(&x);
        w.pos = italianPos(w.entries, lemmas_, word);
        for (const LexEntry* x : w.entries) w.posSet.insert(x->pos);
        confirmedItalianJapanese(w);
        fromTranslations(w);
        return choose(w);
    }

private:
    struct Word {
        const std::string& word;
        std::vector<const LexEntry*> entries;
        std::string pos;
        std::set<std::string> posSet;
        const std::vector<std::string>& translations;
        std::map<std::string, Candidate> candidates;
    };

    void offer(Word& w, RankedMeaning m, double score) const {
        const bool alsoNoun = lemmas_ && lemmas_->IsNoun(w.word);
        const bool alsoAdjective = lemmas_ && lemmas_->IsAdjective(w.word);
        const bool mannerAdverb = w.word.size() > 6 && w.word.compare(w.word.size() - 5, 5, "mente") == 0;
        const FormFit fit = fitForm(edict_, {&commonness_, &en_.commonness()}, w.pos, alsoNoun, alsoAdjective,
                                    mannerAdverb, m.text);
        if (fit == FormFit::Drop) return;
        if (w.pos == "v" && !looksLikeJapaneseVerb(m.text)) return;
        if (!w.pos.empty()) m.pos = w.pos == "adj" || w.pos == "adv" || w.pos == "n" || w.pos == "v" ? w.pos : "x";
        if (fit == FormFit::AsNoun) m.pos = "n";
        if (fit == FormFit::AsAdjective) m.pos = "adj";
        auto [it, added] = w.candidates.emplace(m.text, Candidate{m, score});
        if (!added) it->second.score += score;
    }

    // How many of the translations EDICT glosses the Japanese word with.
    int confirmations(const Word& w, const std::string& text, const std::string& pos) const {
        int n = 0;
        if (!edict_) return n;
        for (const auto& t : w.translations)
            if (edict_->Support(text, t, pos) >= EdictSupport::Listed) ++n;
        return n;
    }

    // Whether the English data gives the Japanese word for one of words.
    bool englishGives(const std::vector<std::string>& words, const std::string& text, EdictSupport needed) const {
        for (const auto& w : words)
            for (const auto& m : en_.meanings(w, 4))
                if (m.text == text && m.support >= needed) return true;
        return false;
    }

    // English words spelt like the Italian one (problema, problem).
    std::vector<std::string> cognatesOf(const std::string& word) const {
        std::vector<std::string> out;
        const std::u32string head = DecodeUtf8(word);
        if (head.size() < 5) return out;
        const std::string prefix = EncodeUtf8(head.substr(0, 4));
        for (auto it = en_.lex().lower_bound(prefix); it != en_.lex().end() && it->first.compare(0, 4, prefix) == 0;
             ++it) {
            auto r = en_.ranks().rank(it->first);
            if (r && *r < 20000 && isPlainLowerWord(it->first) && it->first.size() >= 5) out.push_back(it->first);
        }
        return out;
    }

    // The Italian-Japanese meanings are machine-aligned and often wrong
    // (piano -> 取り除く, impedire -> 禁じる). One stays when a second source
    // agrees: EDICT glosses it with one of the word's English translations
    // (or, for a loanword, with the Italian word itself: piano -> ピアノ),
    // the English data gives it for a translation, or for an English word of
    // the same spelling (what a cognate means confirms the same meaning).
    void confirmedItalianJapanese(Word& w) const {
        const MeaningCheck check{edict_, w.translations};
        const std::vector<std::string> cognates = cognatesOf(w.word);
        // (Unless the English data does not know the translations at all.)
        bool knownInEnglish = false;
        for (const auto& t : w.translations) knownInEnglish = knownInEnglish || !en_.content(t).empty();
        size_t position = 0;
        for (const auto& m : rankMeanings(w.entries, commonness_, 8, &check)) {
            ++position;
            int n = confirmations(w, m.text, m.pos);
            const bool loanword = n == 0 && edict_ && isKatakana(m.text) && isPlainLowerWord(w.word) &&
                                  edict_->Support(m.text, w.word, "") >= EdictSupport::Listed;
            if (loanword) n = 1;
            // One English word confirming is often another sense of it (buio,
            // "dark": 濃い is a dark colour): the meaning must then also be
            // among that word's own everyday meanings.
            const bool everyday = loanword || englishGives(w.translations, m.text, EdictSupport::Listed) ||
                                  (n == 1 && !knownInEnglish);
            double score = 0;
            if (n >= 2 || (n == 1 && everyday)) score = 4.0 + 2.0 * n;
            // The data's first meaning, a common word EDICT gives first for
            // the translation, stands on its own.
            else if (n == 1 && position == 1 && m.support >= EdictSupport::Common) score = 4.0;
            else if (n == 0 && everyday) score = 4.0;
            else if (englishGives(cognates, m.text, EdictSupport::Listed)) score = 3.0;
            if (score == 0) continue;
            offer(w, m, score - 0.2 * static_cast<double>(position) + (m.support >= EdictSupport::Common ? 1 : 0));
        }
    }

    // Without such a meaning (or with loanwords only: assegno has チェック),
    // the translations' own everyday meanings where two translations agree
    // (parlare: speak and talk are both 話す), or the first translation's
    // that EDICT glosses first with it (servire, "serve": 仕える). Next to a
    // confirmed Japanese word they would mostly bring in another sense of an
    // English word (rompere: "pick" and "pluck" are 摘む).
    void fromTranslations(Word& w) const {
        for (const auto& [text, c] : w.candidates)
            if (!isKatakana(text)) return;
        // The first pass takes what two translations agree on and the first
        // translation's own main meanings; only if that finds nothing, the
        // second the first translation's own.
        for (int pass = 0; pass < 2; ++pass) {
            bool found = false;
            for (size_t i = 0; i < w.translations.size() && i < (pass == 0 ? 4u : 1u); ++i) {
                size_t place = 0;
                for (const auto& m : en_.meanings(w.translations[i], 3)) {
                    ++place;
                    if (m.support < EdictSupport::Listed) continue;
                    // An English word of several parts of speech: only the
                    // Italian word's own.
                    if (w.pos == "v" ? m.pos != "v" : !w.posSet.empty() && !w.posSet.count(m.pos)) continue;
                    const int n = confirmations(w, m.text, m.pos);
                    const bool firstOwn = i == 0 && m.support >= EdictSupport::Primary && place <= 2;
                    if (pass == 0 ? n < 2 && !firstOwn : !firstOwn) continue;
                    // The first translation names the main sense: what later
                    // ones agree on without it is a side sense (chiave, "key,
                    // wrench, spanner": 鍵, not スパナ).
                    const bool firstGives =
                        edict_ && edict_->Support(m.text, w.translations.front(), m.pos) >= EdictSupport::Listed;
                    offer(w, m, 2.0 + n + (m.support >= EdictSupport::Common ? 1 : 0) + (firstGives ? 1 : -1));
                    found = true;
                }
            }
            if (found) return;
        }
    }

    static std::vector<RankedMeaning> choose(const Word& w) {
        std::vector<Candidate> chosen;
        for (const auto& [text, c] : w.candidates) chosen.push_back(c);
        // A Japanese word before a loanword (casa: 家 before ハウス,
        // assegno: 小切手 before チェック), then by score.
        std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
            const bool ka = isKatakana(a.meaning.text), kb = isKatakana(b.meaning.text);
            if (ka != kb) return kb;
            return a.score > b.score;
        });
        // Meanings behind the best are mostly another sense of an English
        // translation (correre, "run": 営む, to run a business), and a
        // loanword beside a Japanese word mostly the English word itself
        // (bugia, "lie": ライ): two meanings at most, close to the best.
        std::vector<RankedMeaning> meanings;
        for (const auto& c : chosen) {
            if (meanings.size() >= 2) break;
            if (!meanings.empty() && (c.score < chosen.front().score - 1.5 ||
                                      (isKatakana(c.meaning.text) && !isKatakana(meanings.front().text))))
                continue;
            meanings.push_back(c.meaning);
        }
        return meanings;
    }

    Lexicon ita_;
    std::unordered_map<std::string, int> commonness_;
    std::map<std::string, std::vector<std::string>> english_;
    const EnglishLexicon& en_;
    const EdictDictionary* edict_;
    const ItalianLemmas* lemmas_;
};

// The everyday core is in the list whatever its frequency: a core word the
// counts leave out, and a phrase (per favore) the word forms cannot count,
// takes the count of its rarest word's form ("favore" is mostly "per
// favore"). Returns the core words.
std::set<std::string> placeCore(std::vector<LemmaCount>& lemmaCounts, const std::vector<std::string>& core,
                                const std::vector<WordCount>& forms) {
    std::set<std::string> placed(core.begin(), core.end());
    std::set<std::string> counted;
    for (const auto& lc : lemmaCounts)
        if (placed.count(lc.lemma)) counted.insert(lc.lemma);
    std::map<std::string, std::pair<double, size_t>> formCount;  // count, rank
    for (size_t i = 0; i < forms.size(); ++i)
        formCount.emplace(forms[i].word, std::pair{static_cast<double>(forms[i].count), i});
    for (const std::string& w : core) {
        if (counted.count(w)) continue;
        LemmaCount lc{w, 0, forms.size()};
        bool first = true;
        for (const std::string& part : Split(w, " ")) {
            const auto it = formCount.find(part);
            const double n = it == formCount.end() ? 0 : it->second.first;
            if (first || n < lc.count) {
                lc.count = n;
                lc.firstRank = it == formCount.end() ? forms.size() : it->second.second;
            }
            first = false;
        }
        const auto at = std::find_if(lemmaCounts.begin(), lemmaCounts.end(),
                                     [&](const LemmaCount& x) { return x.count < lc.count; });
        lemmaCounts.insert(at, lc);
    }
    return placed;
}

// The first noun meaning of an entry carries the noun's gender and plural
// (〔女〕手, 〔男・複 -ini〕人間); a noun used in the plural only takes the
// file's plural letter, shown as 【複】. The reviewed row of a split word
// (moto1) comes before the data of its spelling.
void markNoun(LearningEntry& e, const ItalianNouns* nouns) {
    if (!nouns) return;
    const auto first = std::find_if(e.meanings.begin(), e.meanings.end(),
                                    [](const std::string& m) { return !m.empty() && m.front() == 'n'; });
    if (first == e.meanings.end()) return;
    std::string plain = e.word;
    if (plain.size() > 1 && plain.back() >= '1' && plain.back() <= '9') plain.pop_back();
    const ItalianNoun* noun = nouns->Find(e.word);
    if (!noun) noun = nouns->Find(plain);
    if (!noun) return;
    *first = std::string(noun->pluralOnly ? "f" : "n") + ItalianNounLabel(plain, *noun) + first->substr(1);
}

}  // namespace

std::vector<LearningEntry> buildItalian(const WordListSources& src, const EnglishLexicon& en,
                                        const std::set<std::string>& quoteWords, size_t count) {
    const ItalianGlosser glosser(src, en);
    const ItalianGlossChecks checks(src.edict, src.italianLemmas, &en);
    std::map<std::string, const ItalianOverride*> overrides;
    // A word of two genders and meanings is two entries (la moto, il moto):
    // the reviewed table glosses moto1 and moto2.
    std::map<std::string, std::vector<std::string>> splits;
    for (const auto& o : src.italianOverrides) {
        overrides[o.word] = &o;
        if (o.word.size() > 1 && o.word.back() >= '1' && o.word.back() <= '9')
            splits[o.word.substr(0, o.word.size() - 1)].push_back(o.word);
    }
    std::vector<LemmaCount> lemmaCounts;
    if (src.italianLemmas)
        // A word the reviewed table glosses counts for itself too (ecco,
        // invece, qualcuno: neither the lexicon nor the dictionaries have them).
        lemmaCounts = CountItalianLemmas(src.italianFrequencies, *src.italianLemmas, [&](const std::string& w) {
            const auto o = overrides.find(w);
            return glosser.isHeadword(w) || (o != overrides.end() && !o->second->meanings.empty());
        });
    const std::set<std::string> core = placeCore(lemmaCounts, src.italianCore, src.italianFrequencies);
    size_t coreLeft = core.size();
    std::vector<LearningEntry> out;
    for (const LemmaCount& lc : lemmaCounts) {
        if (out.size() >= count) break;
        const auto split = splits.find(lc.lemma);
        const std::vector<std::string> words = split == splits.end() ? std::vector<std::string>{lc.lemma} : split->second;
        const bool isCore = core.count(lc.lemma) > 0;
        if (isCore) --coreLeft;
        // The core keeps its places to the end of the list.
        else if (out.size() + words.size() + coreLeft > count) continue;
        for (const std::string& word : words) {
            LearningEntry e;
            e.word = word;
            if (const auto overridden = overrides.find(word); overridden != overrides.end()) {
                e.meanings = overridden->second->meanings;  // empty: dropped
            } else if (!glosser.leftOut(word)) {
                setMeanings(e, checks.Fit(word, glosser.translations(word), glosser.meanings(word)));
            }
            if (e.meanings.empty()) continue;
            markNoun(e, src.italianNouns);
            // The English word of the same origin among the translations.
            const std::u32string it4 = DecodeUtf8(lc.lemma).substr(0, 4);
            for (const auto& w : glosser.translations(lc.lemma))
                if (w.size() >= 4 && DecodeUtf8(w).substr(0, 4) == it4 && quoteWords.count(w)) {
                    e.cognate = w;
                    break;
                }
            e.number = static_cast<int>(out.size()) + 1;
            out.push_back(std::move(e));
        }
    }
    return out;
}

}  // namespace lexicon
}  // namespace veltara::content
