/*
 * Tests publishing a program folder into a static site tree. Each test builds encoded resources in
 * its own temporary folder, runs PublishSite or PublishReleaseArchive, then checks the
 * site-relative paths in PublishResult, the copied bytes and the catalogue that ReadSiteCatalogue
 * reads back. SetUp must run before makeProgram, because it creates the resource folders the
 * helpers write into; TearDown removes the whole tree. One test republishes the shipped data and
 * compares it with the committed site folder. Another serves the published tree through a local
 * Python HTTP server and fetches each path with libcurl.
 */
#include "core/content/site_publisher.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "../python_server.h"
#include "core/content/etymology_file.h"
#include "core/store/catalogue.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

namespace fs = std::filesystem;

class SitePublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the process id and the current test's name, so separate test processes
        // and different tests in one run never share a folder.
        root_ = fs::temp_directory_path() /
                ("veltara_site_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier aborted run, so each test starts from an empty tree.
        fs::remove_all(root_);
        // Also creates the GG image subfolder, so makeProgram can write its image without making
        // directories first.
        fs::create_directories(root_ / "program" / "resource" / "GG");
    }
    void TearDown() override { fs::remove_all(root_); }

    void putDisguised(const std::string& name, const std::string& plain) {
        WriteFileAtomic(root_ / "program" / "resource" / name, EncodeText(plain).value());
    }
    // The first line of each list is V plus its version number. These TT rows are what give the
    // TangoTotal of 2 and the DBTangoTotal of 3 checked below.
    void makeProgram() {
        // Two learning words (3 given twice), one reference-only entry.
        putDisguised("TT_enc.dat",
                     "V205\r\n1\tdog\td[O!]g\t\tn犬\r\n3\tcat\tk[ae]t\t\tn猫\r\n3\tcat\t\t\tn猫\r\n"
                     "\tdoggy\t\t\tn犬\tdog\r\n");
        // Version 7 here reappears as the IT slot's version in the catalogue.
        putDisguised("IT_enc.dat", "V7\r\n1\tcane\tn犬\r\n2\tgatto\tn猫\r\n");
        // Version 203 here becomes the catalogue's QuoteVersion.
        putDisguised("ENG_Quote_enc.dat", "V203\r\ndog\tn犬\r\n");
        WriteFileAtomic(root_ / "program" / "resource" / "GG" / "05.jpg", "\xFF\xD8jpeg");
    }

    fs::path root_;
};

TEST_F(SitePublisherTest, WritesTheCatalogueTheTrainerReads) {
    makeProgram();
    PublishResult result;
    std::string error;
    // 801 is the release number passed in, and the catalogue returns it as ReleaseNumber.
    ASSERT_TRUE(PublishSite(root_ / "program", root_ / "site", 801, result, error)) << error;
    // Paths are site-relative with a leading slash. Comparing them as sets ignores the order they
    // are listed in. index.html and FileInfo_SITE.dat are not in the program folder, so the
    // publisher writes them itself.
    EXPECT_EQ(std::set<std::string>(result.paths.begin(), result.paths.end()),
              (std::set<std::string>{"/Programs/TT_enc.dat", "/Programs/IT_enc.dat",
                                     "/Programs/ENG_Quote_enc.dat", "/Programs/FileInfo_SITE.dat",
                                     "/Images/Veltara/GG/05.jpg", "/index.html"}));
    // Files are served exactly as shipped.
    EXPECT_EQ(ReadFileBytes(root_ / "site/Programs/TT_enc.dat"),
              ReadFileBytes(root_ / "program/resource/TT_enc.dat"));
    EXPECT_EQ(ReadFileBytes(root_ / "site/Images/Veltara/GG/05.jpg"), "\xFF\xD8jpeg");

    SiteCatalogue site;
    ReadSiteCatalogue(root_ / "site/Programs/FileInfo_SITE.dat", site);
    EXPECT_EQ(site.ReleaseNumber, 801);
    EXPECT_EQ(site.QuoteVersion, 203);
    // The catalogue has fixed slots by index: TT is read from slot 6 and IT from slot 8.
    const TDBF& tt = site.Entries[6];
    EXPECT_EQ(tt.Code, "TT");
    EXPECT_EQ(tt.Version, 205);
    EXPECT_EQ(tt.Title, "英単語 2");
    EXPECT_EQ(tt.TangoTotal, 2);
    EXPECT_EQ(tt.DBTangoTotal, 3);
    EXPECT_EQ(site.Entries[8].Code, "IT");
    EXPECT_EQ(site.Entries[8].Version, 7);
    // Unpublished slots keep their code with version 0; codeless slots say NIL.
    EXPECT_EQ(site.Entries[27].Code, "DT");
    EXPECT_EQ(site.Entries[27].Version, 0);
    EXPECT_EQ(site.Entries[5].Code, "NIL");
}

