#pragma once
// Builds the shipped learning files from open dictionaries:
//   TT  the ~3000 most frequent English content words with Japanese meanings
//   DT  the next ~2400
//   TJ  ~1000 English phrases and idioms
//   IT  ~3000 Italian words
//   ENG_Quote  the English reference list behind the related-word display
// Everything is decided here, from parsed dictionaries and a frequency list,
// so that the generator is a pure function of its sources and reproduces the
// shipped files byte for byte.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/dictd_dictionary.h"
#include "core/content/edict_dictionary.h"
#include "core/content/italian_lemmas.h"
#include "core/content/italian_nouns.h"
#include "core/content/word_frequency.h"

namespace veltara::content {

// One line of a learning file. number 0 marks a reference-only entry (shown as
// a related word, never asked).
struct LearningEntry {
    int number = 0;
    std::string word;           // headword with markup (homograph digit, "@")
    std::string pronunciation;  // notation, TT/DT only
    std::vector<std::string> meanings;  // up to four
    std::string partOfSpeech;   // one ASCII letter put before each meaning (dropped when shown)
    std::string linkKey1, linkKey2;
    std::string cognate;        // IT only: an English word of the same origin
};

// A reviewed correction for what the sources cannot decide, one row per
// headword ("go2" names one homograph), with its reason:
//   drop      never a learning word (a name, a fragment)
//   meanings  these meanings, in this order, instead of the generated ones
//   core      an everyday word the basic list must hold (with meanings, or
//             the generated ones when none are given)
//   unlink    no related-word link from this word: its base by spelling and
//             by the dictionaries is no relative a learner would see
//             ("organize" and "organ")
struct WordOverride {
    std::string headword;
    std::string action;
    std::string partOfSpeech;  // "n", "v", "adj", "adv", or "" (the letter "x")
    std::vector<std::string> meanings;
    std::string reason;
    // A meaning may name its own part of speech ("n:井戸" among the adverbs
    // of "well", "x:" for any other); empty where the row's holds.
    std::vector<std::string> meaningPartsOfSpeech;
};

// Rows of TAB-separated headword, action, part of speech, meanings (joined
// by "/") and reason; "#" starts a comment line. Nothing, with error naming
// the line, for a row that is not well formed.
std::optional<std::vector<WordOverride>> ParseWordOverrides(std::string_view text, std::string& error);

// A reviewed correction of the Italian list for what the dictionaries cannot
// decide: the meanings a word gets (each with its part-of-speech letter), or
// none to leave the word out. Read from a TAB-separated table:
//   headword <TAB> meaning; meaning; … | drop <TAB> reason
struct ItalianOverride {
    std::string word;
    std::vector<std::string> meanings;  // empty: the word is dropped
    std::string reason;
};
std::optional<std::vector<ItalianOverride>> ParseItalianOverrides(std::string_view text, std::string& error);

struct WordListSources {
    const DictdDictionary* englishJapanese = nullptr;
    const DictdDictionary* italianJapanese = nullptr;
    const DictdDictionary* italianEnglish = nullptr;
    // Japanese-English check on the meanings (EDICT); optional.
    const EdictDictionary* edict = nullptr;
    // GCIDE, which confirms the related-word links (word_derivations.h); optional.
    const DictdDictionary* gcide = nullptr;
    std::vector<WordCount> englishFrequencies;
    // Spoken-Italian word forms by frequency, the lexicon reducing them to
    // lemmas and the reviewed corrections: what orders and fixes IT.
    std::vector<WordCount> italianFrequencies;
    const ItalianLemmas* italianLemmas = nullptr;
    std::vector<ItalianOverride> italianOverrides;
    // Gender and plural of the nouns (data and reviewed rows together), and
    // the everyday core IT must hold whatever its frequency.
    const ItalianNouns* italianNouns = nullptr;
    std::vector<std::string> italianCore;
    // General American IPA of an English word (EspeakAmericanIpa), used to
    // choose among a word's transcriptions; may be empty.
    std::function<std::string(std::string_view)> americanIpa;
    std::vector<WordOverride> overrides;
};

struct WordListSizes {
    size_t basic = 3000;      // TT learning words
    size_t advanced = 2400;   // DT learning words
    size_t phrases = 1000;    // TJ
    size_t italian = 3000;    // IT
    size_t quotes = 7000;     // ENG_Quote entries (at most 7998)
    size_t derivedPerFile = 600;  // reference-only derived forms per word file
};

struct WordLists {
    std::vector<LearningEntry> basic, advanced, phrases, italian, quotes;
};

WordLists BuildWordLists(const WordListSources& sources, const WordListSizes& sizes);

enum class LearningFileKind { Word, Phrase, Italian };

// The decoded text of a learning file: a version line, one TAB-separated line
// per entry in the field layout of the kind, CR LF line ends.
std::string RenderLearningFile(LearningFileKind kind, int version,
                               const std::vector<LearningEntry>& entries);
std::string RenderQuoteFile(int version, const std::vector<LearningEntry>& entries);

// Phrase headword markup: the open slot of a phrase ("someone", "one's"),
// except as its first word, becomes "@", which the trainer shows as "～".
std::string PhraseMarkup(const std::string& phrase);
// A slot and one word ("or something" -> "or @") is a fragment, not a phrase.
bool PhraseIsFragment(const std::string& phrase);

// Learning words (numbered lines) and all entries of a list.
int CountLearningWords(const std::vector<LearningEntry>& entries);

}  // namespace veltara::content
