#pragma once
// Reads a dictionary in the dictd format (a sorted ".index" of headword,
// base64 offset and length, and a ".dict" body that may be gzip/dictzip
// compressed), as shipped by the FreeDict packages.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

struct DictdIndexEntry {
    std::string headword;
    size_t offset = 0;
    size_t length = 0;
};

class DictdDictionary {
public:
    // Loads both files; the body is decompressed when it starts with the gzip
    // magic. Returns nothing and sets error on a missing or damaged file.
    static std::optional<DictdDictionary> Load(const std::string& indexPath,
                                               const std::string& dictPath, std::string& error);
    // From text already in memory (tests).
    static std::optional<DictdDictionary> FromText(std::string_view index, std::string body,
                                                   std::string& error);

    const std::vector<DictdIndexEntry>& entries() const { return entries_; }
    // The article text of one index entry (empty when it points outside the body).
    std::string_view article(const DictdIndexEntry& entry) const;
    // Every article whose headword equals the given one, in index order.
    std::vector<std::string_view> lookup(std::string_view headword) const;

private:
    std::vector<DictdIndexEntry> entries_;
    std::string body_;
};

// dictd's base64 number ("GtfP"); nothing on a character outside the alphabet
// or a value that would overflow.
std::optional<size_t> DecodeDictdNumber(std::string_view text);
// Reads a whole file, inflating it when it is gzip data (dictzip included).
std::optional<std::string> ReadMaybeGzip(const std::string& path, std::string& error);

}  // namespace veltara::content
