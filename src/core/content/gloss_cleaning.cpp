#include "core/content/gloss_cleaning.h"

#include <array>

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool isSmallKanaOrMark(char32_t c) {
    switch (c) {
        case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ':
        case U'ゅ': case U'ょ': case U'ゎ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ':
        case U'ォ': case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'ヮ': case U'ー':
        case U'ん': case U'ン': case U'ゝ': case U'ゞ': case U'ヽ': case U'ヾ': case U'゛':
        case U'゜': case U'を':
            return true;
        default:
            return false;
    }
}

// Characters that never belong in a shown meaning, or that the meaning markup
// would take as its own ("｜" and "：" open a parenthesis or a bracket).
bool isForbidden(char32_t c) {
    switch (c) {
        case U'+': case U'=': case U'|': case U'｜': case U'：': case U':': case U';': case U'；':
        case U'/': case U'／': case U'"': case U'[': case U']': case U'{': case U'}': case U'<':
        case U'>': case U'…': case U'?': case U'？': case U'\t': case U'\uFFFD': case U'#':
        case U'*': case U'_': case U'@': case U'.': case U'．': case U'!': case U'\\': case U'~': case U'〜': case U'～':
            return true;
        default:
            return c < 0x20;
    }
}

bool allKana(const std::u32string& s) {
    if (s.empty()) return false;
    for (char32_t c : s)
        if (!IsKana(c)) return false;
    return true;
}

// Removes "(…)" and "（…）" groups holding only kana (readings); other
// parenthesised notes make the gloss unusable.
std::optional<std::u32string> dropReadings(const std::u32string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const char32_t c = s[i];
        if (c == U'(' || c == U'（') {
            const char32_t close = c == U'(' ? U')' : U'）';
            const size_t end = s.find(close, i + 1);
            if (end == std::u32string::npos) return std::nullopt;
            if (!allKana(s.substr(i + 1, end - i - 1))) return std::nullopt;
            i = end + 1;
            continue;
        }
        if (c == U')' || c == U'）') return std::nullopt;
        out.push_back(c);
        ++i;
    }
    while (!out.empty() && (out.back() == U' ' || out.back() == U'　')) out.pop_back();
    while (!out.empty() && (out.front() == U' ' || out.front() == U'　')) out.erase(out.begin());
    return out;
}

}  // namespace

std::optional<std::string> CleanJapaneseGloss(std::string_view gloss) {
    const std::string trimmed = Trim(gloss);
    if (trimmed.empty()) return std::nullopt;
    auto cleaned = dropReadings(DecodeUtf8(trimmed));
    if (!cleaned || cleaned->empty()) return std::nullopt;
    const std::u32string& s = *cleaned;
    if (s.size() > 16) return std::nullopt;
    if (isSmallKanaOrMark(s.front())) return std::nullopt;
    // A lone kana is a fragment or a particle, never a meaning.
    if (s.size() == 1 && IsKana(s.front())) return std::nullopt;
    bool japanese = false;
    int latin = 0;
    for (char32_t c : s) {
        if (isForbidden(c)) return std::nullopt;
        if (IsJapaneseChar(c)) japanese = true;
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) ++latin;
        // Latin letters with diacritics, Cyrillic, Greek and the like are not
        // Japanese meanings.
        if (c >= 0xC0 && c < 0x3000) return std::nullopt;
    }
    if (!japanese) return std::nullopt;
    // "Tシャツ" is fine; a Japanese gloss that is mostly Latin letters is an
    // untranslated leftover.
    if (latin > 2) return std::nullopt;
    // A lone particle or auxiliary is not a meaning.
    static const std::array<std::u32string_view, 16> kNotMeanings{
        U"だ", U"です", U"である", U"の", U"を", U"に", U"が", U"は", U"と",
        U"も", U"へ", U"で", U"する", U"なる", U"ある", U"いる"};
    for (auto w : kNotMeanings)
        if (s == w) return std::nullopt;
    return EncodeUtf8(s);
}

std::optional<std::string> EnglishGlossWord(std::string_view gloss) {
    std::string t = Trim(gloss);
    if (t.rfind("to ", 0) == 0) t = t.substr(3);
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return std::nullopt;
    return AsciiLower(t);
}

bool IsMarginalDefinition(std::string_view definition) {
    static const std::array<std::string_view, 14> kMarks{
        "vulgar", "offensive", "derogatory", "slur", "archaic", "obsolete", "dated",
        "pejorative", "euphemistic", "dialect", "nonstandard", "slang", "rare", "ethnic"};
    static_assert(kMarks.size() == 14);
    const std::string lower = AsciiLower(definition);
    // Only a leading label, "(archaic) …" or "slang: …", marks the register;
    // the words may appear in ordinary definitions too.
    std::string label;
    if (!lower.empty() && lower.front() == '(') {
        const size_t close = lower.find(')');
        label = lower.substr(0, close == std::string::npos ? lower.size() : close);
    } else if (const size_t colon = lower.find(':'); colon != std::string::npos && colon < 24) {
        label = lower.substr(0, colon);
    } else {
        return false;
    }
    if (label.find("orgasm") != std::string::npos) return true;
    for (auto m : kMarks)
        if (label.find(m) != std::string::npos) return true;
    return false;
}

}  // namespace veltara::content
