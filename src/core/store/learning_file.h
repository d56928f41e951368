#pragma once
// Learning files: loading a learning file into the word table, the markup of
// headwords and meanings, and the quotation list.
//
// A maker learning file, resource/<code>_enc.dat, is disguised text (see
// text_codec.h). Decoded, its first line is one ignored character and the
// file's version; every further line is one entry, fields separated by TAB:
// the entry's number (empty for a reference-only entry, numbered after the
// learning words), the headword, then fields whose meaning depends on the
// question kind (see LearningFieldTarget). The user's own word files are
// spreadsheets and are read elsewhere; LoadLearningFile calls that reader
// through UserWordFileReader.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/catalogue.h"
#include "core/store/file_traits.h"
#include "core/store/settings.h"
#include "core/store/tango.h"

namespace veltara {

struct StorePaths;
class Dialogs;
class Random;
struct TUD;
struct SettingsContext;

// FileTraitsOf(code).kind.
QuestionKind KindOfCode(std::string_view code);

// The message shown for maker files whose layout this release does not know.
extern const char* const kUnsupportedFileMessage;  // "新学習ファイル実装チェックポイント"

// Where field `field` (1-based, 3 and later) of a data line goes for a kind.
enum class LearningField {
    Ignored, Pronunciation, Extra1, Extra2, Meaning1, Meaning2, Meaning3, Meaning4, Meaning5, Meaning6,
    LinkKey1, LinkKey2, LinkKey3, LinkKey4, LinkKey5, LinkKey6,
};
LearningField LearningFieldTarget(QuestionKind kind, int field);

// Meaning markup ("｜" pairs become "（）", "：" pairs "〈〉", a leading ASCII
// part-of-speech letter is dropped or, for Italian, turned into a label).
std::string FormatMeaning(std::string_view text, QuestionKind kind);
// Removes a trailing digit 1..9 (the homograph number).
std::string StripHomographDigit(std::string_view word);
// The display form of a headword (alternative spellings and optional parts
// removed, "@" as "～", " (2)" for a homograph number, " <v.i.>"). User words
// are shown as typed.
std::string DisplayWord(std::string_view word, bool hideNumber, bool userFile = false);

// What a load found besides the words.
struct LearningFileLoad {
    int version = 0;                  // from the file's first line
    std::vector<int> rejectedLines;   // 1-based line numbers outside the table's capacity
    bool unsupportedFields = false;   // a file without layout carried further fields
    bool userFileChanged = false;     // user file edited since the last run
};

// Fills table from the decoded text of a maker learning file. tangoTotal is
// the number of learning words the catalogue gives (0: the highest entry
// number in the file). Lines that would fall outside the table's 30000 entries
// are rejected and listed, never stored. Throws DataFileError (naming
// fileName) when the version or an entry number is not a number.
LearningFileLoad ParseLearningText(std::string_view plainText, std::string_view code, int tangoTotal,
                                   WordTable& table, const std::filesystem::path& fileName);

// Reads a user word file into the table and the first-letter index (setting
// TangoTotal and DBTangoTotal and the new-word records). Returns false when
// the file does not exist and cannot be created: nothing is loaded then.
// LoadLearningFile itself asks UserFileChanged afterwards and matches the
// records by headword when the sheet changed.
using UserWordFileReader = std::function<bool(const StorePaths& paths, int slot, WordTable& table,
                                              FirstLetterIndex& index)>;

// Everything LoadLearningFile needs from around it.
struct LearningFileContext {
    const StorePaths* paths = nullptr;
    Catalogue* catalogue = nullptr;
    TUD* settings = nullptr;
    const SettingsContext* settingsContext = nullptr;
    Dialogs* dialogs = nullptr;
    Random* random = nullptr;
    UserWordFileReader readUserWordFile;  // empty: user files load nothing
    // Only looking (the file manager's statistics): a user sheet edited since
    // the last run is matched by headword, but its new date is not stored; a
    // file never studied shows new words without a record file being written.
    bool lookOnly = false;
};

// Loads the current file into the (cleared) table and reads its records.
// Shows one message for lines outside the table's capacity. Throws
// DataFileError when the learning file is missing or damaged.
LearningFileLoad LoadLearningFile(const CurrentFile& current, WordTable& table, const LearningFileContext& context);

// Opens the current file as studying does: its settings (into
// context.settings), its words with their records, then the records' fresh
// start that a damaged settings file calls for and the repair of records of
// old releases. Everything that looks at a file's records - the study loop,
// the goal simulation of the command line - opens it this way, so they all
// see the same words.
struct OpenedLearningFile {
    SettingsLoad settings;
    LearningFileLoad words;
};
OpenedLearningFile OpenLearningFile(const CurrentFile& current, WordTable& table, const LearningFileContext& context);

// Reads and decodes a disguised file; throws DataFileError when it is missing
// or not UTF-8.
std::string ReadDisguisedFile(const std::filesystem::path& file);

// One entry of the English quotation list.
struct TQuoteEnglish {
    int32_t Number = 0;  // not set by the loader
    std::string Word;
    std::string LinkKey1, LinkKey2;
    std::array<std::string, 6> Meanings;
    std::string MeaningText;
};

inline constexpr int kQuoteCapacity = 8000;

// The quotation list, entries 1..kQuoteCapacity.
struct QuoteList {
    QuoteList();
    std::unique_ptr<TQuoteEnglish[]> Entries;  // index 0 unused
    // Lines of the decoded file, two more than the entries.
    int QuoteCount = 0;
    int EntryCount() const { return QuoteCount > 2 ? QuoteCount - 2 : 0; }
    TQuoteEnglish& operator[](int n);
    const TQuoteEnglish& operator[](int n) const;
};

// Loads resource/ENG_Quote_enc.dat and sets the catalogue's QuoteVersion.
// Entries beyond the capacity are ignored.
void LoadQuotes(const StorePaths& paths, QuoteList& quotes, Catalogue& catalogue);
void ParseQuoteText(std::string_view plainText, QuoteList& quotes, int& version, const std::filesystem::path& fileName);

}  // namespace veltara
