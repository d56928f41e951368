/*
 * Holds the chosen voice mode and the pitch, speed and language of the last table row applied.
 * startFile seeds the mode, select resolves it and voiceSpec hands it out.
 */
#include "core/speech/voice_selector.h"

#include "core/speech/voice_table.h"

namespace veltara {

void VoiceSelector::startFile(const std::string& savedMode) {
    chosenMode = IsVoidMode(savedMode) ? std::string() : savedMode;
}

bool VoiceSelector::apply(const std::string& mode) {
    const auto row = LookUpVoiceMode(mode);
    // An unknown mode leaves every field untouched, the chosen mode included.
    if (!row) return false;
    pitch = row->pitch;
    speed = row->speed;
    language = row->language;
    // The mode is stored in the table's own form, so a lower-case input is kept upper case.
    chosenMode = row->mode;
    return true;
}

void VoiceSelector::select(int fileNumber, const std::string& preferencesMode) {
    if (!preferencesMode.empty()) {
        apply(preferencesMode);
        return;
    }
    if (IsVoidMode(chosenMode)) chosenMode = DefaultVoiceMode(fileNumber);
    apply(chosenMode);
}

VoiceSpec VoiceSelector::voiceSpec() const {
    VoiceSpec s;
    s.mode = chosenMode;
    s.language = language;
    // A value still 0 means no row has been applied yet.
    if (pitch == 0 || speed == 0) {
        s.pitch = kFallbackPitch;
        s.speed = kFallbackSpeed;
    } else {
        s.pitch = pitch;
        s.speed = speed;
    }
    return s;
}

}  // namespace veltara
