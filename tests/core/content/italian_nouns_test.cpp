// Gender and plural of the Italian nouns: the mark before a noun's meaning,
// the reading of Morph-it!'s noun list with its known faults mended, and the
// reviewed tables (gender rows, the everyday core).
#include <gtest/gtest.h>

#include "core/content/italian_nouns.h"

namespace veltara::content {
namespace {

constexpr NounGender M = NounGender::Masculine, F = NounGender::Feminine, MF = NounGender::Common;

TEST(ItalianNounLabel, GivesGenderAndTheIrregularPluralByItsEnding) {
    const struct {
        const char* word;
        NounGender gender;
        const char* plural;
        bool pluralOnly;
        const char* label;
    } cases[] = {
        {"casa", F, "case", false, "〔女〕"},                  // the rule's own plural: gender only
        {"anno", M, "anni", false, "〔男〕"},
        {"fuoco", M, "fuochi", false, "〔男〕"},               // -co -> -chi is the rule
        {"figlio", M, "figli", false, "〔男〕"},               // -io -> -i
        {"camicia", F, "camicie", false, "〔女〕"},            // -cia: -cie or -ce, both by the rule
        {"arancia", F, "arance", false, "〔女〕"},
        {"fiore", M, "fiori", false, "〔男〕"},
        {"mese", M, "", false, "〔男〕"},                      // no plural known: nothing said of it
        {"mano", F, "mani", false, "〔女・複 -i〕"},            // a feminine in -o
        {"uomo", M, "uomini", false, "〔男・複 -ini〕"},
        {"amico", M, "amici", false, "〔男・複 -ci〕"},          // the c goes with the ending
        {"psicologo", M, "psicologi", false, "〔男・複 -gi〕"},
        {"problema", M, "problemi", false, "〔男・複 -i〕"},      // a masculine in -a
        {"zio", M, "zii", false, "〔男・複 -i〕"},
        {"uovo", M, "uova", false, "〔男・複 -a（女）〕"},       // a feminine plural of a masculine
        {"orecchio", M, "orecchie", false, "〔男・複 -e（女）〕"},
        {"moglie", F, "mogli", false, "〔女・複 mogli〕"},       // more changes than the last letter
        {"dio", M, "dèi", false, "〔男・複 dèi〕"},
        {"città", F, "città", false, "〔女・複同形〕"},
        {"film", M, "film", false, "〔男・複同形〕"},
        {"giornalista", MF, "giornalisti", false, "〔男女〕"},  // -i and -e are both by the rule
        {"collega", MF, "colleghi", false, "〔男女〕"},
        {"cantante", MF, "cantanti", false, "〔男女〕"},
        {"forbici", F, "", true, "〔女〕"},                     // the plural letter says the rest
    };
    for (const auto& c : cases) {
        const ItalianNoun noun{c.gender, c.plural, c.pluralOnly};
        EXPECT_EQ(ItalianNounLabel(c.word, noun), c.label) << c.word;
    }
}

TEST(ItalianNouns, ReadsMorphItAndMendsWhatItGetsWrong) {
    ItalianNouns nouns;
    std::string error;
    ASSERT_TRUE(nouns.AddMorphIt(R"({"mano": {"G": "F", "P": "mani"}, "film": {"G":"M","P":"films"},
        "sketch": {"G": "M", "P": "sketches"}, "principio": {"G": "M", "P": "principii"},
        "giornalista": {"G": "M", "P": "giornalisti"}, "vista": {"G": "F", "P": "viste"},
        "nozze": {"G": "F", "S": null, "P": "nozze"}, "strano": {"G": null, "P": null},
        "azione": {"G": "M", "P": "azioni"}})",
                                 error))
        << error;
    const struct {
        const char* word;
        NounGender gender;
        const char* plural;
        bool pluralOnly;
    } cases[] = {
        {"mano", F, "mani", false},
        {"film", M, "film", false},            // English plurals: Italian keeps the word
        {"sketch", M, "sketch", false},
        {"principio", M, "principi", false},   // the old -ii
        {"giornalista", MF, "giornalisti", false},  // an -ista person serves both sexes
        {"vista", F, "viste", false},          // a thing in -ista keeps its gender
        {"nozze", F, "nozze", true},           // no singular: a plural noun
        {"azione", F, "azioni", false},        // every -zione noun is feminine
    };
    for (const auto& c : cases) {
        const ItalianNoun* n = nouns.Find(c.word);
        ASSERT_NE(n, nullptr) << c.word;
        EXPECT_EQ(n->gender, c.gender) << c.word;
        EXPECT_EQ(n->plural, c.plural) << c.word;
        EXPECT_EQ(n->pluralOnly, c.pluralOnly) << c.word;
    }
    EXPECT_EQ(nouns.Find("strano"), nullptr);  // no gender: no noun
    EXPECT_EQ(nouns.size(), 8u);
    // A reviewed row replaces the data.
    nouns.Set("mano", {F, "mano", false});
    EXPECT_EQ(nouns.Find("mano")->plural, "mano");

