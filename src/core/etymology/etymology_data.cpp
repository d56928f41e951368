/*
 * Turns the decoded etymology text into an EtymologyData and answers the lookups and related-word
 * lists built on it. LoadEtymologyData reads and decodes the file and passes the text to
 * ParseEtymologyText, which resets the data and runs EtymologyParser. The parser reads, strictly
 * in this order, a version line, 29-line entry blocks up to "root", root triples with level
 * markers up to "affix", and 4-line affixes up to "end", then calls buildIndexes. Every later
 * lookup and list reads only the tables and indexes filled there, and a parse error leaves the
 * data empty.
 */
#include "core/etymology/etymology_data.h"

#include <algorithm>
#include <set>

#include "core/store/learning_file.h"  // StripHomographDigit
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara {

namespace {

// Each entry takes exactly this many lines: the group number at offset 0 and the fields that block
// reads at offsets 1 to 28.
constexpr int kBlockLines = 29;

// Only 1 to 9 count, so a word ending in 0 is never treated as a homograph.
bool isHomographDigit(char c) { return c >= '1' && c <= '9'; }

// Stands in for any position with no stored node, so callers test empty() instead of a pointer;
// being static, the returned reference stays valid.
const TTri& emptyNode() {
    static const TTri node;
    return node;
}

}  // namespace

// ---------------------------------------------------------------- text helpers

int CharCount(std::string_view text) {
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx); for example "café" is 5
    // bytes but gives 4.
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// "bank2" becomes "bank(2)"; empty text or text not ending in 1 to 9 comes back unchanged.
std::string FormatHomograph(std::string_view text) {
    if (text.empty() || !isHomographDigit(text.back())) return std::string(text);
    std::string out(text.substr(0, text.size() - 1));
    out += '(';
    out += text.back();
    out += ')';
    return out;
}

// Undoes FormatHomograph: "bank(2)" gives "bank2", while "bank(0)" or "bank" are returned as they
// are.
std::string HeadwordOfListItem(std::string_view item) {
    const size_t n = item.size();
    if (n >= 3 && item[n - 3] == '(' && isHomographDigit(item[n - 2]) && item[n - 1] == ')')
        return std::string(item.substr(0, n - 3)) + item[n - 2];
    return std::string(item);
}

// Examples: "ab" gives "ab-", "ab-" stays, "ab1" gives "ab-1", "ab-1" stays "ab-1"; empty gives an
// empty key.
std::string PrefixKey(std::string_view prefix) {
    if (prefix.empty()) return {};
    if (prefix.back() == '-') return std::string(prefix);
    if (isHomographDigit(prefix.back())) {
        std::string stem(prefix.substr(0, prefix.size() - 1));
        // "ab-1" already carries its hyphen: the key is the text itself.
        if (stem.empty() || stem.back() != '-') stem += '-';
        return stem + prefix.back();
    }
    return std::string(prefix) + "-";
}

// "ness" gives "-ness"; an empty suffix gives an empty key, not "-".
std::string SuffixKey(std::string_view suffix) {
    if (suffix.empty()) return {};
    return "-" + std::string(suffix);
}

// An unknown code gives kUnregisteredLanguage only when the entry has a root, else empty; the code
// "n" is known and deliberately maps to empty.
std::string LanguageName(std::string_view code, bool entryHasRoot) {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"AI", "American Indian"}, {"Arab", "Arabic"},      {"C", "Chinese"},     {"Celt", "Celtic"},
        {"Du", "Dutch"},           {"E", "English"},        {"Eg", "Egyptian"},   {"F", "French"},
        {"Fk", "Frankish"},        {"G", "Germanic"},       {"Gaul", "Gaulish"},  {"Gk", "Greek"},
        {"GR", "Germanic"},        {"Heb", "Hebrew"},       {"IE", "Indo-European"},
        {"II", "Indo-Iranian"},    {"It", "Italian"},       {"Ir", "Irish"},      {"J", "Japanese"},
        {"L", "Latin"},            {"M", "Malay"},          {"ME", "Middle English"},
        {"ON", "Old Norse"},       {"OE", "Old English"},   {"PE", "Pidgin English"},
        {"Sc", "Scottish"},        {"Sem", "Semitic Roots"}, {"Sp", "Spanish"},   {"Sv", "Slavic"},
        {"Sw", "Swedish"},         {"We", "Welsh"},         {"W", "Wolof"},       {"n", ""},
    };
    if (auto it = names.find(code); it != names.end()) return it->second;
    return entryHasRoot ? std::string(kUnregisteredLanguage) : std::string();
}

