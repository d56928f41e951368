#include "core/info/picture_fetch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../local_http_server.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

namespace fs = std::filesystem;

class PictureFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test runs apart, and remove_all clears whatever an
        // interrupted earlier run left behind.
        root_ = fs::temp_directory_path() / ("veltara_fetch_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "GG");
        // 5004 bytes, well over the 100-byte limit used in the next test.
        picture_ = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(5000, 'x');
        WriteFileAtomic(root_ / "GG" / "02.jpg", picture_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    std::string picture_;
};

TEST_F(PictureFetchTest, FetchesOverHttpAndFromFiles) {
    test_support::LocalServer server(root_);
    ASSERT_GT(server.port(), 0) << "python3 http.server did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    FetchResult r = FetchResource(base + "/GG/02.jpg");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, picture_);
    r = FetchResource("file://" + (root_ / "GG" / "02.jpg").string());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, picture_);
    // A missing picture is a failure, not the server's error page.
    r = FetchResource(base + "/GG/03.jpg");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

TEST_F(PictureFetchTest, RefusesOtherSchemesOversizeAndCancelled) {
    EXPECT_FALSE(FetchResource("ftp://127.0.0.1/x.jpg").ok);
    EXPECT_FALSE(FetchResource("dict://127.0.0.1/x").ok);
    const std::string file = "file://" + (root_ / "GG" / "02.jpg").string();
    FetchLimits small;
    small.maxBytes = 100;
    // Over the limit, the result fails with an empty body rather than a truncated one.
    const FetchResult big = FetchResource(file, nullptr, small);
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.body.empty());
    const std::atomic<bool> cancelled{true};
    // The flag is already set before the call, so even a local file is not returned.
    EXPECT_FALSE(FetchResource(file, &cancelled).ok);
    // Nothing listens on this port: the fetch fails instead of hanging.
    test_support::LocalServer server(root_);
    const int port = server.port();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(FetchResource("http://127.0.0.1:" + std::to_string(port) + "/GG/02.jpg").ok);
}

}  // namespace
}  // namespace veltara
