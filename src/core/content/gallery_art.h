#pragma once
// The pictures of the weekly gallery, painted by our own code: a landscape for
// each week (peaks, coast, lake, meadows or dunes, at dawn, by day, in the
// evening or at night, in the week's season), the same every time. Written as
// JPEG by veltara-tool make-gallery and served from the distribution site.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace veltara::content {

// RGB, 3 bytes a pixel, rows top to bottom.
std::vector<uint8_t> RenderGalleryPicture(int week, int width, int height);

// Baseline JPEG of the given quality (1..100); false with error on failure.
// The file is written whole or not at all.
bool WriteJpeg(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width, int height,
               int quality, std::string& error);

// The credits page listing every picture with its title and credit.
std::string RenderGalleryCreditsPage();

// Writes 01.jpg .. 52.jpg and credits.html into folder, each picture at the
// size the gallery table gives it.
bool WriteGallery(const std::filesystem::path& folder, int quality, std::string& error);

}  // namespace veltara::content
