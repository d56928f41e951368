// The generated files in data/ as a learner gets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/content/sound_synth.h"
#include "core/util/utf8_text.h"
#include "core/speech/pronunciation.h"
#include "core/store/catalogue.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

const std::filesystem::path kData = std::filesystem::path(VELTARA_SOURCE_DIR) / "data";

std::vector<std::vector<std::string>> decodedLines(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    auto bytes = ReadFileBytes(kData / "resource" / name);
    if (!bytes) return rows;
    auto plain = DecodeText(*bytes);
    if (!plain) return rows;
    const auto lines = SplitLines(*plain);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        for (auto f : SplitFields(lines[i])) fields.emplace_back(f);
        rows.push_back(std::move(fields));
    }
    return rows;
}

TEST(ShippedContent, EveryPronunciationIsDrawable) {
    for (const char* name : {"TT_enc.dat", "DT_enc.dat"}) {
        const auto rows = decodedLines(name);
        ASSERT_GT(rows.size(), 1000u) << name;
        size_t withPronunciation = 0;
        for (const auto& f : rows) {
            ASSERT_GE(f.size(), 5u) << name;
            const std::string& p = f[2];
            if (!p.empty()) ++withPronunciation;
            for (size_t pos = 0; pos < p.size();) {
                const std::string token = NextPronunciationToken(p, pos);
                ASSERT_FALSE(token.empty());
                EXPECT_TRUE(GlyphOfToken(token).has_value()) << f[1] << ": " << token;
                pos += token.size();
            }
        }
        EXPECT_GT(withPronunciation, rows.size() * 95 / 100) << name;
    }
}

TEST(ShippedContent, WordsAreUniqueAndMeaningsJapanese) {
    const struct {
        const char* name;
        size_t firstMeaning;
    } files[] = {{"TT_enc.dat", 4}, {"DT_enc.dat", 4}, {"TJ_enc.dat", 2}, {"IT_enc.dat", 2}};
    std::set<std::string> english;
    for (const auto& file : files) {
        std::set<std::string> words;
        for (const auto& f : decodedLines(file.name)) {
            ASSERT_GT(f.size(), file.firstMeaning) << file.name;
            EXPECT_TRUE(words.insert(f[1]).second) << file.name << " repeats " << f[1];
            EXPECT_TRUE(ContainsJapanese(f[file.firstMeaning])) << file.name << " " << f[1];
            if (file.firstMeaning == 4 && !f[0].empty()) {
                EXPECT_TRUE(english.insert(f[1]).second) << f[1] << " is asked in two files";
            }
        }
    }
}

// Sexual idioms were among the frequent subtitle phrases; none may reach the
// phrase file, in English or through their Japanese glosses.
TEST(ShippedContent, PhrasesHoldNoSexualIdioms) {
    const std::set<std::string> phrases{"make love", "have sex", "get laid", "suck off"};
    const char* glosses[] = {"フェラ", "はめ倒す", "性交", "エッチ"};
    const auto rows = decodedLines("TJ_enc.dat");
    ASSERT_GT(rows.size(), 900u);
    for (const auto& f : rows) {
        EXPECT_FALSE(phrases.count(f[1])) << f[1];
        for (size_t i = 2; i < f.size(); ++i)
            for (const char* g : glosses) EXPECT_EQ(f[i].find(g), std::string::npos) << f[1] << ": " << f[i];
    }
}

// A first run reads the bundled site catalogue: it must name the shipped files
// with their real totals, and the file switched on by default must be there.
TEST(ShippedContent, BundledSiteCatalogueDescribesTheShippedFiles) {
    SiteCatalogue site;
    ReadSiteCatalogue(kData / "site" / "Programs" / "FileInfo_SITE.dat", site);
    const struct {
        int slot;
        const char* code;
        const char* file;
    } shipped[] = {{6, "TT", "TT_enc.dat"}, {7, "TJ", "TJ_enc.dat"}, {8, "IT", "IT_enc.dat"}, {27, "DT", "DT_enc.dat"}};
    for (const auto& s : shipped) {
        const TDBF& e = site.Entries[static_cast<size_t>(s.slot)];
        EXPECT_EQ(e.Code, s.code);
        EXPECT_GT(e.Version, 0) << s.code;
        const auto rows = decodedLines(s.file);
        int numbered = 0;
        for (const auto& f : rows)
            if (!f[0].empty()) ++numbered;
        EXPECT_EQ(e.TangoTotal, numbered) << s.code;
        EXPECT_EQ(e.DBTangoTotal, static_cast<int>(rows.size())) << s.code;
        EXPECT_TRUE(ContainsJapanese(e.Title)) << s.code;
    }
    EXPECT_EQ(site.Entries[6].Title, "英単語 3000");
    auto defaultOn = ReadFileBytes(kData / "Default_ON.dat");
    ASSERT_TRUE(defaultOn);
    EXPECT_EQ(defaultOn->substr(0, 2), site.Entries[6].Code);
    EXPECT_GE(site.QuoteVersion, 201);
}

TEST(ShippedContent, SoundFilesMatchTheGenerator) {
    for (const std::string& name : SoundEffectNames()) {
        auto bytes = ReadFileBytes(kData / "resource" / (name + ".dat"));
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(*bytes, EncodeWave(SynthesiseSound(name), kSoundSampleRate)) << name;
    }
}

}  // namespace
}  // namespace veltara::content