// ---------------------------------------------------------------- parser

class EtymologyParser {
public:
    // Keeps references only, so lines and data must outlive the parser; run fills data in place.
    EtymologyParser(const std::vector<std::string>& lines, EtymologyData& data) : lines_(lines), data_(data) {}

    // Returns an error text, empty on success.
    std::string run() {
        if (lines_.empty()) return "the file is empty";
        const std::string& first = lines_[0];
        size_t skip = 0;
        if (!first.empty()) {  // the mark left at the very start: one character of any width
            skip = 1;
            while (skip < first.size() && (static_cast<unsigned char>(first[skip]) & 0xC0) == 0x80) ++skip;
        }
        const auto version = TryParseInt(std::string_view(first).substr(skip));
        if (!version) return "line 1: the version is not a valid integer value";
        data_.version_ = *version;

        // Each reader starts at i and leaves it just past its own terminator line, which is why
        // the three sections must follow one another in this order.
        size_t i = 1;
        if (auto e = readEntries(i); !e.empty()) return e;
        if (auto e = readRoots(i); !e.empty()) return e;
        if (auto e = readAffixes(i); !e.empty()) return e;
        // Indexes are built only after all sections parsed; any earlier error returns before this.
        data_.buildIndexes();
        return {};
    }

private:
    static std::string at(size_t line) { return "line " + std::to_string(line + 1) + ": "; }

    std::string readEntries(size_t& i) {
        std::array<int, kEtymologyGroups + 1> perGroup{};
        while (true) {
            if (i >= lines_.size()) return at(i) + "the file ends before the line \"root\"";
            if (lines_[i] == "root") break;
            // A block must fit completely; a partial last block is an error, not skipped.
            if (i + kBlockLines > lines_.size()) return at(i) + "the file ends inside an entry";
            const auto group = TryParseInt(lines_[i]);
            if (!group) return at(i) + "the group number is not a valid integer value";
            // Group 0 in the file is stored as kEtymologyZeroGroup.
            const int g = *group == 0 ? kEtymologyZeroGroup : *group;
            // Entries outside the format (a group out of range, a 101st entry of
            // a group) have no slot of their own and are left out.
            if (g >= 1 && g <= kEtymologyGroups && perGroup[g] < kEtymologyGroupSize) {
                // The pre-increment makes slots 1-based within a group: group 3's first entry gets
                // slot 2 * kEtymologyGroupSize + 1.
                const int slot = (g - 1) * kEtymologyGroupSize + ++perGroup[g];
                // slotIndex_ maps a slot to the entry's position in entries_, which stay in file
                // order.
                data_.slotIndex_[slot] = static_cast<int>(data_.entries_.size());
                data_.entries_.push_back(block(i, g));
            }
            // Blocks left out still consume their 29 lines so the next block stays aligned.
            i += kBlockLines;
        }
        ++i;  // "root"
        return {};
    }

    // Offsets are relative to the group line; Reserved keeps the lines no other field uses.
    TMainTable block(size_t i, int group) const {
        auto L = [&](int n) -> const std::string& { return lines_[i + static_cast<size_t>(n)]; };
        TMainTable e;
        e.Group = group;
        e.Reserved = {L(1), L(2), L(8), L(13), L(24), L(26), L(27), L(28)};
        for (int k = 0; k < 4; ++k) e.WordMeanings[k] = L(3 + k);
        e.Headword = L(7);
        e.Parents = {L(9), L(10)};
        e.Prefix = L(11);
        e.PrefixGloss = L(12);
        e.RootLang = L(14);
        e.RootForm = L(15);
        e.RootParentGloss = L(16);
        e.RootGloss = L(17);
        e.Root2Lang = L(18);
        e.Root2Form = L(19);
        e.Root2Gloss = L(20);
        e.Suffix = L(21);
        e.SuffixGloss = L(22);
        e.Note = L(23);
        e.LayoutType = L(25);
        return e;
    }

