#pragma once
// The weekly gallery: which picture belongs to a day, the table of the 52
// pictures we ship (size, title, credit), where each one lies on the
// distribution site and how the gallery window is laid out around it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/date_time.h"

namespace veltara {

inline constexpr int kGalleryWeeks = 52;

// The week whose picture the gallery shows: the week of the year that also
// names the study window's picture ("G" + number), one rule for both.
inline int GalleryWeekNumber(const Date& today) { return WeekOfYear(today); }

// What our procedural painter draws for a week (veltara-tool make-gallery).
enum class GalleryScene { Peaks, Coast, Lake, Meadow, Dunes };
enum class GalleryLight { Dawn, Day, Evening, Night };

struct GalleryEntry {
    int width = 0;
    int height = 0;
    std::string place;  // the title shown in the caption bar
};

// The table entry text of week 1..52: "<width>-<height> <title>".
const std::string& GalleryEntryText(int week);
// nullopt for a text that is not "<w>-<h> <title>" with positive sizes.
std::optional<GalleryEntry> ParseGalleryEntry(std::string_view text);
GalleryEntry GalleryEntryOf(int week);
GalleryScene GallerySceneOf(int week);
GalleryLight GalleryLightOf(int week);

// The credit line of every picture, and the page on the site that lists them.
inline constexpr const char* kGalleryCredit = "Veltara art, CC0";
inline constexpr const char* kGalleryCreditsPage = "/Images/Veltara/GG/credits.html";

// "/Images/Veltara/GG/02.jpg".
std::string GalleryPicturePath(int week);

// The window around a picture of w x h: the picture control overhangs by its
// frame, the client area is the picture, the caption bar sits 32 px above the
// bottom and the credit 140 px left of the bar's right end.
struct GalleryLayout {
    int viewX = -11, viewY = -16, viewWidth = 0, viewHeight = 0;
    int clientWidth = 0, clientHeight = 0;
    int captionTop = 0, captionWidth = 0;
    int creditLeft = 0;
};
GalleryLayout LayoutGallery(const GalleryEntry& entry);

// The caption bar slides down one pixel every 30 ms once the picture has been
// shown 4 s, until its top is beyond 610.
inline constexpr int kCaptionFallDelayMs = 4000;
inline constexpr int kCaptionStepMs = 30;
inline constexpr int kCaptionGoneTop = 610;

}  // namespace veltara
