#pragma once
// The distribution server's base address, kept in Server.dat in the program
// folder (first line). Every server path ("/Programs/TT_enc.dat", ...) is
// appended to it.
//
// A relative file address ("file:site") names a folder below the program
// folder and is resolved when the program runs, so a program folder that is
// copied or installed elsewhere still finds the site it carries. http, https
// and absolute file addresses are used as written.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/net/download.h"
#include "core/store/catalogue.h"

namespace veltara {

class ProgramFolder;

inline constexpr const char* kServerFile = "Server.dat";
// What a program folder without Server.dat uses: the site it ships.
inline constexpr const char* kDefaultServerAddress = "file:site";

// The base address for the text of Server.dat (surrounding blanks and a
// trailing "/" removed; empty text, or an address that is not http, https or
// file, = the default).
std::string ResolveServerAddress(std::string_view text, const std::filesystem::path& programFolder);

// Reads Server.dat (the overlay's copy first) and resolves it.
std::string ServerBaseUrl(const ProgramFolder& program);

// The site catalogue's downloader: server paths below a base address.
class UrlSiteDownloader final : public SiteDownloader {
public:
    UrlSiteDownloader(std::string baseUrl, net::DownloadOptions options = {})
        : base_(std::move(baseUrl)), options_(std::move(options)) {}
    bool Download(const std::string& serverPath, const std::filesystem::path& target) override;
    // The result of the last Download (its message for the caller to show).
    const net::DownloadResult& lastResult() const { return last_; }

private:
    std::string base_;
    net::DownloadOptions options_;
    net::DownloadResult last_;
};

}  // namespace veltara
