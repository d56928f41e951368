/*
 * Paints a landscape picture for each gallery week from integer-hash noise, saves each as JPEG
 * through libjpeg, and writes an HTML credits page beside them. A Painter turns the week into a
 * seed, scene, light and season, and its constructor lays out ridge layers for the scene. paint()
 * first works out every layer's ridge height per column into tops_. It then colours each pixel
 * through at(), which tries the headland, the shore and the water in turn before above(). above()
 * picks the nearest layer that reaches the pixel, or the sky. WriteGallery renders every week in
 * order, saves it with WriteJpeg, and writes the credits page last.
 */
#include "core/info/gallery_art.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "core/info/weekly_gallery.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

// Channels are floats on a 0..255 scale. They may leave that range while blending and are clamped
// only when written to bytes.
struct Colour {
    float r = 0, g = 0, b = 0;
};
Colour mix(const Colour& a, const Colour& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour scale(const Colour& c, float f) { return {c.r * f, c.g * f, c.b * f}; }
Colour add(const Colour& a, const Colour& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Value noise from an integer hash, so the pictures depend on nothing but the week.
float hash(int x, int y, uint32_t seed) {
    // The three inputs are multiplied by different odd constants and XORed. The shifts and
    // multiplies below then spread every input bit over the whole word.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24, so the result lies
    // in [0, 1).
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}
// Smoothstep: maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so the noise has no
// kinks at whole-number points.
float smooth(float t) { return t * t * (3 - 2 * t); }
float noise1(float x, uint32_t seed) {
    const float f = std::floor(x);
    const int i = static_cast<int>(f);
    // Blends the hashes of the two whole numbers around x, so the result stays in [0, 1).
    return hash(i, 0, seed) + (hash(i + 1, 0, seed) - hash(i, 0, seed)) * smooth(x - f);
}
float noise2(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner hashes, written out as one expression.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}
// Sums octaves, each with half the weight and 2.1 times the frequency of the previous, and gives
// each its own seed. Dividing by the total weight keeps the result in [0, 1]. Ridged mode folds
// each octave to 1 - |2n - 1|, which peaks at n = 0.5 and makes sharp crests.
float fbm1(float x, uint32_t seed, int octaves, bool ridged) {
    float sum = 0, amp = 0.5f, freq = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        float n = noise1(x * freq, seed + static_cast<uint32_t>(o) * 101u);
        if (ridged) n = 1 - std::fabs(2 * n - 1);
        sum += n * amp;
        norm += amp;
        amp *= 0.5f;
        freq *= 2.1f;
    }
    return sum / norm;
}
// Same sum as fbm1 in two dimensions, doubling the frequency exactly at each octave.
float fbm2(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, freq = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise2(x * freq, y * freq, seed + static_cast<uint32_t>(o) * 131u) * amp;
        norm += amp;
        amp *= 0.5f;
        freq *= 2.0f;
    }
    return sum / norm;
}

enum class Season { Winter, Spring, Summer, Autumn };
// Weeks 1–9 and 49 onward are winter, 10–22 spring, 23–35 summer and 36–48 autumn. Week 30, for
// example, is summer.
Season SeasonOfWeek(int week) {
    if (week <= 9 || week >= 49) return Season::Winter;
    if (week <= 22) return Season::Spring;
    if (week <= 35) return Season::Summer;
    return Season::Autumn;
}

struct Sky {
    Colour top, horizon, sun;
    // sunX and sunY are fractions of the width and height. sunSize is a radius in height units,
    // because skyAt scales the horizontal distance by the aspect ratio.
    float sunX, sunY, sunSize;
    bool night;
};

Sky SkyFor(GalleryLight light, uint32_t seed) {
    // The sun's horizontal place lies in 0.2..0.8 and depends only on the seed, whatever the
    // light.
    const float sx = 0.2f + 0.6f * hash(3, 7, seed);
    switch (light) {
        case GalleryLight::Dawn:
            return {{70, 92, 150}, {250, 196, 168}, {255, 236, 200}, sx, 0.42f, 0.035f, false};
        case GalleryLight::Day:
            return {{58, 118, 196}, {196, 224, 244}, {255, 252, 236}, sx, 0.12f, 0.03f, false};
        case GalleryLight::Evening:
            return {{38, 46, 104}, {250, 142, 78}, {255, 210, 140}, sx, 0.44f, 0.045f, false};
        case GalleryLight::Night:
            return {{6, 10, 32}, {34, 46, 86}, {246, 240, 214}, sx, 0.16f, 0.022f, true};
    }
    return {};
}

