// Answer judging: the variants of a stored word and the match of a typed
// answer, which every typed question runs.
#include <array>
#include <string>

#include "fuzz_util.h"
#include "core/study/answer_matching.h"

using namespace veltara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const size_t cut = text.find('\n');
    const std::string_view stored = text.substr(0, cut);
    const std::string_view typed = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    const auto variants = AnswerVariants(stored);
    fuzz::Check(variants.size() <= 64, "more variants than the cut-off");
    for (const char* code : {"TT", "TJ", "IT", "U1"}) {
        AnswerMatches(stored, typed, code, code[0] == 'U');
        AnswerForm(stored, true, code, code[0] == 'U');
    }
    PhraseAnswerMatches(stored, std::array<std::string, 3>{std::string(stored), std::string(typed), "a"}, typed, "TJ",
                        false);
    TypingMask(typed, true, true);
    FoldAccents(text);
    return 0;
}
