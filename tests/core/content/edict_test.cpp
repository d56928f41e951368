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

// Real EDICT lines for the phrase checks: a proverb, kanji read alike, one-kana
// readings that counters and suffixes share, and terms with field labels.
const char* kPhraseLines =
    "善 [ぜん] /(n) good/goodness/right/virtue/(P)/\n"
    "膳 [ぜん] /(n) (1) small dining table (usu. for a single person)/serving tray (with legs)/\n"
    "善は急げ [ぜんはいそげ] /(exp) (proverb) move with haste (when you have no doubts)/\n"
    "日 [か] /(n-suf) (1) day of month/(ctr) (2) counter for days/\n"
    "日 [ひ] /(n-adv,n-t) (1) day/days/(n-adv,n-t) (2) sun/sunshine/sunlight/(P)/\n"
    "下 [か] /(suf,adj-no) under (being in said condition or environment)/\n"
    "下 [した] /(n) (1) below/down/under/younger (e.g. daughter)/\n"
    "下の下 [げのげ] /(exp) the lowest (of its kind)/the poorest/\n"
    "開集合 [かいしゅうごう] /(n) (math) open set/\n"
    "一人称 [いちにんしょう] /(n) (ling) first person/\n"
    "実数 [じっすう] /(n,adj-no) real number/(P)/\n"
    "前線 [ぜんせん] /(n) (1) (weather) front/(n,adj-no) (2) (mil) front line/forward area/action zone/(P)/\n"
    "手コキ [てコキ] /(n) (sl) (vulg) hand job/\n"
    "婆 [ばばあ] /(n) (1) (uk) old woman/(n) (2) (derog) (uk) hag/bitch/\n"
    "くたばる /(v5r,vi) (1) (derog) to kick the bucket/to drop dead/to die/to croak/\n";

TEST(Edict, SpellsAMisspeltKanjiAsTheWordReadAlike) {
    const EdictDictionary d = EdictDictionary::FromText(kPhraseLines);
    const struct {
        const char* japanese;
        const char* expected;
    } cases[] = {
        {"膳は急げ", "善は急げ"},  // 膳 and 善 are both ぜん
        {"善は急げ", ""},          // known as it stands
        {"日の下", ""},            // 日 and 下 share only the one-kana か
        {"膳は", ""},              // too short to judge
        {"膳を急ぐ", ""},          // no word EDICT knows by a swap
    };
    for (const auto& c : cases) EXPECT_EQ(d.HomophoneSpelling(c.japanese), c.expected) << c.japanese;
}

TEST(Edict, KnowsTheWordsThatAreOnlyVulgar) {
    const EdictDictionary d = EdictDictionary::FromText(kPhraseLines);
    const struct {
        const char* japanese;
        bool vulgar;
    } cases[] = {
        {"手コキ", true},
        {"てコキ", true},     // by its reading too
        {"ばばあ", false},    // rude in one sense, plain "old woman" in another
        {"くたばる", false},  // derogatory, not vulgar
        {"善", false},
        {"未知語", false},
    };
    for (const auto& c : cases) EXPECT_EQ(d.VulgarOnly(c.japanese), c.vulgar) << c.japanese;
}

TEST(Edict, TellsATermOfTheSciencesFromAnEverydayWord) {
    const EdictDictionary d = EdictDictionary::FromText(kPhraseLines);
    const struct {
        const char* japanese;
        const char* english;
        bool science;
    } cases[] = {
        {"開集合", "open set", true},
        {"一人称", "first person", false},  // grammar a learner meets
        {"実数", "real number", false},     // no label
        {"前線", "front line", false},      // a military label on a common word
        {"開集合", "open", false},          // not glossed so
        {"未知語", "open set", false},      // unknown to EDICT
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.ScienceTermOnly(c.japanese, c.english), c.science) << c.japanese << " " << c.english;
}

}  // namespace
}  // namespace veltara::content
