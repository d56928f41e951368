#pragma once
// The parakeet's motion, without any drawing: the key poses of every named
// animation and the easing between them. The window (app/speech/
// ParakeetCharacter) plays them, the painter (app/speech/ParakeetPainter)
// draws a pose.
#include <string>
#include <string_view>
#include <vector>

namespace veltara {

// One key pose of the bird. Angles in degrees, offsets in pixels.
struct ParakeetPose {
    double bodyX = 0, bodyY = 0, bodyTilt = 0;
    double headTilt = 0, headDip = 0;
    double wingLeft = 0, wingRight = 0;  // 0 folded .. 120 raised high
    double eyeOpen = 1;                  // 0 closed .. 1 open, above 1 wide
    double lookX = 0, lookY = 0;         // pupils, -1 .. 1
    double beakOpen = 0;                 // 0 .. 1
    double crest = 0.3;                  // 0 flat .. 1 raised
    double scale = 1, opacity = 1;
    double happy = 0;                    // 1 draws closed "smiling" eyes
    std::string prop;                    // a symbol beside the bird: "?", "!", "♪", "…", "ear-left", ...
};

struct ParakeetKey {
    int ms;
    ParakeetPose pose;
};
// An animation: key poses at rising times; it ends at the last one.
using ParakeetTimeline = std::vector<ParakeetKey>;

// The timeline of a named animation, nullptr for a name the bird does not know.
const ParakeetTimeline* ParakeetAnimation(std::string_view name);
// Linear blend of every value (the prop and the smile switch half-way).
ParakeetPose BlendPoses(const ParakeetPose& a, const ParakeetPose& b, double t);
// The pose `ms` into a timeline, eased in and out between its keys.
ParakeetPose PoseAt(const ParakeetTimeline& t, int ms);

}  // namespace veltara
