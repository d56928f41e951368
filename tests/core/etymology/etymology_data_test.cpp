/*
 * Checks EtymologyData: loading the disguised file through LoadEtymologyData, the text parse
 * behind it (ParseEtymologyText), and the lookups built on the loaded tables. Entries land in
 * numbered slots by group, roots in a tree of family, member and sub-member, and affixes in a
 * 1-based list; failed or cut-off input must leave every table empty. The lookup tests cover exact
 * headword search, homograph digits, affix keys, language names, root key search order, and the
 * related-word and word-family lists. Data comes either from a plain fixture file that is encoded
 * first, or from the EtymologyText builder.
 */
#include "core/etymology/etymology_data.h"

#include <algorithm>

#include "core/store/learning_file.h"
#include "core/store/text_codec.h"
#include "etymology_fixture.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// VELTARA_TEST_DATA_DIR must be defined when the tests are compiled.
std::string fixtureFile() { return std::string(VELTARA_TEST_DATA_DIR) + "/etymology/sample_plain.txt"; }

// The fixture as the program finds it: disguised, in a resource folder.
fs::path writeDisguised(const TempFolder& tmp, const std::string& plain) {
    // If encoding fails the expectation reports it and empty bytes are written, so the load fails
    // rather than the test crashing.
    const auto encoded = EncodeText(plain);
    EXPECT_TRUE(encoded.has_value());
    const fs::path file = tmp / "resource/Etymology_enc.dat";
    WriteBytes(file, encoded.value_or(""));
    return file;
}

class EtymologyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain fixture is encoded and loaded again before every test, so each test gets fresh
        // tables; the ASSERT stops the test body when loading fails.
        const auto r = LoadEtymologyData(writeDisguised(tmp_, Bytes(fixtureFile())), data_);
        ASSERT_TRUE(r.ok) << r.error;
    }
    TempFolder tmp_;
    EtymologyData data_;
};

TEST_F(EtymologyFileTest, EntriesTakeTheSlotOfTheirGroupInFileOrder) {
    EXPECT_EQ(data_.version(), 12);
    // Group g fills slots (g - 1) * 100 + 1 onward in file order, e.g. the third entry of group 5
    // is 400 + 3 = 403; group 0 is stored as group 201, from 20001.
    const struct { int slot; const char* headword; int group; } cases[] = {
        {1, "transport", 1},     {2, "portable", 1},      {3, "abduct", 1},
        {401, "happy", 5},       {402, "happiness", 5},   {403, "unhappiness", 5},  // third of group 5
        {20001, "bank1", 201},   {20002, "bank2", 201},                               // group 0 is 201
    };
    for (const auto& c : cases) {
        const TMainTable* e = data_.entry(c.slot);
        ASSERT_NE(e, nullptr) << c.slot;
        EXPECT_EQ(e->Headword, c.headword) << c.slot;
        EXPECT_EQ(e->Group, c.group) << c.slot;
    }
    // Slot 0, negative slots, unfilled slots inside a group and slots beyond 22000 all give
    // nullptr.
    for (int empty : {0, 4, 101, 404, 20003, 22000, 22001, -1}) EXPECT_EQ(data_.entry(empty), nullptr) << empty;
    // filledSlots lists only slots that hold an entry, in ascending order.
    EXPECT_EQ(data_.filledSlots(), (std::vector<int>{1, 2, 3, 401, 402, 403, 20001, 20002}));
}

