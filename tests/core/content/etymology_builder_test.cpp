#include "core/content/etymology_builder.h"

#include <gtest/gtest.h>

#include <map>

#include "core/content/gcide_etymology.h"
#include "core/util/text_file.h"

namespace {

using namespace veltara::content;

const std::filesystem::path kData = VELTARA_TEST_DATA_DIR "/content/etymology";
const std::filesystem::path kAffixTable = VELTARA_SOURCE_DIR "/sources/etymology_affixes.tsv";

// Real GCIDE articles (transport, happiness, happy, hap, prediction, predict,
// bank, dot, fun, funny, unhappy, careful, carefully), a few EDICT lines and
// the shipped affix table.
struct Fixture {
    DictdDictionary gcide;
    EdictDictionary edict;
    std::vector<AffixInfo> affixes;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        std::string error;
        auto gcide = DictdDictionary::Load((kData / "gcide.index").string(), (kData / "gcide.dict").string(), error);
        EXPECT_TRUE(gcide) << error;
        auto edict = EdictDictionary::Load((kData / "edict").string(), error);
        EXPECT_TRUE(edict) << error;
        auto table = veltara::ReadFileBytes(kAffixTable);
        EXPECT_TRUE(table);
        auto affixes = ParseAffixTable(table.value_or(""), error);
        EXPECT_TRUE(affixes) << error;
        return Fixture{std::move(*gcide), std::move(*edict), std::move(*affixes)};
    }();
    return f;
}

EtymologyWord word(std::string headword, char pos, std::vector<std::string> meanings) {
    return EtymologyWord{std::move(headword), std::move(meanings), pos};
}

struct Built {
    EtymologyBuild build;
    std::map<std::string, EtymologyEntry> byHeadword;
};

const Built& built() {
    static const Built b = [] {
        const Fixture& f = fixture();
        EtymologySources s;
        s.gcide = &f.gcide;
        s.edict = &f.edict;
        s.affixes = f.affixes;
        s.words = {word("transport", 'v', {"輸送する", "運ぶ"}), word("happiness", 'n', {"幸福"}),
                   word("happy", 'a', {"幸せ"}),              word("prediction", 'n', {"予言"}),
                   word("predict", 'v', {"予言する"}),         word("bank1", 'n', {"銀行"}),
                   word("bank2", 'n', {"土手", "岸"}),         word("dot", 'n', {"点"}),
                   word("funny", 'a', {"面白い"}),             word("fun", 'n', {"楽しみ"}),
                   word("unhappy", 'a', {"不幸な"}),           word("carefully", 'd', {"慎重に"})};
        Built out{BuildEtymology(s), {}};
        for (const EtymologyEntry& e : out.build.tables.entries) out.byHeadword[e.headword] = e;
        return out;
    }();
    return b;
}

const EtymologyEntry* entry(const std::string& headword) {
    auto it = built().byHeadword.find(headword);
    return it == built().byHeadword.end() ? nullptr : &it->second;
}

// The node of the root tree with this key, and the family it is in.
struct Found {
    const RootFamily* family = nullptr;
    const RootNode* node = nullptr;
};
Found findRoot(const std::string& lang, const std::string& form) {
    for (const RootFamily& f : built().build.tables.families) {
        if (f.head.lang == lang && f.head.form == form) return {&f, &f.head};
        for (const RootMember& m : f.members)
            if (m.node.lang == lang && m.node.form == form) return {&f, &m.node};
    }
    return {};
}

// The entries a reader of GCIDE would write for these words (reviewed by
// hand against the articles in the fixture).
struct ExpectedEntry {
    const char* headword;
    const char* parent1;
    const char* prefix;
    const char* prefixGloss;
    const char* suffix;
    const char* suffixGloss;
    const char* rootLang;
    const char* rootForm;
    const char* rootGloss;
    const char* rootParentGloss;
};

