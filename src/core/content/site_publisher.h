#pragma once
// Lays out the static distribution site from a program folder:
//   Programs/FileInfo_SITE.dat     the site catalogue
//   Programs/<code>_enc.dat        every maker learning file found in resource/
//   Programs/ENG_Quote_enc.dat     the quotation list
//   Programs/Etymology_enc.dat     the etymology data, when resource/ has it
//   index.html                     the front page (the version window's "Website")
//   Images/Veltara/GG/<nn>.jpg     the weekly pictures: resource/GG's when the
//                                  program folder has that folder, otherwise
//                                  painted by us (with credits.html)
//   Programs/Veltara_i.tar.gz      the release archive, when one is given
// Any static web server (or a file:// address) can serve the result; the
// trainer needs only Last-Modified and Content-Length on each path.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/version_check.h"

namespace veltara::content {

inline constexpr int kShippedReleaseNumber = 801;
inline constexpr int kGalleryJpegQuality = 80;

// What the catalogue says about one published learning file.
struct PublishedFile {
    std::string code;
    int slot = 0;
    int version = 0;
    std::string title;
    int tangoTotal = 0;    // numbered (learning) entries
    int dbTangoTotal = 0;  // all entries
};

// The display title of a shipped learning file ("英単語 3000").
std::string ShippedTitle(std::string_view code, int tangoTotal);

// Reads a disguised learning file's version and entry counts; false with
// error when it cannot be read or decoded.
bool DescribeLearningFile(const std::filesystem::path& file, std::string_view code, PublishedFile& out,
                          std::string& error);

// The text of FileInfo_SITE.dat (CR LF lines) for the given files; slots
// without a file are listed with version 0. A positive etymologyVersion adds
// the "Etymology_enc" pair after the quotation list's.
std::string RenderSiteCatalogue(const std::vector<PublishedFile>& files, int releaseNumber,
                                int quoteVersion, int etymologyVersion = 0);

// The site's front page (index.html): the release and the published files.
std::string RenderSiteIndex(const std::vector<PublishedFile>& files, int releaseNumber);

struct PublishResult {
    std::vector<PublishedFile> files;
    std::vector<std::string> paths;  // server paths written, "/Programs/TT_enc.dat", ...
};

// Publishes programFolder into siteFolder (created when missing; files
// replaced atomically). False with error when a learning file or the
// quotation list is missing or unreadable, or the etymology data is there but
// damaged.
bool PublishSite(const std::filesystem::path& programFolder, const std::filesystem::path& siteFolder,
                 int releaseNumber, PublishResult& result, std::string& error);

// The server path of the release archive that the version check offers.
inline constexpr const char* kReleaseArchivePath = veltara::kReleaseServerPath;

// Puts a release archive (a .tar.gz of the program folder) on the site as
// Programs/Veltara_i.tar.gz, replaced atomically. Publish it before the
// catalogue whose ReleaseNumber announces it.
bool PublishReleaseArchive(const std::filesystem::path& archive, const std::filesystem::path& siteFolder,
                           PublishResult& result, std::string& error);

}  // namespace veltara::content
