/*
 * Turns the etymology tables into the file the trainer loads. FitToCapacities cuts entries,
 * families, members, sub-members and affixes to the loader's capacities. It also drops tree nodes
 * whose language code is empty or looks like a marker, and clears entry roots whose (language,
 * form) pair is no longer in the tree. RenderEtymologyText then writes one fixed block per entry,
 * the "root" tree with level markers, the "affix" rows and "end", as CR LF lines.
 * WriteEtymologyFile encodes that text and writes it atomically; rendering checks no capacity
 * itself, so it expects fitted tables.
 */
#include "core/content/etymology_file.h"

#include <set>
#include <utility>

#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

using Key = std::pair<std::string, std::string>;

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void addLine(std::string& out, const std::string& line) {
    out += oneLine(line);
    out += "\r\n";
}

// A node the loader would take for a level marker, or that would end the
// member list (empty language code), cannot be stored.
bool storable(const RootNode& n) {
    return !n.lang.empty() && n.lang != "1" && n.lang != "2" && n.lang != "3" && n.lang != "affix";
}

}  // namespace

CapacityReport FitToCapacities(EtymologyTables& tables) {
    CapacityReport report;
    // Entries fill groups of kEtymologyGroupSize, so entries past the last group have no place to
    // go and are cut from the end.
    const size_t maxEntries = static_cast<size_t>(kEtymologyGroupSize) * kEtymologyGroups;
    if (tables.entries.size() > maxEntries) {
        report.entriesDropped = static_cast<int>(tables.entries.size() - maxEntries);
        tables.entries.resize(maxEntries);
    }
    // Families are cut by count first, so a family later dropped for an unstorable head leaves
    // fewer than kRootFamilies, and the cut ones are not brought back.
    if (tables.families.size() > static_cast<size_t>(kRootFamilies)) {
        report.familiesDropped = static_cast<int>(tables.families.size() - kRootFamilies);
        tables.families.resize(kRootFamilies);
    }
    std::set<Key> kept;
    std::vector<RootFamily> families;
    for (RootFamily& f : tables.families) {
        if (!storable(f.head)) {
            ++report.familiesDropped;
            continue;
        }
        RootFamily fitted{f.head, {}};
        for (RootMember& m : f.members) {
            // A dropped member takes its sub-members with it, so they count in subMembersDropped
            // too; storable members past kRootMembers are also dropped, keeping the first ones.
            if (!storable(m.node) || fitted.members.size() >= static_cast<size_t>(kRootMembers)) {
                ++report.membersDropped;
                report.subMembersDropped += static_cast<int>(m.subMembers.size());
                continue;
            }
            RootMember member{m.node, {}};
            for (RootNode& s : m.subMembers) {
                if (!storable(s) || member.subMembers.size() >= static_cast<size_t>(kRootSubMembers)) {
                    ++report.subMembersDropped;
                    continue;
                }
                member.subMembers.push_back(s);
            }
            fitted.members.push_back(std::move(member));
        }
        // kept collects the surviving (language, form) pairs of all families, so an entry's root
        // survives if any family holds that pair at any level.
        kept.insert({fitted.head.lang, fitted.head.form});
        for (const RootMember& m : fitted.members) {
            kept.insert({m.node.lang, m.node.form});
            for (const RootNode& s : m.subMembers) kept.insert({s.lang, s.form});
        }
        families.push_back(std::move(fitted));
    }
    tables.families = std::move(families);
    for (EtymologyEntry& e : tables.entries) {
        // Only the first root has a parent gloss to clear; each cleared root counts once, so one
        // entry can add two to rootsCleared.
        if (!e.rootLang.empty() && !kept.count({e.rootLang, e.rootForm})) {
            e.rootLang.clear();
            e.rootForm.clear();
            e.rootGloss.clear();
            e.rootParentGloss.clear();
            ++report.rootsCleared;
        }
        if (!e.root2Lang.empty() && !kept.count({e.root2Lang, e.root2Form})) {
            e.root2Lang.clear();
            e.root2Form.clear();
            e.root2Gloss.clear();
            ++report.rootsCleared;
        }
    }
    if (tables.affixes.size() > static_cast<size_t>(kAffixCapacity)) {
        report.affixesDropped = static_cast<int>(tables.affixes.size() - kAffixCapacity);
        tables.affixes.resize(kAffixCapacity);
    }
    return report;
}

std::string RenderEtymologyText(const EtymologyTables& tables) {
    std::string out;
    // The first character is dropped by the reader: the byte-order mark.
    addLine(out, "\xEF\xBB\xBF" + std::to_string(tables.version));
    for (size_t i = 0; i < tables.entries.size(); ++i) {
        const EtymologyEntry& e = tables.entries[i];
        // With the header's group size of 100, entries 0 to 99 go to group 1 and entry 250 goes to
        // group 3.
        const int group = static_cast<int>(i / kEtymologyGroupSize) + 1;
        // Missing meanings become empty lines so every block keeps its 29 lines; a fifth or later
        // meaning is not written.
        auto meaning = [&](size_t k) { return k < e.wordMeanings.size() ? e.wordMeanings[k] : std::string(); };
        const std::vector<std::string> block{
            std::to_string(group), "", "",  // group, two reserved texts
            meaning(0), meaning(1), meaning(2), meaning(3), e.headword, "",  // reserved text 5
            e.parent1, e.parent2, e.prefix, e.prefixGloss, "",  // reserved text 6
            e.rootLang, e.rootForm, e.rootParentGloss, e.rootGloss, e.root2Lang, e.root2Form,
            e.root2Gloss, e.suffix, e.suffixGloss, e.note, "",  // reserved text 7
            e.layoutType, "", "", ""};  // reserved texts 8 to 10
        for (const std::string& line : block) addLine(out, line);
    }
    addLine(out, "root");
    // The reader takes the line after "root" for the first family's marker
    // without looking at it, so a tree without families still needs it; no
    // entry names a root then (FitToCapacities), so its empty family is
    // never searched.
    if (tables.families.empty()) addLine(out, "1");
    for (const RootFamily& f : tables.families) {
        // Each node follows its level marker as three lines (language, form, gloss); storable
        // keeps a marker text out of the language line, where the reader would mistake it.
        addLine(out, "1");
        for (const std::string& l : {f.head.lang, f.head.form, f.head.gloss}) addLine(out, l);
        for (const RootMember& m : f.members) {
            addLine(out, "2");
            for (const std::string& l : {m.node.lang, m.node.form, m.node.gloss}) addLine(out, l);
            for (const RootNode& s : m.subMembers) {
                addLine(out, "3");
                for (const std::string& l : {s.lang, s.form, s.gloss}) addLine(out, l);
            }
        }
    }
    addLine(out, "affix");
    // Affix rows have no marker between them: four lines each until "end".
    for (const AffixRow& a : tables.affixes)
        for (const std::string& l : {a.form, a.explanation, a.origin, a.source}) addLine(out, l);
    addLine(out, "end");
    return out;
}

bool WriteEtymologyFile(const EtymologyTables& tables, const std::filesystem::path& file, std::string& error) {
    // EncodeText yields nothing when a character is outside the codec's range; nothing is written
    // in that case.
    auto disguised = EncodeText(RenderEtymologyText(tables));
    if (!disguised) {
        error = "the etymology text cannot be disguised (a character outside the codec's range)";
        return false;
    }
    try {
        // Failures from the atomic write arrive as exceptions and are turned into the error text,
        // so callers only check the returned bool.
        WriteFileAtomic(file, *disguised);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace veltara::content