TEST_F(EtymologyFileTest, EveryLineOfABlockFillsItsField) {
    const TMainTable& t = *data_.entry(1);
    EXPECT_EQ(t.WordMeanings, (std::array<std::string, 4>{"輸送する", "運ぶ", "", ""}));
    EXPECT_EQ(t.Prefix, "trans");
    EXPECT_EQ(t.PrefixGloss, "越えて");
    EXPECT_EQ(t.RootLang, "L");
    EXPECT_EQ(t.RootForm, "portare");
    EXPECT_EQ(t.RootParentGloss, "運ぶ");
    EXPECT_EQ(t.RootGloss, "＝");
    // Whole arrays are compared, so a line that lands in the wrong field also fails here.
    EXPECT_EQ(t.Reserved, (std::array<std::string, 8>{"r1", "r3", "r5", "r6", "r7", "r8", "r9", "r10"}));
    const TMainTable& a = *data_.entry(3);
    EXPECT_EQ(a.Root2Lang, "L");
    EXPECT_EQ(a.Root2Form, "ab");
    EXPECT_EQ(a.Root2Gloss, "から");
    const TMainTable& p = *data_.entry(2);
    EXPECT_EQ(p.Suffix, "able");
    EXPECT_EQ(p.SuffixGloss, "～できる（形容詞）");
    const TMainTable& u = *data_.entry(403);
    EXPECT_EQ(u.Parents, (std::array<std::string, 2>{"happiness", ""}));
    EXPECT_EQ(u.Note, "＠二重の＠派生");
    EXPECT_EQ(data_.entry(20002)->LayoutType, "3");
}

TEST_F(EtymologyFileTest, RootLevelsPlaceNodesInTheTree) {
    // RootPosition is {family, member, sub-member}; member 0 with sub 0 is the family head.
    EXPECT_EQ(data_.familyCount(), 2);
    const struct { RootPosition at; const char* lang; const char* form; const char* gloss; } cases[] = {
        {{1, 0, 0}, "L", "portare", "運ぶ"},   {{1, 1, 0}, "L", "portus", "港"},
        {{1, 1, 1}, "L", "portatus", "運ばれた"}, {{1, 1, 2}, "E", "port;porte", "港"},  // no marker: next sub-member
        {{2, 0, 0}, "Gk", "logos", "言葉"},    {{2, 1, 0}, "Gk", "logia", "学"},
        {{2, 2, 0}, "L", "logicus", "論理の"},   // no marker: next member
    };
    for (const auto& c : cases) {
        const TTri& n = data_.node(c.at);
        EXPECT_EQ(n.Lang, c.lang) << c.form;
        EXPECT_EQ(n.Form, c.form);
        EXPECT_EQ(n.Gloss, c.gloss);
    }
    // Positions beyond any family, member or sub-member, and zero or negative ones, give an empty
    // node rather than failing.
    for (RootPosition empty : {RootPosition{1, 2, 0}, RootPosition{3, 0, 0}, RootPosition{1, 1, 3},
                               RootPosition{0, 0, 0}, RootPosition{-1, 0, 0}, RootPosition{1, 99, 0}})
        EXPECT_TRUE(data_.node(empty).empty());
}

TEST_F(EtymologyFileTest, AffixFormsLoseTheirBrackets) {
    // Affix numbers start at 1; the stored form has its square brackets removed.
    ASSERT_EQ(data_.affixCount(), 5);
    EXPECT_EQ(data_.affix(1)->AffixForm, "trans-");
    EXPECT_EQ(data_.affix(1)->AffixExplanation, "越えて・横切って");
    EXPECT_EQ(data_.affix(3)->AffixExplanation, "-able");
    EXPECT_EQ(data_.FindAffix("trans-"), 1);
    // The search is exact, so the bracketed form as written in the file is not found and gives 0.
    EXPECT_EQ(data_.FindAffix("[trans-]"), 0);
    // PrefixKey("ab1") gives "ab-1", which picks the homograph entry rather than "ab-".
    EXPECT_EQ(data_.FindAffix(PrefixKey("ab1")), 4);
    EXPECT_EQ(data_.FindAffix(SuffixKey("ible")), 3);
    EXPECT_EQ(data_.affix(0), nullptr);
    EXPECT_EQ(data_.affix(6), nullptr);
}

