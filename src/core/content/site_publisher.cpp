/*
 * Builds the distribution site from a program folder. PublishSite walks the maker slots and
 * describes and copies each learning file found in resource. It then copies the quotation list and
 * any etymology data, supplies the weekly pictures (copied or painted), copies the help pages,
 * writes the front page and writes the catalogue last. DescribeLearningFile decodes a file and
 * counts its entries into a PublishedFile, and both RenderSiteIndex and RenderSiteCatalogue read
 * that list. Failures fill the caller's error string and return false, and std::exception thrown
 * inside the publish functions is caught into the same result. PublishReleaseArchive is called on
 * its own and adds one archive at a fixed server path.
 */
#include "core/content/site_publisher.h"

#include <algorithm>
#include <set>

#include "core/etymology/etymology_data.h"
#include "core/info/gallery_art.h"
#include "core/info/version_labels.h"
#include "core/info/weekly_gallery.h"
#include "core/store/file_codes.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

namespace fs = std::filesystem;

// Reads and decodes in one step; either failure names the step in error and returns nothing, so
// callers only need to pass the message on.
std::optional<std::string> readPlain(const fs::path& file, std::string& error) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto plain = DecodeText(*bytes);
    if (!plain) {
        error = file.string() + " is not a disguised UTF-8 text";
        return std::nullopt;
    }
    return plain;
}

// The number after the first character of the first line.
std::optional<int> versionOf(const std::vector<std::string>& lines) {
    // Fewer than two characters on the first line, or no lines at all, means no version; for a
    // first line "v7" only "7" is handed to TryParseInt.
    if (lines.empty() || lines[0].size() < 2) return std::nullopt;
    return TryParseInt(std::string_view(lines[0]).substr(1));
}

// Throws instead of returning false, so it relies on the try blocks in PublishSite and
// PublishReleaseArchive to become an error message.
void copyFile(const fs::path& from, const fs::path& to) {
    auto bytes = ReadFileBytes(from);
    if (!bytes) throw DataFileError(from, 0, "cannot be read");
    WriteFileAtomic(to, *bytes);
}

}  // namespace

// Known codes get a Japanese title with the count appended; any other code falls back to itself,
// e.g. ("TT", 3000) gives "英単語 3000" and ("XY", 5) gives "XY 5".
std::string ShippedTitle(std::string_view code, int tangoTotal) {
    const std::string n = std::to_string(tangoTotal);
    if (code == "TT") return "英単語 " + n;
    if (code == "DT") return "英単語 発展 " + n;
    if (code == "TJ") return "英熟語 " + n;
    if (code == "DJ") return "英熟語 発展 " + n;
    if (code == "IT") return "イタリア語単語 " + n;
    return std::string(code) + " " + n;
}

bool DescribeLearningFile(const fs::path& file, std::string_view code, PublishedFile& out, std::string& error) {
    auto plain = readPlain(file, error);
    if (!plain) return false;
    const auto lines = SplitLines(*plain);
    auto version = versionOf(lines);
    if (!version) {
        error = file.string() + " has no version on its first line";
        return false;
    }
    // out is reset only once the version is known, so an early failure leaves the caller's record
    // untouched, while a bad entry number below leaves it partly filled.
    out = PublishedFile{};
    out.code = std::string(code);
    out.slot = CodeToSlot(code);
    out.version = *version;
    std::set<int> numbers;
    int referenceOnly = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto fields = SplitFields(lines[i]);
        if (!fields[0].empty()) {
            auto n = TryParseInt(fields[0]);
            if (!n || *n < 1) {
                error = file.string() + ": bad entry number on line " + std::to_string(i + 1);
                return false;
            }
            numbers.insert(*n);
        } else {
            ++referenceOnly;
        }
    }
    // A number given twice overwrites its entry, so it counts once.
    out.tangoTotal = static_cast<int>(numbers.size());
    out.dbTangoTotal = out.tangoTotal + referenceOnly;
    out.title = ShippedTitle(code, out.tangoTotal);
    return true;
}

