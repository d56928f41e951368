/*
 * Loads a dictd dictionary into memory: the whole index is parsed into entries in file order, and
 * the whole body is read, inflated first when it is gzip data. DecodeDictdNumber turns each index
 * line's offset and length fields into byte positions. Load reads both files and hands them to
 * FromText, which stores the body and builds the entry list. Articles are later cut out of the
 * stored body by article, and lookup scans every entry, so each lookup costs time in proportion to
 * the index size.
 */
#include "core/content/dictd_dictionary.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace veltara::content {

// Digits are read most significant first, one alphabet position per character; for example "Bb" is
// 1 * 64 + 27 = 91.
std::optional<size_t> DecodeDictdNumber(std::string_view text) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // An empty field is refused rather than read as zero.
    if (text.empty()) return std::nullopt;
    size_t value = 0;
    for (char c : text) {
        const size_t digit = kAlphabet.find(c);
        if (digit == std::string_view::npos) return std::nullopt;
        // Refuses the digit when value * 64 + digit would exceed the largest size_t, checked
        // before multiplying so the check itself cannot overflow.
        if (value > (std::numeric_limits<size_t>::max() - digit) / 64) return std::nullopt;
        value = value * 64 + digit;
    }
    return value;
}

// Any error text is written into error; the returned value is empty exactly when that happens.
std::optional<std::string> ReadMaybeGzip(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream raw;
    raw << in.rdbuf();
    std::string data = raw.str();
    // Without the two gzip magic bytes the file is returned unchanged, so plain .dict bodies and
    // files shorter than two bytes pass straight through.
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f ||
        static_cast<unsigned char>(data[1]) != 0x8b)
        return data;

    z_stream zs{};
    // 16 + MAX_WBITS: expect a gzip header (dictzip keeps one, with its chunk
    // table in the extra field, which zlib skips).
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot start decompression";
        return std::nullopt;
    }
    std::string out;
    // Output is produced in 64 KiB pieces and appended, so a body of any size needs only this
    // fixed buffer.
    std::string buffer(1 << 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    // Only the first gzip stream is inflated: the loop ends at its end marker, and any bytes after
    // it are ignored.
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            error = "damaged compressed data in " + path;
            return std::nullopt;
        }
        out.append(buffer.data(), buffer.size() - zs.avail_out);
        // All input is used up and the buffer still has room, yet the stream has not ended, so the
        // file stopped before its end marker.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            error = "truncated compressed data in " + path;
            return std::nullopt;
        }
    }
    inflateEnd(&zs);
    return out;
}

// error is only written when the result is empty.
std::optional<DictdDictionary> DictdDictionary::FromText(std::string_view index, std::string body,
                                                         std::string& error) {
    DictdDictionary dict;
    dict.body_ = std::move(body);
    // lineNo also counts blank lines, so an error names the line's real position in the file.
    size_t lineNo = 0;
    size_t start = 0;
    while (start < index.size()) {
        size_t end = index.find('\n', start);
        if (end == std::string_view::npos) end = index.size();
        std::string_view line = index.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) {
            error = "index line " + std::to_string(lineNo) + " has fewer than three fields";
            return std::nullopt;
        }
        // Fields after the third are allowed and ignored; t3 only ends the length field.
        size_t t3 = line.find('\t', t2 + 1);
        if (t3 == std::string_view::npos) t3 = line.size();
        auto offset = DecodeDictdNumber(line.substr(t1 + 1, t2 - t1 - 1));
        auto length = DecodeDictdNumber(line.substr(t2 + 1, t3 - t2 - 1));
        if (!offset || !length) {
            error = "index line " + std::to_string(lineNo) + " has a bad offset or length";
            return std::nullopt;
        }
        // Offsets and lengths are not checked against the body here; article refuses out-of-range
        // ones when an entry is read.
        dict.entries_.push_back(DictdIndexEntry{std::string(line.substr(0, t1)), *offset, *length});
    }
    return dict;
}

std::optional<DictdDictionary> DictdDictionary::Load(const std::string& indexPath,
                                                     const std::string& dictPath,
                                                     std::string& error) {
    std::ifstream in(indexPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + indexPath;
        return std::nullopt;
    }
    std::ostringstream index;
    index << in.rdbuf();
    // ReadMaybeGzip sets error itself when it fails.
    auto body = ReadMaybeGzip(dictPath, error);
    if (!body) return std::nullopt;
    return FromText(index.str(), std::move(*body), error);
}

std::string_view DictdDictionary::article(const DictdIndexEntry& entry) const {
    // Comparing length with the space left after offset avoids computing offset + length, which
    // could overflow; an entry ending exactly at the body's end is still accepted.
    if (entry.offset > body_.size() || entry.length > body_.size() - entry.offset) return {};
    // The view points into body_ and stays valid only while this dictionary object lives and is
    // not moved.
    return std::string_view(body_).substr(entry.offset, entry.length);
}

std::vector<std::string_view> DictdDictionary::lookup(std::string_view headword) const {
    std::vector<std::string_view> found;
    // Headwords are compared byte for byte, with no change of case.
    for (const auto& e : entries_)
        if (e.headword == headword) found.push_back(article(e));
    return found;
}

}  // namespace veltara::content
