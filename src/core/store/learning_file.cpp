/*
 * Loads maker learning files and the quotation list from disguised text into fixed 1-based tables,
 * and formats headwords and meanings for display. LoadLearningFile clears the word table, then
 * either hands a user file to the context's reader or decodes the file at LearningFilePath through
 * ReadDisguisedFile and ParseLearningText, copying totals the catalogue slot lacks back into it.
 * It then reads the records, or marks every word new when only looking at a never-studied file.
 * OpenLearningFile loads the settings before the words, so a damaged settings file can reset the
 * records just read and old records can be repaired afterwards.
 */
#include "core/store/learning_file.h"

#include <algorithm>

#include "core/platform/dialogs.h"
#include "core/platform/random.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara {
namespace fs = std::filesystem;

const char* const kUnsupportedFileMessage = "新学習ファイル実装チェックポイント";

namespace {

// Replaces the first occurrence of from at or after pos; returns the position
// after the replacement, or npos when none was found.
size_t replaceFrom(std::string& s, std::string_view from, std::string_view to, size_t pos) {
    // Returns the end of the inserted text so the caller can search for the closing partner after
    // it; e.g. for "x：y" the match is at byte 1, "〈" is 3 bytes, so 4 is returned.
    const size_t at = s.find(from, pos);
    if (at == std::string::npos) return std::string::npos;
    s.replace(at, from.size(), to);
    return at + to.size();
}

// Length in bytes of the UTF-8 character starting with byte c.
size_t charLength(unsigned char c) {
    // Continuation bytes and invalid lead bytes count as 1, so a caller stepping by this length
    // always moves forward.
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// Ignored yields nullptr, which ParseLearningText skips, so a field with no target is dropped.
std::string* textTarget(TTango& t, LearningField f) {
    switch (f) {
        case LearningField::Pronunciation: return &t.Pronunciation;
        case LearningField::Extra1: return &t.Extra1;
        case LearningField::Extra2: return &t.Extra2;
        case LearningField::Meaning1: return &t.Meanings[0];
        case LearningField::Meaning2: return &t.Meanings[1];
        case LearningField::Meaning3: return &t.Meanings[2];
        case LearningField::Meaning4: return &t.Meanings[3];
        case LearningField::Meaning5: return &t.Meanings[4];
        case LearningField::Meaning6: return &t.Meanings[5];
        case LearningField::LinkKey1: return &t.LinkKey1;
        case LearningField::LinkKey2: return &t.LinkKey2;
        case LearningField::LinkKey3: return &t.LinkKey3;
        case LearningField::LinkKey4: return &t.LinkKey4;
        case LearningField::LinkKey5: return &t.LinkKey5;
        case LearningField::LinkKey6: return &t.LinkKey6;
        case LearningField::Ignored: return nullptr;
    }
    return nullptr;
}

// Relies on Meaning1..Meaning6 being consecutive in the enum.
bool isMeaning(LearningField f) { return f >= LearningField::Meaning1 && f <= LearningField::Meaning6; }

// The version after the first character of the first line.
int versionOf(std::string_view firstLine, const fs::path& fileName) {
    const size_t skip = firstLine.empty() ? 0 : charLength(static_cast<unsigned char>(firstLine[0]));
    return ParseStrictInt(firstLine.substr(std::min(skip, firstLine.size())), fileName, 1);
}

}  // namespace

QuestionKind KindOfCode(std::string_view code) { return FileTraitsOf(code).kind; }

LearningField LearningFieldTarget(QuestionKind kind, int field) {
    using F = LearningField;
    switch (kind) {
        case QuestionKind::Word: {
            static constexpr F kWord[] = {F::Pronunciation, F::Extra1, F::Meaning1, F::Meaning2,
                                          F::Meaning3,      F::Meaning4, F::LinkKey1};
            // Fields are 1-based, 3 being the first after number and headword: 3 pronunciation, 4
            // Extra1, 5..8 meanings, 9 LinkKey1; every field from 10 targets LinkKey2, so the last
            // non-empty one wins.
            if (field >= 3 && field <= 9) return kWord[field - 3];
            return field >= 10 ? F::LinkKey2 : F::Ignored;
        }
        case QuestionKind::Phrase: {
            static constexpr F kPhrase[] = {F::Meaning1, F::Meaning2, F::Meaning3, F::Meaning4, F::LinkKey1};
            // 3..6 are meanings, 7 LinkKey1, and 8 onward all target LinkKey2.
            if (field >= 3 && field <= 7) return kPhrase[field - 3];
            return field >= 8 ? F::LinkKey2 : F::Ignored;
        }
        case QuestionKind::Italian: {
            static constexpr F kItalian[] = {F::Meaning1, F::Meaning2, F::Meaning3, F::Meaning4, F::Meaning5,
                                             F::Meaning6, F::LinkKey3, F::LinkKey1, F::LinkKey2, F::LinkKey4,
                                             F::LinkKey5, F::LinkKey6, F::Extra2};
            // 3..8 are meanings 1..6, then 9 LinkKey3, 10 LinkKey1, 11 LinkKey2, 12..14
            // LinkKey4..6, 15 Extra2; later fields are dropped.
            if (field >= 3 && field <= 15) return kItalian[field - 3];
            return F::Ignored;
        }
        case QuestionKind::User:
        case QuestionKind::Unsupported:
            return F::Ignored;
    }
    return F::Ignored;
}

std::string FormatMeaning(std::string_view text, QuestionKind kind) {
    std::string s(text);
    // Only the first "｜" pair is converted, and a lone "｜" becomes "（" with nothing after it,
    // whereas a lone "：" gets "〉" appended; e.g. "n：a" becomes "n〈a〉" and then "〈a〉" once the
    // letter is dropped.
    if (size_t after = replaceFrom(s, "｜", "（", 0); after != std::string::npos) replaceFrom(s, "｜", "）", after);
    if (size_t after = replaceFrom(s, "：", "〈", 0); after != std::string::npos) {
        if (replaceFrom(s, "：", "〉", after) == std::string::npos) s += "〉";
    }
    // Only an ASCII first byte is examined: Italian always drops it, adding a label for m, s, o or
    // f; other kinds drop it unless it is a digit.
    if (!s.empty() && static_cast<unsigned char>(s[0]) < 128) {
        const char first = s[0];
        if (kind == QuestionKind::Italian) {
            s.erase(0, 1);
            switch (first) {
                case 'm': s.insert(0, "【音楽】"); break;
                case 's': s.insert(0, "【スポーツ】"); break;
                case 'o': s.insert(0, "【大文字で】"); break;
                case 'f': s.insert(0, "【複】"); break;
                default: break;
            }
        } else if (first < '0' || first > '9') {
            s.erase(0, 1);
        }
    }
    return s;
}

std::string StripHomographDigit(std::string_view word) {
    // Looks at the last byte only, so "word10" becomes "word1".
    if (!word.empty() && word.back() >= '1' && word.back() <= '9') word.remove_suffix(1);
    return std::string(word);
}

std::string DisplayWord(std::string_view word, bool hideNumber, bool userFile) {
    // User words skip all markup, and hideNumber is not applied to them.
    if (userFile) return std::string(word);
    std::string s = hideNumber ? StripHomographDigit(word) : std::string(word);
    // Every step either moves i forward or shortens s, so the scan ends.
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // An alternative spelling is removed up to the next space or to the end; e.g.
        // "colour/color x" becomes "colour x".
        if (c == '/') {
            const size_t space = s.find(' ', i);
            s.erase(i, space == std::string::npos ? std::string::npos : space - i);
        } else if (c == '(') {
            const size_t close = s.find(')', i);
            if (close == std::string::npos) {
                ++i;  // an unpaired "(" is shown as it is
                continue;
            }
            // The optional part and one following space go; at the end the preceding space goes
            // instead. "get (up)" becomes "get", "(to) go" becomes "go".
            s.erase(i, close - i + 1);
            if (i < s.size() && s[i] == ' ') {
                s.erase(i, 1);
            } else if (i == s.size() && i > 0) {
                s.erase(i - 1, 1);  // the space before a closing optional part
                --i;
            }
        } else if (c == '@') {
            s.replace(i, 1, "～");
            // "～" is three bytes, so i skips the whole replacement rather than rescanning it.
            i += std::string_view("～").size();
        } else if ((c == '1' || c == '2' || c == '3') && i + 1 == s.size()) {
            s.insert(i, " (");
            s += ")";
            break;
        } else if (c == '_') {
            // The marker and the whole UTF-8 character after it become " <v.i.>" and scanning
            // stops, leaving the rest unchanged; min clamps a truncated character.
            const size_t n = i + 1 < s.size() ? charLength(static_cast<unsigned char>(s[i + 1])) : 0;
            s.replace(i, std::min(1 + n, s.size() - i), " <v.i.>");
            break;
        } else {
            ++i;
        }
    }
    return s;
}

