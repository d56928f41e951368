#include "core/content/pronunciation_notation.h"

#include <array>
#include <set>

#include "core/content/espeak_reference.h"
#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

const std::set<std::string, std::less<>>& glyphTokens() {
    static const std::set<std::string, std::less<>> tokens = [] {
        std::set<std::string, std::less<>> t;
        for (char c = 'a'; c <= 'z'; ++c) t.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) t.insert(std::string(1, c));
        t.insert(" ");
        for (int k = 0; k <= 19; ++k)
            if (k != 14) t.insert("[k" + std::to_string(k) + "]");
        t.insert("[k7!]");
        t.insert("[k7!2]");
        for (const char* v : {"A", "A2", "ae", "E", "E2", "E3", "O", "oe", "U"}) {
            t.insert(std::string("[") + v + "]");
            t.insert(std::string("[") + v + "!]");
            t.insert(std::string("[") + v + "!2]");
        }
        for (const char* v : {"a", "e", "i", "o", "u"}) {
            t.insert(std::string("[") + v + "!]");
            t.insert(std::string("[") + v + "!2]");
        }
        for (const char* v : {"[D]", "[N]", "[S]", "[T]", "[W]", "[X]", "[Z]", "[I]", "[dz]", "[ts]",
                              "[E_I]", "[O_A]", "[O_A!]", "[O_A!2]", "[s_z]", "[Es]", "[E()]",
                              "[k0()]", "[j()]", "[t()]", "[h()]", "[A_k0]", "[A!_k0]",
                              "[A!2_k0]", "[O_A_k0]", "[O_A!_k0]", "[O_A!2_k0]", "[k[a]]",
                              "[k[n]]", "[k[p]]", "[k[v]]", "[k[adv]]"})
            t.insert(v);
        return t;
    }();
    return tokens;
}

// A vowel of the notation: the code inside brackets (or a plain letter) and
// whether it has accented glyphs. ɪ has none, so a stressed ɪ is written as
// an accented i, as Japanese learners' dictionaries print it.
struct Vowel {
    const char* plain;     // notation when unstressed
    const char* primary;   // with primary stress
    const char* secondary; // with secondary stress
};

constexpr Vowel kVowelA{"[A]", "[A!]", "[A!2]"};
constexpr Vowel kVowelA2{"[A2]", "[A2!]", "[A2!2]"};
constexpr Vowel kVowelAe{"[ae]", "[ae!]", "[ae!2]"};
constexpr Vowel kVowelSchwa{"[E]", "[E!]", "[E!2]"};
constexpr Vowel kVowelSchwaR{"[E2]", "[E2!]", "[E2!2]"};
constexpr Vowel kVowelOpenE{"[E3]", "[E3!]", "[E3!2]"};
constexpr Vowel kVowelOpenO{"[O]", "[O!]", "[O!2]"};
constexpr Vowel kVowelOe{"[oe]", "[oe!]", "[oe!2]"};
constexpr Vowel kVowelU{"[U]", "[U!]", "[U!2]"};
constexpr Vowel kVowelI{"[I]", "[i!]", "[i!2]"};
constexpr Vowel kVowelOA{"[O_A]", "[O_A!]", "[O_A!2]"};
constexpr Vowel kPlainA{"a", "[a!]", "[a!2]"};
constexpr Vowel kPlainE{"e", "[e!]", "[e!2]"};
constexpr Vowel kPlainI{"i", "[i!]", "[i!2]"};
constexpr Vowel kPlainO{"o", "[o!]", "[o!2]"};
constexpr Vowel kPlainU{"u", "[u!]", "[u!2]"};

const Vowel* vowelOf(char32_t c) {
    switch (c) {
        case U'ɑ': return &kVowelA;
        case U'ʌ': return &kVowelA2;
        case U'æ': return &kVowelAe;
        case U'ə': case U'ɐ': case U'ɘ': return &kVowelSchwa;
        case U'ɚ': case U'ɝ': case U'ɜ': return &kVowelSchwaR;
        case U'ɛ': return &kVowelOpenE;
        case U'ɔ': return &kVowelOpenO;
        case U'œ': case U'ø': return &kVowelOe;
        case U'ʊ': return &kVowelU;
        case U'ɪ': case U'ᵻ': case U'ɨ': return &kVowelI;
        case U'ɒ': return &kVowelOA;
        case U'a': return &kPlainA;
        case U'e': return &kPlainE;
        case U'i': return &kPlainI;
        case U'o': case U'ɵ': return &kPlainO;
        case U'u': case U'ʉ': return &kPlainU;
        default: return nullptr;
    }
}