struct Ground {
    Colour near, far;
};
Ground GroundFor(GalleryScene scene, Season season) {
    // Dunes keep the same sand colours in every season.
    if (scene == GalleryScene::Dunes) return {{214, 164, 102}, {232, 196, 148}};
    switch (season) {
        case Season::Winter: return {{226, 230, 238}, {150, 164, 190}};
        case Season::Spring: return {{104, 168, 78}, {120, 150, 150}};
        case Season::Summer: return {{52, 120, 46}, {90, 128, 120}};
        case Season::Autumn: return {{178, 108, 46}, {140, 120, 120}};
    }
    return {};
}

struct Layer {
    // v grows downward, so a smaller base puts the ridge higher in the picture.
    float base;       // ridge line's mean height (fraction of the picture height from the top)
    float amplitude;  // of the ridge
    float frequency;
    bool ridged;
    uint32_t seed;
    float depth;      // 0 near .. 1 far
};

class Painter {
public:
    // The initialisers depend on the order the members are declared in: sky_ needs light_ and
    // seed_, and ground_ needs scene_ and season_, all declared before them.
    Painter(int week, int width, int height)
        : w_(width), h_(height), seed_(static_cast<uint32_t>(week) * 7919u + 17u),
          scene_(GallerySceneOf(week)), light_(GalleryLightOf(week)), season_(SeasonOfWeek(week)),
          sky_(SkyFor(light_, seed_)), ground_(GroundFor(scene_, season_)) {
        const float aspect = static_cast<float>(w_) / static_cast<float>(h_);
        // Frequency is multiplied by the aspect ratio so ridge features keep a similar size in
        // pixels on wide pictures. Each layer's seed is offset by its index so no two layers
        // match.
        auto layer = [&](float base, float amp, float freq, bool ridged, float depth) {
            layers_.push_back({base, amp, freq * aspect, ridged, seed_ + static_cast<uint32_t>(layers_.size()) * 977u,
                               depth});
        };
        // Layers are pushed from far (depth 1) to near. above() relies on this order, scanning
        // from the back so that nearer hills hide farther ones.
        switch (scene_) {
            case GalleryScene::Peaks:
                layer(0.52f, 0.30f, 2.2f, true, 1.0f);
                layer(0.62f, 0.24f, 2.8f, true, 0.7f);
                layer(0.74f, 0.16f, 3.5f, true, 0.4f);
                layer(0.88f, 0.08f, 4.0f, false, 0.0f);
                break;
            case GalleryScene::Coast:
                water_ = 0.58f;
                layer(0.56f, 0.10f, 1.6f, false, 1.0f);
                headland_ = true;
                break;
            case GalleryScene::Lake:
                water_ = 0.64f;
                layer(0.56f, 0.22f, 2.4f, true, 1.0f);
                layer(0.62f, 0.10f, 3.0f, false, 0.6f);
                shore_ = true;
                break;
            case GalleryScene::Meadow:
                layer(0.55f, 0.07f, 1.6f, false, 1.0f);
                layer(0.64f, 0.08f, 2.0f, false, 0.65f);
                layer(0.74f, 0.08f, 2.4f, false, 0.35f);
                layer(0.86f, 0.07f, 2.8f, false, 0.0f);
                break;
            case GalleryScene::Dunes:
                layer(0.58f, 0.06f, 1.4f, false, 1.0f);
                layer(0.68f, 0.09f, 1.8f, false, 0.6f);
                layer(0.82f, 0.10f, 2.2f, false, 0.2f);
                break;
        }
    }

