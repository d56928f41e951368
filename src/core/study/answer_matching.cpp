/*
 * Decides whether a typed answer matches a stored headword, and builds the spoken and masked forms
 * of answers. Stored words carry markup (slashes between alternatives, parentheses, brackets, @,
 * trailing digits). ExpectedAnswer reduces a stored word to a single text to compare against, and
 * AnswerVariants expands it into the alternatives a learner may type. The matchers compare
 * exactly, lower-cased, accent-folded and without apostrophes, and use the variants only for
 * phrase files. ToU32 and ToU8 let the rules work on whole characters instead of bytes.
 */
#include "core/study/answer_matching.h"

#include <algorithm>

#include "core/store/file_traits.h"
#include "core/store/learning_file.h"
#include "core/store/tango.h"

namespace veltara {

std::u32string ToU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's shape gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4,
        // anything else 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);  // a stray byte stands for itself as one character
            ++i;
            continue;
        }
        // The lead byte keeps its payload bits and each continuation byte adds six more; e.g. E3
        // 81 82 gives 0x3, then 0xC1, then 0x3042.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string ToU8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}


namespace {

void EraseFirst(std::u32string& s, char32_t c) {
    const size_t p = s.find(c);
    if (p != std::u32string::npos) s.erase(p, 1);
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Builds the form that is typed or spoken: the display form without a "～" and the character after
// it, without " <v.i.>", without the first bracket pair in phrase files, and with standalone A, B
// or C quoted for speech.
std::string AnswerForm(std::string_view storedWord, bool forTyping, std::string_view code, bool userFile) {
    std::u32string s = ToU32(DisplayWord(storedWord, true, userFile));
    const size_t tilde = s.find(U'～');
    if (tilde != std::u32string::npos) {
        // The tilde goes together with the one character after it, and a trailing space left
        // behind is dropped; e.g. "take ～s" gives "take".
        s.erase(tilde, std::min<size_t>(2, s.size() - tilde));
        if (!s.empty() && s.back() == U' ') s.pop_back();
    }
    const std::u32string vi = U" <v.i.>";
    const size_t v = s.find(vi);
    if (v != std::u32string::npos) s.erase(v, vi.size());
    if (IsPhraseFile(code)) {
        EraseFirst(s, U'[');
        EraseFirst(s, U']');
    }
    if (!forTyping) {
        // The voice reads a quoted capital as the letter, not as the article.
        std::u32string quoted;
        for (size_t i = 0; i < s.size(); ++i) {
            const char32_t c = s[i];
            // A capital counts as standalone when neither neighbour is an ASCII letter; e.g. "plan
            // B" becomes plan "B", while "Bob" and "ABC" stay as they are.
            const bool standalone = (c == U'A' || c == U'B' || c == U'C') && (i == 0 || !IsAsciiLetter(s[i - 1])) &&
                                    (i + 1 == s.size() || !IsAsciiLetter(s[i + 1]));
            if (standalone) {
                quoted += U'"';
                quoted += c;
                quoted += U'"';
            } else {
                quoted += c;
            }
        }
        s = quoted;
    }
    return ToU8(s);
}

// Each character found in the table is replaced by its plain letters, found by linear search; e.g.
// "café" gives "cafe" and "Œuvre" gives "OEuvre".
std::string FoldAccents(std::string_view text) {
    struct Fold {
        char32_t from;
        const char32_t* to;
    };
    static const Fold kFolds[] = {
        {U'à', U"a"}, {U'á', U"a"}, {U'â', U"a"}, {U'ã', U"a"}, {U'ä', U"a"}, {U'å', U"a"},
        {U'À', U"A"}, {U'Á', U"A"}, {U'Â', U"A"}, {U'Ã', U"A"}, {U'Ä', U"A"}, {U'Å', U"A"},
        {U'æ', U"ae"}, {U'Æ', U"AE"}, {U'ç', U"c"}, {U'Ç', U"C"},
        {U'è', U"e"}, {U'é', U"e"}, {U'ê', U"e"}, {U'ë', U"e"},
        {U'È', U"E"}, {U'É', U"E"}, {U'Ê', U"E"}, {U'Ë', U"E"},
        {U'ì', U"i"}, {U'í', U"i"}, {U'î', U"i"}, {U'ï', U"i"},
        {U'Ì', U"I"}, {U'Í', U"I"}, {U'Î', U"I"}, {U'Ï', U"I"},
        {U'ñ', U"n"}, {U'Ñ', U"N"},
        {U'ò', U"o"}, {U'ó', U"o"}, {U'ô', U"o"}, {U'õ', U"o"}, {U'ö', U"o"},
        {U'Ò', U"O"}, {U'Ó', U"O"}, {U'Ô', U"O"}, {U'Õ', U"O"}, {U'Ö', U"O"},
        {U'œ', U"oe"}, {U'Œ', U"OE"}, {U'ß', U"s"},
        {U'ù', U"u"}, {U'ú', U"u"}, {U'û', U"u"}, {U'ü', U"u"},
        {U'Ù', U"U"}, {U'Ú', U"U"}, {U'Û', U"U"}, {U'Ü', U"U"},
    };
    std::u32string out;
    for (char32_t c : ToU32(text)) {
        const Fold* f = std::find_if(std::begin(kFolds), std::end(kFolds), [c](const Fold& x) { return x.from == c; });
        if (f != std::end(kFolds)) {
            out += f->to;
        } else {
            out += c;
        }
    }
    return ToU8(out);
}

// Bytes of multi-byte characters are all 0x80 or above, so only ASCII changes; e.g. "ÉLAN" gives
// "Élan".
std::string LowerAZ(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// limit counts characters, and apostrophes at or after that position are kept; e.g. "don't" gives
// "dont" with limit 4 but stays unchanged with limit 3.
std::string RemoveApostrophes(std::string_view text, size_t limit) {
    std::u32string s = ToU32(text);
    for (size_t i = 0; i < limit && i < s.size(); ++i) {
        if (s[i] == U'\'') s.erase(i, 1);  // the next character moves here and is skipped
    }
    return ToU8(s);
}

// Each pass starts from the stored text and takes the alternative after the first slash not
// handled by an earlier pass; e.g. "a/b/c x" gives "b x" and then "c x". The stored text itself
// enters the list only through its comma variants.
std::vector<std::string> AnswerVariants(std::string_view storedWord) {
    const std::u32string stored = ToU32(storedWord);
    std::vector<std::u32string> list;
    int handledSlashes = 0;
    // Each pass handles one more slash, so there are at most (slashes + 2) passes.
    const size_t maxPasses = static_cast<size_t>(std::count(stored.begin(), stored.end(), U'/')) + 2;
    for (size_t pass = 0; pass < maxPasses && list.size() < kMaxAnswerVariants; ++pass) {
        std::u32string s = stored;
        // Every slash beyond those of earlier passes is handled, also the ones
        // met again after the scan went back to the start, so no alternative
        // of another group is left standing with its slash.
        const int earlier = handledSlashes;
        int slashes = 0;
        bool handledSlash = false, handledParen = false, handledQuestion = false;
        size_t i = 0;
        while (i < s.size()) {
            const char32_t c = s[i];
            if (c == U'/') {
                ++slashes;
                if (slashes > earlier) {
                    handledSlash = true;
                    handledSlashes = std::max(handledSlashes, slashes);
                    // Keep the alternative after this slash: drop the one before it...
                    size_t start = i;
                    while (start > 0 && s[start - 1] != U' ') --start;
                    s.erase(start, i - start + 1);
                    i = start;
                    // ...and the ones after it.
                    const size_t next = s.find(U'/', i);
                    if (next != std::u32string::npos) {
                        const size_t space = s.find(U' ', next);
                        // The alternatives that follow run from the next slash up to the next
                        // space; e.g. "b/c x" becomes "b x". With no later space, the rest of the
                        // text goes.
                        s.erase(next, space == std::u32string::npos ? std::u32string::npos : space - next);
                        i = next;
                    } else {
                        i = 0;
                    }
                    continue;
                }
                ++i;
            } else if (c == U'(') {
                handledParen = true;
                s.erase(i, 1);
                const size_t close = s.find(U')', i);
                if (close != std::u32string::npos) s.erase(close, 1);
            } else if (c == U'[') {
                EraseFirst(s, U'[');
                EraseFirst(s, U']');
            } else if (c == U'_') {
                s.erase(i, std::min<size_t>(2, s.size() - i));
            } else if (c == U'@') {
                // @ removes itself together with the character before it; e.g. "ab@c" gives "ac".
                if (i > 0) {
                    s.erase(i - 1, 2);
                    --i;
                } else {
                    s.erase(i, 1);
                }
            } else if ((c == U'1' || c == U'2' || c == U'3') && s.find(c) == s.size() - 1) {
                s.erase(i, 1);
            } else {
                ++i;
            }
        }
        // When the text ends in ?, ¿ or ¡, the first "?" goes together with the character before
        // it; e.g. "is it ?" gives "is it".
        if (!s.empty() && (s.back() == U'?' || s.back() == U'¿' || s.back() == U'¡')) {
            const size_t q = s.find(U'?');
            if (q != std::u32string::npos && q >= 1) {
                handledQuestion = true;
                s.erase(q - 1, 2);
            }
        }
        // A pass that handled no slash, parenthesis or question mark ends the expansion, so
        // brackets or @ alone never yield a variant; an unchanged repeat also ends it.
        if (!handledSlash && !handledParen && !handledQuestion) break;
        if (!list.empty() && list.back() == s) break;
        list.push_back(s);
    }
    // Spaces after commas are optional.
    std::vector<std::u32string> bases;
    bases.push_back(stored);
    bases.insert(bases.end(), list.begin(), list.end());
    // Each ", " is joined in turn; e.g. "a, b, c" adds "a,b, c" and then "a,b,c".
    for (std::u32string s : bases) {
        size_t p;
        while (list.size() < kMaxAnswerVariants && (p = s.find(U", ")) != std::u32string::npos) {
            s.erase(p + 1, 1);
            list.push_back(s);
        }
    }
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& s : list) out.push_back(ToU8(s));
    return out;
}

namespace {

// Uses the answer form for phrase files and the display form otherwise, then drops one trailing
// digit 1 to 9 or a lone "0"; e.g. "bank2" becomes "bank".
std::string ExpectedAnswer(std::string_view storedWord, std::string_view code, bool userFile) {
    std::string expected = IsPhraseFile(code) ? AnswerForm(storedWord, true, code, userFile)
                                              : DisplayWord(storedWord, true, userFile);
    if (!expected.empty()) {
        const char last = expected.back();
        if ((last >= '1' && last <= '9') || expected == "0") expected.pop_back();
    }
    return expected;
}

size_t CharCount(std::string_view s) { return ToU32(s).size(); }

// Rule for the phrase variants: returns whether any variant was accepted and
// the last variant (for the prefix exception).
bool VariantAccepted(std::string_view storedWord, std::string_view typed, const std::string& expected) {
    const std::vector<std::string> variants = AnswerVariants(storedWord);
    bool accepted = false;
    const size_t limit = CharCount(typed);
    for (const std::string& v : variants) {
        if (v == typed || LowerAZ(v) == typed || FoldAccents(v) == typed) {
            accepted = true;
            continue;
        }
        const std::string bare = RemoveApostrophes(v, limit);
        if (bare == typed || LowerAZ(bare) == typed) accepted = true;
    }
    if (!accepted) return false;
    // An accepted answer is still refused when the last variant differs from the expected form and
    // is a prefix of it; e.g. expected "give up on" with last variant "give up".
    const std::string& last = variants.empty() ? std::string() : variants.back();
    if (!last.empty() && last != expected) {
        const std::u32string l = ToU32(last), e = ToU32(expected);
        if (e.size() >= l.size() && e.compare(0, l.size(), l) == 0) return false;
    }
    return true;
}

}  // namespace

bool AnswerMatches(std::string_view storedWord, std::string_view typed, std::string_view code, bool userFile) {
    const std::string expected = ExpectedAnswer(storedWord, code, userFile);
    // Only the stored side is lowered or folded and the typed text is used as given, so typed
    // "bank" matches "Bank", but typed "Bank" does not match "bank".
    if (expected == typed || LowerAZ(expected) == typed || FoldAccents(expected) == typed) return true;
    const std::string bare = RemoveApostrophes(expected, CharCount(typed));
    if (bare == typed || LowerAZ(bare) == typed) return true;
    if (IsPhraseFile(code)) return VariantAccepted(storedWord, typed, expected);
    return false;
}

// The answer forms of the three option words are also accepted, checked without accent folding.
// The stored word's variants are tried last.
bool PhraseAnswerMatches(std::string_view storedWord, const std::array<std::string, 3>& optionWords,
                         std::string_view typed, std::string_view code, bool userFile) {
    const std::string form = AnswerForm(storedWord, true, code, userFile);
    if (form == typed || LowerAZ(form) == typed || FoldAccents(form) == typed) return true;
    const size_t limit = CharCount(typed);
    for (const std::string& option : optionWords) {
        const std::string f = AnswerForm(option, true, code, userFile);
        if (f == typed || LowerAZ(f) == typed) return true;
        const std::string bare = RemoveApostrophes(f, limit);
        if (bare == typed || LowerAZ(bare) == typed) return true;
    }
    return VariantAccepted(storedWord, typed, ExpectedAnswer(storedWord, code, userFile));
}

bool SharesMeaning(const TTango& a, const TTango& b) {
    int m = 1;
    // Meaning 1 of a is always compared, and further meanings only up to the first empty one; each
    // is compared with all six slots of b.
    for (int k = 1; k < 6 && !a.Meanings[static_cast<size_t>(k)].empty(); ++k) ++m;
    for (int i = 0; i < m; ++i) {
        for (const std::string& mb : b.Meanings) {
            if (a.Meanings[static_cast<size_t>(i)] == mb) return true;
        }
    }
    return false;
}

// The first character always shows. In phrases, apostrophes, commas, spaces, A, B, C and ? also
// show and lastLetterHint is ignored; e.g. "apple" with the hint gives "a***e", and the phrase
// "it's A" gives "i*'* A".
std::string TypingMask(std::string_view answer, bool phrase, bool lastLetterHint) {
    std::u32string s = ToU32(answer);
    for (size_t i = 1; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (phrase) {
            if (c == U'\'' || c == U',' || c == U' ' || c == U'A' || c == U'B' || c == U'C' || c == U'?') continue;
        } else if (lastLetterHint && i + 1 == s.size()) {
            continue;
        }
        s[i] = U'*';
    }
    return ToU8(s);
}

}  // namespace veltara
