/*
 * Turns each word's learning record into one star pixel of a fixed-size sky and decides which
 * decorative pictures show, counting words past stage 1 against the word total. ComputeSky colours
 * every record through StarColourOf, then places the conspicuous stars and sets their visibility
 * from the milestone and special-star rules. SimulateSampleSky builds records for the explanation
 * window by running the goal simulation and then drawing star places from the same generator. All
 * randomness comes through one Random in a fixed order, so a seeded generator gives the same sky
 * each time.
 */
#include "core/progress/star_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "core/store/tango.h"
#include "core/study/tango_bridge.h"
#include "core/util/date_time.h"

namespace veltara {

StarColour StarColourOf(const StarRecord& w, double now, Random& random) {
    // b is the base brightness shared by all three channels; r, g and u are extra red, green and
    // blue added on top of it.
    int b = 0, r = 0, g = 0, u = 0;
    if (w.level == kExcludedLevel) {
        b = 150;
        g = 90;
        u = 90;
    } else if (w.level >= 10 && w.level <= kMaxLevel) {
        // Levels 10 and up brighten faster than lower ones; for example level 10 asked 15 times
        // gives b = 215, while level 7 asked 5 times gives b = 103.
        b = 20 * w.level + w.askedCount;
    } else {
        b = 14 * w.level + w.askedCount;
    }
    // A handful of very bright stars keep their full brightness.
    if (b > 220 && random.below(100) != 1) b = 220;
    // Stage-2 levels get a green tinge from age, one step per whole 20 days since the first
    // stage-2 date (130 days gives g = 6), capped at 30; dim ones also get equal red and blue lift
    // up to 110.
    const bool stage2Level = w.level >= 6 && w.level <= kMaxLevel;
    if (stage2Level) {
        const auto first = ParseDateText(w.firstDateMark);
        if (first) {
            const double days = now - static_cast<double>(DateToSerial(*first));
            g = static_cast<int>(std::trunc(days / 20.0));
        } else {
            g = random.below(90);
        }
        g = std::min(g, 30);
        if (b < 110) {
            r = 110 - b;
            u = 110 - b;
        }
    }
    // Each extra channel is limited so that b plus it stays at most 255 before wrapping; red also
    // grows by 4 per wrong answer and 30 per reset, up to 150.
    if (b + g > 255) g = 255 - b;
    r = std::min(4 * w.wrongCount + r + 30 * w.resetCount, 150);
    if (b + r > 255) r = 255 - b;
    // Words that entered stage 2 on a day ending in 7 (two-digit month and
    // day) take a bluish, sometimes dimmed or yellowish variation.
    if (w.firstDateMark.size() >= 10 && w.firstDateMark[9] == '7') {
        u = 70;
        // The draw is made before the brightness test, so it is consumed whether or not the branch
        // applies; reordering such tests changes every later draw under a seeded generator.
        if (random.below(2) == 1 && b > 120) b = 40;
        if (random.below(2) == 1 && b < 140) {
            r = 140 - b;
            g = 140 - b;
        }
    }
    // below(3) is always drawn; below(90) only when that draw is 1 and b exceeds 180.
    if (random.below(3) == 1 && b > 180) b -= random.below(90);
    // Wraps any sum into 0..255 by a modulus that also handles negatives, so a channel above 255
    // wraps instead of clipping.
    auto channel = [](int v) { return ((v % 256) + 256) % 256; };
    return {channel(b + r), channel(b + g), channel(b + u)};
}

std::array<bool, 5> MilestonesShown(int s, int n) {
    // Each picture needs S strictly above its share of N, in integer division; for N = 1000 the
    // thresholds are 100, 200, 333, 500 and 800.
    return {s > n / 10, s > n / 5, s > n / 3, s > n / 2, s > n - static_cast<int>(0.2 * n)};
}

bool BirthLinesShown(int s, int n) { return s < n / 10; }
bool GalaxyShown(int s) { return s >= kGalaxyWords; }

std::array<PicturePlace, kConspicuousStars> ConspicuousStarPlaces(const std::vector<StarRecord>& words,
                                                                 int wordTotal) {
    const int n = std::min(wordTotal, static_cast<int>(words.size()));
    auto word = [&](int w) -> const StarRecord* { return w >= 1 && w <= n ? &words[static_cast<size_t>(w - 1)] : nullptr; };
    std::array<PicturePlace, kConspicuousStars> places{};
    for (int p = 0; p < kConspicuousStars; ++p) {
        PicturePlace& place = places[static_cast<size_t>(p)];
        // The first star outside the middle band among words p + 33, p + 66, ...
        // (a small file may have none: the picture keeps the last one tried).
        for (int k = 1; const StarRecord* w = word(p + 33 * k); ++k) {
            place.x = w->starX;
            place.y = w->starY;
            if (w->starX < 300 || w->starX > 700) break;
        }
        const StarRecord* alt = word(p + 2);
        // x and y are checked separately: a coordinate within 40 of any earlier picture's
        // coordinate takes word p + 2's coordinate, without rechecking the result.
        for (int q = 0; q < p && alt; ++q) {
            const PicturePlace& other = places[static_cast<size_t>(q)];
            if (std::abs(place.x - other.x) < 40) place.x = alt->starX;
            if (std::abs(place.y - other.y) < 40) place.y = alt->starY;
        }
    }
    return places;
}

SkyModel ComputeSky(const std::vector<StarRecord>& words, int wordTotal, int specialStar, int galaxy, double now,
                    Random& random) {
    SkyModel sky;
    sky.wordTotal = wordTotal;
    sky.pixels.assign(static_cast<size_t>(kSkyWidth) * kSkyHeight, 0u);
    const int n = std::min(wordTotal, static_cast<int>(words.size()));
    int s = 0;
    for (int i = 0; i < n; ++i) {
        const StarRecord& w = words[static_cast<size_t>(i)];
        // The colour is drawn even for off-canvas stars, so the random sequence does not depend on
        // which stars are placed.
        const StarColour c = StarColourOf(w, now, random);
        if (w.stage > 1) ++s;
        if (w.starX < 0 || w.starX >= kSkyWidth || w.starY < 0 || w.starY >= kSkyHeight) continue;
        sky.pixels[static_cast<size_t>(w.starY) * kSkyWidth + static_cast<size_t>(w.starX)] =
            static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | static_cast<uint32_t>(c.blue);
    }
    sky.wordsOutOfStage1 = s;
    sky.stars = ConspicuousStarPlaces(words, wordTotal);
    const auto milestones = MilestonesShown(s, wordTotal);
    for (size_t p = 0; p < milestones.size(); ++p) sky.stars[p].visible = milestones[p];
    // The special star is forced visible on top of the milestone rule; milestone pictures 0..4 can
    // never be the special one.
    if (specialStar >= 5 && specialStar < kConspicuousStars) sky.stars[static_cast<size_t>(specialStar)].visible = true;
    sky.birthLines = BirthLinesShown(s, wordTotal);
    if (GalaxyShown(s) && galaxy >= 0 && galaxy < kGalaxies) sky.galaxy = galaxy;
    return sky;
}

std::vector<StarRecord> StarRecordsFromTable(const WordTable& table) {
    std::vector<StarRecord> out;
    // The table is 1-based; a negative total yields an empty list.
    const int n = std::min(table.TangoTotal, kWordTableCapacity);
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        const TTango& t = table[i];
        out.push_back({t.StarX, t.StarY, t.Level, t.AskedCount, t.WrongCount, t.ResetCount, t.Stage,
                       t.DateMarks.get(1)});
    }
    return out;
}

