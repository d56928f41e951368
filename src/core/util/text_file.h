#pragma once
// Reading and writing the data store's text files.
//
// Files are written whole and atomically: the bytes go to a temporary file
// beside the target, are flushed and synced, and then renamed over the target.
// A crash or a full disk therefore leaves either the old file or the new one,
// never a half-written record, settings or catalogue file.
//
// Line files (catalogue, titles, settings, window positions, the data-folder
// pointer) are written as UTF-8 with CR LF; record files as UTF-8 with a
// byte-order mark. On reading, text that is not valid UTF-8 is taken as CP932,
// the code page data folders copied from a Japanese Windows machine use.
//
// Numbers in these files are read strictly: anything but an optional sign and
// decimal digits raises DataFileError naming the file and line, which the
// trainer shows before it ends without saving.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltara {

// A file that cannot be opened, written or parsed. what() names the file and,
// when known, the 1-based line (English, for the tools and the tests);
// message() is what the learner reads: Japanese, naming the file and the line
// and saying what can be done.
class DataFileError : public std::runtime_error {
public:
    enum class Kind {
        Read,    // the file cannot be opened or read
        Format,  // a value is not what the format allows (damage)
        Write,   // the file cannot be created, written or replaced
    };
    DataFileError(const std::filesystem::path& file, int line, const std::string& problem,
                  Kind kind = Kind::Format);
    const std::filesystem::path& file() const { return file_; }
    int line() const { return line_; }
    Kind kind() const { return kind_; }
    // The offending value (already cut to kMaxQuotedValue), when there is one.
    const std::string& value() const { return value_; }
    void setValue(std::string_view value);
    // errno of a failed system call (Read/Write), 0 when none.
    int systemError() const { return errno_; }
    void setSystemError(int error) { errno_ = error; }
    // A sentence added to message(), e.g. what was not saved because of it.
    void addNote(const std::string& note);
    // The learner has already been told (and chose to end): the program ends
    // without showing it again.
    bool shown() const { return shown_; }
    void markShown() { shown_ = true; }
    // The first sentence of message(): the file, the line and what is wrong.
    std::string headline() const;
    std::string message() const;

private:
    std::filesystem::path file_;
    int line_;
    Kind kind_;
    std::string value_;
    int errno_ = 0;
    std::string note_;
    bool shown_ = false;
};

// Values quoted in messages are cut to this many characters (UTF-8 code
// points) and end with "…": a damaged file may hold a line of megabytes,
// which a message box cannot lay out in any useful time.
inline constexpr size_t kMaxQuotedValue = 80;
std::string QuoteForMessage(std::string_view value, size_t maxChars = kMaxQuotedValue);

// The whole file, or nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// CP932 (Shift_JIS with the Windows extensions) to UTF-8; undecodable bytes
// become U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

// Bytes as UTF-8 text: a UTF-8 byte-order mark is dropped; bytes that are not
// valid UTF-8 are converted from CP932.
std::string BytesToText(std::string_view bytes);

// Reads a text file (see BytesToText). Throws DataFileError when it cannot be opened.
std::string ReadTextFile(const std::filesystem::path& file);

// Lines split at CR LF, LF or a lone CR. A line break at the very end does not
// start another (empty) line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);

// Fields between separators; the last runs to the end. "a\t\tb" gives three
// fields, "" gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view line, char separator = '\t');

// Atomic replacement of file with bytes (see above). Throws DataFileError on
// any failure; the old file is then untouched and no temporary is left.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

enum class TextEncoding { Utf8, Utf8WithBom };
// Every line followed by CR LF, written atomically.
void WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    TextEncoding encoding = TextEncoding::Utf8);

// An optional sign and decimal digits that fit 32 bits; nothing else.
std::optional<int> TryParseInt(std::string_view text);
// As TryParseInt, but throws DataFileError("... is not a valid integer value").
int ParseStrictInt(std::string_view text, const std::filesystem::path& file, int line);
// DataFileError(Read) for a file that cannot be opened (missing, a folder, no
// permission); call right after the failed open so errno still tells why.
[[noreturn]] void ThrowCannotOpen(const std::filesystem::path& file);
// A value that parsed but lies outside what the format allows.
[[noreturn]] void ThrowOutOfRange(std::string_view text, const std::filesystem::path& file, int line);

// Walks the lines of a file in order, for the formats whose values are taken by
// position. Past the end, next() gives empty lines (so a short file reads as
// if padded with empty lines, and a number missing there is an error naming
// the file and line); callers that must tell a missing line apart use atEnd().
class LineReader {
public:
    LineReader(std::vector<std::string> lines, std::filesystem::path file)
        : lines_(std::move(lines)), file_(std::move(file)) {}
    static LineReader FromFile(const std::filesystem::path& file) {
        return LineReader(ReadTextLines(file), file);
    }
    bool atEnd() const { return pos_ >= lines_.size(); }
    // 1-based number of the line next() returns.
    int nextLineNumber() const { return static_cast<int>(pos_) + 1; }
    // The next line without consuming it; empty past the end.
    const std::string& peek() const;
    const std::string& next();
    int nextInt();
    void skip(int count = 1);
    size_t size() const { return lines_.size(); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::vector<std::string> lines_;
    std::filesystem::path file_;
    size_t pos_ = 0;
};

}  // namespace veltara
