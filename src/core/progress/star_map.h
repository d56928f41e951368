#pragma once
// Zurire: the learner's words as a night sky. Every word is one star at its
// own fixed place; its brightness and tint follow its learning record. The
// decorative pictures (conspicuous stars, a galaxy) appear as milestones are
// passed. Everything here is computed without a display: the window only
// paints the pixels and places the pictures where this says.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/study/scheduling.h"

namespace veltara {

class Random;
class WordTable;

inline constexpr int kSkyWidth = 1024;
inline constexpr int kSkyHeight = 768;
inline constexpr int kConspicuousStars = 10;
inline constexpr int kGalaxies = 7;
// The galaxy's top-left corner, in the middle band kept free of conspicuous stars.
inline constexpr int kGalaxyLeft = 384;
inline constexpr int kGalaxyTop = 256;
// The number of words out of stage 1 from which the galaxy shows.
inline constexpr int kGalaxyWords = 1000;

// What the sky needs of one word's record.
struct StarRecord {
    int starX = 0;  // 1..1024
    int starY = 0;  // 1..768
    int level = 0;  // 0..12, 99 excluded
    int askedCount = 0;
    int wrongCount = 0;
    int resetCount = 0;
    int stage = 1;
    std::string firstDateMark;  // first entry of the stage-2 day history, "" when none
};

struct StarColour {
    int red = 0, green = 0, blue = 0;  // 0..255
    friend bool operator==(const StarColour&, const StarColour&) = default;
};

// The colour of one star. `now` is the current moment as a day serial with the
// time of day as its fraction (the green tinge counts whole 20-day spans since
// the word entered stage 2). The draws come from `random` in a fixed order.
StarColour StarColourOf(const StarRecord& word, double now, Random& random);

// Which milestone pictures 0..4 show for S words out of stage 1 of N.
std::array<bool, 5> MilestonesShown(int wordsOutOfStage1, int wordTotal);
// The three "the universe was just born" lines show while S < N div 10.
bool BirthLinesShown(int wordsOutOfStage1, int wordTotal);
bool GalaxyShown(int wordsOutOfStage1);

struct PicturePlace {
    int x = 0, y = 0;
    bool visible = false;
};

struct SkyModel {
    std::vector<uint32_t> pixels;  // kSkyWidth x kSkyHeight, 0xRRGGBB, row by row
    std::array<PicturePlace, kConspicuousStars> stars{};
    int galaxy = -1;  // index of the galaxy picture shown, -1 none
    bool birthLines = false;
    int wordsOutOfStage1 = 0;
    int wordTotal = 0;
    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * kSkyWidth + static_cast<size_t>(x)]; }
};

// The whole sky of a file: words[0] is word 1; `wordTotal` is N (the
// catalogue's count; only the first N records are drawn). specialStar 5..9
// always shows; galaxy 0..6 shows from 1000 words out of stage 1 on.
SkyModel ComputeSky(const std::vector<StarRecord>& words, int wordTotal, int specialStar, int galaxy, double now,
                    Random& random);

// The conspicuous-star places alone (part of ComputeSky): picture p sits on
// the star of word p + 33k, the first one outside the middle band, moved to
// the star of word p + 2 where it would crowd an earlier picture.
std::array<PicturePlace, kConspicuousStars> ConspicuousStarPlaces(const std::vector<StarRecord>& words, int wordTotal);

// The records of the learning words of the open file.
std::vector<StarRecord> StarRecordsFromTable(const WordTable& table);

// A sample sky for the explanation window: a file of `words` new words
// studied `days` days at `correctRate` % with `dailyQuestions` questions a day
// by the goal simulation's engine, starting on day serial `startDay`; the
// star places, the special star and the galaxy are drawn from `seed`.
struct SampleSky {
    std::vector<StarRecord> words;
    int specialStar = 5;
    int galaxy = 0;
    double now = 0;  // the moment the sky shows (start + days)
};
SampleSky SimulateSampleSky(int words, int correctRate, int days, int dailyQuestions, int32_t startDay,
                            uint64_t seed);

// The four samples of the explanation window: (correct rate, days).
struct SampleCase {
    int correctRate;
    int days;
};
inline constexpr std::array<SampleCase, 4> kZurireSamples{{{75, 90}, {75, 200}, {80, 360}, {75, 700}}};

}  // namespace veltara
