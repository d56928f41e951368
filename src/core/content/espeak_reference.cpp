/*
 * Gets an American IPA reading of an English word from espeak-ng and compares IPA transcriptions
 * by their sounds alone. EspeakAmericanIpa initialises espeak-ng once and serialises its calls.
 * skeleton strips stress, length, syllable and combining marks and merges regional spellings.
 * editDistance counts edits between two skeletons, which TranscriptionDistance reports and
 * NearestTranscription uses to pick the closest variant.
 */
#include "core/content/espeak_reference.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool espeakReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        // Needs both a positive initialisation result and the en-us voice; a failure is cached, so
        // later calls return false without retrying.
        ready = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0 &&
                espeak_SetVoiceByName("en-us") == EE_OK;
    });
    return ready;
}

// The sounds only, with regional spellings of the same sound made equal.
std::u32string skeleton(std::string_view ipa) {
    std::u32string out;
    for (char32_t c : DecodeUtf8(ipa)) {
        if (c == U'ˈ' || c == U'ˌ' || c == U'ː' || c == U'.' || c == U'ˑ' || c == U' ' ||
            (c >= 0x0300 && c <= 0x036F))
            continue;
        if (c == U'r') c = U'ɹ';
        if (c == U'g') c = U'ɡ';
        if (c == U'ɝ' || c == U'ɜ') c = U'ɚ';
        // The flap becomes t, so a reading with ɾ matches one written with t.
        if (c == U'ɾ') c = U't';
        if (c == U'ᵻ') c = U'ɪ';
        out.push_back(c);
    }
    return out;
}

size_t editDistance(const std::u32string& a, const std::u32string& b) {
    // Keeps only two rows of the table: "kat" against "kæt" gives 1, one substitution.
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::string EspeakAmericanIpa(std::string_view word) {
    static std::mutex mutex;
    // espeak-ng keeps shared voice and translation state, so one caller translates at a time.
    std::lock_guard<std::mutex> lock(mutex);
    if (!espeakReady()) return {};
    const std::string text(word);
    const void* ptr = text.c_str();
    std::string out;
    // One call translates one clause; a single word is one clause.
    while (ptr) {
        // Advances ptr through the text and sets it to null once the whole text is consumed, which
        // ends the loop.
        const char* phonemes = espeak_TextToPhonemes(&ptr, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!phonemes) break;
        if (!out.empty()) out += ' ';
        out += phonemes;
    }
    return Trim(out);
}

size_t TranscriptionDistance(std::string_view a, std::string_view b) {
    return editDistance(skeleton(a), skeleton(b));
}

size_t NearestTranscription(const std::vector<std::string>& variants, std::string_view reference) {
    // An empty variant list also returns 0, so callers must check for it before indexing.
    if (reference.empty() || variants.empty()) return 0;
    const std::u32string ref = skeleton(reference);
    size_t best = 0, bestDistance = SIZE_MAX;
    for (size_t i = 0; i < variants.size(); ++i) {
        const size_t d = editDistance(skeleton(variants[i]), ref);
        // Strictly less keeps the earliest variant among equal distances.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace veltara::content
