// The etymology file as the generator writes it, read back by the trainer's
// own loader: the format's capacities, the slots of the groups, the tree and
// the affix table.
#include "core/content/etymology_file.h"

#include <gtest/gtest.h>

#include <set>

#include "core/content/etymology_builder.h"
#include "core/content/gcide_etymology.h"
#include "core/etymology/etymology_data.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace {

using namespace veltara::content;
using veltara::EtymologyData;
using veltara::ParseEtymologyText;

// Builds the smallest entry the tests need: a headword and one meaning. Tables are filled to a
// given size by calling it in a loop.
EtymologyEntry namedEntry(const std::string& headword) {
    EtymologyEntry e;
    e.headword = headword;
    e.wordMeanings = {"意味"};
    return e;
}

// Builds a Latin root node with a fixed gloss, so rows differ only by form.
RootNode node(const std::string& form) { return RootNode{"L", form, "訳"}; }

// Renders the tables to text and parses that text with the trainer's own loader. A parse failure
// is reported as a test failure, but the data is still returned, so later lookups may find
// nothing.
EtymologyData load(const EtymologyTables& t) {
    EtymologyData data;
    const auto result = ParseEtymologyText(RenderEtymologyText(t), data);
    EXPECT_TRUE(result.ok) << result.error;
    return data;
}

TEST(EtymologyFile, WritesEveryLineKindTheLoaderReads) {
    EtymologyTables t;
    // 203 entries spill into a third group of 100, which exercises group numbering.
    for (int i = 0; i < 203; ++i) t.entries.push_back(namedEntry("w" + std::to_string(i)));
    t.entries[202].headword = "transport";
    t.entries[202].prefix = "trans";
    t.entries[202].rootLang = "L";
    t.entries[202].rootForm = "transportare";
    t.entries[202].note = "a line\r\nbreak";  // never splits the block
    // Family 1 has the head portare and one member, transportare, which has two sub-members.
    // Family 2 has only a head.
    t.families = {RootFamily{RootNode{"L", "portare", "運ぶ"},
                             {RootMember{RootNode{"L", "transportare", "輸送する"}, {node("sub1"), node("sub2")}}}},
                  RootFamily{RootNode{"Gk", "dēmos", "民衆"}, {}}};
    // The second affix row's explanation names the first row's form.
    t.affixes = {AffixRow{"trans-", "ラテン語 trans", "L trans", "GCIDE: Trans-"}, AffixRow{"tra-", "trans-", "", ""}};
    // Nothing here exceeds a capacity, so fitting must leave the tables as they are.
    FitToCapacities(t);
    const std::string text = RenderEtymologyText(t);
    // The text opens with a three-byte prefix, then the version 201 and a CRLF: 3 + 3 + 2 = 8
    // characters.
    EXPECT_EQ(text.substr(0, 8), "\xEF\xBB\xBF" "201\r\n");
    EXPECT_EQ(text.substr(text.size() - 5), "end\r\n");

    const EtymologyData data = load(t);
    EXPECT_EQ(data.version(), 201);
    // 100 entries a group: the 203rd entry is the third of group 3.
    ASSERT_NE(data.entry(203), nullptr);
    EXPECT_EQ(data.entry(203)->Group, 3);
    EXPECT_EQ(data.entry(203)->Headword, "transport");
    // The CR and the LF each become a space, so the note stays on one line.
    EXPECT_EQ(data.entry(203)->Note, "a line  break");
    // Entry 100 (index 99) closes group 1, and entry 101 opens group 2.
    EXPECT_EQ(data.entry(100)->Headword, "w99");
    EXPECT_EQ(data.entry(101)->Group, 2);
    EXPECT_EQ(data.FindEntryByHeadword("transport"), 203);
    EXPECT_EQ(data.familyCount(), 2);
    // A node key is family (from 1), member (from 1) and sub-member (from 1), with 0 for "the node
    // above". So {1, 0, 0} is family 1's head, and {1, 1, 2} is the second sub-member of its first
    // member.
    EXPECT_EQ(data.node({1, 0, 0}).Form, "portare");
    EXPECT_EQ(data.node({1, 1, 0}).Form, "transportare");
    EXPECT_EQ(data.node({1, 1, 2}).Form, "sub2");
    EXPECT_EQ(data.node({2, 0, 0}).Form, "dēmos");
    EXPECT_TRUE(data.IsFamilyMember("L", "transportare"));
    EXPECT_EQ(data.affixCount(), 2);
    // Affix numbers also start at 1, in table order.
    EXPECT_EQ(data.FindAffix("trans-"), 1);
    // The second row's explanation column is read as written: "trans-".
    EXPECT_EQ(data.affix(2)->AffixExplanation, "trans-");
}