TEST(EtymologyLoadTest, AMissingFileGivesEmptyTablesQuietly) {
    TempFolder tmp;
    EtymologyData data;
    const auto r = LoadEtymologyData(tmp / "resource/Etymology_enc.dat", data);
    EXPECT_FALSE(r.ok);
    // missing tells an absent file apart from a damaged one, which fails with missing false.
    EXPECT_TRUE(r.missing);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(data.FindEntryByHeadword("transport"), 0);
}

TEST(EtymologyLoadTest, DamagedFilesFailAndLeaveNothingHalfLoaded) {
    const EtymologyText good = EtymologyText{}
                                   .entry(1, {{kHeadword, "a"}})
                                   .roots({"1", "L", "x", "g"})
                                   .affix("un-", "否定");
    const auto lines = good.lines();
    // Removes only the first occurrence of the marker line.
    auto without = [&](const std::string& line) {
        auto l = lines;
        l.erase(std::find(l.begin(), l.end(), line));
        return CrLf(l);
    };
    // Keeps the first n lines; the counts choose where in the builder's line sequence the text
    // stops.
    auto cut = [&](size_t n) { return CrLf(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n))); };
    auto replaced = [&](size_t i, const std::string& v) {
        auto l = lines;
        l[i] = v;
        return CrLf(l);
    };
    // Each error is matched as a substring of the reported message, so only the distinguishing
    // part is checked.
    const struct { const char* what; std::string text; const char* error; } cases[] = {
        {"empty", "", "empty"},
        {"version not a number", replaced(0, "\xEF\xBB\xBFv7"), "line 1"},
        {"group not a number", replaced(1, "one"), "line 2"},
        {"ends inside an entry", cut(20), "inside an entry"},
        {"no root line", without("root"), "line"},
        {"ends in the roots", cut(32), "before the line \"affix\""},
        {"no affix line", without("affix"), "line"},
        {"ends inside a root", cut(33), "inside a root"},
        {"ends inside an affix", cut(37), "inside an affix"},
        {"no end line", without("end"), "before the line \"end\""},
    };
    for (const auto& c : cases) {
        EtymologyData data;
        const auto r = ParseEtymologyText(c.text, data);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        // Nothing parsed before the failure stays behind in any table.
        EXPECT_TRUE(data.empty()) << c.what;
        EXPECT_EQ(data.affixCount(), 0) << c.what;
        EXPECT_EQ(data.familyCount(), 0) << c.what;
    }
    EtymologyData data;
    // The untouched text parses, so each failure above comes from its own change.
    EXPECT_TRUE(ParseEtymologyText(good.plain(), data).ok);

    TempFolder tmp;
    // Bytes that cannot be decoded count as damaged, not missing.
    WriteBytes(tmp / "bad.dat", "\xFF\xFE\x80");
    const auto r = LoadEtymologyData(tmp / "bad.dat", data);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    EXPECT_TRUE(data.empty());
}

TEST(EtymologyLoadTest, EntriesBeyondTheCapacitiesAreLeftOutWithoutTouchingOtherSlots) {
    EtymologyText text;
    // 101 entries in group 2, one more than a group holds.
    for (int n = 1; n <= 101; ++n) text.entry(2, {{kHeadword, "w" + std::to_string(n)}});
    text.entry(3, {{kHeadword, "third"}});
    text.entry(221, {{kHeadword, "too high"}});
    text.entry(-4, {{kHeadword, "negative"}});
    text.entry(220, {{kHeadword, "last"}});
    // A head, then 49 members: every member line but the last is followed by the "2" marker of the
    // next one.
    std::vector<std::string> roots{"1", "L", "head", "g", "2"};
    for (int m = 1; m <= 49; ++m) {  // one member too many
        roots.insert(roots.end(), {"L", "m" + std::to_string(m), "g"});
        if (m < 49) roots.push_back("2");
    }
    text.roots(roots);
    // 801 affixes, one more than the table keeps.
    for (int n = 1; n <= 801; ++n) text.affix("-a" + std::to_string(n), "x");
    const EtymologyData data = text.load();
    EXPECT_EQ(data.entry(200)->Headword, "w100");
    // Group 2's slots end at 200, and the dropped 101st entry does not move "third" off slot 201.
    EXPECT_EQ(data.entry(201)->Headword, "third");  // the 101st of group 2 did not spill over
    EXPECT_EQ(data.FindEntryByHeadword("w101"), 0);
    EXPECT_EQ(data.FindEntryByHeadword("too high"), 0);
    EXPECT_EQ(data.FindEntryByHeadword("negative"), 0);
    // The highest group, 220, starts at (220 - 1) * 100 + 1 = 21901; group 221 and negative groups
    // are dropped.
    EXPECT_EQ(data.FindEntryByHeadword("last"), 21901);
    // Member 48 is the last kept, so member 49 is not found by FindRootKey.
    EXPECT_EQ(data.node({1, 48, 0}).Form, "m48");
    EXPECT_FALSE(data.FindRootKey("L", "m49").position.has_value());
    EXPECT_EQ(data.affixCount(), 800);
    EXPECT_EQ(data.FindAffix("-a801"), 0);
}