TEST_F(SitePublisherTest, RefusesAnIncompleteProgramFolder) {
    PublishResult result;
    std::string error;
    // Each step adds one file or breaks one, and expects the next missing or malformed piece to
    // stop the publish. The error string is reused and checked only where it must name the file.
    EXPECT_FALSE(PublishSite(root_ / "program", root_ / "site", 801, result, error));  // nothing there
    putDisguised("TT_enc.dat", "V1\r\n1\tdog\t\t\tn犬\r\n");
    EXPECT_FALSE(PublishSite(root_ / "program", root_ / "site", 801, result, error));  // no quotation list
    EXPECT_NE(error.find("ENG_Quote_enc.dat"), std::string::npos) << error;
    // The refused publish leaves no catalogue behind for the trainer to read.
    EXPECT_FALSE(fs::exists(root_ / "site/Programs/FileInfo_SITE.dat"));
    putDisguised("ENG_Quote_enc.dat", "V1\r\n");
    putDisguised("IT_enc.dat", "Vx\r\n");  // no version
    EXPECT_FALSE(PublishSite(root_ / "program", root_ / "site", 801, result, error));
    putDisguised("IT_enc.dat", "V1\r\nzero\tcane\r\n");  // bad entry number
    EXPECT_FALSE(PublishSite(root_ / "program", root_ / "site", 801, result, error));
}

TEST_F(SitePublisherTest, PublishesTheEtymologyDataWithItsVersion) {
    makeProgram();
    EtymologyTables tables;
    tables.version = 205;
    EtymologyEntry e;
    e.headword = "dog";
    e.rootLang = "OE";
    e.rootForm = "docga";
    tables.entries = {e};
    // One root family with no children is enough for WriteEtymologyFile to produce a file that
    // PublishSite accepts.
    tables.families = {RootFamily{RootNode{"OE", "docga", "犬"}, {}}};
    std::string error;
    ASSERT_TRUE(WriteEtymologyFile(tables, root_ / "program/resource/Etymology_enc.dat", error)) << error;
    PublishResult result;
    ASSERT_TRUE(PublishSite(root_ / "program", root_ / "site", 801, result, error)) << error;
    EXPECT_NE(std::find(result.paths.begin(), result.paths.end(), "/Programs/Etymology_enc.dat"), result.paths.end());
    EXPECT_EQ(ReadFileBytes(root_ / "site/Programs/Etymology_enc.dat"),
              ReadFileBytes(root_ / "program/resource/Etymology_enc.dat"));
    // The etymology name and version come after the quotation pair, so the last four lines hold
    // two name/version pairs.
    const std::vector<std::string> lines = ReadTextLines(root_ / "site/Programs/FileInfo_SITE.dat");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"ENG_Quote_enc", "203", "Etymology_enc", "205"}));
    // The trainer still reads the catalogue (it skips the etymology pair).
    SiteCatalogue site;
    ReadSiteCatalogue(root_ / "site/Programs/FileInfo_SITE.dat", site);
    EXPECT_EQ(site.QuoteVersion, 203);

    // A damaged file is not published.
    putDisguised("Etymology_enc.dat", "\xEF\xBB\xBF" "205\r\n1\r\n");
    // PublishSite checks the etymology file before publishing it, so the whole publish fails and
    // the error names the file.
    EXPECT_FALSE(PublishSite(root_ / "program", root_ / "site", 801, result, error));
    EXPECT_NE(error.find("Etymology_enc.dat"), std::string::npos) << error;
}

// The committed bundled site is what publish-site makes of the shipped data.
TEST_F(SitePublisherTest, BundledSiteMatchesTheShippedFiles) {
    const fs::path data = fs::path(VELTARA_SOURCE_DIR) / "data";
    PublishResult result;
    std::string error;
    // kShippedReleaseNumber makes the catalogue match the committed one, so the byte-for-byte
    // comparison below can succeed.
    ASSERT_TRUE(PublishSite(data, root_ / "site", kShippedReleaseNumber, result, error)) << error;
    std::set<std::string> published, bundled;
    // Only regular files are collected, as relative paths, so a folder that is empty in one tree
    // makes no difference.
    for (const auto& e : fs::recursive_directory_iterator(root_ / "site"))
        if (e.is_regular_file()) published.insert(fs::relative(e.path(), root_ / "site").string());
    for (const auto& e : fs::recursive_directory_iterator(data / "site"))
        if (e.is_regular_file()) bundled.insert(fs::relative(e.path(), data / "site").string());
    EXPECT_EQ(published, bundled) << "run: veltara-tool publish-site --program data --out data/site";
    for (const auto& rel : published)
        EXPECT_EQ(ReadFileBytes(root_ / "site" / rel), ReadFileBytes(data / "site" / rel)) << rel;
}

