#pragma once
// The etymology data as veltara-tool writes it (resource/Etymology_enc.dat):
// word entries of 29 lines each, then "root" and the root tree (level markers
// "1", "2", "3" and nodes of three lines), then "affix" and the affix table
// (four lines an entry), closed by "end"; the whole text disguised like the
// learning files. The trainer's loader reads the same format; this side only
// writes it, and keeps every table inside the capacities the loader has.
#include <filesystem>
#include <string>
#include <vector>

#include "core/etymology/etymology_data.h"  // the capacities of the loader's tables

namespace veltara::content {

// Version written into the first line (and announced by the site catalogue).
inline constexpr int kShippedEtymologyVersion = 201;

// One word: the fields of its block, named as the trainer names them.
struct EtymologyEntry {
    std::vector<std::string> wordMeanings;  // up to four Japanese meanings
    std::string headword;                   // exactly the learning file's Word text
    std::string parent1, parent2;           // headwords of the entries it derives from
    std::string prefix, prefixGloss;        // "trans" (no hyphen; a homograph digit may follow)
    std::string rootLang, rootForm, rootParentGloss, rootGloss;
    std::string root2Lang, root2Form, root2Gloss;
    std::string suffix, suffixGloss;        // "ness"
    std::string note;
    std::string layoutType;                 // "", "1", "2" or "3"
};

struct RootNode {
    std::string lang, form, gloss;
};

struct RootMember {
    RootNode node;
    std::vector<RootNode> subMembers;
};

struct RootFamily {
    RootNode head;
    std::vector<RootMember> members;
};

struct AffixRow {
    std::string form;         // "trans-", "-able", "in-1"
    std::string explanation;  // a text, or exactly another row's form
    std::string origin;       // kept in the file for readers of the data; the trainer ignores it
    std::string source;       // likewise
};

struct EtymologyTables {
    int version = kShippedEtymologyVersion;
    std::vector<EtymologyEntry> entries;  // in file order; entry i goes to group i / 100 + 1
    std::vector<RootFamily> families;
    std::vector<AffixRow> affixes;
};

// What FitToCapacities had to leave out.
struct CapacityReport {
    int entriesDropped = 0;
    int familiesDropped = 0;
    int membersDropped = 0;
    int subMembersDropped = 0;
    int affixesDropped = 0;
    int rootsCleared = 0;  // entry roots whose node was left out of the tree
};

// Cuts every table to the format's capacities (the first ones kept) and
// clears the root fields of entries whose root node did not survive, so that
// no entry names a root the tree lacks.
CapacityReport FitToCapacities(EtymologyTables& tables);

// The plain (decoded) text, CR LF lines. The tables must fit (FitToCapacities);
// a text field never holds a line break (they are replaced by spaces), and an
// empty language code or a marker-like field cannot reach the tree.
std::string RenderEtymologyText(const EtymologyTables& tables);

// Writes the disguised file atomically; false with error when the text
// cannot be disguised or written.
bool WriteEtymologyFile(const EtymologyTables& tables, const std::filesystem::path& file, std::string& error);

}  // namespace veltara::content
