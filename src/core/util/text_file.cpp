/*
 * Reads the data store's text files into UTF-8 lines, writes them back atomically, and builds the
 * DataFileError that reports what went wrong. Reading goes ReadFileBytes, then BytesToText
 * (byte-order mark dropped, valid UTF-8 kept, anything else converted from CP932 through iconv),
 * then SplitLines. LineReader then hands out those lines by position and parses numbers through
 * ParseStrictInt, so a bad value throws with the file and line. Writing goes WriteTextLines, then
 * WriteFileAtomic, which fills a mkstemp temporary in the target's folder, syncs it, renames it
 * over the target and syncs the folder; TempFile removes the temporary on any throw. DataFileError
 * keeps a fixed English what() and builds the Japanese message() on demand from its kind, line,
 * quoted value, errno and notes.
 */
#include "core/util/text_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/util/unicode.h"

namespace veltara {
namespace fs = std::filesystem;

namespace {

std::string describe(const fs::path& file, int line, const std::string& problem) {
    std::string text = file.string();
    if (line > 0) text += ", line " + std::to_string(line);
    return text + ": " + problem;
}

// Why a system call failed, in the learner's words.
std::string systemReason(int error) {
    // An errno of 0 gives an empty string, which headline() takes as "no reason" and so leaves out
    // the parentheses. Codes not listed fall back to strerror's untranslated text.
    switch (error) {
    case 0: return {};
    case EACCES:
    case EPERM: return "書き込みまたは読み込みが許可されていません";
    case EROFS: return "読み取り専用の場所です";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "ディスクの空き容量が足りません";
    case ENOENT: return "ファイルまたはフォルダーが見つかりません";
    case EISDIR: return "ファイルのあるべき場所がフォルダーになっています";
    case ENOTDIR: return "フォルダーのあるべき場所がファイルになっています";
    default: return std::strerror(error);
    }
}

// The errno value arrives as an argument, taken at the call site, so nothing run while the
// exception is built can change it. It is stored so that headline() can name the reason.
[[noreturn]] void throwWriteError(const fs::path& file, const char* what, int error) {
    DataFileError e(file, 0, std::string(what) + ": " + std::strerror(error), DataFileError::Kind::Write);
    e.setSystemError(error);
    throw e;
}

// Closes a descriptor and removes the temporary unless released.
struct TempFile {
    int fd = -1;
    fs::path path;
    bool keep = false;
    // Runs on every way out of WriteFileAtomic, throws included. fd is set to -1 once closed so it
    // is not closed twice. keep is set only after a successful rename, so the replaced target's
    // old temporary name is not unlinked.
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

// what() is fixed here. setValue, setSystemError and addNote, called later, change only headline()
// and message().
DataFileError::DataFileError(const fs::path& file, int line, const std::string& problem, Kind kind)
    : std::runtime_error(describe(file, line, problem)), file_(file), line_(line), kind_(kind) {}

// Stores the value already cut, so headline() never quotes more than kMaxQuotedValue code points.
void DataFileError::setValue(std::string_view value) { value_ = QuoteForMessage(value); }

// Notes are joined by newlines and follow the advice in message().
void DataFileError::addNote(const std::string& note) {
    if (!note_.empty()) note_ += "\n";
    note_ += note;
}

// The sentence depends on kind_. Read and Write add the reason in full-width parentheses only when
// systemReason gives text.
std::string DataFileError::headline() const {
    const std::string name = "「" + file_.string() + "」";
    const std::string reason = systemReason(errno_);
    std::string text;
    switch (kind_) {
    case Kind::Read:
        text = "データファイル" + name + "を読み込めません";
        if (!reason.empty()) text += "（" + reason + "）";
        break;
    case Kind::Format:
        text = "データファイル" + name;
        if (line_ > 0) text += "の " + std::to_string(line_) + " 行目";
        text += "が壊れています";
        // The quotation is shown whenever a line is known, even when no value was set; the quotes
        // are then empty.
        if (!value_.empty() || line_ > 0) text += "（値「" + value_ + "」は使えません）";
        break;
    case Kind::Write:
        text = "データファイル" + name + "を保存できません";
        if (!reason.empty()) text += "（" + reason + "）";
        break;
    }
    return text + "。";
}

// Write is tested first, so a failure to save a shipped file still gets the permissions and
// disk-space advice. Other failures are sorted into shipped material (name ending "_enc.dat" or a
// parent folder named "resource") or user data that can be moved aside.
std::string DataFileError::message() const {
    std::string advice;
    if (kind_ == Kind::Write) {
        advice = "フォルダーの書き込み権限とディスクの空き容量を確かめてから、もう一度起動してください。";
    } else if (file_.filename().string().ends_with("_enc.dat") || file_.parent_path().filename() == "resource") {
        // Shipped material: moving it away does not help, a fresh copy does.
        advice = "「ファイル管理」で学習ファイルをダウンロードし直すか、Veltara を入れ直してください。";
    } else {
        advice = "このファイルを別の場所へ移すか名前を変えてから起動し直すと、初期状態のファイルで始まります"
                 "（移したファイルは残るので、あとで内容を確かめられます）。";
    }
    std::string text = headline() + "\n" + advice;
    if (!note_.empty()) text += "\n" + note_;
    return text;
}

// Example with maxChars 2 and "あいう" (9 bytes): i=0 starts code point 1 and i=3 starts code point
// 2. The bytes at 1, 2, 4 and 5 are continuations and are skipped. At i=6, chars==2, so the result
// is the first 6 bytes plus "…". A text of exactly maxChars code points comes back unchanged,
// without "…".
std::string QuoteForMessage(std::string_view value, size_t maxChars) {
    size_t chars = 0;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        // Count code points: a byte that does not continue one starts one. A
        // run of stray continuation bytes (text that is not UTF-8) counts one
        // per four bytes, so no input escapes the cut.
        const bool continues = (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80;
        // A run of eight stray 0x80 bytes counts at i=0 (chars is still 0) and at i=4 (i-start
        // reaches 4). That makes two code points per eight bytes.
        if (continues && chars > 0 && i - start < 4) continue;
        if (chars == maxChars) return std::string(value.substr(0, i)) + "…";
        ++chars;
        start = i;
    }
    return std::string(value);
}

// A directory is rejected explicitly, because a stream on a directory may open. bad() reports a
// read error; reaching the end of the file only sets eof/fail, which is normal here.
std::optional<std::string> ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    if (fs::is_directory(file, ec)) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// A sequence that cannot be decoded costs exactly one byte per U+FFFD. So a broken two-byte pair
// gives one or two replacements, depending on whether its second byte decodes on its own.
std::string Cp932ToUtf8(std::string_view bytes) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter installed: keep the ASCII and mark the rest.
        for (char c : bytes) out += (static_cast<unsigned char>(c) < 0x80) ? std::string(1, c) : "\xEF\xBF\xBD";
        return out;
    }
    // iconv takes a non-const char* input pointer, hence the private copy.
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    char buf[4096];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        // Each call converts into the 4096-byte buffer, and whatever was produced is appended
        // before the result is checked.
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buf, static_cast<size_t>(outPtr - buf));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled up; the output is already appended, so the loop
            // just continues.
            if (errno == E2BIG) continue;
            // An undecodable or truncated byte: replace it and resynchronise.
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            // Resets the converter's shift state so decoding restarts cleanly after the skipped
            // byte. A lead byte with nothing after it at the end leaves inLeft at 0, which ends
            // the loop.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

// The byte-order mark is removed before the check, so marked UTF-8 files pass it. The choice is
// made for the whole file: one invalid sequence sends every byte through CP932. Empty input is
// valid UTF-8 and gives an empty string.
std::string BytesToText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp932ToUtf8(bytes);
}