// Each row overfills one table by one; the generator keeps exactly the
// capacity and says how much it left out.
TEST(EtymologyFile, KeepsEveryTableWithinTheFormatsCapacities) {
    // One row per table. It pairs a function that overfills the table by one, the CapacityReport
    // counter that must show the drop, and a function that counts what survives fitting.
    struct Row {
        const char* table;
        void (*overfill)(EtymologyTables&);
        // A pointer to member lets one loop check a different report counter for each row.
        int CapacityReport::*dropped;
        int expectedDropped;
        size_t (*kept)(const EtymologyTables&);
        size_t capacity;
    };
    const Row rows[] = {
        {"entries: 100 a group, 220 groups",
         [](EtymologyTables& t) {
             // 22001 is 100 × 220 + 1, one entry past the last group.
             for (int i = 0; i < 22001; ++i) t.entries.push_back(namedEntry("w" + std::to_string(i)));
         },
         &CapacityReport::entriesDropped, 1, [](const EtymologyTables& t) { return t.entries.size(); }, 22000},
        {"families",
         [](EtymologyTables& t) {
             for (int i = 0; i < 5001; ++i) t.families.push_back(RootFamily{node("f" + std::to_string(i)), {}});
         },
         &CapacityReport::familiesDropped, 1, [](const EtymologyTables& t) { return t.families.size(); }, 5000},
        {"members of a family",
         [](EtymologyTables& t) {
             RootFamily f{node("head"), {}};
             // 49 members against a capacity of 48.
             for (int i = 0; i < 49; ++i) f.members.push_back(RootMember{node("m" + std::to_string(i)), {}});
             t.families.push_back(f);
         },
         &CapacityReport::membersDropped, 1, [](const EtymologyTables& t) { return t.families[0].members.size(); }, 48},
        {"sub-members of a member",
         [](EtymologyTables& t) {
             RootMember m{node("member"), {}};
             // 6 sub-members against a capacity of 5.
             for (int i = 0; i < 6; ++i) m.subMembers.push_back(node("s" + std::to_string(i)));
             t.families.push_back(RootFamily{node("head"), {m}});
         },
         &CapacityReport::subMembersDropped, 1,
         [](const EtymologyTables& t) { return t.families[0].members[0].subMembers.size(); }, 5},
        {"affixes",
         [](EtymologyTables& t) {
             for (int i = 0; i < 801; ++i) t.affixes.push_back(AffixRow{"a" + std::to_string(i) + "-", "x", "", ""});
         },
         &CapacityReport::affixesDropped, 1, [](const EtymologyTables& t) { return t.affixes.size(); }, 800},
    };
    // Every row starts from empty tables, so each overfill is measured alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.table);
        EtymologyTables t;
        r.overfill(t);
        const CapacityReport report = FitToCapacities(t);
        // report.*r.dropped reads the counter that this row names.
        EXPECT_EQ(report.*r.dropped, r.expectedDropped);
        // Fitting keeps exactly the capacity, not fewer.
        EXPECT_EQ(r.kept(t), r.capacity);
        // The loader takes the fitted file whole.
        EtymologyData data;
        // A table filled exactly to capacity still renders to text that the loader accepts.
        const auto result = ParseEtymologyText(RenderEtymologyText(t), data);
        EXPECT_TRUE(result.ok) << result.error;
    }
    // The last of 22000 entries is the hundredth of group 220.
    EtymologyTables full;
    for (int i = 0; i < 22000; ++i) full.entries.push_back(namedEntry("w" + std::to_string(i)));
    const EtymologyData data = load(full);
    ASSERT_NE(data.entry(22000), nullptr);
    EXPECT_EQ(data.entry(22000)->Headword, "w21999");
    // Entry 22000 lands in group (22000 − 1) / 100 + 1 = 220.
    EXPECT_EQ(data.entry(22000)->Group, 220);
}