SampleSky SimulateSampleSky(int words, int correctRate, int days, int dailyQuestions, int32_t startDay,
                            uint64_t seed) {
    SeededRandom random(seed);
    GoalSimulationInput in;
    in.words.assign(static_cast<size_t>(std::max(words, 0)), WordState{});
    in.today = in.now = startDay;
    in.goalLevel = 10;
    in.correctRate = correctRate;
    in.dailyQuestions = dailyQuestions;
    in.levelUpOnFirst = 2;
    in.stopAfterDays = days;
    in.keepFinalWords = true;
    const GoalSimulationResult run = RunGoalSimulation(in, random);
    SampleSky sample;
    sample.words.reserve(run.finalWords.size());
    for (const WordState& s : run.finalWords) {
        StarRecord r;
        // Drawn as a new record draws them (1..1024, 1..768).
        r.starX = random.below(kSkyWidth) + 1;
        r.starY = random.below(kSkyHeight) + 1;
        r.level = s.level;
        r.askedCount = s.askedCount;
        r.wrongCount = s.wrongCount;
        r.resetCount = s.resetCount;
        r.stage = s.stage;
        r.firstDateMark = DateSerialText(s.firstDate);
        sample.words.push_back(std::move(r));
    }
    sample.specialStar = 5 + random.below(5);
    sample.galaxy = random.below(kGalaxies);
    // Evening of the last simulated day.
    sample.now = static_cast<double>(startDay) + run.days + 0.75;
    return sample;
}

}  // namespace veltara
