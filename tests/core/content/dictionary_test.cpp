/*
 * Tests the content readers that feed word data into the trainer. They cover dictd index numbers
 * and article lookup, parsing of a dictionary article into header and senses, cleaning of Japanese
 * and English glosses, and ranking from a JSON word-frequency list. Each test builds its input
 * inline, except the dictd fixture test, which reads a compressed file from the test data
 * directory.
 */
#include <gtest/gtest.h>

#include "core/content/dictd_dictionary.h"
#include "core/content/dictionary_article.h"
#include "core/content/gloss_cleaning.h"
#include "core/content/word_frequency.h"

namespace veltara::content {
namespace {

TEST(DictdDictionary, DecodesBase64NumbersAndRejectsJunk) {
    EXPECT_EQ(DecodeDictdNumber("A"), 0u);
    // Digits are read most significant first, with B worth 1 and w worth 48, so "Bw" is 1 × 64 +
    // 48 = 112.
    EXPECT_EQ(DecodeDictdNumber("Bw"), 1 * 64 + 48u);
    EXPECT_EQ(DecodeDictdNumber("GtfP"), 6 * 64 * 64 * 64 + 45 * 64 * 64 + 31 * 64 + 15u);
    // An empty string has no digits, so it decodes to no value rather than to zero.
    EXPECT_FALSE(DecodeDictdNumber("").has_value());
    EXPECT_FALSE(DecodeDictdNumber("A-B").has_value());
    EXPECT_FALSE(DecodeDictdNumber("//////////////").has_value());  // overflows
}

TEST(DictdDictionary, LooksUpArticlesAndNeverReadsPastTheBody) {
    std::string error;
    // Each index line is word, offset and length, all in dictd digits. With A worth 0, E is worth
    // 4, so dog reads bytes 4 to 8 of the 8-byte body "cat\ndog\n".
    auto dict = DictdDictionary::FromText("cat\tA\tE\ndog\tE\tE\nlong\tA\t/w\n", "cat\ndog\n", error);
    ASSERT_TRUE(dict) << error;
    ASSERT_EQ(dict->lookup("dog").size(), 1u);
    EXPECT_EQ(dict->lookup("dog")[0], "dog\n");
    // The word is still found, but its article comes back empty instead of reading beyond the
    // body.
    EXPECT_TRUE(dict->lookup("long")[0].empty());  // points outside the body
    // An index line with only two fields makes the whole load fail.
    EXPECT_FALSE(DictdDictionary::FromText("cat\tA\n", "", error).has_value());
    // A character outside the digit alphabet in a field also fails the load.
    EXPECT_FALSE(DictdDictionary::FromText("cat\tA\t!\n", "", error).has_value());
}

TEST(DictdDictionary, ReadsTheCompressedFixture) {
    std::string error;
    const std::string dir = VELTARA_TEST_DATA_DIR "/content/dictd/";
    auto dict = DictdDictionary::Load(dir + "freedict-eng-jpn.index", dir + "freedict-eng-jpn.dict.dz", error);
    ASSERT_TRUE(dict) << error;
    auto happy = dict->lookup("happy");
    ASSERT_EQ(happy.size(), 1u);
    // The body is read from the .dz form, and the article starts with its headword.
    EXPECT_EQ(happy[0].substr(0, 6), "happy ");
    EXPECT_FALSE(DictdDictionary::Load(dir + "missing.index", dir + "missing.dict", error).has_value());
}

TEST(DictionaryArticle, ParsesHeaderSensesAndMergedDefinitions) {
    const auto a = ParseDictionaryArticle(
        "bank //bæŋk// /[beɪŋk]/ <n>\n1. 貯金箱\ndevice used to store coins\n"
        "2. 銀行, バンク 2.\ninstitution\n 3.\nbranch office\n3. 岸, バンク\nedge of river\n");
    EXPECT_EQ(a.headword, "bank");
    EXPECT_EQ(a.partOfSpeech, "n");
    EXPECT_EQ(a.broadIpa, (std::vector<std::string>{"bæŋk"}));  // the narrow form is left out
    // The indented " 3." line continues sense 2, so only the unindented "3." opens the third
    // sense.
    ASSERT_EQ(a.senses.size(), 3u);
    EXPECT_EQ(a.senses[1].translations, (std::vector<std::string>{"銀行", "バンク"}));
    EXPECT_EQ(a.senses[1].definition, "institution");
    EXPECT_EQ(a.senses[1].definitions, 2);  // "institution" and "branch office"
    EXPECT_EQ(a.senses[0].definitions, 1);
    EXPECT_EQ(a.senses[2].translations, (std::vector<std::string>{"岸", "バンク"}));

    // With no numbered lines, the whole body is one sense, and its translation line is split at
    // the comma.
    const auto single = ParseDictionaryArticle("a few //ə ˈfjuː// <determiner>\n数個, 幾つか\nsmall number\n");
    EXPECT_EQ(single.headword, "a few");
    ASSERT_EQ(single.senses.size(), 1u);
    EXPECT_EQ(single.senses[0].translations.size(), 2u);

    // A blank translation line must not turn the definition into a translation.
    const auto blank = ParseDictionaryArticle("ee /ˈiː/ <suffix>\n \nforming words meaning a person\n");
    ASSERT_EQ(blank.senses.size(), 1u);
    EXPECT_TRUE(blank.senses[0].translations.empty());

    // Empty input gives an empty article instead of failing.
    EXPECT_TRUE(ParseDictionaryArticle("").headword.empty());
    // An unclosed pronunciation still leaves the headword before it.
    EXPECT_EQ(ParseDictionaryArticle("odd //unterminated").headword, "odd");
}

TEST(GlossCleaning, KeepsUsableMeaningsAndDropsJunk) {
    const struct {
        const char* in;
        const char* out;  // nullptr: dropped
    } cases[] = {
        {"幸せ", "幸せ"},
        {" 犬 ", "犬"},
        {"日本語 (にほんご)", "日本語"},
        {"Tシャツ", "Tシャツ"},
        {"ゃん", nullptr},          // cut from ちゃん
        {"ーガー", nullptr},        // cut from バーガー
        {"adj.1 + れば", nullptr},
        {"IT", nullptr},
        {"a｜b", nullptr},          // would open a parenthesis when shown
        {"a：b", nullptr},
        {"...たい", nullptr},
        {"だ", nullptr},
        {"ね", nullptr},            // a lone kana
        {"犬", "犬"},               // a lone kanji is a word
        {"犬 (動物)", nullptr},     // a note, not a reading
        {"とても長い説明の訳語はこのように使えない", nullptr},
        {"", nullptr},
    };
    // Each row with an output must be kept and trimmed to exactly that text. A null output must be
    // rejected.
    for (const auto& c : cases) {
        auto g = CleanJapaneseGloss(c.in);
        if (c.out) {
            ASSERT_TRUE(g.has_value()) << c.in;
            EXPECT_EQ(*g, c.out);
        } else {
            // The rejected case prints what the cleaner wrongly returned, to help diagnosis.
            EXPECT_FALSE(g.has_value()) << c.in << " -> " << g.value_or("");
        }
    }
    // A parenthesised register label at the start, alone or in a list, marks a definition as
    // marginal.
    EXPECT_TRUE(IsMarginalDefinition("(archaic) used to form the perfect"));
    EXPECT_TRUE(IsMarginalDefinition("(vulgar, slang) ..."));
    // "rare" as an ordinary word is not a label.
    EXPECT_FALSE(IsMarginalDefinition("rare steak"));
    // A "slang:" prefix counts as a label, but a field name such as "politics:" does not.
    EXPECT_TRUE(IsMarginalDefinition("slang: amazing"));
    EXPECT_FALSE(IsMarginalDefinition("politics: conservative"));
    // A colon late in the text is not a leading label.
    EXPECT_FALSE(IsMarginalDefinition("a word meaning something rare: usually"));
    // A leading "to" is dropped, and a gloss of several words gives no single word.
    EXPECT_EQ(EnglishGlossWord("to go"), "go");
    EXPECT_FALSE(EnglishGlossWord("good morning").has_value());
}

TEST(WordFrequency, ParsesTheListAndRanksByLowerCase) {
    std::string error;
    auto list = ParseWordFrequencies(
        R"([{"word": "you", "count": 10}, {"word": "What", "count": 7}, {"word": "caf\u00e9", "count": 3}, {"word": "what", "count": 1}])",
        error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[2].word, "café");
    FrequencyRanks ranks(*list);
    // "What" at index 1 and "what" at index 3 share a key, and the lower index, 1, wins.
    EXPECT_EQ(ranks.rank("what"), 1u);  // the better of its two spellings
    EXPECT_EQ(ranks.rank("YOU"), 0u);
    EXPECT_FALSE(ranks.rank("cat").has_value());
    // The two spellings of what merge, so four list items give three ranked words.
    EXPECT_EQ(ranks.ordered().size(), 3u);
    // The test expects a word to count as capitalized when its most frequent spelling is
    // capitalized.
    EXPECT_TRUE(ranks.capitalized("what"));  // its most frequent spelling is "What"
    EXPECT_FALSE(ranks.capitalized("you"));

    // Each input is malformed: not an array, a wrong value type, unclosed, missing a key, or a bad
    // count.
    for (const char* bad : {"", "{}", "[{\"word\": 3}]", "[{\"word\": \"a\"", "[{\"count\": 1}]", "[{\"word\": \"a\", \"count\": x}]"})
        EXPECT_FALSE(ParseWordFrequencies(bad, error).has_value()) << bad;
    // An empty array is a valid, empty list.
    EXPECT_TRUE(ParseWordFrequencies("[]", error).has_value());
}

}  // namespace
}  // namespace veltara::content