TEST(EtymologyFile, NeverNamesARootTheTreeLost) {
    EtymologyTables t;
    // With a capacity of 5000 families, fitting drops f5000, the 5001st.
    for (int i = 0; i < 5001; ++i) t.families.push_back(RootFamily{node("f" + std::to_string(i)), {}});
    EtymologyEntry kept = namedEntry("kept"), lost = namedEntry("lost");
    kept.rootLang = lost.rootLang = "L";
    kept.rootForm = "f4999";
    lost.rootForm = "f5000";  // the 5001st family
    lost.rootGloss = "gloss";
    t.entries = {kept, lost};
    // Only the entry whose root family was dropped is counted. Its language, form and gloss are
    // cleared together, so no entry points into a missing part of the tree.
    const CapacityReport report = FitToCapacities(t);
    EXPECT_EQ(report.rootsCleared, 1);
    EXPECT_EQ(t.entries[0].rootForm, "f4999");
    EXPECT_EQ(t.entries[1].rootLang, "");
    EXPECT_EQ(t.entries[1].rootForm, "");
    EXPECT_EQ(t.entries[1].rootGloss, "");
}

TEST(EtymologyFile, IsDisguisedLikeTheLearningFiles) {
    EtymologyTables t;
    t.entries.push_back(namedEntry("bank1"));
    // The file goes to the test framework's temporary directory, so the source tree is not written
    // to.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "Etymology_enc.dat";
    std::string error;
    // The loader must read back what the writer wrote, even though the headword never appears as
    // plain bytes on disk.
    ASSERT_TRUE(WriteEtymologyFile(t, file, error)) << error;
    EtymologyData data;
    const auto result = veltara::LoadEtymologyData(file, data);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(data.FindEntryByHeadword("bank1"), 1);
    const auto bytes = veltara::ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find("bank1"), std::string::npos);
}

TEST(GcideEtymology, ReadsTheFormsOfABracket) {
    struct Row {
        // Each row gives the bracket text and the expected parse, rendered as strings for
        // comparison.
        const char* bracket;
        // Forms are joined with '|', and an empty gloss leaves a trailing slash.
        const char* chain;    // "tag form/gloss|..."
        const char* head;     // "tag form/gloss" or ""
        const char* formula;  // "tag form/gloss|..."
        const char* from;
    };
    const Row rows[] = {
        {"F. transporter, L. transportare; trans across + portare to carry. See {Port} bearing, demeanor.",
         "F. transporter/|L. transportare/", "", "L. trans/across|L. portare/to carry", ""},
        // a participle gives way to its verb
        {"L. praedictus, p. p. of praedicere to predict; prae before + dicere to say, tell. See {Diction}.",
         "L. praedicere/to predict", "", "L. prae/before|L. dicere/to say", ""},
        // "fr." within one language: the family head
        {"OF. action, L. actio, fr. agere to do. See {Act}.", "OF. action/|L. actio/", "L. agere/to do", "", ""},
        // "fr." into another language continues the chain
        {"F., fr. L. informatio representation, conception. See {Inform}, v. t.", "L. informatio/representation",
         "", "", ""},
        {"From {Happy}.", "", "", "", "Happy"},
        // an English formula
        {"Pref. inter- + national: cf. F. international.", "", "", "inter-/|national/", ""},
        // cousins after an Anglo-Saxon form are no ancestors
        {"OE. fot, foot, pl. fet, feet. AS. fōt, pl. fēt; akin to D. voet, OHG. fuoz.", "OE. fot/|AS. fōt/", "", "",
         ""},
        {"OE. haldan, D. houden, OHG. hoten, Icel. halda, Goth. haldan to feed", "OE. haldan/", "", "", ""},
        // the vowel GCIDE lost in a Latin infinitive
        {"F. dépendre, fr. L. depend?re; de- + pend?re to hang. See {Pendant}.", "F. dépendre/|L. dependere/", "",
         "L. de-/|L. pendere/to hang", ""},
        // comparisons and guesses yield nothing
        {"Cf. F. agrément.", "", "", "", ""},
        {"F.; cf. It. arancia, LL. arangia.", "", "", "", ""},
    };
    // Every chain form carries a language tag, so the tag is always printed.
    auto chainText = [](const GcideEtymology& e) {
        std::string s;
        for (const EtymologyForm& f : e.chain) s += (s.empty() ? "" : "|") + f.tag + " " + f.form + "/" + f.gloss;
        return s;
    };
    // English formula parts have no tag, so the tag and its space are left out, as in
    // "inter-/|national/".
    auto formulaText = [](const GcideEtymology& e) {
        std::string s;
        for (size_t i = 0; i < e.formula.size(); ++i)
            s += (i ? "|" : "") + (e.formula[i].tag.empty() ? "" : e.formula[i].tag + " ") + e.formula[i].form + "/" +
                 e.formula[i].gloss;
        return s;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bracket);
        const GcideEtymology e = ParseGcideEtymology(r.bracket);
        EXPECT_EQ(chainText(e), r.chain);
        // A family head with an empty form counts as absent.
        const std::string head =
            e.familyHead.form.empty() ? "" : e.familyHead.tag + " " + e.familyHead.form + "/" + e.familyHead.gloss;
        EXPECT_EQ(head, r.head);
        EXPECT_EQ(formulaText(e), r.formula);
        // Only the first word of fromWords is compared.
        EXPECT_EQ(e.fromWords.empty() ? "" : e.fromWords.front(), r.from);
    }
}

