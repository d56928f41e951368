/*
 * Builds the learning panel's display models from a word record or the word table. These are the
 * level picture and hint, the note on how the last answer moved the level, the forgetting curve as
 * coloured line segments, hover hints, the related-word tree, the ticker text and the level lists.
 * Each function only reads its inputs and returns a model; nothing is drawn here.
 * BuildLearningPanel gathers the note and the curve for one word.
 */
#include "core/study/learning_panel.h"

#include <algorithm>
#include <set>

#include "core/store/file_traits.h"
#include "core/store/learning_file.h"
#include "core/store/tango.h"
#include "core/study/question_rules.h"
#include "core/study/scheduling.h"
#include "core/study/tango_bridge.h"

namespace veltara {

const char* LevelPictureName(int level) {
    static const char* kNames[13] = {"BigDipper", "Aries", "Taurus",  "Gemini",      "Cancer",
                                     "Leo",       "Virgo", "Libra",   "Scorpio",     "Sagittarius",
                                     "Capricorn", "Aquarius", "Pisces"};
    // Levels 0..kMaxLevel index the table and the excluded level has a name of its own. Any other
    // level gets an empty name, which BuildLearningPanel takes as no level hint.
    if (level >= 0 && level <= kMaxLevel) return kNames[level];
    if (level == kExcludedLevel) return "SouthernCross";
    return "";
}

std::string LearningPanelNote(const TTango& word, const PanelAnswer& a) {
    const int level = word.Level;
    std::string note;
    // The order matters. An excluded word, a random question and stage 3 each return a fixed note
    // before any level comparison. A word that stays at level 0 gets no note.
    if (level == kExcludedLevel) return "※ 出題停止中";
    if (a.random) return "※ ランダム出題ですので習熟レベルの変動はありません";
    if (word.Stage == 3) return "※ ステージ 3 においては習熟レベルの変動はありません";
    if (a.levelBefore == 0 && level == 0) return "";
    note = "※ ";
    // The first-question prefix is added only for a new word that is not a repeat after a wrong
    // answer, and when levelUpOnFirst is not 1.
    if (a.newWord && !a.previousAgain && a.levelUpOnFirst != 1) note += "初めての出題で";
    const std::string before = std::to_string(a.levelBefore);
    const std::string after = std::to_string(level);
    if (a.level6Note) {
        note += "不正解でしたが、習熟レベルは変化しませんでした　（習熟レベル 6 の語は 5 には下がりません）";
    } else if (level == a.levelBefore && a.previousAgain) {
        note += "不正解による再出題でしたので、習熟レベルの変動はありません";
    } else if (a.right && a.levelBefore == kMaxLevel && level == kMaxLevel) {
        note += "正解でしたが、習熟レベルは変化しませんでした　（習熟レベルは 12 が最大値です）";
    } else if (a.right) {
        note += "正解でしたので、習熟レベルが " + before + " から " + after + " に上昇しました";
    } else if (level == 1) {
        note += "不正解でしたが、習熟レベルは変化しませんでした　（習熟レベル 1 の語はレベル 0 には下がりません）";
    } else {
        note += "不正解でしたので、習熟レベルが " + before + " から " + after + " に下がりました";
    }
    // This suffix is added whatever the branch, whenever the level went from below 6 to exactly 6.
    if (a.levelBefore < 6 && level == 6) note += "　（ ステージ 2 に移行しました！）";
    return note;
}

LearningPanelModel BuildLearningPanel(const TTango& word, const PanelAnswer& answer, bool userFile,
                                      bool phraseFile, const std::string& skin) {
    LearningPanelModel m;
    const std::string level = std::to_string(word.Level);
    m.level = word.Level;
    m.levelPicture = LevelPictureName(word.Level);
    if (!m.levelPicture.empty()) m.levelHint = m.levelPicture + " （習熟レベル " + level + "）";
    m.phraseFile = phraseFile;
    m.wordText = DisplayWord(word.Word, false, userFile);
    m.wordHint = " 習熟レベル：　" + level + "\n 出題回数：　" + std::to_string(word.AskedCount) + " 回\n" +
                 " 不正解回数：　" + std::to_string(word.WrongCount) + " 回\n 不合格・Limbo 回数：　" +
                 std::to_string(word.ResetCount) + " 回";
    m.note = LearningPanelNote(word, answer);
    // An excluded word gets no curve, only its note.
    m.drawCurve = word.Level != kExcludedLevel;
    if (m.drawCurve) m.curve = BuildForgettingCurve(word, false, word.Stage, skin);
    return m;
}

namespace {

struct CurveParams {
    float a, b, c;
};
// Each row holds a, b and c for the step loop. Row 0 is never read, because levels outside
// 1..kMaxLevel use row 1.
constexpr CurveParams kCurve[13] = {
    {0, 0, 0},          {0.7f, 4, 0.088f},  {1.35f, 2.37f, 0.038f}, {1.7f, 0.9f, 0.007f},
    {3.2f, 0.85f, 0.013f}, {4, 0.688f, 0.01f}, {1.35f, 2, 0.023f},     {1.9f, 0.91f, 0.0055f},
    {3.4f, 0.9f, 0.006f}, {3.6f, 0.7f, 0.0042f}, {3.8f, 0.62f, 0.0035f}, {4.2f, 0.55f, 0.003f},
    {4.33f, 0.46f, 0.002f},
};

struct CurveColours {
    int currentOuter, currentCentre, earlierOuter, earlierCentre;
};
CurveColours ColoursFor(const std::string& skin) {
    if (skin == "Athena") return {15127250, 9868950, 15315360, 16757091};
    if (skin == "Hephaestus") return {11184810, 7303023, 14606046, 14606046};
    if (skin == "Nike") return {13092807, 10526880, 11645361, 2894892};
    if (skin == "Olive") return {14277081, 13882323, 10197915, 7303023};
    if (skin == "Eos") return {14606046, 13882323, 16711422, 16711422};
    // Any skin name not listed gets this default set.
    return {13882323, 13882323, 12369084, 5789784};
}

constexpr int kOriginX = 73;
constexpr int kOriginY = 48;
constexpr float kRightEdge = 710;
constexpr float kQuestionsPerPixel = 2.2857f;
constexpr float kDaysPerPixel = 1.14285f;

}  // namespace

ForgettingCurveModel BuildForgettingCurve(const TTango& word, bool blank, int storedStage, const std::string& skin) {
    ForgettingCurveModel m;
    int stage = 3;
    // With blank, the stored stage chooses the background when the record's own stage is neither 1
    // nor 2. Stage 3 and blank curves return only the background.
    if (word.Stage == 1 || (blank && storedStage == 1)) {
        stage = 1;
    } else if (word.Stage == 2 || (blank && storedStage == 2)) {
        stage = 2;
    }
    m.stage = stage;
    m.background = "Stage" + std::to_string(stage);
    if (stage == 3 || blank) return m;

    const CurveColours colours = ColoursFor(skin);
    // Stage 1 draws the count history and stage 2 the date history, with at most kHistoryEntries
    // entries.
    const int n = std::min(stage == 1 ? word.CountHistoryLength : word.DateHistoryLength, kHistoryEntries);
    float x = 0, y = 0, xs = 0;
    float px = 0, py = 0;  // the point drawn to last
    // Each segment is drawn as four copies in the outer colour, shifted one pixel up, down, left
    // and right, and then the centre colour last so it lies on top.
    auto line = [&](float x1, float y1, float x2, float y2, bool current) {
        const int outer = current ? colours.currentOuter : colours.earlierOuter;
        const int centre = current ? colours.currentCentre : colours.earlierCentre;
        const int ax = kOriginX + static_cast<int>(x1), ay = kOriginY + static_cast<int>(y1);
        const int bx = kOriginX + static_cast<int>(x2), by = kOriginY + static_cast<int>(y2);
        m.lines.push_back({ax, ay - 1, bx, by - 1, outer});
        m.lines.push_back({ax, ay + 1, bx, by + 1, outer});
        m.lines.push_back({ax - 1, ay, bx - 1, by, outer});
        m.lines.push_back({ax + 1, ay, bx + 1, by, outer});
        m.lines.push_back({ax, ay, bx, by, centre});
    };
    for (int k = 1; k <= n; ++k) {
        const int level = stage == 1 ? word.CountLevels.get(k) : word.DateLevels.get(k);
        const CurveParams p = level >= 1 && level <= kMaxLevel ? kCurve[level] : kCurve[1];
        const bool last = k == n;
        float xe = 0;
        if (last) {
            m.hasMarker = true;
            m.markerX = kOriginX + static_cast<int>(xs) - 7;
            m.markerY = kOriginY - 16;
        } else if (stage == 1) {
            // A stage-1 entry ends at its mark plus its level's interval, in question units. For
            // example, with mark 10 and an interval of 6, 16 / 2.2857 truncates to x = 7.
            xe = static_cast<float>(static_cast<int>((int64_t{word.CountMarks.get(k)} + IntervalOf(level)) / kQuestionsPerPixel));
        } else {
            const int32_t d1 = DateTextSerial(word.DateMarks.get(k));
            const int32_t d2 = DateTextSerial(word.DateMarks.get(k + 1));
            // A stage-2 entry ends the days to the next entry's date past its start xs. A missing
            // date gives 0 days, so the entry ends where it starts.
            const float days = d1 == kNoDate || d2 == kNoDate ? 0.0f : static_cast<float>(d2 - d1);
            xe = static_cast<float>(static_cast<int>(days / kDaysPerPixel + xs));
        }
        // Every step moves x right by at least a, so each entry ends.
        for (int i = 1;; ++i) {
            // When y is back at the baseline, the segment starts from the baseline.
            if (y == 0) py = 0;
            line(px, py, x, y, last);
            px = x;
            py = y;
            // The rise shrinks by c each step and stops once it is no longer positive, while the
            // run grows by c. With row 1, the first step rises 4 - 0.088 = 3.912.
            const float dy = p.b - static_cast<float>(i) * p.c;
            if (dy > 0) y += dy;
            const float dx = p.a + static_cast<float>(i) * p.c;
            x += dx;
            if (x > kRightEdge) break;
            // Past its end an entry drops a vertical line to the baseline. The next entry starts
            // from there, and xs keeps that x for the next mark.
            if (!last && x > xe) {
                const float vx = x - dx, vy = dy > 0 ? y - dy : y;
                line(vx, vy, vx, 0, false);
                y = 0;
                xs = x;
                px = x;
                py = 0;
                break;
            }
        }
        // Past the right edge every later entry is skipped as well.
        if (x > kRightEdge) break;
    }
    return m;
}

CurveHover CurveHoverAt(int level, int stage, int x, int y, const std::string& skinSuffix) {
    CurveHover h;
    if (level == 0 || level == kExcludedLevel) return h;
    if (stage == 3) {
        h.stage3Hint = true;
        return h;
    }
    // Hover pictures appear only inside this rectangle, bounds included. Level 0 and excluded
    // words get nothing, and stage 3 only a flag.
    if (x >= 74 && x <= 772 && y >= 49 && y <= 147) {
        h.picture = "Stage" + std::to_string(stage) + skinSuffix + "_hint";
    }
    return h;
}

namespace {

std::string EntryText(const std::string& word, const std::string& meanings, bool userFile) {
    return DisplayWord(word, true, userFile) + " （ " + meanings + " ）";
}

}  // namespace

RelatedNode BuildRelatedTree(const WordTable& table, int w, const std::string& code, int slot, bool userFile,
                             const QuoteList* quotes) {
    const int flag = FlagImageIndex(slot);
    const TTango& cur = table[w];
    RelatedNode root{EntryText(cur.Word, cur.MeaningText, userFile), flag, {}};
    // listed starts with w, so each word appears at most once in the whole tree, and at most 1000
    // words including w. Quotation entries do not pass through add and are not counted.
    std::set<int> listed{w};
    constexpr size_t kMaxListed = 1000;
    std::vector<RelatedNode> categories;
    // Categories are created on first use and keep that order. Only the children are sorted later.
    auto category = [&](const std::string& name) -> RelatedNode& {
        for (RelatedNode& c : categories) {
            if (c.text == name) return c;
        }
        categories.push_back(RelatedNode{name, flag, {}});
        return categories.back();
    };
    auto add = [&](RelatedNode& under, int c) -> RelatedNode* {
        if (listed.count(c) || listed.size() >= kMaxListed) return nullptr;
        listed.insert(c);
        under.children.push_back(RelatedNode{EntryText(table[c].Word, table[c].MeaningText, userFile), flag, {}});
        return &under.children.back();
    };
    const int total = table.DBTangoTotal;
    // For "TJ" the derivation lookups are skipped. Otherwise the words whose link keys name this
    // word come first, then the words named by this word's keys.
    if (code != "TJ") {
        struct Derivation {
            int word;
            std::string base;
        };
        std::vector<Derivation> found;
        for (int c = 1; c <= total; ++c) {
            if (c == w || cur.Word.empty()) continue;
            if (table[c].LinkKey1 == cur.Word || table[c].LinkKey2 == cur.Word) found.push_back({c, cur.Word});
        }
        for (const std::string* key : {&cur.LinkKey1, &cur.LinkKey2}) {
            if (key->empty()) continue;
            for (int c = 1; c <= total; ++c) {
                if (c != w && table[c].Word == *key) found.push_back({c, *key});
            }
        }
        for (const Derivation& d : found) {
            if (listed.count(d.word)) continue;
            RelatedNode* entry = add(category("派生"), d.word);
            if (!entry) continue;
            // A derived word with no LinkKey1 is itself a base. Otherwise it stands under the key
            // it was found through, and the words linking to that base become its children, except
            // ones matching the current word or its keys.
            const std::string base = table[d.word].LinkKey1.empty() ? table[d.word].Word : d.base;
            for (int c = 1; c <= total && !base.empty(); ++c) {
                const TTango& t = table[c];
                if (t.LinkKey1 != base && t.LinkKey2 != base) continue;
                if (t.Word == cur.Word || t.Word == cur.LinkKey1 || t.Word == cur.LinkKey2) continue;
                add(*entry, c);
            }
        }
    }
    for (const std::string& meaning : cur.Meanings) {
        // Any other word sharing a meaning is listed, except for empty meanings and this one
        // phrase.
        if (meaning.empty() || meaning == "～のために") continue;
        for (int c = 1; c <= total; ++c) {
            if (c == w) continue;
            const auto& ms = table[c].Meanings;
            if (std::find(ms.begin(), ms.end(), meaning) != ms.end()) add(category("同義"), c);
        }
    }
    // The affix and common-origin lookups run only for files whose traits ask for them.
    if (FileTraitsOf(code).relatedByAffix) {
        for (int c = 1; c <= total; ++c) {
            if (c != w && !cur.LinkKey3.empty() && table[c].LinkKey3 == cur.LinkKey3) add(category("接頭辞"), c);
        }
        for (int c = 1; c <= total; ++c) {
            if (c != w && !cur.LinkKey4.empty() && table[c].LinkKey4 == cur.LinkKey4) add(category("接尾辞"), c);
        }
        for (int c = 1; c <= total; ++c) {
            if (c != w && !cur.LinkKey5.empty() && table[c].Word == cur.LinkKey5) add(category("同語源"), c);
        }
        if (!cur.LinkKey6.empty() && quotes) {
            // Quotation entries are read up to the smaller of their count and kQuoteCapacity.
            // Their image index is 2 rather than the flag.
            for (int q = 1; q <= quotes->EntryCount() && q <= kQuoteCapacity; ++q) {
                const TQuoteEnglish& e = (*quotes)[q];
                if (e.Word == cur.LinkKey6 || e.LinkKey1 == cur.LinkKey6 || e.LinkKey2 == cur.LinkKey6) {
                    category("同語源").children.push_back(
                        RelatedNode{DisplayWord(e.Word, true) + " （ " + e.MeaningText + " ）", 2, {}});
                }
            }
        }
    }
    // Each category's direct children sort by byte order of their text; nested children keep their
    // found order.
    for (RelatedNode& c : categories) {
        std::sort(c.children.begin(), c.children.end(),
                  [](const RelatedNode& a, const RelatedNode& b) { return a.text < b.text; });
    }
    root.children = std::move(categories);
    if (root.children.empty()) root.children.push_back(RelatedNode{" nothing", flag, {}});
    return root;
}

// Uses the same two derivation lookups as the related tree but with no duplicate check. A word
// found both ways appears twice, and the words are joined with ",   ".
std::string TickerText(const WordTable& table, int w) {
    const TTango& cur = table[w];
    std::string text;
    auto add = [&](const std::string& word) {
        if (!text.empty()) text += ",   ";
        text += word;
    };
    for (int c = 1; c <= table.DBTangoTotal; ++c) {
        if (c != w && !cur.Word.empty() && (table[c].LinkKey1 == cur.Word || table[c].LinkKey2 == cur.Word)) {
            add(table[c].Word);
        }
    }
    for (const std::string* key : {&cur.LinkKey1, &cur.LinkKey2}) {
        if (key->empty()) continue;
        for (int c = 1; c <= table.DBTangoTotal; ++c) {
            if (c != w && table[c].Word == *key) add(table[c].Word);
        }
    }
    return text;
}

std::string CutTicker(std::string text, const std::function<bool(const std::string&)>& tooWide) {
    // For example, if "a,   b,   c" is too wide it becomes "a,   b ...". If that is still too
    // wide, the marker goes and "a,   b" is cut again to "a ...". With no comma left, only " ..."
    // remains.
    while (!text.empty() && tooWide(text)) {
        // Drop the last word back to its comma, then mark the cut.
        const size_t comma = text.rfind(',', text.size() - 1);
        if (comma == std::string::npos || comma == 0) return " ...";
        text.erase(comma);
        text += " ...";
        // The " ..." itself must go before the next cut.
        if (tooWide(text)) text.erase(text.size() - 4);
        else break;
    }
    return text;
}

std::vector<LevelListLine> LevelListLines(const WordTable& table, int level, bool userFile, int flagImage) {
    std::vector<LevelListLine> lines;
    // Walks words 1..TangoTotal while they stay in the table's range and lists those at the level,
    // in word order.
    for (int n = 1; n <= table.TangoTotal && WordTable::InRange(n); ++n) {
        const TTango& t = table[n];
        if (t.Level != level) continue;
        lines.push_back({DisplayWord(t.Word, true, userFile) + " （ " + t.MeaningText + " ）", flagImage});
    }
    return lines;
}

}  // namespace veltara
