#pragma once
// The bank of 40 sound channels behind every effect and key click. Channels 0
// to 15 hold the effects, 16 to 39 the key clicks of the chosen typing-sound
// type. A few sounds own two channels and alternate between them, so a sound
// repeated quickly overlaps its predecessor instead of cutting it off.
//
// The bank decides which file goes into which channel, which channel a sound
// takes and at what volume; a SoundBackend does the actual playing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/media.h"
#include "core/platform/random.h"
#include "core/speech/wave_file.h"

namespace veltara {

inline constexpr int kSoundChannelCount = 40;
inline constexpr int kFirstTypingChannel = 16;  // 0..15 effects, 16..39 key clicks

// The settings the bank reads at every call (stored per learning file).
struct SoundSettings {
    int soundVol = 900;        // effect volume 0..2000, 0 = silent
    int typingVol = 900;       // typing volume 0..2000, 0 = silent; below 50 nothing loads
    int typingSoundType = 1;   // 1..16
};

// What really makes the noise. Every call is harmless when the device is gone.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // (Re)creates the device and empties every channel; false when there is no device.
    virtual bool initialise() = 0;
    // Puts a checked wave into a channel (each channel gets its own copy, so
    // two channels of one file can sound at once).
    virtual void setChannel(int channel, const std::string& path, const WaveData& wave) = 0;
    // Leaves the channel empty: playing it does nothing.
    virtual void clearChannel(int channel) = 0;
    // Volume in hundredths of a decibel, 0 = full level, -2000 = -20 dB.
    virtual void setVolume(int channel, int hundredthsDb) = 0;
    virtual void stop(int channel) = 0;
    // Plays the channel once from its start.
    virtual void play(int channel) = 0;
};

// A setting 0..2000 as a buffer volume in hundredths of a decibel.
inline int VolumeToHundredthsDb(int setting) { return setting - 2000; }
// The same as a linear amplitude factor 0..1 (for players that take one).
double HundredthsDbToLinear(int hundredthsDb);

// The channels a sound name owns: one, or two for the sounds that alternate.
// Empty for a name outside the map.
std::vector<int> ChannelsOfSound(const std::string& name);
// Whether typing-sound type (1..16) needs the file of that sound name.
bool SoundNeededForType(const std::string& name, int typingSoundType);
// The sound names in the order the bank loads them ("TYPE8" last).
const std::vector<std::string>& SoundLoadOrder();

// The sound name for the next keystroke of a typing-sound type; types 2 and 5
// draw one of four clicks at random. Empty for a type outside 1..16.
std::string TypingSoundName(int typingSoundType, Random& random);

// Remembers the last alternating channel of each of the two alternating groups.
class ChannelChooser {
public:
    // The channel for one play of the sound, or -1 for a name outside the map.
    int choose(const std::string& name);

private:
    int lastEffect_ = -1;  // "FIRSTTIME" / "REVIEW"
    int lastKey_ = -1;     // "TYPE4-5C" .. "TYPE4-5F"
};

class SoundBank final : public SoundOutput {
public:
    // resourceDir: the folder of the <NAME>.dat files. settings is asked at
    // every call, so a changed setting is seen at once.
    SoundBank(SoundBackend& backend, std::string resourceDir,
              std::function<SoundSettings()> settings);

    // Creates the device; false (and the bank stays silent) without one.
    bool initialise();
    bool available() const { return available_; }

    void playSound(const std::string& name) override;
    void loadSounds() override;
    void applySoundVolumes() override;
    void reinitSound() override;

    // The sound name loaded into a channel ("" for an empty channel) and the
    // failure texts of the last load, for the tests and the curious.
    const std::string& channelSound(int channel) const;
    const std::vector<std::string>& loadErrors() const { return loadErrors_; }

private:
    SoundBackend& backend_;
    std::string resourceDir_;
    std::function<SoundSettings()> settings_;
    ChannelChooser chooser_;
    bool available_ = false;
    std::array<std::string, kSoundChannelCount> loaded_{};
    std::vector<std::string> loadErrors_;
};

}  // namespace veltara
