/*
 * Wraps libespeak-ng's global engine behind static calls, each holding one process-wide mutex and
 * starting the engine on first need. The first start asks for synchronous output and installs a
 * callback that appends samples to the vector passed as user data to each synthesis call. Voice
 * selection is engine state too, so synthesise sets voice, rate and pitch under the same lock just
 * before speaking.
 */
#include "core/speech/espeak_synth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace veltara {
namespace {

// A function-local static, so the mutex exists before its first use from any caller.
std::mutex& engineMutex() {
    static std::mutex m;
    return m;
}

// 0 after a failed start, and a positive value is the sample rate. A failure is never retried,
// because only a negative value leads to espeak_Initialize.
int engineRate = -1;  // guarded by engineMutex; -1 not yet started

// Called with the mutex held.
bool startEngine() {
    if (engineRate < 0) {
        // Synchronous output delivers audio through the callback instead of playing it, and
        // espeakINITIALIZE_DONT_EXIT keeps the library from ending the process on error. A
        // non-positive result counts as failure.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        engineRate = rate > 0 ? rate : 0;
        if (engineRate > 0)
            espeak_SetSynthCallback([](short* wav, int count, espeak_EVENT* events) -> int {
                // user_data carries the &result.samples handed to espeak_Synth; calls with no
                // events or no wav add nothing. Returning 0 lets synthesis continue.
                auto* out = static_cast<std::vector<int16_t>*>(events ? events->user_data : nullptr);
                if (out && wav && count > 0) out->insert(out->end(), wav, wav + count);
                return 0;
            });
    }
    return engineRate > 0;
}

}  // namespace

bool EspeakSynth::available() {
    std::lock_guard lock(engineMutex());
    return startEngine();
}

bool EspeakSynth::hasVoice(const std::string& espeakName) {
    std::lock_guard lock(engineMutex());
    if (!startEngine() || espeakName.empty()) return false;
    // Tries the voice by name first, then as a language. Either way the voice stays selected,
    // which synthesise overrides on every call.
    if (espeak_SetVoiceByName(espeakName.c_str()) == EE_OK) return true;
    espeak_VOICE wanted{};
    wanted.languages = espeakName.c_str();
    return espeak_SetVoiceByProperties(&wanted) == EE_OK;
}

SynthesisResult EspeakSynth::synthesise(const std::string& text, const EspeakVoice& voice) {
    std::lock_guard lock(engineMutex());
    SynthesisResult result;
    if (!startEngine()) return result;
    result.sampleRate = engineRate;
    std::string name = voice.language;
    if (!voice.variant.empty()) name += "+" + voice.variant;
    // Makes up to three attempts: "language+variant", then the language without its variant, then
    // a lookup by language property.
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK &&
        espeak_SetVoiceByName(voice.language.c_str()) != EE_OK) {
        // Not a voice file name: look the voice up by its language instead.
        espeak_VOICE wanted{};
        wanted.languages = voice.language.c_str();
        if (espeak_SetVoiceByProperties(&wanted) != EE_OK) return result;
    }
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    // Empty text still reports the sample rate, with no samples.
    if (text.empty()) return result;
    // The size counts the terminating zero, and the samples vector goes in as user data for the
    // callback.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 &result.samples);
    // Waits for synthesis to finish, so every sample is in place before the result leaves the
    // lock.
    espeak_Synchronize();
    return result;
}

std::vector<std::pair<std::string, std::string>> EspeakSynth::installedVoices() {
    std::lock_guard lock(engineMutex());
    std::vector<std::pair<std::string, std::string>> out;
    if (!startEngine()) return out;
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    for (int i = 0; voices && voices[i]; ++i) {
        const espeak_VOICE* v = voices[i];
        if (!v->name || !v->identifier) continue;
        out.emplace_back(v->name, v->identifier);
    }
    return out;
}

std::vector<EspeakVoiceInfo> EspeakSynth::listVoices(bool variants) {
    std::lock_guard lock(engineMutex());
    std::vector<EspeakVoiceInfo> out;
    if (!startEngine()) return out;
    espeak_VOICE wanted{};
    // Asking for the language "variant" makes the engine list the variant files.
    wanted.languages = "variant";
    const espeak_VOICE** voices = espeak_ListVoices(variants ? &wanted : nullptr);
    for (int i = 0; voices && voices[i]; ++i) {
        const espeak_VOICE* v = voices[i];
        if (!v->name || !v->identifier) continue;
        // Voices are chosen by their file's name ("en-us", "mb-en1"), which
        // espeak-ng matches without regard to case; variants keep theirs.
        const std::string id = v->identifier;
        // Keeps what follows the last '/', or the whole identifier when there is none; "gmw/en-US"
        // becomes "en-us" once lowered.
        std::string file = id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1);
        if (!variants)
            std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EspeakVoiceInfo info{file, id, {}};
        // languages: (priority byte, zero-terminated name) pairs, ended by a zero byte.
        for (const char* p = v->languages; p && *p;) {
            // Each entry is one priority byte followed by a name, so the name starts one past p
            // and the next entry one past the name's terminator.
            const char* lang = p + 1;
            const std::string name(lang);
            if (name != "variant") info.languages.push_back(name);
            p = lang + name.size() + 1;
        }
        // The "!v/" prefix decides the kind, so each call returns only the kind it was asked for.
        const bool isVariant = info.identifier.rfind("!v/", 0) == 0;
        if (isVariant != variants) continue;
        out.push_back(std::move(info));
    }
    return out;
}

std::string EspeakSynth::dataPath() {
    std::lock_guard lock(engineMutex());
    if (!startEngine()) return {};
    const char* path = nullptr;
    // espeak_Info returns the version and writes the data folder through its argument.
    espeak_Info(&path);
    return path ? std::string(path) : std::string();
}

}  // namespace veltara
