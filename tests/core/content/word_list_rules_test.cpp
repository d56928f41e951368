// The rules that make the English word lists teachable: meanings in the form
// of their part of speech, American spellings and sounds, the reviewed
// override table and the review sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/content/edict_dictionary.h"
#include "core/content/english_lexicon.h"
#include "core/content/pronunciation_notation.h"
#include "core/content/word_list_files.h"
#include "core/content/word_list_review.h"
#include "core/content/word_lists.h"
#include "core/util/utf8_text.h"
#include "word_list_fixture.h"

namespace veltara::content {
namespace {

using fixture::kData;

// Real EDICT lines.
const char* kEdict =
    "感謝 [かんしゃ] /(n,vs) thanks/gratitude/(P)/\n"
    "必要 [ひつよう] /(adj-na) (1) necessary/needed/essential/indispensable/(n) (2) necessity/need/requirement/(P)/\n"
    "本当 [ほんとう] /(adj-na,n) (1) truth/reality/actuality/fact/(adj-na,n) (2) proper/right/correct/(P)/\n"
    "得る [える] /(v1,vt) (1) to get/to earn/to acquire/(P)/\n"
    "高い [たかい] /(adj-i) (1) high/tall/(P)/\n"
    "年上 [としうえ] /(adj-no,n) older/senior/(P)/\n";

TEST(EdictWordClasses, TellVerbsVerbalNounsAndAdjectives) {
    const EdictDictionary d = EdictDictionary::FromText(kEdict);
    const struct {
        const char* japanese;
        bool verb, suru, adjI, adjNa, adjNo;
    } cases[] = {
        {"感謝", false, true, false, false, false},
        {"必要", false, false, false, true, false},
        {"本当", false, false, false, true, false},
        {"得る", true, false, false, false, false},
        {"える", true, false, false, false, false},  // by its reading too
        {"高い", false, false, true, false, false},
        {"年上", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        const auto k = d.WordClasses(c.japanese);
        EXPECT_TRUE(k.known) << c.japanese;
        EXPECT_EQ(k.verb, c.verb) << c.japanese;
        EXPECT_EQ(k.suru, c.suru) << c.japanese;
        EXPECT_EQ(k.adjI, c.adjI) << c.japanese;
        EXPECT_EQ(k.adjNa, c.adjNa) << c.japanese;
        EXPECT_EQ(k.adjNo, c.adjNo) << c.japanese;
    }
    EXPECT_FALSE(d.WordClasses("犬").known);
}

TEST(EdictNegation, NotEverIsNever) {
    const EdictDictionary d = EdictDictionary::FromText(
        "決して [けっして] /(adv) (not) ever/(not) by any means/(not) in the least/(P)/\n"
        "何時でも [いつでも] /(adv) (uk) (at) any time/always/whenever/(P)/\n"
        "幸せ [しあわせ] /(adj-na,n) happiness/good fortune/luck/blessing/(P)/\n");
    EXPECT_EQ(EdictDictionary::GlossHead("(not) ever"), "never");
    EXPECT_EQ(EdictDictionary::GlossHead("(not) at all"), "not at all");
    EXPECT_EQ(d.Support("決して", "never", "adv"), EdictSupport::Primary);
    EXPECT_EQ(d.Support("決して", "ever", "adv"), EdictSupport::Contradicted);
    // A gloss made from the word is near it; "whenever" is not "never".
    EXPECT_TRUE(d.GlossNear("幸せ", "happy"));
    EXPECT_FALSE(d.GlossNear("何時でも", "never"));
    EXPECT_FALSE(d.GlossNear("犬", "happy"));
}

// Real EDICT lines for the last pass over a word's meanings.
const char* kTidyEdict =
    "いらっしゃる /(v5aru,vi) (1) (hon) to come/to go/to be (somewhere)/(P)/\n"
    "参る [まいる] /(v5r,vi) (1) (hum) (uk) to go/to come/to call/(v5r,vi) (2) to be defeated/(P)/\n"
    "行く [いく] /(v5k-s,vi) (1) to go/to move (towards)/(P)/\n"
    "父 [ちち] /(n) (hum) father/(P)/\n"
    "大臣 [おとど] /(n) (1) (hon) minister (of government)/noble/\n"
    "大臣 [だいじん] /(n) cabinet minister/(P)/\n"
    "曾て [かって] /(adv,adj-no) (1) (uk) once/before/formerly/ever/\n"
    "曾て [かつて] /(adv,adj-no) (1) (uk) once/before/formerly/ever/\n"
    "頁 [おおがい] /(n) kanji \"big shell\" radical/\n"
    "頁 [ページ] /(n,ctr) (uk) page/(P)/\n"
    "若しや [もしや] /(adv) (uk) perhaps/possibly/by some chance/\n"
    "被る [かぶる] /(v5r,vt) (1) (uk) to put on (one's head)/to wear/(P)/\n"
    "被る [こうむる] /(v5r,vt) to suffer/to receive/\n"
    "見つける [みつける] /(v1,vt) (1) to discover/to find (e.g. an error in a book)/(P)/\n"
    "見付ける [みつける] /(v1,vt) (1) to discover/to find (e.g. an error in a book)/(P)/\n"
    "買い得 [かいどく] /(n,adj-no) bargain/good buy/(P)/\n"
    "お買い得 [おかいどく] /(n,adj-no) bargain/good buy/budget/(P)/\n"
    "感じる [かんじる] /(v1) to feel/to sense/to experience/(P)/\n"
    "感ずる [かんずる] /(vz,vi) to feel/to sense/(P)/\n"
    "掃引 [そういん] /(n) sweeping/scanning/\n"
    "掃除 [そうじ] /(n,vs) cleaning/sweeping/(P)/\n"
    "鼠 [ねずみ] /(n) (1) (uk) mouse/rat/(P)/\n"
    "嫉妬深い [しっとぶかい] /(adj-i) (deeply) jealous/\n";

TEST(EdictRegister, HonorificAndHumbleVerbsAreDeferential) {
    const EdictDictionary d = EdictDictionary::FromText(kTidyEdict);
    const struct {
        const char* japanese;
        const char* english;
        bool deferential;
    } cases[] = {
        {"いらっしゃる", "go", true}, {"参る", "go", true}, {"参る", "come", true},
        {"行く", "go", false},
        {"父", "father", false},      // a humble noun is the plain word
        {"大臣", "minister", false},  // an honorific noun reading does not count
        {"参る", "visit", false},     // not glossed so at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.Deferential(c.japanese, c.english), c.deferential) << c.japanese << " " << c.english;
    // The humble noun is EDICT's everyday word for "father".
    EXPECT_EQ(d.Support("父", "father", "n"), EdictSupport::Primary);
    EXPECT_EQ(d.Support("参る", "go", "v"), EdictSupport::Listed);
}

TEST(EdictSpelling, UsualKanaAndVariantSpellings) {
    const EdictDictionary d = EdictDictionary::FromText(kTidyEdict);
    const struct {
        const char* written;
        const char* kana;
    } kana[] = {
        {"頁", "ページ"},     // the common reading, not the radical's name
        {"若しや", "もしや"},
        {"曾て", ""},         // two readings, neither common: left as written
        {"被る", "かぶる"},   // the common reading, which is usually kana
        {"見つける", ""},     // written in kanji
        {"犬", ""},           // unknown
    };
    for (const auto& c : kana) EXPECT_EQ(d.UsualKana(c.written), c.kana) << c.written;
    // The reading that translates the English word decides.
    EXPECT_EQ(d.UsualKana("被る", "wear"), "かぶる");
    EXPECT_EQ(d.UsualKana("被る", "suffer"), "");
    EXPECT_EQ(d.UsualKana("頁", "page"), "ページ");
    const struct {
        const char* a;
        const char* b;
        bool same;
    } words[] = {
        {"見つける", "見付ける", true}, {"買い得", "お買い得", true}, {"感ずる", "感じる", true},
        {"見つける", "感じる", false},  {"掃引", "掃除", false},       {"犬", "見つける", false},
    };
    for (const auto& c : words) EXPECT_EQ(d.SameWord(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_TRUE(d.IsCommon("掃除"));
    EXPECT_FALSE(d.IsCommon("掃引"));
}

TEST(TidyMeanings, KeepsOneEverydayFormOfEachMeaning) {
    const EdictDictionary d = EdictDictionary::FromText(kTidyEdict);
    using lexicon::RankedMeaning;
    auto m = [](const char* text, EdictSupport support, int common = 5) {
        return RankedMeaning{text, "", 1, common, support};
    };
    const struct {
        const char* english;
        std::vector<RankedMeaning> in;
        std::vector<std::string> out;
    } cases[] = {
        // Honorific and humble verbs go where a plain verb is given ...
        {"go", {m("行く", EdictSupport::Primary), m("いらっしゃる", EdictSupport::Listed), m("参る", EdictSupport::Listed)},
         {"行く"}},
        // ... and stay when nothing else is.
        {"go", {m("いらっしゃる", EdictSupport::Listed)}, {"いらっしゃる"}},
        // Kana where EDICT says the word is usually written so.
        {"page", {m("頁", EdictSupport::Primary)}, {"ページ"}},
        // One spelling of a word, the first; the katakana of an animal.
        {"find", {m("見つける", EdictSupport::Primary), m("見付ける", EdictSupport::Common)}, {"見つける"}},
        {"bargain", {m("買い得", EdictSupport::Listed), m("お買い得", EdictSupport::Primary)}, {"買い得"}},
        {"feel", {m("感ずる", EdictSupport::Listed), m("感じる", EdictSupport::Primary)}, {"感ずる"}},
        {"rat", {m("鼠", EdictSupport::Listed), m("ネズミ", EdictSupport::Unknown)}, {"ネズミ"}},
        // A rare word EDICT knows as something else trails no more; a rare
        // word EDICT gives for this one stays, and so does a first meaning.
        {"sweep", {m("掃除", EdictSupport::Contradicted), m("掃引", EdictSupport::Contradicted, 1)}, {"掃除"}},
        {"sweep", {m("掃引", EdictSupport::Contradicted, 1)}, {"掃引"}},
        // A katakana word EDICT does not know, after the first meaning.
        {"turkey", {m("七面鳥", EdictSupport::Unknown), m("カラクン", EdictSupport::Unknown, 1)}, {"七面鳥"}},
        {"jealous", {m("妬ましい", EdictSupport::Unknown), m("嫉妬深い", EdictSupport::Listed, 1)},
         {"妬ましい", "嫉妬深い"}},
    };
    for (const auto& c : cases) {
        auto meanings = c.in;
        lexicon::tidyMeanings(d, c.english, meanings);
        std::vector<std::string> texts;
        for (const auto& r : meanings) texts.push_back(r.text);
        EXPECT_EQ(texts, c.out) << c.english << " " << c.in.front().text;
    }
}

TEST(PhraseRules, FragmentsAndNearGlosses) {
    const struct {
        const char* phrase;
        bool fragment;
    } cases[] = {{"or something", true}, {"for someone", true}, {"take care of someone", false},
                 {"at all", false}, {"give up", false}};
    for (const auto& c : cases) EXPECT_EQ(PhraseIsFragment(c.phrase), c.fragment) << c.phrase;
    const EdictDictionary d = EdictDictionary::FromText(
        "世話 [せわ] /(n,vs) looking after/help/aid/assistance/(P)/\n"
        "暗記 [あんき] /(n,vs) memorization/learning by heart/(P)/\n"
        "手段 [しゅだん] /(n) means/way/measure/(P)/\n");
    EXPECT_TRUE(d.GlossNear("世話", "look after"));
    EXPECT_TRUE(d.GlossNear("暗記", "by heart"));
    EXPECT_FALSE(d.GlossNear("手段", "in order to"));
}

// A phrase's meaning takes the phrase's form: "take part" is 参加する, "in
// detail" 詳しく; a misspelt kanji is spelled as EDICT does.
TEST(PhraseRules, MeaningsTakeThePhrasesForm) {
    const EdictDictionary d = EdictDictionary::FromText(
        "参加 [さんか] /(n,vs) participation/joining/entry/adherence/(P)/\n"
        "加わる [くわわる] /(v5r,vi) (1) to be added to/to be appended/(v5r,vi) (2) to join in/(P)/\n"
        "詳しい [くわしい] /(adj-i) (1) detailed/full/accurate/(P)/\n"
        "善 [ぜん] /(n) good/goodness/right/virtue/(P)/\n"
        "膳 [ぜん] /(n) (1) small dining table (usu. for a single person)/\n"
        "善は急げ [ぜんはいそげ] /(exp) (proverb) move with haste (when you have no doubts)/\n");
    const struct {
        const char* meaning;
        const char* pos;
        const char* expected;
    } cases[] = {
        {"参加", "v", "参加する"},          // a noun taking する, for a verb phrase
        {"参加する", "v", "参加する"},      // already a verb: no second する
        {"加わる", "v", "加わる"},
        {"参加", "n", "参加"},              // a noun phrase keeps the noun
        {"詳しい", "adv", "詳しく"},        // an adjective, for an adverb phrase
        {"詳しい", "adj", "詳しい"},
        {"膳は急げ", "v", "善は急げ"},      // the kanji EDICT spells it with
        {"気を付けて！", "v", "気を付けて"},  // punctuation is no part of a meaning
        {"彼女がいますか。", "", "彼女がいますか"},
        {"未知の語", "v", "未知の語"},      // EDICT does not know it: as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(lexicon::phraseMeaningForm(d, c.meaning, c.pos), c.expected) << c.meaning << " " << c.pos;
}

TEST(AmericanSpelling, FollowsTheRegularPatterns) {
    const struct {
        const char* british;
        const char* american;
    } cases[] = {
        {"colour", "color"},     {"neighbour", "neighbor"}, {"humour", "humor"},       {"labours", "labors"},
        {"centre", "center"},    {"theatre", "theater"},    {"organise", "organize"},  {"realised", "realized"},
        {"organisation", "organization"}, {"travelled", "traveled"}, {"cancelling", "canceling"},
        {"grey", "gray"},        {"practise", "practice"},  {"defence", "defense"},    {"programme", "program"},
        // Too short to be a British ending, or no pattern at all.
        {"hour", ""},            {"four", ""},              {"rise", ""},              {"water", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lexicon::americanSpelling(c.british), c.american) << c.british;
}

TEST(GeneralAmerican, CountsEveryDepartureFromIt) {
    const struct {
        const char* ipa;
        const char* reference;
        int faults;
    } cases[] = {
        {"ˈbɛɾɚ", "bˈɛɾɚ", 0},
        {"ˈbɛtə", "bˈɛɾɚ", 1},       // r dropped
        {"nuː", "nˈuː", 0},
        {"njuː", "nˈuː", 1},         // yod after n
        {"ˈstjuːpɪd", "stˈuːpɪd", 1},
        {"kənˈtɪnjuː", "kəntˈɪnjuː", 0},  // unstressed, the glide stays
        {"ʌnˈjuːʒuəl", "ʌnjˈuːʒuːəl", 0},   // across a syllable break too
        {"djuːs", "djˈuːs", 1},
        {"tʃuːn", "tˈuːn", 1},         // the glide merged into the t
        {"ˈdʒuːk", "dˈuːk", 1},
        {"dʒʌdʒ", "dʒˈʌdʒ", 0},        // affricates the reference has too
        {"ˌɪndɪvɪdʒuˈæləti", "ˌɪndɪvˌɪdjuːˈælɪti", 0},  // unstressed, the affricate stays
        {"ˈkɑs.tʊm", "kˈɔstuːm", 0},
        {"kɑsˈtum", "kˈɔstuːm", 1},   // stress on the wrong syllable
        {"ˈkɒkteɪl", "kˈɑːkteɪl", 1}, // British vowel
        {"tɛl.əˌfoʊn", "tˈɛlᵻfˌoʊn", 1},  // no main stress on a longer word
        {"ˈnɛvəɹ", "", 0},
        {"ˈnɛvə", "", 0},            // without a reference a lost r cannot be told
        {"ɡəʊ", "", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralAmericanFaults(DecodeUtf8(c.ipa), DecodeUtf8(c.reference)), c.faults) << c.ipa;
}

TEST(GeneralAmerican, BestNotationPicksTheAmericanVariant) {
    const struct {
        std::vector<std::string> variants;
        const char* reference;
        const char* expected;
    } cases[] = {
        {{"ˈbɛtə", "ˈbɛtɚ"}, "bˈɛɾɚ", "b[E3!]t[E2]"},
        {{"njuː"}, "nˈuː", "n[u!][k0]"},  // only a British variant: the reference stands in
        {{"ˈbʌʔn̩"}, "bˈʌʔn̩", "b[A2!]tn"},  // the glottal t is a t
        // A stray space after the stress mark no longer loses the stress.
        {{"ˈ tɛl.əˌfoʊn"}, "tˈɛlᵻfˌoʊn", "t[E3!]l[E]f[o!2][U]n"},
        {{"kɑsˈt(j)um", "ˈkɑs.tʊm", "ˈkɒs.tjuːm"}, "kˈɔstuːm", "k[A!]st[U]m"},
        {{"mən(j)ˈʊɹ"}, "mənjˈʊɹ", "m[E]n[U!]r"},  // every source keeps the glide: it goes
        {{"pɹɪˈzjuːm"}, "pɹɪzˈuːm", "pr[I]z[u!][k0]m"},  // after z as well
    };
    for (const auto& c : cases) EXPECT_EQ(BestNotation(c.variants, c.reference), c.expected) << c.variants.front();
    EXPECT_EQ(StressBeforeSyllable("ˈ kɑːn.tɛkst"), "ˈkɑːn.tɛkst");
}

TEST(WordOverrides, ParsesRowsAndRefusesMalformedOnes) {
    std::string error;
    const auto rows = ParseWordOverrides(
        "# comment\n"
        "never\tmeanings\tadv\t決して/一度もない\tthe data leads with the opposite\r\n"
        "\n"
        "smith\tdrop\t\t\ta surname in the films\n"
        "Monday\tcore\t\t\tday of the week\n"
        "Monday\tmeanings\tn\t月曜日\ta core word may be glossed as well\n"
        "well\tmeanings\tadv\tよく/x:ええと/n:井戸\tmeanings of other parts of speech\n",
        error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ((*rows)[0].headword, "never");
    EXPECT_EQ((*rows)[0].partOfSpeech, "adv");
    EXPECT_EQ((*rows)[0].meanings, (std::vector<std::string>{"決して", "一度もない"}));
    EXPECT_EQ((*rows)[1].action, "drop");
    EXPECT_EQ((*rows)[2].headword, "Monday");
    EXPECT_EQ((*rows)[4].meanings, (std::vector<std::string>{"よく", "ええと", "井戸"}));
    EXPECT_EQ((*rows)[4].meaningPartsOfSpeech, (std::vector<std::string>{"", "x", "n"}));

    const struct {
        const char* row;
        const char* complaint;
    } bad[] = {
        {"never\tmeanings\tadv\t決して\n", "needs"},                    // no reason column
        {"never\tmeanings\tadv\t決して\t\n", "reason"},                 // an empty reason
        {"never\treplace\tadv\t決して\twhy\n", "unknown action"},
        {"never\tmeanings\tverb\t決して\twhy\n", "part of speech"},
        {"never\tmeanings\tadv\t\twhy\n", "no meanings"},
        {"smith\tdrop\t\t鍛冶屋\twhy\n", "no meanings"},
        {"a\tmeanings\tn\t一/二/三/四/五\twhy\n", "four"},
        {"ok\tmeanings\tn\t良い\tanother review\n", "reviewed on line 1"},  // two reviews of one word
        {"well\tmeanings\tadv\tよく/noun:井戸\twhy\n", "part of speech noun"},
        {"bear\tsound\t\tbɛɹ/bɛə\twhy\n", "one transcription"},
        {"bear\tsound\t\tʕa\twhy\n", "one transcription"},  // a sound the notation cannot show
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(ParseWordOverrides(std::string("ok\tdrop\t\t\tfine\n") + b.row, why)) << b.row;
        EXPECT_NE(why.find("line 2"), std::string::npos) << why;
        EXPECT_NE(why.find(b.complaint), std::string::npos) << why;
    }
}


const LearningEntry* find(const std::vector<LearningEntry>& file, const std::string& word) {
    for (const auto& e : file)
        if (e.word == word && e.number > 0) return &e;
    return nullptr;
}

// The generator on the excerpt of the real dictionaries, with a small
// override table: verbs and adjectives glossed as such, the board game "go"
// not beside the verb, a core word pulled into the basic list, a dropped word
// and replaced meanings.
TEST(WordListRules, ApplyToTheFixtureDictionaries) {
    const auto dir = std::filesystem::temp_directory_path() / ("veltara_overrides_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto table = dir / "overrides.tsv";
    {
        std::ofstream out(table);
        // A core word's meanings in a row of their own, whichever comes first.
        out << "doctor\tmeanings\tn\t医者/医師\ta test of a core word's meanings\n"
               "doctor\tcore\t\t\teveryday word\n"
               "house\tdrop\t\t\ta test of dropping\n"
               "look\tmeanings\tv\t見る/眺める\ta test of replacing\n"
               "at all\tdrop\t\t\ta test of dropping a phrase\n"
               "give up\tmeanings\t\t諦める/断念する\ta test of replacing a phrase's meanings\n";
    }
    std::string error;
    WordListPaths paths{kData / "dictd", kData / "frequencies.json", {}, kData / "edict" / "edict", table};
    const auto generated = GenerateWordLists(paths, fixture::smallSizes(), error);
    ASSERT_TRUE(generated) << error;
    const WordLists& l = generated->lists;
    std::filesystem::remove_all(dir);

    // "go" the board game takes a rank of its own, not the verb's.
    const LearningEntry* go = find(l.basic, "go");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->meanings.front(), "v行く");
    for (const auto* file : {&l.basic, &l.advanced}) EXPECT_FALSE(find(*file, "go2"));
    // The core word is in the basic list, the dropped one nowhere.
    EXPECT_TRUE(find(l.basic, "doctor"));
    for (const auto* file : {&l.basic, &l.advanced}) EXPECT_FALSE(find(*file, "house"));
    const LearningEntry* look = find(l.basic, "look");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->meanings, (std::vector<std::string>{"v見る", "v眺める"}));
    // An adjective in the adjective's form; a verbal noun as a verb.
    const LearningEntry* happy = find(l.basic, "happy") ? find(l.basic, "happy") : find(l.advanced, "happy");
    ASSERT_TRUE(happy);
    EXPECT_NE(std::find(happy->meanings.begin(), happy->meanings.end(), "a幸せな"), happy->meanings.end());
    EXPECT_EQ(std::find(happy->meanings.begin(), happy->meanings.end(), "a幸せ"), happy->meanings.end());
    const LearningEntry* doctor = find(l.basic, "doctor");
    ASSERT_TRUE(doctor);
    // The data's verb 改竄 (a noun) is neither a bare noun among verbs nor
    // kept: EDICT knows it as "falsification", and 医者 is confirmed.
    EXPECT_EQ(std::find(doctor->meanings.begin(), doctor->meanings.end(), "v改竄"), doctor->meanings.end());
    EXPECT_EQ(doctor->meanings, (std::vector<std::string>{"n医者", "n医師"}));

    // Phrases: a row drops one or gives its meanings; EDICT's check keeps
    // 沢山 for "a lot" ("a lot" is what EDICT glosses as "lot").
    const LearningEntry* giveUp = find(l.phrases, "give up");
    ASSERT_TRUE(giveUp);
    EXPECT_EQ(giveUp->meanings, (std::vector<std::string>{"諦める", "断念する"}));
    EXPECT_FALSE(find(l.phrases, "at all"));
    const LearningEntry* aLot = find(l.phrases, "a lot");
    ASSERT_TRUE(aLot);
    EXPECT_NE(std::find(aLot->meanings.begin(), aLot->meanings.end(), "沢山"), aLot->meanings.end());

    std::string bad;
    paths.overrides = kData / "no-such-table.tsv";
    EXPECT_FALSE(GenerateWordLists(paths, fixture::smallSizes(), bad));
    EXPECT_NE(bad.find("no-such-table"), std::string::npos) << bad;
}

const char* kWordFile =
    "V201\r\n"
    "1\tquick\tkw[I]k\t\ta速い\ta素早い\r\n"
    "2\tgo1\tgo[U]\t\tv行く\r\n"
    "3\tquickly\tkw[i!]kli\t\td速く\t\t\t\tquick\r\n"
    "4\tcare\tk[E3!]r\t\tn世話\tv気にかける\r\n"
    "\tcareful\tk[E3!]rf[E]l\t\ta注意深い\t\t\t\tcare\r\n";

TEST(WordListReview, SamplesReproduciblyWithLinksBothWays) {
    const auto all = SampleLearningFile(kWordFile, false, 100, 7);
    ASSERT_EQ(all.size(), 4u);  // learning words only, in file order
    EXPECT_EQ(all[0].word, "quick");
    EXPECT_EQ(all[0].meanings, (std::vector<std::string>{"速い", "素早い"}));
    EXPECT_EQ(all[0].partOfSpeech, "a");
    EXPECT_EQ(all[0].links, (std::vector<std::string>{"← quickly"}));
    EXPECT_EQ(all[2].links, (std::vector<std::string>{"→ quick"}));
    EXPECT_EQ(all[3].links, (std::vector<std::string>{"← careful"}));  // a reference-only word links too

    const auto a = SampleLearningFile(kWordFile, false, 2, 42);
    const auto b = SampleLearningFile(kWordFile, false, 2, 42);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(FormatReview(a), FormatReview(b));
    EXPECT_LT(a[0].number, a[1].number);
    bool differs = false;
    for (std::uint32_t seed = 1; seed < 20 && !differs; ++seed)
        differs = FormatReview(SampleLearningFile(kWordFile, false, 2, seed)) != FormatReview(a);
    EXPECT_TRUE(differs) << "the seed must choose the sample";

    const auto phrases = SampleLearningFile("V201\r\n1\tgive up\tあきらめる\t諦める\r\n", true, 5, 1);
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_EQ(phrases[0].meanings, (std::vector<std::string>{"あきらめる", "諦める"}));
    EXPECT_EQ(FormatReview(phrases), "1\tgive up\tあきらめる；諦める\n");
    EXPECT_EQ(FormatReview({all[0]}), "1\tquick  /kw[I]k/\t(a) 速い；素早い  ← quickly\n");

    // The Italian file has no pronunciation: every meaning shows.
    const auto italian = SampleLearningFile("V201\r\n1\tessere\tvである\tvいる\tvある\r\n", false, 5, 1, false);
    ASSERT_EQ(italian.size(), 1u);
    EXPECT_EQ(italian[0].meanings, (std::vector<std::string>{"である", "いる", "ある"}));
    EXPECT_EQ(italian[0].partOfSpeech, "v");
    EXPECT_TRUE(italian[0].pronunciation.empty());
}

}  // namespace
}  // namespace veltara::content
