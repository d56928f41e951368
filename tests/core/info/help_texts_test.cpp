// The help pages say what the program does: their numbers come from the
// rules, and their examples pass the judging they describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/content/site_publisher.h"
#include "core/info/help_texts.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"
#include "core/store/learning_file.h"
#include "core/study/answer_matching.h"
#include "core/study/scheduling.h"

namespace veltara {
namespace {

// Plain substring search, used to check that a page holds a given fragment anywhere in its text.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Checks that HelpTopics() lists the five keys in this order and that HelpTopicForKey finds each
// key's topic and title. The lookup is exact, so the lower-case "faq" and the empty key find
// nothing.
TEST(HelpTopics, KeysGiveTheirTitlesInTheWindowsOrder) {
    const struct {
        const char* key;
        HelpTopic topic;
        const char* title;
    } rows[] = {
        {"JukugoTyping", HelpTopic::JukugoTyping, "＋＋ 熟語版の入力規則 ＋＋"},
        {"TokushuTyping", HelpTopic::TokushuTyping, "＋＋ 記号付きの文字の入力規則 ＋＋"},
        {"Operation", HelpTopic::Operation, "＋＋ キー操作について ＋＋"},
        {"FAQ", HelpTopic::FAQ, "＋＋ FAQ ＋＋"},
        {"Words", HelpTopic::Words, "＋＋ 収録語彙について ＋＋"},
    };
    // ASSERT rather than EXPECT: with a different count, the indexed loop below would read past
    // the shorter list.
    ASSERT_EQ(HelpTopics().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(HelpTopics()[i].key, rows[i].key);
        const auto t = HelpTopicForKey(rows[i].key);
        // Stops the test before t is dereferenced when a key is not found.
        ASSERT_TRUE(t) << rows[i].key;
        EXPECT_EQ(t->topic, rows[i].topic);
        EXPECT_STREQ(t->title, rows[i].title);
    }
    EXPECT_FALSE(HelpTopicForKey("faq"));
    EXPECT_FALSE(HelpTopicForKey(""));
}

TEST(HelpTopics, WordsPageFollowsTheQuestionKind) {
    const struct {
        const char* code;
        const char* page;
    } rows[] = {{"TT", "TT"}, {"TJ", "TJ"}, {"DJ", "TJ"}, {"DT", "DT"}, {"IT", "IT"},
                {"U1", ""},   {"U18", ""},  {"ETB", ""}, {"", ""}};
    // DJ shares TJ's page. Codes with no page of their own (U1, U18, ETB and the empty code) give
    // an empty page name.
    for (const auto& r : rows) EXPECT_EQ(WordsPageFor(r.code), r.page) << r.code;
    // With no page name, or a code that is not itself a page name, the text is empty whatever
    // counts are given.
    EXPECT_EQ(WordsHelpText("", {10, 10}), "");
    EXPECT_EQ(WordsHelpText("U1", {10, 10}), "");
}

TEST(AccentPage, EveryRowIsWhatTheJudgingFolds) {
    const auto rows = AccentRows();
    std::vector<std::string> replacements;
    for (const AccentRow& row : rows) {
        replacements.push_back(row.replacement);
        // Each letter a row lists must fold to exactly that row's replacement, so the page cannot
        // tell the learner about a substitution the judging does not make.
        for (const std::string& letter : row.letters) EXPECT_EQ(FoldAccents(letter), row.replacement) << letter;
    }
    // The table the learner reads: small letters before capitals.
    EXPECT_EQ(replacements, (std::vector<std::string>{"a", "A", "ae", "AE", "c", "C", "e", "E", "i", "I", "n", "N",
                                                      "o", "O", "oe", "OE", "s", "u", "U"}));
    const std::string text = TokushuTypingHelpText();
    // rfind with start position 0 can only match at index 0, so this is a starts-with test.
    EXPECT_EQ(text.rfind("記号付きの文字は、以下のように置き換えて解答してください。", 0), 0u);
    EXPECT_TRUE(Contains(text, "[à], [á], [â], [ã], [ä], [å] ⇒ a\n"));
    EXPECT_TRUE(Contains(text, "[Æ] ⇒ AE\n"));
    EXPECT_TRUE(Contains(text, "[œ] ⇒ oe\n"));
    EXPECT_TRUE(Contains(text, "[ß] ⇒ s\n"));
    EXPECT_TRUE(Contains(text, "[Ù], [Ú], [Û], [Ü] ⇒ U\n"));
}

TEST(PhrasePage, EveryExampleIsAcceptedByThePhraseJudging) {
    size_t examples = 0;
    for (const PhraseTypingRule& rule : PhraseTypingRules()) {
        // A rule without examples would pass the loop unchecked, so it fails here instead.
        ASSERT_FALSE(rule.examples.empty()) << rule.heading;
        for (const PhraseTypingExample& e : rule.examples) {
            ++examples;
            // Every stored form must accept its typed example under question kind TJ with false as
            // the last argument, the same call the negative cases below use.
            EXPECT_TRUE(AnswerMatches(e.stored, e.typed, "TJ", false)) << e.stored << " => " << e.typed;
        }
    }
    EXPECT_GT(examples, 0u);
    const std::string text = JukugoTypingHelpText();
    // The learner sees the slot as "～" and leaves it out.
    EXPECT_TRUE(Contains(text, "▼ 「～」の部分は省いて入力してください。"));
    EXPECT_TRUE(Contains(text, "take ～ leave　⇒　take leave"));
    EXPECT_TRUE(Contains(text, "keep [do]ing　⇒　keep doing"));
    // And a wrong form stays wrong, so the examples are not trivially true.
    EXPECT_FALSE(AnswerMatches("take @ leave", "take my leave", "TJ", false));
    EXPECT_FALSE(AnswerMatches("see you (later)", "see you soon", "TJ", false));
}

// Pins the scheduling constants and spot-checks the tables. IntervalOf(1) is the 16 that starts
// the question list, IntervalOf(12) is the 260 that ends the day list, and DeadlineOf(10) is the
// 999 the page gives beyond the listed levels.
TEST(FaqPage, NumbersAreTheSchedulingConstants) {
    // The values the learner is told; if a constant changes, this table and the page change together.
    EXPECT_EQ(kMaxLevel, 12);
    EXPECT_EQ(kStage1Limit, 1600);
    EXPECT_EQ(kStage2VerdictDays, 800);
    EXPECT_EQ(kPassLevel, 10);
    const std::string faq = FaqHelpText();
    const char* parts[] = {
        "0 から 12 まで",
        "それぞれ 16、40、120、280、460 問です",
        "20、60、100、140、180、220、260 日です",
        "最初の出題から 1600 問分",
        "800 日後にレベル 10 以上",
        "70、200、370、540 日、それ以上では 999 日",
        "およそ 360～520 日",
        "3 文字以下の語",
        "50～200 問",
        "80 %",
        "40 %",
    };
    for (const char* p : parts) EXPECT_TRUE(Contains(faq, p)) << p;
    EXPECT_EQ(IntervalOf(1), 16);
    EXPECT_EQ(IntervalOf(12), 260);
    EXPECT_EQ(DeadlineOf(10), 999);
}

TEST(WordsPage, StatesTheShippedFilesCounts) {
    // Points the test at the files shipped in the source tree, so the page is checked against
    // their real counts.
    const std::filesystem::path resource = std::filesystem::path(VELTARA_SOURCE_DIR) / "data" / "resource";
    const struct {
        const char* code;
        const char* source;
    } rows[] = {{"TT", "SUBTLEX-US"}, {"DT", "SUBTLEX-US"}, {"TJ", "WikDict"}, {"IT", "伊和辞書"}};
    for (const auto& r : rows) {
        content::PublishedFile file;
        std::string error;
        ASSERT_TRUE(content::DescribeLearningFile(resource / (std::string(r.code) + "_enc.dat"), r.code, file, error))
            << error;
        const std::string text = WordsHelpText(WordsPageFor(r.code), {file.tangoTotal, file.dbTangoTotal});
        EXPECT_TRUE(Contains(text, "収録数：　" + std::to_string(file.tangoTotal) + " ")) << r.code;
        // The page names the difference only when dbTangoTotal exceeds tangoTotal; for example,
        // 3200 and 3000 must give "200 語あります". Otherwise the related-words sentence must be
        // absent.
        if (file.dbTangoTotal > file.tangoTotal)
            EXPECT_TRUE(Contains(text, std::to_string(file.dbTangoTotal - file.tangoTotal) + " 語あります")) << r.code;
        else
            EXPECT_FALSE(Contains(text, "関連語として表示するだけ")) << r.code;
        EXPECT_TRUE(Contains(text, r.source)) << r.code;
        EXPECT_TRUE(Contains(text, "CC BY-SA 3.0")) << r.code;
    }
}

// Every mark the shipped Italian list puts before a noun's meaning is
// explained on its page, with the way answers are typed.
TEST(WordsPage, ExplainsEveryNounMarkOfTheItalianList) {
    auto bytes = ReadFileBytes(std::filesystem::path(VELTARA_SOURCE_DIR) / "data" / "resource" / "IT_enc.dat");
    ASSERT_TRUE(bytes);
    auto plain = DecodeText(*bytes);
    ASSERT_TRUE(plain);
    std::set<std::string> marks;
    for (const std::string& line : SplitLines(*plain))
        for (const auto field : SplitFields(line)) {
            const std::string f(field);
            // Only fields of at least two bytes that begin with n or f are examined. An f field
            // always adds the plural mark, and the six other marks are searched for inside any
            // such field.
            if (f.size() < 2 || (f.front() != 'n' && f.front() != 'f')) continue;
            if (f.front() == 'f') marks.insert("【複】");
            for (const char* m : {"〔男〕", "〔女〕", "〔男女〕", "・複同形", "・複 -", "（女）"})
                if (Contains(f, m)) marks.insert(m);
        }
    // Seven is the plural mark plus the six searched ones, so every kind must occur in the shipped
    // list.
    EXPECT_EQ(marks.size(), 7u);  // the list uses every kind of mark
    // Equal counts are passed because only the mark explanations are checked here.
    const std::string page = WordsHelpText("IT", {3000, 3000});
    for (const std::string& m : marks) EXPECT_TRUE(Contains(page, m)) << m;
    EXPECT_TRUE(Contains(page, "記号を付けずに"));
}

}  // namespace
}  // namespace veltara
