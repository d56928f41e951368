#include "core/content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/util/text_file.h"

namespace veltara::content {
namespace {

constexpr double kRate = kSoundSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A sound under construction: float samples mixed in, normalised at the end.
class Buffer {
public:
    explicit Buffer(double seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0) {}

    size_t size() const { return s_.size(); }
    double& operator[](size_t i) { return s_[i]; }

    // A struck tone: partials (ratio, relative level), exponential decay with
    // time constant `decay` seconds, a short attack so it starts without a click.
    void strike(double at, double freq, double level, double decay,
                std::initializer_list<std::pair<double, double>> partials, double attack = 0.002) {
        const size_t start = static_cast<size_t>(at * kRate);
        for (size_t i = start; i < s_.size(); ++i) {
            const double t = static_cast<double>(i - start) / kRate;
            const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
            if (env < 1e-4 && t > attack) break;
            double v = 0;
            for (const auto& [ratio, amp] : partials) {
                // Higher partials die away faster, as on a real bell or bar.
                v += amp * std::exp(-t * (ratio - 1.0) * 2.0 / decay / 8.0) *
                     std::sin(kTwoPi * freq * ratio * t);
            }
            s_[i] += level * env * v;
        }
    }

    // A tone whose pitch glides from f0 to f1 over its length.
    void glide(double at, double length, double f0, double f1, double level, double attack,
               double release, bool triangle = false) {
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t n = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t k = 0; k < n && start + k < s_.size(); ++k) {
            const double t = static_cast<double>(k) / kRate;
            const double f = f0 * std::pow(f1 / f0, t / length);
            phase += kTwoPi * f / kRate;
            double env = std::min(1.0, t / attack);
            const double left = length - t;
            if (left < release) env *= left / release;
            double wave = std::sin(phase);
            if (triangle) wave = 2.0 / std::numbers::pi * std::asin(std::sin(phase));
            s_[start + k] += level * env * wave;
        }
    }

