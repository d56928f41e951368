#pragma once
// Builds the etymology data from open sources: what "veltara-tool
// build-etymology" runs.
//   - roots, origins, formulas and the words a word is made from: GCIDE
//     (GPL-3.0-or-later), read with GcideEtymology
//   - Japanese glosses of roots: EDICT, from the roots' English glosses
//   - prefixes and suffixes: our own reviewed table (sources/etymology_affixes.tsv)
//   - the words and their Japanese meanings: our own learning files (TT, DT)
// A word gets an entry when its etymology yields a root or a parent; the
// parents get entries of their own (up to four generations), so that a chart
// can draw them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/content/dictd_dictionary.h"
#include "core/content/edict_dictionary.h"
#include "core/content/etymology_file.h"

namespace veltara::content {

// One row of the affix table.
struct AffixInfo {
    std::string form;         // "trans-", "-ness", "in-1"
    std::string gloss;        // Japanese gloss drawn in a chart
    std::string explanation;  // Japanese text, or another row's form ("=con-" in the table)
    bool equalsOther = false;
    std::string lang;                  // chart language code of its origin ("L", "Gk", "OE")
    std::vector<std::string> origins;  // its forms in etymologies ("trans", "tra")
    bool free = false;                 // may be found by spelling alone
    std::string source;                // the GCIDE article it was checked against, "-" for none
    bool prefix() const { return !form.empty() && form.front() != '-'; }
    std::string bare() const;   // spelling in a word: "trans", "ness" (no hyphen, no digit)
    std::string field() const;  // the entry's Prefix/Suffix text: "trans", "in1", "er2"
};

// A word or affix without its homograph digit ("lead2" -> "lead").
std::string StripHomographDigit(std::string s);

// Parses the table's text ('#' comment lines, six TAB-separated columns);
// nothing with error naming the line when a row is malformed or a "=" row
// names a form the table lacks.
std::optional<std::vector<AffixInfo>> ParseAffixTable(std::string_view text, std::string& error);

// A learning word: the Word text exactly as the learning file has it
// ("go1"), its meanings without their part-of-speech letters, and the letter
// of the first meaning ('n', 'v', 'a', 'd'; 0 for none).
struct EtymologyWord {
    std::string headword;
    std::vector<std::string> meanings;
    char pos = 0;
};

// The numbered (learning) words of a decoded word-file text (TT, DT).
std::vector<EtymologyWord> LearningWordsOfText(std::string_view plainText);

struct EtymologySources {
    const DictdDictionary* gcide = nullptr;
    const EdictDictionary* edict = nullptr;  // may be null: roots keep their English glosses
    std::vector<AffixInfo> affixes;
    std::vector<EtymologyWord> words;
};

struct EtymologyBuild {
    EtymologyTables tables;
    CapacityReport capacity;
    int learningWords = 0;           // distinct learning words offered
    int learningWordsWithEntry = 0;  // ... that got an entry
};

EtymologyBuild BuildEtymology(const EtymologySources& sources);

// Chart language code of a GCIDE language abbreviation ("AS." -> "OE",
// Webster's "OE." -> "ME", "Gr." -> "Gk"); empty for a language the chart's
// table does not name.
std::string ChartLanguageOf(std::string_view gcideTag);

}  // namespace veltara::content
