/*
 * Tests the learning panel's pure builders: the forgetting-curve picture for a word's stage-1
 * history, the note explaining how an answer changed the level, the panel model for a word
 * excluded from questions, the related-word tree, ticker text cutting, and curve hover lookups.
 * `StageOneWord` supplies a word with two count-history entries, and the curve tests vary its
 * stage and marks. The tests check picture geometry only through bounds and the marker position.
 */
#include "core/study/learning_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/store/tango.h"

namespace veltara {
namespace {

// The `CountHistory` text and the `CountMarks`/`CountLevels` arrays describe the same two entries,
// mark 0 at level 1 and mark 16 at level 2.
TTango StageOneWord() {
    TTango t;
    t.Word = "bank1";
    t.Stage = 1;
    t.Level = 2;
    // Index 0 of the arrays is left unused; entries start at 1.
    t.CountHistory = "0[1]16[2]";
    t.CountHistoryLength = 2;
    t.CountMarks[1] = 0;
    t.CountLevels[1] = 1;
    t.CountMarks[2] = 16;
    t.CountLevels[2] = 2;
    return t;
}

TEST(ForgettingCurve, EarlierEntryEndsAtItsNextMarkAndTheLastRunsToTheEdge) {
    const ForgettingCurveModel m = BuildForgettingCurve(StageOneWord(), false, 1, "Athena");
    EXPECT_EQ(m.background, "Stage1");
    ASSERT_FALSE(m.lines.empty());
    // The first (earlier) curve ends near x = 16 / 2.2857 = 7 with a vertical
    // line back to the origin line (y 48).
    const auto vertical = std::find_if(m.lines.begin(), m.lines.end(), [](const CurveLine& l) {
        // The search keys on one line colour and on a line that drops to the baseline at y 48 from
        // below it.
        return l.x1 == l.x2 && l.colour == 16757091 && l.y2 == 48 && l.y1 > 48;
    });
    ASSERT_NE(vertical, m.lines.end());
    // Checks 73 + 6 to 73 + 9 around the expected x of about 80.
    EXPECT_GE(vertical->x1, 73 + 6);
    EXPECT_LE(vertical->x1, 73 + 9);
    // The last curve carries the marker at its start and reaches the right edge.
    EXPECT_TRUE(m.hasMarker);
    // The marker sits at the last entry's start, 16 pixels above the baseline.
    EXPECT_EQ(m.markerY, 48 - 16);
    EXPECT_GE(m.markerX, 73 + 7 - 7);
    int maxX = 0;
    for (const CurveLine& l : m.lines) maxX = std::max(maxX, l.x2);
    // The last curve must end between about 700 and 720 pixels right of the left edge.
    EXPECT_GE(maxX, 73 + 700);
    EXPECT_LE(maxX, 73 + 720);
}

TEST(ForgettingCurve, AMarkAtTheTopOfItsRangeRunsOffThePicture) {
    // A hand-edited record: the first entry ends beyond any picture, so its
    // curve runs to the right edge and the last entry is never reached.
    TTango t = StageOneWord();
    t.CountHistory = "2147483647[1]0[2]";
    // The first entry's mark is set to the largest int32 value, so its curve fills the picture and
    // the marker for the last entry never appears.
    t.CountMarks[1] = 2147483647;
    const ForgettingCurveModel m = BuildForgettingCurve(t, false, 1, "Athena");
    ASSERT_FALSE(m.lines.empty());
    EXPECT_FALSE(m.hasMarker);
}

TEST(ForgettingCurve, StageThreeAndBlankHaveOnlyTheBackground) {
    TTango t = StageOneWord();
    t.Stage = 3;
    t.Level = 10;
    EXPECT_EQ(BuildForgettingCurve(t, false, 3, "Athena").background, "Stage3");
    // Stage 3 draws no curve lines, only its background.
    EXPECT_TRUE(BuildForgettingCurve(t, false, 3, "Athena").lines.empty());
    t.Stage = 2;
    // With the second argument true no lines are drawn, and the third argument chooses the
    // background.
    const ForgettingCurveModel blank = BuildForgettingCurve(t, true, 2, "Athena");
    EXPECT_EQ(blank.background, "Stage2");
    EXPECT_TRUE(blank.lines.empty());
    // At a new question the stage stored after the previous judging counts too.
    EXPECT_EQ(BuildForgettingCurve(t, true, 1, "Athena").background, "Stage1");
}

struct NoteRow {
    // `levelBefore` and `level` give the levels before and after the answer; `stage` is the stored
    // stage after judging.
    int levelBefore, level, stage;
    // `previousAgain` marks a question asked again after a wrong answer; `note6` is the flag for a
    // wrong answer at level 6 that does not drop.
    bool right, newWord, previousAgain, random, note6;
    int gain;
    const char* note;
};

TEST(LearningPanel, NoteRows) {
    const NoteRow rows[] = {
        {0, 2, 1, true, true, false, false, false, 2, "※ 初めての出題で正解でしたので、習熟レベルが 0 から 2 に上昇しました"},
        {0, 1, 1, true, true, false, false, false, 1, "※ 正解でしたので、習熟レベルが 0 から 1 に上昇しました"},
        {0, 0, 1, false, true, false, false, false, 2, ""},
        {5, 6, 2, true, false, false, false, false, 2,
         "※ 正解でしたので、習熟レベルが 5 から 6 に上昇しました　（ ステージ 2 に移行しました！）"},
        {6, 6, 2, false, false, false, false, true, 2,
         "※ 不正解でしたが、習熟レベルは変化しませんでした　（習熟レベル 6 の語は 5 には下がりません）"},
        {3, 3, 1, true, false, true, false, false, 2, "※ 不正解による再出題でしたので、習熟レベルの変動はありません"},
        {12, 12, 2, true, false, false, false, false, 2,
         "※ 正解でしたが、習熟レベルは変化しませんでした　（習熟レベルは 12 が最大値です）"},
        {1, 1, 1, false, false, false, false, false, 2,
         "※ 不正解でしたが、習熟レベルは変化しませんでした　（習熟レベル 1 の語はレベル 0 には下がりません）"},
        {4, 3, 1, false, false, false, false, false, 2, "※ 不正解でしたので、習熟レベルが 4 から 3 に下がりました"},
        {4, 4, 1, true, false, false, true, false, 2, "※ ランダム出題ですので習熟レベルの変動はありません"},
        {10, 10, 3, true, false, false, false, false, 2, "※ ステージ 3 においては習熟レベルの変動はありません"},
        {99, 99, 1, true, false, false, false, false, 2, "※ 出題停止中"},
    };
    for (const NoteRow& r : rows) {
        TTango t;
        t.Level = r.level;
        t.Stage = r.stage;
        PanelAnswer a{r.levelBefore, r.right, r.newWord, r.previousAgain, r.random, r.note6, r.gain};
        // Only the resulting level and stage are copied into the word; everything else comes from
        // the `PanelAnswer`.
        EXPECT_EQ(LearningPanelNote(t, a), r.note) << r.levelBefore << "->" << r.level;
    }
}

TEST(LearningPanel, ExcludedWordShowsSouthernCrossAndNoCurve) {
    TTango t;
    t.Word = "bank1";
    t.Level = 99;
    t.Stage = 1;
    const LearningPanelModel m = BuildLearningPanel(t, PanelAnswer{}, false, false, "Athena");
    EXPECT_EQ(m.levelPicture, "SouthernCross");
    EXPECT_EQ(m.note, "※ 出題停止中");
    EXPECT_FALSE(m.drawCurve);
    // The trailing homograph number is shown in brackets after a space.
    EXPECT_EQ(m.wordText, "bank (1)");
}

TEST(RelatedTree, CategoriesByFileKind) {
    WordTable table;
    // Both counts are set to 4 so that all four words are searched.
    table.TangoTotal = table.DBTangoTotal = 4;
    table[1].Word = "act";
    table[1].Meanings[0] = "行う";
    table[2].Word = "action";
    table[2].LinkKey1 = "act";
    table[3].Word = "perform";
    table[3].Meanings[1] = "行う";
    table[4].Word = "deed";
    // In "TT" files a word linked through `LinkKey1` appears under the first category and a word
    // sharing a meaning under the second; "TJ" shows only the shared-meaning category.
    const RelatedNode tt = BuildRelatedTree(table, 1, "TT", 6, false, nullptr);
    ASSERT_EQ(tt.children.size(), 2u);
    EXPECT_EQ(tt.children[0].text, "派生");
    EXPECT_EQ(tt.children[0].children.at(0).text.rfind("action", 0), 0u);
    EXPECT_EQ(tt.children[1].text, "同義");
    const RelatedNode tj = BuildRelatedTree(table, 1, "TJ", 7, false, nullptr);
    ASSERT_EQ(tj.children.size(), 1u);
    EXPECT_EQ(tj.children[0].text, "同義");
    const RelatedNode lone = BuildRelatedTree(table, 4, "TT", 6, false, nullptr);
    ASSERT_EQ(lone.children.size(), 1u);
    // A word with no relatives still gets one child carrying the text " nothing".
    EXPECT_EQ(lone.children[0].text, " nothing");
    EXPECT_EQ(TickerText(table, 1), "action");
}

TEST(Ticker, CutAtACommaWhileTooWide) {
    const auto tooWide = [](const std::string& s) { return s.size() > 20; };
    // Parts after a comma are dropped until the predicate no longer reports too wide, then " ..."
    // is added; 17 characters fit within 20.
    EXPECT_EQ(CutTicker("alpha,   beta,   gamma,   delta", tooWide), "alpha,   beta ...");
    EXPECT_EQ(CutTicker("short", tooWide), "short");
}

}  // namespace
}  // namespace veltara

namespace veltara {
namespace {

TEST(CurveHover, ByLevelStageAndPlace) {
    // Levels 0 and 99 get no hover picture at any point.
    EXPECT_EQ(CurveHoverAt(0, 1, 100, 100, "_A").picture, "");
    EXPECT_EQ(CurveHoverAt(99, 1, 100, 100, "_A").picture, "");
    EXPECT_TRUE(CurveHoverAt(10, 3, 1, 1, "_A").stage3Hint);
    EXPECT_EQ(CurveHoverAt(3, 1, 100, 100, "_A").picture, "Stage1_A_hint");
    // x 773 is the picture's right edge (73 + 700), where no hover picture is given.
    EXPECT_EQ(CurveHoverAt(7, 2, 773, 100, "_B").picture, "");
}

}  // namespace
}  // namespace veltara