std::string RenderSiteCatalogue(const std::vector<PublishedFile>& files, int releaseNumber, int quoteVersion,
                                int etymologyVersion) {
    std::vector<std::string> lines{"Veltara", std::to_string(releaseNumber)};
    // Every slot from 1 to kMakerSlots gets a block; a slot with no file shows version 0, title
    // "-" and zero counts, and if two files share a slot the later one wins.
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        const PublishedFile* f = nullptr;
        for (const auto& candidate : files)
            if (candidate.slot == slot) f = &candidate;
        lines.insert(lines.end(), {"--------", "Code", SlotToCode(slot), "Version",
                                   std::to_string(f ? f->version : 0), "Title", f ? f->title : "-",
                                   // Four reserved lines, carried unchanged by the trainer.
                                   "Reserved1", "", "Reserved2", "", "TangoTotal",
                                   std::to_string(f ? f->tangoTotal : 0), "DBTangoTotal",
                                   std::to_string(f ? f->dbTangoTotal : 0)});
    }
    lines.insert(lines.end(), {"--------", "ENG_Quote_enc", std::to_string(quoteVersion)});
    if (etymologyVersion > 0) lines.insert(lines.end(), {"Etymology_enc", std::to_string(etymologyVersion)});
    std::string text;
    // Every line, the last included, ends in CR LF.
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

std::string RenderSiteIndex(const std::vector<PublishedFile>& files, int releaseNumber) {
    const std::string release = VersionNumberText(releaseNumber);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>Veltara</title></head>\n<body>\n"
        "<h1>Veltara</h1>\n"
        "<p>英語・イタリア語の語彙を、忘却曲線にもとづく三つのステージで学習するプログラムです。</p>\n"
        "<p>Release " + release + "</p>\n<h2>学習ファイル</h2>\n<table>\n"
        "<tr><th>Code</th><th>Title</th><th>Version</th><th>Words</th></tr>\n";
    // Rows follow the order of files, which PublishSite fills in slot order.
    for (const PublishedFile& f : files)
        html += "<tr><td>" + f.code + "</td><td>" + f.title + "</td><td>" + std::to_string(f.version) + "</td><td>" +
                std::to_string(f.tangoTotal) + "</td></tr>\n";
    html += "</table>\n<p><a href=\"Images/Veltara/GG/credits.html\">Orsolan's weekly gallery</a></p>\n"
            "</body></html>\n";
    return html;
}

