#pragma once
// The last check on an Italian word's meanings: the form a Japanese learner
// expects for the word's part of speech and the everyday spelling. The
// machine-aligned Italian-Japanese data gives bare nouns for adjectives
// (arrogante: 傲慢, sposato: 既婚), adjective labels on nouns (circuito: 回路),
// bare nouns for adverbs (precisamente: 正確) and rare kanji spellings
// (limone: 檸檬).
#include <string>
#include <vector>

#include "core/content/edict_dictionary.h"
#include "core/content/english_lexicon.h"
#include "core/content/italian_lemmas.h"

namespace veltara::content::lexicon {

class ItalianGlossChecks {
public:
    // Any source may be missing; what it would decide then stays as it is.
    // The English lexicon tells whether the word's English translations are
    // adjectives and how often its meanings use 特別な or 特別の.
    ItalianGlossChecks(const EdictDictionary* edict, const ItalianLemmas* lemmas, const EnglishLexicon* english)
        : edict_(edict), lemmas_(lemmas), english_(english) {}

    // The meanings of word in their learner's form, each once, in the same order:
    // - 檸檬 -> レモン where EDICT writes the word usually in kana;
    // - a noun meaning of a word the Italian lexicon knows only as an
    //   adjective becomes an adjective meaning (sposato: 既婚 -> 既婚の);
    // - an adjective meaning that is an adjectival noun takes な or の
    //   (傲慢 -> 傲慢な, 既婚 -> 既婚の; 的 words take な);
    // - an adjective meaning that is a noun takes の, unless the Italian word
    //   is also a noun and its English translations are nouns, not adjectives
    //   (circuito, "circuit": 回路; direttore, "director": 監督);
    // - an adverb in -mente glossed with an adjectival noun takes に
    //   (precisamente: 正確 -> 正確に).
    // translations: the word's English translations, main one first.
    std::vector<RankedMeaning> Fit(const std::string& word, const std::vector<std::string>& translations,
                                   std::vector<RankedMeaning> meanings) const;

private:
    const EdictDictionary* edict_;
    const ItalianLemmas* lemmas_;
    const EnglishLexicon* english_;
};

}  // namespace veltara::content::lexicon
