#pragma once
// SelectVoice's choice of a voice-table row: the chosen mode (from the
// learning file's saved mode, the preferences or the file's default) and the
// pitch, speed and language it brings.
#include <string>

#include "core/platform/media.h"

namespace veltara {

// Pitch and speed used while no table row has been applied.
inline constexpr int kFallbackPitch = 166;
inline constexpr int kFallbackSpeed = 150;

class VoiceSelector {
public:
    // The mode in force; empty or "void" = none chosen, the file's default applies.
    std::string chosenMode;
    // Pitch, speed and language of the last row applied (0 = none yet).
    int pitch = 0;
    int speed = 0;
    int language = 0;

    // At the start of a learning file: its saved mode, unless it is "void".
    void startFile(const std::string& savedMode);
    // Applies the file's default when no mode is chosen, else the chosen mode;
    // preferencesMode, when not empty, wins (the preferences window is open
    // with an engine picked). A mode outside the table changes nothing.
    void select(int fileNumber, const std::string& preferencesMode = {});
    // Applies one mode: true when it was in the table.
    bool apply(const std::string& mode);

    // The voice to speak with: the chosen mode with its row, or the fixed
    // fallback pitch and speed while none applies.
    VoiceSpec voiceSpec() const;
};

}  // namespace veltara