    // Noise through a one-pole low-pass (cutoff) and optional high-pass, with
    // an exponential decay: clicks, clacks and hats.
    void noise(double at, double length, double level, double decay, double lowCut, double highCut,
               uint32_t seed) {
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t n = static_cast<size_t>(length * kRate);
        uint32_t x = seed * 2654435761u + 1u;
        const double a = std::exp(-kTwoPi * highCut / kRate);
        const double b = std::exp(-kTwoPi * lowCut / kRate);
        double lp = 0, lp2 = 0;
        for (size_t k = 0; k < n && start + k < s_.size(); ++k) {
            x = x * 1664525u + 1013904223u;
            const double white = static_cast<double>(x >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
            lp = (1 - a) * white + a * lp;     // below highCut
            lp2 = (1 - b) * white + b * lp2;   // below lowCut
            const double band = lp - lp2;      // between lowCut and highCut
            const double t = static_cast<double>(k) / kRate;
            s_[start + k] += level * std::exp(-t / decay) * band * 3.0;
        }
    }

    // Plucked string (Karplus-Strong) for a soft guitar-like key.
    void pluck(double at, double freq, double level, double length, uint32_t seed) {
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
        std::vector<double> ring(period);
        uint32_t x = seed * 2246822519u + 7u;
        for (auto& r : ring) {
            x = x * 1664525u + 1013904223u;
            r = static_cast<double>(x >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        }
        const size_t n = static_cast<size_t>(length * kRate);
        for (size_t k = 0; k < n && start + k < s_.size(); ++k) {
            const size_t i = k % period;
            const double v = ring[i];
            ring[i] = 0.5 * (ring[i] + ring[(i + 1) % period]) * 0.994;
            s_[start + k] += level * v;
        }
    }

    // Peak-normalise to `peak` of full scale, ramp the first half millisecond
    // and fade the last few (a jump from silence is heard as a crack), and
    // convert to 16-bit.
    std::vector<int16_t> finish(double peak) {
        double max = 0;
        for (double v : s_) max = std::max(max, std::abs(v));
        const double gain = max > 0 ? peak / max : 0;
        const size_t fade = std::min<size_t>(s_.size(), static_cast<size_t>(0.004 * kRate));
        const size_t ramp = std::min<size_t>(s_.size(), static_cast<size_t>(0.0005 * kRate));
        std::vector<int16_t> out(s_.size());
        for (size_t i = 0; i < s_.size(); ++i) {
            double v = s_[i] * gain;
            if (i + fade >= s_.size()) v *= static_cast<double>(s_.size() - i) / static_cast<double>(fade);
            if (i < ramp) v *= static_cast<double>(i) / static_cast<double>(ramp);
            out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        }
        return out;
    }

private:
    std::vector<double> s_;
};

// Equal-tempered pitch of a note given as semitones from A4.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
constexpr int C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, B5 = 14, C6 = 15, D6 = 17, E6 = 19,
              F6 = 20, G6 = 22, C7 = 27, G4 = -2;

// Bell-like partials (a struck metal bar's inharmonic overtones, softened).
const std::initializer_list<std::pair<double, double>> kBell{{1.0, 1.0}, {2.76, 0.35}, {5.40, 0.12}};
// Marimba: a strong fundamental with a fourth-harmonic overtone.
const std::initializer_list<std::pair<double, double>> kMarimba{{1.0, 1.0}, {4.0, 0.25}};
const std::initializer_list<std::pair<double, double>> kPure{{1.0, 1.0}};
const std::initializer_list<std::pair<double, double>> kGlass{{1.0, 1.0}, {2.32, 0.4}, {4.25, 0.2}};

// One key click: a short noise transient plus a tuned body.
std::vector<int16_t> keyClick(double freq, double bodyDecay, double noiseLevel, uint32_t seed,
                              std::initializer_list<std::pair<double, double>> partials, double length = 0.06) {
    Buffer b(length);
    b.noise(0, 0.012, noiseLevel, 0.003, 1500, 9000, seed);
    b.strike(0.0005, freq, 1.0, bodyDecay, partials, 0.0008);
    return b.finish(0.6);
}

std::vector<int16_t> synth(const std::string& name) {
    if (name == "CORRECT") {  // bright two-note chime, a fifth up
        Buffer b(0.6);
        b.strike(0, note(C6), 0.8, 0.18, kBell);
        b.strike(0.07, note(G6), 1.0, 0.22, kBell);
        return b.finish(0.7);
    }
    if (name == "WRONG") {  // soft low tone sinking a little
        Buffer b(0.45);
        b.glide(0, 0.45, 196.0, 174.6, 1.0, 0.02, 0.25, true);
        b.glide(0, 0.45, 98.0, 87.3, 0.35, 0.02, 0.25);
        return b.finish(0.55);
    }
    if (name == "MASTER") {  // rising major arpeggio ending on the octave
        Buffer b(0.95);
        const int notes[] = {C5, E5, G5, C6, E6};
        for (int i = 0; i < 5; ++i) b.strike(0.075 * i, note(notes[i]), i == 4 ? 1.0 : 0.8, 0.25, kBell);
        return b.finish(0.7);
    }
    if (name == "NORM_FIN") {  // small fanfare: arpeggio into a held triad
        Buffer b(1.3);
        const int notes[] = {G4, C5, E5, G5};
        for (int i = 0; i < 4; ++i) b.strike(0.09 * i, note(notes[i]), 0.7, 0.2, kMarimba);
        for (int n : {C5, E5, G5, C6}) b.glide(0.36, 0.9, note(n), note(n), 0.3, 0.03, 0.6);
        b.strike(0.36, note(C7), 0.35, 0.5, kBell);
        return b.finish(0.7);
    }
    if (name == "FIRSTTIME") {  // an upward blip: something new
        Buffer b(0.14);
        b.glide(0, 0.14, note(A5), note(E6), 1.0, 0.004, 0.09);
        return b.finish(0.5);
    }
    if (name == "AGAIN") {  // the same note twice: once more
        Buffer b(0.24);
        b.strike(0, note(E5), 1.0, 0.04, kMarimba);
        b.strike(0.11, note(E5), 1.0, 0.05, kMarimba);
        return b.finish(0.5);
    }
    if (name == "REVIEW") {  // one soft wooden tap
        Buffer b(0.16);
        b.strike(0, note(A5), 1.0, 0.045, kMarimba);
        return b.finish(0.45);
    }
    if (name == "OPEN_QUIT") {  // gentle opening chime, a sixth up
        Buffer b(0.8);
        b.strike(0, note(G4), 0.8, 0.3, kBell);
        b.strike(0.12, note(D5 + 2), 0.9, 0.35, kBell);
        return b.finish(0.6);
    }
    if (name == "ZURIRE") {  // falling sparkle of stars
        Buffer b(0.8);
        const int notes[] = {C7, G6, E6, C6 + 7, D6, B5, G5 + 12};
        for (int i = 0; i < 7; ++i) b.strike(0.06 * i, note(notes[i]), 0.6 + 0.05 * i, 0.12, kGlass);
        return b.finish(0.6);
    }
    if (name == "BUTTON") {  // short crisp click
        Buffer b(0.05);
        b.noise(0, 0.01, 0.4, 0.002, 2000, 9000, 11);
        b.strike(0, 1500, 1.0, 0.008, kPure, 0.0005);
        return b.finish(0.5);
    }
    if (name == "RESET") {  // a quick downward sweep: back to the start
        Buffer b(0.28);
        b.glide(0, 0.28, 1200, 300, 1.0, 0.005, 0.08);
        return b.finish(0.5);
    }
    if (name == "NOTICE") {  // ding-dong
        Buffer b(1.0);
        b.strike(0, note(E5), 1.0, 0.3, kBell);
        b.strike(0.28, note(C5), 1.0, 0.35, kBell);
        return b.finish(0.65);
    }
    if (name == "SKIN") {  // a swish with a light ring
        Buffer b(0.25);
        b.noise(0, 0.25, 0.8, 0.08, 800, 6000, 23);
        b.strike(0.02, note(E6), 0.4, 0.06, kGlass);
        return b.finish(0.5);
    }
    // Typing sets. C, D, E and F of the sets with four sounds are the notes
    // C, D, E, F, so a run of keystrokes plays a little tune.
    if (name.rfind("TYPE1-2", 0) == 0 && name.size() == 8) {  // Helicon: woody tuned tick
        const int n = name[7] == 'C' ? C6 : name[7] == 'D' ? D6 : name[7] == 'E' ? E6 : F6;
        return keyClick(note(n), 0.012, 0.5, 31 + name[7], kMarimba);
    }
    if (name.rfind("TYPE4-5", 0) == 0 && name.size() == 8) {  // Olympus: marimba notes
        const int n = name[7] == 'C' ? C5 : name[7] == 'D' ? D5 : name[7] == 'E' ? E5 : F5;
        Buffer b(0.12);
        b.strike(0, note(n), 1.0, 0.035, kMarimba, 0.001);
        return b.finish(0.6);
    }
    if (name == "TYPE3") {  // Pelion: typewriter clack
        Buffer b(0.07);
        b.noise(0, 0.05, 1.0, 0.008, 800, 6000, 3);
        b.strike(0, 140, 0.6, 0.012, kPure, 0.0005);
        return b.finish(0.6);
    }
    if (name == "TYPE6") return keyClick(320, 0.015, 0.35, 6, kPure);  // Etna: low thock
    if (name == "TYPE7") {  // Cithaeron: plucked string
        Buffer b(0.12);
        b.pluck(0, note(A5 - 12), 1.0, 0.12, 7);
        return b.finish(0.55);
    }
    if (name == "TYPE8") {  // Parnassos: faint high tick
        Buffer b(0.03);
        b.noise(0, 0.008, 0.5, 0.0015, 3000, 10000, 8);
        b.strike(0, 3200, 0.8, 0.004, kPure, 0.0003);
        return b.finish(0.45);
    }
    if (name == "TYPE9") {  // Kalliope: glass tink
        Buffer b(0.15);
        b.strike(0, note(E6 + 12), 1.0, 0.04, kGlass, 0.0005);
        return b.finish(0.5);
    }
    if (name == "TYPE10") {  // Hit 1: kick
        Buffer b(0.14);
        b.glide(0, 0.14, 160, 45, 1.0, 0.001, 0.1);
        // Pure low tones are loud for their peak: kept lower, so that every
        // typing set sounds about as loud as the others.
        return b.finish(0.45);
    }
    if (name == "TYPE11") {  // Hit 2: snare
        Buffer b(0.13);
        b.noise(0, 0.13, 1.0, 0.04, 1200, 8000, 11);
        b.strike(0, 200, 0.5, 0.03, kPure, 0.0005);
        return b.finish(0.6);
    }
    if (name == "TYPE12") {  // Hit 3: closed hi-hat
        Buffer b(0.05);
        b.noise(0, 0.05, 1.0, 0.01, 6000, 10500, 12);
        return b.finish(0.5);
    }
    if (name == "TYPE13") {  // Hit 4: tom
        Buffer b(0.16);
        b.glide(0, 0.16, 220, 130, 1.0, 0.001, 0.12);
        return b.finish(0.45);
    }
    if (name == "TYPE14") {  // Hit 5: rim shot
        Buffer b(0.06);
        b.noise(0, 0.02, 0.6, 0.004, 2000, 9000, 14);
        b.strike(0, 1700, 1.0, 0.01, kGlass, 0.0003);
        return b.finish(0.6);
    }
    if (name == "TYPE15") {  // Hit 6: hand clap (three quick bursts)
        Buffer b(0.1);
        for (int i = 0; i < 3; ++i) b.noise(0.009 * i, 0.1 - 0.009 * i, 1.0, i == 2 ? 0.025 : 0.004, 900, 5000, 15 + i);
        return b.finish(0.6);
    }
    if (name == "TYPE16") {  // Hit 7: cowbell
        Buffer b(0.16);
        b.strike(0, 540, 1.0, 0.05, {{1.0, 1.0}, {1.48, 0.8}, {3.0, 0.2}}, 0.0005);
        return b.finish(0.55);
    }
    return {};
}

void putLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

const std::vector<std::string>& SoundEffectNames() {
    static const std::vector<std::string> names{
        "NORM_FIN", "CORRECT", "MASTER", "FIRSTTIME", "AGAIN", "REVIEW", "OPEN_QUIT", "WRONG",
        "ZURIRE", "BUTTON", "RESET", "NOTICE", "SKIN", "TYPE1-2C", "TYPE1-2D", "TYPE1-2E",
        "TYPE1-2F", "TYPE3", "TYPE4-5C", "TYPE4-5D", "TYPE4-5E", "TYPE4-5F", "TYPE6", "TYPE7",
        "TYPE8", "TYPE9", "TYPE10", "TYPE11", "TYPE12", "TYPE13", "TYPE14", "TYPE15", "TYPE16"};
    return names;
}

std::vector<int16_t> SynthesiseSound(const std::string& name) { return synth(name); }

std::string EncodeWave(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string w;
    w.reserve(44 + dataBytes);
    w += "RIFF";
    putLe(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    putLe(w, 16, 4);                                    // PCM format chunk size
    putLe(w, 1, 2);                                     // PCM
    putLe(w, 1, 2);                                     // mono
    putLe(w, static_cast<uint32_t>(sampleRate), 4);
    putLe(w, static_cast<uint32_t>(sampleRate) * 2, 4); // bytes per second
    putLe(w, 2, 2);                                     // block alignment
    putLe(w, 16, 2);                                    // bits per sample
    w += "data";
    putLe(w, dataBytes, 4);
    for (int16_t s : samples) putLe(w, static_cast<uint16_t>(s), 2);
    return w;
}

bool WriteSoundFiles(const std::filesystem::path& folder, std::string& error) {
    try {
        std::filesystem::create_directories(folder);
        for (const std::string& name : SoundEffectNames())
            WriteFileAtomic(folder / (name + ".dat"), EncodeWave(SynthesiseSound(name), kSoundSampleRate));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace veltara::content
