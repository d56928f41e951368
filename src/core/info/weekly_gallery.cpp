/*
 * Builds the 52 weekly gallery entries from the kRows table. Each row's size, scene and light,
 * together with the season of its week, form the text "<w>-<h> <title>", and ParseGalleryEntry
 * turns that text back into a GalleryEntry. Every function that takes a week clamps it to 1..52,
 * so any integer picks a picture. LayoutGallery then places the window around the entry's size.
 */
#include "core/info/weekly_gallery.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace veltara {

namespace {

// One row per week: the picture's pixel size and what the title names.
struct Row {
    int width, height;
    GalleryScene scene;
    GalleryLight light;
};

using S = GalleryScene;
using L = GalleryLight;
// Landscape pictures are 800 wide, upright ones 600 high, as the window
// expects; the season of each follows its week.
constexpr Row kRows[kGalleryWeeks] = {
    {800, 581, S::Peaks, L::Dawn},    {800, 581, S::Coast, L::Day},     {436, 600, S::Lake, L::Evening},
    {800, 594, S::Meadow, L::Day},    {424, 600, S::Peaks, L::Night},   {436, 600, S::Dunes, L::Dawn},
    {436, 600, S::Lake, L::Day},      {436, 600, S::Meadow, L::Evening}, {424, 600, S::Coast, L::Night},
    {436, 600, S::Dunes, L::Day},     {800, 597, S::Coast, L::Evening}, {800, 581, S::Meadow, L::Dawn},
    {800, 581, S::Lake, L::Day},      {800, 581, S::Peaks, L::Day},     {800, 581, S::Dunes, L::Evening},
    {800, 581, S::Meadow, L::Day},    {800, 566, S::Coast, L::Dawn},    {800, 566, S::Lake, L::Night},
    {800, 531, S::Meadow, L::Evening}, {436, 600, S::Peaks, L::Evening}, {800, 538, S::Coast, L::Day},
    {436, 600, S::Lake, L::Dawn},     {424, 600, S::Dunes, L::Night},   {800, 581, S::Meadow, L::Day},
    {800, 566, S::Coast, L::Evening}, {436, 600, S::Peaks, L::Dawn},    {436, 600, S::Meadow, L::Night},
    {800, 566, S::Lake, L::Evening},  {800, 566, S::Dunes, L::Day},     {800, 581, S::Coast, L::Night},
    {436, 600, S::Meadow, L::Dawn},   {436, 600, S::Peaks, L::Day},     {799, 521, S::Lake, L::Day},
    {800, 566, S::Coast, L::Dawn},    {800, 581, S::Meadow, L::Evening}, {800, 581, S::Dunes, L::Dawn},
    {424, 600, S::Lake, L::Night},    {800, 566, S::Peaks, L::Evening}, {424, 600, S::Coast, L::Day},
    {800, 512, S::Meadow, L::Day},    {800, 566, S::Lake, L::Dawn},     {800, 581, S::Peaks, L::Night},
    {800, 581, S::Coast, L::Evening}, {800, 581, S::Meadow, L::Dawn},   {800, 581, S::Dunes, L::Evening},
    {800, 581, S::Lake, L::Evening},  {436, 600, S::Peaks, L::Day},     {800, 581, S::Coast, L::Dawn},
    {800, 581, S::Meadow, L::Night},  {800, 566, S::Lake, L::Day},      {800, 581, S::Peaks, L::Dawn},
    {800, 581, S::Coast, L::Night},
};

// Weeks 1 to 9 and 49 to 52 are winter, 10 to 22 spring, 23 to 35 summer, and 36 to 48 autumn. For
// example, week 10 is spring and week 49 is winter.
const char* SeasonOf(int week) {
    if (week <= 9 || week >= 49) return "winter";
    if (week <= 22) return "spring";
    if (week <= 35) return "summer";
    return "autumn";
}

const char* SceneName(GalleryScene s) {
    switch (s) {
        case S::Peaks: return "Imagined peaks";
        case S::Coast: return "Imagined coast";
        case S::Lake: return "Imagined lake";
        case S::Meadow: return "Imagined meadows";
        case S::Dunes: return "Imagined dunes";
    }
    // Reached only for a value outside the enum; it leaves that part of the title empty.
    return "";
}

const char* LightName(GalleryLight l) {
    switch (l) {
        case L::Dawn: return "dawn";
        case L::Day: return "day";
        case L::Evening: return "evening";
        case L::Night: return "night";
    }
    return "";
}

// Week 0 or below gives row 1, and week 53 or above gives row 52.
const Row& RowOf(int week) { return kRows[std::clamp(week, 1, kGalleryWeeks) - 1]; }

}  // namespace

