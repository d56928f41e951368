#pragma once
// What the preferences window offers about voices: the engine list (every
// voice-table mode whose espeak-ng voice is installed, by a readable name,
// chosen by its mode identifier, so the settings files keep their format) and
// the list of voice packages to install.
#include <string>
#include <vector>

namespace veltara {

struct EngineMode {
    std::string name;  // shown in the list
    std::string mode;  // "{...}", what SavedVoiceMode keeps
};

// The installed modes, in the voice table's order.
std::vector<EngineMode> InstalledEngineModes();

// The entries of the voice-package list and the Debian package behind each.
struct VoicePackageEntry {
    std::string text;     // shown in the list
    std::string package;  // the Debian package that brings the voice
};
const std::vector<VoicePackageEntry>& VoicePackageEntries();

}  // namespace veltara
