// Every reader of the store meets arbitrary bytes: it either reads them or
// reports a DataFileError, and never reads or writes outside its tables.
// (Run under the address sanitizer to see the "never" part.)
#include <random>

#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/text_codec.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// Random text built from the characters that matter to the parsers.
std::string noise(std::mt19937& rng, size_t maxLength) {
    // Pieces are chosen to trip parsers: separators, brackets, digits, long numbers, full-width
    // marks, bytes that are not valid UTF-8, and a NUL.
    static const std::vector<std::string> pieces = {
        "\t", "\r\n", "\n", "\r", "[", "]", "(", ")", "/", "@", "_", "1", "2", "3", "9", "0", "-", " ",
        "a", "x", "：", "｜", "銀", "--------", "PopUp", "void", "1.0", "\xFF", "\xFE", "\x83", std::string(1, '\0'),
        "2024/5/7", "30001", "99999999999", "TRUE"};
    std::uniform_int_distribution<size_t> len(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::string s;
    // The length counts pieces, not bytes, so one text can hold many more bytes than maxLength.
    for (size_t n = len(rng); n > 0; --n) s += pieces[pick(rng)];
    return s;
}

// Runs f. A DataFileError counts as a proper report and passes, any other std::exception fails the
// test, and anything else escapes to gtest.
template <typename F>
void expectReadOrDataError(F&& f, const std::string& input) {
    try {
        f();
    } catch (const DataFileError&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected " << e.what() << " for input of " << input.size() << " bytes";
    }
}

TEST(DamagedInput, ParsersAcceptOrReportAnyText) {
    // Fixed seeds give the same 400 texts on every run, so a failure can be reproduced.
    std::mt19937 rng(20240507);
    WordTable table;
    for (int round = 0; round < 400; ++round) {
        const std::string text = noise(rng, 60);
        for (const char* code : {"TT", "TJ", "IT", "ETB"})
            expectReadOrDataError([&] { ParseLearningText(text, code, round % 3 == 0 ? 0 : 29998, table, "x"); },
                                  text);
        QuoteList quotes;
        int version = 0;
        expectReadOrDataError([&] { ParseQuoteText(text, quotes, version, "q"); }, text);
        expectReadOrDataError([&] {
            TUD s;
            LineReader r(SplitLines(text), "s");
            ReadSettingsLines(r, s, "TJ");
        }, text);
        expectReadOrDataError([&] {
            TTango t;
            ParseRecordLine(text, t, "r", 1);
        }, text);
        TTango h;
        // Stage alternates between 1 and 2, and the stated history lengths run from 0 to 119
        // whatever the text holds.
        h.Stage = 1 + round % 2;
        h.CountHistory = h.DateHistory = text;
        h.CountHistoryLength = h.DateHistoryLength = round % 120;
        expectReadOrDataError([&] { ParseHistory(h); }, text);
        // However long the stated length, the parsed marks must never exceed kHistoryCapacity.
        EXPECT_LE(h.CountMarks.size(), kHistoryCapacity);
        // Display and markup always give text back.
        (void)DisplayWord(text, round % 2 == 0);
        (void)FormatMeaning(text, round % 2 == 0 ? QuestionKind::Italian : QuestionKind::Word);
        (void)BytesToText(text);
        (void)DecodeText(std::string_view(text));
    }
}

TEST(DamagedInput, FilesOfAnyContent) {
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const std::string text = noise(rng, 400);
        // The same noise goes into every catalogue-side file and the record file, so each reader
        // sees it regardless of which file it opens first.
        for (const char* file : {kCataloguePcFile, kCatalogueUserFile, kUserTitlesFile, kModifiedDatesFile})
            WriteBytes(paths.DataPath(file), text);
        WriteBytes(paths.DataPath(kSiteCatalogueFile), text);
        WriteBytes(paths.DataPath("record/Record_TT.dat"), text);
        Catalogue c;
        SiteCatalogue site;
        expectReadOrDataError([&] { ReadSiteCatalogue(paths.DataPath(kSiteCatalogueFile), site); }, text);
        expectReadOrDataError([&] { LoadCatalogue(paths, site, c); }, text);
        // The dates file is written again after LoadCatalogue, so UserFileChanged reads the noise
        // regardless of what the load left there.
        WriteBytes(paths.DataPath(kModifiedDatesFile), text);
        // 1 + round % 49 gives slots 1..49, so maker slots, gaps and user slots are all asked
        // about.
        expectReadOrDataError([&] { (void)UserFileChanged(paths, 1 + round % 49, paths.DataPath(kUserTitlesFile)); },
                              text);
        (void)CheckRecordFile(paths.DataPath("record/Record_TT.dat"), nullptr);
        expectReadOrDataError([&] { (void)ReadRecordFileLines(paths.DataPath("record/Record_TT.dat")); }, text);
    }
}

}  // namespace
}  // namespace veltara
