#pragma once
// Text encodings of the data store.
//
// Shipped learning files, the quotation list and the etymology data are UTF-8
// files whose every UTF-16 code unit (line breaks and tabs included) has been
// moved up by kDisguiseOffset. DecodeText moves them back; EncodeText is its
// exact inverse and is what veltara-tool uses to write such files. The offset
// is chosen so that TAB, LF and CR all land on unused control codes (0x10,
// 0x11, 0x14): a disguised file has no line breaks at all, so nothing that
// treats it as lines can reorder or rewrap it by accident.
//
// Everywhere else texts are std::string holding UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "core/util/unicode.h"  // the UTF-8/UTF-16 conversions the codec is built on

namespace veltara {

inline constexpr char16_t kDisguiseOffset = 7;

// Code-unit level disguise and its reversal (units wrap modulo 0x10000).
std::u16string DecodeText(std::u16string_view disguised);
std::u16string EncodeText(std::u16string_view plain);

// UTF-8 level: nullopt when the input is not valid UTF-8. EncodeText also
// refuses plain text whose shifted form would not be valid UTF-16 (a few code
// points just below the surrogate range and some astral characters), because
// such a file could not be stored as UTF-8 and decoded back unchanged.
std::optional<std::string> DecodeText(std::string_view disguisedUtf8);
std::optional<std::string> EncodeText(std::string_view plainUtf8);

}  // namespace veltara
