// veltara-tool make-sounds: synthesises the sound effects and key clicks into
// resource/<NAME>.dat.
#include <iostream>

#include "core/content/sound_synth.h"
#include "tool_command.h"

namespace {

int run(const std::vector<std::string>& args) {
    // Same default folder as build-wordlists, so both commands fill data/resource.
    std::filesystem::path out = "data/resource";
    for (size_t i = 0; i < args.size(); ++i) {
        // --out is the only argument accepted. A trailing --out without a value is reported as
        // unknown.
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            std::cerr << "make-sounds: unknown argument " << veltara::QuoteForMessage(args[i]) << "\n";
            return 2;
        }
    }
    std::string error;
    if (!veltara::content::WriteSoundFiles(out, error)) {
        std::cerr << "make-sounds: " << error << "\n";
        return 1;
    }
    // The number printed is the size of SoundEffectNames(), not a count taken from the written
    // files.
    std::cout << veltara::content::SoundEffectNames().size() << " sounds written to " << out.string() << "\n";
    return 0;
}

const veltara::tool::ToolCommandRegistrar registrar(
    "make-sounds", "make-sounds [--out DIR]  synthesise every sound effect as resource/<NAME>.dat", run);

}  // namespace
