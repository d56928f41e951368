#pragma once
// Models of the learning panel under the question area: the note about the
// last answer, the forgetting-curve drawing as plain geometry, and the tree of
// related words. The window paints them; nothing here measures or draws.
#include <functional>
#include <string>
#include <vector>

namespace veltara {

// One straight line of the forgetting-curve picture (800 x 175 pixels).
struct CurveLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int colour = 0;  // Windows colour value (blue-green-red bytes)
};

struct ForgettingCurveModel {
    // Background picture by stage, "Stage1", "Stage2" or "Stage3" (the window
    // appends its skin's suffix). A stage-3 word has no lines.
    std::string background;
    int stage = 1;                 // the stage of that background
    std::vector<CurveLine> lines;  // in drawing order
    bool hasMarker = false;        // the "▼" over the start of the last entry
    int markerX = 0, markerY = 0;
    int markerColour = 7303156;
    // The white strip (771, 50)-(782, 147) is painted over the result.
};

struct LearningPanelModel {
    int level = 0;             // the word's level (0 also for a panel without a word)
    std::string levelPicture;  // "BigDipper".."Pisces", "SouthernCross"; empty hides it
    std::string levelHint;     // picture name + " （習熟レベル " + level + "）"
    std::string wordText;      // DisplayWord(Word, false)
    std::string wordHint;      // levels and counters, lines joined with "\n"
    std::string note;          // "※ ..." or empty
    bool phraseFile = false;   // TJ/DJ: word label font -16, note label top 25
    ForgettingCurveModel curve;
    bool drawCurve = false;    // false for an excluded word (level 99)
};

struct RelatedNode {
    std::string text;
    int flagImage = 0;  // index into the flag image list
    std::vector<RelatedNode> children;
};

}  // namespace veltara

namespace veltara {

struct TTango;
class WordTable;
struct QuoteList;

// "BigDipper" .. "Pisces" by level, "SouthernCross" for 99, empty otherwise.
const char* LevelPictureName(int level);

// What the note of the learning panel needs to know about the last answer.
struct PanelAnswer {
    int levelBefore = 0;
    bool right = false;
    bool newWord = false;
    bool previousAgain = false;
    bool random = false;
    bool level6Note = false;
    int levelUpOnFirst = 2;
};
// The note "※ ..." after an answer (empty when there is none).
std::string LearningPanelNote(const TTango& word, const PanelAnswer& answer);

// UpdateLearningPanel: picture, word, hints, note and forgetting curve.
LearningPanelModel BuildLearningPanel(const TTango& word, const PanelAnswer& answer, bool userFile,
                                      bool phraseFile, const std::string& skin);

// DrawForgettingCurve. blank: only the background (at a new question), chosen
// by the word's stage or the stage stored after the previous judging.
ForgettingCurveModel BuildForgettingCurve(const TTango& word, bool blank, int storedStage, const std::string& skin);

// The hint picture under the mouse over the forgetting curve: nothing for a
// new or excluded word; the stage-3 hint text for stage 3; otherwise, inside
// the curve area, the bitmap "Stage<n><skin suffix>_hint".
struct CurveHover {
    bool stage3Hint = false;
    std::string picture;  // empty: keep the curve
};
CurveHover CurveHoverAt(int level, int stage, int x, int y, const std::string& skinSuffix);
inline const char* kStage3HintText = "※ Stage 1～2 における成績に基づいて、適切な頻度で出題されます";

// One line of the level list (the words at the current word's level).
struct LevelListLine {
    std::string text;  // DisplayWord + " （ " + meanings + " ）"
    int flagImage = 0;
};
// The words 1..TangoTotal whose level is `level`, in word order.
std::vector<LevelListLine> LevelListLines(const WordTable& table, int level, bool userFile, int flagImage);

// BuildRelatedTree for word w of the current file.
RelatedNode BuildRelatedTree(const WordTable& table, int w, const std::string& code, int slot, bool userFile,
                             const QuoteList* quotes);

// The ticker after an answer: stored words linked to the current word, joined
// with ",   ". CutTicker shortens it at a comma while tooWide says it does not
// fit (the window measures) and appends " ...".
std::string TickerText(const WordTable& table, int w);
std::string CutTicker(std::string text, const std::function<bool(const std::string&)>& tooWide);

}  // namespace veltara
