#include "core/net/download.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

#include "../core_test_util.h"
#include "../python_server.h"
#include "local_http_server.h"

namespace veltara::net {
namespace {

using veltara::testing::Answer;
using veltara::testing::Bytes;
using veltara::testing::LocalHttpServer;
using veltara::testing::PythonServer;
using veltara::testing::TempFolder;
using veltara::testing::WriteBytes;
namespace fs = std::filesystem;

// Distinct from the new body, so comparing bytes shows whether the installed file was touched.
const std::string kOld = "the installed learning file, version 5";

std::string NewFile() {
    std::string body;
    // 50000 letters cycling from a to z, identical on every call, so results can be compared with
    // a fresh call.
    for (int i = 0; i < 50000; ++i) body += static_cast<char>('a' + i % 26);
    return body;
}

struct FaultCase {
    const char* name;
    Answer answer;
    DownloadStatus status;
    const char* message;  // what the caller shows; "" = silent
};

class DownloadFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Every way a transfer can go wrong: the result, the message, and the
// installed file byte-identical afterwards with no temporary left behind.
TEST_P(DownloadFaultTest, LeavesTheInstalledFileAlone) {
    const FaultCase& c = GetParam();
    TempFolder tmp;
    LocalHttpServer server;
    ASSERT_GT(server.port(), 0);
    server.route("/Programs/TT_enc.dat", c.answer, NewFile());
    const fs::path installed = tmp / "resource/TT_enc.dat";
    const fs::path temp = tmp / "resource/uncompleted.dat";
    WriteBytes(installed, kOld);

    DownloadOptions options;
    options.receiveTimeoutMs = 300;  // the stall case ends quickly
    int progressCalls = 0;
    const DownloadResult r = DownloadAndReplace(server.url("/Programs/TT_enc.dat"), temp, installed, options,
                                                [&](int64_t, int64_t) { ++progressCalls; });
    EXPECT_EQ(r.status, c.status) << r.detail;
    EXPECT_EQ(r.message, c.message);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(Bytes(installed), kOld);
    EXPECT_FALSE(fs::exists(temp));
    // Both the Missing and the NoLastModified answers end as NotFound. The counters prove that no
    // GET was sent and that progress never fired.
    if (c.status == DownloadStatus::NotFound) {
        // The existence test decides: no body is asked for.
        EXPECT_EQ(server.requests("GET /Programs/TT_enc.dat"), 0);
        EXPECT_EQ(progressCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaultTest,
    ::testing::Values(
        FaultCase{"NotOnTheServer", Answer::Missing, DownloadStatus::NotFound, ""},
        FaultCase{"NoLastModified", Answer::NoLastModified, DownloadStatus::NotFound, ""},
        FaultCase{"WrongContentLength", Answer::HeadLengthLies, DownloadStatus::SizeMismatch,
                  "学習ファイルのダウンロードに失敗しました【エラーコード 333 】"},
        FaultCase{"BodyCutOff", Answer::CutBody, DownloadStatus::TransferFailed,
                  "ダウンロード中に問題が発生しました。安定したインターネット接続環境で実行してください。"},
        FaultCase{"StallBeyondTheReceiveTimeout", Answer::Stall, DownloadStatus::TransferFailed,
                  "ダウンロード中に問題が発生しました。安定したインターネット接続環境で実行してください。"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(DownloadTest, ACompleteFileReplacesTheInstalledOne) {
    TempFolder tmp;
    LocalHttpServer server;
    const std::string body = NewFile();
    server.route("/Programs/TT_enc.dat", Answer::File, body);
    const fs::path installed = tmp / "resource/TT_enc.dat";
    const fs::path temp = tmp / "resource/uncompleted.dat";
    WriteBytes(installed, kOld);
    // A stale temporary from an earlier run must neither survive nor get installed: afterwards it
    // is gone and the installed bytes equal the new body.
    WriteBytes(temp, "a stale temporary from an earlier run, longer than nothing");

    int64_t lastReceived = 0, lastTotal = 0;
    int calls = 0;
    const DownloadResult r =
        DownloadAndReplace(server.url("/Programs/TT_enc.dat"), temp, installed, {}, [&](int64_t got, int64_t total) {
            // Progress never goes backwards, and its last call reports the whole size both as
            // received and as total.
            EXPECT_GE(got, lastReceived);
            lastReceived = got;
            lastTotal = total;
            ++calls;
        });
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.received, static_cast<int64_t>(body.size()));
    EXPECT_EQ(Bytes(installed), body);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_GE(calls, 1);
    EXPECT_EQ(lastReceived, static_cast<int64_t>(body.size()));
    EXPECT_EQ(lastTotal, static_cast<int64_t>(body.size()));
    // Existence test, body, size check.
    EXPECT_EQ(server.requests("HEAD /Programs/TT_enc.dat"), 2);
    EXPECT_EQ(server.requests("GET /Programs/TT_enc.dat"), 1);
}

TEST(DownloadTest, ARefusedConnectionIsSilentAndChangesNothing) {
    TempFolder tmp;
    std::string url;
    {
        LocalHttpServer server;
        url = server.url("/Programs/TT_enc.dat");
    }  // the port is closed again: connections are refused
    const fs::path installed = tmp / "TT_enc.dat";
    WriteBytes(installed, kOld);
    const DownloadResult r = DownloadAndReplace(url, tmp / "uncompleted.dat", installed);
    EXPECT_EQ(r.status, DownloadStatus::Unreachable) << r.detail;
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(Bytes(installed), kOld);
    EXPECT_FALSE(fs::exists(tmp / "uncompleted.dat"));
    // A refused connection also makes Connected false and RemoteSize zero.
    EXPECT_FALSE(Connected(url));
    EXPECT_EQ(RemoteSize(url), 0);
}

TEST(DownloadTest, TheOverallLimitEndsASlowTransfer) {
    TempFolder tmp;
    LocalHttpServer server;
    server.route("/Programs/TT_enc.dat", Answer::Stall, NewFile());
    DownloadOptions options;
    options.receiveTimeoutMs = 60000;  // the stall alone would not end it
    options.overallLimitMs = 300;
    // The 60-second receive timeout could not end this stall; only the 300 ms overall limit does,
    // and the temporary is removed.
    const DownloadResult r = DownloadFile(server.url("/Programs/TT_enc.dat"), tmp / "uncompleted.dat", options);
    EXPECT_EQ(r.status, DownloadStatus::TransferFailed) << r.detail;
    EXPECT_EQ(r.message, kTransferProblemMessage);
    EXPECT_FALSE(fs::exists(tmp / "uncompleted.dat"));
}

TEST(DownloadTest, ACancelledTransferLeavesNoFile) {
    TempFolder tmp;
    LocalHttpServer server;
    server.route("/Programs/TT_enc.dat", Answer::Stall, NewFile());
    std::atomic<bool> cancel{false};
    DownloadOptions options;
    options.receiveTimeoutMs = 60000;
    // The first block of the body has arrived: the learner cancels.
    const DownloadResult r = DownloadFile(server.url("/Programs/TT_enc.dat"), tmp / "uncompleted.dat", options,
                                          [&](int64_t, int64_t) { cancel = true; }, &cancel);
    EXPECT_EQ(r.status, DownloadStatus::Cancelled) << r.detail;
    EXPECT_EQ(r.message, "");
    EXPECT_FALSE(fs::exists(tmp / "uncompleted.dat"));
}

TEST(DownloadTest, OverallLimitsByAddress) {
    struct Row {
        const char* url;
        int64_t limit;
    } rows[] = {
        {"https://example.org/veltara/Programs/Veltara.exe", 360000},
        {"https://example.org/veltara/Programs/Veltara_i.exe", 120000},
        {"https://example.org/veltara/Programs/Veltara_i.tar.gz", 120000},
        {"https://example.org/veltara/Programs/TT_enc.dat", 120000},
    };
    // Per these rows, Veltara.exe gets 360000 ms (six minutes) and the other files get 120000 ms
    // (two minutes).
    for (const Row& row : rows) EXPECT_EQ(OverallLimitMsFor(row.url), row.limit) << row.url;
}

TEST(DownloadTest, RemoteSizeAndConnectionOfALiveServer) {
    LocalHttpServer server;
    server.route("/Programs/Veltara_i.tar.gz", Answer::File, NewFile());
    EXPECT_EQ(RemoteSize(server.url("/Programs/Veltara_i.tar.gz")), 50000);
    // A missing file reports a size of zero rather than an error.
    EXPECT_EQ(RemoteSize(server.url("/Programs/nothing.dat")), 0);
    EXPECT_TRUE(Connected(server.url("/")));
}

TEST(DownloadTest, FileAddressesWorkLikeAServer) {
    TempFolder tmp;
    WriteBytes(tmp / "site folder/Programs/TT_enc.dat", NewFile());
    // FileUrl percent-encodes the space in the folder name as %20.
    const std::string base = FileUrl(tmp / "site folder");
    EXPECT_NE(base.find("site%20folder"), std::string::npos) << base;
    EXPECT_TRUE(Connected(base));
    // A folder that does not exist counts as not connected.
    EXPECT_FALSE(Connected(FileUrl(tmp / "no such folder/deeper/still")));
    EXPECT_EQ(RemoteSize(base + "/Programs/TT_enc.dat"), 50000);

    const fs::path installed = tmp / "program/resource/TT_enc.dat";
    WriteBytes(installed, kOld);
    // A file absent from the folder gives NotFound and creates nothing at the install path.
    const DownloadResult missing =
        DownloadAndReplace(base + "/Programs/DT_enc.dat", tmp / "uncompleted.dat", tmp / "program/resource/DT_enc.dat");
    EXPECT_EQ(missing.status, DownloadStatus::NotFound) << missing.detail;
    EXPECT_FALSE(fs::exists(tmp / "program/resource/DT_enc.dat"));

    const DownloadResult r = DownloadAndReplace(base + "/Programs/TT_enc.dat", tmp / "uncompleted.dat", installed);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(Bytes(installed), NewFile());
}

// An https server on 127.0.0.1 with a certificate made for this test.
class HttpsServer {
public:
    explicit HttpsServer(const fs::path& folder) {
        cert_ = (folder / "cert.pem").string();
        const std::string key = (folder / "key.pem").string();
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                 key + "' -out '" + cert_ + "' >/dev/null 2>&1";
        // If openssl fails, no server starts and port() reports 0, which the test's assertion
        // turns into a clear failure.
        if (std::system(make.c_str()) != 0) return;
        WriteBytes(folder / "www/Programs/TT_enc.dat", NewFile());
        // The python script wraps the listening socket in TLS with the generated key and
        // certificate, then prints its port.
        server_ = std::make_unique<PythonServer>(
            "import functools,http.server,ssl,sys\n"
            "h=functools.partial(http.server.SimpleHTTPRequestHandler,directory=sys.argv[1])\n"
            "s=http.server.ThreadingHTTPServer(('127.0.0.1',0),h)\n"
            "c=ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
            "c.load_cert_chain(sys.argv[2],sys.argv[3])\n"
            "s.socket=c.wrap_socket(s.socket,server_side=True)\n"
            "print(s.server_address[1],flush=True)\n"
            "s.serve_forever()\n",
            std::vector<std::string>{(folder / "www").string(), cert_, key});
    }
    int port() const { return server_ ? server_->port() : 0; }
    const std::string& cert() const { return cert_; }

private:
    std::unique_ptr<PythonServer> server_;
    std::string cert_;
};

TEST(DownloadTest, HttpsRefusesACertificateNobodyVouchesFor) {
    TempFolder tmp;
    HttpsServer server(tmp.path());
    ASSERT_GT(server.port(), 0) << "openssl or python3 missing";
    const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/Programs/TT_enc.dat";
    const fs::path installed = tmp / "TT_enc.dat";
    WriteBytes(installed, kOld);

    // Default options do not trust the self-signed certificate, so the result is Unreachable and
    // silent, and nothing changes.
    const DownloadResult refused = DownloadAndReplace(url, tmp / "uncompleted.dat", installed);
    EXPECT_EQ(refused.status, DownloadStatus::Unreachable) << refused.detail;
    EXPECT_EQ(refused.message, "");
    EXPECT_EQ(Bytes(installed), kOld);
    EXPECT_FALSE(fs::exists(tmp / "uncompleted.dat"));

    // The same server is fine once its certificate is trusted: the refusal
    // above was the verification, not the server.
    DownloadOptions trusting;
    // caFile names the generated certificate as the one to trust.
    trusting.caFile = server.cert();
    const DownloadResult trusted = DownloadAndReplace(url, tmp / "uncompleted.dat", installed, trusting);
    ASSERT_TRUE(trusted.ok()) << trusted.detail;
    EXPECT_EQ(Bytes(installed), NewFile());
}

}  // namespace
}  // namespace veltara::net
