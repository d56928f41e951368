/*
 * Manages the learner's own word sheets: it maps slots to sheet numbers, creates a sheet from the
 * built-in sample through the spreadsheet program, converts an .ods, .xlsx or .csv of the same
 * name, and loads the first worksheet into the word table and first-letter index. ReadUserWordFile
 * is the load path: it converts or creates a missing sheet, then streams rows from
 * ReadFirstWorksheet into a UserWordRows, which applies the row rules and numbers the words.
 * PrepareUserWordFileForEditing follows the same convert-then-create order but only makes sure a
 * writable sheet exists. Failures come back as text or are shown through Dialogs.
 */
#include "core/userfile/user_word_file.h"

#include <stdexcept>
#include <system_error>

#include "core/platform/dialogs.h"
#include "core/platform/random.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/util/text_file.h"

namespace veltara {

namespace fs = std::filesystem;

const char* const kUserSheetSample =
    "capybara\tカピバラ\r\ncatfish\tナマズ\r\ncassowary\tカソワリ\t火食い鳥\r\nwombat\tウォンバット\r\n"
    "dormouse\tヤマネ\r\npika\tナキウサギ\r\ncockatiel\tオカメインコ\r\ngratitude\t感謝\r\n"
    "gentle\t優しい\t穏やかな\t上品な\r\nsincerity\t誠実\t正直\r\n\r\n\r\n"
    "※上記のサンプルの形式に倣ってファイルを作成してください\r\n※語義は６個まで有効です\r\n"
    "※単語の追加、削除、行の変更は自由に何度でも可能です（削除した単語の学習記録は消滅します）\r\n"
    "※重複した単語がある場合、最も若い行の単語だけが有効となります\r\n"
    "※忘却曲線による出題で効率的な学習をするには、少なくとも１００個以上の単語を作成してください\r\n"
    "※ファイル名は変更しないでください";

const char* const kFirstLetterOverflowMessage = "学習ファイル内で、特定の文字で始まるデータが10000を超えました";

const char* const kUserFileNeedsCalcMessage = "ユーザーファイルの作成にはLibreOffice Calcのインストールが必要です";

// Slots kMakerSlots + 1 through kMakerSlots + kUserSlots map to 1, 2 and so on, so the first user
// slot gives 1; maker slots and anything past the range give 0, which callers treat as not a user
// file.
int UserFileNumber(int slot) { return slot >= kMakerSlots + 1 && slot <= kMakerSlots + kUserSlots ? slot - kMakerSlots : 0; }

// User sheets are numbered after the maker slots in the learning-file numbering, so file n is
// learning slot kMakerSlots + n.
fs::path UserWordFilePath(const StorePaths& paths, int n) {
    return LearningFilePath(paths, kMakerSlots + n);
}

UserWordRows::UserWordRows(WordTable& table, FirstLetterIndex& index, Random& random)
    : table_(table), index_(index), random_(random) {}

// A word row resets the empty-row run. An empty A, or an empty B with an unseen A, lengthens the
// run. A repeated A leaves the run unchanged. Example: 76 empty rows, then a word, then 77 empty
// rows. The word resets the run to 0, the 77th later empty row brings it to 77, the return turns
// false and reading stops.
bool UserWordRows::add(const SheetRow& row) {
    const std::string& headword = row[0];
    if (headword.empty()) {
        ++emptyRows_;
    } else if (index_.Find(headword) != 0) {
        // A repeated headword: the earlier row is the word; counters unchanged.
        return true;
    } else if (row[1].empty()) {
        ++emptyRows_;
    } else {
        // Checked before numbering, so words_ never exceeds the table's capacity and the first
        // word that does not fit stops the reader.
        if (words_ >= WordTable::Capacity()) {
            tableFull_ = true;
            return false;
        }
        emptyRows_ = 0;
        const int n = ++words_;
        // The index records the headword under its number before the entry is filled; a full
        // first-letter bucket aborts the whole read with an exception.
        if (!index_.Add(headword, n)) throw std::runtime_error(kFirstLetterOverflowMessage);
        TTango& t = table_[n];
        t.Word = headword;
        t.Number = n;
        ResetWordRecord(t, false, random_);
        // Meanings are copied from column B onward and stop at the first empty cell, so a meaning
        // placed after a gap is dropped.
        for (size_t m = 0; m < t.Meanings.size(); ++m) {
            if (row[m + 1].empty()) break;
            t.Meanings[m] = row[m + 1];
        }
        SetMeaningText(t);
    }
    // emptyRows_ reaches kEmptyRowsEndingSheet only on the 77th empty row in a run; a word row
    // always returns true here after resetting it.
    return emptyRows_ < kEmptyRowsEndingSheet;
}

bool CreateUserWordFile(const StorePaths& paths, int n, SpreadsheetProgram& program, std::string& error) {
    const fs::path target = UserWordFilePath(paths, n);
    std::error_code ec;
    // The folder is made even when the program is missing; a failure to create it is ignored here.
    fs::create_directories(target.parent_path(), ec);
    if (!program.present()) {
        error = kUserFileNeedsCalcMessage;
        return false;
    }
    // The sample goes to a dot-named text file beside the target, written by WriteFileAtomic, and
    // is removed below whether conversion succeeded, failed or threw.
    const fs::path sample = target.parent_path() / (".User_" + std::to_string(n) + ".sample.txt");
    ConversionResult converted;
    // An exception from writing or converting becomes the error text, so a failure in either step
    // is reported as false with that text.
    try {
        WriteFileAtomic(sample, kUserSheetSample);
        converted = program.convertToXls(sample, SheetInput::TabSeparated, target);
    } catch (const std::exception& e) {
        converted.error = e.what();
    }
    fs::remove(sample, ec);
    if (!converted.ok) {
        error = converted.error;
        return false;
    }
    // Only when the titles file is absent: LoadUserTitles is called for its effect on that file,
    // and the catalogue it fills is discarded.
    if (!fs::exists(paths.DataPath(kUserTitlesFile), ec)) {
        Catalogue titles;
        LoadUserTitles(paths, titles);
    }
    return true;
}

ConvertedSheet ConvertOtherUserSheet(const StorePaths& paths, int n, SpreadsheetProgram& program) {
    ConvertedSheet result;
    const fs::path target = UserWordFilePath(paths, n);
    std::error_code ec;
    // The first existing file of .ods, .xlsx and .csv wins; any later ones are ignored even if
    // present.
    for (const char* ext : {".ods", ".xlsx", ".csv"}) {
        fs::path source = target;
        source.replace_extension(ext);
        if (!fs::is_regular_file(source, ec)) continue;
        // source is set before the program check, so callers can tell that a file was found but
        // not converted.
        result.source = source;
        if (!program.present()) {
            result.error = "LibreOffice Calc が見つかりません";
            return result;
        }
        // Only .csv is read as comma-separated text; .ods and .xlsx are opened by the program as
        // workbooks.
        const auto kind = std::string(ext) == ".csv" ? SheetInput::CommaSeparated : SheetInput::Workbook;
        try {
            const ConversionResult r = program.convertToXls(source, kind, target);
            result.ok = r.ok;
            result.error = r.error;
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        return result;
    }
    // No alternative file: source stays empty and ok stays false.
    return result;
}

SheetToEdit PrepareUserWordFileForEditing(const StorePaths& paths, int n, SpreadsheetProgram& program) {
    SheetToEdit result;
    result.file = UserWordFilePath(paths, n);
    std::error_code ec;
    if (fs::exists(result.file, ec)) {
        // A sheet copied from a CD or a read-only share: the learner is about to edit it.
        const fs::perms perms = fs::status(result.file, ec).permissions();
        // Only a missing owner-write bit is added. Errors while reading or changing permissions
        // are ignored, and the sheet is still returned as ok.
        if (!ec && (perms & fs::perms::owner_write) == fs::perms::none)
            fs::permissions(result.file, fs::perms::owner_write, fs::perm_options::add, ec);
        result.ok = true;
        return result;
    }
    if (!program.present()) {
        result.message = kUserFileNeedsCalcMessage;
        return result;
    }
    // Conversion is tried first. When an alternative file exists but fails to convert, its message
    // is returned and no sample is created.
    const ConvertedSheet converted = ConvertOtherUserSheet(paths, n, program);
    if (!converted.source.empty() && !converted.ok) {
        result.message = converted.source.filename().string() + " を " + result.file.filename().string() +
                         " に変換できませんでした。\n" + converted.error;
        return result;
    }
    std::string error;
    if (converted.source.empty() && !CreateUserWordFile(paths, n, program, error)) {
        result.message = result.file.filename().string() + " を作成できませんでした。\n" + error;
        return result;
    }
    result.ok = true;
    return result;
}

bool ReadUserWordFile(const StorePaths& paths, int slot, WordTable& table, FirstLetterIndex& index,
                      const UserWordFileServices& services) {
    const int n = UserFileNumber(slot);
    if (n == 0) return false;
    const fs::path file = UserWordFilePath(paths, n);
    const std::string name = file.filename().string();
    std::error_code ec;
    SpreadsheetProgram* program = services.program.get();
    // Conversion and creation are attempted only when a program object was supplied. With none, a
    // missing sheet falls through to the final existence check and returns false without a dialog.
    if (!fs::exists(file, ec) && program) {
        const ConvertedSheet converted = ConvertOtherUserSheet(paths, n, *program);
        if (!converted.source.empty() && services.dialogs) {
            if (converted.ok)
                services.dialogs->information(converted.source.filename().string() + " を LibreOffice Calc で " +
                                              name + " に変換しました（元のファイルはそのまま残っています）。");
            else
                services.dialogs->error(converted.source.filename().string() + " を " + name +
                                        " に変換できませんでした。\n" + converted.error);
        }
        // Conversion may have failed or found nothing; in either case the sample is created only
        // if the sheet is still missing.
        if (!fs::exists(file, ec)) {
            // Without the program, nothing is loaded and the study window reports too few words.
            if (!program->present()) return false;
            std::string error;
            if (!CreateUserWordFile(paths, n, *program, error)) {
                if (services.dialogs) services.dialogs->error(name + " を作成できませんでした。\n" + error);
                return false;
            }
        }
    }
    if (!fs::exists(file, ec)) return false;

    // When no Random is supplied, a local generator seeded with 0 is used for the duration of this
    // call.
    SeededRandom fallback(0);
    Random& random = services.random ? *services.random : fallback;
    UserWordRows rows(table, index, random);
    const SheetReadResult read = ReadFirstWorksheet(file, [&](const SheetRow& row) { return rows.add(row); });
    // A failed read may already have added rows, so the table and index are cleared to leave
    // nothing half loaded.
    if (!read.ok) {
        table.Clear();
        index.Clear();
        if (services.dialogs) services.dialogs->error(name + " を読み込めませんでした。\n" + read.error);
        return false;
    }
    if (rows.tableFull() && services.dialogs) {
        services.dialogs->error(name + " の単語が単語表の上限（30000語）を超えたため、30001 語目以降は読み込みませんでした。");
    }
    // Both totals take the word count, which is also the number of the last word added.
    table.TangoTotal = table.DBTangoTotal = rows.words();
    return true;
}

UserWordFileReader MakeUserWordFileReader(UserWordFileServices services) {
    // The services are captured by value, so the reader holds its own share of the program and
    // keeps it alive for as long as the reader exists.
    return [services](const StorePaths& paths, int slot, WordTable& table, FirstLetterIndex& index) {
        return ReadUserWordFile(paths, slot, table, index, services);
    };
}

}  // namespace veltara
