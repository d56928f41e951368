#pragma once
// The learner's own word lists U1..U18: word_user/User_<n>.xls, one word per
// row of the first worksheet (A headword, B..G meanings). Created with sample
// rows by the spreadsheet program, read directly with libfreexl.
#include <filesystem>
#include <memory>
#include <string>

#include "core/store/learning_file.h"
#include "core/store/tango.h"
#include "core/userfile/spreadsheet_program.h"
#include "core/userfile/xls_sheet.h"

namespace veltara {

class Dialogs;
class Random;
struct StorePaths;

inline constexpr int kEmptyRowsEndingSheet = 77;

// The sample words and notes of a new file: TAB between columns, CR LF between rows.
extern const char* const kUserSheetSample;
// Raised when a first-letter bucket already holds 9999 headwords.
extern const char* const kFirstLetterOverflowMessage;  // "学習ファイル内で、特定の文字で始まるデータが10000を超えました"
// The file manager's message when a new sheet needs the spreadsheet program.
extern const char* const kUserFileNeedsCalcMessage;

// The spreadsheet number n of a user slot (32..49 give 1..18; 0 for any other slot).
int UserFileNumber(int slot);
// word_user/User_<n>.xls in the data folder.
std::filesystem::path UserWordFilePath(const StorePaths& paths, int n);

// The row rules, one row at a time, into a cleared table: a row is a word
// when A and B are filled and A has not been seen before (exact comparison);
// meanings are B.. up to the first empty cell; a row with A empty, or with B
// empty and A not seen, counts as empty, and the 77th empty row in a row ends
// the sheet. Each word is numbered 1, 2 ... in the new-word state.
class UserWordRows {
public:
    UserWordRows(WordTable& table, FirstLetterIndex& index, Random& random);
    // false: stop reading (77 empty rows, or the word table is full).
    // Throws std::runtime_error(kFirstLetterOverflowMessage) for the 10000th
    // headword of one first-letter bucket.
    bool add(const SheetRow& row);
    int words() const { return words_; }
    // A word row arrived after the table's 30000 entries were used.
    bool tableFull() const { return tableFull_; }

private:
    WordTable& table_;
    FirstLetterIndex& index_;
    Random& random_;
    int words_ = 0;
    int emptyRows_ = 0;
    bool tableFull_ = false;
};

// Creates word_user/ and, when the program is present, User_<n>.xls with the
// sample rows, then makes sure word_user/Title.dat exists. false with error
// when the program is missing or the conversion failed.
bool CreateUserWordFile(const StorePaths& paths, int n, SpreadsheetProgram& program, std::string& error);

// When User_<n>.xls is missing but User_<n>.ods, .xlsx or .csv exists (in
// that order), converts it once to User_<n>.xls; the original stays. Returns
// the file converted (empty when there was none, or no program).
struct ConvertedSheet {
    std::filesystem::path source;
    bool ok = false;
    std::string error;
};
ConvertedSheet ConvertOtherUserSheet(const StorePaths& paths, int n, SpreadsheetProgram& program);

// "編集" of the file manager: the sheet to open for user file n, converted
// from another format or created with the sample rows when missing, made
// writable for its owner when it was read-only. ok false
// with message (shown to the learner) when there is none and none can be made.
struct SheetToEdit {
    bool ok = false;
    std::filesystem::path file;
    std::string message;
};
SheetToEdit PrepareUserWordFileForEditing(const StorePaths& paths, int n, SpreadsheetProgram& program);

// Everything the user-file reader needs from around it.
struct UserWordFileServices {
    std::shared_ptr<SpreadsheetProgram> program;
    Dialogs* dialogs = nullptr;
    Random* random = nullptr;
};

// The user-file branch of loading a learning file: finds, converts or creates
// the sheet, reads it into the table and the index and sets both totals.
// false (nothing loaded) when there is no sheet and none can be made, or when
// the sheet cannot be read; the reason is shown through dialogs.
bool ReadUserWordFile(const StorePaths& paths, int slot, WordTable& table, FirstLetterIndex& index,
                      const UserWordFileServices& services);
UserWordFileReader MakeUserWordFileReader(UserWordFileServices services);

}  // namespace veltara