// Consonants and other single sounds, to their notation.
const char* consonantOf(char32_t c) {
    switch (c) {
        case U'b': return "b";
        case U'd': return "d";
        case U'f': return "f";
        case U'ɡ': case U'g': return "g";
        case U'h': return "h";
        case U'j': return "j";
        case U'k': return "k";
        case U'l': case U'ɫ': return "l";
        case U'm': return "m";
        case U'n': return "n";
        case U'p': return "p";
        case U'ɹ': case U'r': case U'ɻ': return "r";
        case U'ɾ': return "t";
        case U'ʔ': return "t";  // the glottal t of "button" (bʌʔn̩)
        case U's': return "s";
        case U't': return "t";
        case U'v': return "v";
        case U'w': return "w";
        case U'ʍ': return "hw";
        case U'z': return "z";
        case U'ʃ': return "[S]";
        case U'ʒ': return "[Z]";
        case U'θ': return "[T]";
        case U'ð': return "[D]";
        case U'ŋ': return "[N]";
        case U'x': case U'χ': return "[X]";
        default: return nullptr;
    }
}

// Marks that carry no sound of their own in the notation.
bool isIgnorable(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) ||  // combining marks (syllabic, tie bar, ...)
           c == U'.' || c == U'ˑ' || c == U'ʰ' || c == U'ʲ' || c == U'ʷ' ||
           c == U'‿' || c == U'ˀ' || c == U'̚';
}

class Converter {
public:
    explicit Converter(std::u32string text) : s_(std::move(text)) {}

    std::optional<std::string> run() {
        while (i_ < s_.size()) {
            if (!step()) return std::nullopt;
        }
        if (out_.empty()) return std::nullopt;
        return out_;
    }

private:
    char32_t at(size_t k) const { return k < s_.size() ? s_[k] : 0; }

    // Next character position that is not an ignorable mark.
    size_t skipMarks(size_t k) const {
        while (k < s_.size() && isIgnorable(s_[k])) ++k;
        return k;
    }

    void emitVowel(const Vowel& v) {
        if (stress_ == 1)
            out_ += v.primary;
        else if (stress_ == 2)
            out_ += v.secondary;
        else
            out_ += v.plain;
        stress_ = 0;
    }

    bool step() {
        const char32_t c = s_[i_];
        if (isIgnorable(c)) {
            ++i_;
            return true;
        }
        if (c == U'ˈ' || c == U'\'') {
            stress_ = 1;
            ++i_;
            return true;
        }
        if (c == U'ˌ') {
            stress_ = 2;
            ++i_;
            return true;
        }
        if (c == U'ː' || c == U':') {
            out_ += "[k0]";
            ++i_;
            return true;
        }
        if (c == U' ') {
            stress_ = 0;
            if (!out_.empty() && out_.back() != ' ') out_ += ' ';
            ++i_;
            return true;
        }
        if (c == U'(') return optionalPart();
        // Affricates, written with or without a tie bar.
        const size_t next = skipMarks(i_ + 1);
        if ((c == U't' && at(next) == U'ʃ') || c == U'ʧ') {
            out_ += "[ts]";
            i_ = c == U'ʧ' ? i_ + 1 : next + 1;
            return true;
        }
        if ((c == U'd' && at(next) == U'ʒ') || c == U'ʤ') {
            out_ += "[dz]";
            i_ = c == U'ʤ' ? i_ + 1 : next + 1;
            // No glide follows an affricate in English: the synthesiser's
            // "dʒjˈʊɹɚ" (juror) is "dʒˈʊɹɚ".
            if (at(i_) == U'j') ++i_;
            return true;
        }
        // The synthesiser doubles the r after some vowels ("sᵻkjˈʊɹɹᵻɾi");
        // English has no long r, so the pair is one sound.
        if ((c == U'ɹ' || c == U'r') && (at(next) == U'ɹ' || at(next) == U'r')) {
            ++i_;
            return true;
        }
        // Diphthongs whose second part is written as its own vowel letter.
        const char32_t n = at(next);
        if ((c == U'e' || c == U'a' || c == U'ɑ' || c == U'ɔ' || c == U'o' || c == U'ə' ||
             c == U'ɛ') &&
            (n == U'ɪ' || n == U'ʊ')) {
            const Vowel* first = c == U'e' || c == U'ɛ' ? &kPlainE
                               : c == U'a' || c == U'ɑ' ? &kPlainA
                               : c == U'ɔ'              ? &kVowelOpenO
                                                        : &kPlainO;  // oʊ and British əʊ
            emitVowel(*first);
            out_ += n == U'ɪ' ? "i" : "[U]";
            i_ = next + 1;
            return true;
        }
        if (const Vowel* v = vowelOf(c)) {
            emitVowel(*v);
            ++i_;
            // The r-coloured vowel of "work" already holds its r: ɜːr and ɝr
            // are written as ɚ with the length mark only.
            if (c == U'ɜ' || c == U'ɝ') {
                size_t k = skipMarks(i_);
                if (at(k) == U'ː') {
                    out_ += "[k0]";
                    k = skipMarks(k + 1);
                }
                if (at(k) == U'ɹ' || at(k) == U'r') ++k;
                i_ = k;
            }
            return true;
        }
        if (const char* k = consonantOf(c)) {
            out_ += k;
            ++i_;
            return true;
        }
        return false;
    }

