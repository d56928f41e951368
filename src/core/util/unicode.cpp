/*
 * Converts between UTF-8 strings and UTF-16 code units, and checks both forms. decodeUtf8 is the
 * one strict decoder shared by IsValidUtf8 and Utf8ToUtf16, so both reject exactly the same
 * inputs. appendUtf8 encodes for Utf16ToUtf8, which never fails because lone surrogates become
 * U+FFFD. Utf16LeBytesToUtf16 only assembles code units from byte pairs and validates nothing;
 * IsWellFormedUtf16 can check its result.
 */
#include "core/util/unicode.h"

namespace veltara {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes one code point at text[i]; returns the number of bytes used, 0 when
// the bytes there are not a valid UTF-8 sequence.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c0 = b(i);
    if (c0 < 0x80) {
        cp = c0;
        return 1;
    }
    size_t n = 0;
    char32_t min = 0;
    if ((c0 & 0xE0) == 0xC0) {
        n = 2;
        cp = c0 & 0x1F;
        min = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        n = 3;
        cp = c0 & 0x0F;
        min = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        n = 4;
        cp = c0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so nothing is read past the end.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it gives 0. ED A0 80
    // decodes to 0xD800, a surrogate, and is rejected too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Expects cp ≤ 0x10FFFF and no surrogate. Utf16ToUtf8 replaces lone surrogates before calling, so
// they never reach this function.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool IsWellFormedUtf16(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate must be followed by a low one and the pair is skipped together. A low
        // surrogate met on its own fails.
        if (isHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return false;
            ++i;
        } else if (isLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = decodeUtf8(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = decodeUtf8(text, i, cp);
        if (n == 0) return std::nullopt;
        i += n;
        // Example U+1F600: subtracting 0x10000 gives 0xF600. 0xF600 >> 10 = 0x3D gives D83D, and
        // 0xF600 & 0x3FF = 0x200 gives DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is enough, because a pair of units needs only four bytes.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::u16string Utf16LeBytesToUtf16(std::string_view bytes) {
    size_t start = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        start = 2;
    std::u16string out;
    // start is 2 only when there are at least two bytes, so the subtraction cannot wrap. The loop
    // condition drops an odd trailing byte.
    out.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return out;
}

}  // namespace veltara
