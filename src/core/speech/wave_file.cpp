#include "core/speech/wave_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace veltara {
namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct Chunk {
    size_t dataStart = 0;  // first byte after the 8-byte header
    size_t size = 0;       // the announced size (may run past the buffer)
};

// Finds the chunk with the id among the chunks between begin and end. Chunks
// are padded to an even size; a size that runs past the end ends the search,
// so nothing is read outside the buffer and the walk always advances.
std::optional<Chunk> findChunk(const std::vector<uint8_t>& b, size_t begin, size_t end,
                               const char* id) {
    size_t pos = begin;
    while (pos + 8 <= end) {
        const uint32_t size = le32(&b[pos + 4]);
        if (std::memcmp(&b[pos], id, 4) == 0) return Chunk{pos + 8, size};
        const uint64_t next = uint64_t(pos) + 8 + size + (size & 1);
        if (next > end) break;
        pos = size_t(next);
    }
    return std::nullopt;
}

WaveReadResult failure(const std::string& path, const char* text) {
    return WaveReadResult{std::nullopt, path + text};
}

}  // namespace

WaveReadResult ParseWave(const std::vector<uint8_t>& b, const std::string& path) {
    // The RIFF chunk of form type WAVE: the file must begin with it.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(&b[8], "WAVE", 4) != 0)
        return failure(path, "は、WAVEファイルではありません");
    const uint64_t riffEnd = std::min<uint64_t>(b.size(), uint64_t(le32(&b[4])) + 8);
    const size_t end = size_t(riffEnd);

    const auto fmt = findChunk(b, 12, end, "fmt ");
    if (!fmt) return failure(path, "には、fmtチャンクが有りません");
    // The whole announced chunk must be there, and it must hold at least the
    // PCM fields. A longer chunk (extensible formats) keeps only those fields.
    if (fmt->dataStart + fmt->size > end || fmt->size < 16)
        return failure(path, "のfmtチャンクが不正です");
    const uint8_t* f = &b[fmt->dataStart];
    WaveData wave;
    wave.format.formatTag = le16(f);
    wave.format.channels = le16(f + 2);
    wave.format.samplesPerSec = le32(f + 4);
    wave.format.avgBytesPerSec = le32(f + 8);
    wave.format.blockAlign = le16(f + 12);
    wave.format.bitsPerSample = le16(f + 14);

    const size_t afterFmt = fmt->dataStart + fmt->size + (fmt->size & 1);
    const auto data = findChunk(b, std::min(afterFmt, end), end, "data");
    if (!data) return failure(path, "には、dataチャンクが有りません");
    // A data chunk cut short by the end of the file keeps what is there.
    const size_t available = std::min<size_t>(data->size, end - data->dataStart);
    wave.samples.assign(b.begin() + long(data->dataStart),
                        b.begin() + long(data->dataStart + available));
    return WaveReadResult{std::move(wave), {}};
}

WaveReadResult ReadWaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure(path, "が、見つかりません");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWave(bytes, path);
}

std::vector<uint8_t> MakeWave16(const std::vector<int16_t>& samples, uint32_t sampleRate,
                                uint16_t channels) {
    std::vector<uint8_t> out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    out.reserve(44 + samples.size() * 2);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    const uint16_t blockAlign = uint16_t(channels * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(sampleRate);
    put32(sampleRate * blockAlign);
    put16(blockAlign);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (int16_t s : samples) put16(uint16_t(s));
    return out;
}

}  // namespace veltara
