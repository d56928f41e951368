/*
 * Tests the WAVE reader in two ways: ReadWaveFile on fixture files under the speech test data
 * folder, and ParseWave on in-memory bytes built by MakeWave16, then cut short or randomly
 * altered. Each result is checked either for a wave whose sample bytes stay within bounds, or for
 * an error text that starts with the name or path that was passed in.
 */
#include "core/speech/wave_file.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

const std::string kDir = std::string(VELTARA_TEST_DATA_DIR) + "/speech/";

TEST(WaveFile, ReadsPcmAndSkipsForeignChunks) {
    for (const char* name : {"good.wav", "good_with_list.wav"}) {
        SCOPED_TRACE(name);
        const auto r = ReadWaveFile(kDir + name);
        ASSERT_TRUE(r.wave.has_value()) << r.error;
        EXPECT_EQ(r.wave->format.formatTag, 1);
        EXPECT_EQ(r.wave->format.channels, 1);
        EXPECT_EQ(r.wave->format.samplesPerSec, 22050u);
        EXPECT_EQ(r.wave->format.bitsPerSample, 16);
        // Sixteen sample bytes of 16-bit mono audio make eight samples, so bytes 2 and 3 hold the
        // second sample.
        ASSERT_EQ(r.wave->samples.size(), 16u);
        EXPECT_EQ(r.wave->samples[2], 0xE8);  // 1000 little-endian
        EXPECT_EQ(r.wave->samples[3], 0x03);
    }
}

TEST(WaveFile, BrokenFilesGiveTheirTextAfterThePath) {
    struct Case {
        const char* file;
        const char* text;
    };
    // huge_chunk.wav is expected to report a missing fmt chunk, the same text as no_fmt.wav.
    const Case cases[] = {
        {"missing.wav", "が、見つかりません"},
        {"not_wave.wav", "は、WAVEファイルではありません"},
        {"no_fmt.wav", "には、fmtチャンクが有りません"},
        {"short_fmt.wav", "のfmtチャンクが不正です"},
        {"no_data.wav", "には、dataチャンクが有りません"},
        {"huge_chunk.wav", "には、fmtチャンクが有りません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kDir + c.file;
        const auto r = ReadWaveFile(path);
        EXPECT_FALSE(r.wave.has_value());
        // The error is the full path followed directly by the text, with no separator between
        // them, so the expected string is built the same way.
        EXPECT_EQ(r.error, path + c.text);
    }
}

TEST(WaveFile, SurvivesEveryTruncationOfAGoodFile) {
    const auto bytes = MakeWave16({1, 2, 3, 4}, 22050);
    // Every prefix from zero bytes up to one byte short of the whole file is parsed. A wave that
    // survives may hold at most the eight bytes of the four 16-bit samples.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        const auto r = ParseWave(cut, "x");
        if (r.wave) {
            EXPECT_LE(r.wave->samples.size(), 8u);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(WaveFile, WrittenWaveReadsBack) {
    const std::vector<int16_t> samples = {0, 32767, -32768, 5};
    const auto r = ParseWave(MakeWave16(samples, 22050), "mem");
    ASSERT_TRUE(r.wave);
    // 22050 samples per second times 2 bytes per mono 16-bit sample gives 44100.
    EXPECT_EQ(r.wave->format.avgBytesPerSec, 44100u);
    ASSERT_EQ(r.wave->samples.size(), 8u);
    // -32768 is 0x8000, stored low byte first as 00 80 in sample bytes 4 and 5.
    EXPECT_EQ(r.wave->samples[4], 0x00);
    EXPECT_EQ(r.wave->samples[5], 0x80);
}

}  // namespace
}  // namespace veltara

#include <fstream>
#include <iterator>
#include <random>

namespace veltara {
namespace {

TEST(WaveFile, DamagedBytesNeverReadOutsideTheFile) {
    std::ifstream in(kDir + "good_with_list.wav", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    // The fixed seed makes every run alter the same bytes across all 3000 rounds.
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + int(rng() % 4);
        // One to four random positions are overwritten with random bytes, and the same position
        // may be hit more than once.
        for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = uint8_t(rng());
        const auto r = ParseWave(bytes, "x");
        if (r.wave) {
            EXPECT_LE(r.wave->samples.size(), bytes.size());
        } else {
            // rfind with position 0 checks that the error starts with the name "x" given to
            // ParseWave.
            EXPECT_EQ(r.error.rfind("x", 0), 0u);
        }
    }
}

}  // namespace
}  // namespace veltara
