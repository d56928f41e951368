/*
 * Turns the first line of Server.dat into the base URL that server paths are appended to, and
 * downloads below that base. ResolveServerAddress trims the text and falls back to the default for
 * unknown schemes. It also strips trailing slashes and turns a relative file: address into a file
 * URL under the program folder. ServerBaseUrl feeds it the first line.
 */
#include "core/files/server_address.h"

#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string ResolveServerAddress(std::string_view text, const fs::path& programFolder) {
    std::string_view value = trim(text);
    // Only the schemes the downloads speak; anything else means the bundled site.
    const auto scheme = [&](std::string_view prefix) { return value.substr(0, prefix.size()) == prefix; };
    if (!scheme("http://") && !scheme("https://") && !scheme("file:")) value = kDefaultServerAddress;
    while (value.size() > 1 && value.back() == '/') value.remove_suffix(1);
    if (value.substr(0, 5) != "file:" || value.substr(0, 7) == "file://") return std::string(value);
    const fs::path rest(std::string(value.substr(5)));
    // "file:/srv/site" is absolute; "file:site" lies below the program folder.
    const fs::path folder = rest.is_absolute() ? rest : (programFolder / rest);
    std::string url = net::FileUrl(folder.lexically_normal());
    while (url.size() > 7 && url.back() == '/') url.pop_back();
    return url;
}

std::string ServerBaseUrl(const ProgramFolder& program) {
    std::string first;
    if (const auto bytes = ReadFileBytes(program.ReadPath(kServerFile))) {
        first = bytes->substr(0, bytes->find_first_of("\r\n"));
        // A leading three-byte marker is dropped before resolving.
        if (first.size() >= 3 && first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
    }
    return ResolveServerAddress(first, program.Folder());
}

bool UrlSiteDownloader::Download(const std::string& serverPath, const fs::path& target) {
    // The whole result is kept so lastResult can report why a download failed.
    last_ = net::DownloadFile(base_ + serverPath, target, options_);
    return last_.ok();
}

}  // namespace veltara
