#include "core/store/text_codec.h"

#include <gtest/gtest.h>

namespace veltara {
namespace {

TEST(TextCodec, EncodeThenDecodeGivesTheSameBytes) {
    const char* cases[] = {
        "",
        "\xEF\xBB\xBFV201\r\n1\tbank1\tbæŋk\t\t銀行\t土手\r\n",  // BOM, TAB, CR LF, IPA, Japanese
        "\t\t\r\n\r\n",
        "emoji 😀 and 𠮷",  // astral characters as surrogate pairs
        "\x01\x02\x03 low control codes wrap around",
    };
    for (const char* plain : cases) {
        auto disguised = EncodeText(plain);
        ASSERT_TRUE(disguised) << plain;
        auto back = DecodeText(*disguised);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(TextCodec, DisguisedTextHasNoLineBreaksOrTabs) {
    auto disguised = EncodeText("a\tb\r\nc\n");
    ASSERT_TRUE(disguised);
    EXPECT_EQ(disguised->find_first_of("\t\r\n"), std::string::npos);
    // Each unit moves by the offset: 'a' + 7 = 'h'.
    EXPECT_EQ((*disguised)[0], 'a' + kDisguiseOffset);
}

TEST(TextCodec, DecodeShiftsCodeUnitsDown) {
    auto plain = DecodeText(std::string("h\x10i"));  // 'h' TAB+7 'i'
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, "a\tb");
}

TEST(TextCodec, InvalidUtf8IsRefused) {
    const char* bad[] = {"\xFF", "\xC0\xAF", "\xED\xA0\x80", "abc\xE3\x81", "\xF4\x90\x80\x80"};
    for (const char* b : bad) {
        EXPECT_FALSE(IsValidUtf8(b)) << b;
        EXPECT_FALSE(DecodeText(std::string_view(b)));
        EXPECT_FALSE(EncodeText(std::string_view(b)));
    }
}

TEST(TextCodec, TextThatWouldShiftIntoTheSurrogatesIsRefused) {
    // U+D7FF moves to 0xD806, a lone surrogate that UTF-8 cannot carry.
    EXPECT_FALSE(EncodeText("\xED\x9F\xBF"));
}

TEST(TextCodec, DamagedDisguisedTextStillDecodesSafely) {
    // A unit that decodes into the surrogate range becomes U+FFFD instead of
    // invalid UTF-8.
    auto plain = DecodeText(std::string("\xED\x9F\xBF"));  // U+D7FF - 7 is not a surrogate
    ASSERT_TRUE(plain);
    EXPECT_TRUE(IsValidUtf8(*plain));
    const std::u16string lone = u"\xE006";  // decodes to 0xDFFF, a lone low surrogate
    EXPECT_EQ(Utf16ToUtf8(DecodeText(lone)), "\xEF\xBF\xBD");
}

TEST(TextCodec, Utf16LittleEndianBytes) {
    const std::string bytes("\xFF\xFE" "a\0\x8A\x30", 6);  // mark, 'a', U+308A り
    EXPECT_EQ(Utf16ToUtf8(Utf16LeBytesToUtf16(bytes)), "aり");
    EXPECT_EQ(Utf16LeBytesToUtf16(std::string("a\0b", 3)), u"a");  // odd trailing byte dropped
}

}  // namespace
}  // namespace veltara
