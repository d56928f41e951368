/*
 * Checks the star map's colour and layout rules through fixed tables and scripted randomness.
 * StarColourOf gets a ScriptedRandom, so each case pins both the colour and the number of draws it
 * uses. The milestone and galaxy thresholds are checked as pure functions of the count of words
 * past stage 1. ComputeSky then runs on whole files built by NewFile, ConspicuousStarPlaces on
 * hand-placed words, and SimulateSampleSky on a seeded simulation whose repeat must match. Dates
 * in the cases are read against Now(), 2026/12/16.
 */
#include "core/progress/star_map.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/platform/random.h"
#include "core/util/date_time.h"

namespace veltara {
namespace {

// Answers the draws from a script (0 once it runs out) and counts them.
struct ScriptedRandom : Random {
    std::deque<int> values;
    int draws = 0;
    int below(int n) override {
        ++draws;
        if (values.empty()) return 0;
        const int v = values.front();
        values.pop_front();
        // Flags a script value outside the range the colour code asked for, so a miscounted script
        // fails here instead of feeding an impossible value.
        EXPECT_LT(v, n) << "scripted draw out of range";
        return v;
    }
};

// A function, not a global: the date tables are not ready during static initialisation.
double Now() { return static_cast<double>(DateToSerial(Date{2026, 12, 16})); }

// One colour rule. dayFraction is added to Now() to place the clock, draws is the script handed to
// the random source, and drawCount is how many values StarColourOf must take.
struct ColourCase {
    const char* rule;
    StarRecord word;
    double dayFraction;
    std::deque<int> draws;
    StarColour expected;
    int drawCount;
};

TEST(StarColour, RulesAsATable) {
    // The two 20-day cases date the word 2026/11/26, twenty days before Now(). A fraction of 0.0
    // lands exactly on 20 days and gives green 1, while -0.01 stays at 19.99 days and gives green
    // 0.
    const ColourCase cases[] = {
        {"new word: black", {1, 1, 0, 0, 0, 0, 1, ""}, 0.5, {0}, {0, 0, 0}, 1},
        {"stage-1 level with misses and a reset turns red",
         {1, 1, 5, 10, 3, 1, 1, ""}, 0.5, {0}, {80 + 42, 80, 80}, 1},
        {"level 99: base 150, green and blue extras 90", {1, 1, 99, 7, 0, 0, 1, ""}, 0.5, {1}, {150, 240, 240}, 1},
        {"level 12 asked 40: 280 limited to 220, green by 20-day spans",
         {1, 1, 12, 40, 0, 0, 3, "2026/1/5"}, 0.5, {0, 0}, {220, 220 + 17, 220}, 2},
        {"one star in a hundred keeps its brightness; the bright dim by random(90)",
         {1, 1, 12, 40, 0, 0, 3, "2026/1/5"}, 0.5, {1, 1, 10}, {245, 245, 14}, 3},
        {"stage-2 level without a date: random(90) green, limited to 30; dark ones lifted",
         {1, 1, 7, 5, 2, 0, 2, ""}, 0.5, {45, 2}, {103 + 15, 103 + 30, 103 + 7}, 2},
        {"a tenth character '7' gives blue 70, may dim and tint",
         {1, 1, 8, 30, 0, 0, 2, "2026/10/17"}, 0.5, {1, 1, 0}, {140, 140, 110}, 3},
        {"a tenth character '7' without the variations", {1, 1, 8, 30, 0, 0, 2, "2026/10/17"}, 0.5, {0, 0, 0},
         {142, 145, 212}, 3},
        {"exactly 20 days in stage 2: green 1", {1, 1, 10, 0, 0, 0, 2, "2026/11/26"}, 0.0, {0}, {200, 201, 200}, 1},
        {"19.99 days: green 0", {1, 1, 10, 0, 0, 0, 2, "2026/11/26"}, -0.01, {0}, {200, 200, 200}, 1},
        {"red limited to 150", {1, 1, 2, 0, 40, 3, 1, ""}, 0.5, {0}, {28 + 150, 28, 28}, 1},
    };
    // A fresh random source per case keeps leftover draws out of the next case. Counting draws
    // makes a rule that takes one value too many or too few fail even when its colour happens to
    // match.
    for (const ColourCase& c : cases) {
        ScriptedRandom random;
        random.values = c.draws;
        EXPECT_EQ(StarColourOf(c.word, Now() + c.dayFraction, random), c.expected) << c.rule;
        EXPECT_EQ(random.draws, c.drawCount) << c.rule;
    }
}

struct MilestoneCase {
    int s;
    std::array<bool, 5> shown;
    bool lines;
};

TEST(StarMap, MilestonesForAHundredWords) {
    // For 100 words the five milestones appear once the count passes 10, 20, 33, 50 and 80, so 11,
    // 21, 34, 51 and 81 are the first counts showing each; the birth lines show only below 10.
    const MilestoneCase cases[] = {
        {0, {false, false, false, false, false}, true},   {9, {false, false, false, false, false}, true},
        {10, {false, false, false, false, false}, false}, {11, {true, false, false, false, false}, false},
        {20, {true, false, false, false, false}, false},  {21, {true, true, false, false, false}, false},
        {33, {true, true, false, false, false}, false},   {34, {true, true, true, false, false}, false},
        {50, {true, true, true, false, false}, false},    {51, {true, true, true, true, false}, false},
        {80, {true, true, true, true, false}, false},     {81, {true, true, true, true, true}, false},
    };
    for (const MilestoneCase& c : cases) {
        EXPECT_EQ(MilestonesShown(c.s, 100), c.shown) << "S = " << c.s;
        EXPECT_EQ(BirthLinesShown(c.s, 100), c.lines) << "S = " << c.s;
    }
    // The galaxy appears at 1000 words and not at 999.
    EXPECT_FALSE(GalaxyShown(999));
    EXPECT_TRUE(GalaxyShown(1000));
}

// Builds n fresh words (level 0, stage 1, no date) scattered by stepping 37 and 53 modulo 1024 and
// 768, so x runs 1 to 1024 and y 1 to 768.
std::vector<StarRecord> NewFile(int n) {
    std::vector<StarRecord> words(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) words[static_cast<size_t>(i)] = {1 + (i * 37) % 1024, 1 + (i * 53) % 768, 0, 0, 0, 0, 1, ""};
    return words;
}

TEST(StarMap, FreshFileIsBlackWithTheLinesAndTheSpecialStar) {
    std::vector<StarRecord> words = NewFile(1200);
    SeededRandom random(1);
    // The 7 comes back as the only visible conspicuous star on this fresh file, and the 3 as the
    // galaxy index once 1000 words leave stage 1.
    SkyModel sky = ComputeSky(words, 1200, 7, 3, Now(), random);
    for (uint32_t p : sky.pixels) ASSERT_EQ(p, 0u);
    EXPECT_TRUE(sky.birthLines);
    EXPECT_EQ(sky.galaxy, -1);
    for (int p = 0; p < kConspicuousStars; ++p) EXPECT_EQ(sky.stars[size_t(p)].visible, p == 7) << p;

    // 1000 words out of stage 1: every milestone but the last, the galaxy, no lines.
    for (int i = 0; i < 1000; ++i) {
        words[size_t(i)].stage = 2;
        words[size_t(i)].level = 99;
    }
    sky = ComputeSky(words, 1200, 7, 3, Now(), random);
    EXPECT_EQ(sky.wordsOutOfStage1, 1000);
    EXPECT_EQ(sky.galaxy, 3);
    EXPECT_FALSE(sky.birthLines);
    EXPECT_TRUE(sky.stars[3].visible);
    EXPECT_TRUE(sky.stars[4].visible);  // 1000 > 1200 - 240
    EXPECT_EQ(sky.pixel(words[0].starX, words[0].starY), 0x96F0F0u);  // level 99: (150, 240, 240)
}

TEST(StarMap, ConspicuousStarsAvoidTheMiddleBandAndEachOther) {
    std::vector<StarRecord> words = NewFile(100);
    words[32] = {500, 100, 0, 0, 0, 0, 1, ""};  // word 33: in the band, so word 66 is tried
    words[65] = {100, 600, 0, 0, 0, 0, 1, ""};  // word 66
    words[33] = {800, 200, 0, 0, 0, 0, 1, ""};  // word 34: picture 1
    words[34] = {810, 205, 0, 0, 0, 0, 1, ""};  // word 35: too close to picture 1
    words[3] = {900, 400, 0, 0, 0, 0, 1, ""};   // word 4 = 2 + 2: where picture 2 moves
    // Picture p first tries word p + 33, counted from 1. If that word is in the middle band it
    // tries word p + 66. If it lands too close to an earlier picture it moves to word p + 2.
    const auto places = ConspicuousStarPlaces(words, 100);
    EXPECT_EQ(places[0].x, 100);
    EXPECT_EQ(places[0].y, 600);
    EXPECT_EQ(places[1].x, 800);
    EXPECT_EQ(places[1].y, 200);
    EXPECT_EQ(places[2].x, 900);
    EXPECT_EQ(places[2].y, 400);
    // A file too small for word p + 33 leaves the pictures at the corner, safely.
    const auto tiny = ConspicuousStarPlaces(NewFile(5), 5);
    EXPECT_EQ(tiny[9].x, 0);
}

TEST(StarMap, SampleSkiesComeFromTheSimulation) {
    const int32_t start = static_cast<int32_t>(DateToSerial(Date{2026, 12, 16}));
    // As the checks read the arguments: 3000 words, 90 or 700 days from start, and seed 11. A
    // sample's now is start plus the days plus 75 hundredths, as the late sample shows.
    const SampleSky early = SimulateSampleSky(3000, 75, 90, 100, start, 11);
    const SampleSky late = SimulateSampleSky(3000, 75, 700, 100, start, 11);
    ASSERT_EQ(early.words.size(), 3000u);
    EXPECT_DOUBLE_EQ(late.now, start + 700 + 0.75);
    auto outOfStage1 = [](const SampleSky& s) {
        int n = 0;
        for (const StarRecord& w : s.words) n += w.stage > 1;
        return n;
    };
    EXPECT_GT(outOfStage1(early), 0);
    EXPECT_GT(outOfStage1(late), outOfStage1(early));
    // After 700 days the sample holds at least kGalaxyWords words past stage 1.
    EXPECT_GE(outOfStage1(late), kGalaxyWords);
    // The same seed gives the same sample.
    const SampleSky again = SimulateSampleSky(3000, 75, 90, 100, start, 11);
    EXPECT_EQ(again.words[123].starX, early.words[123].starX);
    EXPECT_EQ(again.words[123].level, early.words[123].level);
}

}  // namespace
}  // namespace veltara