    std::string readRoots(size_t& i) {
        // Counters stop just past the capacity so that a long file cannot
        // overflow them; nodes out of range are not stored.
        int f = 0, m = 0, s = 0, level = 1;
        // Caps a counter at limit + 1, one past capacity, which store rejects, so later nodes of
        // that level are dropped instead of wrapping.
        auto bump = [](int& v, int limit) { v = std::min(v + 1, limit + 1); };
        // A marker sets the level and advances that level's counter; lower counters restart at 0,
        // so a family's first node is its head {f, 0, 0} and a member's first is {f, m, 0}.
        auto marker = [&](int lv) {
            level = lv;
            if (lv == 1) {
                bump(f, kRootFamilies);
                m = s = 0;
                data_.familyCount_ = std::min(data_.familyCount_ + 1, kRootFamilies);
            } else if (lv == 2) {
                bump(m, kRootMembers);
                s = 0;
            } else {
                bump(s, kRootSubMembers);
            }
        };
        if (i >= lines_.size()) return at(i) + "the file ends before the line \"affix\"";
        marker(1);  // the first marker is always a family, whatever it reads
        ++i;
        bool marked = true;
        while (true) {
            if (i >= lines_.size()) return at(i) + "the file ends before the line \"affix\"";
            const std::string& line = lines_[i];
            if (line == "affix") break;
            // Lines reading exactly "1", "2" or "3" at a triple boundary are taken as markers, not
            // as node data.
            if (line == "1" || line == "2" || line == "3") {
                marker(line[0] - '0');
                marked = true;
                ++i;
                continue;
            }
            if (i + 3 > lines_.size()) return at(i) + "the file ends inside a root";
            // Only the first node after a marker uses the marker's position; each further node
            // advances the current level, e.g. marker 2 then three triples stores {f, m, 0}, {f,
            // m+1, 0}, {f, m+2, 0}.
            if (!marked) {
                if (level == 1) bump(f, kRootFamilies);
                else if (level == 2) bump(m, kRootMembers);
                else bump(s, kRootSubMembers);
            }
            marked = false;
            store(f, m, s, TTri{lines_[i], lines_[i + 1], lines_[i + 2]});
            i += 3;
        }
        ++i;  // "affix"
        return {};
    }

    // Drops positions out of range and grows the nested vectors on demand; skipped gaps hold
    // default TTri values, which node() hands back like any stored node.
    void store(int f, int m, int s, TTri node) {
        if (f < 1 || f > kRootFamilies || m > kRootMembers || s > kRootSubMembers) return;
        auto& families = data_.families_;
        if (families.size() < static_cast<size_t>(f)) families.resize(static_cast<size_t>(f));
        auto& members = families[static_cast<size_t>(f - 1)];
        if (members.size() <= static_cast<size_t>(m)) members.resize(static_cast<size_t>(m) + 1);
        auto& subs = members[static_cast<size_t>(m)];
        if (subs.size() <= static_cast<size_t>(s)) subs.resize(static_cast<size_t>(s) + 1);
        subs[static_cast<size_t>(s)] = std::move(node);
    }

    // Each affix is four lines; affixes past kAffixCapacity are consumed but not stored.
    std::string readAffixes(size_t& i) {
        while (true) {
            if (i >= lines_.size()) return at(i) + "the file ends before the line \"end\"";
            if (lines_[i] == "end") return {};
            if (i + 4 > lines_.size()) return at(i) + "the file ends inside an affix";
            if (data_.affixes_.size() < static_cast<size_t>(kAffixCapacity)) {
                TAffixTable a{lines_[i], lines_[i + 1], lines_[i + 2], lines_[i + 3]};
                // Square brackets are stripped from AffixForm, e.g. "[ab-]" becomes "ab-", and
                // affixByForm_ is keyed by this stripped text.
                std::erase_if(a.AffixForm, [](char c) { return c == '[' || c == ']'; });
                data_.affixes_.push_back(std::move(a));
            }
            i += 4;
        }
    }

    const std::vector<std::string>& lines_;
    EtymologyData& data_;
};

// The data is reset before parsing and again on failure, so a caller never sees a half-filled
// table; ok is set only on success.
EtymologyLoad ParseEtymologyText(std::string_view plainText, EtymologyData& data) {
    data = EtymologyData{};
    const auto lines = SplitLines(plainText);
    EtymologyLoad result;
    result.error = EtymologyParser(lines, data).run();
    if (!result.error.empty()) {
        data = EtymologyData{};
        return result;
    }
    result.ok = true;
    return result;
}

