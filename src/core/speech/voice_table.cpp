#include "core/speech/voice_table.h"

#include <algorithm>
#include <cctype>

#include "core/store/file_codes.h"

namespace veltara {

const std::vector<VoiceTableRow>& VoiceTable() {
    static const std::vector<VoiceTableRow> table = {
        {"{CA141FD0-AC7F-11D1-97A3-006008273000}", 85, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273001}", 50, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273002}", 135, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273003}", 73, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273004}", 129, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273005}", 89, 120, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273006}", 117, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273007}", 230, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273008}", 208, 150, 1033},
        {"{CA141FD0-AC7F-11D1-97A3-006008273009}", 152, 150, 1033},
        {"{A778E060-A936-11D1-B17B-0020AFED142E}", 170, 140, 1041},
        {"{A778E061-A936-11D1-B17B-0020AFED142E}", 100, 140, 1041},
        {"{A0DDCA40-A92C-11D1-B17B-0020AFED142E}", 165, 114, 1043},
        {"{A0DDCA41-A92C-11D1-B17B-0020AFED142E}", 86, 114, 1043},
        {"{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", 190, 129, 1046},
        {"{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}", 85, 129, 1046},
        {"{7EF71700-A92D-11D1-B17B-0020AFED142E}", 165, 170, 1040},
        {"{7EF71701-A92D-11D1-B17B-0020AFED142E}", 85, 170, 1040},
        {"{3A1FB760-A92B-11D1-B17B-0020AFED142E}", 160, 131, 1031},
        {"{3A1FB761-A92B-11D1-B17B-0020AFED142E}", 85, 122, 1031},
        {"{2CE326E0-A935-11D1-B17B-0020AFED142E}", 178, 136, 3082},
        {"{2CE326E1-A935-11D1-B17B-0020AFED142E}", 100, 136, 3082},
        {"{227A0E40-A92A-11D1-B17B-0020AFED142E}", 170, 180, 2057},
        {"{227A0E41-A92A-11D1-B17B-0020AFED142E}", 85, 180, 2057},
        {"{12E0B720-A936-11D1-B17B-0020AFED142E}", 200, 100, 1042},
        {"{12E0B721-A936-11D1-B17B-0020AFED142E}", 105, 100, 1042},
        {"{0879A4E0-A92C-11D1-B17B-0020AFED142E}", 159, 156, 1036},
        {"{0879A4E1-A92C-11D1-B17B-0020AFED142E}", 79, 156, 1036},
        {"{06377F80-D48E-11D1-B17B-0020AFED142E}", 158, 128, 1049},
        {"{06377F81-D48E-11D1-B17B-0020AFED142E}", 84, 128, 1049},
    };
    return table;
}

std::string DefaultVoiceMode(int fileNumber) {
    switch (fileNumber) {
        case 8: return "{7EF71700-A92D-11D1-B17B-0020AFED142E}";
        case 9: return "{0879A4E0-A92C-11D1-B17B-0020AFED142E}";
        case 10: return "{3A1FB760-A92B-11D1-B17B-0020AFED142E}";
        case 11: return "{06377F80-D48E-11D1-B17B-0020AFED142E}";
        case 12: return "{2CE326E0-A935-11D1-B17B-0020AFED142E}";
        case 13: return "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}";
        default: return "{CA141FD0-AC7F-11D1-97A3-006008273002}";
    }
}

std::string EspeakMode(const std::string& voice, const std::string& variant) {
    return kEspeakModePrefix + voice + (variant.empty() ? std::string() : "+" + variant) + "}";
}

namespace {
constexpr int kEspeakModePitch = 135;

bool safeVoiceName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != ' ') return false;
    return true;
}
}  // namespace

bool ParseEspeakMode(const std::string& mode, std::string& voice, std::string& variant) {
    const std::string prefix = kEspeakModePrefix;
    if (mode.size() <= prefix.size() + 1 || mode.back() != '}') return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(mode[i])) != prefix[i]) return false;
    const std::string body = mode.substr(prefix.size(), mode.size() - prefix.size() - 1);
    const size_t plus = body.find('+');
    std::string v = body.substr(0, plus);
    std::string var = plus == std::string::npos ? std::string() : body.substr(plus + 1);
    // The names reach espeak-ng, which reads them as files below its data
    // folder: nothing but plain names may pass.
    if (!safeVoiceName(v) || (plus != std::string::npos && !safeVoiceName(var))) return false;
    voice = std::move(v);
    variant = std::move(var);
    return true;
}