LearningFileLoad ParseLearningText(std::string_view plainText, std::string_view code, int tangoTotal,
                                   WordTable& table, const fs::path& fileName) {
    LearningFileLoad result;
    const QuestionKind kind = KindOfCode(code);
    const auto lines = SplitLines(plainText);
    if (lines.empty()) throw DataFileError(fileName, 1, "the learning file is empty");
    result.version = versionOf(lines[0], fileName);

    // Numbers come first so that a catalogue without counts can still place
    // the reference-only entries after the learning words.
    std::vector<int> numbers(lines.size(), 0);
    int highest = 0;
    // The first pass only collects entry numbers (the text before the first TAB); highest counts
    // only numbers the table can hold.
    for (size_t li = 1; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        const std::string_view first = std::string_view(lines[li]).substr(0, lines[li].find('\t'));
        if (first.empty()) continue;
        numbers[li] = ParseStrictInt(first, fileName, static_cast<int>(li + 1));
        if (WordTable::InRange(numbers[li])) highest = std::max(highest, numbers[li]);
    }
    // E.g. tangoTotal 0 and entries numbered 1..500 give total 500; the clamp keeps it within
    // 0..capacity.
    const int total = std::clamp(tangoTotal > 0 ? tangoTotal : highest, 0, kWordTableCapacity);
    table.TangoTotal = total;

    int unnumbered = 0;
    int dbTotal = total;
    for (size_t li = 1; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        // A blank line (the remainder of the final line break) carries no entry.
        if (line.empty()) continue;
        const auto fields = SplitFields(line);
        const bool numbered = !fields[0].empty();
        // Unnumbered lines follow the learning words: with total 500, the first gets 501, the next
        // 502; long long keeps the sum from overflowing before the range test.
        const long long n = numbered ? numbers[li] : static_cast<long long>(total) + (++unnumbered);
        if (n < 1 || n > kWordTableCapacity) {
            result.rejectedLines.push_back(static_cast<int>(li + 1));
            continue;
        }
        // Unnumbered entries keep the Number they had after the table was cleared; a line without
        // a TAB gets an empty headword.
        TTango& t = table[static_cast<int>(n)];
        if (numbered) t.Number = static_cast<int32_t>(n);
        t.Word = fields.size() > 1 ? std::string(fields[1]) : std::string();
        for (size_t f = 2; f < fields.size(); ++f) {
            if (fields[f].empty()) continue;
            // Fields of a kind without layout are never stored, only reported once through
            // unsupportedFields.
            if (kind == QuestionKind::Unsupported) {
                result.unsupportedFields = true;
                continue;
            }
            const LearningField target = LearningFieldTarget(kind, static_cast<int>(f + 1));
            std::string* dest = textTarget(t, target);
            if (!dest) continue;
            // Phrase meanings are stored raw, without FormatMeaning.
            if (isMeaning(target) && kind != QuestionKind::Phrase)
                *dest = FormatMeaning(fields[f], kind);
            else
                *dest = std::string(fields[f]);
        }
        SetMeaningText(t);
        // dbTotal covers the highest stored entry, reference-only ones included.
        dbTotal = std::max(dbTotal, static_cast<int>(n));
    }
    table.DBTangoTotal = dbTotal;
    return result;
}