    // Returns rows from the top, left to right, three bytes (R, G, B) per pixel.
    std::vector<uint8_t> paint() {
        std::vector<uint8_t> rgb(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 3);
        // Each ridge depends on the column only: worked out once per column.
        // The water's ripple reads a little beside the column, so one spare
        // column either side is kept too.
        tops_.assign(layers_.size(), std::vector<float>(static_cast<size_t>(w_) + 2));
        // Slot x + 1 holds column x for x from -1 to w_, so topAt can read just past either edge.
        for (size_t i = 0; i < layers_.size(); ++i)
            for (int x = -1; x <= w_; ++x)
                tops_[i][static_cast<size_t>(x + 1)] =
                    ridge(layers_[i], static_cast<float>(x) / static_cast<float>(w_));
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // u and v are the pixel's left and top edges as fractions of the picture.
                const Colour c = at(static_cast<float>(x) / static_cast<float>(w_),
                                    static_cast<float>(y) / static_cast<float>(h_), x, y);
                uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 3];
                p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
                p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
                p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
            }
        }
        return rgb;
    }

private:
    float ridge(const Layer& l, float u) const {
        const float n = fbm1(u * l.frequency, l.seed, l.ridged ? 6 : 4, l.ridged);
        // Gives the v of the ridge top. Ridged layers square the noise and multiply by 1.4 to
        // sharpen the peaks. With n = 1 the nearest Peaks layer is 0.74 - 0.16 * 1.4 = 0.516.
        return l.base - l.amplitude * (l.ridged ? n * n * 1.4f : n);
    }

    Colour skyAt(float u, float v, int x, int y) const {
        // The gradient reaches the horizon colour at 62% of the height. The power biases it toward
        // the top colour.
        const float t = std::clamp(v / 0.62f, 0.0f, 1.0f);
        Colour c = mix(sky_.top, sky_.horizon, std::pow(t, 1.4f));
        const float aspect = static_cast<float>(w_) / static_cast<float>(h_);
        // The horizontal distance is scaled by the aspect ratio so the sun is round in pixels.
        const float dx = (u - sky_.sunX) * aspect, dy = v - sky_.sunY;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < sky_.sunSize) return sky_.sun;
        // The glow falls off exponentially from the disc, and is narrower and fainter at night.
        c = add(c, scale(sky_.sun, (sky_.night ? 0.10f : 0.45f) * std::exp(-d * (sky_.night ? 18.0f : 7.0f))));
        if (sky_.night) {
            // Roughly one pixel in 400 becomes a star. Its brightness comes from the hash with x
            // and y swapped.
            if (hash(x, y, seed_ + 5u) > 0.9975f) c = mix(c, {255, 255, 236}, 0.5f + 0.5f * hash(y, x, seed_));
        } else {
            // Clouds: soft bands, thicker in winter, lit by the sky's horizon colour.
            const float cover = season_ == Season::Winter ? 0.48f : 0.56f;
            const float n = fbm2(u * aspect * 3.0f, v * 9.0f, seed_ + 11u, 5);
            // Cloud appears only where the noise passes the cover level, at most 85% opaque. The
            // factor (1 - 0.6 t) thins it toward the horizon.
            const float k = std::clamp((n - cover) * 3.2f, 0.0f, 0.85f) * (1.0f - t * 0.6f);
            c = mix(c, mix(Colour{250, 250, 252}, sky_.horizon, 0.45f), k);
        }
        return c;
    }

    Colour shadeLayer(const Layer& l, float u, float v, float top) const {
        Colour base = mix(ground_.near, ground_.far, l.depth);
        const float below = v - top;
        // Snow above a ragged line across the range, lower in winter.
        if (scene_ == GalleryScene::Peaks && l.ridged) {
            // The snow line is placed relative to the layer's base and amplitude. Winter's 0.55
            // puts it lower on the slope than the 0.95 used in other seasons.
            const float snowLine = l.base - l.amplitude * (season_ == Season::Winter ? 0.55f : 0.95f);
            if (v < snowLine + 0.03f * (fbm1(u * 30.0f, l.seed + 5u, 3, false) - 0.5f))
                base = mix(base, {238, 240, 246}, 0.85f);
        }
        const float texture = fbm2(u * 60.0f, v * 60.0f, l.seed + 3u, 3) - 0.5f;
        // The ground darkens with depth below its ridge top, at most to 0.775 of its colour at
        // 0.25 below. The texture noise adds or removes up to 9%.
        base = scale(base, 1.0f - 0.9f * std::min(below, 0.25f) + 0.18f * texture);
        if (scene_ == GalleryScene::Meadow && l.depth < 0.5f) {
            // Trees along the nearer hills; blossoms in spring, flowers in summer.
            if (hash(static_cast<int>(u * 140), static_cast<int>(v * 90), l.seed) > 0.985f)
                base = scale(base, 0.45f);
            if ((season_ == Season::Spring || season_ == Season::Summer) &&
                hash(static_cast<int>(u * 500), static_cast<int>(v * 400), l.seed + 9u) > 0.992f)
                base = season_ == Season::Spring ? Colour{250, 204, 220} : Colour{250, 226, 90};
        }
        if (scene_ == GalleryScene::Dunes && l.amplitude > 0) {
            // The slope comes from the ridge formula instead of tops_, because a step of 0.002
            // often stays inside one column. The brightness change is limited to ±25%.
            const float slope = ridge(l, u + 0.002f) - ridge(l, u);
            base = scale(base, 1.0f + std::clamp(slope * 120.0f, -0.25f, 0.25f));
        }
        // Distance fades into the sky's horizon colour; the light of the hour tints everything.
        base = mix(base, sky_.horizon, 0.55f * l.depth);
        switch (light_) {
            case GalleryLight::Dawn: base = mix(base, {240, 170, 150}, 0.15f); break;
            case GalleryLight::Evening: base = mix(scale(base, 0.8f), {200, 100, 60}, 0.2f); break;
            case GalleryLight::Night: base = mix(scale(base, 0.28f), {20, 26, 60}, 0.4f); break;
            case GalleryLight::Day: break;
        }
        return base;
    }

    float topAt(size_t layer, float u) const {
        // The column is clamped to -1..w_, the range tops_ stores. u = 1, which the ripple clamp
        // can produce, reads the spare column w_.
        const int column = std::clamp(static_cast<int>(u * static_cast<float>(w_)), -1, w_);
        return tops_[layer][static_cast<size_t>(column + 1)];
    }

    // The land or sky seen at (u, v) above the water: the nearest layer that
    // reaches up to v, or the sky.
    Colour above(float u, float v, int x, int y) const {
        // The scan runs from the nearest layer backward. The first layer whose top is at or above
        // v owns the pixel.
        for (size_t i = layers_.size(); i-- > 0;) {
            const float top = topAt(i, u);
            if (v >= top) return shadeLayer(layers_[i], u, v, top);
        }
        return skyAt(u, v, x, y);
    }

    Colour at(float u, float v, int x, int y) const {
        if (headland_) {
            // A headland sloping down into the sea on one side.
            const bool left = hash(1, 1, seed_) < 0.5f;
            const float s = left ? u : 1 - u;
            // Height grows with the square of the distance from that side, so the land soon drops
            // out of view. s = 0.2 gives about 0.46, and s = 0.5 about 0.88.
            const float top = 0.38f + 2.0f * s * s + 0.04f * fbm1(u * 12, seed_ + 77u, 4, false);
            if (v >= top) {
                // A zero-amplitude layer made on the spot, so shadeLayer shades the land with its
                // usual darkening and tint.
                Layer cliff{top, 0, 1, false, seed_ + 78u, 0.15f};
                return shadeLayer(cliff, u, v, top);
            }
        }
        if (shore_) {
            const float top = 0.86f + 0.05f * fbm1(u * 5, seed_ + 55u, 4, false);
            if (v >= top) {
                Layer shore{top, 0, 1, false, seed_ + 56u, 0.0f};
                return shadeLayer(shore, u, v, top);
            }
        }
        if (water_ > 0 && v >= water_) {
            const float ripple = 0.006f * std::sin(v * 180.0f + 6 * noise1(u * 30, seed_ + 9u));
            // Mirrors the pixel about the water line: with water at 0.58, v = 0.7 reflects the
            // point at 0.46.
            const float mirrored = 2 * water_ - v;
            Colour reflected = above(std::clamp(u + ripple, 0.0f, 1.0f), std::max(mirrored, 0.0f), x,
                                     static_cast<int>(std::max(mirrored, 0.0f) * static_cast<float>(h_)));
            const Colour deep = light_ == GalleryLight::Night ? Colour{8, 14, 34} : Colour{30, 76, 110};
            // Water depth runs 0 at the line to 1 at the bottom, so the pull toward the deep
            // colour runs from 0.35 to 0.75.
            const float depth = std::clamp((v - water_) / (1 - water_), 0.0f, 1.0f);
            Colour c = mix(reflected, deep, 0.35f + 0.4f * depth);
            const float glint = fbm2(u * 80.0f, v * 300.0f, seed_ + 21u, 2);
            // Glints appear only where the noise passes 0.55.
            c = add(c, scale(sky_.sun, 0.08f * std::max(0.0f, glint - 0.55f) * 6.0f));
            return c;
        }
        return above(u, v, x, y);
    }

    int w_, h_;
    uint32_t seed_;
    GalleryScene scene_;
    GalleryLight light_;
    Season season_;
    Sky sky_;
    Ground ground_;
    std::vector<Layer> layers_;
    std::vector<std::vector<float>> tops_;
    float water_ = 0;
    bool headland_ = false;
    bool shore_ = false;
};

