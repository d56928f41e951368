// The learning files that ship in data/resource load without loss.
#include "core/platform/random.h"
#include "core/store/learning_file.h"
#include "core/store/text_codec.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

TEST(ShippedFiles, EveryLearningFileLoadsCompletely) {
    // VELTARA_SOURCE_DIR points the test at the files in the source tree.
    const fs::path resource = fs::path(VELTARA_SOURCE_DIR) / "data" / "resource";
    int checked = 0;
    for (const char* code : {"TT", "TJ", "IT", "DT", "DJ"}) {
        const fs::path file = resource / (std::string(code) + "_enc.dat");
        // Codes without a file are skipped; checked counts only the files found.
        if (!fs::exists(file)) continue;
        ++checked;
        const std::string plain = ReadDisguisedFile(file);
        // Re-encoding the decoded text must give the file's bytes exactly, so decoding loses no
        // character.
        EXPECT_EQ(EncodeText(plain).value_or(""), Bytes(file)) << code;  // the disguise is exact
        WordTable table;
        const auto r = ParseLearningText(plain, code, 0, table, file.filename());
        EXPECT_TRUE(r.rejectedLines.empty()) << code;
        EXPECT_FALSE(r.unsupportedFields) << code;
        EXPECT_GE(table.TangoTotal, 3) << code;
        // Entries must be numbered 1 to TangoTotal without gaps, and each must have a word and a
        // meaning.
        for (int n = 1; n <= table.TangoTotal; ++n) {
            EXPECT_EQ(table[n].Number, n) << code << " has a gap at " << n;
            EXPECT_FALSE(table[n].Word.empty()) << code << " " << n;
            EXPECT_FALSE(table[n].MeaningText.empty()) << code << " " << n;
        }
    }
    const fs::path quotes = resource / "ENG_Quote_enc.dat";
    if (fs::exists(quotes)) {
        ++checked;
        QuoteList list;
        int version = 0;
        ParseQuoteText(ReadDisguisedFile(quotes), list, version, quotes.filename());
        EXPECT_GT(version, 0);
        EXPECT_GT(list.EntryCount(), 0);
        EXPECT_LE(list.EntryCount(), kQuoteCapacity);
    }
    // The test is skipped rather than passed when no file was found, so an empty resource folder
    // is not reported as a success.
    if (checked == 0) GTEST_SKIP() << "no learning files in data/resource yet";
}

}  // namespace
}  // namespace veltara
