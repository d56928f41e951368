/*
 * Builds the preferences' voice choices and install offers from the voice table and from what
 * libespeak-ng reports. InstalledVoiceInventory reads the engine into a VoiceInventory: the
 * voices, the deduplicated variants, the installed MBROLA data and whether the mbrola player
 * exists. EngineModesForLanguage, EngineModesFor and VoicePackageOffers work only from that
 * snapshot, so they reflect the machine as it was when it was read. InstalledEngineModes instead
 * queries the engine row by row through EspeakSynth::hasVoice. Each list entry pairs a display
 * label with the mode identifier that gets stored, and offered packages go to
 * PackageInstallCommand to become an apt-get argument list.
 */
#include "core/speech/engine_list.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "core/util/text_file.h"

#include "core/speech/espeak_synth.h"
#include "core/speech/voice_table.h"

namespace veltara {
namespace {

// Readable language names for the labels; codes not listed show as "?".
const char* languageName(int language) {
    switch (language) {
        case 1033: return "English (US)";
        case 2057: return "English (UK)";
        case 1040: return "Italiano";
        case 1036: return "Français";
        case 1031: return "Deutsch";
        case 3082: return "Español";
        case 1046: return "Português (Brasil)";
        case 1049: return "Русский";
        case 1043: return "Nederlands";
        case 1042: return "한국어";
        case 1041: return "日本語";
        default: return "?";
    }
}

}  // namespace

std::vector<EngineMode> InstalledEngineModes() {
    std::vector<EngineMode> out;
    for (const auto& row : VoiceTable()) {
        const VoiceSpec voiceSpec{row.mode, row.pitch, row.speed, row.language};
        const EspeakVoice v = EspeakVoiceFor(voiceSpec);
        // Rows whose espeak-ng voice cannot be selected are left out; hasVoice starts the engine
        // if it has not started yet.
        if (!EspeakSynth::hasVoice(v.language)) continue;
        // The label joins the language name, the espeak-ng voice and variant, and the pitch and
        // speed; only row.mode is kept as the choice.
        out.push_back({std::string(languageName(row.language)) + " - " + v.language + "+" + v.variant +
                           " (" + std::to_string(row.pitch) + " Hz, " + std::to_string(row.speed) +
                           " wpm)",
                       row.mode});
    }
    return out;
}

const std::vector<VoicePackageEntry>& VoicePackageEntries() {
    // espeak-ng ships all its languages in one data package; the list keeps
    // one entry per language so the learner sees which ones it brings.
    static const std::vector<VoicePackageEntry> entries = {
        {"イギリス英語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"イタリア語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"オランダ語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"韓国語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"スペイン語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"ドイツ語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"日本語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"フランス語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"ポルトガル語 （Brazil）（espeak-ng: espeak-ng-data）", "espeak-ng-data"},
        {"ロシア語 （espeak-ng: espeak-ng-data）", "espeak-ng-data"},
    };
    return entries;
}

namespace {

namespace fs = std::filesystem;

// The language part every voice of a table language shares: "en", "it", "pt".
std::string baseLanguage(const std::string& espeakName) { return espeakName.substr(0, espeakName.find('-')); }

// Compares only the part before the first '-', so a voice listing "en-gb" speaks base "en"; a name
// without '-' is its own base.
bool speaksBase(const EspeakVoiceInfo& v, const std::string& base) {
    for (const auto& l : v.languages)
        if (baseLanguage(l) == base) return true;
    return false;
}

// The "mb-" prefix alone marks an MBROLA voice; rfind from position 0 is a prefix test.
bool isMbrola(const EspeakVoiceInfo& v) { return v.name.rfind("mb-", 0) == 0; }

// An MBROLA voice built on another language's diphones (mb-de1-en speaks
// English with German sounds) is no model for a learner: left out.
bool foreignMbrola(const EspeakVoiceInfo& v) { return isMbrola(v) && v.name.find('-', 3) != std::string::npos; }

// The MBROLA voice data a voice uses: "mb-en1" -> "en1", "mb-de1-en" -> "de1".
std::string mbrolaData(const EspeakVoiceInfo& v) {
    // Assumes the "mb-" prefix, which every caller checks first with isMbrola.
    const std::string rest = v.name.substr(3);
    return rest.substr(0, rest.find('-'));
}

bool hasString(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& x : list)
        if (x == s) return true;
    return false;
}

const char* japaneseLanguageName(int language) {
    switch (language) {
        case 1033: return "アメリカ英語";
        case 2057: return "イギリス英語";
        case 1040: return "イタリア語";
        case 1043: return "オランダ語";
        case 1042: return "韓国語";
        case 3082: return "スペイン語";
        case 1031: return "ドイツ語";
        case 1041: return "日本語";
        case 1036: return "フランス語";
        case 1046: return "ポルトガル語 （Brazil）";
        case 1049: return "ロシア語";
        default: return "?";
    }
}

}  // namespace