    // "(ə)", "(j)", "(t)", "(h)" and "(ː)" have glyphs of their own; any other
    // optional sound is written out plainly.
    bool optionalPart() {
        size_t close = i_ + 1;
        while (close < s_.size() && s_[close] != U')' && s_[close] != U'(') ++close;
        if (close >= s_.size() || s_[close] != U')') return false;
        const std::u32string inner = s_.substr(i_ + 1, close - i_ - 1);
        const char* glyph = inner == U"ə"   ? "[E()]"
                          : inner == U"j"   ? "[j()]"
                          : inner == U"t"   ? "[t()]"
                          : inner == U"h"   ? "[h()]"
                          : inner == U"ː"   ? "[k0()]"
                                            : nullptr;
        if (glyph) {
            out_ += glyph;
            i_ = close + 1;
            return true;
        }
        Converter sub(inner);
        sub.stress_ = stress_;
        auto text = sub.run();
        if (!text && !inner.empty()) return false;
        if (text) out_ += *text;
        stress_ = sub.stress_;
        i_ = close + 1;
        return true;
    }

    std::u32string s_;
    size_t i_ = 0;
    int stress_ = 0;
    std::string out_;
};

// Syllable nuclei: runs of vowel letters count once ("aɪ" is one).
int syllableCount(const std::u32string& s) {
    int n = 0;
    bool inVowel = false;
    for (char32_t c : s) {
        const bool v = vowelOf(c) != nullptr;
        if (v && !inVowel) ++n;
        if (!(c >= 0x0300 && c <= 0x036F) && c != U'ː') inVowel = v;
    }
    return n;
}

int heuristicScore(const std::u32string& s) {
    int score = 0;
    const bool stressed = s.find(U'ˈ') != std::u32string::npos;
    if (stressed || syllableCount(s) <= 1) score += 10;
    // American forms: learners here are taught General American.
    for (char32_t c : {U'ɚ', U'ɝ', U'æ', U'ɹ'})
        if (s.find(c) != std::u32string::npos) {
            score += 3;
            break;
        }
    if (s.find(U"oʊ") != std::u32string::npos) score += 3;
    for (char32_t c : {U'ɒ', U'ɐ', U'ʉ', U'ɘ', U'ɜ'})
        if (s.find(c) != std::u32string::npos) score -= 5;
    if (s.find(U"əʊ") != std::u32string::npos) score -= 5;
    if (s.find(U'(') != std::u32string::npos) score -= 1;
    return score;
}


// The syllable that carries the primary stress (0 for the first), or -1.
int primaryStressSyllable(const std::u32string& s) {
    const size_t mark = s.find(U'ˈ');
    if (mark == std::u32string::npos) return -1;
    return syllableCount(s.substr(0, mark));
}

int rhoticSounds(const std::u32string& s) {
    int n = 0;
    for (char32_t c : s) n += (c == U'ɹ' || c == U'r' || c == U'ɚ' || c == U'ɝ' || c == U'ɻ') ? 1 : 0;
    return n;
}

