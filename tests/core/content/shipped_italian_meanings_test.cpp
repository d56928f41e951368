// The meanings of the shipped Italian list (data/resource/IT_enc.dat) in the
// form of their part of speech, and the wrong meanings reviews once found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/content/word_lists.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

std::map<std::string, std::vector<std::string>> shippedMeanings() {
    std::map<std::string, std::vector<std::string>> out;
    auto bytes = ReadFileBytes(std::filesystem::path(VELTARA_SOURCE_DIR) / "data" / "resource" / "IT_enc.dat");
    if (!bytes) return out;
    auto plain = DecodeText(*bytes);
    if (!plain) return out;
    const auto lines = SplitLines(*plain);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = SplitFields(lines[i]);
        if (f.size() < 3 || f[0].empty()) continue;
        auto& m = out[std::string(f[1])];
        for (size_t k = 2; k < f.size() && k < 6 && !f[k].empty(); ++k) {
            // Less a noun's gender label ("n〔男〕ピアノ" -> "nピアノ"): the
            // checks here are of the meanings.
            std::string meaning(f[k]);
            if (meaning.compare(1, std::string("〔").size(), "〔") == 0)
                meaning.erase(1, meaning.find("〕") + std::string("〕").size() - 1);
            m.push_back(std::move(meaning));
        }
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

TEST(ShippedItalianMeanings, TakeTheFormOfTheirPartOfSpeech) {
    const auto words = shippedMeanings();
    ASSERT_GT(words.size(), 2000u);
    for (const auto& [word, meanings] : words)
        for (const auto& m : meanings) {
            // 的 words are adjectival nouns: 的な before a noun, 的に as an adverb.
            EXPECT_FALSE(m.front() == 'a' && endsWith(m, "的")) << word << " " << m;
            EXPECT_FALSE(endsWith(word, "mente") && m.front() == 'd' && endsWith(m, "的")) << word << " " << m;
        }
}

TEST(ShippedItalianMeanings, HoldNoneOfTheWrongPivotsReviewsFound) {
    auto words = shippedMeanings();
    ASSERT_GT(words.size(), 2000u);
    // Each came through another sense of an English translation ("march",
    // "seal", "strike", "Polish", "particle").
    const struct {
        const char* word;
        const char* wrong;
        const char* right;
    } cases[] = {
        {"marzo", "n行進", "n三月"},          {"foca", "n判", "nアザラシ"},
        {"sciopero", "n光線", "nストライキ"}, {"polacco", "n棒", "aポーランドの"},
        {"particella", "n助詞", "n粒子"},     {"impiegato", "n役員", "n会社員"},
        {"hangar", "nハンガー", "n格納庫"},   {"difetto", "n損壊", "n欠点"},
        {"forchetta", "n分かれ目", "nフォーク"}, {"compromesso", "n収容", "n妥協"},
        {"tasso", "n穴熊", "n率"},   {"limone", "n檸檬", "nレモン"},
    };
    // A word the everyday core has pushed past the end of the list comes
    // back with its reviewed meanings.
    auto table = ReadFileBytes(std::filesystem::path(VELTARA_SOURCE_DIR) / "sources" / "italian_overrides.tsv");
    ASSERT_TRUE(table);
    std::string error;
    const auto overrides = ParseItalianOverrides(*table, error);
    ASSERT_TRUE(overrides) << error;
    for (const auto& c : cases) {
        std::vector<std::string> m;
        if (words.count(c.word)) {
            m = words[c.word];
        } else {
            const auto row = std::find_if(overrides->begin(), overrides->end(),
                                          [&](const ItalianOverride& o) { return o.word == c.word; });
            ASSERT_NE(row, overrides->end()) << c.word << " is neither in the list nor reviewed";
            m = row->meanings;
        }
        ASSERT_FALSE(m.empty()) << c.word;
        EXPECT_EQ(std::count(m.begin(), m.end(), c.wrong), 0) << c.word;
        EXPECT_EQ(m.front(), c.right) << c.word;
    }
}

}  // namespace
}  // namespace veltara::content
