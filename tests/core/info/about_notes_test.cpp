#include "core/info/about_notes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veltara {
namespace {

TEST(Notes, TwelveFootnotesWithTheirTermsAndEveryMarkInTheEssay) {
    const char* terms[kFootnoteCount] = {"忘却曲線", "記憶の過程", "レミニセンス", "短期記憶",
                                         "長期記憶", "ステージ 1・2・3", "逆向抑制", "ワード＝ホヴランド現象",
                                         "バラード＝ウィリアムズ現象", "海馬", "集中法", "分散法"};
    const std::string essay = NotesEssay();
    for (int i = 0; i < kFootnoteCount; ++i) {
        const Footnote& f = Footnotes()[size_t(i)];
        EXPECT_EQ(f.term, terms[i]);
        EXPECT_EQ(f.text().rfind(f.term + " ･･･ ", 0), 0u);
        const std::string mark = "※" + std::to_string(i + 1);
        // "※1" must not be found only as the start of "※10".
        size_t at = 0;
        bool found = false;
        while ((at = essay.find(mark, at)) != std::string::npos) {
            const size_t after = at + mark.size();
            if (after >= essay.size() || essay[after] < '0' || essay[after] > '9') found = true;
            at = after;
        }
        EXPECT_TRUE(found) << mark;
    }
    EXPECT_EQ(Footnotes()[10].explanation, "時間を置かずに学習を行う方法。");
    EXPECT_EQ(Footnotes()[11].explanation, "時間を置いて学習を行う方法。");
}

int RightmostX(const ForgettingCurveModel& m) {
    int x = 0;
    for (const CurveLine& l : m.lines) x = std::max({x, l.x1, l.x2});
    return x;
}

// How many earlier curves end with a drop back to the base line (the centre
// line of the drop, in the earlier curves' colour of "Athena").
int Restarts(const ForgettingCurveModel& m) {
    int n = 0;
    for (const CurveLine& l : m.lines)
        if (l.x1 == l.x2 && l.y2 == 48 && l.y1 > 48 && l.colour == 16757091) ++n;
    return n;
}

TEST(Notes, DiagramsComeFromTheLearningPanelsCurve) {
    const NotesDiagram good = BuildNotesDiagram(NotesDiagramKind::Stage1Good, "Athena");
    const NotesDiagram poor = BuildNotesDiagram(NotesDiagramKind::Stage1Poor, "Athena");
    const NotesDiagram stage2 = BuildNotesDiagram(NotesDiagramKind::Stage2, "Athena");
    EXPECT_EQ(good.curve.background, "Stage1");
    EXPECT_EQ(poor.curve.background, "Stage1");
    EXPECT_EQ(stage2.curve.background, "Stage2");
    for (const NotesDiagram* d : {&good, &poor, &stage2}) {
        EXPECT_TRUE(d->curve.hasMarker);
        EXPECT_FALSE(d->caption.empty());
        // Every answer before the last ends its curve and starts the next one.
        EXPECT_EQ(Restarts(d->curve), d->answers - 1) << d->caption;
        EXPECT_GE(RightmostX(d->curve), 73 + 700);
    }
    // Good answers spread the questions wider than poor ones: the last curve
    // of the good word starts further right.
    EXPECT_GT(good.curve.markerX, poor.curve.markerX);
    EXPECT_EQ(good.level, 5);
    EXPECT_EQ(stage2.level, 10);
}

}  // namespace
}  // namespace veltara