// Affricates before a "u" vowel at the start of a stressed syllable, with or
// without a tie bar ("ˈtʃuːn", "dʒuːk"): where the reference has none, a
// glide has merged into the consonant ("tune" said as "chune"), which
// General American does not do. Unstressed ones stay ("ˌɪndɪvɪdʒuˈæl").
int stressedAffricatesBeforeU(const std::u32string& s) {
    const bool oneSyllable = syllableCount(s) <= 1;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        size_t k = i + 1;
        if (s[i] == U't' || s[i] == U'd') {
            if (k < s.size() && s[k] == U'\u0361') ++k;
            if (k >= s.size() || s[k] != (s[i] == U't' ? U'ʃ' : U'ʒ')) continue;
            ++k;
        } else if (s[i] != U'ʧ' && s[i] != U'ʤ') {
            continue;
        }
        bool stressed = oneSyllable || (i > 0 && (s[i - 1] == U'ˈ' || s[i - 1] == U'ˌ'));
        while (k < s.size() && (s[k] == U'ˈ' || s[k] == U'ˌ')) stressed = true, ++k;
        if (stressed && k < s.size() && (s[k] == U'u' || s[k] == U'ʊ')) ++n;
    }
    return n;
}

// A "j" glide between t, d, n, s or θ and a u vowel in one stressed
// syllable ("njuː", "ˈstjuːpɪd", "djˈuːs"), which General American drops.
// Across a syllable break ("ʌnˈjuːʒuəl") or unstressed ("kənˈtɪnjuː") the
// glide stays.
// Where such a glide starts (its "j" or "(j)") and how many characters it
// takes, or npos.
std::pair<size_t, size_t> alveolarYodAt(const std::u32string& s, bool alsoZandL = false) {
    const bool oneSyllable = syllableCount(s) <= 1;
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const char32_t c = s[i];
        const bool alveolar = c == U't' || c == U'd' || c == U'n' || c == U's' || c == U'θ';
        if (!alveolar && !(alsoZandL && (c == U'z' || c == U'l'))) continue;
        size_t k = i + 1;
        if (s[k] == U'(') ++k;
        if (k >= s.size() || s[k] != U'j') continue;
        ++k;
        if (k < s.size() && s[k] == U')') ++k;
        const size_t glideEnd = k;
        bool stressed = oneSyllable;
        while (k < s.size() && (s[k] == U'ˈ' || s[k] == U'ˌ')) stressed = true, ++k;
        if (k >= s.size() || (s[k] != U'u' && s[k] != U'ʊ' && s[k] != U'ʉ')) continue;
        // A stress mark before the consonants of this syllable.
        for (size_t b = i; b > 0; --b) {
            const char32_t p = s[b - 1];
            if (p == U'ˈ' || p == U'ˌ') {
                stressed = true;
                break;
            }
            if (vowelOf(p) || p == U'.' || p == U' ') break;
        }
        if (stressed) return {i + 1, glideEnd - (i + 1)};
    }
    return {std::u32string::npos, 0};
}

bool alveolarYod(const std::u32string& s) { return alveolarYodAt(s).first != std::u32string::npos; }

// The same transcription without those glides, and without the ones after
// z and l that General American drops as well ("mənjˈʊɹ" → "mənˈʊɹ",
// "pɹɪzjˈuːm" → "pɹɪzˈuːm").
std::u32string withoutAlveolarYod(std::u32string s) {
    for (auto at = alveolarYodAt(s, true); at.first != std::u32string::npos; at = alveolarYodAt(s, true))
        s.erase(at.first, at.second);
    return s;
}

}  // namespace

std::string StressBeforeSyllable(std::string_view ipa) {
    // "ˈ tɛl.əˌfoʊn": a stray space after a stress mark would cut the mark
    // off its syllable.
    std::u32string s = DecodeUtf8(Trim(ipa));
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if ((s[i] == U'ˈ' || s[i] == U'ˌ') && s[i + 1] == U' ') s.erase(i + 1, 1), --i;
    return EncodeUtf8(s);
}