// A static web server on 127.0.0.1 (python's http.server on a port the
// system picks), started and stopped by the test.
class LocalServer : public veltara::testing::PythonServer {
public:
    // The script binds port 0 so the system picks a free port, and prints that port at once
    // (flush=True) before serve_forever blocks. The folder is passed in as argv[1].
    explicit LocalServer(const fs::path& folder)
        : PythonServer("import functools,http.server,sys\n"
                       "h=functools.partial(http.server.SimpleHTTPRequestHandler,directory=sys.argv[1])\n"
                       "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),h)\n"
                       "print(s.server_address[1],flush=True)\n"
                       "s.serve_forever()\n",
                       {folder.string()}) {}
};

// Holds what one fetch returns. The defaults remain when the transfer fails.
struct Head {
    long status = 0;
    long lastModified = -1;  // -1: no Last-Modified header
    // Stays -1 when the response gives no length.
    curl_off_t contentLength = -1;
    std::string body;
};

// Performs one GET or HEAD. If curl cannot start or the transfer fails, status stays 0 and the
// other fields keep their defaults, so the callers' expectations then fail.
Head fetch(const std::string& url, bool headOnly) {
    Head h;
    CURL* curl = curl_easy_init();
    if (!curl) return h;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // NOBODY set to 1 turns the request into a HEAD.
    curl_easy_setopt(curl, CURLOPT_NOBODY, headOnly ? 1L : 0L);
    // This asks curl to read the Last-Modified header. Without it, CURLINFO_FILETIME reports -1
    // even when the header is present.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                     +[](char* p, size_t s, size_t n, void* u) -> size_t {
                         static_cast<std::string*>(u)->append(p, s * n);
                         return s * n;
                     });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &h.body);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &h.status);
        curl_easy_getinfo(curl, CURLINFO_FILETIME, &h.lastModified);
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &h.contentLength);
    }
    curl_easy_cleanup(curl);
    return h;
}

TEST_F(SitePublisherTest, TheReleaseArchiveGoesBesideTheLearningFiles) {
    WriteFileAtomic(root_ / "Veltara-0.2.tar.gz", std::string(3000, 'a'));
    PublishResult result;
    std::string error;
    ASSERT_TRUE(PublishReleaseArchive(root_ / "Veltara-0.2.tar.gz", root_ / "site", result, error)) << error;
    // The archive is published under a fixed name in Programs, not under its own file name.
    EXPECT_EQ(result.paths, std::vector<std::string>{"/Programs/Veltara_i.tar.gz"});
    EXPECT_EQ(ReadFileBytes(root_ / "site/Programs/Veltara_i.tar.gz"), std::string(3000, 'a'));
    EXPECT_FALSE(PublishReleaseArchive(root_ / "missing.tar.gz", root_ / "site", result, error));
    EXPECT_NE(error.find("missing.tar.gz"), std::string::npos) << error;
}

TEST_F(SitePublisherTest, AStaticServerGivesEveryPathWithDateAndLength) {
    makeProgram();
    PublishResult result;
    std::string error;
    ASSERT_TRUE(PublishSite(root_ / "program", root_ / "site", 801, result, error)) << error;
    LocalServer server(root_ / "site");
    // A port of 0 means the Python server never reported one.
    ASSERT_GT(server.port(), 0) << "python3 http.server did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (const std::string& path : result.paths) {
        // substr(1) drops the leading slash. An absolute right-hand path would otherwise replace
        // root_ / "site" instead of joining it.
        const auto file = ReadFileBytes(root_ / "site" / path.substr(1));
        ASSERT_TRUE(file) << path;
        const Head head = fetch(base + path, true);
        EXPECT_EQ(head.status, 200) << path;
        EXPECT_GT(head.lastModified, 0) << path << " has no Last-Modified";
        EXPECT_EQ(head.contentLength, static_cast<curl_off_t>(file->size())) << path;
        EXPECT_EQ(fetch(base + path, false).body, *file) << path;
    }
    // A missing file has no Last-Modified, which the trainer reads as "not there".
    const Head missing = fetch(base + "/Programs/DT_enc.dat", true);
    EXPECT_EQ(missing.status, 404);
    // -1 is the value fetch keeps when curl finds no file time.
    EXPECT_EQ(missing.lastModified, -1);
}

}  // namespace
}  // namespace veltara::content
