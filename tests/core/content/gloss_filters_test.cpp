// Spelling variants among a word's meanings: the same word written with more
// or fewer okurigana, with the polite prefix or in katakana shows once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content/gloss_filters.h"

namespace veltara::content {
namespace {

TEST(SpellingVariants, TellSpellingsFromOtherWords) {
    // Pairs as the English-Japanese data gives them for one headword.
    const struct {
        const char* a;
        const char* b;
        bool variant;
    } cases[] = {
        {"買い取り", "買取", true},        // okurigana (purchase)
        {"締め切り", "締切り", true},      // okurigana inside (deadline)
        {"割り当てる", "割当てる", true},  // a verb's okurigana (assign)
        {"お買い得", "お買得", true},      // (bargain)
        {"襁褓", "お襁褓", true},          // the polite prefix (diaper)
        {"ごみ", "ゴミ", true},            // hiragana and katakana (rubbish)
        {"蝶々", "蝶蝶", true},            // 々 for the repeated kanji (butterfly)
        {"外付の", "外付けの", true},      // adjectives alike (external)
        {"割引", "割り引く", false},       // the noun and the verb (discount)
        {"月光", "月の光", false},         // a particle makes a phrase (moonlight)
        {"忍びの者", "忍者", false},       // (ninja)
        {"入る", "入れる", false},         // one kanji says too little
        {"服を着る", "服を着せる", false},  // to wear, to dress someone
        {"歓迎", "歓迎すべき", false},     // a longer ending is another word
        {"相応の", "相応しい", false},     // 相応の and ふさわしい
        {"晒す", "曝す", false},           // other kanji
        {"世界的な", "世界的に", false},   // adjective and adverb
        {"やさしい", "優しい", false},     // kana for kanji is left to the reading check
        {"買い物", "買い物", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSpellingVariant(c.a, c.b), c.variant) << c.a << " / " << c.b;
        EXPECT_EQ(IsSpellingVariant(c.b, c.a), c.variant) << c.b << " / " << c.a;
    }
}

TEST(SpellingVariants, PreferTheFullerSpellingUnlessClearlyRarer) {
    // The counts are how many headwords of the data give each spelling.
    const struct {
        const char* a;
        int commonA;
        const char* b;
        int commonB;
        bool preferB;
    } cases[] = {
        {"食物", 1, "食べ物", 1, true},      // fuller okurigana, as common
        {"父さん", 0, "お父さん", 3, true},  // the polite prefix
        {"腹", 3, "お腹", 3, true},
        {"爆弾", 2, "爆ぜ弾", 1, false},     // a rarer fuller spelling is a slip
        {"受け継ぐ", 0, "受継ぐ", 1, false},  // a shorter one must be clearly commoner
        {"素晴しい", 2, "素晴らしい", 9, true},
        {"酒", 5, "お酒", 2, false},
        {"わに", 1, "ワニ", 2, true},        // the same letters: the commoner
        {"ごみ", 4, "ゴミ", 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreferSpelling(c.a, c.commonA, c.b, c.commonB), c.preferB) << c.a << " / " << c.b;
}

TEST(SpellingVariants, DropKeepsOnePerGroupAtTheFirstPlace) {
    struct Meaning {
        std::string text;
        int common;
    };
    // "bargain" and "food" as the data lists them.
    std::vector<Meaning> bargain{{"買い得", 1}, {"お買い得", 1}, {"お徳用", 1}, {"お買得", 0}, {"値切る", 2}};
    std::vector<Meaning> food{{"食物", 1}, {"食品", 3}, {"食料", 2}, {"食べ物", 1}};
    const auto text = [](const Meaning& m) -> const std::string& { return m.text; };
    const auto preferred = [](const Meaning& a, const Meaning& b) {
        return PreferSpelling(a.text, a.common, b.text, b.common);
    };
    DropSpellingVariants(bargain, text, preferred);
    DropSpellingVariants(food, text, preferred);
    auto texts = [](const std::vector<Meaning>& v) {
        std::vector<std::string> out;
        for (const auto& m : v) out.push_back(m.text);
        return out;
    };
    EXPECT_EQ(texts(bargain), (std::vector<std::string>{"お買い得", "お徳用", "値切る"}));
    EXPECT_EQ(texts(food), (std::vector<std::string>{"食べ物", "食品", "食料"}));
}

}  // namespace
}  // namespace veltara::content