std::string ReadDisguisedFile(const fs::path& file) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) ThrowCannotOpen(file);
    auto plain = DecodeText(std::string_view(*bytes));
    if (!plain) throw DataFileError(file, 0, "the file is not UTF-8 text");
    return *plain;
}

LearningFileLoad LoadLearningFile(const CurrentFile& current, WordTable& table, const LearningFileContext& ctx) {
    LearningFileLoad result;
    // Cleared first, so words from a previously loaded file cannot survive into this one.
    table.Clear();
    FirstLetterIndex index;
    const StorePaths& paths = *ctx.paths;
    TDBF& entry = ctx.catalogue->Slot(current.Slot);

    if (current.IsUserFile()) {
        // Without a reader, or when it fails, the table stays empty and no records are read.
        if (!ctx.readUserWordFile || !ctx.readUserWordFile(paths, current.Slot, table, index)) return result;
        entry.TangoTotal = table.TangoTotal;
        entry.DBTangoTotal = table.DBTangoTotal;
        const fs::path sheet = LearningFilePath(paths, current.Slot);
        result.userFileChanged = ctx.lookOnly ? UserFileChangedLookOnly(paths, current.Slot, sheet)
                                              : UserFileChanged(paths, current.Slot, sheet);
    } else {
        const fs::path file = LearningFilePath(paths, current.Slot);
        result = ParseLearningText(ReadDisguisedFile(file), current.Code, entry.TangoTotal, table, file.filename());
        entry.Version = result.version;
        // Version is always taken from the file, but the totals only when the catalogue had none.
        if (entry.TangoTotal == 0) {
            // A catalogue that does not know the file's size learns it from the file.
            entry.TangoTotal = table.TangoTotal;
            entry.DBTangoTotal = table.DBTangoTotal;
        }
        if (ctx.dialogs) {
            // One message covers every rejected line, naming the first and the count.
            if (!result.rejectedLines.empty()) {
                ctx.dialogs->error(file.filename().string() + " の " + std::to_string(result.rejectedLines.front()) +
                                   " 行目など " + std::to_string(result.rejectedLines.size()) +
                                   " 行は、単語表の上限（30000語）を超える番号のため読み込みませんでした。");
            }
            if (result.unsupportedFields) ctx.dialogs->information(kUnsupportedFileMessage);
        }
    }

    RecordContext records{&paths, current.Code, ctx.settings, ctx.settingsContext, ctx.dialogs, ctx.random};
    std::error_code ec;
    // An error while checking counts as no record file; the words are reset as new, with a seed-0
    // generator when the context has none, and the return skips ReadRecords.
    if (ctx.lookOnly && !fs::exists(RecordFilePath(paths, current.Code), ec)) {
        // Never studied: every word is new, and looking writes no record file.
        SeededRandom fallback(0);
        Random& random = ctx.random ? *ctx.random : fallback;
        for (int n = 1; n <= std::min(table.TangoTotal, kWordTableCapacity); ++n) ResetWordRecord(table[n], false, random);
        return result;
    }
    // The index is passed only for a changed user sheet, which lets records be matched by
    // headword.
    ReadRecords(records, table, result.userFileChanged ? &index : nullptr);
    if (result.userFileChanged && !ctx.lookOnly) SaveModifiedDates(paths);
    return result;
}

