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
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {

// Grammar words of Italian (articles, prepositions and their contractions,
// unstressed pronouns, the commonest conjunctions): frequent, but learnt
// with the grammar, not drilled as vocabulary.
bool IsItalianGrammarWord(std::string_view w) {
    static const std::set<std::string, std::less<>> words{
        "il", "lo", "la", "i", "gli", "le", "un", "uno", "una", "di", "a", "da", "in", "con", "su",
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
    static const std::array<std::string_view, 38> stems{
        "cazz", "merd", "stronz", "fott", "puttan", "troia", "troie", "sborr", "sburr", "coglion",
        "minchi", "incul", "vaffancul", "froci", "ricchion", "culatton", "mignott", "zoccol",
        "bagasc", "pompin", "sputtan", "scopat", "scopar", "tettona", "negr", "figa", "fighe", "segaiol",
        "porcodio", "cornut", "porno", "prostitut", "masturb", "orgasm", "vagin", "sperm", "erotic",
        "sessual"};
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
    if (!entries.empty()) return entries.front()->pos;
    if (lemmas) {
        if (lemmas->IsNoun(word)) return "n";
        if (lemmas->IsAdjective(word)) return "adj";
    }
    return "";
}

struct Candidate {
    RankedMeaning meaning;
    double score = 0;
};

}  // namespace

std::vector<LearningEntry> buildItalian(const WordListSources& src, const EnglishLexicon& en,
                                        const std::set<std::string>& quoteWords, size_t count) {
    const Lexicon ita = buildLexicon(*src.italianJapanese, true);
    const std::unordered_map<std::string, int> commonness = glossCommonness(ita);
    // English translations of each Italian word, in the Italian-English
    // dictionary's order.
    std::map<std::string, std::vector<std::string>> english;
    auto addTranslation = [&](const std::string& italian, const std::string& w) {
        auto& list = english[italian];
        if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(w);
    };
    if (src.italianEnglish)
        for (const auto& [head, entries] : buildLexicon(*src.italianEnglish, false))
            for (const auto& e : entries)
                for (const auto& s : e.senses)
                    for (const auto& g : s.glosses)
                        if (auto w = EnglishGlossWord(g)) addTranslation(head, *w);
    std::map<std::string, const ItalianOverride*> overrides;
    for (const auto& o : src.italianOverrides) overrides[o.word] = &o;

    auto isHeadword = [&](const std::string& w) { return ita.count(w) > 0 || english.count(w) > 0; };
    std::vector<LemmaCount> lemmaCounts;
    if (src.italianLemmas) lemmaCounts = CountItalianLemmas(src.italianFrequencies, *src.italianLemmas, isHeadword);

    const EdictDictionary* edict = src.edict;
    std::vector<LearningEntry> out;
    for (const LemmaCount& lc : lemmaCounts) {
        if (out.size() >= count) break;
        const std::string& word = lc.lemma;
        LearningEntry e;
        e.word = word;
        const auto overridden = overrides.find(word);
        if (overridden != overrides.end()) {
            if (overridden->second->meanings.empty()) continue;
            e.meanings = overridden->second->meanings;
        } else {
            if (!isItalianWord(word) || IsItalianGrammarWord(word) || IsItalianVulgarWord(word) ||
                IsEnglishInterjection(word))
                continue;
            const auto tr = english.find(word);
            const bool translated = tr != english.end() && !tr->second.empty();
            // A name of the films ("marco", "roma"): spelt with a capital in
            // English subtitles and no translation of its own.
            if (!translated && en.ranks().capitalized(word)) continue;
            if (src.italianLemmas && !src.italianLemmas->IsLemma(word) && !translated) {
                // An English word of the dialogue ("drive") that the Italian
                // lexicon does not know.
                if (auto r = en.ranks().rank(word); r && *r < 30000 && isPlainLowerWord(word)) continue;
                // A plural the lexicon misses ("esterne" of esterno).
                bool form = false;
                const char last = word.back();
                if (last == 'e' || last == 'i')
                    for (const char* ending : {"o", "a", "e"}) {
                        const std::string single = word.substr(0, word.size() - 1) + ending;
                        form = form || (single != word && (src.italianLemmas->IsLemma(single) || ita.count(single)));
                    }
                if (form) continue;
            }
            const auto ce = contentEntries(ita, word);
            std::vector<const LexEntry*> entries = ce;
            if (entries.empty())
                if (auto it = ita.find(word); it != ita.end())
                    for (const auto& x : it->second) entries.push_back(&x);
            const std::string pos = italianPos(entries, src.italianLemmas, word);
            std::set<std::string> posSet;
            for (const LexEntry* x : entries) posSet.insert(x->pos);
            std::vector<std::string> translations = translated ? tr->second : std::vector<std::string>{};
            const MeaningCheck check{edict, translations};
            auto confirmations = [&](const std::string& text, const std::string& p) {
                int n = 0;
                if (!edict) return n;
                for (const auto& t : translations)
                    if (edict->Support(text, t, p) >= EdictSupport::Listed) ++n;
                return n;
            };
            std::map<std::string, Candidate> candidates;
            auto offer = [&](RankedMeaning m, double score) {
                if (pos == "v" && !looksLikeJapaneseVerb(m.text)) return;
                if (!pos.empty()) m.pos = pos == "adj" || pos == "adv" || pos == "n" || pos == "v" ? pos : "x";
                auto [it, added] = candidates.emplace(m.text, Candidate{m, score});
                if (!added) it->second.score += score;
            };
            // English words spelt like the Italian one (problema, problem):
            // what a cognate means in Japanese confirms the same meaning of
            // the Italian-Japanese data.
            std::vector<std::string> cognates;
            {
                const std::u32string head = DecodeUtf8(word);
                if (head.size() >= 5)
                    for (auto it = en.lex().lower_bound(EncodeUtf8(head.substr(0, 4)));
                         it != en.lex().end() && it->first.compare(0, 4, EncodeUtf8(head.substr(0, 4))) == 0; ++it) {
                        auto r = en.ranks().rank(it->first);
                        if (r && *r < 20000 && isPlainLowerWord(it->first) && it->first.size() >= 5)
                            cognates.push_back(it->first);
                    }
            }
            auto englishGives = [&](const std::vector<std::string>& words, const std::string& text,
                                    EdictSupport needed) {
                for (const auto& w : words)
                    for (const auto& m : en.meanings(w, 4))
                        if (m.text == text && m.support >= needed) return true;
                return false;
            };
            // The Italian-Japanese meanings are machine-aligned and often
            // wrong (piano -> 取り除く, impedire -> 禁じる). One stays when a
            // second source agrees: EDICT glosses it with one of the word's
            // English translations (or, for a loanword, with the Italian word
            // itself: piano -> ピアノ), the English data gives it for a
            // translation, or for an English word of the same spelling.
            // (Unless the English data does not know the translations at all.)
            bool knownInEnglish = false;
            for (const auto& t : translations) knownInEnglish = knownInEnglish || !en.content(t).empty();
            size_t position = 0;
            for (const auto& m : rankMeanings(entries, commonness, 8, &check)) {
                ++position;
                int n = confirmations(m.text, m.pos);
                const bool loanword = n == 0 && edict && isKatakana(m.text) && isPlainLowerWord(word) &&
                                      edict->Support(m.text, word, "") >= EdictSupport::Listed;
                if (loanword) n = 1;
                // One English word confirming is often another sense of it
                // (buio, "dark": 濃い is a dark colour): the meaning must
                // then also be among that word's own everyday meanings.
                const bool everyday = loanword || englishGives(translations, m.text, EdictSupport::Listed) ||
                                      (n == 1 && !knownInEnglish);
                double score = 0;
                if (n >= 2 || (n == 1 && everyday)) score = 4.0 + 2.0 * n;
                // The data's first meaning, a common word EDICT gives first
                // for the translation, stands on its own.
                else if (n == 1 && position == 1 && m.support >= EdictSupport::Common) score = 4.0;
                else if (n == 0 && everyday) score = 4.0;
                else if (englishGives(cognates, m.text, EdictSupport::Listed)) score = 3.0;
                if (score == 0) continue;
                offer(m, score - 0.2 * static_cast<double>(position) + (m.support >= EdictSupport::Common ? 1 : 0));
            }
            // Without such a meaning (or with loanwords only: assegno has
            // チェック), the translations' own everyday meanings where two
            // translations agree (parlare: speak and talk are both 話す), or
            // the first translation's that EDICT glosses first with it
            // (servire, "serve": 仕える). Next to a confirmed Japanese word
            // they would mostly bring in another sense of an English word
            // (rompere: "pick" and "pluck" are 摘む).
            bool onlyLoanwords = true;
            for (const auto& [text, c] : candidates) onlyLoanwords = onlyLoanwords && isKatakana(text);
            // The first pass takes what two translations agree on; only if
            // that finds nothing, the second the first translation's own.
            for (int pass = 0; pass < 2 && onlyLoanwords; ++pass) {
                bool found = false;
                for (size_t i = 0; i < translations.size() && i < (pass == 0 ? 4u : 1u); ++i) {
                    size_t place = 0;
                    for (const auto& m : en.meanings(translations[i], 3)) {
                        ++place;
                        if (m.support < EdictSupport::Listed) continue;
                        // An English word of several parts of speech: only
                        // the Italian word's own.
                        if (pos == "v" ? m.pos != "v" : !posSet.empty() && !posSet.count(m.pos)) continue;
                        const int n = confirmations(m.text, m.pos);
                        if (pass == 0 ? n < 2 : !(m.support >= EdictSupport::Primary && place <= 2)) continue;
                        offer(m, 2.0 + n + (m.support >= EdictSupport::Common ? 1 : 0));
                        found = true;
                    }
                }
                if (found) break;
            }
            std::vector<Candidate> chosen;
            for (auto& [text, c] : candidates) chosen.push_back(c);
            // A Japanese word before a loanword (casa: 家 before ハウス,
            // assegno: 小切手 before チェック), then by score.
            std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
                const bool ka = isKatakana(a.meaning.text), kb = isKatakana(b.meaning.text);
                if (ka != kb) return kb;
                return a.score > b.score;
            });
            // Meanings behind the best are mostly another sense of an
            // English translation (correre, "run": 営む, to run a business),
            // and a loanword beside a Japanese word mostly the English word
            // itself (bugia, "lie": ライ): two meanings at most, close to the
            // best.
            std::vector<RankedMeaning> meanings;
            for (const auto& c : chosen) {
                if (meanings.size() >= 2) break;
                if (!meanings.empty() && (c.score < chosen.front().score - 1.5 ||
                                          (isKatakana(c.meaning.text) && !isKatakana(meanings.front().text))))
                    continue;
                meanings.push_back(c.meaning);
            }
            setMeanings(e, meanings);
            if (e.meanings.empty()) continue;
        }
        if (auto it = english.find(word); it != english.end()) {
            const std::u32string it4 = DecodeUtf8(word).substr(0, 4);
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

}  // namespace lexicon
}  // namespace veltara::content
