/*
 * Reads the first worksheet of an .xls through libfreexl and hands each row, columns A to G as
 * text, to a callback. ReadFirstWorksheet forks a child that runs ReadFirstWorksheetInProcess. The
 * child streams each row over a pipe through PipeWriter, then sends a closing record with the
 * outcome. The parent decodes that stream with PipeReader under one 60-second deadline and calls
 * onRow for each row. A stream that breaks or times out before the closing record becomes a
 * generic damaged-workbook error, and the child is killed; in every case the child is reaped.
 */
#include "core/userfile/xls_sheet.h"

#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
    // %.15g gives up to 15 significant digits without trailing zeros, so 2.5 prints as 2.5 and
    // 1e20 prints as 1e+20.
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
            // A null text pointer reads as an empty cell; any other text, including date and time
            // cells, is the text freexl supplies, passed through CleanCellText.
            return v.value.text_value ? CleanCellText(v.value.text_value) : std::string();
        // Blank cells and every other cell type read as empty.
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
            // Unlisted codes keep their number in the message so that different failures can be
            // told apart.
            return "ブックが壊れているか、読めない形式です（" + std::to_string(code) + "）";
    }
}

}  // namespace

// Each TAB, CR or LF byte is replaced one for one, so the length never changes. These bytes cannot
// occur inside a multi-byte UTF-8 sequence, so other characters stay intact.
std::string CleanCellText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

static SheetReadResult ReadFirstWorksheetInProcess(const fs::path& file, const std::function<bool(const SheetRow& row)>& onRow) {
    SheetReadResult result;
    std::error_code ec;
    // A missing path or a folder is reported as not found before freexl is opened.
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
    // A workbook with no sheets, or whose sheet count cannot be read, is reported as having no
    // worksheet.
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
    // Only the first kSheetColumns columns are read; in a narrower sheet the remaining cells of
    // the row stay empty.
    const unsigned short readColumns = columns < kSheetColumns ? columns : kSheetColumns;
    SheetRow row;
    for (unsigned int r = 0; r < rows; ++r) {
        // The row object is reused, so every cell is cleared first; otherwise a short row would
        // keep text from the previous row.
        for (auto& cell : row) cell.clear();
        for (unsigned short c = 0; c < readColumns; ++c) {
            FreeXL_CellValue value{};
            // A cell freexl cannot decode reads as empty, like a blank cell.
            if (freexl_get_cell_value(h.handle, r, c, &value) == FREEXL_OK) row[c] = CellText(value);
        }
        // A false from onRow ends the loop early but still counts as a successful read.
        if (!onRow(row)) break;
    }
    result.ok = true;
    return result;
}

