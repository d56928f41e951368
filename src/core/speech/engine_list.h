#pragma once
// What the preferences window offers about voices: the engine list (every
// voice-table mode whose espeak-ng voice is installed, by a readable name,
// chosen by its mode identifier, so the settings files keep their format) and
// the list of voice packages to install.
#include <string>
#include <vector>

#include "core/speech/espeak_synth.h"

namespace veltara {

struct EngineMode {
    std::string name;  // shown in the list
    std::string mode;  // "{...}", what SavedVoiceMode keeps
};

// The entries of the voice-package list and the Debian package behind each.
struct VoicePackageEntry {
    std::string text;     // shown in the list
    std::string package;  // the Debian package that brings the voice
};
const std::vector<VoicePackageEntry>& VoicePackageEntries();

// The installed modes, in the voice table's order.
std::vector<EngineMode> InstalledEngineModes();

// What espeak-ng (and MBROLA, when the system has it) offers on this machine.
struct VoiceInventory {
    std::vector<EspeakVoiceInfo> voices;
    // Variant files (voices/!v): "m3", "f2", "klatt", ... Variants whose files
    // are identical are listed once, as they sound the same.
    std::vector<std::string> variants;
    // MBROLA voices whose diphone data is installed ("en1", "it3", ...); they
    // also need the mbrola program.
    std::vector<std::string> mbrolaVoices;
    bool mbrolaProgram = false;
};
// Reads the inventory from libespeak-ng; mbrolaFolder is where MBROLA
// voices live (Debian: /usr/share/mbrola), mbrolaProgram the player.
VoiceInventory InstalledVoiceInventory(const std::string& mbrolaFolder = "/usr/share/mbrola",
                                       const std::string& mbrolaProgram = "/usr/bin/mbrola");

// The engine list of the preferences for a learning file's language (a
// Windows language identifier): the voice-table modes of that language
// (English files also get the other English rows), then every espeak-ng voice
// of the language, then the first of them with each variant, then the
// installed MBROLA voices of the language. The espeak-ng choices are kept as
// EspeakMode(...) identifiers.
std::vector<EngineMode> EngineModesForLanguage(int language, const VoiceInventory& inventory);
// Every voice-table mode whose language is present, for all languages.
std::vector<EngineMode> EngineModesFor(const VoiceInventory& inventory);

// The download list: what would add voices on this system. A language of the
// voice table that espeak-ng lacks offers its data package; MBROLA voices of
// the file's language that are not installed offer their packages (they come
// from Debian's non-free section).
std::vector<VoicePackageEntry> VoicePackageOffers(int language, const VoiceInventory& inventory);
// The command that installs packages, as an argument list: pkexec apt-get
// install ... when pkexec is there, else sudo apt-get install ... for the
// learner to type. Names that are not Debian package names are dropped.
std::vector<std::string> PackageInstallCommand(const std::vector<std::string>& packages, bool pkexecPresent);
bool IsDebianPackageName(const std::string& name);


}  // namespace veltara
