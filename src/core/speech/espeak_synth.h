#pragma once
// Speech synthesis in memory with libespeak-ng: a text becomes 16-bit mono
// samples at the engine's rate (22050 Hz), to be played or written to a file.
// libespeak-ng keeps one global state, so every call is serialised.
#include <cstdint>
#include <string>
#include <vector>

#include "core/speech/voice_table.h"

namespace veltara {

struct SynthesisResult {
    std::vector<int16_t> samples;
    int sampleRate = 0;  // 0 when the engine could not be started
};

// One voice file of espeak-ng.
struct EspeakVoiceInfo {
    std::string name;                    // its file's name: "en-us", "mb-en1" (lower case), "klatt"
    std::string identifier;              // its path below voices/: "gmw/en-US", "mb/mb-en1", "!v/klatt"
    std::vector<std::string> languages;  // "en-us", "en", ... (none for variants)
};

class EspeakSynth {
public:
    // Starts the engine once per process; false when libespeak-ng or its data
    // are missing.
    static bool available();
    // Whether espeak-ng has the voice data for an espeak-ng voice name.
    static bool hasVoice(const std::string& espeakName);
    // Synthesises the text (UTF-8) with the voice; no samples on failure.
    static SynthesisResult synthesise(const std::string& text, const EspeakVoice& voice);
    // The installed espeak-ng voices as (name shown, identifier), in the
    // engine's order.
    static std::vector<std::pair<std::string, std::string>> installedVoices();
    // The voice files (variants: the files of voices/!v) with their languages.
    static std::vector<EspeakVoiceInfo> listVoices(bool variants);
    // The espeak-ng-data folder in use ("" when the engine cannot start).
    static std::string dataPath();
};

}  // namespace veltara
