// Related-word links on an excerpt of the real dictionaries: the FreeDict
// English-Japanese entries and the GCIDE articles of the words below, and
// their counts in the spoken-English frequency list.
#include "core/content/word_derivations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/content/english_lexicon.h"
#include "core/content/word_lists.h"
#include "word_list_fixture.h"

namespace veltara::content {
namespace {

// GCIDE's excerpt sits beside the generator fixture's FreeDict files (which
// it also serves); the English-Japanese entries of these words beside it here.
DictdDictionary load(const std::filesystem::path& folder, const std::string& name) {
    std::string error;
    auto dict = DictdDictionary::Load((folder / (name + ".index")).string(), (folder / (name + ".dict.dz")).string(),
                                      error);
    EXPECT_TRUE(dict) << error;
    return dict ? std::move(*dict) : DictdDictionary{};
}

// SUBTLEX counts of the fixture's words.
std::vector<WordCount> frequencies() {
    std::vector<WordCount> f{
        {"care", 24748},   {"run", 17878},    {"happy", 16993},  {"able", 8155},     {"running", 8054},
        {"write", 6467},   {"careful", 5550}, {"quick", 5542},   {"pass", 5514},     {"report", 5508},
        {"record", 4365},  {"lead", 4246},    {"quickly", 2881}, {"decision", 2808}, {"decide", 2571},
        {"form", 2180},    {"leader", 1589},  {"happiness", 1249}, {"tail", 1219},   {"writer", 1200},
        {"ability", 980},  {"former", 932},   {"unhappy", 843},  {"port", 741},      {"organ", 370},
        {"cord", 358},     {"organize", 220}, {"tailor", 213},   {"mineral", 132},   {"passive", 111},
        {"miner", 74},     {"legal", 1821},   {"illegal", 1199}};
    return f;
}

struct Fixture {
    DictdDictionary engJpn = load(fixture::kData / "derivations", "freedict-eng-jpn");
    DictdDictionary gcideDict = load(fixture::kData / "dictd", "gcide");
    GcideDerivations gcide{gcideDict};
    lexicon::EnglishLexicon en{engJpn, frequencies(), {}, nullptr, &gcide};
};

const Fixture& data() {
    static const Fixture f;
    return f;
}

TEST(RelatedWordLinks, ConfirmedDerivationsLinkToTheirBase) {
    const struct {
        const char* word;
        const char* base;
    } cases[] = {
        {"quickly", "quick"},     // -ly adverb, "Quick"ly": syllables break at the join
        {"happiness", "happy"},   // y -> i; "[From {Happy}.]"
        {"illegal", "legal"},     // prefix; "[Pref. il- not + legal]"
        {"careful", "care"},      // "Full of care"
        {"writer", "write"},      // dropped e; "One who writes"
        {"leader", "lead"},       // "One who, or that which, leads"
        {"decision", "decide"},   // -sion from -de; "See {Decide}", 決定
        {"ability", "able"},      // -ility from -le
        {"running", "run"},       // doubled consonant; "p. pr. & vb. n. {Running}" in "Run"
    };
    for (const auto& c : cases) {
        AffixCandidate how;
        EXPECT_EQ(data().en.derivationBase(c.word, &how), c.base) << c.word;
    }
}

TEST(RelatedWordLinks, CoincidencesOfSpellingDoNotLink) {
    const struct {
        const char* word;
        const char* coincidence;
    } cases[] = {
        {"record", "cord"},      // French and Latin re-: "re- + cor, cordis"
        {"report", "port"},      // "See {Port}" is a cousin, not the base
        {"passive", "pass"},     // "Pas"sive" breaks inside "pass"
        {"former", "form"},      // the adjective "For"mer", not "Form"er", one who forms
        {"tailor", "tail"},      // "Tai"lor"; 仕立て屋 has nothing of 尾
        {"mineral", "miner"},    // 鉱 alone, and "Min"er*al" breaks before a vowel
    };
    for (const auto& c : cases) EXPECT_NE(data().en.derivationBase(c.word), c.coincidence) << c.word;
}

TEST(RelatedWordLinks, AffixReadingsUndoTheSpellingChanges) {
    auto bases = [](const char* word) {
        std::vector<std::string> out;
        for (const auto& c : AffixCandidates(word)) out.push_back(c.base);
        return out;
    };
    const struct {
        const char* word;
        const char* base;
    } cases[] = {
        {"happily", "happy"},        {"writer", "write"},      {"running", "run"},
        {"decision", "decide"},      {"ability", "able"},      {"simply", "simple"},
        {"application", "apply"},    {"production", "produce"}, {"description", "describe"},
        {"recognition", "recognize"}, {"unhappy", "happy"},     {"truth", "true"},
        {"waitress", "waiter"},      {"political", "politics"}, {"religious", "religion"},
    };
    for (const auto& c : cases) {
        const auto b = bases(c.word);
        EXPECT_NE(std::find(b.begin(), b.end(), c.base), b.end()) << c.word << " -> " << c.base;
    }
    // A base is never the word itself nor shorter than three letters.
    for (const auto& c : AffixCandidates("busy")) EXPECT_GE(c.base.size(), 3u);
    EXPECT_TRUE(AffixCandidates("cat").empty());
    // The learned form comes before the plain one: produce before product.
    const auto production = bases("production");
    EXPECT_LT(std::find(production.begin(), production.end(), "produce"),
              std::find(production.begin(), production.end(), "product"));
}

TEST(RelatedWordLinks, GcideFindingsOfRealArticles) {
    auto finding = [](const char* word, const char* base, const char* pos) {
        for (const auto& c : AffixCandidates(word))
            if (c.base == base) return data().gcide.examine(word, c, pos);
        ADD_FAILURE() << "no reading of " << word << " as " << base;
        return DerivationFinding{};
    };
    const DerivationFinding happiness = finding("happiness", "happy", "n");
    EXPECT_TRUE(happiness.named);
    EXPECT_TRUE(happiness.exactFit);
    const DerivationFinding writer = finding("writer", "write", "n");
    EXPECT_TRUE(writer.defined);
    EXPECT_TRUE(writer.agentive);
    EXPECT_TRUE(writer.exactFit);
    const DerivationFinding unhappy = finding("unhappy", "happy", "adj");
    EXPECT_TRUE(unhappy.defined);
    EXPECT_TRUE(unhappy.negated);
    EXPECT_TRUE(finding("running", "run", "n").inflection);  // listed among the verb's forms
    EXPECT_TRUE(finding("decision", "decide", "n").seeAlso);
    // "Pas"sive" and "Tai"lor": no break at the join.
    const DerivationFinding passive = finding("passive", "pass", "adj");
    EXPECT_FALSE(passive.exactFit);
    EXPECT_FALSE(passive.looseFit);
    EXPECT_FALSE(finding("tailor", "tail", "n").exactFit);
    // The adjective's article decides, not "Form"er", one who forms.
    const DerivationFinding former = finding("former", "form", "adj");
    EXPECT_FALSE(former.exactFit);
    EXPECT_FALSE(former.defined);
    // "re- + cor, cordis": Latin, not the English "cord".
    const DerivationFinding record = finding("record", "cord", "n");
    EXPECT_FALSE(record.named);
    EXPECT_FALSE(record.defined);
}

TEST(RelatedWordLinks, MeaningsShareASenseNotALoanwordsLetters) {
    const struct {
        std::set<std::string> a, b;
        SenseShare expected;
    } cases[] = {
        {{"決定"}, {"決定する", "決める"}, SenseShare::Word},
        {{"幸せ", "幸福"}, {"幸せな"}, SenseShare::Word},
        {{"鉱物"}, {"鉱夫"}, SenseShare::Kanji},
        {{"レコード", "記録"}, {"コード", "紐"}, SenseShare::None},
        {{"受動的な"}, {"合格する"}, SenseShare::None},
        {{"おかしい"}, {"おかしな"}, SenseShare::Word},
    };
    for (const auto& c : cases) EXPECT_EQ(MeaningsShareSense(c.a, c.b), c.expected) << *c.a.begin();
}

TEST(RelatedWordLinks, UnlinkRowsAreReadAndChecked) {
    std::string error;
    auto rows = ParseWordOverrides("organize\tunlink\t\t\t組織する is not made from organ\n", error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().action, "unlink");
    EXPECT_FALSE(ParseWordOverrides("organize\tunlink\t\t組織\twhy\n", error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    // A word's link is reviewed apart from its meanings, but once.
    EXPECT_TRUE(ParseWordOverrides("organize\tmeanings\tv\t整理する\twhy\norganize\tunlink\t\t\twhy\n", error))
        << error;
    EXPECT_FALSE(ParseWordOverrides("organize\tunlink\t\t\twhy\norganize\tunlink\t\t\twhy again\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace veltara::content
