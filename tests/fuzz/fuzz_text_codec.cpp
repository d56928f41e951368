// Text decoding: UTF-8 / CP932 detection, UTF-16 files of older releases, and
// the disguise round trip (every text EncodeText accepts decodes back).
#include "fuzz_util.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

using namespace veltara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string text = BytesToText(bytes);
    fuzz::Check(IsValidUtf8(text), "BytesToText gave invalid UTF-8");
    fuzz::Check(IsValidUtf8(Utf16ToUtf8(Utf16LeBytesToUtf16(bytes))), "UTF-16 conversion gave invalid UTF-8");
    SplitLines(text);
    if (auto disguised = EncodeText(bytes)) {
        const auto plain = DecodeText(*disguised);
        fuzz::Check(plain && *plain == bytes, "EncodeText does not decode back");
    }
    if (auto plain = DecodeText(bytes)) fuzz::Check(IsValidUtf8(*plain), "DecodeText gave invalid UTF-8");
    fuzz::Check(QuoteForMessage(bytes).size() <= kMaxQuotedValue * 4 + 3, "a quoted value is not cut");
    return 0;
}
