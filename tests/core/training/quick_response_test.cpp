/*
 * Checks the quick-response drill: how the slider sets each item's length and fade, how the font
 * size is clamped, stored and shrunk to fit, how long meanings are cut, how history ids become
 * items, and how QuickResponseDrill moves through a round. The drill reads time only from the
 * millisecond values passed to begin, frame and the again calls, so each test plays a round on a
 * made-up clock. key marks the word on screen, and resultLines, counterText and the success counts
 * report what the frames recorded.
 */
#include "core/training/quick_response.h"

#include <gtest/gtest.h>

#include "core/store/tango.h"

namespace veltara {
namespace {

// Item length and fade: T = (100 - slider) / 20 s, / 15 for phrase files;
// grey = trunc(trunc(e * 255 / (T * 1000)) * 1.2), white (gone) at 255.
TEST(QuickResponseTiming, ItemLengthAndGreyFollowTheSlider) {
    struct Row {
        int slider;
        bool phrase;
        double seconds;
        int64_t elapsedMs;
        int grey;
    };
    // Worked row: slider 50 gives T = 50 / 20 = 2.5 s; at 1250 ms, 1250 * 255 / 2500 = 127.5
    // truncates to 127, and 127 * 1.2 = 152.4 gives 152. At 2089 ms the same steps give 213 and
    // 255.
    const Row rows[] = {
        {50, false, 2.5, 0, 0},
        {50, false, 2.5, 1250, 152},
        {50, false, 2.5, 2088, 254},  // still faintly there at 2.08 s
        {50, false, 2.5, 2089, 255},  // gone
        {92, false, 0.4, 200, 152},
        {92, false, 0.4, 335, 255},
        {50, true, 10.0 / 3.0, 2784, 254},  // four thirds of 2088
        {50, true, 10.0 / 3.0, 2785, 255},
        {8, false, 4.6, 4599, 255},
    };
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(QrItemSeconds(r.slider, r.phrase), r.seconds) << r.slider;
        // The slider-8 row shows the cap: 4599 ms of 4600 gives 254 * 1.2 = 304.8, yet the grey
        // stays 255.
        EXPECT_EQ(QrGreyLevel(r.elapsedMs, QrItemSeconds(r.slider, r.phrase)), r.grey)
            << r.slider << " " << r.phrase << " " << r.elapsedMs;
    }
}

TEST(QuickResponseFont, SizeIsClampedAndKeptAsNegativeHeight) {
    const struct {
        int typed, height, shown;
    } rows[] = {{5, -13, 13}, {100, -72, 72}, {36, -36, 36}, {13, -13, 13}, {72, -72, 72}, {-20, -13, 13}};
    for (const auto& r : rows) {
        EXPECT_EQ(QrFontHeightFromSize(r.typed), r.height) << r.typed;
        EXPECT_EQ(QrFontSizeFromHeight(QrFontHeightFromSize(r.typed)), r.shown) << r.typed;
    }
    // A zero height reads back as the smallest size, 13.
    EXPECT_EQ(QrFontSizeFromHeight(0), 13);
    EXPECT_EQ(QrItemFontSize(-36, QrDirection::WordToMeaning), 36);
    // Meaning-to-word items are shown smaller, 36 giving 21.6, kept as 21.
    EXPECT_EQ(QrItemFontSize(-36, QrDirection::MeaningToWord), 21);  // 21.6 truncated
    EXPECT_EQ(QrDefaultFontName(true), "Georgia");
    EXPECT_EQ(QrDefaultFontName(false), "Papyrus");
}

TEST(QuickResponseText, TextShrinksBySixPixelsUntilItFits) {
    // A text 10 pixels wide per pixel of size: 456 wide fits at 45 or less.
    auto measure = [](int size) { return std::pair{size * 10, size}; };
    EXPECT_EQ(FitQrFontSize(36, measure), 36);
    // With the width-only measure, 48 * 10 = 480 is too wide and 42 * 10 = 420 fits. The same
    // six-pixel steps give 48 when 54 * 2 = 108 is too high, and 4 when nothing fits, as 40 steps
    // through 34, 28, 22, 16 and 10.
    EXPECT_EQ(FitQrFontSize(72, measure), 42);  // 72, 66, 60, 54, 48 too wide
    // Too high: 102 pixels at most.
    EXPECT_EQ(FitQrFontSize(72, [](int size) { return std::pair{10, size * 2}; }), 48);
    // Never fits: stops at the smallest step.
    EXPECT_EQ(FitQrFontSize(40, [](int) { return std::pair{1000, 1000}; }), 4);
}

TEST(QuickResponseText, LongMeaningsLoseTheirLastMeanings) {
    const struct {
        std::string in, out;
    } rows[] = {
        {"短い、意味", "短い、意味"},
        // 30 characters: the last meaning goes, 25 remain.
        {"あいうえおかきくけこさしすせそたちつてとなにぬねの、はひふへ", "あいうえおかきくけこさしすせそたちつてとなにぬねの"},
        // Cut repeatedly until 27 or fewer.
        {"あいうえおかきくけこさしすせそ、たちつてとなにぬね、のはひふへ、ほ", "あいうえおかきくけこさしすせそ、たちつてとなにぬね"},
        // One meaning only: nothing to cut.
        {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"},
    };
    // The text from the last 、 on is dropped while more than 27 characters remain: 30 loses one
    // meaning and keeps 25, and a text with no 、 is returned whole however long.
    for (const auto& r : rows) EXPECT_EQ(ShortenQrMeaning(r.in), r.out) << r.in;
}

TEST(QuickResponseHistory, StopsAtTheFirstZeroAndAtTwoHundred) {
    // Ids are read up to the first zero; everything after it, here the 7, is ignored.
    EXPECT_EQ(QrHistoryWords({4, 9, 0, 7}), (std::vector<int>{4, 9}));
    std::vector<int> long_(250, 3);
    // At most 200 ids are taken, even from a longer history.
    EXPECT_EQ(QrHistoryWords(long_).size(), 200u);
    WordTable table;
    table[4].Word = "bank2";
    table[4].MeaningText = "銀行";
    const auto items = QrItemsFromHistory({4, 0}, table, false);
    ASSERT_EQ(items.size(), 1u);
    // The trailing homograph number of bank2 is hidden in the display text, while the meaning is
    // kept as stored.
    EXPECT_EQ(items[0].display, "bank");
    EXPECT_EQ(items[0].meaning, "銀行");
}

std::vector<QrItem> ThreeItems() {
    return {{11, "apple", "りんご"}, {12, "bread", "パン"}, {13, "cheese", "チーズ"}};
}

// A round at slider 50 (2.5 s per item) driven by a made-up clock.
TEST(QuickResponseDrill, RoundShowsOpeningThenEachWordAndCountsOneSuccessPerWord) {
    QuickResponseDrill d(ThreeItems(), false);
    // Starting at 1000 ms with slider 50: the opening item 0 runs to 3500, then each word gets
    // 2500 ms, so words 1, 2 and 3 start at 3500, 6000 and 8500 and the round ends at 11000.
    d.begin(QrDirection::WordToMeaning, 50, 1000);
    QrFrame f = d.frame(1000);
    EXPECT_EQ(f.item, 0);
    EXPECT_EQ(f.text, "Let's start training!");
    // Keys during the opening item count nothing.
    EXPECT_EQ(d.key(), QrKeyResult::Ignored);
    EXPECT_EQ(d.frame(3499).item, 0);

    f = d.frame(3500);
    EXPECT_TRUE(f.itemStarted);
    EXPECT_EQ(f.item, 1);
    EXPECT_EQ(f.text, "apple");
    EXPECT_EQ(f.grey, 0);
    EXPECT_EQ(d.counterText(), "1 / 3");
    EXPECT_EQ(d.key(), QrKeyResult::Marked);
    // Only the first key marks the word on screen; later keys for it are consumed without
    // counting, so the success count stays 1.
    EXPECT_EQ(d.key(), QrKeyResult::Consumed);  // a second key for the same word
    EXPECT_EQ(d.roundSuccesses(), 1);
    f = d.frame(4750);
    EXPECT_FALSE(f.itemStarted);
    // At 4750, 1250 ms into the word, the grey is 152, as in the timing table.
    EXPECT_EQ(f.grey, 152);

    EXPECT_EQ(d.frame(6000).item, 2);
    EXPECT_EQ(d.counterText(), "2 / 3");
    EXPECT_EQ(d.frame(8500).item, 3);
    EXPECT_EQ(d.key(), QrKeyResult::Marked);
    f = d.frame(11000);
    EXPECT_TRUE(f.finished);
    EXPECT_FALSE(d.running());
    // Once the round is finished, keys are ignored.
    EXPECT_EQ(d.key(), QrKeyResult::Ignored);
    EXPECT_EQ(d.roundSuccesses(), 2);

    const auto lines = d.resultLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "[○] 1. apple （ りんご ）");
    EXPECT_EQ(lines[1].text, "[×] 2. bread （ パン ）");
    // The spoken line is the text without the bracketed meaning.
    EXPECT_EQ(lines[1].spoken, "[×] 2. bread ");
    EXPECT_EQ(lines[2].text, "[○] 3. cheese （ チーズ ）");
    EXPECT_TRUE(d.anyMiss());
}

TEST(QuickResponseDrill, MissesOnlyRepeatsTheMissesAndCountsAgainstWhatIsLeft) {
    QuickResponseDrill d(ThreeItems(), false);
    // Slider 92 gives 8 / 20 = 0.4 s items, so each frame call below lands exactly on an item
    // boundary.
    d.begin(QrDirection::WordToMeaning, 92, 0);  // 400 ms items
    d.frame(400);                                // item 1
    d.key();
    d.frame(800);   // item 2, missed
    d.frame(1200);  // item 3, missed
    ASSERT_TRUE(d.frame(1600).finished);

    d.againMisses(2000);
    // The word known in the first round is carried as a success and left out of the misses-only
    // round.
    EXPECT_EQ(d.carriedSuccesses(), 1);
    EXPECT_EQ(d.frame(2000).item, 0);
    QrFrame f = d.frame(2400);
    EXPECT_EQ(f.item, 2);  // item 1 was known: skipped
    // The counter divides by what is left: 3 words minus 1 carried success gives 2.
    EXPECT_EQ(d.counterText(), "1 / 2");
    EXPECT_EQ(d.key(), QrKeyResult::Marked);
    EXPECT_EQ(d.frame(2800).item, 3);
    EXPECT_EQ(d.counterText(), "2 / 2");
    ASSERT_TRUE(d.frame(3200).finished);
    auto lines = d.resultLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[○] 2. bread （ パン ）");
    EXPECT_EQ(lines[1].text, "[×] 3. cheese （ チーズ ）");

    // A second misses-only round: m = 3 minus both successes so far.
    d.againMisses(4000);
    d.frame(4000);
    // Carried successes are now 2, so only cheese is asked and the counter reads 1 / 1.
    EXPECT_EQ(d.frame(4400).item, 3);
    EXPECT_EQ(d.counterText(), "1 / 1");
    ASSERT_TRUE(d.frame(4800).finished);
    EXPECT_EQ(d.resultLines().size(), 1u);

    // "もう一度" goes back to every word with nothing carried.
    d.againAll(5000);
    // againAll clears the misses-only mode and the carried count, so the counter is out of all 3
    // again.
    EXPECT_FALSE(d.missesOnly());
    EXPECT_EQ(d.carriedSuccesses(), 0);
    d.frame(5400);
    EXPECT_EQ(d.counterText(), "1 / 3");
}

TEST(QuickResponseDrill, CancelEndsAtTheNextFrameWithUnreachedItemsAsMisses) {
    QuickResponseDrill d(ThreeItems(), false);
    d.begin(QrDirection::WordToMeaning, 50, 0);
    d.frame(2500);
    d.key();
    // cancel takes effect at the next frame; apple, marked before it, stays known, while bread and
    // cheese are never reached and count as misses.
    d.cancel();
    ASSERT_TRUE(d.frame(2600).finished);
    const auto lines = d.resultLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].known);
    EXPECT_FALSE(lines[1].known);
    EXPECT_FALSE(lines[2].known);
}

