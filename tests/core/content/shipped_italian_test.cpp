// The shipped Italian list (data/resource/IT_enc.dat) as a learner gets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>

#include "core/content/italian_lemmas.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

const std::filesystem::path kSource = std::filesystem::path(VELTARA_SOURCE_DIR);

struct ItalianRow {
    std::string word;
    std::vector<std::string> meanings;
};

std::vector<ItalianRow> shippedItalian() {
    std::vector<ItalianRow> rows;
    auto bytes = ReadFileBytes(kSource / "data" / "resource" / "IT_enc.dat");
    if (!bytes) return rows;
    auto plain = DecodeText(*bytes);
    if (!plain) return rows;
    const auto lines = SplitLines(*plain);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto fields = SplitFields(lines[i]);
        if (fields.size() < 3 || fields[0].empty()) continue;
        ItalianRow r{std::string(fields[1]), {}};
        for (size_t k = 2; k < fields.size() && k < 6 && !fields[k].empty(); ++k) r.meanings.emplace_back(fields[k]);
        rows.push_back(std::move(r));
    }
    return rows;
}

TEST(ShippedItalian, HoldsTheEverydayCoreAndNoVulgarWord) {
    const auto rows = shippedItalian();
    ASSERT_GT(rows.size(), 2000u);
    std::map<std::string, std::vector<std::string>> byWord;
    for (const auto& r : rows) byWord[r.word] = r.meanings;
    for (const char* w : {"essere", "avere", "fare", "stare", "parlare", "grande", "tutto", "perché", "grazie", "ciao"})
        EXPECT_TRUE(byWord.count(w)) << w;
    for (const auto& r : rows) {
        EXPECT_FALSE(IsItalianVulgarWord(r.word)) << r.word;
        EXPECT_FALSE(IsItalianGrammarWord(r.word)) << r.word;
        EXPECT_FALSE(IsEnglishInterjection(r.word)) << r.word;
    }
    for (const char* w : {"sborrare", "sburrare", "cazzo", "stronzo", "vaffanculo", "scopare"})
        EXPECT_FALSE(byWord.count(w)) << w;
    // The wrong meanings the list once had are gone.
    const struct {
        const char* word;
        const char* wrong;
        const char* right;
    } fixed[] = {{"piano", "n平", "nピアノ"},
                 {"impedire", "n酒場", "v妨げる"},
                 {"assegno", "n王手", "n小切手"}};
    for (const auto& f : fixed) {
        ASSERT_TRUE(byWord.count(f.word)) << f.word;
        const auto& m = byWord[f.word];
        EXPECT_EQ(std::count(m.begin(), m.end(), f.wrong), 0) << f.word;
        EXPECT_EQ(m.front(), f.right) << f.word;
    }
    // A verb is glossed as a Japanese verb, in its dictionary form.
    for (const char* w : {"essere", "avere", "fare", "stare", "parlare"}) {
        const std::u32string first = DecodeUtf8(byWord[w].front());
        EXPECT_EQ(first.front(), U'v') << w;
        EXPECT_NE(std::u32string(U"うくぐすつぬぶむる").find(first.back()), std::u32string::npos) << w;
    }
}

// Spearman's rank correlation between place in the list and the ranks given.
double spearman(const std::vector<size_t>& ranks) {
    const size_t n = ranks.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
    std::vector<double> byRank(n);
    for (size_t k = 0; k < n; ++k) byRank[order[k]] = static_cast<double>(k);
    double d2 = 0;
    for (size_t i = 0; i < n; ++i) d2 += (static_cast<double>(i) - byRank[i]) * (static_cast<double>(i) - byRank[i]);
    const double nn = static_cast<double>(n);
    return 1 - 6 * d2 / (nn * (nn * nn - 1));
}

// The order is the spoken-Italian one: the words are mostly frequent forms
// themselves, and their places follow the frequency list's ranks closely.
// (A list ordered through English translations, as IT once was, holds
// about 15 % of words absent from the list and correlates at about 0.6.)
TEST(ShippedItalian, FollowsTheSpokenItalianFrequencies) {
    const auto rows = shippedItalian();
    ASSERT_GT(rows.size(), 2000u);
    auto text = ReadFileBytes(kSource / "sources" / "it_50k.txt");
    ASSERT_TRUE(text);
    std::string error;
    const auto forms = ParseFrequencyLines(*text, error);
    ASSERT_TRUE(forms) << error;
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < forms->size(); ++i) rank.emplace((*forms)[i].word, i);
    const size_t absent = forms->size();
    std::vector<size_t> ranks;
    for (const auto& r : rows) {
        auto it = rank.find(r.word);
        ranks.push_back(it == rank.end() ? absent : it->second);
    }
    const size_t n = ranks.size();
    EXPECT_LT(static_cast<size_t>(std::count(ranks.begin(), ranks.end(), absent)), n * 3 / 100);
    // The first 200 words are among the 2000 most frequent forms, nearly all.
    size_t frequentFirst = 0;
    for (size_t i = 0; i < 200; ++i) frequentFirst += ranks[i] < 2000 ? 1 : 0;
    EXPECT_GE(frequentFirst, 180u);
    // Spearman's rank correlation between place in the list and rank, over
    // the words other than verbs: a verb is counted through all its
    // conjugated forms, and its infinitive is seldom the commonest of them
    // (preferire is 339th in the list, the form "preferire" 22042nd).
    std::vector<size_t> nonVerbRanks;
    for (size_t i = 0; i < n; ++i)
        if (rows[i].meanings.empty() || rows[i].meanings.front().front() != 'v') nonVerbRanks.push_back(ranks[i]);
    EXPECT_GT(nonVerbRanks.size(), n * 3 / 4);
    EXPECT_GT(spearman(nonVerbRanks), 0.85);
}

}  // namespace
}  // namespace veltara::content