int LanguageOfEspeakVoice(const std::string& voice) {
    std::string name = voice;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name.rfind("mb-", 0) == 0) {
        // MBROLA voices are named after their language and a number (mb-en1,
        // mb-fr4), or after the data's language and then the language spoken
        // (mb-de1-en: German diphones speaking English).
        name = name.substr(3);
        if (name.find('-') != std::string::npos) name = name.substr(name.rfind('-') + 1);
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        if (name == "us") return 1033;
        if (name == "br") return 1046;
    }
    if (name == "en-us") return 1033;
    static const int kLanguages[] = {1033, 2057, 1040, 1036, 1031, 3082, 1046, 1049, 1043, 1042, 1041};
    for (int language : kLanguages)
        if (name == EspeakLanguageOf(language)) return language;
    const std::string base = name.substr(0, name.find('-'));
    if (base == "en") return 2057;
    if (base == "pt") return 1046;
    for (int language : kLanguages)
        if (base == EspeakLanguageOf(language)) return language;
    return 0;
}

std::optional<VoiceSpec> LookUpVoiceMode(const std::string& mode) {
    std::string voice, variant;
    if (ParseEspeakMode(mode, voice, variant)) {
        // An espeak-ng voice chosen by name takes the pitch and speed of its
        // language's first row; espeak-ng keeps the variant's own pitch.
        const int language = LanguageOfEspeakVoice(voice);
        if (language == 0) return std::nullopt;
        int pitch = kEspeakModePitch, speed = 150;
        for (const auto& row : VoiceTable())
            if (row.language == language) {
                pitch = row.pitch;
                speed = row.speed;
                break;
            }
        return VoiceSpec{EspeakMode(voice, variant), pitch, speed, language};
    }
    std::string upper = mode;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    for (const auto& row : VoiceTable())
        if (upper == row.mode) return VoiceSpec{row.mode, row.pitch, row.speed, row.language};
    return std::nullopt;
}

int LearningFileNumber(const std::string& code) {
    // The catalogue slot is the learning-file number (27 "DT", 32 "U1", ...).
    const int slot = CodeToSlot(code);
    return (slot >= 1 && slot <= kCatalogueSlots) ? slot : 0;
}

std::string EspeakLanguageOf(int language) {
    switch (language) {
        case 1033: return "en-us";
        case 2057: return "en";  // espeak-ng's British English voice file
        case 1040: return "it";
        case 1036: return "fr";
        case 1031: return "de";
        case 3082: return "es";
        case 1046: return "pt-br";
        case 1049: return "ru";
        case 1043: return "nl";
        case 1042: return "ko";
        case 1041: return "ja";
        default: return {};
    }
}

int LanguageOfFile(int fileNumber) {
    const auto voiceSpec = LookUpVoiceMode(DefaultVoiceMode(fileNumber));
    return voiceSpec ? voiceSpec->language : 1033;
}

EspeakVoice EspeakVoiceFor(const VoiceSpec& voice) {
    EspeakVoice out;
    if (ParseEspeakMode(voice.mode, out.language, out.variant)) {
        if (voice.speed > 0) out.rate = std::clamp(voice.speed, 80, 450);
        return out;
    }
    out.language = EspeakLanguageOf(voice.language);
    if (out.language.empty()) out.language = "en-us";
    // The rows of one language are told apart by their position among that
    // language's rows; the higher voices take female variants, the lower ones
    // male variants, so every mode sounds different.
    int index = 0;
    for (const auto& row : VoiceTable()) {
        if (voice.mode == row.mode) break;
        if (row.language == voice.language) ++index;
    }
    static const char* const kMale[] = {"m3", "m1", "m2", "m4", "m5", "m6", "m7", "m8"};
    static const char* const kFemale[] = {"f2", "f3", "f1", "f4", "f5"};
    if (voice.pitch >= 150)
        out.variant = kFemale[index % 5];
    else
        out.variant = kMale[index % 8];
    // espeak-ng's pitch 0..100 is a relative setting on top of the variant's
    // base. These are the fundamental frequencies measured (median over a
    // sentence) at pitch 0, 25, 50, 75 and 100 for a male and a female
    // variant; the table's hertz are mapped through them, so the voice is
    // heard close to the pitch the table asks for.
    static const double kMaleHz[] = {58, 74, 97, 130, 174};
    static const double kFemaleHz[] = {122, 150, 188, 245, 315};
    const double* hz = voice.pitch >= 150 ? kFemaleHz : kMaleHz;
    if (voice.pitch > 0) {
        double p = 0;
        if (voice.pitch >= hz[4]) {
            p = 100;
        } else if (voice.pitch > hz[0]) {
            int i = 0;
            while (i < 3 && voice.pitch > hz[i + 1]) ++i;
            p = 25.0 * i + 25.0 * (voice.pitch - hz[i]) / (hz[i + 1] - hz[i]);
        }
        out.pitch = std::clamp(int(p + 0.5), 0, 100);
    }
    if (voice.speed > 0) out.rate = std::clamp(voice.speed, 80, 450);
    return out;
}

}  // namespace veltara