VoiceInventory InstalledVoiceInventory(const std::string& mbrolaFolder, const std::string& mbrolaProgram) {
    VoiceInventory inv;
    // Lists the voices without variants; variants come from a second listing below.
    inv.voices = EspeakSynth::listVoices(false);
    // Variants: one name per distinct file, so none in the list sounds like another.
    const std::string data = EspeakSynth::dataPath();
    std::set<std::string> seen;
    for (const auto& v : EspeakSynth::listVoices(true)) {
        // Takes what follows the first '/' of the identifier, so "!v/klatt" gives "klatt".
        const std::string file = v.identifier.substr(v.identifier.find('/') + 1);
        std::string name, variant;
        // Skips files whose name ParseEspeakMode does not accept back from an EspeakMode, so every
        // listed variant can be stored and restored as a mode.
        if (!ParseEspeakMode(EspeakMode("x", file), name, variant)) continue;
        // Without a data folder or a readable file, the name itself is the key, so only identical
        // names merge.
        std::string content = file;
        if (!data.empty()) {
            if (auto bytes = ReadFileBytes(fs::path(data) / "voices" / "!v" / file)) {
                // The "name" line only labels the file; the rest decides the sound.
                std::string body;
                for (const std::string& line : SplitLines(*bytes))
                    if (line.rfind("name", 0) != 0) body += line + "\n";
                content = body;
            }
        }
        // Keeps the first file with a given body and drops later twins, following the engine's
        // listing order.
        if (!seen.insert(content).second) continue;
        inv.variants.push_back(file);
    }
    // The error_code overloads report failure through ec instead of throwing and then return
    // false, so a missing or unreadable path counts as not installed.
    std::error_code ec;
    inv.mbrolaProgram = fs::exists(mbrolaProgram, ec);
    for (const auto& v : inv.voices) {
        if (!isMbrola(v)) continue;
        const std::string d = mbrolaData(v);
        // Diphone data counts as present in either layout: a folder holding a file of the same
        // name ("en1/en1"), or a plain file directly in the MBROLA folder.
        if (fs::exists(fs::path(mbrolaFolder) / d / d, ec) || fs::is_regular_file(fs::path(mbrolaFolder) / d, ec))
            inv.mbrolaVoices.push_back(d);
    }
    return inv;
}

std::vector<EngineMode> EngineModesForLanguage(int language, const VoiceInventory& inv) {
    std::vector<EngineMode> out;
    // A language without an espeak-ng name gives an empty list.
    const std::string espeakName = EspeakLanguageOf(language);
    if (espeakName.empty()) return out;
    const std::string base = baseLanguage(espeakName);
    // A voice counts when its file name, or one of its languages, equals the row's espeak-ng name
    // exactly.
    auto installed = [&](const std::string& name) {
        for (const auto& v : inv.voices)
            if (v.name == name || hasString(v.languages, name)) return true;
        return false;
    };
    for (const auto& row : VoiceTable()) {
        const std::string rowLanguage = EspeakLanguageOf(row.language);
        // Comparing base languages lets an English file list both the US and UK rows, provided
        // each is installed.
        if (baseLanguage(rowLanguage) != base || !installed(rowLanguage)) continue;
        const VoiceSpec voiceSpec{row.mode, row.pitch, row.speed, row.language};
        const EspeakVoice v = EspeakVoiceFor(voiceSpec);
        out.push_back({std::string(languageName(row.language)) + " - " + v.language + "+" + v.variant + " (" +
                           std::to_string(row.pitch) + " Hz, " + std::to_string(row.speed) + " wpm)",
                       row.mode});
    }
    std::string first;
    for (const auto& v : inv.voices) {
        if (isMbrola(v) || !speaksBase(v, base)) continue;
        std::string name, variant;
        if (!ParseEspeakMode(EspeakMode(v.name), name, variant)) continue;
        // The variants go with the file's own voice, or the language's first.
        if (first.empty() || v.name == espeakName) first = v.name;
        out.push_back({"espeak-ng: " + v.name + " (" + v.identifier + ")", EspeakMode(v.name)});
    }
    // Each deduplicated variant is offered once, attached to that single voice.
    if (!first.empty())
        for (const auto& variant : inv.variants)
            out.push_back({"espeak-ng: " + first + " + " + variant, EspeakMode(first, variant)});
    if (inv.mbrolaProgram)
        for (const auto& v : inv.voices) {
            // An MBROLA voice needs the player, diphones for its own language, a base matching the
            // file's language, and installed data.
            if (!isMbrola(v) || foreignMbrola(v) || !speaksBase(v, base) || !hasString(inv.mbrolaVoices, mbrolaData(v)))
                continue;
            out.push_back({"MBROLA: " + v.name, EspeakMode(v.name)});
        }
    return out;
}

