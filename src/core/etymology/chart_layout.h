#pragma once
// The etymology chart of one entry as a list of drawing operations on the
// 800 x 600 canvas: texts with their font role, L-shaped connectors, the hot
// labels (at most twelve, in drawing order) and the origin-language name.
// The window only paints what this returns, so every placement rule is tested
// here without a display. Text widths come from the caller's font metrics.
#include <string>
#include <string_view>
#include <vector>

#include "core/etymology/etymology_data.h"
#include "core/util/date_time.h"

namespace veltara {

inline constexpr int kChartWidth = 800;
inline constexpr int kChartHeight = 600;
inline constexpr int kChartHotLabels = 12;
inline constexpr int kChartCharWidth = 7;   // one character of a part width
inline constexpr int kChartRowHeight = 17;  // one row of the row counter

// Word: bold 14 px in the main colour (words, affixes, roots). Gloss: regular
// 13 px in the sub colour (meanings, glosses). Note: regular 13 px in the note
// colour. Pair: bold 14 px black (a node's two parents written out).
enum class ChartFont { Word, Gloss, Note, Pair };

enum class HotLabelKind { Title, Prefix, Suffix, RootChild, RootParent };
std::string_view HotLabelKindName(HotLabelKind kind);  // "title", "prefix", ...

struct ChartHotLabel {
    HotLabelKind kind = HotLabelKind::Title;
    int entry = 0;          // the slot of the node the text belongs to
    RootPosition root;      // for the root kinds
    int x = 0, y = 0;       // canvas coordinates of the text
    int width = 0, height = 16;
    std::string caption;
};

struct ChartOp {
    enum class Kind { Text, Connector } kind = Kind::Text;
    // Text: drawn with its top-left corner at (x, y).
    int x = 0, y = 0;
    std::string text;
    ChartFont font = ChartFont::Word;
    int hotLabel = -1;  // index into ChartLayout::labels, or -1
    // Connector: the three points of the L.
    int points[3][2] = {};
};

struct ChartLayout {
    int entry = 0;
    std::vector<ChartOp> ops;
    std::vector<ChartHotLabel> labels;
    std::string origin;                 // origin-language name, may be empty
    std::vector<std::string> messages;  // database messages met on the way, in order
};

// Drawn widths of texts, in pixels (the window passes its font metrics).
class ChartMetrics {
public:
    virtual ~ChartMetrics() = default;
    virtual int width(std::string_view text, bool bold, int pixelSize) const = 0;
};

// Width of a font role's text (Word and Pair bold 14, Gloss and Note regular 13).
int ChartTextWidth(const ChartMetrics& metrics, std::string_view text, ChartFont font);

// Display form of a root node, see the chart rules: "<L> portare", for E
// "<OE> a  <ME>b" and "<ME>abc"; "GR" family heads lose their first ";".
std::string RootDisplayForm(std::string_view lang, std::string_view form, bool familyHeadLine);

// The chart of an entry (slot); an unknown slot gives an empty chart.
ChartLayout LayoutChart(const EtymologyData& data, int entry, const ChartMetrics& metrics);

// The day count of the chart window's hints: whole days from the learning
// start date ("yyyy/mm/dd") to today, plus 1; a file not started yet counts 1.
inline constexpr int kEtymologyHintDays = 5;  // the hints show below this count
int DaysSinceStart(std::string_view startDate, const Date& today);

// The chart of a word of a learning file: the entry whose Headword is the word.
int EntryOfWord(const EtymologyData& data, std::string_view word);

}  // namespace veltara
