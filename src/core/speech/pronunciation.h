#pragma once
// Pronunciations in the learning files are written in an ASCII notation:
// letters and digits stand for themselves, codes in square brackets for
// phonetic symbols, stress marks and punctuation ("[ae!]" is æ with primary
// stress). This is the notation's token table and the layout of a line of
// glyphs: each glyph's own width plus 2 pixels, stopped past 660 pixels with
// the overhang blacked out from the last word boundary.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltara {

inline constexpr int kGlyphCount = 127;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kGlyphSpacing = 2;
inline constexpr int kPronunciationLimit = 660;
inline constexpr int kCommaGlyph = 4;   // "[k5]"
inline constexpr int kSpaceGlyph = 97;  // " "
inline constexpr int kUnknownGlyph = -1;

enum class GlyphMark { None, Acute, Grave };

enum class GlyphShape {
    Plain,          // text, with an optional accent above
    Stacked,        // text over second, two alternatives
    Raised,         // a small raised symbol
    Parenthesised,  // text in parentheses
    WithLength,     // text (or a stacked pair) followed by "(:)"
    Boxed,          // a word-class mark in a small box
    Blank,          // the space
};

// How one glyph looks and what it means.
struct GlyphInfo {
    int number;
    const char* token;
    const char* text;    // the symbol(s), UTF-8
    const char* second;  // the lower symbol of a stacked pair, else ""
    GlyphMark mark;
    GlyphShape shape;
    const char* meaning; // a short Japanese explanation for the legend
};

// All 127 glyphs, indexed by glyph number.
const std::vector<GlyphInfo>& GlyphTable();
// The glyph number of a token, or empty for a token outside the table.
std::optional<int> GlyphOfToken(const std::string& token);

// The first token of text at pos: "[...]" up to the first "]" not followed by
// another "]" (so "[k[a]]" is one token), else one character (UTF-8).
std::string NextPronunciationToken(const std::string& text, size_t pos);

struct PlacedGlyph {
    int glyph;          // kUnknownGlyph for a token outside the table
    std::string token;
    int x;              // left column on the picture
    int width;
};

struct PronunciationLayout {
    std::vector<PlacedGlyph> glyphs;
    bool cut = false;   // the line ran past the limit
    int cutColumn = 0;  // from here to the right edge is blacked out when cut
    std::vector<std::string> unknownTokens;
};

// Lays out the notation starting at column x. glyphWidth gives each glyph's
// width (glyph number 0..126, or kUnknownGlyph for the placeholder drawn for
// a token outside the table).
PronunciationLayout LayoutPronunciation(const std::string& text, int x,
                                        const std::function<int(int)>& glyphWidth);

}  // namespace veltara
