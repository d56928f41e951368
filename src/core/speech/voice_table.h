#pragma once
// The voices: which engine mode belongs to which learning file, and the pitch,
// speed and language of every mode. The mode identifiers are the ones kept in
// the settings files, so a user's saved choice survives; each mode is played
// by an espeak-ng voice of its language.
#include <optional>
#include <string>
#include <vector>

#include "core/platform/media.h"

namespace veltara {

struct VoiceTableRow {
    const char* mode;  // upper case, in braces
    int pitch;         // hertz
    int speed;         // words per minute
    int language;      // Windows language identifier
};

const std::vector<VoiceTableRow>& VoiceTable();

// The default mode of a learning-file number (8 Italian, 9 French, ...,
// everything else US English).
std::string DefaultVoiceMode(int fileNumber);

// The voice-table row of a mode, compared in upper case; empty when the mode
// is not in the table.
std::optional<VoiceSpec> LookUpVoiceMode(const std::string& mode);

// A mode that names an espeak-ng voice (and variant) directly:
// "{ESPEAK:en-us+klatt}", "{ESPEAK:mb-en1}". Only letters, digits, space,
// '-' and '_' are allowed in the names.
inline constexpr const char* kEspeakModePrefix = "{ESPEAK:";
std::string EspeakMode(const std::string& voice, const std::string& variant = {});
// The voice and variant of such a mode; false for any other text.
bool ParseEspeakMode(const std::string& mode, std::string& voice, std::string& variant);
// The Windows language identifier an espeak-ng voice name speaks (0 none):
// "en-us" 1033, other English 2057, "it" 1040, "mb-fr1" 1036, ...
int LanguageOfEspeakVoice(const std::string& voice);

// A mode text that means "none chosen": empty or "void".
inline bool IsVoidMode(const std::string& mode) { return mode.empty() || mode == "void"; }

// The learning-file number of a learning-file code ("IT" 8, "U1" 32, ...); 0
// for a code without one.
int LearningFileNumber(const std::string& code);

// How a mode is voiced by espeak-ng.
struct EspeakVoice {
    std::string language;  // espeak-ng voice name: "en-us", "it", ...
    std::string variant;   // "m3", "f2", ...; the two modes of a language differ
    int pitch = 50;        // espeak-ng pitch 0..100
    int rate = 175;        // espeak-ng rate, words per minute 80..450
};
EspeakVoice EspeakVoiceFor(const VoiceSpec& voice);
// The espeak-ng voice name of a Windows language identifier ("" when none).
std::string EspeakLanguageOf(int language);
// The language identifier whose voice data a learning file needs.
int LanguageOfFile(int fileNumber);

}  // namespace veltara