namespace {

// The child's side of the pipe: 'R' and seven cells, each a 32-bit length and
// its bytes; at the end 'E', ok, the row count and the error text. Both sides
// move the bytes in large blocks: a sheet of 65 536 rows is a million cells.
bool WriteAll(int fd, const void* data, size_t size) {
    // Loops until every byte is written and retries on EINTR. A zero or failed write, such as one
    // to a closed read end, returns false.
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

class PipeWriter {
public:
    explicit PipeWriter(int fd) : fd_(fd) {}
    bool put(const void* data, size_t size) {
        buffer_.append(static_cast<const char*>(data), size);
        // Data accumulates until the buffer holds at least 64 KiB, then all of it is written at
        // once; a smaller buffer waits for the next put or an explicit flush.
        return buffer_.size() < kBlock || flush();
    }
    bool putText(const std::string& text) {
        // Lengths are written in native byte order, which both ends share because parent and child
        // are the same program.
        const uint32_t len = static_cast<uint32_t>(text.size());
        return put(&len, sizeof len) && put(text.data(), text.size());
    }
    bool flush() {
        const bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;
    int fd_;
    std::string buffer_;
};

class PipeReader {
public:
    PipeReader(int fd, std::chrono::steady_clock::time_point deadline) : fd_(fd), deadline_(deadline) {}
    bool read(void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            // Copies from the block buffer and refills it only when it is empty, so one system
            // read serves many small fields.
            if (next_ == end_ && !fill()) return false;
            const size_t n = std::min(size, static_cast<size_t>(end_ - next_));
            std::memcpy(p, buffer_ + next_, n);
            next_ += n;
            p += n;
            size -= n;
        }
        return true;
    }
    bool readText(std::string& text) {
        uint32_t len = 0;
        // A length over 1 MiB is treated as a broken stream and is never allocated.
        if (!read(&len, sizeof len) || len > (1u << 20)) return false;
        text.resize(len);
        return len == 0 || read(text.data(), len);
    }

private:
    bool fill() {
        for (;;) {
            // The deadline is fixed for the whole transfer, so each poll waits only for the time
            // left; once the deadline passes, fill fails and the stream counts as broken.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd pfd{fd_, POLLIN, 0};
            const int r = ::poll(&pfd, 1, static_cast<int>(left.count()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            // End of file, meaning the child closed its side, also fails the read.
            if (n <= 0) return false;
            next_ = 0;
            end_ = static_cast<size_t>(n);
            return true;
        }
    }

    int fd_;
    std::chrono::steady_clock::time_point deadline_;
    char buffer_[64 * 1024];
    size_t next_ = 0, end_ = 0;
};

constexpr auto kSheetTimeLimit = std::chrono::seconds(60);

}  // namespace

// libfreexl crashes on some damaged workbooks, so it runs in a child process
// that sends the rows back; a crash or a hang there is a damaged file here.
SheetReadResult ReadFirstWorksheet(const fs::path& file, const std::function<bool(const SheetRow& row)>& onRow) {
    SheetReadResult result;
    int fds[2];
    if (::pipe(fds) != 0) {
        result.error = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.error = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    // Child side: it closes the read end, runs the reader and writes each row as a tagged record;
    // a failed write makes the callback return false, which ends the read.
    if (pid == 0) {
        ::close(fds[0]);
        PipeWriter out(fds[1]);
        const SheetReadResult r = ReadFirstWorksheetInProcess(file, [&out](const SheetRow& row) {
            if (!out.put("R", 1)) return false;
            for (const auto& cell : row)
                if (!out.putText(cell)) return false;
            return true;
        });
        const char ok = r.ok ? 1 : 0;
        const uint32_t rows = r.rows;
        // The closing record carries ok, the declared row count and the error text, and the final
        // flush pushes out whatever is still buffered. _exit then ends the child without running
        // the parent's exit handlers or destructors.
        out.put("E", 1) && out.put(&ok, 1) && out.put(&rows, sizeof rows) && out.putText(r.error) && out.flush();
        ::_exit(0);
    }
    ::close(fds[1]);
    // One deadline covers the whole transfer, not each row.
    PipeReader in(fds[0], std::chrono::steady_clock::now() + kSheetTimeLimit);
    bool complete = false, stopped = false;
    SheetRow row;
    char tag = 0;
    // Each record starts with a tag byte: R for a row, E for the end. Any other byte, or a short
    // read, ends the loop without a complete result.
    while (!stopped && in.read(&tag, 1)) {
        if (tag == 'R') {
            bool whole = true;
            for (auto& cell : row) whole = whole && in.readText(cell);
            if (!whole) break;
            // stopped records that the caller ended the read, which is reported as success below
            // even though no closing record arrived.
            if (!onRow(row)) stopped = true;
        } else if (tag == 'E') {
            char ok = 0;
            uint32_t rows = 0;
            if (in.read(&ok, 1) && in.read(&rows, sizeof rows) && in.readText(result.error)) {
                result.ok = ok != 0;
                result.rows = rows;
                complete = true;
            }
            break;
        } else {
            break;
        }
    }
    ::close(fds[0]);
    // Without the closing record the child may still be running, or blocked on a full pipe, so it
    // is killed; either way it is then reaped by waitpid.
    if (!complete) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The child's own outcome and error text are kept only when its closing record arrived; a stop
    // by the caller overrides everything else.
    if (stopped) {
        result.ok = true;
        result.error.clear();
    } else if (!complete) {
        result.ok = false;
        result.error = "ブックが壊れているか、読めない形式です";
    }
    return result;
}

}  // namespace veltara
