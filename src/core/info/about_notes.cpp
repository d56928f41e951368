/*
 * Supplies the text and pictures of the notes window: a fixed table of footnotes, an essay whose
 * numbers are read from the scheduling constants, and three example forgetting-curve diagrams.
 * Each diagram comes from a made-up TTango whose answer history follows the real interval table.
 * That word goes through BuildForgettingCurve, so the pictures and the figures in the text follow
 * any change to the scheduling constants. The footnote table must stay in the order of the ※ marks
 * in the essay.
 */
#include "core/info/about_notes.h"

#include <vector>

#include "core/store/tango.h"
#include "core/study/scheduling.h"
#include "core/util/date_time.h"

namespace veltara {

const std::array<Footnote, kFootnoteCount>& Footnotes() {
    // Built once on first call and returned by reference for the life of the program. Entry i is
    // footnote ※(i+1), so reordering entries changes which note each mark in the essay points to.
    // The stage entry adds kMaxLevel into its text, so it follows that constant.
    static const std::array<Footnote, kFootnoteCount> kNotes = {{
        {"忘却曲線",
         "ドイツの心理学者エビングハウスが 1885 年に発表した、覚えたことが時間とともに\n"
         "どれだけ失われるかを表す曲線。覚えた直後に急に下がり、その後はゆるやかになる。"},
        {"記憶の過程",
         "記憶は、覚える「記銘」、とどめておく「保持」、思い出す「想起」の三つの段階から\n"
         "なると考えられている。テストで確かめられるのは、想起できたかどうかである。"},
        {"レミニセンス",
         "覚えた直後よりも、しばらく時間をおいた後のほうが、かえってよく思い出せる現象。"},
        {"短期記憶",
         "数秒から数十秒しかとどめておけない、容量の小さな一時的な記憶。\n"
         "繰り返し思い出すことで、長期記憶へと移っていく。"},
        {"長期記憶", "容量にほとんど限りがなく、長い期間にわたってとどめておける記憶。"},
        {"ステージ 1・2・3",
         "Veltara が語ごとに管理する学習の段階。ステージ 1（習熟レベル 1～5）は出題の間隔を\n"
         "問題の数で、ステージ 2（レベル 6～" +
             std::to_string(kMaxLevel) +
             "）は日数で測る。ステージ 3 は覚えた語を、長い間隔をおいて確かめる段階。"},
        {"逆向抑制",
         "あることを覚えた後に別のことを学習すると、先に覚えたことが思い出しにくくなる現象。"},
        {"ワード＝ホヴランド現象",
         "無意味な材料などで、覚えてから数分後に成績が一時的に上がるレミニセンス。"},
        {"バラード＝ウィリアムズ現象",
         "詩のように意味のある材料で、覚えてから 2～3 日後に成績が上がるレミニセンス。"},
        {"海馬",
         "大脳の奥にある部位。新しい記憶をつくり、長期記憶として定着させるうえで\n"
         "重要な働きをしている。"},
        {"集中法", "時間を置かずに学習を行う方法。"},
        {"分散法", "時間を置いて学習を行う方法。"},
    }};
    return kNotes;
}

std::string NotesEssay() {
    // Short helper so that scheduling numbers can be spliced into the text.
    const auto n = [](int v) { return std::to_string(v); };
    std::string t;
    t += "■ 忘れることを前提にした学習\n\n";
    t += "　人は覚えたことを、時間とともに忘れていきます。覚えた量が時間とともにどう\n";
    t += "減っていくかを表したのが忘却曲線※1 です。曲線は覚えた直後に大きく下がり、\n";
    t += "その後はゆるやかになっていきます。\n";
    t += "　記憶には、覚える・とどめる・思い出すという過程※2 があり、思い出せるかどうかは\n";
    t += "時間だけで決まるわけではありません。覚えた直後より少し後のほうがよく思い出せる\n";
    t += "レミニセンス※3 という現象も知られています。\n\n";

    t += "■ 短期記憶から長期記憶へ\n\n";
    t += "　覚えたばかりの語は、まず短期記憶※4 に入ります。短期記憶はすぐに薄れますが、\n";
    t += "忘れかけた頃に思い出すことを繰り返すと、語は長期記憶※5 に移り、忘却曲線の下がり方\n";
    // Marks follow the footnote table's positions, not the order they appear in: ※10 comes before
    // ※6 here.
    t += "がゆるやかになっていきます。新しい記憶を長期記憶に定着させるには、脳の海馬※10 が\n";
    t += "重要な役割を果たしていると考えられています。\n\n";

    t += "■ Veltara の三つのステージ※6\n\n";
    t += "　Veltara は、語ごとに習熟レベル（0～" + n(kMaxLevel) + "）を記録し、記憶の保持率がおよそ 80 % まで\n";
    t += "下がった頃に、もう一度出題します。\n";
    t += "　ステージ 1（レベル 1～5）は、短期記憶を長期記憶に移す段階です。出題の間隔は\n";
    // In stage 1 IntervalOf gives a count of questions, so levels 1 and 5 give the shortest and
    // longest gaps.
    t += "その間に解いた問題の数で測り、レベルに応じて " + n(IntervalOf(1)) + " 問後から " + n(IntervalOf(5)) +
         " 問後まで広がります。\n";
    t += "ほかの語を学習する間に、先に覚えた語が逆向抑制※7 を受けて薄れる頃を狙います。\n";
    t += "　ステージ 2（レベル 6～" + n(kMaxLevel) + "）は、長期記憶を固める段階です。間隔は日数で測り、\n";
    // The same IntervalOf values are read as days here, because the levels are 6 and above.
    t += n(IntervalOf(6)) + " 日後から " + n(IntervalOf(kMaxLevel)) +
         " 日後まで広がります。ステージ 2 に入ってから " + n(kStage2VerdictDays) + " 日後にレベル " +
         n(kPassLevel) + " 以上\n";
    t += "であれば、その語はステージ 3 に進みます。\n";
    // The stage 3 range is twice the intervals of kPassLevel and kMaxLevel, the same formula the
    // FAQ uses.
    t += "　ステージ 3 は、覚えた語を " + n(2 * IntervalOf(kPassLevel)) + "～" + n(2 * IntervalOf(kMaxLevel)) +
         " 日の長い間隔をおいて確かめるだけの段階です。\n\n";

    t += "■ 間隔をあけて繰り返す\n\n";
    t += "　覚えてから数分後や数日後に成績が上がる現象には、ワード＝ホヴランド現象※8 や\n";
    t += "バラード＝ウィリアムズ現象※9 があります。同じ回数だけ学習するなら、続けて繰り返す\n";
    t += "集中法※11 よりも、時間を置いて繰り返す分散法※12 のほうが、よく記憶に残ることが\n";
    t += "知られています。Veltara は、この分散法を語ごとに自動で行います。\n";
    t += "　右の「忘却曲線の図解」のボタンにマウスを乗せると、学習画面の「忘却曲線」タブと\n";
    t += "同じ描き方で、記憶の推移の例が表示されます。\n";
    return t;
}

namespace {

// A word whose history follows the interval table: each answer is given when
// the previous level's interval has run out.
TTango ExampleWord(const std::vector<int>& levels, bool stage2) {
    TTango t;
    t.Word = "example";
    t.Stage = stage2 ? 2 : 1;
    // levels must not be empty; every caller passes at least five entries.
    t.Level = levels.back();
    const int count = static_cast<int>(levels.size());
    if (!stage2) {
        int mark = 0;
        // History slots are filled from index 1. Entry k's mark is the sum of the intervals of the
        // levels before it. For {1, 2, 3} the marks are 0, IntervalOf(1) and
        // IntervalOf(1)+IntervalOf(2).
        for (int k = 1; k <= count; ++k) {
            if (k > 1) mark += IntervalOf(levels[static_cast<size_t>(k - 2)]);
            t.CountMarks[k] = mark;
            t.CountLevels[k] = levels[static_cast<size_t>(k - 1)];
        }
        t.CountHistoryLength = count;
    } else {
        // A fixed start day keeps the diagram the same whatever today's date is.
        Date day{2026, 1, 5};
        for (int k = 1; k <= count; ++k) {
            // Each answer day follows the previous one by the interval of the previous entry's
            // level, and is stored as text.
            if (k > 1) day = AddDays(day, IntervalOf(levels[static_cast<size_t>(k - 2)]));
            t.DateMarks[k] = FormatDateText(day);
            t.DateLevels[k] = levels[static_cast<size_t>(k - 1)];
        }
        t.DateHistoryLength = count;
    }
    return t;
}

}  // namespace

NotesDiagram BuildNotesDiagram(NotesDiagramKind kind, const std::string& skin) {
    NotesDiagram d;
    std::vector<int> levels;
    bool stage2 = false;
    switch (kind) {
        case NotesDiagramKind::Stage1Good:
            levels = {1, 2, 3, 4, 5};
            d.caption = "図解 1：ステージ 1 で順調に正解した語。正解するたびにレベルが上がり、"
                        "曲線の下がり方がゆるやかになって、次の出題までの間隔が広がります。";
            break;
        case NotesDiagramKind::Stage1Poor:
            // The drops from 2 to 1 and from 3 to 2 stand for wrong answers, which shorten the
            // next interval.
            levels = {1, 2, 1, 2, 3, 2, 3};
            d.caption = "図解 2：ステージ 1 で不正解の多い語。不正解でレベルが下がると、"
                        "曲線は急になり、すぐにまた出題されます。";
            break;
        case NotesDiagramKind::Stage2:
            levels = {6, 7, 8, 9, 10};
            stage2 = true;
            d.caption = "図解 3：ステージ 2 の語。間隔は日数で測られ、レベル 6 の " + std::to_string(IntervalOf(6)) +
                        " 日から、レベルが上がるごとに広がっていきます。";
            break;
    }
    const TTango word = ExampleWord(levels, stage2);
    // The word's own stage is passed, so the stage 2 example is drawn from its date marks and not
    // its count marks.
    d.curve = BuildForgettingCurve(word, false, word.Stage, skin);
    d.level = word.Level;
    // One answer for each entry in the level list.
    d.answers = static_cast<int>(levels.size());
    return d;
}

}  // namespace veltara