const std::string& GalleryEntryText(int week) {
    // The texts are built once, on the first call, because the repeat numbering needs every
    // earlier week. The returned reference stays valid for the life of the program.
    static const std::array<std::string, kGalleryWeeks> kTexts = [] {
        std::array<std::string, kGalleryWeeks> texts;
        std::map<std::string, int> seen;  // a title met again gets "II", "III"
        for (int w = 1; w <= kGalleryWeeks; ++w) {
            const Row& r = RowOf(w);
            std::string title = std::string(SceneName(r.scene)) + ", " + SeasonOf(w) + " " + LightName(r.light);
            const int n = ++seen[title];
            if (n > 1) title += " " + std::string(static_cast<size_t>(n), 'I');
            texts[static_cast<size_t>(w - 1)] =
                std::to_string(r.width) + "-" + std::to_string(r.height) + " " + title;
        }
        return texts;
    }();
    return kTexts[static_cast<size_t>(std::clamp(week, 1, kGalleryWeeks) - 1)];
}

std::optional<GalleryEntry> ParseGalleryEntry(std::string_view text) {
    const size_t dash = text.find('-');
    const size_t space = text.find(' ');
    // The first dash must come before the first space, so dashes inside the title do not matter.
    // "800-581 Imagined peaks, winter dawn" gives 800, 581 and the text after the space.
    if (dash == std::string_view::npos || space == std::string_view::npos || dash > space) return std::nullopt;
    GalleryEntry e;
    auto number = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole piece must be digits that make a positive int, so "0", "+5", "12a" and an
        // empty piece are refused.
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0;
    };
    if (!number(text.substr(0, dash), e.width) || !number(text.substr(dash + 1, space - dash - 1), e.height))
        return std::nullopt;
    e.place = std::string(text.substr(space + 1));
    return e;
}

// Dereferenced without a check, since every table text has positive sizes and the "<w>-<h> " form.
GalleryEntry GalleryEntryOf(int week) { return *ParseGalleryEntry(GalleryEntryText(week)); }
GalleryScene GallerySceneOf(int week) { return RowOf(week).scene; }
GalleryLight GalleryLightOf(int week) { return RowOf(week).light; }

std::string GalleryPicturePath(int week) {
    const int w = std::clamp(week, 1, kGalleryWeeks);
    // Weeks below 10 get a leading zero: week 2 gives ".../02.jpg", and week 60 is clamped to
    // ".../52.jpg".
    return std::string("/Images/Veltara/GG/") + (w < 10 ? "0" : "") + std::to_string(w) + ".jpg";
}

// For 800 by 581: view 830 by 615, caption top 549, caption width 768, credit at 628.
GalleryLayout LayoutGallery(const GalleryEntry& e) {
    GalleryLayout g;
    g.viewWidth = e.width + 30;
    g.viewHeight = e.height + 34;
    g.clientWidth = e.width;
    g.clientHeight = e.height;
    g.captionTop = e.height - 32;
    g.captionWidth = e.width - 32;
    g.creditLeft = g.captionWidth - 140;
    return g;
}

}  // namespace veltara