TEST(GcideEtymology, ReadsAnArticlesHead) {
    // The pronunciation's markup is no bracket; the inflections are no etymology.
    const GcideArticle a = ParseGcideArticle(
        "Ball \\Ball\\ (b[add]l), n. [OE. bal, balle; akin to OHG. balla.]\n   1. Any round body.\n");
    EXPECT_EQ(a.headword, "Ball");
    EXPECT_EQ(a.pos, "n.");
    EXPECT_EQ(a.etymology, "OE. bal, balle; akin to OHG. balla.");
    const GcideArticle b = ParseGcideArticle(
        "Staff \\Staff\\ (st[.a]f), n.; pl. {Staves} (st[=a]vz or\n   st[aum]vz; 277) or {Staffs}. [AS. staef a\n   "
        "staff.]\n   1. A long piece of wood.\n");
    EXPECT_EQ(b.etymology, "AS. staef a staff.");
    const GcideArticle c = ParseGcideArticle(
        "Transport \\Trans*port\"\\, v. t. [imp. & p. p. {Transported}; p.\n   pr. & vb. n. {Transporting}.] [F. "
        "transporter, L.\n   transportare.]\n   1. To carry.\n");
    EXPECT_EQ(c.pos, "v. t.");
    EXPECT_EQ(c.etymology, "F. transporter, L. transportare.");
    // A bracketed source note after the definition is not an etymology, so an article without one
    // before its definition gives an empty string.
    const GcideArticle d = ParseGcideArticle("Carefully \\Care\"ful*ly\\, adv.\n   In a careful manner.\n   [1913 Webster]\n");
    EXPECT_EQ(d.etymology, "");
}

TEST(GcideEtymology, UndoesMarkupAndRomanisesGreek) {
    const std::pair<const char*, const char*> markup[] = {
        {"pr['e]diction", "prédiction"}, {"[=a]bredgan", "ābredgan"}, {"n[ae]dre", "nædre"},
        {"fran[,c]ais", "français"},     {"[thorn]ing", "þing"},      {"a\n   b", "a b"},
    };
    // Indentation after a line break collapses to one space.
    for (const auto& [in, out] : markup) EXPECT_EQ(UndoGcideMarkup(in), out) << in;
    const std::pair<const char*, const char*> greek[] = {
        {"dh^mos", "dēmos"},         {"psychh`", "psychē"},  {"filosofi`a", "philosophia"},
        {"pneymwn", "pneumōn"},      {"'istori`a", ""},      {"?", ""},
    };
    for (const auto& [in, out] : greek) EXPECT_EQ(RomaniseGcideGreek(in), out) << in;
}

