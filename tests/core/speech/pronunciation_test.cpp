/*
 * Checks the pronunciation notation from text to screen. NextPronunciationToken splits a string
 * into tokens, and GlyphTable and GlyphOfToken map each token to a numbered glyph.
 * LayoutPronunciation walks those tokens and places each glyph at an x offset taken from a
 * caller-supplied width function. It also collects tokens that have no glyph and cuts a line that
 * grows too long. The layout tests rely on the tokenizer's rules, so a change to token boundaries
 * shows up in both groups.
 */
#include "core/speech/pronunciation.h"

#include <gtest/gtest.h>

#include <set>

namespace veltara {
namespace {

TEST(PronunciationTokens, BracketsRunToTheLastOfADoubledCloser) {
    struct Case { const char* text; const char* token; };
    const Case cases[] = {
        {"[k[adv]] x", "[k[adv]]"}, {"[A]]", "[A]]"}, {"[ae!]bc", "[ae!]"},
        {"abc", "a"}, {"[A", "[A"}, {"æx", "æ"}, {" [k5]", " "},
    };
    // Tokens are read from offset 0. A bracket runs to its closer and also takes a second ']' if
    // one follows. An unclosed bracket runs to the end of the text. A multi-byte character such as
    // æ is one token, and a plain letter or a space stands alone.
    for (const auto& c : cases) EXPECT_EQ(NextPronunciationToken(c.text, 0), c.token) << c.text;
}

TEST(PronunciationTokens, TableHoldsEveryGlyphOnce) {
    const auto& t = GlyphTable();
    ASSERT_EQ(t.size(), size_t(kGlyphCount));
    std::set<std::string> tokens;
    for (int i = 0; i < kGlyphCount; ++i) {
        // Glyph numbers are table indices, and every token must map back to its own index through
        // GlyphOfToken.
        EXPECT_EQ(t[size_t(i)].number, i);
        ASSERT_NE(t[size_t(i)].token, nullptr) << i;
        EXPECT_TRUE(tokens.insert(t[size_t(i)].token).second) << t[size_t(i)].token;
        EXPECT_EQ(GlyphOfToken(t[size_t(i)].token), i);
    }
    struct Case { const char* token; int glyph; };
    // These spot checks tie particular tokens to particular numbers, so reordering the table fails
    // here even if the round trip above still holds.
    const Case fixed[] = {{"[k1]", 0}, {"[k7!]", 99}, {"[A2!]", 12}, {"[ae!]", 15},
                          {"[E_I]", 100}, {"0", 44}, {"a", 56}, {"[k0]", 60},
                          {"[k15]", 62}, {" ", 97}, {"[k[adv]]", 107}, {"[U]", 117},
                          {"[A!_k0]", 120}, {"[O_A_k0]", 125}, {"[h()]", 126}, {"z", 96}};
    for (const auto& c : fixed) EXPECT_EQ(GlyphOfToken(c.token), c.glyph) << c.token;
    // Strings the tokenizer can produce, such as "[A]]", still have no glyph unless the table
    // lists them.
    for (const char* bad : {"A", "[A]]", "[k14]", "[", "]", "[e]"})
        EXPECT_FALSE(GlyphOfToken(bad).has_value()) << bad;
}

// Every glyph is 10 px wide, so with the two-pixel gap each glyph moves the offset on by 12.
int width10(int) { return 10; }

TEST(PronunciationLayout, GlyphsAdvanceByWidthPlusTwo) {
    const auto l = LayoutPronunciation(" k[ae!]t", 8, width10);
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[0].x, 8);
    EXPECT_EQ(l.glyphs[1].x, 20);
    EXPECT_EQ(l.glyphs[2].glyph, 15);
    // The tokens " ", "k", "[ae!]" and "t" start at 8, 20, 32 and 44: each x is 8 plus 12 for
    // every earlier glyph.
    EXPECT_EQ(l.glyphs[3].x, 44);
    EXPECT_FALSE(l.cut);
    EXPECT_TRUE(l.unknownTokens.empty());
}

TEST(PronunciationLayout, LongLineIsCutAtTheLastWordBoundary) {
    // 12 px per glyph: the 56th glyph takes the offset to 672 > 660.
    std::string text;
    for (int i = 0; i < 10; ++i) text += "abcd ";  // 50 glyphs, spaces at 4, 9, ...
    text += "[k5] efghijk";
    const auto l = LayoutPronunciation(text, 8, width10);
    EXPECT_TRUE(l.cut);
    ASSERT_EQ(l.glyphs.size(), 56u);
    // The comma at index 50 is the last boundary; the space right after it is not one.
    EXPECT_EQ(l.cutColumn, 8 + 50 * 12);
}

TEST(PronunciationLayout, OneOverlongWordIsCutFromColumnZero) {
    const auto l = LayoutPronunciation(std::string(80, 'm'), 8, width10);
    EXPECT_TRUE(l.cut);
    // With no boundary anywhere in the line, the cut column is 0, not the start offset 8.
    EXPECT_EQ(l.cutColumn, 0);
}

TEST(PronunciationLayout, UnknownTokenGetsAPlaceholderAndTheLineGoesOn) {
    const auto l = LayoutPronunciation("aB[A]]c", 0, [](int g) { return g == kUnknownGlyph ? 7 : 5; });
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.glyphs[1].glyph, kUnknownGlyph);
    EXPECT_EQ(l.glyphs[2].token, "[A]]");
    // Known glyphs advance 5 + 2 = 7 and placeholders advance 7 + 2 = 9, so "c" lands at 25, after
    // "a", "B" and "[A]]". Both unknown tokens are reported in the order they appear.
    EXPECT_EQ(l.glyphs[3].x, 7 + 9 + 9);
    EXPECT_EQ(l.unknownTokens, (std::vector<std::string>{"B", "[A]]"}));
}

}  // namespace
}  // namespace veltara

#include <random>

namespace veltara {
namespace {

TEST(PronunciationLayout, AnyTextEndsAndCoversEveryByte) {
    // The alphabet mixes bracket pieces, notation characters, multi-byte fragments and a lone lead
    // byte, so the random strings hit unclosed brackets and broken characters.
    const std::string alphabet = "ab[]k0!2_()AEz ,\xE3\x81\x82\xC3";
    // The fixed seed 7 keeps the 2000 random strings the same on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so the empty string is among the inputs.
        const size_t n = rng() % 40;
        for (size_t i = 0; i < n; ++i) text += alphabet[rng() % alphabet.size()];
        const auto l = LayoutPronunciation(text, 8, [](int) { return 3; });
        size_t bytes = 0;
        for (const auto& g : l.glyphs) bytes += g.token.size();
        // Only an uncut layout must account for every byte, since a cut one stops early. Equal
        // byte totals show that the tokens neither skip nor repeat any input.
        if (!l.cut) {
            EXPECT_EQ(bytes, text.size()) << text;
        }
    }
}

}  // namespace
}  // namespace veltara
