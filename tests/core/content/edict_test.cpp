#include "core/content/edict_dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veltara::content {
namespace {

// Real EDICT lines (UTF-8 here; the shipped file is EUC-JP, see the fixture test below).
const char* kLines =
    "得る [える] /(v1,vt) (1) to get/to earn/to acquire/(v1,vt) (2) to understand/(P)/\n"
    "脱ぐ [ぬぐ] /(v5g,vt) to take off (clothes, shoes, etc.)/to undress/(P)/\n"
    "成る [なる] /(v5r,vi) (1) (uk) to become/to get/to grow/(P)/\n"
    "医者 [いしゃ] /(n) (medical) doctor/physician/(P)/\n"
    "目 [め] /(n) (1) eye/eyeball/(n) (2) eyesight/(P)/\n"
    "目 [もく] /(n) (1) (biol) order/(n) (2) item/\n"
    "寺 [てら] /(n) temple (Buddhist)/(P)/\n"
    "実家 [じっか] /(n) (one's parents') home/(P)/\n"
    "ミュール /(n) mule (type of shoe)/\n"
    "騾馬 [らば] /(n) (uk) mule/\n"
    "逆上せる [のぼせる] /(v1,vi) (1) (uk) to feel dizzy/(P)/\n"
    "上せる [のぼせる] /(v1,vt) (kyb:) to raise/to serve (food)/(P)/\n"
    "存じる [ぞんじる] /(v1,vt) (hum) to know/(P)/\n"
    "ナイト /(n) night/(P)/\n"
    "注文 [ちゅうもん] /(n,vs) (1) order (for an item)/(n,vs) (2) request/(P)/\n"
    "午 [うま] /(n) (1) the Horse (seventh sign of the Chinese zodiac)/(P)/\n"
    "馬 [うま] /(n) (1) horse/(P)/\n"
    "酒場 [さかば] /(n) bar/tavern/(P)/\n"
    "百 [ひゃく] /(num) 100/hundred/(P)/\n";

TEST(Edict, JudgesAMeaningByItsGlosses) {
    const EdictDictionary d = EdictDictionary::FromText(kLines);
    const struct {
        const char* japanese;
        const char* english;
        EdictSupport expected;
    } cases[] = {
        {"得る", "get", EdictSupport::Primary},         // first gloss of a common word
        {"成る", "get", EdictSupport::Common},          // a later gloss of its first sense
        {"得る", "understand", EdictSupport::Listed},   // a later sense
        {"脱ぐ", "get", EdictSupport::Contradicted},    // known, as something else
        {"医者", "doctor", EdictSupport::Primary},      // a one-word field label is no restriction
        {"寺", "temple", EdictSupport::Common},         // a note after a common word's gloss
        {"実家", "home", EdictSupport::Common},         // a note of several words narrows it
        {"ミュール", "mule", EdictSupport::Qualified},
        {"騾馬", "mule", EdictSupport::Listed},
        {"目", "order", EdictSupport::Contradicted},    // only the rare reading もく means it
        {"のぼせる", "serve", EdictSupport::Contradicted},  // a dialect sense does not count
        {"注文する", "order", EdictSupport::Common},    // the verbal noun without する
        {"犬", "dog", EdictSupport::Unknown},
        {"馬", "horse", EdictSupport::Primary},
        {"午", "horse", EdictSupport::Qualified},       // a name ("the Horse"), not the animal
        {"酒場", "bar", EdictSupport::Primary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.Support(c.japanese, c.english, ""), c.expected) << c.japanese << " / " << c.english;
    // Asked for a verb ("to bar"), a word EDICT has only as a noun is a poor
    // fit; a noun taking する ("to order": 注文) is not.
    EXPECT_EQ(d.Support("酒場", "bar", "v"), EdictSupport::Qualified);
    EXPECT_EQ(d.Support("注文", "order", "v"), EdictSupport::Common);
}

TEST(Edict, OffersEverydayWordsGlossedExactlyAsTheEnglishWord) {
    const EdictDictionary d = EdictDictionary::FromText(kLines);
    EXPECT_EQ(d.CommonWordsFor("doctor", "n"), std::vector<std::string>{"医者"});
    EXPECT_TRUE(d.CommonWordsFor("doctor", "v").empty());  // part of speech must fit
    EXPECT_EQ(d.CommonWordsFor("get", "v"), std::vector<std::string>{"得る"});
    EXPECT_TRUE(d.CommonWordsFor("know", "v").empty());    // humble 存じる
    EXPECT_TRUE(d.CommonWordsFor("order", "v").empty());   // 注文 is a noun taking する
    EXPECT_EQ(d.CommonWordsFor("order", "n"), std::vector<std::string>{"注文"});
    EXPECT_TRUE(d.CommonWordsFor("night", "n").empty());   // a loanword teaches nothing
    EXPECT_TRUE(d.CommonWordsFor("home", "n").empty());    // narrowed by a note
    EXPECT_EQ(d.CommonWordsFor("horse", "n"), std::vector<std::string>{"馬"});  // not the zodiac sign
    EXPECT_EQ(d.CommonWordsFor("hundred", "n"), std::vector<std::string>{"百"});  // after the figures
    EXPECT_EQ(d.Support("百", "hundred", "n"), EdictSupport::Primary);
    EXPECT_TRUE(d.IsReadingOf("える", "得る"));
    EXPECT_FALSE(d.IsReadingOf("なる", "得る"));
}

TEST(Edict, GlossHeadDropsNotesAndLeadingWords) {
    bool qualified = true;
    EXPECT_EQ(EdictDictionary::GlossHead("to take off (clothes)", &qualified), "take off");
    EXPECT_TRUE(qualified);
    EXPECT_EQ(EdictDictionary::GlossHead("(medical) Doctor", &qualified), "doctor");
    EXPECT_FALSE(qualified);
    EXPECT_EQ(EdictDictionary::GlossHead("a  (very) big   house"), "big house");
    EXPECT_EQ(EdictDictionary::GlossHead("((("), "");
    EXPECT_EQ(EdictDictionary::GlossHead(")) to"), "to");
}

TEST(Edict, ReadsTheEucJpFileAndSurvivesDamagedLines) {
    std::string error;
    auto d = EdictDictionary::Load(VELTARA_TEST_DATA_DIR "/content/edict/edict", error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->Support("見る", "see", "v"), EdictSupport::Primary);
    EXPECT_FALSE(EdictDictionary::Load(VELTARA_TEST_DATA_DIR "/content/edict/missing", error));
    const EdictDictionary junk = EdictDictionary::FromText(
        "no slash here\n [x] /\n語 [ /(n) word/\n(/)/(\n語 /(n) (1/(P)/(P)\n語 /(n,vs/word/\n");
    EXPECT_EQ(junk.Support("語", "word", ""), EdictSupport::Listed);
}

}  // namespace
}  // namespace veltara::content