TEST(EtymologyGenerator, WritesTheReviewedEntriesOfRealArticles) {
    const ExpectedEntry rows[] = {
        // [F. transporter, L. transportare; trans across + portare to carry. See {Port}]
        {"transport", "", "trans", "越えて・横切って", "", "", "L", "transportare", "", "to carry"},
        // [From {Happy}.]
        {"happiness", "happy", "", "", "ness", "～であること", "", "", "", ""},
        // [From {Hap} chance.]: an adjective, so -y "full of"
        {"happy", "hap", "", "", "y1", "～の多い・～の性質の", "", "", "", ""},
        // [L. praedictio: cf. F. prédiction.] and praedictus of predict share their stem
        {"prediction", "predict", "", "", "ion", "～すること・～した状態", "L", "praedictio", "", ""},
        // [L. praedictus, p. p. of praedicere to predict; prae before + dicere to say, tell.]
        {"predict", "", "pre", "前に・前もって", "", "", "L", "praedicere", "to predict", "to say"},
        // 銀行: [F. banque, It. banca, orig. bench, table, counter, of German origin ...]
        {"bank1", "", "", "", "", "", "It", "banca", "bench", ""},
        // 土手: [OE. banke; akin to E. bench ...]; Webster's OE. is Middle English
        {"bank2", "", "", "", "", "", "ME", "banke", "", ""},
        // no etymology bracket: un- and an English word
        {"unhappy", "happy", "un1", "～でない", "", "", "", "", "", ""},
        // [Cf. Prov. E. fun to cheat ...] says nothing; funny is fun + -y
        {"funny", "fun", "", "", "y1", "～の多い・～の性質の", "", "", "", ""},
        // an adverb made of careful
        {"carefully", "careful", "", "", "ly1", "～のように", "", "", "", ""},
    };
    for (const ExpectedEntry& r : rows) {
        SCOPED_TRACE(r.headword);
        const EtymologyEntry* e = entry(r.headword);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parent1, r.parent1);
        EXPECT_EQ(e->parent2, "");
        EXPECT_EQ(e->prefix, r.prefix);
        EXPECT_EQ(e->prefixGloss, r.prefixGloss);
        EXPECT_EQ(e->suffix, r.suffix);
        EXPECT_EQ(e->suffixGloss, r.suffixGloss);
        EXPECT_EQ(e->rootLang, r.rootLang);
        EXPECT_EQ(e->rootForm, r.rootForm);
        EXPECT_EQ(e->rootGloss, r.rootGloss);
        EXPECT_EQ(e->rootParentGloss, r.rootParentGloss);
        EXPECT_EQ(e->layoutType, "");
    }
}

TEST(EtymologyGenerator, KeepsTheLearningFilesWordsAndMeanings) {
    const EtymologyEntry* transport = entry("transport");
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->wordMeanings, (std::vector<std::string>{"輸送する", "運ぶ"}));
    EXPECT_EQ(transport->note, "ラテン語 transportare → フランス語 transporter");
    // Homographs keep the learning file's digits, each with its own sense.
    ASSERT_NE(entry("bank1"), nullptr);
    ASSERT_NE(entry("bank2"), nullptr);
    EXPECT_EQ(entry("bank1")->wordMeanings, (std::vector<std::string>{"銀行"}));
}

TEST(EtymologyGenerator, BuildsRootFamiliesWithJapaneseGlosses) {
    // portare heads the family of transportare: the chart shows both.
    const Found portare = findRoot("L", "portare");
    ASSERT_NE(portare.node, nullptr);
    EXPECT_EQ(portare.node, &portare.family->head);
    EXPECT_EQ(portare.node->gloss, "運ぶ");  // "to carry" through EDICT
    const Found transportare = findRoot("L", "transportare");
    ASSERT_NE(transportare.node, nullptr);
    EXPECT_EQ(transportare.family, portare.family);
    EXPECT_NE(transportare.node, &portare.family->head);
    EXPECT_EQ(transportare.node->gloss, "輸送する・運ぶ");  // the word's own older form: its meanings

    const Found dicere = findRoot("L", "dicere");
    ASSERT_NE(dicere.node, nullptr);
    EXPECT_EQ(dicere.node->gloss, "言う");
    EXPECT_EQ(findRoot("L", "praedicere").family, dicere.family);
    // "bench" has no common Japanese word in the fixture: the English gloss stays.
    const Found banca = findRoot("It", "banca");
    ASSERT_NE(banca.node, nullptr);
    EXPECT_EQ(banca.node->gloss, "bench");
    // Every root an entry names is in the tree.
    for (const EtymologyEntry& e : built().build.tables.entries) {
        if (!e.rootLang.empty()) {
            EXPECT_NE(findRoot(e.rootLang, e.rootForm).node, nullptr) << e.headword;
        }
        if (!e.root2Lang.empty()) {
            EXPECT_NE(findRoot(e.root2Lang, e.root2Form).node, nullptr) << e.headword;
        }
    }
}

TEST(EtymologyGenerator, GivesParentsEntriesAndWordsWithoutEtymologyNone) {
    // dot (a point): [Cf. AS. dott small spot; of uncertain origin.] says
    // nothing, and dot (a dowry) is another word: no entry.
    EXPECT_EQ(entry("dot"), nullptr);
    // hap is no learning word, but happy's chart draws it.
    const EtymologyEntry* hap = entry("hap");
    ASSERT_NE(hap, nullptr);
    EXPECT_EQ(hap->rootLang, "ON");
    EXPECT_EQ(hap->rootForm, "happ");
    // fun has no etymology of its own: an entry with its meanings only, so
    // that funny's chart can draw its parent.
    const EtymologyEntry* fun = entry("fun");
    ASSERT_NE(fun, nullptr);
    EXPECT_EQ(fun->wordMeanings, (std::vector<std::string>{"楽しみ"}));
    EXPECT_EQ(fun->rootLang, "");
    EXPECT_EQ(fun->parent1, "");
    // Every parent named has an entry.
    for (const EtymologyEntry& e : built().build.tables.entries)
        for (const std::string& p : {e.parent1, e.parent2})
            if (!p.empty()) {
                EXPECT_NE(entry(p), nullptr) << e.headword << " -> " << p;
            }
    // Learning words with a root or a parent: all but dot and fun.
    EXPECT_EQ(built().build.learningWords, 12);
    EXPECT_EQ(built().build.learningWordsWithEntry, 10);
}

}  // namespace