std::string ReadTextFile(const fs::path& file) {
    auto bytes = ReadFileBytes(file);
    // Nothing runs between the failed read and this call except ReadFileBytes' own directory
    // check, which ThrowCannotOpen repeats. So errno still describes the open.
    if (!bytes) ThrowCannotOpen(file);
    return BytesToText(*bytes);
}

// Example "a\r\nb\n": at i=1 the '\r' pushes "a" and the '\n' after it is skipped, so start
// becomes 3. At i=4 the '\n' pushes "b" and start becomes 5, the size, so no extra line follows.
// "a\n\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> ReadTextLines(const fs::path& file) { return SplitLines(ReadTextFile(file)); }

// The fields are views into line, so they are valid only while the caller keeps line alive.
std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t pos = line.find(separator, start);
        if (pos == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        // Example "a\t\tb": a tab at 1 gives "a" and start 2; a tab at 2 gives "" and start 3; no
        // further tab leaves "b".
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
    }
}

// The temporary is created in the target's own folder, because rename replaces atomically only
// within one file system.
void WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    TempFile temp;
    std::string pattern = (dir / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp overwrites the XXXXXX in pattern with the chosen name. path is set only after
    // success, so a failed mkstemp leaves nothing for TempFile to unlink.
    temp.fd = ::mkstemp(pattern.data());
    if (temp.fd < 0) throwWriteError(file, "cannot create file", errno);
    temp.path = pattern;
    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may store fewer bytes than asked, so the loop advances past what was written. An EINTR
    // interruption is retried.
    while (left > 0) {
        const ssize_t n = ::write(temp.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwWriteError(file, "cannot write file", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data reaches the disk before the target name points to it, so a crash cannot leave the
    // target empty.
    if (::fsync(temp.fd) != 0) throwWriteError(file, "cannot write file", errno);
    // mkstemp makes the file private; data files are ordinary user files.
    ::fchmod(temp.fd, 0644);
    // fd is cleared even when close fails, so TempFile does not close the descriptor a second
    // time.
    if (::close(temp.fd) != 0) {
        temp.fd = -1;
        throwWriteError(file, "cannot write file", errno);
    }
    temp.fd = -1;
    // On failure TempFile still unlinks the temporary, and the target keeps its old content.
    if (::rename(temp.path.c_str(), file.c_str()) != 0)
        throwWriteError(file, "cannot replace file", errno);
    temp.keep = true;
    // Make the rename itself durable.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// The reserve covers the byte-order mark plus each line's bytes and its CR LF. Every line, the
// last included, ends in CR LF, which SplitLines reads back without an extra empty line. An empty
// vector writes an empty file, or the mark alone.
void WriteTextLines(const fs::path& file, const std::vector<std::string>& lines, TextEncoding encoding) {
    std::string bytes;
    if (encoding == TextEncoding::Utf8WithBom) bytes = "\xEF\xBB\xBF";
    size_t total = bytes.size();
    for (const auto& l : lines) total += l.size() + 2;
    bytes.reserve(total);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    WriteFileAtomic(file, bytes);
}

// No spaces and no other bases are accepted. "", "+" and "-" give nullopt.
std::optional<int> TryParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Capping at 2147483648 inside the loop keeps the long long from overflowing on long digit
        // runs. That cap is allowed only so the most negative int can pass.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // Example: "-2147483648" passes the loop at exactly 2147483648 and fits once negated.
    // "2147483648" passes the loop and is rejected here.
    if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
    return static_cast<int>(value);
}

int ParseStrictInt(std::string_view text, const fs::path& file, int line) {
    if (auto v = TryParseInt(text)) return *v;
    // Both what() and the stored value quote the cut text. The kind is Format by default.
    DataFileError e(file, line, "'" + QuoteForMessage(text) + "' is not a valid integer value");
    e.setValue(text);
    throw e;
}

void ThrowOutOfRange(std::string_view text, const fs::path& file, int line) {
    DataFileError e(file, line, "'" + QuoteForMessage(text) + "' is out of range");
    e.setValue(text);
    throw e;
}

void ThrowCannotOpen(const fs::path& file) {
    std::error_code ec;
    // A directory always gives EISDIR. An errno of 0 becomes ENOENT, so the headline always
    // carries a reason.
    const int error = fs::is_directory(file, ec) ? EISDIR : (errno != 0 ? errno : ENOENT);
    DataFileError e(file, 0, std::string("cannot open file: ") + std::strerror(error), DataFileError::Kind::Read);
    e.setSystemError(error);
    throw e;
}

const std::string& LineReader::peek() const {
    static const std::string kEmpty;
    // Past the end this returns a static empty string, so the reference stays valid. References
    // into lines_ last as long as the reader.
    return atEnd() ? kEmpty : lines_[pos_];
}

const std::string& LineReader::next() {
    const std::string& line = peek();
    // pos_ keeps advancing past the end, so nextLineNumber goes on counting lines the file does
    // not have. An error about a missing number names the line where it was expected.
    ++pos_;
    return line;
}

int LineReader::nextInt() {
    // The number is taken before next() advances pos_, so it names the line that holds the value.
    const int number = nextLineNumber();
    return ParseStrictInt(next(), file_, number);
}

void LineReader::skip(int count) {
    for (int i = 0; i < count; ++i) next();
}

}  // namespace veltara
