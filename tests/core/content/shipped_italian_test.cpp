// The shipped Italian list (data/resource/IT_enc.dat) as a learner gets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>

#include "core/content/italian_lemmas.h"
#include "core/content/italian_nouns.h"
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

// Meanings less the gender label of a noun ("n〔男〕ピアノ" -> "nピアノ").
std::vector<std::string> withoutGender(std::vector<std::string> meanings) {
    for (auto& m : meanings)
        if (m.compare(1, std::string("〔").size(), "〔") == 0) m.erase(1, m.find("〕") + std::string("〕").size() - 1);
    return meanings;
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
        const auto m = withoutGender(byWord[f.word]);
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

std::map<std::string, std::vector<std::string>> byWord(const std::vector<ItalianRow>& rows) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& r : rows) out[r.word] = r.meanings;
    return out;
}

// The first meaning that is a noun's: "n" or the plural noun's "f".
const std::string* firstNounMeaning(const std::vector<std::string>& meanings) {
    for (const auto& m : meanings)
        if (!m.empty() && (m.front() == 'n' || m.front() == 'f')) return &m;
    return nullptr;
}

TEST(ShippedItalian, AsksTheWholeEverydayCore) {
    const auto words = byWord(shippedItalian());
    ASSERT_GT(words.size(), 2000u);
    auto text = ReadFileBytes(kSource / "sources" / "italian_core.txt");
    ASSERT_TRUE(text);
    std::string error;
    const auto core = ParseItalianCore(*text, error);
    ASSERT_TRUE(core) << error;
    // What a beginner cannot do without stays in the core table.
    const std::set<std::string> listed(core->begin(), core->end());
    for (const char* w : {"zero", "uno", "sedici", "diciassette", "venti", "settanta", "cento", "mille", "lunedì",
                          "martedì", "mercoledì", "giovedì", "domenica", "gennaio", "aprile", "dicembre",
                          "marrone", "arancione", "viola", "scusi", "scusa", "per favore", "piacere", "questo",
                          "quello", "più", "meno", "molto", "poco", "sempre", "mai", "già", "ancora", "ora",
                          "qui", "lì"})
        EXPECT_TRUE(listed.count(w)) << w;
    // Every core word is a learning word with a meaning (the file holds
    // learning words only in rows).
    for (const std::string& w : *core) {
        const auto it = words.find(w);
        ASSERT_NE(it, words.end()) << w;
        EXPECT_FALSE(it->second.empty()) << w;
    }
}

// Every noun shows its gender before its first noun meaning, as the help
// text explains it; a plural noun has the plural letter.
TEST(ShippedItalian, EveryNounCarriesItsGender) {
    const auto rows = shippedItalian();
    ASSERT_GT(rows.size(), 2000u);
    // n or f, 〔男〕, 〔女〕 or 〔男女〕 with "・複同形" or "・複 " and a form or
    // ending inside, then the meaning.
    const auto labelled = [](const std::string& m) {
        const std::string open = "〔", close = "〕";
        if (m.compare(1, open.size(), open) != 0) return false;
        const size_t end = m.find(close);
        if (end == std::string::npos || end + close.size() == m.size()) return false;
        const std::string inside = m.substr(1 + open.size(), end - 1 - open.size());
        const std::string rest = m.substr(end + close.size());
        if (rest.find(open) != std::string::npos) return false;
        for (const std::string gender : {"男女", "男", "女"}) {
            if (inside.compare(0, gender.size(), gender) != 0) continue;
            const std::string plural = inside.substr(gender.size());
            const std::string note = "・複 ";
            return plural.empty() || plural == "・複同形" ||
                   (plural.size() > note.size() && plural.compare(0, note.size(), note) == 0);
        }
        return false;
    };
    size_t nouns = 0;
    for (const auto& r : rows) {
        const std::string* m = firstNounMeaning(r.meanings);
        if (!m) continue;
        ++nouns;
        EXPECT_TRUE(labelled(*m)) << r.word << " " << *m;
        // Only the first noun meaning carries it.
        for (const auto& other : r.meanings) {
            if (&other == m) continue;
            EXPECT_EQ(other.find("〔"), std::string::npos) << r.word << " " << other;
        }
    }
    EXPECT_GT(nouns, rows.size() / 2);
    const auto words = byWord(rows);
    const struct {
        const char* word;
        const char* first;
    } examples[] = {{"mano", "n〔女・複 -i〕手"},         {"uomo", "n〔男・複 -ini〕男"},
                    {"città", "n〔女・複同形〕都市"},    {"problema", "n〔男・複 -i〕問題"},
                    {"uovo", "n〔男・複 -a（女）〕卵"},   {"casa", "n〔女〕家"},
                    {"collega", "n〔男女〕同僚"},        {"voce", "n〔女〕声"},
                    {"azione", "n〔女〕行動"},           {"lunedì", "n〔男・複同形〕月曜日"}};
    for (const auto& e : examples) {
        ASSERT_TRUE(words.count(e.word)) << e.word;
        const std::string* m = firstNounMeaning(words.at(e.word));
        ASSERT_NE(m, nullptr) << e.word;
        EXPECT_EQ(*m, e.first) << e.word;
    }
}

