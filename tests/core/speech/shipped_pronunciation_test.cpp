// Every pronunciation in the learning files we ship must be drawable: a token
// outside the notation would show a placeholder box to the learner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/speech/pronunciation.h"
#include "core/store/text_codec.h"

namespace veltara {
namespace {

// Only the word files with a pronunciation field, TT and DT, are checked. An absent file is passed
// over, and if no row is checked at all the test is skipped rather than passing on nothing.
TEST(ShippedPronunciations, NeverMeetAnUnknownToken) {
    const std::filesystem::path resource = std::filesystem::path(VELTARA_SOURCE_DIR) / "data/resource";
    int checked = 0;
    for (const char* code : {"TT", "DT"}) {  // the files with a pronunciation field
        const auto path = resource / (std::string(code) + "_enc.dat");
        if (!std::filesystem::exists(path)) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        // The files are stored encoded, and a file that fails to decode stops the test.
        const auto text = DecodeText(raw.str());
        ASSERT_TRUE(text.has_value()) << path;
        std::vector<std::string> lines;
        std::stringstream split(*text);
        for (std::string line; std::getline(split, line);) {
            // Drops a trailing carriage return so that CRLF files leave no '\r' on the last field.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        // The first line and the last line are not checked.
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            std::vector<std::string> fields;
            std::stringstream f(lines[i]);
            for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
            // The pronunciation is the third tab-separated field. Rows without one are skipped and
            // not counted.
            if (fields.size() < 3 || fields[2].empty()) continue;
            const auto layout = LayoutPronunciation(" " + fields[2], 8, [](int) { return 8; });
            EXPECT_TRUE(layout.unknownTokens.empty())
                << code << " line " << i + 1 << ": " << fields[2] << " (" << layout.unknownTokens.front() << ")";
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no word file with pronunciations is shipped yet";
    // The number of checked pronunciations is recorded as a property in the test report.
    RecordProperty("pronunciations", checked);
}

}  // namespace
}  // namespace veltara
