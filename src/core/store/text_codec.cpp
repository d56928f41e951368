/*
 * Applies the kDisguiseOffset shift in both directions, either on UTF-16 units directly or on
 * UTF-8 by converting through UTF-16 and back.
 */
#include "core/store/text_codec.h"

namespace veltara {

std::u16string DecodeText(std::u16string_view disguised) {
    std::u16string out(disguised);
    for (auto& u : out) u = static_cast<char16_t>(u - kDisguiseOffset);
    return out;
}

std::u16string EncodeText(std::u16string_view plain) {
    std::u16string out(plain);
    for (auto& u : out) u = static_cast<char16_t>(u + kDisguiseOffset);
    return out;
}

std::optional<std::string> DecodeText(std::string_view disguisedUtf8) {
    auto units = Utf8ToUtf16(disguisedUtf8);
    if (!units) return std::nullopt;
    return Utf16ToUtf8(DecodeText(*units));
}

std::optional<std::string> EncodeText(std::string_view plainUtf8) {
    auto units = Utf8ToUtf16(plainUtf8);
    if (!units) return std::nullopt;
    const std::u16string shifted = EncodeText(*units);
    // Checked after shifting because adding the offset can turn an ordinary unit into a surrogate,
    // which would not survive the round trip through UTF-8.
    if (!IsWellFormedUtf16(shifted)) return std::nullopt;
    return Utf16ToUtf8(shifted);
}

}  // namespace veltara
