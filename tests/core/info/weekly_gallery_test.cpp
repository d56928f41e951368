/*
 * Tests the weekly gallery: which of the 52 weeks a date falls in, table entries of the form
 * width-height place, the two-digit picture paths, and the window layout around a picture. It also
 * reads the JPEG headers of the bundled site's pictures and checks them against the table. The
 * content side that makes those pictures is tested too, a repeatable painter and a JPEG writer,
 * reusing the local JpegSize reader to confirm what the writer produced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/info/gallery_art.h"
#include "core/info/weekly_gallery.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

TEST(GalleryWeek, DaysBackToTheLastFirstOfJanuary) {
    const struct {
        Date day;
        int week;
    } rows[] = {
        {{2027, 1, 8}, 2},     // 7 days after 1 January
        {{2027, 1, 1}, 52},    // a whole year back, capped
        {{2027, 1, 2}, 1},     // one day
        {{2027, 1, 7}, 1},     // six days
        {{2027, 1, 15}, 3},    // fourteen days
        {{2027, 12, 23}, 51},  // 356 days
        {{2027, 12, 24}, 52},  // 357 days
        {{2027, 12, 31}, 52},  // 364 days, capped
        {{2025, 1, 1}, 52},    // after a leap year: 366 days back
        {{2024, 12, 31}, 52},  // a leap year's last day
    };
    // The rows fit this rule: days since the most recent 1 January, divided by 7, plus 1, capped
    // at 52. For example, 14 days gives 3 and 356 gives 51, and on 1 January itself a whole year
    // back is counted.
    for (const auto& r : rows)
        EXPECT_EQ(GalleryWeekNumber(r.day), r.week) << r.day.year << "/" << r.day.month << "/" << r.day.day;
}

TEST(GalleryTable, EveryEntryParsesAndFitsTheWindow) {
    std::set<std::string> titles;
    for (int week = 1; week <= kGalleryWeeks; ++week) {
        const auto e = ParseGalleryEntry(GalleryEntryText(week));
        ASSERT_TRUE(e) << GalleryEntryText(week);
        EXPECT_LE(e->width, 800);
        EXPECT_LE(e->height, 600);
        // Each picture fills the 800 by 600 window in at least one direction; a width of 799 is
        // also allowed.
        EXPECT_TRUE(e->width == 800 || e->height == 600 || e->width == 799) << week;
        EXPECT_FALSE(e->place.empty());
        titles.insert(e->place);
    }
    EXPECT_EQ(titles.size(), 52u) << "every week has its own title";
    const struct {
        const char* text;
        bool ok;
        int w, h;
        const char* place;
    } rows[] = {
        {"800-581 Bolivia, Copacabana", true, 800, 581, "Bolivia, Copacabana"},
        {"436-600 x", true, 436, 600, "x"},
        {"800581 Place", false, 0, 0, ""},
        {"800-581", false, 0, 0, ""},
        {"0-581 Place", false, 0, 0, ""},
        {"a-b Place", false, 0, 0, ""},
        {"800 -581 Place", false, 0, 0, ""},
    };
    // Rejected forms: no dash, no place, a zero width, non-digits and a space before the dash.
    for (const auto& r : rows) {
        const auto e = ParseGalleryEntry(r.text);
        ASSERT_EQ(e.has_value(), r.ok) << r.text;
        if (!e) continue;
        EXPECT_EQ(e->width, r.w);
        EXPECT_EQ(e->height, r.h);
        EXPECT_EQ(e->place, r.place);
    }
}

TEST(GalleryTable, PictureNamesHaveTwoDigits) {
    EXPECT_EQ(GalleryPicturePath(2), "/Images/Veltara/GG/02.jpg");
    EXPECT_EQ(GalleryPicturePath(9), "/Images/Veltara/GG/09.jpg");
    EXPECT_EQ(GalleryPicturePath(10), "/Images/Veltara/GG/10.jpg");
    EXPECT_EQ(GalleryPicturePath(52), "/Images/Veltara/GG/52.jpg");
}

TEST(GalleryTable, LayoutAroundAPicture) {
    // From a 436 by 600 picture, the view is 30 wider and 34 taller. The caption starts 32 above
    // the picture's bottom and is 32 narrower, and the credit starts 172 left of the right edge.
    const GalleryLayout g = LayoutGallery({436, 600, "x"});
    EXPECT_EQ(g.clientWidth, 436);
    EXPECT_EQ(g.clientHeight, 600);
    EXPECT_EQ(g.viewWidth, 466);
    EXPECT_EQ(g.viewHeight, 634);
    EXPECT_EQ(g.captionTop, 568);
    EXPECT_EQ(g.captionWidth, 404);
    EXPECT_EQ(g.creditLeft, 264);
}

// JPEG size from the first start-of-frame marker.
bool JpegSize(const std::string& bytes, int& w, int& h) {
    // The data must open with the JPEG start-of-image pair FF D8; anything shorter than four bytes
    // is refused.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    size_t i = 2;
    // Keeping i + 9 below the size guarantees that every byte up to i + 8, read for a frame
    // header, exists.
    while (i + 9 < bytes.size()) {
        // Each segment must start with FF. Anything else, such as reaching image data before a
        // frame header, ends the search as a failure.
        if (static_cast<unsigned char>(bytes[i]) != 0xFF) return false;
        const unsigned marker = static_cast<unsigned char>(bytes[i + 1]);
        const size_t length = static_cast<size_t>(static_cast<unsigned char>(bytes[i + 2]) << 8 |
                                                  static_cast<unsigned char>(bytes[i + 3]));
        if (marker >= 0xC0 && marker <= 0xC2) {
            // After the length, the frame header holds a precision byte, then the height, then the
            // width, each two bytes big-endian.
            h = static_cast<unsigned char>(bytes[i + 5]) << 8 | static_cast<unsigned char>(bytes[i + 6]);
            w = static_cast<unsigned char>(bytes[i + 7]) << 8 | static_cast<unsigned char>(bytes[i + 8]);
            return true;
        }
        // The big-endian length counts its own two bytes but not the marker pair, so adding 2
        // lands on the next marker.
        i += 2 + length;
    }
    return false;
}

TEST(GalleryPictures, TheBundledSiteHasEveryPictureAtItsTableSize) {
    const std::filesystem::path gg = std::filesystem::path(VELTARA_SOURCE_DIR) / "data/site/Images/Veltara/GG";
    // A missing credits page reads as empty, so every place check below fails instead of the test
    // stopping.
    const std::string credits = ReadFileBytes(gg / "credits.html").value_or("");
    uintmax_t total = 0;
    for (int week = 1; week <= kGalleryWeeks; ++week) {
        const std::string path = GalleryPicturePath(week);
        // Only the file name is kept from the site path, so /Images/Veltara/GG/02.jpg is looked up
        // as 02.jpg in the GG folder.
        const auto bytes = ReadFileBytes(gg / path.substr(path.rfind('/') + 1));
        ASSERT_TRUE(bytes) << path;
        total += bytes->size();
        int w = 0, h = 0;
        ASSERT_TRUE(JpegSize(*bytes, w, h)) << path;
        const GalleryEntry e = GalleryEntryOf(week);
        EXPECT_EQ(w, e.width) << path;
        EXPECT_EQ(h, e.height) << path;
        EXPECT_NE(credits.find("<td>" + e.place + "</td>"), std::string::npos) << e.place;
    }
    EXPECT_NE(credits.find(kGalleryCredit), std::string::npos);
    EXPECT_LT(total, 3u * 1024 * 1024) << "the gallery should stay small";
}

TEST(GalleryPictures, PaintingIsRepeatableAndDiffersByWeek) {
    const auto a = content::RenderGalleryPicture(3, 120, 90);
    // Three bytes per pixel.
    ASSERT_EQ(a.size(), 120u * 90u * 3u);
    EXPECT_EQ(a, content::RenderGalleryPicture(3, 120, 90));
    EXPECT_NE(a, content::RenderGalleryPicture(4, 120, 90));
    EXPECT_TRUE(content::RenderGalleryPicture(3, 0, 90).empty());
}

TEST(GalleryPictures, JpegWriterRefusesMismatchedPixelsAndUnwritablePlaces) {
    std::string error;
    const std::vector<uint8_t> pixels(10 * 10 * 3, 128);
    EXPECT_FALSE(content::WriteJpeg("/nonexistent-dir/x.jpg", pixels, 10, 10, 80, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    const auto file = std::filesystem::temp_directory_path() / "veltara_gallery_test.jpg";
    // A width of 11 does not match the 300 bytes given, so nothing is written, not even a partial
    // file.
    EXPECT_FALSE(content::WriteJpeg(file, pixels, 11, 10, 80, error));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(content::WriteJpeg(file, pixels, 10, 10, 80, error)) << error;
    int w = 0, h = 0;
    EXPECT_TRUE(JpegSize(ReadFileBytes(file).value_or(""), w, h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace veltara
