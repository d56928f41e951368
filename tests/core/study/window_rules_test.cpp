// Rules the study window shows: the Eos colour shift and the level list.
#include <gtest/gtest.h>

#include <deque>

#include "core/platform/random.h"
#include "core/store/tango.h"
#include "core/study/learning_panel.h"
#include "core/study/skin_shift.h"

namespace veltara {
namespace {

// Hands out the given draws in order and records what was asked.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
    int below(int n) override {
        asked.push_back(n);
        if (draws_.empty()) return 0;
        const int d = draws_.front();
        draws_.pop_front();
        return d;
    }
    std::vector<int> asked;

private:
    std::deque<int> draws_;
};

TEST(EosShift, EachDrawEndsTheChoiceWhenItHits) {
    const struct {
        std::deque<int> draws;
        ColourShift shift;
        std::vector<int> asked;
    } rows[] = {
        {{1}, {0, 0}, {4}},
        {{0, 1}, {140, 100}, {4, 2}},
        {{3, 0, 1}, {5, 100}, {4, 2, 4}},
        {{0, 0, 0, 1}, {98, -27}, {4, 2, 4, 4}},
        {{2, 0, 2, 3, 1}, {323, 60}, {4, 2, 4, 4, 4}},
        {{0, 0, 0, 0, 0}, {-30, 0}, {4, 2, 4, 4, 4}},
    };
    for (const auto& r : rows) {
        ScriptedRandom random(r.draws);
        const ColourShift s = EosColourShift(random);
        EXPECT_EQ(s.hue, r.shift.hue);
        EXPECT_EQ(s.saturation, r.shift.saturation);
        EXPECT_EQ(random.asked, r.asked);
    }
}

TEST(LevelList, WordsAtTheLevelInWordOrderWithTheirMeanings) {
    WordTable table;
    table.TangoTotal = table.DBTangoTotal = 4;
    const struct { const char* word; int level; const char* meaning; } words[] = {
        {"watch1", 3, "時計"}, {"run", 2, "走る"}, {"@ out", 3, "外へ"}, {"sea", 3, "海"}};
    for (int n = 1; n <= 4; ++n) {
        table[n].Word = words[n - 1].word;
        table[n].Level = words[n - 1].level;
        table[n].MeaningText = words[n - 1].meaning;
    }
    table[5].Word = "beyond the total";
    table[5].Level = 3;
    const auto lines = LevelListLines(table, 3, false, 7);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "watch （ 時計 ）");  // the homograph number hidden
    EXPECT_EQ(lines[1].text, "～ out （ 外へ ）");
    EXPECT_EQ(lines[2].text, "sea （ 海 ）");
    for (const auto& l : lines) EXPECT_EQ(l.flagImage, 7);
    EXPECT_TRUE(LevelListLines(table, 5, false, 7).empty());
    // User words are shown as typed.
    EXPECT_EQ(LevelListLines(table, 3, true, 0)[1].text, "@ out （ 外へ ）");
}

}  // namespace
}  // namespace veltara

namespace veltara {
namespace {

// The hint over the forgetting curve, from the panel the window was given:
// its level and the stage of its curve decide, then the place of the mouse.
TEST(CurveHover, ThePanelOfAWordGivesItsHintInsideTheCurveArea) {
    const struct {
        int level, stage, x, y;
        bool stage3Hint;
        const char* picture;
    } rows[] = {
        {3, 1, 74, 49, false, "Stage1_B_hint"},    // top left corner of the area
        {3, 1, 772, 147, false, "Stage1_B_hint"},  // bottom right corner
        {3, 1, 73, 49, false, ""},                 // left of it
        {3, 1, 100, 48, false, ""},                // above it
        {3, 1, 772, 148, false, ""},               // below it
        {7, 2, 400, 100, false, "Stage2_B_hint"},
        {7, 2, 773, 100, false, ""},               // right of it
        {10, 3, 1, 1, true, ""},                   // stage 3: the hint text anywhere
        {99, 1, 400, 100, false, ""},              // excluded
        {0, 1, 400, 100, false, ""},               // new
    };
    for (const auto& r : rows) {
        TTango word;
        word.Word = "harbour";
        word.Level = r.level;
        word.Stage = r.stage;
        const LearningPanelModel panel = BuildLearningPanel(word, PanelAnswer{}, false, false, "Zeus");
        EXPECT_EQ(panel.level, r.level);
        const CurveHover hover = CurveHoverAt(panel.level, panel.curve.stage, r.x, r.y, "_B");
        EXPECT_EQ(hover.stage3Hint, r.stage3Hint) << r.level << " " << r.x << "," << r.y;
        EXPECT_EQ(hover.picture, r.picture) << r.level << " " << r.x << "," << r.y;
    }
    // A panel without a word (the curve background at a new question) has no hint.
    TTango word;
    word.Level = 4;
    word.Stage = 2;
    LearningPanelModel blank;
    blank.curve = BuildForgettingCurve(word, true, 2, "Zeus");
    EXPECT_EQ(blank.curve.stage, 2);
    EXPECT_EQ(CurveHoverAt(blank.level, blank.curve.stage, 400, 100, "_B").picture, "");
}

}  // namespace
}  // namespace veltara
