#pragma once
// The English-Japanese lexicon the word-list builders share: the dictionary's
// entries by headword, the word filters, the ranking of meanings (checked
// against EDICT) and the derivations between words. Internal to the builders
// in word_lists.cpp, word_list_phrases.cpp and word_list_italian.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/content/dictionary_article.h"
#include "core/content/pronunciation_notation.h"
#include "core/content/word_derivations.h"
#include "core/util/utf8_text.h"
#include "core/content/word_lists.h"

namespace veltara::content::lexicon {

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
    // A katakana word EDICT marks common (ビール, テント) is the everyday
    // word unless a native word is as common; otherwise loanwords go last.
    bool everydayLoans = false;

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


bool isContentPos(std::string_view pos);
bool isFunctionPos(std::string_view pos);
std::string posLetter(std::string_view pos);
const std::unordered_set<std::string>& stopWords();
const std::unordered_set<std::string>& unsuitableWords();
const std::set<std::string, std::less<>>& italianStopWords();
bool containsProfanity(std::string_view w);
bool isVulgarGloss(std::string_view japanese);
bool isPlainLowerWord(std::string_view w);
bool isItalianWord(std::string_view w);
Lexicon buildLexicon(const DictdDictionary& dict, bool japanese);
std::unordered_map<std::string, int> glossCommonness(const Lexicon& lex);
bool isKatakana(std::string_view text);
int supportClass(EdictSupport s);
std::vector<RankedMeaning> rankEntryMeanings(const LexEntry& entry, const std::vector<const LexEntry*>& all,
                                             const std::unordered_map<std::string, int>& commonness,
                                             const MeaningCheck* check);
std::vector<RankedMeaning> rankMeanings(const std::vector<const LexEntry*>& entries,
                                        const std::unordered_map<std::string, int>& commonness,
                                        size_t limit, const MeaningCheck* check = nullptr);
std::vector<const LexEntry*> contentEntries(const Lexicon& lex, std::string_view word);
bool hasFunctionUse(const Lexicon& lex, std::string_view word);
std::set<std::string> allGlosses(const std::vector<const LexEntry*>& entries);
bool hasPos(const std::vector<const LexEntry*>& entries, std::string_view pos);
bool isGenericKanji(char32_t c);
bool meaningsRelated(const std::set<std::string>& a, const std::set<std::string>& b);
bool endsWith(std::string_view s, std::string_view suffix);
bool isVowelLetter(char c);
std::vector<std::string> stemVariants(const std::string& stem);
std::vector<std::string> inflectionBases(const std::string& w);
bool namesAgent(const std::set<std::string>& glosses);
void setMeanings(LearningEntry& entry, const std::vector<RankedMeaning>& meanings);
// A meaning without the ending its part of speech gave it (幸せな -> 幸せ).
std::string stripForm(const std::string& japanese);
// The last pass over the English word w's meanings, in order: honorific and
// humble verbs out where a plain one is given, kana where the word is
// usually written so, one spelling of each word, and no rare word after the
// first meaning.
void tidyMeanings(const EdictDictionary& edict, const std::string& w, std::vector<RankedMeaning>& meanings);
// The American spelling of a British one by the regular patterns (colour ->
// color, centre -> center, organise -> organize, travelled -> traveled) and
// a short list of single words (grey -> gray); empty when w is not British
// by these rules. The caller checks that the result is a real word.
std::string americanSpelling(const std::string& w);

class EnglishLexicon {
public:
    EnglishLexicon(const DictdDictionary& dict, const std::vector<WordCount>& freq,
                   std::function<std::string(std::string_view)> americanIpa, const EdictDictionary* edict,
                   const GcideDerivations* gcide = nullptr)
        : lex_(buildLexicon(dict, true)),
          commonness_(glossCommonness(lex_)),
          ranks_(freq),
          americanIpa_(std::move(americanIpa)),
          edict_(edict),
          gcide_(gcide) {
        adoptAmericanSpellings();
    }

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

    // The meanings the English word files show: loanwords EDICT marks common
    // ranked as everyday words, and each meaning in the form of its part of
    // speech (感謝 -> 感謝する for a verb, 重要 -> 重要な for an adjective).
    // tidy=false leaves out the last pass (tidyMeanings): what the data
    // offers, for deciding whether two parts of speech are two words.
    std::vector<RankedMeaning> wordMeanings(const std::vector<const LexEntry*>& entries, const std::string& w,
                                            size_t limit, bool tidy = true) const;
    std::vector<RankedMeaning> wordMeanings(const std::string& w, size_t limit) const {
        return wordMeanings(content(w), w, limit);
    }

    // A British spelling whose American form the frequency list prefers
    // ("colour", "practise"): never a word of its own.
    bool british(const std::string& w) const { return british_.count(w) > 0; }
    // A name more than a word: the films spell it with a capital ("Smith",
    // "Miller") and EDICT confirms none of its meanings as an everyday word.
    bool mostlyName(const std::string& w, const std::vector<const LexEntry*>& entries) const;

    const Lexicon& lex() const { return lex_; }
    const FrequencyRanks& ranks() const { return ranks_; }
    const std::unordered_map<std::string, int>& commonness() const { return commonness_; }

    std::vector<const LexEntry*> content(std::string_view w) const { return contentEntries(lex_, w); }

    // A learnable word: plain lower-case, not a function word, not unsuitable,
    // with a content meaning, and not merely an inflected form of another
    // word (a form with meanings of its own, like "building", stays).
    bool learnable(const std::string& w) const {
        if (!isPlainLowerWord(w) || stopWords().count(w) || unsuitableWords().count(w) ||
            containsProfanity(w) || british(w))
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
            if (mostlyName(w, entries)) return false;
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

    // The word a derived form is made from ("happiness" -> "happy",
    // "decision" -> "decide"), when the data confirms it (word_derivations.h);
    // empty otherwise. With how the word was read, when asked for.
    std::string derivationBase(const std::string& w, AffixCandidate* how = nullptr) const;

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
    void adoptAmericanSpellings();
    Lexicon lex_;
    std::set<std::string> british_;
    std::unordered_map<std::string, int> commonness_;
    FrequencyRanks ranks_;
    std::function<std::string(std::string_view)> americanIpa_;
    const EdictDictionary* edict_ = nullptr;
    const GcideDerivations* gcide_ = nullptr;
};

// A phrase's meaning in the form of the phrase's part of speech, as far as
// EDICT tells the word's class: a verb phrase takes a verb (参加 -> 参加する
// for "take part"), an adverb phrase an adverb (詳しい -> 詳しく for "in
// detail"). A form EDICT does not know but spells with another kanji of the
// same reading is spelled as EDICT does (膳は急げ -> 善は急げ); a closing
// full stop or exclamation mark goes.
std::string phraseMeaningForm(const EdictDictionary& edict, const std::string& meaning, std::string_view pos);

// The list builders besides the English word files.
// overrides: reviewed rows by phrase (drop, or these meanings).
std::vector<LearningEntry> buildPhrases(const EnglishLexicon& en, size_t count,
                                        const std::vector<WordOverride>& overrides = {});
std::vector<LearningEntry> buildItalian(const WordListSources& src, const EnglishLexicon& en,
                                        const std::set<std::string>& quoteWords, size_t count);

}  // namespace veltara::content::lexicon
