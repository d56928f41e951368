#include "core/content/pronunciation_notation.h"

#include <gtest/gtest.h>

namespace veltara::content {
namespace {

TEST(PronunciationNotation, ConvertsIpaWithStressOnTheFollowingVowel) {
    const struct {
        const char* ipa;
        const char* notation;
    } cases[] = {
        {"ˈhæpi", "h[ae!]pi"},
        {"ˈhæpinəs", "h[ae!]pin[E]s"},
        {"θɪŋk", "[T][I][N]k"},
        {"ðə", "[D][E]"},
        {"dʒʌdʒ", "[dz][A2][dz]"},
        {"t͡ʃɝt͡ʃ", "[ts][E2][ts]"},           // tie bars; ɝ is ɚ
        {"ˈwɜːɹk", "w[E2!][k0]k"},            // ɜːr: the r is in the vowel
        {"ɪnˌfɔɹˈmeɪʃən", "[I]nf[O!2]rm[e!]i[S][E]n"},
        {"ˈbɪznəs", "b[i!]zn[E]s"},           // stressed ɪ has no glyph of its own
        {"ɡoʊ", "go[U]"},
        {"ˈvɪʒ(ə)n", "v[i!][Z][E()]n"},
        {"ˈɒfən", "[O_A!]f[E]n"},            // British ɒ: ɔ over ɑ
        {"ˈmʌðɚ", "m[A2!][D][E2]"},
        {"ˈbɛɾɚ", "b[E3!]t[E2]"},              // the American flap is written t
        {"ˈtaɪ.ɡɚ", "t[a!]ig[E2]"},
        {"ə ˈlɑt", "[E] l[A!]t"},
        {"sᵻkjˈʊɹɹᵻɾi", "s[I]kj[U!]r[I]ti"},   // the synthesiser's doubled r is one r
        {"dʒjˈʊɹɹɚ", "[dz][U!]r[E2]"},          // no glide after an affricate
    };
    for (const auto& c : cases) {
        auto notation = IpaToNotation(c.ipa);
        ASSERT_TRUE(notation.has_value()) << c.ipa;
        EXPECT_EQ(*notation, c.notation) << c.ipa;
        EXPECT_TRUE(TokeniseNotation(*notation).has_value()) << *notation;
    }
}

TEST(PronunciationNotation, RejectsPartialOrUnshowableTranscriptions) {
    for (const char* ipa : {"-toʊx-", "", "  ", "ʕa", "ɬaɪ", "kʼa", "(ab"})
        EXPECT_FALSE(IpaToNotation(ipa).has_value()) << ipa;
}

TEST(PronunciationNotation, TokenisesLikeTheStudyWindow) {
    auto t = TokeniseNotation("[k[adv]]h[ae!]pi");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, (std::vector<std::string>{"[k[adv]]", "h", "[ae!]", "p", "i"}));
    // "[A]]" is one token and not a glyph; upper case outside brackets, an
    // unclosed bracket and the unused code 14 are not glyphs either.
    for (const char* bad : {"[A]]", "A", "[ae", "[k14]", "[I!]", "é"})
        EXPECT_FALSE(TokeniseNotation(bad).has_value()) << bad;
}

TEST(PronunciationNotation, PrefersTheReferenceReadingAmongVariants) {
    const std::vector<std::string> time{"taɪm", "tɑɪm", "tɜːm"};
    EXPECT_EQ(BestNotation(time, "tˈaɪm"), "taim");
    // Without a reference an American form with stress wins over a British one.
    EXPECT_EQ(BestNotation({"ˈwɔːtə", "ˈwɔtɚ"}), "w[O!]t[E2]");
    // No variant converts: the reference's own reading is used.
    EXPECT_EQ(BestNotation({"-ɪks-"}, "tˈɛl"), "t[E3!]l");
    // An unstressed long word takes the stress from the reference.
    EXPECT_EQ(BestNotation({"hæpi"}, "hˈæpi"), "h[ae!]pi");
    EXPECT_EQ(BestNotation({}, ""), "");
}

}  // namespace
}  // namespace veltara::content