// mgr must stay the first member: OnJpegError casts libjpeg's err pointer back to the whole
// struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which ends the process. It keeps the formatted message
// and jumps back to the setjmp in WriteJpeg.
void OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    longjmp(e->jump, 1);
}

}  // namespace

// Returns width × height × 3 bytes, or an empty vector for a non-positive size.
std::vector<uint8_t> RenderGalleryPicture(int week, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    return Painter(week, width, height).paint();
}

bool WriteJpeg(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width, int height,
               int quality, std::string& error) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        error = "picture size does not match its pixels";
        return false;
    }
    jpeg_compress_struct info{};
    JpegError jerr{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = &OnJpegError;
    // Reached a second time, with a nonzero result, when libjpeg reports an error. It then
    // destroys the compressor, frees any output buffer and returns libjpeg's message.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        error = jerr.message;
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows the output buffer itself. It is released with free once the
    // bytes are copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is forced into libjpeg's 1..100 range. TRUE limits the quantisation tables to
    // baseline values.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const, but compression only reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into a string first so the libjpeg buffer can be freed before the file
    // is written.
    const std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    try {
        // Filesystem failures come back as exceptions and are turned into the error text.
        WriteFileAtomic(file, bytes);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

std::string RenderGalleryCreditsPage() {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Orsolan's weekly gallery</title></head>\n<body>\n"
        "<h1>Orsolan's weekly gallery</h1>\n"
        "<p>Every picture is painted by Veltara's own code (<code>veltara-tool make-gallery</code>) "
        "and dedicated to the public domain (CC0 1.0).</p>\n<table>\n"
        "<tr><th>Week</th><th>Picture</th><th>Title</th><th>Size</th><th>Credit</th></tr>\n";
    for (int week = 1; week <= kGalleryWeeks; ++week) {
        const GalleryEntry e = GalleryEntryOf(week);
        const std::string path = GalleryPicturePath(week);
        // Keeps the part after the last '/'. With no '/', rfind gives npos, and npos + 1 wraps to
        // 0, which keeps the whole path.
        const std::string name = path.substr(path.rfind('/') + 1);
        html += "<tr><td>" + std::to_string(week) + "</td><td><a href=\"" + name + "\">" + name + "</a></td><td>" +
                e.place + "</td><td>" + std::to_string(e.width) + " x " + std::to_string(e.height) + "</td><td>" +
                kGalleryCredit + "</td></tr>\n";
    }
    html += "</table>\n</body></html>\n";
    return html;
}

// Stops at the first failure and leaves the pictures already written in place. The credits page is
// written only after every picture succeeds.
bool WriteGallery(const std::filesystem::path& folder, int quality, std::string& error) {
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    for (int week = 1; week <= kGalleryWeeks; ++week) {
        const GalleryEntry e = GalleryEntryOf(week);
        const std::string path = GalleryPicturePath(week);
        const auto rgb = RenderGalleryPicture(week, e.width, e.height);
        if (!WriteJpeg(folder / path.substr(path.rfind('/') + 1), rgb, e.width, e.height, quality, error))
            return false;
    }
    try {
        WriteFileAtomic(folder / "credits.html", RenderGalleryCreditsPage());
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace veltara::content
