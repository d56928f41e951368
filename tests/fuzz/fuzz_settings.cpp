// The settings and window-position readers, with the write/read round trip of
// every settings file they accept.
#include "fuzz_util.h"
#include "core/store/settings.h"
#include "core/util/text_file.h"

using namespace veltara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The settings reader gets decoded text, while the window-position file below gets the raw
    // bytes.
    const std::string text = BytesToText(fuzz::AsText(data, size));
    SettingsContext c;
    c.releaseNumber = 801;
    // Both codes are tried; input the reader rejects for a code is skipped, and only accepted
    // settings go through the round trip.
    for (const char* code : {"TT", "TJ"}) {
        c.code = code;
        TUD s;
        try {
            LineReader r(SplitLines(text), "Setting_TT.dat");
            ReadSettingsLines(r, s, code);
        } catch (const DataFileError&) {
            continue;
        }
        const auto lines = FormatSettingsLines(s, c);
        TUD back;
        try {
            LineReader r(lines, "Setting_TT.dat");
            ReadSettingsLines(r, back, code);
        } catch (const DataFileError&) {
            fuzz::Check(false, "written settings do not read back");
        }
        // The check compares written lines, not TUD fields: the written lines, read back and
        // written again, must come out the same.
        fuzz::Check(FormatSettingsLines(back, c) == lines, "settings changed on the round trip");
    }
    const std::filesystem::path folder = fuzz::ScratchFolder() / "settings";
    fuzz::WriteFile(folder / kFormPositionFile, fuzz::AsText(data, size));
    ReadFormPositions(folder, nullptr);  // never throws for a damaged file
    return 0;
}
