#include "userfile/xls_sheet.h"

#include <freexl.h>

#include <cstdio>
#include <system_error>

namespace veltara {

namespace fs = std::filesystem;

namespace {

// Closes the handle on every path; freexl wants a close even after a failed open.
struct FreexlHandle {
    const void* handle = nullptr;
    ~FreexlHandle() {
        if (handle) freexl_close(handle);
    }
};

std::string NumberText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string CellText(const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return std::to_string(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return NumberText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return v.value.text_value ? CleanCellText(v.value.text_value) : std::string();
        default:
            return {};
    }
}

std::string OpenErrorText(int code) {
    switch (code) {
        case FREEXL_FILE_NOT_FOUND:
            return "ファイルが見つかりません";
        case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
            return "ワークシートがありません";
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_CFBF_INVALID_SIGNATURE:
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            return "Excel 97-2003 形式（.xls）のブックではありません";
        case FREEXL_INSUFFICIENT_MEMORY:
            return "ワークシートが大きすぎます";
        default:
            return "ブックが壊れているか、読めない形式です（" + std::to_string(code) + "）";
    }
}

}  // namespace

std::string CleanCellText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

SheetReadResult ReadFirstWorksheet(const fs::path& file, const std::function<bool(const SheetRow& row)>& onRow) {
    SheetReadResult result;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        result.error = OpenErrorText(FREEXL_FILE_NOT_FOUND);
        return result;
    }
    FreexlHandle h;
    int rc = freexl_open(file.c_str(), &h.handle);
    if (rc != FREEXL_OK) {
        result.error = OpenErrorText(rc);
        return result;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(h.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        result.error = OpenErrorText(FREEXL_BIFF_ILLEGAL_SHEET_INDEX);
        return result;
    }
    rc = freexl_select_active_worksheet(h.handle, 0);
    if (rc != FREEXL_OK) {
        result.error = OpenErrorText(rc);
        return result;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(h.handle, &rows, &columns);
    if (rc != FREEXL_OK) {
        result.error = OpenErrorText(rc);
        return result;
    }
    result.rows = rows;
    const unsigned short readColumns = columns < kSheetColumns ? columns : kSheetColumns;
    SheetRow row;
    for (unsigned int r = 0; r < rows; ++r) {
        for (auto& cell : row) cell.clear();
        for (unsigned short c = 0; c < readColumns; ++c) {
            FreeXL_CellValue value{};
            // A cell freexl cannot decode reads as empty, like a blank cell.
            if (freexl_get_cell_value(h.handle, r, c, &value) == FREEXL_OK) row[c] = CellText(value);
        }
        if (!onRow(row)) break;
    }
    result.ok = true;
    return result;
}

}  // namespace veltara
