/*
 * Runs the version check's file updates and the release download, reporting progress through a
 * VersionCheckView. RunFileUpdates needs a connection. It then refreshes the site catalogue, with
 * each catalogue download validated by TransferSiteDownloader, and reloads the local one. After
 * that it updates each switched-on slot whose site version is higher, then the related-word file,
 * and finally merges newly published entries. Each update downloads into resource/uncompleted.dat
 * and then replaces the installed file, and the catalogue is saved after every success.
 */
#include "core/files/version_check.h"

#include <system_error>

#include "core/util/text_file.h"

namespace veltara {

namespace fs = std::filesystem;

namespace {

// The site catalogue comes through the same transfer function as the rest.
class TransferSiteDownloader final : public SiteDownloader {
public:
    explicit TransferSiteDownloader(const VersionCheckContext& ctx) : ctx_(ctx) {}
    bool Download(const std::string& serverPath, const fs::path& target) override {
        const net::DownloadResult r = ctx_.transfer(ctx_.baseUrl + serverPath, target, {});
        // A non-empty message is shown whether or not the transfer succeeded.
        if (!r.message.empty()) ctx_.view->error(r.message);
        if (!r.ok()) return false;
        // Whatever a server sends in its place (an error page, a broken
        // file) must not replace a catalogue every start depends on.
        try {
            // Parsing into a throwaway SiteCatalogue checks the file without touching ctx.site; a
            // DataFileError deletes the download and reports failure.
            SiteCatalogue probe;
            ReadSiteCatalogue(target, probe);
        } catch (const DataFileError&) {
            std::error_code ec;
            fs::remove(target, ec);
            return false;
        }
        return true;
    }

private:
    // Held by reference, so the downloader must not outlive the context it was built from.
    const VersionCheckContext& ctx_;
};

int kilobytesOf(const fs::path& file, int fallback) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Whole kilobytes, rounded down: 1,536,000 bytes gives 1500. A missing file or size error
    // gives the fallback.
    return ec ? fallback : static_cast<int>(size / 1024);
}

// One update: gauge, transfer into resource/uncompleted.dat, replacement of
// the installed file. true when the new file is in place.
bool updateFile(const VersionCheckContext& ctx, const std::string& serverPath, const std::string& installedName,
                int defaultKilobytes) {
    const ProgramFolder& program = ctx.paths->Program;
    const fs::path installed = program.WritePath("resource/" + installedName);
    // The gauge maximum is the size of the installed copy, or the default when that cannot be
    // read.
    ctx.view->showGauge(kilobytesOf(program.ReadPath("resource/" + installedName), defaultKilobytes));
    const fs::path temp = program.WritePath("resource/uncompleted.dat");
    VersionCheckView* view = ctx.view;
    const net::DownloadResult r = ctx.transfer(ctx.baseUrl + serverPath, temp, [view](int64_t got, int64_t) {
        view->setGauge(static_cast<int>(got / 1024));
    });
    ctx.view->hideGauge();
    if (!r.message.empty()) ctx.view->error(r.message);
    // The installed file is replaced only after a successful transfer.
    return r.ok() && net::ReplaceFile(temp, installed);
}

}  // namespace

std::string FileUpdatedText(const std::string& title) {
    return "「" + title + "」 の学習ファイルのアップデートが完了しました。";
}

std::string ReleaseSavedText(const fs::path& archive) {
    return "ダウンロードが完了しました。Veltara 終了後、保存したアーカイブ " + archive.filename().string() +
           " を展開し、中身をプログラムフォルダに上書きしてください。　\r\n\r\n\r\n"
           "※上書きをしても学習記録は消えませんのでご安心ください";
}

