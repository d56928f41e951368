// The record reader: whole files (UTF-8 or UTF-16) and single lines, with the
// write/read round trip of every line it accepts.
#include "fuzz_util.h"
#include "core/store/records.h"
#include "core/util/text_file.h"

using namespace veltara;

namespace {
bool sameRecord(const TTango& a, const TTango& b) {
    return a.Stage == b.Stage && a.CountHistory == b.CountHistory && a.CountHistoryLength == b.CountHistoryLength &&
           a.DateHistory == b.DateHistory && a.DateHistoryLength == b.DateHistoryLength &&
           a.AskedCount == b.AskedCount && a.WrongCount == b.WrongCount && a.ResetCount == b.ResetCount &&
           a.Level == b.Level && a.NextCount == b.NextCount && a.NextDate == b.NextDate && a.StarX == b.StarX &&
           a.StarY == b.StarY && a.Lapsed == b.Lapsed;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz::ScratchFolder() / "record" / "Record_TT.dat";
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    std::vector<std::string> lines;
    try {
        CheckRecordFile(file, nullptr);
        lines = ReadRecordFileLines(file);
    } catch (const DataFileError&) {
        return 0;
    }
    for (size_t i = 0; i < lines.size() && i < 64; ++i) {
        TTango t;
        t.Word = lines[i].substr(0, lines[i].find('\t'));
        try {
            ParseRecordLine(lines[i], t, "Record_TT.dat", static_cast<int>(i + 1));
            ParseHistory(t, "Record_TT.dat", static_cast<int>(i + 1));
        } catch (const DataFileError&) {
            continue;
        }
        // What was accepted is written and read back unchanged. (A headword
        // holding a TAB is not a record the trainer writes.)
        const std::string again = FormatRecordLine(t);
        TTango back;
        back.Word = t.Word;
        try {
            ParseRecordLine(again, back, "Record_TT.dat", 1);
            ParseHistory(back, "Record_TT.dat", 1);
        } catch (const DataFileError&) {
            fuzz::Check(false, "a written record line does not read back");
        }
        fuzz::Check(sameRecord(t, back), "record fields changed on the round trip");
        fuzz::Check(FormatRecordLine(back) == again, "record line changed on the round trip");
    }
    return 0;
}
