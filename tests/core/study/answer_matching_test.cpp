/*
 * Tests the answer checks used while studying: matching a typed answer against a stored one,
 * expanding slash and bracket alternatives, accent folding, masks for typed questions, shared
 * meanings, the rules for typing and distractors, and the question gauge and signal helpers. Each
 * test calls free functions with literal inputs. The only shared state is the `WordTable` that
 * `TypingRules` fills before asking for keys, typing checks and distractors.
 */
#include "core/study/answer_matching.h"

#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/store/tango.h"
#include "core/study/question_rules.h"

namespace veltara {
namespace {

// One case for `AnswerMatches`: the file-kind code, the stored answer, what the user typed, and
// whether it should be accepted.
struct MatchRow {
    const char* code;
    const char* stored;
    const char* typed;
    bool accepted;
};

TEST(AnswerMatches, Rows) {
    const MatchRow rows[] = {
        {"IT", "café", "café", true},
        {"IT", "café", "cafe", true},            // folded
        {"IT", "École", "Ecole", true},
        {"IT", "École", "ecole", false},         // only A to Z are lowered
        {"TT", "Apple", "apple", true},
        {"TT", "don't", "dont", true},           // apostrophe dropped
        {"TT", "bank2", "bank", true},           // homograph number
        {"TT", "take a look (at)", "take a look", true},
        {"TT", "run_a", "run", false},           // " <v.i.>" stays in the display form
        {"TJ", "act on/upon @", "act on", true},
        {"TJ", "act on/upon @", "act upon", true},
        {"TJ", "act on/upon @", "act", false},
        {"TJ", "be/get tired of @", "be tired of", true},
        {"TJ", "be/get tired of @", "get tired of", true},
        {"TJ", "(at) any time", "any time", true},
        {"TJ", "(at) any time", "at any time", true},
        {"TJ", "A is one thing, B is another", "A is one thing,B is another", true},
        {"TJ", "[in] the end", "in the end", true},
    };
    // The streamed text names the failing row, because a bare EXPECT_EQ on a bool would not show
    // which row failed.
    for (const MatchRow& r : rows) {
        EXPECT_EQ(AnswerMatches(r.stored, r.typed, r.code, false), r.accepted)
            << r.code << " " << r.stored << " <- " << r.typed;
    }
}

TEST(AnswerVariants, ResolveOneAlternativePerPassAndStayBounded) {
    // The list holds only the other forms: the stored text's first reading, "be tired of", is not
    // repeated, and the trailing "@" is dropped.
    EXPECT_EQ(AnswerVariants("be/get tired of @"), (std::vector<std::string>{"get tired of"}));
    EXPECT_EQ(AnswerVariants("a/b/c x"), (std::vector<std::string>{"b x", "c x"}));
    EXPECT_EQ(AnswerVariants("(at) any time"), (std::vector<std::string>{"at any time"}));
    // The spaced trailing "?" is removed, leaving one variant without it.
    EXPECT_EQ(AnswerVariants("How are you ?"), (std::vector<std::string>{"How are you"}));
    // Two groups of alternatives: a pass that reaches the last slash goes back
    // to the start and resolves the first group as well.
    EXPECT_EQ(AnswerVariants("be/get tired of/with @"),
              (std::vector<std::string>{"get tired of", "get tired with"}));
    // Worked case: the first pass resolves "c/d" to "d" and, having reached the last slash, also
    // takes "b", giving "b d"; resolving only the first group gives "b c".
    EXPECT_EQ(AnswerVariants("a/b c/d"), (std::vector<std::string>{"b c", "b d"}));
    EXPECT_TRUE(AnswerMatches("be/get tired of/with @", "get tired with", "TJ", false));
    // Many alternatives: the list is cut off instead of growing without bound.
    std::string many;
    // 200 slash-joined words would give far more combinations than `kMaxAnswerVariants` if nothing
    // cut them off.
    for (int i = 0; i < 200; ++i) many += "w" + std::to_string(i) + "/";
    many += "end x, y, z";
    EXPECT_LE(AnswerVariants(many).size(), kMaxAnswerVariants);
    // Markup without its partner never loops.
    EXPECT_NO_FATAL_FAILURE(AnswerVariants("(open"));
    EXPECT_NO_FATAL_FAILURE(AnswerVariants("@"));
}

TEST(AnswerForm, RemovesPlaceholderIntransitiveAndPhraseBrackets) {
    // With the second argument true, the "@" placeholder and the second slash alternative go away;
    // with it false, "A" is shown quoted.
    EXPECT_EQ(AnswerForm("be/get tired of @", true, "TJ", false), "be tired of");
    EXPECT_EQ(AnswerForm("[in] the end", true, "TJ", false), "in the end");
    EXPECT_EQ(AnswerForm("run_a", true, "TT", false), "run");
    EXPECT_EQ(AnswerForm("A is one thing", false, "TJ", false), "\"A\" is one thing");
}

TEST(FoldAccents, TableLetters) {
    // Each accented letter maps to one or two plain letters and keeps its case, so "Œ" becomes
    // "OE" and "ß" becomes "s".
    EXPECT_EQ(FoldAccents("àÉæŒßñç"), "aEaeOEsnc");
    // Letters outside the table, here Japanese, pass through unchanged.
    EXPECT_EQ(FoldAccents("日本語"), "日本語");
}

TEST(PhraseAnswerMatches, ATypedOptionSubmits) {
    const std::array<std::string, 3> opts{"act on/upon @", "give up", "look after @"};
    // A typed text equal to any option counts, not only the stored answer or one of its
    // alternatives; a part of an option ("give") does not.
    EXPECT_TRUE(PhraseAnswerMatches("act on/upon @", opts, "give up", "TJ", false));
    EXPECT_TRUE(PhraseAnswerMatches("act on/upon @", opts, "act upon", "TJ", false));
    EXPECT_FALSE(PhraseAnswerMatches("act on/upon @", opts, "give", "TJ", false));
}

TEST(TypedOption, SubmitsOnlyWhenNotInsideAnotherOption) {
    // "cat" is refused because it lies inside "catch", and the user may still be typing; "catch"
    // and "dog" lie inside no other option.
    EXPECT_FALSE(TypedOptionSubmits({"cat", "catch", "dog"}, "cat"));
    EXPECT_TRUE(TypedOptionSubmits({"cat", "catch", "dog"}, "dog"));
    EXPECT_TRUE(TypedOptionSubmits({"cat", "catch", "dog"}, "catch"));
    EXPECT_FALSE(TypedOptionSubmits({"cat", "catch", "dog"}, "do"));
}

TEST(TypingMask, KeepsFirstAndHintLetters) {
    // The third argument keeps the last letter as a hint; the first letter is always shown.
    EXPECT_EQ(TypingMask("running", false, false), "r******");
    EXPECT_EQ(TypingMask("running", false, true), "r*****g");
    // In phrase mode the spaces, comma and question mark stay and the single letters "A" and "B"
    // are shown, while every other letter becomes a star.
    EXPECT_EQ(TypingMask("A is one thing, B?", true, false), "A ** *** *****, B?");
    // "é" is kept whole as the last letter, and the two stars stand for "a" and "f", so the mask
    // counts characters, not bytes.
    EXPECT_EQ(TypingMask("café", false, true), "c**é");
}

// Builds a word whose meanings fill slots from 0 in order; slots not given stay default.
TTango Word(const char* w, std::vector<const char*> meanings) {
    TTango t;
    t.Word = w;
    for (size_t i = 0; i < meanings.size(); ++i) t.Meanings[i] = meanings[i];
    return t;
}

TEST(SharesMeaning, ComparesLeadingMeaningsWithAllSix) {
    EXPECT_TRUE(SharesMeaning(Word("a", {"走る", "急ぐ"}), Word("b", {"逃げる", "", "急ぐ"})));
    // a's third meaning is not compared because an empty second meaning ends a's leading meanings,
    // so b's "急ぐ" finds no partner.
    EXPECT_FALSE(SharesMeaning(Word("a", {"走る", "", "急ぐ"}), Word("b", {"急ぐ", "逃げる", "止まる", "a", "b", "c"})));
    // Meaning 1 is always compared, even empty, and b's empty entries count.
    EXPECT_TRUE(SharesMeaning(Word("a", {""}), Word("b", {"x"})));
}

class TypingRules : public ::testing::Test {
protected:
    // The table is indexed from 1: each call raises `TangoTotal` and writes at the new index, and
    // it mirrors the count into `DBTangoTotal`.
    void add(const char* w, const char* meaning) {
        const int n = ++table.TangoTotal;
        table.DBTangoTotal = n;
        table[n].Word = w;
        table[n].Meanings[0] = meaning;
    }
    // Rebuilds the answer keys for the whole table on every call, so words added later are seen.
    TypingCheck check(int w) { return CanTypeAnswer(table, BuildAnswerKeys(table, "TT", false), w); }
    WordTable table;
};

TEST_F(TypingRules, ShortAmbiguousAndHintedWords) {
    add("cat", "猫");        // 1: three letters: never typed
    add("sings", "歌う");    // 2: "songs" shares a meaning, same first/last letter and length
    add("songs", "歌う");    // 3
    // Checks that the same first letter, last letter and length, together with a shared meaning,
    // block typing but give a last-letter hint.
    add("lucky", "幸運な");  // 4: "leaky" same first letter and length, other last? no: same y
    add("lucid", "明快な");  // 5: "local" same first letter and length, shares a meaning -> hint
    add("lunar", "明快な");  // 6
    add("unique", "独特な");  // 7: no rival
    EXPECT_FALSE(check(1).canType);
    EXPECT_FALSE(check(2).canType);
    EXPECT_TRUE(check(2).lastLetterHint);
    const TypingCheck lucid = check(5);
    EXPECT_TRUE(lucid.canType);
    EXPECT_TRUE(lucid.lastLetterHint);
    const TypingCheck unique = check(7);
    EXPECT_TRUE(unique.canType);
    EXPECT_FALSE(unique.lastLetterHint);
}

TEST_F(TypingRules, DistractorsAvoidTextsInsideTheWordAndSharedMeanings) {
    add("running", "走ること");
    add("run", "走る");
    add("runner", "走者");
    add("jog", "走ること");  // shares a meaning with "running"
    add("walk", "歩く");
    // Fifty seeds cover many random draws; every draw must avoid the asked word, words whose text
    // occurs inside it, and words that share a meaning with it.
    for (int seed = 0; seed < 50; ++seed) {
        SeededRandom rnd(static_cast<uint64_t>(seed));
        const auto d = ChooseDistractors(table, 1, rnd, false);
        for (int c : d) {
            EXPECT_NE(c, 1);
            EXPECT_NE(c, 2) << "run occurs inside running";
            EXPECT_NE(c, 4) << "jog shares a meaning";
        }
        // The two distractors also differ from each other.
        EXPECT_NE(d[0], d[1]);
        // For the word "run", "running" is a fine distractor.
        SeededRandom rnd2(static_cast<uint64_t>(seed));
        // Reversed roles: for "run" the longer "running" may be chosen, since the inside test only
        // checks texts inside the asked word.
        const auto e = ChooseDistractors(table, 2, rnd2, false);
        EXPECT_NE(e[0], 2);
        EXPECT_NE(e[1], 2);
    }
}

TEST(QuestionRules, GaugeGlimpseNormAndSignal) {
    // The same speed gives a larger gauge maximum when the second argument is true.
    EXPECT_EQ(GaugeMaximum(700, false), 600);
    EXPECT_EQ(GaugeMaximum(700, true), 1100);
    EXPECT_TRUE(OptionsRevealDue(0, 700, 600, 599));
    // Wait 50, speed 700: the options show after 300 steps.
    EXPECT_FALSE(OptionsRevealDue(50, 700, 600, 300));
    EXPECT_TRUE(OptionsRevealDue(50, 700, 600, 299));
    EXPECT_EQ(GlimpseFor(500).times, 6);
    EXPECT_EQ(GlimpseFor(500).ms, 2);
    // Counts are right-aligned in four columns; a negative count or a zero first argument gives
    // "done".
    EXPECT_EQ(NormText(80, 7), "   7");
    EXPECT_EQ(NormText(80, 42), "  42");
    EXPECT_EQ(NormText(150, 120), " 120");
    EXPECT_EQ(NormText(80, -1), "done");
    EXPECT_EQ(NormText(0, 5), "done");
    EXPECT_EQ(SignalFor(1, false).caption, "初");
    EXPECT_EQ(SignalFor(3, true).caption, "再");
    EXPECT_EQ(SignalFor(3, false).caption, "3 回");
    EXPECT_EQ(SignalFor(3, false).sound, "REVIEW");
    // Rows give cases for and against typing; stage 3 wants typing even at level 11, while the
    // first or second argument set to 0 or 1 as shown turns it off.
    EXPECT_TRUE(WantsTyping(1, 0, 3, 11));   // stage 3 at any level
    EXPECT_TRUE(WantsTyping(1, 0, 1, 2));
    EXPECT_FALSE(WantsTyping(1, 0, 1, 0));
    EXPECT_FALSE(WantsTyping(1, 0, 2, 7));
    EXPECT_FALSE(WantsTyping(0, 0, 2, 8));
    EXPECT_FALSE(WantsTyping(1, 1, 2, 8));
}

}  // namespace
}  // namespace veltara