int GeneralAmericanFaults(const std::u32string& ipa, const std::u32string& reference) {
    int faults = 0;
    // British vowels: the rounded "o" of "lot" and the "əʊ" of "go".
    if (ipa.find(U'ɒ') != std::u32string::npos || ipa.find(U"əʊ") != std::u32string::npos) ++faults;
    const int syllables = syllableCount(ipa);
    const int stress = primaryStressSyllable(ipa);
    if (syllables >= 2 && stress < 0) ++faults;  // every longer word has a main stress
    if (!reference.empty()) {
        if (rhoticSounds(ipa) < rhoticSounds(reference)) ++faults;  // an r dropped ("better" as bɛtə)
        if (alveolarYod(ipa)) ++faults;  // "new" as njuː
        // The glide merged into the consonant: "tune" as tʃuːn, "duke" as dʒuːk.
        if (stressedAffricatesBeforeU(ipa) > stressedAffricatesBeforeU(reference)) ++faults;
        const int refStress = primaryStressSyllable(reference);
        if (syllables >= 2 && stress >= 0 && refStress >= 0 && stress != refStress &&
            syllables == syllableCount(reference))
            ++faults;  // "costume" stressed on its second syllable
    } else if (alveolarYod(ipa)) {
        ++faults;
    }
    return faults;
}

bool IsNotationToken(std::string_view token) { return glyphTokens().count(token) > 0; }

std::optional<std::vector<std::string>> TokeniseNotation(std::string_view notation) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < notation.size()) {
        size_t len = 1;
        if (notation[i] == '[') {
            size_t j = i + 1;
            while (j < notation.size()) {
                if (notation[j] == ']' && (j + 1 >= notation.size() || notation[j + 1] != ']')) break;
                ++j;
            }
            if (j >= notation.size()) return std::nullopt;  // no closing bracket
            len = j - i + 1;
        }
        std::string token(notation.substr(i, len));
        if (!IsNotationToken(token)) return std::nullopt;
        tokens.push_back(std::move(token));
        i += len;
    }
    return tokens;
}

std::optional<std::string> IpaToNotation(std::string_view ipa) {
    const std::string trimmed = Trim(ipa);
    if (trimmed.empty() || trimmed.front() == '-' || trimmed.back() == '-') return std::nullopt;
    auto result = Converter(DecodeUtf8(trimmed)).run();
    if (!result) return std::nullopt;
    std::string text = Trim(*result);
    if (text.empty() || !TokeniseNotation(text)) return std::nullopt;
    return text;
}

std::string BestNotation(const std::vector<std::string>& ipaVariants, std::string_view reference) {
    struct Candidate {
        std::string notation;
        std::string ipa;
        int score;
        int faults;
    };
    const std::u32string ref = DecodeUtf8(StressBeforeSyllable(reference));
    std::vector<Candidate> candidates;
    for (const std::string& raw : ipaVariants) {
        const std::string ipa = StressBeforeSyllable(raw);
        if (auto notation = IpaToNotation(ipa)) {
            const std::u32string u = DecodeUtf8(ipa);
            candidates.push_back({*notation, ipa, heuristicScore(u), GeneralAmericanFaults(u, ref)});
        }
    }
    const auto fromReference = ref.empty() ? std::nullopt : IpaToNotation(EncodeUtf8(ref));
    if (candidates.empty()) return fromReference ? *fromReference : std::string();

    size_t best = 0;
    if (!ref.empty()) {
        // Fewest departures from General American first, then the variant
        // nearest to the reference, then the heuristic.
        std::vector<size_t> distance;
        for (const auto& c : candidates) distance.push_back(TranscriptionDistance(c.ipa, EncodeUtf8(ref)));
        for (size_t i = 1; i < candidates.size(); ++i) {
            const auto& a = candidates[i];
            const auto& b = candidates[best];
            if (a.faults != b.faults ? a.faults < b.faults
                                     : distance[i] != distance[best] ? distance[i] < distance[best] : a.score > b.score)
                best = i;
        }
        // No variant is General American, or none is close: the reference
        // stands in, unless it fails the same checks itself.
        if (fromReference && (candidates[best].faults > 0 || distance[best] > 2) &&
            GeneralAmericanFaults(ref, ref) == 0)
            return *fromReference;
        // Every source keeps the British glide ("manure" as mənjˈʊɹ): drop it.
        const std::u32string chosen = DecodeUtf8(candidates[best].ipa);
        if (alveolarYodAt(chosen, true).first != std::u32string::npos)
            if (auto plainer = IpaToNotation(EncodeUtf8(withoutAlveolarYod(chosen)))) return *plainer;
        return candidates[best].notation;
    }
    for (size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i].score > candidates[best].score) best = i;
    return candidates[best].notation;
}

}  // namespace veltara::content
