// Pronunciation notation: the tokeniser and the line layout the option
// pictures are drawn from, and the IPA conversion of the word-list builder.
#include <string>

#include "core/content/pronunciation_notation.h"
#include "fuzz_util.h"
#include "core/speech/pronunciation.h"

using namespace veltara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::AsText(data, size));
    const auto layout = LayoutPronunciation(text, 5, [](int glyph) { return glyph % 13 + 3; });
    for (const auto& g : layout.glyphs) fuzz::Check(g.x >= 5, "a glyph left of the start column");
    for (size_t pos = 0, steps = 0; pos < text.size() && steps < text.size() + 1; ++steps) {
        const std::string token = NextPronunciationToken(text, pos);
        if (token.empty()) break;
        pos += token.size();
    }
    content::TokeniseNotation(text);
    content::IpaToNotation(text);
    return 0;
}
