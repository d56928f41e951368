/*
 * Turns a learning-file headword into its display form and then into the text handed to the voice.
 * SpeechDisplayWord removes the homograph digit and resolves the markup characters. SpeechForm
 * starts from that result and drops the "～" placeholder along with the character after it. It then
 * drops the " <v.i.>" mark and, in phrase files, the first "[" and "]", and finally quotes a
 * standalone A, B or C.
 */
#include "core/speech/speech_form.h"

#include "core/store/file_traits.h"

namespace veltara {
namespace {

// Bytes of the UTF-8 character that starts at i (1 for a broken sequence).
size_t charLength(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    return std::min(n, s.size() - i);
}

// Only the first occurrence is removed.
void eraseFirst(std::string& s, const std::string& what) {
    const auto pos = s.find(what);
    if (pos != std::string::npos) s.erase(pos, what.size());
}

// Only the first match is quoted. Example: "take A to B" → the "A " at index 5 is found → take "A"
// to B. A letter ending the text matches through the trailing " X" test.
void quoteLetter(std::string& s, char letter) {
    const std::string l(1, letter);
    size_t at = s.find(l + " ");
    if (at == std::string::npos) {
        at = s.find(" " + l + " ");
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos && s.size() >= 2 && s.compare(s.size() - 2, 2, " " + l) == 0)
        at = s.size() - 1;
    if (at != std::string::npos) s.replace(at, 1, "\"" + l + "\"");
}

}  // namespace

// Example: "set12" loses the "2" as a homograph digit. The remaining trailing "1" becomes "set
// (1)". "look (at)" gives "look", because the space before a final parenthesis is dropped. '_'
// appends " <v.i.>" and ignores the rest.
std::string SpeechDisplayWord(const std::string& word, bool userFile) {
    if (userFile) return word;
    std::string w = word;
    if (!w.empty() && w.back() >= '1' && w.back() <= '9') w.pop_back();
    std::string out;
    for (size_t i = 0; i < w.size();) {
        const char c = w[i];
        if (c == '/') {
            // An alternative spelling runs up to the next space; the space stays.
            const auto space = w.find(' ', i);
            i = (space == std::string::npos) ? w.size() : space;
        } else if (c == '(') {
            const auto close = w.find(')', i);
            i = (close == std::string::npos) ? w.size() : close + 1;
            if (i < w.size() && w[i] == ' ')
                ++i;
            else if (i >= w.size() && !out.empty())
                out.pop_back();
        } else if (c == '@') {
            out += "～";
            ++i;
        } else if ((c == '1' || c == '2' || c == '3') && i + 1 == w.size()) {
            out += std::string(" (") + c + ")";
            break;
        } else if (c == '_') {
            out += " <v.i.>";
            break;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string SpeechForm(const std::string& text, const std::string& fileCode) {
    std::string s = SpeechDisplayWord(text, FileTraitsOf(fileCode).userFile);
    const std::string wave = "～";
    const auto pos = s.find(wave);
    if (pos != std::string::npos) {
        size_t len = wave.size();
        // "～" is three bytes in UTF-8; the character after it goes too. So "take ～ off" → "take
        // off", and a trailing placeholder in "look at ～" leaves "look at " before the final space
        // is popped.
        if (pos + len < s.size()) len += charLength(s, pos + len);
        s.erase(pos, len);
        if (!s.empty() && s.back() == ' ') s.pop_back();
    }
    eraseFirst(s, " <v.i.>");
    if (FileTraitsOf(fileCode).phraseFile) {
        if (s.find('[') != std::string::npos) {
            eraseFirst(s, "[");
            eraseFirst(s, "]");
        }
    }
    for (char letter : {'A', 'B', 'C'}) quoteLetter(s, letter);
    return s;
}

}  // namespace veltara