// The second flag of the result is set only for a missing file, which separates that case from
// read and decode failures; parse errors get the file name put in front.
EtymologyLoad LoadEtymologyData(const std::filesystem::path& file, EtymologyData& data) {
    data = EtymologyData{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {false, true, "Etymology_enc.dat is missing"};
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return {false, false, "Etymology_enc.dat cannot be read"};
    const auto plain = DecodeText(std::string_view(*bytes));
    if (!plain) return {false, false, "Etymology_enc.dat is not UTF-8 text"};
    auto result = ParseEtymologyText(*plain, data);
    if (!result.ok) result.error = "Etymology_enc.dat, " + result.error;
    return result;
}

// ---------------------------------------------------------------- tables

const TMainTable* EtymologyData::entry(int slot) const {
    // Valid slots run from 1 to kEtymologySlots; a negative index marks a slot with no entry.
    if (slot < 1 || slot > kEtymologySlots) return nullptr;
    const int index = slotIndex_[static_cast<size_t>(slot)];
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

// Any position outside the stored nodes, including negative member or sub, yields the shared empty
// node rather than failing.
const TTri& EtymologyData::node(const RootPosition& p) const {
    if (p.family < 1 || static_cast<size_t>(p.family) > families_.size() || p.member < 0 || p.sub < 0)
        return emptyNode();
    const auto& members = families_[static_cast<size_t>(p.family - 1)];
    if (static_cast<size_t>(p.member) >= members.size()) return emptyNode();
    const auto& subs = members[static_cast<size_t>(p.member)];
    if (static_cast<size_t>(p.sub) >= subs.size()) return emptyNode();
    return subs[static_cast<size_t>(p.sub)];
}

// Affix numbers are 1-based: number 1 is affixes_[0].
const TAffixTable* EtymologyData::affix(int number) const {
    if (number < 1 || number > affixCount()) return nullptr;
    return &affixes_[static_cast<size_t>(number - 1)];
}

// slotOrder_ is ascending slot order, not file order; since every index is filled in that order,
// lists come out sorted by slot and emplace keeps the lowest slot for a duplicate headword or
// affix key.
void EtymologyData::buildIndexes() {
    for (int slot = 1; slot <= kEtymologySlots; ++slot)
        if (slotIndex_[static_cast<size_t>(slot)] >= 0) slotOrder_.push_back(slot);
    for (int slot : slotOrder_) {
        const TMainTable& e = *entry(slot);
        byHeadword_.emplace(e.Headword, slot);
        if (!e.Prefix.empty()) {
            byPrefix_[e.Prefix].push_back(slot);
            affixEntry_.emplace(PrefixKey(e.Prefix), slot);
        }
        if (!e.Suffix.empty()) {
            bySuffix_[e.Suffix].push_back(slot);
            affixEntry_.emplace(SuffixKey(e.Suffix), slot);
        }
        for (int k = 0; k < 2; ++k)
            if (!e.Parents[k].empty()) byParent_[k][e.Parents[k]].push_back(slot);
        // Both roots of an entry are indexed; a pair with both fields empty is skipped.
        for (const auto& key : {std::pair{e.RootLang, e.RootForm}, std::pair{e.Root2Lang, e.Root2Form}}) {
            if (key.first.empty() && key.second.empty()) continue;
            auto& list = byRoot_[key];
            // Stops the same slot being added twice when both roots carry the same key.
            if (list.empty() || list.back() != slot) list.push_back(slot);
        }
    }
    // The root search visits heads, members and sub-members in this order and
    // stops for good at a family without a head; the first node of a key wins.
    for (int f = 1; f <= familyCount_; ++f) {
        const TTri& head = node({f, 0, 0});
        if (head.empty()) {
            rootSearchStops_ = true;
            break;
        }
        // emplace keeps the first position for a key, so a repeated root points at its earliest
        // node.
        rootKeys_.emplace(std::pair{head.Lang, head.Form}, RootPosition{f, 0, 0});
        // Members stop at the first empty member, and sub-members at the first empty sub, so nodes
        // after a gap are never indexed.
        for (int m = 1; m <= kRootMembers && !node({f, m, 0}).empty(); ++m) {
            const TTri& member = node({f, m, 0});
            rootKeys_.emplace(std::pair{member.Lang, member.Form}, RootPosition{f, m, 0});
            for (int s = 1; s <= kRootSubMembers && !node({f, m, s}).empty(); ++s) {
                const TTri& sub = node({f, m, s});
                rootKeys_.emplace(std::pair{sub.Lang, sub.Form}, RootPosition{f, m, s});
            }
        }
    }
    // When two affixes share a form, the lower number is kept.
    for (int n = 1; n <= affixCount(); ++n) affixByForm_.emplace(affixes_[static_cast<size_t>(n - 1)].AffixForm, n);
}

// ---------------------------------------------------------------- lookups

int EtymologyData::FindEntryByHeadword(std::string_view text) const {
    // 0 means no entry, since slots start at 1.
    const auto it = byHeadword_.find(std::string(text));
    return it == byHeadword_.end() ? 0 : it->second;
}

// On a miss, databaseError is set only when the index stopped at a headless family, since the key
// could sit in a family after it.
RootLookup EtymologyData::FindRootKey(std::string_view lang, std::string_view form) const {
    RootLookup r;
    if (const auto it = rootKeys_.find({std::string(lang), std::string(form)}); it != rootKeys_.end())
        r.position = it->second;
    else
        r.databaseError = rootSearchStops_;
    return r;
}

// True only for a found key that is not its family's head.
bool EtymologyData::IsFamilyMember(std::string_view lang, std::string_view form) const {
    const auto found = FindRootKey(lang, form).position;
    if (!found) return false;
    const TTri& head = node({found->family, 0, 0});
    return !(head.Lang == lang && head.Form == form);
}

int EtymologyData::FindAffix(std::string_view key) const {
    const auto it = affixByForm_.find(std::string(key));
    return it == affixByForm_.end() ? 0 : it->second;
}

// Expects a key built like PrefixKey or SuffixKey (e.g. "ab-", "-ness") and returns the lowest
// slot using it, or 0.
int EtymologyData::FirstEntryWithAffix(std::string_view affixForm) const {
    const auto it = affixEntry_.find(std::string(affixForm));
    return it == affixEntry_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- related words

namespace {
// A missing key yields a static empty list, so callers can loop without checking.
const std::vector<int>& slotsFor(const std::unordered_map<std::string, std::vector<int>>& index,
                                 const std::string& key) {
    static const std::vector<int> none;
    const auto it = index.find(key);
    return it == index.end() ? none : it->second;
}

// The entry itself is left out; others come in slot order, shown with FormatHomograph.
std::vector<std::string> othersWithSame(const EtymologyData& data, int slot, const std::string& value,
                                        const std::unordered_map<std::string, std::vector<int>>& index) {
    std::vector<std::string> out;
    if (value.empty()) return out;
    for (int other : slotsFor(index, value))
        if (other != slot) out.push_back(FormatHomograph(data.entry(other)->Headword));
    return out;
}
}  // namespace

// Calls f for each entry whose parent field 0 or 1 (chosen by parentField) names headword, in slot
// order.
template <class F>
void EtymologyData::forEachChildOf(const std::string& headword, int parentField, F&& f) const {
    for (int child : slotsFor(byParent_[static_cast<size_t>(parentField)], headword)) f(child);
}

std::vector<std::string> EtymologyData::ListPrefixRelatives(int slot) const {
    const TMainTable* e = entry(slot);
    return e ? othersWithSame(*this, slot, e->Prefix, byPrefix_) : std::vector<std::string>{};
}

std::vector<std::string> EtymologyData::ListSuffixRelatives(int slot) const {
    const TMainTable* e = entry(slot);
    return e ? othersWithSame(*this, slot, e->Suffix, bySuffix_) : std::vector<std::string>{};
}

// Both parents set: the list is the two parents plus the first child naming this word as first
// parent, then it returns. Layout "3" returns early unless only the second parent is set.
std::vector<std::string> EtymologyData::ListWordFamily(int slot) const {
    std::vector<std::string> out;
    const TMainTable* e = entry(slot);
    if (!e) return out;
    const std::string& p1 = e->Parents[0];
    const std::string& p2 = e->Parents[1];
    std::string chain1Start = p1;
    if (!p1.empty()) {
        out.push_back(FormatHomograph(p1));
        if (!p2.empty()) out.push_back(FormatHomograph(p2));
    } else if (p2.empty()) {
        // With no parents the first chain starts at the entry itself.
        chain1Start = e->Headword;  // the entry is the top of its own chain
    }
    if (!p1.empty() && !p2.empty()) {
        const auto& children = slotsFor(byParent_[0], e->Headword);
        if (!children.empty()) out.push_back(FormatHomograph(entry(children.front())->Headword));
        return out;
    }
    if (e->LayoutType == "3" && !(p1.empty() && !p2.empty())) return out;

    // Every walk along parent links ends: a cycle in the data cannot run
    // longer than there are entries.
    const size_t maxSteps = entries_.size();
    // Climbs the given parent field through known headwords until a parent is empty or not an
    // entry; the top reached is returned.
    auto findTop = [&](int startSlot, int field) {
        int top = startSlot;
        for (size_t step = 0; step < maxSteps; ++step) {
            const std::string& parent = entry(top)->Parents[static_cast<size_t>(field)];
            if (parent.empty()) break;
            const int next = FindEntryByHeadword(parent);
            if (next == 0) break;
            top = next;
        }
        return top;
    };
    // Adds up to three generations below top along each parent field, skipping the entry's own
    // headword and a child that is top itself.
    auto addDescendants = [&](int top) {
        const std::string& topWord = entry(top)->Headword;
        auto add = [&](int s) {
            if (entry(s)->Headword != e->Headword) out.push_back(FormatHomograph(entry(s)->Headword));
        };
        for (int k = 0; k < 2; ++k) {
            forEachChildOf(topWord, k, [&](int c) {
                if (c == top) return;
                add(c);
                forEachChildOf(entry(c)->Headword, k, [&](int g) {
                    add(g);
                    forEachChildOf(entry(g)->Headword, k, [&](int gg) { add(gg); });
                });
            });
        }
    };

    // Pass 1 walks from the first parent (or the entry); pass 2 from the second parent, or else
    // from the second parent of pass 1's start after climbing its first parents. Each start is
    // then climbed along field q-1.
    for (int q = 1; q <= 2; ++q) {
        int start = 0;
        if (q == 1) {
            start = FindEntryByHeadword(chain1Start);
        } else if (!p2.empty()) {
            start = FindEntryByHeadword(p2);
        } else {
            const int first = FindEntryByHeadword(chain1Start);
            // break ends the loop, since this branch only runs in the last pass.
            if (first == 0 || entry(first)->Parents[1].empty()) break;
            start = FindEntryByHeadword(entry(first)->Parents[1]);
            if (start != 0) start = findTop(start, 0);  // the ancestor without a first parent
        }
        if (start == 0) continue;
        addDescendants(findTop(start, q - 1));
    }
    return out;
}

// The head comes first; each member then contributes either itself, when it has no sub-members, or
// its sub-members instead. Only the head escapes the kRootFamilyListCapacity cap, and a family
// without a head gives an empty list.
std::vector<RootPosition> EtymologyData::RootFamilyList(int family) const {
    std::vector<RootPosition> keys;
    if (node({family, 0, 0}).empty()) return keys;
    keys.push_back({family, 0, 0});
    for (int m = 1; m <= kRootMembers && !node({family, m, 0}).empty(); ++m) {
        if (node({family, m, 1}).empty()) {
            if (keys.size() < static_cast<size_t>(kRootFamilyListCapacity)) keys.push_back({family, m, 0});
            continue;
        }
        for (int s = 1; s <= kRootSubMembers && !node({family, m, s}).empty(); ++s)
            if (keys.size() < static_cast<size_t>(kRootFamilyListCapacity)) keys.push_back({family, m, s});
    }
    return keys;
}

// Child looks at the single node p; any other kind takes p's whole family list.
std::vector<std::string> EtymologyData::ListRootRelatives(RootRelativesKind kind, const RootPosition& p) const {
    std::vector<RootPosition> positions =
        kind == RootRelativesKind::Child ? std::vector<RootPosition>{p} : RootFamilyList(p.family);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& pos : positions) {
        const TTri& n = node(pos);
        if (!n.empty()) keys.emplace_back(n.Lang, n.Form);  // an empty key would match every rootless entry
    }
    // A std::set collects each matching slot once and visits them in slot order.
    std::set<int> matching;
    for (const auto& key : keys)
        if (const auto it = byRoot_.find(key); it != byRoot_.end()) matching.insert(it->second.begin(), it->second.end());

    std::vector<std::string> out;
    for (int slot : matching) {
        const TMainTable& e = *entry(slot);
        // An entry is listed once per key it matches, each time followed by its children from both
        // parent fields, deduplicated and sorted by slot.
        for (const auto& key : keys) {
            if (!(key == std::pair{e.RootLang, e.RootForm} || key == std::pair{e.Root2Lang, e.Root2Form})) continue;
            out.push_back(FormatHomograph(e.Headword));
            std::set<int> children;
            for (int k = 0; k < 2; ++k) forEachChildOf(e.Headword, k, [&](int c) { children.insert(c); });
            for (int c : children) out.push_back(FormatHomograph(entry(c)->Headword));
        }
    }
    return out;
}

}  // namespace veltara
