/*
 * Tests the file update check against a local HTTP server that serves a site catalogue, word
 * files, related-word data and a release archive. SetUp installs version 5 files and a stored site
 * catalogue, then loads it into site_ and catalogue_ and saves the catalogue. Each test serves a
 * site and runs RunFileUpdates through a context of hooks. It checks the installed files, the
 * catalogue versions, the view's messages and gauges, and the requests the server received. A
 * failed download, a broken catalogue or no connection must leave the installed file, its version
 * and the stored files unchanged.
 */
#include "core/files/version_check.h"

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "../net/local_http_server.h"
#include "core/content/site_publisher.h"

namespace veltara {
namespace {

using testing::Answer;
using testing::Bytes;
using testing::LocalHttpServer;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Records every call from the update run. lastGauge starts at -1, so a gauge that was never set
// can be told apart from one set to 0.
struct RecordingView final : VersionCheckView {
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showGauge(int maximum) override { gaugeMaxima.push_back(maximum); }
    void setGauge(int kb) override { lastGauge = kb; }
    void setRestartNoteVisible(bool on) override { restartNote = on; }
    void error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> messages, errors;
    std::vector<int> gaugeMaxima;
    int lastGauge = -1;
    bool restartNote = false;
};

// TT and IT are always listed with the given versions, and DT only when dt is positive. quote is
// the related-word data version. Each entry gives code, slot, version, title and two word totals,
// which the first test reads back as TangoTotal and DBTangoTotal.
std::string SiteText(int release, int tt, int it, int dt, int quote) {
    using content::PublishedFile;
    std::vector<PublishedFile> files{{"TT", 6, tt, "英単語 3000", 3000, 3100},
                                     {"IT", 8, it, "イタリア語単語 2900", 2900, 2900}};
    if (dt > 0) files.push_back({"DT", 27, dt, "英単語 発展 2400", 2400, 2450});
    return content::RenderSiteCatalogue(files, release, quote);
}

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths_ = StorePaths{ProgramFolder(tmp_ / "program"), tmp_ / "data"};
        WriteBytes(tmp_ / "program/resource/TT_enc.dat", "TT version 5");
        WriteBytes(tmp_ / "program/resource/IT_enc.dat", "IT version 5");
        WriteBytes(tmp_ / "program/resource/ENG_Quote_enc.dat", "quotes 201");
        fs::create_directories(tmp_ / "data/FileInfo");
        // The catalogue as the last check left it: TT on, IT off, release 801.
        WriteBytes(tmp_ / "data/FileInfo/FileInfo_SITE.dat", SiteText(801, 5, 5, 0, 201));
        ReadSiteCatalogue(tmp_ / "data/FileInfo/FileInfo_SITE.dat", site_);
        LoadCatalogue(paths_, site_, catalogue_);
        catalogue_.QuoteVersion = 201;
        SaveCatalogue(paths_, catalogue_);
        ASSERT_EQ(catalogue_.Slot(6).OnOff, "ON");
        ASSERT_EQ(catalogue_.Slot(8).OnOff, "OFF");
    }

    // connected is captured by value, so the hook gives one answer for the whole run. Downloads go
    // through net::DownloadFile with a 300 ms receive timeout, so a stalled answer fails quickly.
    VersionCheckContext context(const std::string& base, bool connected = true) {
        VersionCheckContext ctx;
        ctx.paths = &paths_;
        ctx.baseUrl = base;
        ctx.catalogue = &catalogue_;
        ctx.site = &site_;
        ctx.view = &view_;
        ctx.connected = [connected] { return connected; };
        ctx.transfer = [](const std::string& url, const fs::path& target, const net::DownloadProgress& p) {
            net::DownloadOptions o;
            o.receiveTimeoutMs = 300;
            return net::DownloadFile(url, target, o, p);
        };
        return ctx;
    }

    // ttAnswer makes only the TT download misbehave, while every other route is served normally.
    void serveSite(int release, int tt, int it, int dt, int quote, Answer ttAnswer = Answer::File) {
        server_.route("/Programs/FileInfo_SITE.dat", Answer::File, SiteText(release, tt, it, dt, quote));
        server_.route("/Programs/TT_enc.dat", ttAnswer, "TT version 6, revised");
        server_.route("/Programs/IT_enc.dat", Answer::File, "IT version 6");
        server_.route("/Programs/ENG_Quote_enc.dat", Answer::File, "quotes 203");
    }

    TempFolder tmp_;
    StorePaths paths_;
    Catalogue catalogue_;
    SiteCatalogue site_;
    RecordingView view_;
    LocalHttpServer server_;
};