// ------------------------------------------------------------------ lookups

TEST(EtymologyLookupTest, HeadwordsMatchExactlyAndTheLowestSlotWins) {
    // Group 0 maps to slot 20001, group 2 to 101 and group 3 to 201, so "bank1" resolves to 101,
    // the lowest.
    const EtymologyData data = EtymologyText{}
                                   .entry(3, {{kHeadword, "bank1"}})
                                   .entry(1, {{kHeadword, "Bank"}})
                                   .entry(0, {{kHeadword, "bank1"}})
                                   .entry(2, {{kHeadword, "bank1"}})
                                   .load();
    const struct { const char* text; int slot; } cases[] = {
        {"bank1", 101}, {"Bank", 1}, {"bank", 0}, {"BANK1", 0}, {"", 0}, {"bank1 ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(data.FindEntryByHeadword(c.text), c.slot) << c.text;
}

TEST(EtymologyLookupTest, HomographDigitsAndAffixKeys) {
    // Only a trailing digit from 1 to 9 counts as a homograph digit; "bank0" keeps its 0. The loop
    // also checks that HeadwordOfListItem reverses FormatHomograph.
    const struct { const char* in; const char* stripped; const char* formatted; } words[] = {
        {"bank1", "bank", "bank(1)"}, {"bank9", "bank", "bank(9)"}, {"bank0", "bank0", "bank0"},
        {"ab-1", "ab-", "ab-(1)"},    {"bank", "bank", "bank"},     {"", "", ""},
    };
    for (const auto& c : words) {
        EXPECT_EQ(StripHomographDigit(c.in), c.stripped) << c.in;
        EXPECT_EQ(FormatHomograph(c.in), c.formatted) << c.in;
        EXPECT_EQ(HeadwordOfListItem(FormatHomograph(c.in)), c.in) << c.in;
    }
    // PrefixKey puts the hyphen before a homograph digit and adds none when one is there; 0 is not
    // such a digit, so "ab0" becomes "ab0-". Empty stays empty.
    const struct { const char* prefix; const char* key; } prefixes[] = {
        {"ab", "ab-"}, {"ab1", "ab-1"}, {"ab-", "ab-"}, {"ab-1", "ab-1"}, {"ab0", "ab0-"}, {"", ""},
    };
    for (const auto& c : prefixes) EXPECT_EQ(PrefixKey(c.prefix), c.key) << c.prefix;
    EXPECT_EQ(SuffixKey("able"), "-able");
    EXPECT_EQ(SuffixKey("ness2"), "-ness2");
    EXPECT_EQ(SuffixKey(""), "");
}

TEST(EtymologyLookupTest, LanguageNames) {
    // With a root an unknown code gives the marker text, without one it gives ""; "n" gives ""
    // either way.
    const struct { const char* code; bool hasRoot; const char* name; } cases[] = {
        {"G", false, "Germanic"},  {"GR", true, "Germanic"}, {"L", true, "Latin"},
        {"Gk", false, "Greek"},    {"IE", true, "Indo-European"}, {"W", true, "Wolof"},
        {"We", true, "Welsh"},     {"Sem", true, "Semitic Roots"}, {"ME", false, "Middle English"},
        {"n", true, ""},           {"n", false, ""},
        {"Xx", true, "-unregistered string-"}, {"Xx", false, ""},
        {"l", true, "-unregistered string-"},  // case matters
        {"", true, "-unregistered string-"},   {"", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageName(c.code, c.hasRoot), c.name) << c.code << " " << c.hasRoot;
}

TEST(EtymologyLookupTest, RootKeysAreFoundInSearchOrder) {
    // Family numbers count level-1 lines, so the second "portus" opens family 2 and "logos" is
    // family 3; "lexis" follows a head directly at level 3.
    const EtymologyData data = EtymologyText{}
                                   .roots({"1", "L", "portare", "運ぶ",
                                           "2", "L", "portus", "港",
                                           "3", "L", "portatus", "運ばれた",
                                           "1", "L", "portus", "港（二度目）",  // a later copy never wins
                                           "1", "Gk", "logos", "言葉",
                                           "3", "Gk", "lexis", "head's own sub: never searched"})
                                   .load();
    // member is true only for members and sub-members found by the search, false for heads and for
    // keys not found.
    const struct { const char* lang; const char* form; std::optional<RootPosition> at; bool member; } cases[] = {
        {"L", "portare", RootPosition{1, 0, 0}, false},
        {"L", "portus", RootPosition{1, 1, 0}, true},
        {"L", "portatus", RootPosition{1, 1, 1}, true},
        {"Gk", "logos", RootPosition{3, 0, 0}, false},
        {"Gk", "lexis", std::nullopt, false},
        {"l", "portare", std::nullopt, false},
        {"", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto r = data.FindRootKey(c.lang, c.form);
        EXPECT_EQ(r.position, c.at) << c.form;
        EXPECT_FALSE(r.databaseError) << c.form;
        EXPECT_EQ(data.IsFamilyMember(c.lang, c.form), c.member) << c.form;
    }
}

TEST(EtymologyLookupTest, AFamilyWithoutHeadStopsTheSearch) {
    // The second level-1 line has no head form before its "2", so family 2 has no head.
    const EtymologyData data = EtymologyText{}
                                   .roots({"1", "L", "portare", "運ぶ",
                                           "1", "2", "L", "orphan", "頭なし",
                                           "1", "Gk", "logos", "言葉"})
                                   .load();
    EXPECT_EQ(data.FindRootKey("L", "portare").position, (RootPosition{1, 0, 0}));
    for (const char* form : {"orphan", "logos", "nothing"}) {
        // Every search that gets past family 1 stops at the headless family with a database error,
        // even for a key found nowhere.
        const auto r = data.FindRootKey(form == std::string("logos") ? "Gk" : "L", form);
        EXPECT_FALSE(r.position.has_value()) << form;
        EXPECT_TRUE(r.databaseError) << form;
    }
}

// ------------------------------------------------------------------ related words

class RelatedWordsTest : public ::testing::Test {
protected:
    // Entries share a root, a prefix with or without a homograph digit, or a parent, so each
    // relative list has something to include and something to leave out.
    const EtymologyData data_ =
        EtymologyText{}
            .entry(1, {{kHeadword, "transport"}, {kPrefix, "trans"}, {kRootLang, "L"}, {kRootForm, "portare"}})
            .entry(1, {{kHeadword, "transfer"}, {kPrefix, "trans"}, {kRootLang, "L"}, {kRootForm, "ferre"}})
            .entry(1, {{kHeadword, "transporter"}, {kParent1, "transport"}, {kSuffix, "er"}})
            .entry(1, {{kHeadword, "portable"}, {kSuffix, "able"}, {kRootLang, "L"}, {kRootForm, "portatus"}})
            .entry(1, {{kHeadword, "porch"}, {kRootLang, "L"}, {kRootForm, "portus"}})
            .entry(1, {{kHeadword, "deport"}, {kPrefix, "de"}, {kRoot2Lang, "E"}, {kRoot2Form, "port;porte"}})
            .entry(2, {{kHeadword, "ab1"}, {kPrefix, "ab1"}})
            .entry(2, {{kHeadword, "absent"}, {kPrefix, "ab1"}})
            .entry(2, {{kHeadword, "abate"}, {kPrefix, "ab"}})
            .entry(2, {{kHeadword, "rootless"}})
            .roots({"1", "L", "portare", "運ぶ",
                    "2", "L", "portus", "港",
                    "3", "L", "portatus", "運ばれた",
                    "E", "port;porte", "港",
                    "2", "L", "portio", "部分",
                    "1", "L", "ferre", "運ぶ"})
            .load();
};

TEST_F(RelatedWordsTest, AffixRelativesShareTheExactAffix) {
    const int transport = data_.FindEntryByHeadword("transport");
    // The entry itself is never listed; "transporter" has a parent but no prefix of its own.
    EXPECT_EQ(data_.ListPrefixRelatives(transport), (std::vector<std::string>{"transfer"}));
    // "ab1" matches "absent" exactly and is shown as "ab(1)", while "abate" with plain "ab" is not
    // a relative.
    EXPECT_EQ(data_.ListPrefixRelatives(data_.FindEntryByHeadword("absent")), (std::vector<std::string>{"ab(1)"}));
    EXPECT_TRUE(data_.ListPrefixRelatives(data_.FindEntryByHeadword("abate")).empty());
    EXPECT_TRUE(data_.ListPrefixRelatives(data_.FindEntryByHeadword("rootless")).empty());  // no prefix
    EXPECT_TRUE(data_.ListSuffixRelatives(transport).empty());
    EXPECT_TRUE(data_.ListSuffixRelatives(data_.FindEntryByHeadword("portable")).empty());
    // Slot 0 and a slot beyond the table give empty lists rather than failing.
    EXPECT_TRUE(data_.ListPrefixRelatives(0).empty());
    EXPECT_TRUE(data_.ListPrefixRelatives(22001).empty());
}

TEST_F(RelatedWordsTest, RootParentListsSubMembersInsteadOfTheirMember) {
    const auto keys = data_.RootFamilyList(1);
    // Member portus has sub-members, so it is replaced by {1,1,1} and {1,1,2}; member portio has
    // none and is listed itself.
    EXPECT_EQ(keys, (std::vector<RootPosition>{{1, 0, 0}, {1, 1, 1}, {1, 1, 2}, {1, 2, 0}}));
    // porch (root portus, a member with sub-members) is not listed; the
    // head's word is followed by the words derived from it.
    EXPECT_EQ(data_.ListRootRelatives(RootRelativesKind::Parent, {1, 0, 0}),
              (std::vector<std::string>{"transport", "transporter", "portable", "deport"}));
    // Looking up a member directly still finds the entry whose root is that member.
    EXPECT_EQ(data_.ListRootRelatives(RootRelativesKind::Child, {1, 1, 0}), (std::vector<std::string>{"porch"}));
    // Family 2 is ferre's family, since portus and portio are members of family 1.
    EXPECT_EQ(data_.ListRootRelatives(RootRelativesKind::Child, {2, 0, 0}), (std::vector<std::string>{"transfer"}));
    // An empty node matches nothing, not every entry without a root.
    EXPECT_TRUE(data_.ListRootRelatives(RootRelativesKind::Child, {1, 3, 0}).empty());
    EXPECT_TRUE(data_.ListRootRelatives(RootRelativesKind::Parent, {9, 0, 0}).empty());
}

TEST(RootFamilyListTest, HoldsAtMostFiftyKeys) {
    // One head and twelve members, each with five sub-members.
    std::vector<std::string> roots{"1", "L", "head", "g"};
    for (int m = 1; m <= 12; ++m) {
        roots.insert(roots.end(), {"2", "L", "m" + std::to_string(m), "g"});
        for (int s = 1; s <= 5; ++s) roots.insert(roots.end(), {"3", "L", "s" + std::to_string(m * 10 + s), "g"});
    }
    const EtymologyData data = EtymologyText{}.roots(roots).load();
    const auto keys = data.RootFamilyList(1);
    ASSERT_EQ(keys.size(), 50u);
    // The head plus five sub-members for each of nine members gives 46; four sub-members of member
    // 10 reach 50.
    EXPECT_EQ(keys.back(), (RootPosition{1, 10, 4}));
}

TEST(WordFamilyTest, RelativesByDescent) {
    const EtymologyData data =
        EtymologyText{}
            .entry(1, {{kHeadword, "happy"}})
            .entry(1, {{kHeadword, "happiness"}, {kParent1, "happy"}})
            .entry(1, {{kHeadword, "unhappiness"}, {kParent1, "happiness"}})
            .entry(1, {{kHeadword, "unhappinesses"}, {kParent1, "unhappiness"}})
            .entry(1, {{kHeadword, "happily"}, {kParent1, "happy"}})
            .entry(2, {{kHeadword, "smog"}, {kParent1, "smoke"}, {kParent2, "fog"}})
            .entry(2, {{kHeadword, "smoke"}})
            .entry(2, {{kHeadword, "fog"}})
            .entry(2, {{kHeadword, "smoggy"}, {kParent1, "smog"}})
            .entry(2, {{kHeadword, "smogless"}, {kParent1, "smog"}})
            .entry(3, {{kHeadword, "a"}})
            .entry(3, {{kHeadword, "b"}, {kParent1, "a"}, {kParent2, "z"}})
            .entry(3, {{kHeadword, "c"}, {kParent1, "b"}})
            .entry(3, {{kHeadword, "z"}, {kParent1, "y"}})
            .entry(3, {{kHeadword, "y"}})
            .entry(4, {{kHeadword, "bank2"}, {kParent1, "bench"}, {kLayoutType, "3"}})
            .entry(4, {{kHeadword, "bench"}})
            .entry(4, {{kHeadword, "banker"}, {kParent1, "bank2"}})
            .entry(4, {{kHeadword, "only2"}, {kParent2, "fog"}, {kLayoutType, "3"}})
            .entry(5, {{kHeadword, "loopa"}, {kParent1, "loopb"}})
            .entry(5, {{kHeadword, "loopb"}, {kParent1, "loopa"}})
            .load();
    const struct { const char* word; std::vector<std::string> expected; } cases[] = {
        // Without parents: the entry's own descendants, never the entry.
        {"happy", {"happiness", "unhappiness", "unhappinesses", "happily"}},
        {"happiness", {"happy", "unhappiness", "unhappinesses", "happily"}},
        {"unhappinesses", {"unhappiness", "happiness", "unhappiness", "happily"}},
        // Both parents: the parents and the first child, nothing more.
        {"smog", {"smoke", "fog", "smoggy"}},
        // The first parent's second parent starts chain 2 at its oldest first-parent ancestor.
        {"c", {"b", "b", "z"}},
        // Layout 3 ends after the parents, unless only a second parent is given.
        {"bank2", {"bench"}},
        {"only2", {"smog"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data.ListWordFamily(data.FindEntryByHeadword(c.word)), c.expected) << c.word;
    }
    // Slot 0 has no family.
    EXPECT_TRUE(data.ListWordFamily(0).empty());
    // A cycle of parents still ends; every word it lists is the other one.
    const auto loop = data.ListWordFamily(data.FindEntryByHeadword("loopa"));
    ASSERT_FALSE(loop.empty());
    for (const auto& w : loop) EXPECT_EQ(w, "loopb");
}

}  // namespace
}  // namespace veltara
