/*
 * Maps sound names to channels and typing-sound types through one static table, and drives a
 * SoundBackend from it. SoundBank reads its settings through a callback on each call. initialise
 * creates the device and forgets the loaded names. loadSounds reads each needed .dat file into its
 * channel or channels and then applies the volumes. playSound picks a channel through
 * ChannelChooser, resets its volume and plays it. loaded_ records which name sits in each channel
 * so that empty channels are skipped. Loading, volumes and playing touch the backend only after
 * initialise has returned true.
 */
#include "core/speech/sound_bank.h"

#include <cmath>

namespace veltara {
namespace {

// All 16 type bits are set; SoundNeededForType tests equality with this value to accept any type,
// even one outside 1..16.
constexpr unsigned kAllTypes = 0xFFFFu;
// t must be 1..16: typeBit(1) is 0x1 and typeBit(16) is 0x8000.
constexpr unsigned typeBit(int t) { return 1u << (t - 1); }

struct ChannelMapEntry {
    const char* name;
    int first;
    int second;     // -1 when the sound has one channel
    unsigned types; // bit t-1 set: needed by typing-sound type t
};

// In load order; "TYPE8" comes last.
const ChannelMapEntry kChannelMap[] = {
    {"NORM_FIN", 0, -1, kAllTypes},
    {"CORRECT", 2, -1, kAllTypes},
    {"MASTER", 3, -1, kAllTypes},
    {"FIRSTTIME", 4, 5, kAllTypes},
    {"AGAIN", 6, -1, kAllTypes},
    {"REVIEW", 7, 8, kAllTypes},
    {"OPEN_QUIT", 9, -1, kAllTypes},
    {"WRONG", 10, -1, kAllTypes},
    {"ZURIRE", 11, -1, kAllTypes},
    {"BUTTON", 12, -1, kAllTypes},
    {"RESET", 13, -1, kAllTypes},
    {"NOTICE", 14, -1, kAllTypes},
    {"SKIN", 15, -1, kAllTypes},
    {"TYPE1-2C", 16, -1, typeBit(1) | typeBit(2)},
    {"TYPE1-2D", 17, -1, typeBit(2)},
    {"TYPE1-2E", 18, -1, typeBit(2)},
    {"TYPE1-2F", 19, -1, typeBit(2)},
    {"TYPE3", 20, -1, typeBit(3)},
    {"TYPE4-5C", 21, 29, typeBit(4) | typeBit(5)},
    {"TYPE4-5D", 22, 30, typeBit(5)},
    {"TYPE4-5E", 23, 31, typeBit(5)},
    {"TYPE4-5F", 24, 32, typeBit(5)},
    {"TYPE6", 25, -1, typeBit(6)},
    {"TYPE7", 26, -1, typeBit(7)},
    {"TYPE9", 28, -1, typeBit(9)},
    {"TYPE10", 29, -1, typeBit(10)},
    {"TYPE11", 30, -1, typeBit(11)},
    {"TYPE12", 31, -1, typeBit(12)},
    {"TYPE13", 32, -1, typeBit(13)},
    {"TYPE14", 33, -1, typeBit(14)},
    {"TYPE15", 34, -1, typeBit(15)},
    {"TYPE16", 35, -1, typeBit(16)},
    {"TYPE8", 27, -1, kAllTypes},
};

// A linear, exact, case-sensitive search; nullptr for an unknown name.
const ChannelMapEntry* findEntry(const std::string& name) {
    for (const auto& e : kChannelMap)
        if (name == e.name) return &e;
    return nullptr;
}

// Every channel from 16 upward counts as a typing channel.
bool isTypingChannel(int channel) { return channel >= kFirstTypingChannel; }

}  // namespace

// A setting 0..2000 becomes -2000..0 hundredths of a dB. 10^(h/2000) equals 10^(dB/20), so -2000 →
// 0.1 and -1000 → about 0.316. Values at or above zero give full amplitude.
double HundredthsDbToLinear(int hundredthsDb) {
    if (hundredthsDb >= 0) return 1.0;
    return std::pow(10.0, double(hundredthsDb) / 2000.0);
}

std::vector<int> ChannelsOfSound(const std::string& name) {
    const auto* e = findEntry(name);
    if (!e) return {};
    if (e->second < 0) return {e->first};
    return {e->first, e->second};
}

// Unknown names give false. An entry marked kAllTypes gives true before the type range is checked.
bool SoundNeededForType(const std::string& name, int typingSoundType) {
    const auto* e = findEntry(name);
    if (!e) return false;
    if (e->types == kAllTypes) return true;
    if (typingSoundType < 1 || typingSoundType > 16) return false;
    return (e->types & typeBit(typingSoundType)) != 0;
}

const std::vector<std::string>& SoundLoadOrder() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> v;
        for (const auto& e : kChannelMap) v.emplace_back(e.name);
        return v;
    }();
    return order;
}

