#pragma once
// UTF-8 and UTF-16 conversions of the whole program (texts are std::string
// holding UTF-8; the disguised files and old records are UTF-16 underneath).
#include <optional>
#include <string>
#include <string_view>

namespace veltara {

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// nullopt when text is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// A lone surrogate becomes U+FFFD, so any code-unit sequence converts.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-16 little endian bytes (an optional FF FE mark is skipped); an odd
// trailing byte is dropped.
std::u16string Utf16LeBytesToUtf16(std::string_view bytes);
// Every surrogate is part of a high-low pair.
bool IsWellFormedUtf16(std::u16string_view text);

}  // namespace veltara
