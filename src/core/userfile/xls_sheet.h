#pragma once
// Reading the first worksheet of a BIFF .xls workbook with libfreexl. No
// spreadsheet program is needed to read, and nothing goes through the
// clipboard.
#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace veltara {

// Columns A..G of one row as text; later columns are never read.
inline constexpr int kSheetColumns = 7;
using SheetRow = std::array<std::string, kSheetColumns>;

// The text a cell holds: text as typed, whole numbers without a decimal part,
// other numbers with up to 15 significant digits, dates as YYYY-MM-DD, times
// as HH:MM:SS. TAB, CR and LF inside a cell become spaces, because a headword
// or meaning is later stored in TAB- and line-separated record files.
std::string CleanCellText(std::string_view text);

struct SheetReadResult {
    bool ok = false;
    std::string error;  // why the workbook could not be read (empty when ok)
    unsigned rows = 0;  // rows the first worksheet declares
};

// Calls onRow for rows 0, 1, 2 ... of the first worksheet in order, until the
// rows end or onRow returns false. A missing, truncated or foreign file gives
// ok = false and an error text. libfreexl runs in a forked child process (it
// crashes on some damaged workbooks), under a time limit; a crash there is a
// damaged file here.
SheetReadResult ReadFirstWorksheet(const std::filesystem::path& file,
                                   const std::function<bool(const SheetRow& row)>& onRow);

}  // namespace veltara
