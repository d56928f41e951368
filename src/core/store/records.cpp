#include "core/store/records.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string_view>

#include "core/platform/dialogs.h"
#include "core/platform/random.h"
#include "core/store/damaged_files.h"
#include "core/store/folders.h"
#include "core/store/settings.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

const char* const kDamagedRecordMessage = "記録ファイルが損傷しています。内容を初期化します。";

namespace {

std::string_view fieldAt(const std::vector<std::string_view>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string_view();
}

// Walks "<mark>[<level>]" entries. Returns false at the end of the text or at
// an entry that is not in that shape.
bool nextHistoryEntry(std::string_view text, size_t& pos, std::string_view& mark, std::string_view& level) {
    if (pos >= text.size()) return false;
    const size_t open = text.find('[', pos);
    if (open == std::string_view::npos || open + 2 >= text.size()) return false;
    mark = text.substr(pos, open - pos);
    // One digit when "]" follows it, otherwise two.
    const size_t digits = text[open + 2] == ']' ? 1 : 2;
    if (open + 1 + digits >= text.size() || text[open + 1 + digits] != ']') return false;
    level = text.substr(open + 1, digits);
    pos = open + digits + 2;
    return true;
}

}  // namespace

fs::path RecordFilePath(const StorePaths& paths, std::string_view code) {
    return paths.DataPath("record/Record_" + std::string(code) + ".dat");
}

namespace {

// The damage test of a UTF-16 little-endian file (an older release's form):
// line ends are the code units CR and LF, not bytes of those values, which
// also occur as the low byte of a character (不 U+4E0D, 《 U+300A).
bool Utf16RecordFileDamaged(std::string_view bytes) {
    auto unit = [&](size_t i) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    };
    auto lineEnd = [](uint16_t u) { return u == 0x0D || u == 0x0A; };
    size_t end = std::string_view::npos;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (lineEnd(unit(i))) {
            end = i;
            break;
        }
    }
    // No line break, or an empty first record (only the byte-order mark).
    if (end == std::string_view::npos || end == 2) return true;
    for (size_t i = end; i + 1 < bytes.size(); i += 2) {
        if (!lineEnd(unit(i)) && unit(i) != 0) return false;
    }
    return true;  // nothing follows the first line
}

}  // namespace

bool CheckRecordFile(const fs::path& file, Dialogs* dialogs) {
    const auto bytes = ReadFileBytes(file).value_or(std::string());
    bool damaged;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        damaged = Utf16RecordFileDamaged(bytes);
    } else {
        const size_t end = bytes.find_first_of("\r\n");
        // Nothing but line ends after the first line, or no line end at all.
        damaged = end == std::string::npos || bytes.find_first_not_of("\r\n", end) == std::string::npos;
    }
    if (damaged && dialogs) dialogs->error(kDamagedRecordMessage);
    return !damaged;
}

void ResetWordRecord(TTango& t, bool keepCounters, Random& random) {
    t.Stage = 1;
    t.CountHistory.clear();
    t.CountHistoryLength = 0;
    t.CountMarks.clear();
    t.CountLevels.clear();
    t.DateHistory.clear();
    t.DateHistoryLength = 0;
    t.DateMarks.clear();
    t.DateLevels.clear();
    t.Level = 0;
    t.NextCount = 0;
    t.NextDate.clear();
    t.Lapsed = false;
    if (!keepCounters) {
        t.AskedCount = 0;
        t.WrongCount = 0;
        t.ResetCount = 0;
        t.StarX = 1 + random.below(kStarMapWidth);
        t.StarY = 1 + random.below(kStarMapHeight);
    }
}

void ResetWordRecord(WordTable& table, int n, bool keepCounters, Random& random) {
    ResetWordRecord(table[n], keepCounters, random);
}

void ParseHistory(TTango& t, const fs::path& file, int line) {
    t.CountMarks.clear();
    t.CountLevels.clear();
    t.DateMarks.clear();
    t.DateLevels.clear();
    if (t.Stage != 1 && t.Stage != 2) return;
    const std::string_view text = t.Stage == 1 ? t.CountHistory : t.DateHistory;
    const int length = std::min(t.Stage == 1 ? t.CountHistoryLength : t.DateHistoryLength, kHistoryCapacity);
    size_t pos = 0;
    std::string_view mark, level;
    for (int k = 1; k <= length && nextHistoryEntry(text, pos, mark, level); ++k) {
        const int lv = ParseStrictInt(level, file, line);
        if (!IsRecordLevel(lv)) ThrowOutOfRange(level, file, line);
        if (t.Stage == 1) {
            const int count = ParseStrictInt(mark, file, line);
            if (count < 0) ThrowOutOfRange(mark, file, line);
            t.CountMarks[k] = count;
            t.CountLevels[k] = lv;
        } else {
            if (!ParseDateText(mark)) ThrowOutOfRange(mark, file, line);
            t.DateMarks[k] = std::string(mark);
            t.DateLevels[k] = lv;
        }
    }
}

