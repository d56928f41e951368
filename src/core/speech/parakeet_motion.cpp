/*
 * Holds a fixed table of named keyframe timelines for the parakeet, built on first use, and turns
 * a timeline and a time in milliseconds into a pose. ParakeetAnimation looks a timeline up by
 * name. PoseAt finds the two keyframes around the time, eases the fraction between them and blends
 * them with BlendPoses. Keyframes are written as changes from the rest pose R through P, and
 * repeated flapping is laid out by flap. Every timeline lists its keyframes in rising time, which
 * PoseAt's scan relies on.
 */
#include "core/speech/parakeet_motion.h"

#include <algorithm>
#include <functional>
#include <map>

namespace veltara {
namespace {

using Timeline = ParakeetTimeline;

// Starts from a default pose and lets the lambda set only the fields that differ from rest.
ParakeetPose P(const std::function<void(ParakeetPose&)>& f) {
    ParakeetPose p;
    f(p);
    return p;
}
const ParakeetPose R{};

// Linear: t of 0 gives a, t of 1 gives b, and 0.5 gives the midpoint.
double mix(double a, double b, double t) { return a + (b - a) * t; }

// A wing flapping between two heights every `step` ms.
void flap(Timeline& t, int from, int to, int step, double high, double low,
          const std::function<void(ParakeetPose&, double)>& set) {
    bool up = true;
    // Lays keyframes at from, from+step and so on up to to, alternating high and low and starting
    // high. Greet's 200..1000 by 200 gives 110, 60, 110, 60, 110. P calls the lambda at once, so
    // it sees the current value of up.
    for (int ms = from; ms <= to; ms += step, up = !up)
        t.push_back({ms, P([&](ParakeetPose& p) { set(p, up ? high : low); })});
}

const std::map<std::string, Timeline, std::less<>>& animations() {
    // The lambda runs once, on the first call, under C++'s static-initialisation rules.
    // std::less<> lets find take a string_view without building a string.
    static const std::map<std::string, Timeline, std::less<>> table = [] {
        std::map<std::string, Timeline, std::less<>> m;
        {
            Timeline t{{0, R}};
            flap(t, 200, 1000, 200, 110, 60, [](ParakeetPose& p, double w) {
                p.wingRight = w; p.beakOpen = 0.6; p.crest = 0.8; p.happy = 1; p.prop = "♪";
            });
            t.push_back({1300, P([](ParakeetPose& p) { p.headDip = 9; p.wingRight = 20; p.happy = 1; })});
            t.push_back({1800, R});
            m["Greet"] = t;
        }
        // Closes the eyes at 300 and opens them at 450 for a blink; the last rest frame holds
        // until 600.
        m["RestPose"] = {{0, R}, {300, P([](ParakeetPose& p) { p.eyeOpen = 0; })}, {450, R}, {600, R}};
        m["Alert"] = {{0, R},
                      {250, P([](ParakeetPose& p) { p.bodyY = -10; p.crest = 1; p.eyeOpen = 1.35; p.prop = "!"; })},
                      {1000, P([](ParakeetPose& p) { p.bodyY = -10; p.crest = 1; p.eyeOpen = 1.35; p.prop = "!"; })},
                      {1200, P([](ParakeetPose& p) { p.crest = 0.8; p.eyeOpen = 1.2; })}};
        // A side of 1 tilts and looks right with the right wing raised, and -1 mirrors this to the
        // left; the conditional picks which wing field is assigned.
        auto hearing = [](int side) {
            auto pose = P([side](ParakeetPose& p) {
                p.headTilt = 18 * side;
                (side > 0 ? p.wingRight : p.wingLeft) = 70;
                p.lookX = side;
                p.prop = side > 0 ? "ear-right" : "ear-left";
            });
            return Timeline{{0, R}, {300, pose}, {1300, pose}, {1600, R}};
        };
        m["Hearing_1"] = hearing(1);
        m["Hearing_2"] = hearing(-1);
        m["Think"] = {{0, R},
                      {400, P([](ParakeetPose& p) { p.headTilt = -10; p.lookX = 0.6; p.lookY = -1; p.wingRight = 45; p.prop = "…"; })},
                      {1600, P([](ParakeetPose& p) { p.headTilt = -10; p.lookX = -0.3; p.lookY = -1; p.wingRight = 45; p.prop = "…"; })},
                      {2000, R}};
        {
            Timeline t{{0, R}};
            // Four frames at 200, 450, 700 and 950 hop up to -18 with the wings at 90, then back
            // to 0 with the wings at 40.
            flap(t, 200, 950, 250, -18, 0, [](ParakeetPose& p, double y) {
                p.bodyY = y; p.wingLeft = y < 0 ? 90 : 40; p.wingRight = p.wingLeft;
                p.happy = 1; p.beakOpen = 0.5; p.crest = 0.9; p.prop = "♪";
            });
            t.push_back({1500, R});
            m["Pleased"] = t;
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 800, 200, 14, -3, [](ParakeetPose& p, double d) {
                p.headDip = d; p.eyeOpen = d > 0 ? 0.6 : 1;
            });
            t.push_back({1100, R});
            m["Acknowledge"] = t;
        }
        {
            auto shock = P([](ParakeetPose& p) {
                p.bodyY = -4; p.eyeOpen = 1.5; p.beakOpen = 0.8; p.crest = 1; p.prop = "!";
            });
            m["Surprised"] = {{0, R},
                              {150, P([](ParakeetPose& p) {
                                   p.bodyY = -26; p.eyeOpen = 1.5; p.beakOpen = 1; p.crest = 1;
                                   p.wingLeft = 60; p.wingRight = 60; p.prop = "!";
                               })},
                              {500, shock}, {1000, shock}, {1300, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 150, 1950, 180, 105, 25, [](ParakeetPose& p, double w) {
                // The wings move in opposition: w of 105 puts the right wing at 25, and w of 25
                // puts it at 105. The body rises only when w is above 60, and eleven frames run
                // from 150 to 1950.
                p.wingLeft = w; p.wingRight = 130 - w; p.bodyY = w > 60 ? -10 : 0;
                p.beakOpen = 0.7; p.crest = 1; p.eyeOpen = 1.2; p.prop = "!";
            });
            t.push_back({2200, R});
            m["GetAttentionContinued"] = t;
        }
        {
            auto sad = P([](ParakeetPose& p) {
                p.bodyY = 6; p.headDip = 16; p.eyeOpen = 0.45; p.lookY = 1; p.crest = 0;
                p.wingLeft = -8; p.wingRight = -8; p.prop = "tear";
            });
            m["Sad"] = {{0, R}, {400, sad}, {1700, sad}, {2000, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 800, 200, 15, -15, [](ParakeetPose& p, double a) {
                p.headTilt = a; p.bodyX = a / 4; p.eyeOpen = 0.7; p.prop = "×";
            });
            // Holds the squint after the shaking before returning to rest.
            t.push_back({1000, P([](ParakeetPose& p) { p.eyeOpen = 0.7; })});
            t.push_back({1400, R});
            m["Decline"] = t;
        }
        {
            auto shrug = P([](ParakeetPose& p) {
                p.headTilt = 12; p.wingLeft = 45; p.wingRight = 45; p.bodyY = -4; p.lookX = 0.8;
                p.prop = "?";
            });
            m["Uncertain"] = {{0, R}, {300, shrug}, {1200, shrug}, {1600, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 300, 1500, 200, 100, 80, [](ParakeetPose& p, double w) {
                p.headTilt = -14; p.wingRight = w; p.lookY = -0.6; p.prop = "?";
            });
            t.push_back({1800, R});
            m["DontRecognize"] = t;
        }
        {
            auto shut = P([](ParakeetPose& p) {
                p.wingLeft = 100; p.wingRight = 100; p.eyeOpen = 0; p.headDip = 6; p.crest = 0;
                p.prop = "mute";
            });
            m["StopListening"] = {{0, R}, {300, shut}, {1300, shut}, {1600, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 1400, 200, 118, 70, [](ParakeetPose& p, double w) {
                p.wingRight = w; p.beakOpen = 0.5; p.happy = 1; p.prop = "♪";
            });
            // Ends with the wing lowered rather than in the rest pose, and PoseAt holds that last
            // frame.
            t.push_back({1800, P([](ParakeetPose& p) { p.wingRight = 20; p.happy = 1; })});
            m["Wave"] = t;
        }
        // Ends shrunk and fully transparent with no return to rest, so the bird stays hidden from
        // 900 ms on.
        m["Hide"] = {{0, R},
                     {300, P([](ParakeetPose& p) { p.bodyY = 8; p.scale = 0.9; p.eyeOpen = 0.5; })},
                     {900, P([](ParakeetPose& p) { p.bodyY = 60; p.scale = 0.05; p.opacity = 0; })}};
        return m;
    }();
    return table;
}

}  // namespace

const ParakeetTimeline* ParakeetAnimation(std::string_view name) {
    const auto& table = animations();
    const auto it = table.find(name);
    // Returns null for unknown names. The pointer refers into the static table, which nothing
    // changes after it is built.
    return it == table.end() ? nullptr : &it->second;
}

ParakeetPose BlendPoses(const ParakeetPose& a, const ParakeetPose& b, double t) {
    ParakeetPose o;
    o.bodyX = mix(a.bodyX, b.bodyX, t);
    o.bodyY = mix(a.bodyY, b.bodyY, t);
    o.bodyTilt = mix(a.bodyTilt, b.bodyTilt, t);
    o.headTilt = mix(a.headTilt, b.headTilt, t);
    o.headDip = mix(a.headDip, b.headDip, t);
    o.wingLeft = mix(a.wingLeft, b.wingLeft, t);
    o.wingRight = mix(a.wingRight, b.wingRight, t);
    o.eyeOpen = mix(a.eyeOpen, b.eyeOpen, t);
    o.lookX = mix(a.lookX, b.lookX, t);
    o.lookY = mix(a.lookY, b.lookY, t);
    o.beakOpen = mix(a.beakOpen, b.beakOpen, t);
    o.crest = mix(a.crest, b.crest, t);
    o.scale = mix(a.scale, b.scale, t);
    o.opacity = mix(a.opacity, b.opacity, t);
    // These two fields switch at 0.5 instead of blending.
    o.happy = t < 0.5 ? a.happy : b.happy;
    o.prop = t < 0.5 ? a.prop : b.prop;
    return o;
}

ParakeetPose PoseAt(const Timeline& t, int ms) {
    // An empty timeline gives the rest pose.
    if (t.empty()) return R;
    // Before the first keyframe that frame is held, and past the last one the loop ends and the
    // last frame is held.
    if (ms <= t.front().ms) return t.front().pose;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // The first keyframe later than ms closes the segment.
        if (ms < t[i + 1].ms) {
            const double span = t[i + 1].ms - t[i].ms;
            // A zero span would divide by zero, so it jumps straight to the later frame.
            double f = span > 0 ? (ms - t[i].ms) / span : 1;
            // Smoothstep: a quarter of the way in becomes 0.25² × (3 − 0.5) = 0.156, 0.5 stays
            // 0.5, and 0.75 becomes 0.844.
            f = f * f * (3 - 2 * f);  // ease in and out
            ParakeetPose p = BlendPoses(t[i].pose, t[i + 1].pose, f);
            // The earlier keyframe's prop stays for the whole segment, overriding BlendPoses'
            // switch at half way.
            p.prop = t[i].pose.prop;
            // Happiness never drops within a segment whose earlier frame is happy, and it turns on
            // once the eased fraction passes 0.5 when the later frame is happy.
            p.happy = std::max(t[i].pose.happy, f > 0.5 ? t[i + 1].pose.happy : 0.0);
            return p;
        }
    }
    return t.back().pose;
}

}  // namespace veltara