// Against the stored release 801 (TT 5, IT 5, no DT, quotes 201), the site offers TT 6, IT 6, DT 1
// and quotes 203. TT is switched on and IT off, as SetUp checked. The two downloads, TT and the
// related-word data, match filesUpdated, the two messages and the two gauge maxima.
TEST_F(VersionCheckTest, UpdatesSwitchedOnFilesAndEntersNewOnesSwitchedOff) {
    serveSite(802, 6, 6, 1, 203);
    const VersionCheckOutcome out = RunFileUpdates(context(server_.url("")));

    EXPECT_EQ(Bytes(tmp_ / "program/resource/TT_enc.dat"), "TT version 6, revised");
    EXPECT_EQ(catalogue_.Slot(6).Version, 6);
    // IT is switched off: left at its version, not even asked for.
    EXPECT_EQ(Bytes(tmp_ / "program/resource/IT_enc.dat"), "IT version 5");
    EXPECT_EQ(catalogue_.Slot(8).Version, 5);
    EXPECT_EQ(server_.requests("GET /Programs/IT_enc.dat"), 0);
    // The related-word data.
    EXPECT_EQ(Bytes(tmp_ / "program/resource/ENG_Quote_enc.dat"), "quotes 203");
    EXPECT_EQ(catalogue_.QuoteVersion, 203);
    // DT, published since the last check, joins switched off in its own place.
    const TDBF& dt = catalogue_.Slot(27);
    EXPECT_EQ(dt.Code, "DT");
    EXPECT_EQ(dt.Version, 1);
    EXPECT_EQ(dt.OnOff, "OFF");
    EXPECT_EQ(dt.Order, "27");
    EXPECT_EQ(dt.Title, "英単語 発展 2400");
    EXPECT_EQ(dt.TangoTotal, 2400);
    EXPECT_EQ(dt.DBTangoTotal, 2450);

    EXPECT_EQ(out.filesUpdated, 2);
    EXPECT_TRUE(out.restartNote);
    EXPECT_TRUE(view_.restartNote);
    EXPECT_EQ(out.status, kQuoteUpdatedText);  // the last message of the run
    EXPECT_TRUE(out.newerRelease);
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(view_.messages, (std::vector<std::string>{kUpdatingFileText, kUpdatingFileText}));
    // Gauge maxima: the installed files' sizes in kilobytes (both below 1 KB).
    EXPECT_EQ(view_.gaugeMaxima, (std::vector<int>{0, 0}));

    // What was saved is what a new start reads.
    Catalogue reread;
    // Reloading from disk proves the catalogue and the site file were saved, not only changed in
    // memory.
    LoadCatalogue(paths_, site_, reread);
    EXPECT_EQ(reread.Slot(6).Version, 6);
    EXPECT_EQ(reread.Slot(27).OnOff, "OFF");
    EXPECT_EQ(reread.QuoteVersion, 203);
    EXPECT_EQ(Bytes(tmp_ / "data/FileInfo/FileInfo_SITE.dat"), SiteText(802, 6, 6, 1, 203));
    // No uncompleted.dat may remain in either folder after a successful run.
    EXPECT_FALSE(fs::exists(tmp_ / "program/resource/uncompleted.dat"));
    EXPECT_FALSE(fs::exists(tmp_ / "data/uncompleted.dat"));
}

// Matching versions and release: the site catalogue is fetched exactly once, no word file is
// requested and no restart note is shown.
TEST_F(VersionCheckTest, SameVersionsDownloadNothing) {
    serveSite(801, 5, 5, 0, 201);
    const VersionCheckOutcome out = RunFileUpdates(context(server_.url("")));
    EXPECT_EQ(out.status, kUpToDateText);
    EXPECT_EQ(out.filesUpdated, 0);
    EXPECT_FALSE(out.newerRelease);
    EXPECT_FALSE(view_.restartNote);
    EXPECT_EQ(server_.requests("GET /Programs/TT_enc.dat"), 0);
    EXPECT_EQ(server_.requests("GET /Programs/FileInfo_SITE.dat"), 1);
}