std::string FormatCountHistory(const TTango& t) {
    std::string text;
    for (int k = 1; k <= std::min(t.CountHistoryLength, kHistoryCapacity); ++k)
        text += std::to_string(t.CountMarks.get(k)) + "[" + std::to_string(t.CountLevels.get(k)) + "]";
    return text;
}

std::string FormatDateHistory(const TTango& t) {
    std::string text;
    for (int k = 1; k <= std::min(t.DateHistoryLength, kHistoryCapacity); ++k)
        text += t.DateMarks.get(k) + "[" + std::to_string(t.DateLevels.get(k)) + "]";
    return text;
}

std::string FormatRecordLine(const TTango& t) {
    std::string line;
    line.reserve(64 + t.Word.size() + t.CountHistory.size() + t.DateHistory.size());
    const auto add = [&line](std::string_view v) {
        line += v;
        line += '\t';
    };
    add(t.Word);
    add(std::to_string(t.Stage));
    add(t.CountHistory);
    add(std::to_string(t.CountHistoryLength));
    add(t.DateHistory);
    add(std::to_string(t.DateHistoryLength));
    add(std::to_string(t.AskedCount));
    add(std::to_string(t.WrongCount));
    add(std::to_string(t.ResetCount));
    add(std::to_string(t.Level));
    add(std::to_string(t.NextCount));
    add(t.NextDate);
    add(std::to_string(t.StarX));
    add(std::to_string(t.StarY));
    line += t.Lapsed ? "TRUE" : "FALSE";
    return line;
}

bool IsRecordLevel(int level) { return (level >= 0 && level <= 12) || level == 99; }

void ParseRecordLine(std::string_view line, TTango& t, const fs::path& file, int n) {
    const auto f = SplitFields(line);
    // A number and the range the scheduling rules can work with; anything
    // else is damage, not a value to compute with.
    const auto num = [&](size_t i, int low, int high) {
        const int v = ParseStrictInt(fieldAt(f, i), file, n);
        if (v < low || v > high) ThrowOutOfRange(fieldAt(f, i), file, n);
        return v;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    t.Stage = num(1, 1, 3);
    t.CountHistory = std::string(fieldAt(f, 2));
    t.CountHistoryLength = num(3, 0, kHistoryCapacity);
    t.DateHistory = std::string(fieldAt(f, 4));
    t.DateHistoryLength = num(5, 0, kHistoryCapacity);
    t.AskedCount = num(6, 0, kMax);
    t.WrongCount = num(7, 0, kMax);
    t.ResetCount = num(8, 0, kMax);
    t.Level = ParseStrictInt(fieldAt(f, 9), file, n);
    if (!IsRecordLevel(t.Level)) ThrowOutOfRange(fieldAt(f, 9), file, n);
    t.NextCount = num(10, 0, kMax);
    t.NextDate = std::string(fieldAt(f, 11));
    if (!t.NextDate.empty() && !ParseDateText(t.NextDate)) ThrowOutOfRange(t.NextDate, file, n);
    // 0 is a word the map has not placed yet (a table entry never reset).
    t.StarX = num(12, 0, kStarMapWidth);
    t.StarY = num(13, 0, kStarMapHeight);
    t.Lapsed = fieldAt(f, 14) == "TRUE";
}

std::vector<std::string> ReadRecordFileLines(const fs::path& file) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) ThrowCannotOpen(file);
    const bool utf16Mark = bytes->size() >= 2 && static_cast<unsigned char>((*bytes)[0]) == 0xFF &&
                           static_cast<unsigned char>((*bytes)[1]) == 0xFE;
    if (!utf16Mark) {
        auto lines = SplitLines(BytesToText(*bytes));
        // UTF-16 text read as UTF-8 falls apart at the zero bytes; a genuine
        // one-line UTF-8 file has none and stays as it is.
        if (lines.size() != 1 || bytes->find('\0') == std::string::npos) return lines;
    }
    return SplitLines(Utf16ToUtf8(Utf16LeBytesToUtf16(*bytes)));
}