VersionCheckOutcome RunFileUpdates(const VersionCheckContext& ctx) {
    VersionCheckOutcome out;
    out.status = kNoConnectionText;
    if (!ctx.connected()) return out;
    out.status = kUpToDateText;

    const StorePaths& paths = *ctx.paths;
    Catalogue& catalogue = *ctx.catalogue;
    SiteCatalogue& site = *ctx.site;
    TransferSiteDownloader siteDownloader(ctx);
    LoadSiteCatalogue(paths, site, siteDownloader, false);
    LoadCatalogue(paths, site, catalogue);

    // Revised learning files, only of the switched-on slots.
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        TDBF& local = catalogue.Slot(slot);
        // Slots without a code, or whose slot code is "NIL", are not checked.
        if (local.Code.empty() || SlotToCode(slot) == "NIL") continue;
        const TDBF* remote = nullptr;
        // Scans every site entry; when several share the code, the last match wins.
        for (int s = 1; s <= kMakerSlots; ++s)
            if (site.Entries[static_cast<size_t>(s)].Code == local.Code) remote = &site.Entries[static_cast<size_t>(s)];
        if (!remote) continue;
        // Only a strictly higher site version on a slot switched "ON" is downloaded.
        if (remote->Version <= local.Version || local.OnOff != "ON") continue;
        ctx.view->showMessage(kUpdatingFileText);
        if (updateFile(ctx, "/Programs/" + local.Code + "_enc.dat", local.Code + "_enc.dat", 500)) {
            ctx.view->setRestartNoteVisible(true);
            out.restartNote = true;
            out.status = FileUpdatedText(local.Title);
            // The version is raised only once the file is in place, so a failed download is tried
            // again at the next check.
            local.Version = remote->Version;
            ++out.filesUpdated;
            SaveCatalogue(paths, catalogue);
        } else {
            out.status = kDownloadFailedText;
        }
    }
    // The related-word data.
    if (site.QuoteVersion > catalogue.QuoteVersion) {
        ctx.view->showMessage(kUpdatingFileText);
        if (updateFile(ctx, kQuoteServerPath, "ENG_Quote_enc.dat", 290)) {
            ctx.view->setRestartNoteVisible(true);
            out.restartNote = true;
            out.status = kQuoteUpdatedText;
            catalogue.QuoteVersion = site.QuoteVersion;
            ++out.filesUpdated;
            SaveCatalogue(paths, catalogue);
        } else {
            out.status = kDownloadFailedText;
        }
    }
    // Files published since the last check join the catalogue switched off.
    MergeSiteCatalogue(catalogue, site, true);
    // Saved even when nothing was updated, so the merged entries persist.
    SaveCatalogue(paths, catalogue);
    // With ours 12 and site 13 this is true; equal numbers give false.
    out.newerRelease = catalogue.ReleaseNumber < site.ReleaseNumber;
    return out;
}

std::string DownloadRelease(const VersionCheckContext& ctx, const fs::path& target) {
    const std::string url = ctx.baseUrl + kReleaseServerPath;
    ctx.view->showMessage(kReleaseDownloadingText);
    ctx.view->showGauge(0);
    const fs::path temp = ctx.paths->Program.WritePath("uncompleted.dat");
    VersionCheckView* view = ctx.view;
    // The gauge's maximum is the archive's size as the server announces it
    // (the transfer's own existence test asks for it, on the worker thread).
    bool sized = false;
    const net::DownloadResult r = ctx.transfer(url, temp, [view, &sized](int64_t got, int64_t total) {
        // The first callback with a positive total sizes the gauge; later ones only move it.
        // Without an announced size the gauge keeps maximum 0.
        if (!sized && total > 0) {
            view->showGauge(static_cast<int>(total / 1024));
            sized = true;
        }
        view->setGauge(static_cast<int>(got / 1024));
    });
    ctx.view->hideGauge();
    if (!r.message.empty()) ctx.view->error(r.message);
    if (r.ok() && net::ReplaceFile(temp, target)) {
        // The catalogue is written only when the archive has reached target.
        SaveCatalogue(*ctx.paths, *ctx.catalogue);
        return ReleaseSavedText(target);
    }
    std::error_code ec;
    fs::remove(temp, ec);
    ctx.site->ReleaseNumber = ctx.catalogue->ReleaseNumber;
    return kDownloadFailedText;
}

}  // namespace veltara
