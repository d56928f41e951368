// The learning-file and quotation readers, on plain text and on disguised
// text (decoded first, as the trainer reads shipped files).
#include "fuzz_util.h"
#include "core/store/learning_file.h"
#include "core/store/tango.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

using namespace veltara;

namespace {
void parseAll(std::string_view text) {
    // One table for the whole run: clearing 30000 entries per input would
    // cost more than the parse; entries a parse does not touch do not matter.
    static WordTable table;
    for (const char* code : {"TT", "TJ", "IT"}) {
        try {
            ParseLearningText(text, code, 0, table, "TT_enc.dat");
        } catch (const DataFileError&) {
        }
    }
    static QuoteList quotes;  // a fixed table as well
    int version = 0;
    try {
        ParseQuoteText(text, quotes, version, "ENG_Quote_enc.dat");
    } catch (const DataFileError&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    parseAll(BytesToText(bytes));
    if (auto plain = DecodeText(bytes)) parseAll(*plain);
    return 0;
}