TEST(GcideEtymology, MapsLanguagesToTheChartsCodes) {
    const std::pair<const char*, const char*> rows[] = {
        {"L.", "L"},   {"LL.", "L"},     {"Gr.", "Gk"}, {"F.", "F"},  {"OF.", "F"},  {"AS.", "OE"},
        {"OE.", "ME"},  // Webster's "Old English" is Middle English
        {"Icel.", "ON"}, {"D.", "Du"},   {"G.", "G"},   {"It.", "It"}, {"Sp.", "Sp"}, {"Ar.", "Arab"},
        {"Skr.", "II"}, {"Pg.", ""},     {"Turk.", ""},
    };
    // Several tags can share one code, and tags with no chart language map to an empty code.
    for (const auto& [tag, code] : rows) EXPECT_EQ(ChartLanguageOf(tag), code) << tag;
}

TEST(AffixTable, ReadsTheRowsAndRefusesBrokenOnes) {
    std::string error;
    // Rows have six tab-separated columns: form, gloss, explanation, LANG:origins separated by
    // commas, free or etym, and the source heading. A line starting with # is skipped.
    auto ok = ParseAffixTable("# comment\ntrans-\t越えて\tラテン語 trans\tL:trans,tra\tfree\tTrans-\n"
                              "tra-\t越えて\t=trans-\tL:tra\tetym\tTrans-\n"
                              "in-1\t～でない\t否定\tL:in\tetym\tIn-\n-er2\tもっと～\t比較級\tOE:ra\tfree\t-er\n",
                              error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 4u);
    EXPECT_TRUE((*ok)[0].free);
    EXPECT_EQ((*ok)[0].origins, (std::vector<std::string>{"trans", "tra"}));
    // An explanation of "=form" marks the row as equal to another and keeps that form as its
    // explanation.
    EXPECT_TRUE((*ok)[1].equalsOther);
    EXPECT_EQ((*ok)[1].explanation, "trans-");
    // The entry's Prefix/Suffix text keeps the homograph digit, the spelling does not.
    EXPECT_EQ((*ok)[2].field(), "in1");
    EXPECT_EQ((*ok)[2].bare(), "in");
    // PrefixKey and SuffixKey put the hyphen back on the correct side of the digit.
    EXPECT_EQ(veltara::PrefixKey((*ok)[2].field()), "in-1");
    EXPECT_EQ((*ok)[3].field(), "er2");
    EXPECT_EQ(veltara::SuffixKey((*ok)[3].field()), "-er2");

    const std::pair<const char*, const char*> broken[] = {
        {"trans-\t越えて\tラテン語\tL:trans\tfree\n", "six columns"},
        {"tra-\t越えて\t=trans-\tL:tra\tetym\tTrans-\n", "lacks"},
        {"trans-\t越えて\tx\tL:trans\tsometimes\tTrans-\n", "free or etym"},
        {"trans\t越えて\tx\tL:trans\tfree\tTrans-\n", "trans- or -able"},
        {"trans-\t越えて\tx\ttrans\tfree\tTrans-\n", "LANG:form"},
    };
    for (const auto& [text, message] : broken) {
        // Clearing the error before each case means the message check sees only that case's text.
        error.clear();
        EXPECT_FALSE(ParseAffixTable(text, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(AffixTable, ShipsAReviewedTableOfPrefixesAndSuffixes) {
    auto bytes = veltara::ReadFileBytes(VELTARA_SOURCE_DIR "/sources/etymology_affixes.tsv");
    ASSERT_TRUE(bytes);
    std::string error;
    auto table = ParseAffixTable(*bytes, error);
    ASSERT_TRUE(table) << error;
    // The shipped table must have between 150 and 250 rows.
    EXPECT_GE(table->size(), 150u);
    EXPECT_LE(table->size(), 250u);
    std::set<std::string> forms;
    for (const AffixInfo& a : *table) {
        // insert returns false for a form already seen, which flags a duplicate row.
        EXPECT_TRUE(forms.insert(a.form).second) << a.form << " twice";
        // Its origin is named in a language the chart knows.
        EXPECT_NE(veltara::LanguageName(a.lang, true), veltara::kUnregisteredLanguage) << a.form << " " << a.lang;
        EXPECT_FALSE(a.origins.empty()) << a.form;
    }
}

}  // namespace
