/*
 * Lenient UTF-8 decoding and encoding, Japanese script tests and byte-wise string helpers for the
 * content builders. DecodeUtf8 never fails: any byte that does not begin a complete sequence
 * becomes U+FFFD and decoding resumes at the next byte, so ContainsJapanese works on any input.
 * Unlike the strict decoder in unicode.cpp, it checks only the lead and continuation bit patterns
 * and lets overlong forms, surrogates and values above U+10FFFF through. The string helpers treat
 * only ASCII characters specially and pass other bytes through unchanged.
 */
#include "core/util/utf8_text.h"

namespace veltara::content {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Every code point uses at least one byte, so the byte count is an upper bound on the output
    // length.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            // Continuation bytes used as a lead and bytes F8 and above land here.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // Example "a\xE3\x81": after 'a', E3 needs two more bytes but the text ends, so it
            // gives U+FFFD and i moves on by one. Then 0x81 fails as a lead and gives a second
            // U+FFFD.
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            const unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // Here the code-point count is only a lower bound on the bytes needed.
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

// The two ranges are the Hiragana and Katakana blocks, so the katakana long-vowel mark U+30FC
// counts as kana.
bool IsKana(char32_t c) {
    return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF);
}

bool IsKanji(char32_t c) {
    // CJK Unified Ideographs, Extension A, and the iteration mark U+3005.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005;
}

bool IsJapaneseChar(char32_t c) { return IsKana(c) || IsKanji(c); }

bool ContainsJapanese(std::string_view text) {
    for (char32_t c : DecodeUtf8(text))
        if (IsJapaneseChar(c)) return true;
    return false;
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' ||
                     text[e - 1] == '\n'))
        --e;
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator returns the text as one part. Without this, find would match at start
    // forever and the loop would never end.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        // Adjacent separators give empty parts, and "" gives one empty part, as in SplitFields.
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Bytes at 0x80 and above are never touched, so UTF-8 text stays intact.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace veltara::content
