#pragma once
// Small UTF-8 helpers for the content builders: they walk dictionary text by
// code point and classify Japanese script, without pulling in a locale.
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

// Decodes UTF-8; an invalid byte becomes U+FFFD so that callers can reject it.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

bool IsKana(char32_t c);
bool IsKanji(char32_t c);
// Hiragana, katakana (with the long-vowel mark) or kanji.
bool IsJapaneseChar(char32_t c);
bool ContainsJapanese(std::string_view text);

std::string Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string AsciiLower(std::string_view text);

}  // namespace veltara::content