OpenedLearningFile OpenLearningFile(const CurrentFile& current, WordTable& table, const LearningFileContext& ctx) {
    OpenedLearningFile opened;
    // Settings come first so their damaged flag is known; ResetRecords must follow the word load
    // because it works on the records just read. RepairOldRecords needs ctx.random to be set.
    opened.settings = LoadSettings(ctx.paths->Data, *ctx.settings, *ctx.settingsContext, ctx.dialogs);
    opened.words = LoadLearningFile(current, table, ctx);
    if (opened.settings.damaged) {
        ResetRecords(RecordContext{ctx.paths, current.Code, ctx.settings, ctx.settingsContext, ctx.dialogs, ctx.random},
                     table);
    }
    if (opened.settings.needsRecordRepair) RepairOldRecords(table, *ctx.random);
    return opened;
}

// kQuoteCapacity + 1 slots so entries can be indexed from 1; slot 0 stays unused.
QuoteList::QuoteList() : Entries(std::make_unique<TQuoteEnglish[]>(kQuoteCapacity + 1)) {}

TQuoteEnglish& QuoteList::operator[](int n) {
    if (n < 1 || n > kQuoteCapacity) throw std::out_of_range("quotation number " + std::to_string(n));
    return Entries[static_cast<size_t>(n)];
}

const TQuoteEnglish& QuoteList::operator[](int n) const {
    if (n < 1 || n > kQuoteCapacity) throw std::out_of_range("quotation number " + std::to_string(n));
    return Entries[static_cast<size_t>(n)];
}

void ParseQuoteText(std::string_view plainText, QuoteList& quotes, int& version, const fs::path& fileName) {
    const auto lines = SplitLines(plainText);
    if (lines.empty()) throw DataFileError(fileName, 1, "the quotation file is empty");
    version = versionOf(lines[0], fileName);
    int count = 0;
    // Blank lines are skipped without using a slot, and lines beyond the capacity are ignored.
    for (size_t li = 1; li < lines.size() && count < kQuoteCapacity; ++li) {
        if (lines[li].empty()) continue;
        TQuoteEnglish& q = quotes[++count];
        // Reset first so fields from an earlier load do not remain in a shorter entry.
        q = TQuoteEnglish{};
        const auto fields = SplitFields(lines[li]);
        for (size_t f = 0; f < fields.size(); ++f) {
            // The first empty field ends the entry: 0 is the word, 1..4 meanings (formatted as
            // Word kind), 5 LinkKey1, 6 and later LinkKey2.
            if (fields[f].empty()) break;
            if (f == 0)
                q.Word = std::string(fields[f]);
            else if (f <= 4)
                q.Meanings[f - 1] = FormatMeaning(fields[f], QuestionKind::Word);
            else if (f == 5)
                q.LinkKey1 = std::string(fields[f]);
            else
                q.LinkKey2 = std::string(fields[f]);
        }
        q.MeaningText = JoinMeanings(q.Meanings);
    }
    for (int n = count + 1; n <= kQuoteCapacity; ++n) quotes[n] = TQuoteEnglish{};
    // Two more than the entries, as EntryCount expects: 3 entries give 5, and EntryCount returns
    // 3.
    quotes.QuoteCount = count + 2;
}

void LoadQuotes(const StorePaths& paths, QuoteList& quotes, Catalogue& catalogue) {
    // ReadPath prefers the overlay's copy when the program folder is virtualized.
    const fs::path file = paths.Program.ReadPath("resource/ENG_Quote_enc.dat");
    int version = 0;
    ParseQuoteText(ReadDisguisedFile(file), quotes, version, file.filename());
    catalogue.QuoteVersion = version;
}

}  // namespace veltara
