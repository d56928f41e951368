/*
 * Tests the synthesised sound effects. Every name the sound bank loads must have a sound, and each
 * sound must round-trip through a 16-bit PCM wave at the shared sample rate. Each must also stay
 * short, sit within loudness bounds and fade at both ends. The zero-crossing rate serves as a
 * rough pitch measure to compare sounds and notes.
 */
#include "core/content/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/speech/sound_bank.h"
#include "core/speech/wave_file.h"

namespace veltara::content {
namespace {

// rfind starting at position 0 only matches at the start, so this is a prefix test for TYPE.
bool isKeyClick(const std::string& name) { return name.rfind("TYPE", 0) == 0; }

// Zero crossings per second: a rough measure of how high a sound sits.
double crossingRate(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    // Counts sign changes within [from, to) and scales them to a per-second rate. For example, 100
    // crossings over 2205 samples at 22050 Hz give 1000. The caller must keep to greater than
    // from.
    return n * static_cast<double>(kSoundSampleRate) / static_cast<double>(to - from);
}

TEST(SoundSynth, EveryBankSoundIsAPlayableShortWave) {
    const auto& names = SoundEffectNames();
    // Every file the bank loads is made.
    for (const std::string& name : SoundLoadOrder())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const std::string& name : names) {
        const auto samples = SynthesiseSound(name);
        ASSERT_FALSE(samples.empty()) << name;
        const std::string bytes = EncodeWave(samples, kSoundSampleRate);
        const auto parsed = ParseWave(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
        ASSERT_TRUE(parsed.wave) << parsed.error;
        EXPECT_EQ(parsed.wave->format.formatTag, 1);
        EXPECT_EQ(parsed.wave->format.bitsPerSample, 16);
        EXPECT_EQ(parsed.wave->format.samplesPerSec, 22050u);
        // The parsed wave holds two entries per 16-bit sample.
        EXPECT_EQ(parsed.wave->samples.size(), samples.size() * 2) << name;

        const double seconds = samples.size() / static_cast<double>(kSoundSampleRate);
        // Key clicks are held to 0.2 seconds and every other sound to 1.5 seconds.
        EXPECT_LE(seconds, isKeyClick(name) ? 0.2 : 1.5) << name;
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Loud enough to hear, never clipped, and no crack at either end.
        EXPECT_GT(peak, 32767 * 0.3) << name;
        EXPECT_LT(peak, 32767 * 0.75) << name;
        // The last sample must be much nearer zero than the first, so playback stops without a
        // click.
        EXPECT_LT(std::abs(samples.back()), 200) << name;
        EXPECT_LT(std::abs(samples.front()), 3000) << name;
    }
}

TEST(SoundSynth, SoundsAreDistinctAndReproducible) {
    std::set<std::vector<int16_t>> seen;
    for (const std::string& name : SoundEffectNames()) {
        const auto a = SynthesiseSound(name);
        EXPECT_EQ(a, SynthesiseSound(name)) << name;
        // insert returns false when an identical sample vector is already in the set.
        EXPECT_TRUE(seen.insert(a).second) << name << " sounds like another one";
    }
    EXPECT_TRUE(SynthesiseSound("NO_SUCH").empty());
}

TEST(SoundSynth, RightSoundsBrightWrongSoundsLowMasteryRises) {
    const auto right = SynthesiseSound("CORRECT");
    const auto wrong = SynthesiseSound("WRONG");
    EXPECT_GT(crossingRate(right, 0, right.size()), 4 * crossingRate(wrong, 0, wrong.size()));
    EXPECT_LT(crossingRate(wrong, 0, wrong.size()), 500);
    // The arpeggio's last note sits above its first.
    const auto master = SynthesiseSound("MASTER");
    // Each arpeggio note lasts 0.075 s, about 1653 samples. The fifth window is compared with the
    // first.
    const size_t step = static_cast<size_t>(0.075 * kSoundSampleRate);
    EXPECT_GT(crossingRate(master, 4 * step, 5 * step), 1.5 * crossingRate(master, 0, step));
    // The four notes of a typing set climb C, D, E, F.
    double last = 0;
    for (const char* n : {"TYPE4-5C", "TYPE4-5D", "TYPE4-5E", "TYPE4-5F"}) {
        const auto s = SynthesiseSound(n);
        // Only the first half of each note is measured, to keep the fading tail out of the rate.
        const double r = crossingRate(s, 0, s.size() / 2);
        EXPECT_GT(r, last) << n;
        last = r;
    }
}

}  // namespace
}  // namespace veltara::content
