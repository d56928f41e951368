#include "speech/engine_list.h"

#include "speech/espeak_synth.h"
#include "speech/voice_table.h"

namespace veltara {
namespace {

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
        if (!EspeakSynth::hasVoice(v.language)) continue;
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

}  // namespace veltara