bool PublishSite(const fs::path& programFolder, const fs::path& siteFolder, int releaseNumber,
                 PublishResult& result, std::string& error) {
    // Reset first, so after a failure result lists only what was copied before it.
    result = PublishResult{};
    const fs::path resource = programFolder / "resource";
    const fs::path programs = siteFolder / "Programs";
    try {
        fs::create_directories(programs);
        for (int slot = 1; slot <= kMakerSlots; ++slot) {
            const std::string code = SlotToCode(slot);
            // Slots coded "NIL" and slots without resource/<code>_enc.dat are skipped, but a file
            // that exists and cannot be described stops the whole publish.
            if (code == "NIL") continue;
            const fs::path file = resource / (code + "_enc.dat");
            if (!fs::exists(file)) continue;
            PublishedFile pf;
            // Described before copying, so a file that cannot be decoded is never placed on the
            // site.
            if (!DescribeLearningFile(file, code, pf, error)) return false;
            copyFile(file, programs / file.filename());
            result.files.push_back(pf);
            result.paths.push_back("/Programs/" + file.filename().string());
        }
        // At least one learning file must be found; the quotation list alone is not enough.
        if (result.files.empty()) {
            error = "no learning files in " + resource.string();
            return false;
        }
        const fs::path quotes = resource / "ENG_Quote_enc.dat";
        // The quotation list is required, and its first-line version goes into the catalogue.
        auto plain = readPlain(quotes, error);
        if (!plain) return false;
        auto quoteVersion = versionOf(SplitLines(*plain));
        if (!quoteVersion) {
            error = quotes.string() + " has no version on its first line";
            return false;
        }
        copyFile(quotes, programs / quotes.filename());
        result.paths.push_back("/Programs/ENG_Quote_enc.dat");

        // The etymology data, checked with the trainer's own loader.
        int etymologyVersion = 0;
        const fs::path etymology = resource / "Etymology_enc.dat";
        if (fs::exists(etymology)) {
            EtymologyData data;
            // The version comes from the loaded data rather than a first line, and a damaged file
            // stops the publish before anything is copied.
            const EtymologyLoad loaded = LoadEtymologyData(etymology, data);
            if (!loaded.ok) {
                error = etymology.string() + ": " + loaded.error;
                return false;
            }
            etymologyVersion = data.version();
            copyFile(etymology, programs / etymology.filename());
            result.paths.push_back("/Programs/Etymology_enc.dat");
        }

        // The weekly pictures, 01 to 52: an artist's own in resource/GG when
        // the program folder has that folder, otherwise the ones we paint.
        const fs::path gallery = siteFolder / "Images" / "Veltara" / "GG";
        // The file name is the part of GalleryPicturePath after its last '/'; weeks without a
        // picture are skipped, and the folder is created only once a picture exists.
        if (fs::is_directory(resource / "GG")) {
            for (int week = 1; week <= kGalleryWeeks; ++week) {
                const std::string path = GalleryPicturePath(week);
                const fs::path photo = resource / "GG" / path.substr(path.rfind('/') + 1);
                if (!fs::exists(photo)) continue;
                fs::create_directories(gallery);
                copyFile(photo, gallery / photo.filename());
                result.paths.push_back(path);
            }
        } else {
            // Painted pictures always cover every week and add the credits page, so all of those
            // paths are listed.
            if (!WriteGallery(gallery, kGalleryJpegQuality, error)) return false;
            for (int week = 1; week <= kGalleryWeeks; ++week) result.paths.push_back(GalleryPicturePath(week));
            result.paths.push_back(kGalleryCreditsPage);
        }

        // The help pages the program links to (resource/help/*.html), served
        // by the site so that a real server answers the same questions.
        if (fs::is_directory(resource / "help")) {
            std::vector<fs::path> pages;
            for (const auto& e : fs::directory_iterator(resource / "help"))
                if (e.is_regular_file() && e.path().extension() == ".html") pages.push_back(e.path());
            // Sorting makes the copy order and the listed paths independent of the directory's
            // iteration order.
            std::sort(pages.begin(), pages.end());
            for (const fs::path& page : pages) {
                fs::create_directories(siteFolder / "help");
                copyFile(page, siteFolder / "help" / page.filename());
                result.paths.push_back("/help/" + page.filename().string());
            }
        }
        // The front page comes after every data file and before the catalogue.
        WriteFileAtomic(siteFolder / "index.html", RenderSiteIndex(result.files, releaseNumber));
        result.paths.push_back("/index.html");

        // The catalogue last, so that a site never lists a file it lacks.
        WriteFileAtomic(programs / "FileInfo_SITE.dat",
                        RenderSiteCatalogue(result.files, releaseNumber, *quoteVersion, etymologyVersion));
        result.paths.push_back("/Programs/FileInfo_SITE.dat");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool PublishReleaseArchive(const fs::path& archive, const fs::path& siteFolder, PublishResult& result,
                           std::string& error) {
    try {
        // result is not reset here, so paths are appended to whatever an earlier PublishSite left
        // in it.
        if (!fs::is_regular_file(archive)) {
            error = "no release archive at " + archive.string();
            return false;
        }
        // The leading '/' is dropped because joining an absolute path in std::filesystem would
        // replace siteFolder instead of going under it.
        const fs::path target = siteFolder / std::string(kReleaseArchivePath).substr(1);
        fs::create_directories(target.parent_path());
        copyFile(archive, target);
        result.paths.push_back(kReleaseArchivePath);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace veltara::content