// The site offers TT 6 and the server spoils only the TT answer. A wrong length from HEAD gives
// the size-mismatch error. A cut body or a stall gives the transfer-problem error. A missing file
// shows no error at all. Each row must keep the version 5 file and its catalogue version.
TEST_F(VersionCheckTest, AFailedUpdateKeepsTheFileAndItsVersion) {
    struct Row {
        Answer answer;
        const char* error;
    } rows[] = {
        {Answer::HeadLengthLies, net::kSizeMismatchMessage},
        {Answer::CutBody, net::kTransferProblemMessage},
        {Answer::Stall, net::kTransferProblemMessage},
        {Answer::Missing, nullptr},  // silent: the window says only that it failed
    };
    for (const Row& row : rows) {
        // The view is reset so each row's errors are compared alone. serveSite replaces the
        // server's routes.
        view_ = RecordingView{};
        serveSite(801, 6, 5, 0, 201, row.answer);
        const VersionCheckOutcome out = RunFileUpdates(context(server_.url("")));
        EXPECT_EQ(out.status, kDownloadFailedText);
        EXPECT_EQ(Bytes(tmp_ / "program/resource/TT_enc.dat"), "TT version 5");
        EXPECT_EQ(catalogue_.Slot(6).Version, 5);
        EXPECT_FALSE(out.restartNote);
        EXPECT_EQ(view_.errors, row.error ? std::vector<std::string>{row.error} : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(tmp_ / "program/resource/uncompleted.dat"));
    }
}

// The catalogue route answers with an HTML page. The stored site file is kept byte for byte, and
// its listing still has TT at 5, so the run reports up to date and never asks for TT.
TEST_F(VersionCheckTest, ABrokenSiteCatalogueKeepsTheStoredOne) {
    serveSite(801, 6, 5, 0, 201);
    server_.route("/Programs/FileInfo_SITE.dat", Answer::File, "<html><body>Service unavailable</body></html>\r\n");
    const std::string stored = Bytes(tmp_ / "data/FileInfo/FileInfo_SITE.dat");
    const VersionCheckOutcome out = RunFileUpdates(context(server_.url("")));
    EXPECT_EQ(out.status, kUpToDateText);  // the stored catalogue lists nothing newer
    EXPECT_EQ(Bytes(tmp_ / "data/FileInfo/FileInfo_SITE.dat"), stored);
    EXPECT_FALSE(fs::exists(tmp_ / "data/uncompleted.dat"));
    EXPECT_EQ(server_.requests("GET /Programs/TT_enc.dat"), 0);
}

// With connected false, the status is no connection, not even a HEAD request reaches the server,
// and FileInfo_PC.dat keeps its bytes.
TEST_F(VersionCheckTest, WithoutAConnectionNothingChanges) {
    serveSite(802, 6, 6, 1, 203);
    const std::string before = Bytes(tmp_ / "data/FileInfo/FileInfo_PC.dat");
    const VersionCheckOutcome out = RunFileUpdates(context(server_.url(""), false));
    EXPECT_EQ(out.status, kNoConnectionText);
    EXPECT_EQ(server_.requests("HEAD /Programs/FileInfo_SITE.dat"), 0);
    EXPECT_EQ(Bytes(tmp_ / "data/FileInfo/FileInfo_PC.dat"), before);
}

// Only the release number rises, so the run flags a newer release. DownloadRelease saves the
// archive at the chosen path. The gauge maximum and last value are 4, that is 5000 / 1024 rounded
// down.
TEST_F(VersionCheckTest, TheReleaseArchiveGoesWhereTheLearnerChose) {
    serveSite(802, 5, 5, 0, 201);
    server_.route("/Programs/Veltara_i.tar.gz", Answer::File, std::string(5000, 'z'));
    VersionCheckContext ctx = context(server_.url(""));
    ASSERT_TRUE(RunFileUpdates(ctx).newerRelease);

    const fs::path chosen = tmp_ / "Desktop/Veltara_i.tar.gz";
    fs::create_directories(chosen.parent_path());
    EXPECT_EQ(DownloadRelease(ctx, chosen), ReleaseSavedText(chosen));
    EXPECT_EQ(Bytes(chosen), std::string(5000, 'z'));
    EXPECT_EQ(view_.gaugeMaxima.back(), 4);  // 5000 bytes in kilobytes
    EXPECT_EQ(view_.lastGauge, 4);
    EXPECT_FALSE(fs::exists(tmp_ / "program/uncompleted.dat"));

    // A release the server cannot deliver is not offered again in this run.
    server_.route("/Programs/Veltara_i.tar.gz", Answer::CutBody, std::string(5000, 'y'));
    EXPECT_EQ(DownloadRelease(ctx, chosen), kDownloadFailedText);
    EXPECT_EQ(Bytes(chosen), std::string(5000, 'z'));
    // After the failed download, the site's release number matches the catalogue's again, so the
    // newer release is no longer flagged. The archive saved earlier keeps its bytes.
    EXPECT_EQ(site_.ReleaseNumber, catalogue_.ReleaseNumber);
    EXPECT_EQ(view_.errors.back(), net::kTransferProblemMessage);
}

}  // namespace
}  // namespace veltara