TEST(ShippedItalian, MarksPluralNounsAndSplitsWordsOfTwoGenders) {
    const auto words = byWord(shippedItalian());
    ASSERT_GT(words.size(), 2000u);
    auto text = ReadFileBytes(kSource / "sources" / "italian_nouns.tsv");
    ASSERT_TRUE(text);
    std::string error;
    const auto reviewed = ParseItalianNounRows(*text, error);
    ASSERT_TRUE(reviewed) << error;
    std::set<std::string> pluralNouns, splitBases;
    for (const auto& row : *reviewed) {
        if (row.noun.pluralOnly) pluralNouns.insert(row.word);
        if (row.word.back() >= '1' && row.word.back() <= '9') {
            splitBases.insert(row.word.substr(0, row.word.size() - 1));
            // Each half of a split word is an entry of its own, with its gender.
            ASSERT_TRUE(words.count(row.word)) << row.word;
            const std::string* m = firstNounMeaning(words.at(row.word));
            ASSERT_NE(m, nullptr) << row.word;
            EXPECT_EQ(m->compare(1, std::string("〔男").size(),
                                 row.noun.gender == NounGender::Masculine ? "〔男" : "〔女"),
                      0)
                << row.word << " " << *m;
        }
    }
    for (const std::string& base : splitBases) EXPECT_FALSE(words.count(base)) << base << " is split";
    EXPECT_TRUE(splitBases.count("moto"));
    for (const char* w : {"soldi", "pantaloni", "occhiali", "forbici"}) {
        EXPECT_TRUE(pluralNouns.count(w)) << w;
        EXPECT_TRUE(words.count(w)) << w;
    }
    // The plural letter where, and only where, the noun is a plural one.
    for (const auto& [word, meanings] : words) {
        const std::string* m = firstNounMeaning(meanings);
        const bool marked = m && m->front() == 'f';
        EXPECT_EQ(marked, pluralNouns.count(word) > 0) << word;
    }
}

// The main sense of a word leads where the dictionaries had another first.
TEST(ShippedItalian, GivesTheMainSenseFirst) {
    const auto words = byWord(shippedItalian());
    ASSERT_GT(words.size(), 2000u);
    const struct {
        const char* word;
        const char* first;
        const char* also;
    } cases[] = {{"intendere", "v意味する", "vつもりである"},
                 {"accompagnare", "v付き添う", "v送る"},
                 {"politico", "a政治の", "n〔男・複 -ci〕政治家"},
                 {"figura", "n〔女〕姿", "n図"},
                 {"volume", "n〔男〕音量", "n巻"},
                 {"uno", "x一", "x一つ"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(words.count(c.word)) << c.word;
        const auto& m = words.at(c.word);
        EXPECT_EQ(m.front(), c.first) << c.word;
        EXPECT_NE(std::find(m.begin(), m.end(), c.also), m.end()) << c.word;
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
