// veltara-tool say: speaks a text the way the trainer would for a learning
// file, into a WAVE file. Handy to hear every voice without the program.
#include <cstdlib>
#include <iostream>

#include "core/speech/espeak_synth.h"
#include "core/speech/speech_form.h"
#include "core/speech/voice_selector.h"
#include "core/speech/voice_table.h"
#include "core/speech/wave_file.h"
#include "core/store/file_codes.h"
#include "core/util/text_file.h"
#include "tool_command.h"

namespace {

int runSay(const std::vector<std::string>& args) {
    // -1 marks a missing --file-number, which the check after the loop catches.
    int fileNumber = -1;
    std::string mode, out, text;
    bool haveText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--file-number" && hasValue) {
            char* end = nullptr;
            // The whole value must be consumed by base-10 parsing and fall within 0 to 99. For
            // example, "7x" and "120" both end with exit code 2.
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end != '\0' || n < 0 || n > 99) {
                std::cerr << "say: bad file number '" << args[i] << "'\n";
                return 2;
            }
            fileNumber = int(n);
        } else if (a == "--mode" && hasValue) {
            mode = args[++i];
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (!haveText) {
            text = a;
            haveText = true;
        } else {
            text += " " + a;
        }
    }
    if (fileNumber < 0 || out.empty() || !haveText) {
        std::cerr << "usage: veltara-tool say --file-number N [--mode \"{GUID}\"] --out FILE.wav TEXT\n";
        return 2;
    }
    veltara::VoiceSelector selector;
    // Without --mode the selector is started with "void". The voice spec is read only after
    // startFile and select have run for this file number.
    selector.startFile(mode.empty() ? "void" : mode);
    selector.select(fileNumber);
    const veltara::VoiceSpec voiceSpec = selector.voiceSpec();
    // The number is turned back into a file code so SpeechForm can shape the text for that file.
    // The text shown in the summary is this spoken form, not the input.
    const std::string code = veltara::SlotToCode(fileNumber);
    const std::string spoken = veltara::SpeechForm(text, code);
    const auto voice = veltara::EspeakVoiceFor(voiceSpec);
    const auto result = veltara::EspeakSynth::synthesise(spoken, voice);
    // A sample rate of 0 is taken to mean the engine is missing, and no file is written.
    if (result.sampleRate == 0) {
        std::cerr << "say: the speech engine (libespeak-ng) is not available\n";
        return 1;
    }
    // The samples become a 16-bit WAVE file at the rate the engine reported.
    const auto bytes = veltara::MakeWave16(result.samples, uint32_t(result.sampleRate));
    try {
        // The byte vector is viewed as characters for WriteFileAtomic. Any exception it throws
        // becomes exit code 1.
        veltara::WriteFileAtomic(out, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                       bytes.size()));
    } catch (const std::exception& e) {
        std::cerr << "say: cannot write " << out << ": " << e.what() << "\n";
        return 1;
    }
    // The summary shows both the requested voice spec and the language and variant of the espeak
    // voice chosen for it.
    std::cout << "mode " << (voiceSpec.mode.empty() ? "(none)" : voiceSpec.mode) << ", pitch " << voiceSpec.pitch
              << " Hz, speed " << voiceSpec.speed << " wpm, language " << voiceSpec.language << " -> "
              << voice.language << "+" << voice.variant << "; text \"" << spoken << "\"; "
              << result.samples.size() << " samples at " << result.sampleRate << " Hz\n";
    return 0;
}

veltara::tool::ToolCommandRegistrar reg("say",
    "say --file-number N [--mode \"{GUID}\"] --out FILE.wav TEXT   speak TEXT into a WAVE file",
    runSay);

}  // namespace
