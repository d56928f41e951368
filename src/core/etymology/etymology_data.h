#pragma once
// The etymology data: word entries, the root tree and the affix table read
// from resource/Etymology_enc.dat, with the lookups and related-word queries
// the chart window runs while the learner points at a chart.
//
// Entries keep the fixed slot numbers of the file format ((group - 1) * 100 + n,
// 1..22000), but only filled slots are stored, and every query that would scan
// all slots goes through an index built once at load (by headword, by prefix,
// by suffix, by parent, by root key), so a hover costs a few map lookups.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltara {

inline constexpr int kEtymologySlots = 22000;
inline constexpr int kEtymologyGroupSize = 100;
inline constexpr int kEtymologyGroups = 220;
inline constexpr int kEtymologyZeroGroup = 201;  // group 0 in the file
inline constexpr int kRootFamilies = 5000;
inline constexpr int kRootMembers = 48;
inline constexpr int kRootSubMembers = 5;
inline constexpr int kAffixCapacity = 800;
inline constexpr int kRootFamilyListCapacity = 50;

// One word's entry. Reserved texts are kept as loaded; nothing reads them.
struct TMainTable {
    int Group = 0;
    std::array<std::string, 4> WordMeanings;
    std::string Headword;
    std::array<std::string, 2> Parents;  // first parent, second parent
    std::string Prefix, PrefixGloss;
    std::string RootLang, RootForm, RootParentGloss, RootGloss;
    std::string Root2Lang, Root2Form, Root2Gloss;
    std::string Suffix, SuffixGloss;
    std::string Note;
    std::string LayoutType;  // "1", "2", "3" or empty
    std::array<std::string, 8> Reserved;  // file lines 1, 2, 8, 13, 24, 26, 27, 28

    bool hasRoot() const { return !RootLang.empty() || !Root2Lang.empty(); }
};

// A node of the root tree.
struct TTri {
    std::string Lang, Form, Gloss;
    bool empty() const { return Lang.empty(); }
};

// (family, member, sub-member); member 0 sub 0 is a family head.
struct RootPosition {
    int family = 0, member = 0, sub = 0;
    bool isHead() const { return member == 0 && sub == 0; }
    friend bool operator==(const RootPosition&, const RootPosition&) = default;
};

struct TAffixTable {
    std::string AffixForm, AffixExplanation, Extra1, Extra2;
};

// What FindRootKey met: the node, or nothing; databaseError when the search
// stopped at a family without a head.
struct RootLookup {
    std::optional<RootPosition> position;
    bool databaseError = false;
};

// The messages shown for a root key that is not in the tree.
inline constexpr std::string_view kDatabaseErrorMessage = "データベース・エラー";
inline constexpr std::string_view kRootKeyMissingMessage = "語根キー未発見";
inline constexpr std::string_view kUnregisteredLanguage = "-unregistered string-";

enum class RootRelativesKind { Child, Parent };  // "root_child", "root_parent"

class EtymologyData {
public:
    // Entry of a slot (1..22000), or nullptr for an empty slot or one out of range.
    const TMainTable* entry(int slot) const;
    // Filled slots in ascending order.
    const std::vector<int>& filledSlots() const { return slotOrder_; }
    bool empty() const { return slotOrder_.empty(); }
    int version() const { return version_; }

    const TTri& node(const RootPosition& p) const;
    int familyCount() const { return familyCount_; }
    const TAffixTable* affix(int number) const;  // 1-based
    int affixCount() const { return static_cast<int>(affixes_.size()); }

    // Lowest slot whose Headword equals text exactly, or 0.
    int FindEntryByHeadword(std::string_view text) const;
    RootLookup FindRootKey(std::string_view lang, std::string_view form) const;
    bool IsFamilyMember(std::string_view lang, std::string_view form) const;
    // Number of the first affix whose AffixForm equals key, or 0.
    int FindAffix(std::string_view key) const;
    // Lowest slot whose prefix or suffix key is the affix form, or 0.
    int FirstEntryWithAffix(std::string_view affixForm) const;

    std::vector<std::string> ListPrefixRelatives(int slot) const;
    std::vector<std::string> ListSuffixRelatives(int slot) const;
    std::vector<std::string> ListWordFamily(int slot) const;
    std::vector<std::string> ListRootRelatives(RootRelativesKind kind, const RootPosition& p) const;
    // The keys a "root_parent" query runs over: the head, then each member, or
    // its sub-members in place of a member that has them; at most 50.
    std::vector<RootPosition> RootFamilyList(int family) const;

private:
    friend class EtymologyParser;
    void buildIndexes();
    template <class F> void forEachChildOf(const std::string& headword, int parentField, F&& f) const;

    int version_ = 0;
    std::vector<int> slotIndex_ = std::vector<int>(kEtymologySlots + 1, -1);  // slot -> entries_
    std::vector<TMainTable> entries_;
    std::vector<int> slotOrder_;
    // families_[f - 1][m][s]; rows grow as nodes are filled.
    std::vector<std::vector<std::vector<TTri>>> families_;
    int familyCount_ = 0;
    std::vector<TAffixTable> affixes_;

    std::unordered_map<std::string, int> byHeadword_;
    std::unordered_map<std::string, std::vector<int>> byPrefix_, bySuffix_;
    std::array<std::unordered_map<std::string, std::vector<int>>, 2> byParent_;
    std::map<std::pair<std::string, std::string>, std::vector<int>> byRoot_;  // both roots of an entry
    std::map<std::pair<std::string, std::string>, RootPosition> rootKeys_;
    bool rootSearchStops_ = false;  // a headless family ends every search early
    std::unordered_map<std::string, int> affixByForm_;
    std::unordered_map<std::string, int> affixEntry_;  // affix key -> lowest slot using it
};

struct EtymologyLoad {
    bool ok = false;
    bool missing = false;  // no file at all: the charts are simply empty
    std::string error;     // what went wrong, for a damaged file
};

// Parses the decoded text of the file (first line: a mark, then the version).
// On failure data is left empty.
EtymologyLoad ParseEtymologyText(std::string_view plainText, EtymologyData& data);
// Reads, decodes and parses the file.
EtymologyLoad LoadEtymologyData(const std::filesystem::path& file, EtymologyData& data);

// Text helpers of the chart and its lists (StripHomographDigit is the store's).
std::string FormatHomograph(std::string_view text);
// Name of a language code; an unknown code reads "-unregistered string-"
// when the shown entry has a root, else "".
std::string LanguageName(std::string_view code, bool entryHasRoot);
std::string PrefixKey(std::string_view prefix);
std::string SuffixKey(std::string_view suffix);
// The headword a related-word list item names: "bank(1)" -> "bank1".
std::string HeadwordOfListItem(std::string_view item);
// Number of UTF-8 code points.
int CharCount(std::string_view text);

}  // namespace veltara
