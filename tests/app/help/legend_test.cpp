// The pronunciation legend explains every symbol the shipped word files draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/speech/HanreiForm.h"
#include "core/speech/pronunciation.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

// A token's symbol without its stress mark: "[ae!2]" -> "[ae]", "[O_A!_k0]" -> "[O_A_k0]", "[e!]" -> "e".
std::string WithoutStress(std::string token) {
    // "!2" is tried before "!" so a two-character mark is removed whole; trying "!" first would
    // leave a stray "2". Only the first occurrence of each mark is erased, so "[ae!2]" becomes
    // "[ae]".
    for (const char* mark : {"!2", "!"}) {
        const size_t at = token.find(mark);
        if (at != std::string::npos) token.erase(at, std::string(mark).size());
    }
    // A bracketed single character such as "[e]" is reduced to the bare letter, so
    // SelfExplaining's one-character rule can accept it.
    if (token.size() == 3 && token.front() == '[' && token.back() == ']') return token.substr(1, 1);
    return token;
}

// Tokens that need no legend entry because they are drawn as themselves.
bool SelfExplaining(const std::string& token) {
    if (token.size() == 1) return true;  // letters, digits, the space
    // Punctuation codes "[k0]".."[k19]" draw the mark itself.
    if (token.size() >= 4 && token.rfind("[k", 0) == 0 && token.back() == ']') {
        // The characters between "[k" and "]": "[k12]" gives "12". The size check of at least 4
        // leaves room for one digit.
        const std::string digits = token.substr(2, token.size() - 3);
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    }
    return false;
}

// Every symbol in the pronunciation field of both word files must be in the legend or explain
// itself, either as written or with its stress mark removed.
TEST(PronunciationLegend, ExplainsEverySymbolOfTheShippedWordFiles) {
    std::set<std::string> legend;
    // Each legend entry must also map to a glyph, or the legend would list a symbol it cannot
    // draw.
    for (const std::string& t : THanreiForm::legendTokens()) {
        EXPECT_TRUE(GlyphOfToken(t).has_value()) << t;
        legend.insert(t);
    }
    const std::filesystem::path resource = std::filesystem::path(VELTARA_SOURCE_DIR) / "data" / "resource";
    std::set<std::string> missing;
    size_t tokens = 0;
    for (const char* name : {"TT_enc.dat", "DT_enc.dat"}) {
        const auto bytes = ReadFileBytes(resource / name);
        ASSERT_TRUE(bytes) << name;
        const auto plain = DecodeText(*bytes);
        ASSERT_TRUE(plain) << name;
        const auto lines = SplitLines(*plain);
        // Starts at 1, so the first line of each file is never read as a word entry.
        for (size_t i = 1; i < lines.size(); ++i) {
            const auto fields = SplitFields(lines[i]);
            // The pronunciation is the third field, so shorter lines are skipped.
            if (fields.size() < 3) continue;
            const std::string p(fields[2]);
            for (size_t pos = 0; pos < p.size();) {
                const std::string token = NextPronunciationToken(p, pos);
                // An empty token would never advance pos, and the loop would not end, so the test
                // stops here.
                ASSERT_FALSE(token.empty());
                pos += token.size();
                ++tokens;
                // The token is checked as written first, and only then as its stress-free base.
                if (legend.count(token) || SelfExplaining(token)) continue;
                const std::string base = WithoutStress(token);
                if (legend.count(base) || SelfExplaining(base)) continue;
                missing.insert(token);
            }
        }
    }
    // Keeps the test from passing with nothing checked when the files decode to very little.
    EXPECT_GT(tokens, 10000u);
    // gtest evaluates the streamed message only on failure, so begin() is dereferenced only when
    // the set is non-empty. Only the first missing token is reported.
    EXPECT_TRUE(missing.empty()) << "not in the legend: " << *missing.begin();
}

}  // namespace
}  // namespace veltara
