#pragma once
// Models of the learning panel under the question area: the note about the
// last answer, the forgetting-curve drawing as plain geometry, and the tree of
// related words. The window paints them; nothing here measures or draws.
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
    std::vector<CurveLine> lines;  // in drawing order
    bool hasMarker = false;        // the "▼" over the start of the last entry
    int markerX = 0, markerY = 0;
    int markerColour = 7303156;
    // The white strip (771, 50)-(782, 147) is painted over the result.
};

struct LearningPanelModel {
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