// Gives the same labels as InstalledEngineModes, but judges presence from the inventory instead of
// live engine queries.
std::vector<EngineMode> EngineModesFor(const VoiceInventory& inv) {
    std::vector<EngineMode> out;
    for (const auto& row : VoiceTable()) {
        const std::string lang = EspeakLanguageOf(row.language);
        bool present = false;
        for (const auto& v : inv.voices)
            if (v.name == lang || hasString(v.languages, lang)) present = true;
        if (!present) continue;
        const EspeakVoice v = EspeakVoiceFor(VoiceSpec{row.mode, row.pitch, row.speed, row.language});
        out.push_back({std::string(languageName(row.language)) + " - " + v.language + "+" + v.variant + " (" +
                           std::to_string(row.pitch) + " Hz, " + std::to_string(row.speed) + " wpm)",
                       row.mode});
    }
    return out;
}

std::vector<VoicePackageEntry> VoicePackageOffers(int language, const VoiceInventory& inv) {
    std::vector<VoicePackageEntry> out;
    // Languages of the voice table that espeak-ng cannot speak here.
    std::set<std::string> offered;
    for (const auto& row : VoiceTable()) {
        const std::string lang = EspeakLanguageOf(row.language);
        bool present = false;
        for (const auto& v : inv.voices)
            if (v.name == lang || hasString(v.languages, lang)) present = true;
        // Several rows can share a language; the set makes each missing language appear once, and
        // every such entry points to the same espeak-ng-data package.
        if (present || !offered.insert(lang).second) continue;
        out.push_back({std::string(japaneseLanguageName(row.language)) + " （espeak-ng: espeak-ng-data）",
                       "espeak-ng-data"});
    }
    // MBROLA voices of the file's language that espeak-ng knows but the
    // system lacks.
    const std::string base = baseLanguage(EspeakLanguageOf(language));
    for (const auto& v : inv.voices) {
        if (!isMbrola(v) || foreignMbrola(v) || !speaksBase(v, base)) continue;
        const std::string d = mbrolaData(v);
        // Skipped only when the voice is already usable. Data without the player is still offered,
        // and PackageInstallCommand then adds the player.
        if (inv.mbrolaProgram && hasString(inv.mbrolaVoices, d)) continue;
        const std::string package = "mbrola-" + d;
        // Built names that break the package-name rules are not offered.
        if (!IsDebianPackageName(package)) continue;
        out.push_back({std::string(japaneseLanguageName(LanguageOfEspeakVoice(v.name))) + " （MBROLA: " + package + "）",
                       package});
    }
    return out;
}

bool IsDebianPackageName(const std::string& name) {
    // Accepts 2 to 100 characters, the first a lowercase letter or digit and the rest lowercase
    // letters, digits, '+', '-' or '.'. So "mbrola-en1" passes while "Mbrola" and "a" fail. The
    // cast to unsigned char keeps bytes above 127 valid arguments for the <cctype> tests.
    if (name.size() < 2 || name.size() > 100) return false;
    if (!std::islower(static_cast<unsigned char>(name[0])) && !std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!std::islower(c) && !std::isdigit(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

std::vector<std::string> PackageInstallCommand(const std::vector<std::string>& packages, bool pkexecPresent) {
    std::vector<std::string> command = {pkexecPresent ? "pkexec" : "sudo", "apt-get", "install"};
    std::set<std::string> added;
    bool any = false;
    for (const auto& p : packages) {
        // Drops invalid names and repeats while keeping the given order.
        if (!IsDebianPackageName(p) || !added.insert(p).second) continue;
        command.push_back(p);
        any = true;
    }
    // With no valid package there is no command at all, rather than a bare "apt-get install".
    if (!any) return {};
    // MBROLA voices need the player as well.
    for (const auto& p : packages)
        if (p.rfind("mbrola-", 0) == 0 && added.insert("mbrola").second) {
            command.push_back("mbrola");
            break;
        }
    return command;
}

}  // namespace veltara