// Types 6 to 16 build their names directly, so 8 → "TYPE8". Any other type gives "", which choose
// later maps to -1.
std::string TypingSoundName(int type, Random& random) {
    static const char* const kLetters[] = {"C", "D", "E", "F"};
    switch (type) {
        case 1: return "TYPE1-2C";
        case 2: return std::string("TYPE1-2") + kLetters[random.below(4)];
        case 3: return "TYPE3";
        case 4: return "TYPE4-5C";
        case 5: return std::string("TYPE4-5") + kLetters[random.below(4)];
        default:
            if (type >= 6 && type <= 16) return "TYPE" + std::to_string(type);
            return {};
    }
}

int ChannelChooser::choose(const std::string& name) {
    const auto* e = findEntry(name);
    if (!e) return -1;
    if (e->second < 0) return e->first;
    // "FIRSTTIME" and "REVIEW" share one memory, the four TYPE4-5 clicks another.
    int& last = isTypingChannel(e->first) ? lastKey_ : lastEffect_;
    const int channel = (last == e->first) ? e->second : e->first;
    last = channel;
    return channel;
}

SoundBank::SoundBank(SoundBackend& backend, std::string resourceDir,
                     std::function<SoundSettings()> settings)
    : backend_(backend), resourceDir_(std::move(resourceDir)), settings_(std::move(settings)) {}

bool SoundBank::initialise() {
    // Forgets the loaded names, because the backend's initialise empties every channel.
    loaded_.fill({});
    available_ = backend_.initialise();
    return available_;
}

void SoundBank::loadSounds() {
    const SoundSettings s = settings_();
    // A typing volume below 50 loads nothing at all, effects included; the
    // channels keep what they had.
    if (s.typingVol < 50) return;
    // Errors are cleared only after the early return, so a skipped load keeps the previous errors.
    loadErrors_.clear();
    if (available_) {
        // Entries load in table order. A two-channel sound gets the same wave in both channels,
        // while a failure adds one error per file. Entries the current type does not need are
        // skipped, so their channels and loaded_ names keep what they had.
        for (const auto& e : kChannelMap) {
            if (!SoundNeededForType(e.name, s.typingSoundType)) continue;
            const std::string path = resourceDir_ + "/" + e.name + ".dat";
            const WaveReadResult r = ReadWaveFile(path);
            for (int ch : {e.first, e.second}) {
                if (ch < 0) continue;
                if (r.wave) {
                    backend_.setChannel(ch, path, *r.wave);
                    loaded_[size_t(ch)] = e.name;
                } else {
                    // A broken or missing file leaves its channel empty and silent.
                    backend_.clearChannel(ch);
                    loaded_[size_t(ch)].clear();
                }
            }
            if (!r.wave) loadErrors_.push_back(r.error);
        }
    }
    applySoundVolumes();
}

void SoundBank::applySoundVolumes() {
    if (!available_) return;
    const SoundSettings s = settings_();
    // A group whose setting is 0 keeps its last volume; playSound keeps it quiet.
    if (s.soundVol > 0)
        for (int ch = 0; ch < kFirstTypingChannel; ++ch)
            backend_.setVolume(ch, VolumeToHundredthsDb(s.soundVol));
    // Effect channels 0..15 follow soundVol; typing channels 16..39 follow typingVol.
    if (s.typingVol > 0)
        for (int ch = kFirstTypingChannel; ch < kSoundChannelCount; ++ch)
            backend_.setVolume(ch, VolumeToHundredthsDb(s.typingVol));
}

// initialise empties every channel first. With typingVol below 50, loadSounds then returns at once
// and all channels stay silent.
void SoundBank::reinitSound() {
    initialise();
    loadSounds();
}

void SoundBank::playSound(const std::string& name) {
    if (!available_) return;
    const int ch = chooser_.choose(name);
    if (ch < 0) return;
    const SoundSettings s = settings_();
    const int setting = isTypingChannel(ch) ? s.typingVol : s.soundVol;
    if (setting == 0) return;
    if (loaded_[size_t(ch)].empty()) return;
    // The volume is set again on every play, so a setting changed since applySoundVolumes applies
    // at once. Stopping first restarts a sound that is still playing on this channel.
    backend_.stop(ch);
    backend_.setVolume(ch, VolumeToHundredthsDb(setting));
    backend_.play(ch);
}

const std::string& SoundBank::channelSound(int channel) const {
    // Out-of-range channels get this static empty string, so the returned reference stays valid.
    static const std::string none;
    if (channel < 0 || channel >= kSoundChannelCount) return none;
    return loaded_[size_t(channel)];
}

}  // namespace veltara