    for (const char* bad : {"", "[]", R"({"mano": {"G": "F", "P": "mani"})", R"({"mano" {"G": "F"}})",
                            R"({"mano": "F"})", R"({"mano": {"G": "F",}})"}) {
        error.clear();
        ItalianNouns fresh;
        EXPECT_FALSE(fresh.AddMorphIt(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ItalianNounRows, ReadsTheReviewedTable) {
    std::string error;
    auto rows = ParseItalianNounRows(
        "# comment\nmoto1\tf\t=\tla moto\nmoto2\tm\t-\til moto\nsoldi\tm\tpl\tmoney\n"
        "collega\tmf\t-\tboth\nzio\tm\tzii\tstressed i\n",
        error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 5u);
    const struct {
        const char* word;
        NounGender gender;
        const char* plural;
        bool pluralOnly;
    } expected[] = {{"moto1", F, "moto", false},  // the split word's own spelling, not "moto1"
                    {"moto2", M, "", false},
                    {"soldi", M, "", true},
                    {"collega", MF, "", false},
                    {"zio", M, "zii", false}};
    for (size_t i = 0; i < rows->size(); ++i) {
        EXPECT_EQ((*rows)[i].word, expected[i].word);
        EXPECT_EQ((*rows)[i].noun.gender, expected[i].gender) << expected[i].word;
        EXPECT_EQ((*rows)[i].noun.plural, expected[i].plural) << expected[i].word;
        EXPECT_EQ((*rows)[i].noun.pluralOnly, expected[i].pluralOnly) << expected[i].word;
    }
    EXPECT_EQ((*rows)[2].reason, "money");
    const struct {
        const char* text;
        const char* complaint;
    } bad[] = {
        {"mano\tf\tmani\n", "line 1: needs word, gender, plural and reason"},
        {"mano\tf\t\twhy\n", "needs word, gender, plural and reason"},
        {"mano\tn\tmani\twhy\n", "gender is m, f or mf"},
        {"mano\tf\t-\twhy\nmano\tm\t-\tagain\n", "line 2: mano is reviewed twice"},
        {"citta\u0300\tf\t=\twhy\n", "combining accent"},
    };
    for (const auto& b : bad) {
        error.clear();
        EXPECT_FALSE(ParseItalianNounRows(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.complaint), std::string::npos) << b.text << ": " << error;
    }
}

TEST(ItalianCore, ReadsOneWordOrPhraseALine) {
    std::string error;
    auto core = ParseItalianCore("# numbers\nzero\n uno \n\n# courtesy\nper favore\n", error);
    ASSERT_TRUE(core) << error;
    EXPECT_EQ(*core, (std::vector<std::string>{"zero", "uno", "per favore"}));
    for (const char* bad : {"uno\nuno\n", "uno\tx一\n", "lunedi\u0300\n"}) {
        error.clear();
        EXPECT_FALSE(ParseItalianCore(bad, error)) << bad;
        EXPECT_NE(error.find("core line"), std::string::npos) << bad << ": " << error;
    }
}

}  // namespace
}  // namespace veltara::content