namespace {

void startOver(const RecordContext& ctx, WordTable& table);

// Every record line is written with its line end, and its last field is
// "TRUE" or "FALSE". A file that ends inside a line (a copy or a save cut
// short) is caught here even where the cut left numbers that still parse.
// A last line that is whole but lacks only its line end is accepted.
bool lastLineCut(const fs::path& file, const std::string& lastLine) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (!in || size <= 0) return false;
    in.seekg(size - 1);
    const int last = in.get();
    if (last == '\n' || last == '\r' || last == 0) return false;  // 0: a UTF-16 line end
    const auto fields = SplitFields(lastLine);
    return fields.size() < 15 || (fields[14] != "TRUE" && fields[14] != "FALSE");
}

}  // namespace

void ReadRecords(const RecordContext& ctx, WordTable& table, const FirstLetterIndex* byHeadword) {
    const fs::path file = RecordFilePath(*ctx.paths, ctx.code);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // The reset writes the file from the table as it now stands, so there
        // is nothing more to read from it.
        ResetRecords(ctx, table);
        return;
    }
    if (!CheckRecordFile(file, nullptr)) {
        const auto copy = KeepBrokenCopy(file);
        if (ctx.dialogs) ctx.dialogs->error(std::string(kDamagedRecordMessage) + "\n" + BrokenCopyNote(copy));
        startOver(ctx, table);
        return;
    }
    try {
        const auto lines = ReadRecordFileLines(file);
        const fs::path name = file.filename();
        if (!lines.empty() && lastLineCut(file, lines.back())) {
            const auto fields = SplitFields(lines.back());
            ThrowOutOfRange(fields.back(), name, static_cast<int>(lines.size()));
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            int target = static_cast<int>(i + 1);
            if (byHeadword) {
                const std::string_view headword = std::string_view(lines[i]).substr(0, lines[i].find('\t'));
                target = byHeadword->Find(headword);
                if (target == 0) continue;  // the word left the user's sheet
            }
            if (!WordTable::InRange(target)) break;
            TTango& t = table[target];
            ParseRecordLine(lines[i], t, name, static_cast<int>(i + 1));
            ParseHistory(t, name, static_cast<int>(i + 1));
        }
    } catch (DataFileError& e) {
        // A record cut mid-field or a value no rule can work with: the
        // learner may start the file over (a copy kept) instead of meeting
        // the same error at every start.
        if (!OfferReset(ctx.dialogs, e, kResetRecordsWhat)) throw;
        ResetRecords(ctx, table);
    }
}

void SaveRecords(const RecordContext& ctx, const WordTable& table) {
    if (ctx.simulationRunning) return;
    std::vector<std::string> lines;
    const int total = std::min(table.TangoTotal, kWordTableCapacity);
    lines.reserve(static_cast<size_t>(std::max(total, 0)));
    for (int n = 1; n <= total; ++n) lines.push_back(FormatRecordLine(table[n]));
    const fs::path file = RecordFilePath(*ctx.paths, ctx.code);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    WriteTextLines(file, lines, TextEncoding::Utf8WithBom);
}

namespace {

void startOver(const RecordContext& ctx, WordTable& table) {
    if (ctx.settings && ctx.settingsContext) {
        ctx.settings->StartDate = FormatDatePadded(ctx.settingsContext->today);
        DefaultSettings(*ctx.settings, *ctx.settingsContext, false);
    }
    SeededRandom fallback(0);
    Random& random = ctx.random ? *ctx.random : fallback;
    for (int n = 1; n <= std::min(table.TangoTotal, kWordTableCapacity); ++n) ResetWordRecord(table[n], false, random);
    // The records first: fresh settings beside the old records would claim a
    // start over that did not happen.
    SaveRecords(ctx, table);
    if (ctx.settings && ctx.settingsContext && !ctx.settings->CreatedThisRun)
        SaveSettings(ctx.paths->Data, *ctx.settings, *ctx.settingsContext);
}

}  // namespace

void ResetRecords(const RecordContext& ctx, WordTable& table) {
    // Whatever the reason (damage, damaged settings, the learner's own
    // command), the records about to be replaced stay beside the new file.
    KeepBrokenCopy(RecordFilePath(*ctx.paths, ctx.code));
    startOver(ctx, table);
}

}  // namespace veltara