TEST(QuickResponseDrill, PauseIgnoresKeysWhileTheItemClockRuns) {
    QuickResponseDrill d(ThreeItems(), false);
    d.begin(QrDirection::WordToMeaning, 50, 0);
    d.frame(2500);  // item 1
    d.setPaused(true);
    // While paused, keys are ignored and frames keep the current item, even long past its 2500 ms.
    EXPECT_EQ(d.key(), QrKeyResult::Ignored);
    QrFrame f = d.frame(9000);
    EXPECT_EQ(f.item, 1);
    EXPECT_FALSE(f.itemStarted);
    d.setPaused(false);
    // The item's time ran out during the pause: the next one follows at once.
    f = d.frame(9000);
    // apple began at 2500 and ran out at 5000 during the pause, so the first frame after unpausing
    // starts bread at once; apple was never marked.
    EXPECT_TRUE(f.itemStarted);
    EXPECT_EQ(f.item, 2);
    EXPECT_FALSE(d.marked(1));
}

TEST(QuickResponseDrill, DirectionsChooseTheText) {
    std::vector<QrItem> items = {{5, "provide", "供給する、提供する、用意する、備える、規定する、養う、準備する"}};
    // Spoken-to-meaning shows no text, and meaning-to-word shows the shortened meaning: the
    // 31-character list exceeds 27, so 、準備する is dropped, leaving 26.
    for (auto [direction, text] : {std::pair{QrDirection::WordToMeaning, std::string("provide")},
                                   std::pair{QrDirection::SpokenToMeaning, std::string()},
                                   std::pair{QrDirection::MeaningToWord, std::string("供給する、提供する、用意する、備える、規定する、養う")}}) {
        QuickResponseDrill d(items, false);
        d.begin(direction, 50, 0);
        EXPECT_EQ(d.frame(0).text, "Let's start training!");
        // The opening text is the same in every direction; the item's own text appears at 2500 ms.
        EXPECT_EQ(d.frame(2500).text, text) << int(direction);
    }
}

}  // namespace
}  // namespace veltara
