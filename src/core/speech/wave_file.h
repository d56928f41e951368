#pragma once
// Our own reader for the short RIFF WAVE recordings of the sound bank. It
// checks the chunk structure the same way the sound component always did and
// gives the same texts for a broken file, so a bad file leaves its channel
// empty instead of surprising the player.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltara {

// The fields of the "fmt " chunk that playback needs.
struct WaveFormat {
    uint16_t formatTag = 0;       // 1 for PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct WaveData {
    WaveFormat format;
    std::vector<uint8_t> samples;  // the bytes of the "data" chunk
};

struct WaveReadResult {
    std::optional<WaveData> wave;  // empty on failure
    std::string error;             // the failure text, beginning with the path
};

// Reads a whole WAVE file. The path only serves the failure texts.
WaveReadResult ReadWaveFile(const std::string& path);
// Parses WAVE bytes already in memory.
WaveReadResult ParseWave(const std::vector<uint8_t>& bytes, const std::string& path);

// A 16-bit PCM WAVE file image of the given samples.
std::vector<uint8_t> MakeWave16(const std::vector<int16_t>& samples, uint32_t sampleRate,
                                uint16_t channels = 1);

}  // namespace veltara
