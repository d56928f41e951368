/*
 * Tests the text shown for version numbers, the product name's colour for each skin, and two
 * settings read from optional files in the program folder: Server.dat for the distribution address
 * and Contact.dat for the website and e-mail links. The fixture builds a fresh per-process folder
 * and points the store paths at it. Each test writes the file it needs before reading it, and
 * falls back to built-in defaults when the file is absent or its value is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/info/server_address.h"
#include "core/info/version_labels.h"
#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {

TEST(VersionLabels, HundredthsAsTheWindowShowsThem) {
    const struct {
        int value;
        const char* text;
    } rows[] = {{801, "8.01"}, {150, "1.5"}, {200, "2"}, {201, "2.01"}, {5, "0.05"},
                {0, "0"},    {10, "0.1"},  {1234, "12.34"}, {-150, "-1.5"}};
    // Values are hundredths: 801 gives 8.01. Trailing zeros are dropped (150 gives 1.5, 200 gives
    // 2), and the sign is kept.
    for (const auto& r : rows) EXPECT_EQ(VersionNumberText(r.value), r.text) << r.value;
    EXPECT_EQ(ProgramVersionLabel(801), "program version 8.01");
    EXPECT_EQ(FileVersionLabel(150, false), "file version 1.5");
    // With true, the file label is empty.
    EXPECT_EQ(FileVersionLabel(150, true), "");
}

TEST(VersionLabels, ProductNameColourBySkin) {
    const struct {
        const char* skin;
        int colour;
    } rows[] = {{"Tritogeneia", 0xC6C6C6}, {"Hephaestus", 0xC6C6C6}, {"Aegean", 0xC6C6C6}, {"Olive", 0xC6C6C6},
                {"Eos", 0xC6C6C6},         {"Athena", 0xA0A0A0},     {"Zeus", 0xA0A0A0},   {"Metis", 0xA0A0A0},
                {"Nike", 0xA0A0A0}};
    for (const auto& r : rows) EXPECT_EQ(ProductNameColour(r.skin), r.colour) << r.skin;
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("veltara_info_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        paths_.Program = ProgramFolder(root_);
        paths_.Data = root_ / "user";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
    StorePaths paths_;
};

TEST_F(ProgramFolderTest, ServerAddressFromServerDatOrTheBundledSite) {
    EXPECT_EQ(DistributionServerAddress(paths_), "file://" + (root_ / "site").string());
    const struct {
        const char* line;
        const char* address;  // empty: the bundled site
    } rows[] = {{"https://example.org/veltara/\r\n", "https://example.org/veltara"},
                {"http://127.0.0.1:8000\r\n", "http://127.0.0.1:8000"},
                {"file:///opt/site\r\n", "file:///opt/site"},
                {"ftp://example.org/\r\n", ""},
                {"; rm -rf /\r\n", ""},
                {"\r\n", ""}};
    for (const auto& r : rows) {
        WriteFileAtomic(root_ / "Server.dat", r.line);
        // An empty address column means the bundled site is expected. Accepted lines lose their
        // CRLF and any trailing slash, while ftp, a shell command and a blank line all fall back.
        const std::string expected = *r.address ? r.address : "file://" + (root_ / "site").string();
        EXPECT_EQ(DistributionServerAddress(paths_), expected) << r.line;
    }
}

TEST_F(ProgramFolderTest, ContactLinksDefaultToTheSiteAndTakeOnlyWebAndMailAddresses) {
    ContactLinks links = ReadContactLinks(paths_, "https://example.org/v");
    EXPECT_EQ(links.website, "https://example.org/v/index.html");
    EXPECT_EQ(links.email, "");
    WriteFileAtomic(root_ / "Contact.dat", "Website=https://veltara.example.net/\r\nE-mail=help@example.net\r\n");
    links = ReadContactLinks(paths_, "https://example.org/v");
    EXPECT_EQ(links.website, "https://veltara.example.net/");
    EXPECT_EQ(links.email, "help@example.net");
    // Something that is not an address a browser or mail program takes is ignored.
    WriteFileAtomic(root_ / "Contact.dat", "Website=javascript:alert(1)\r\nE-mail=a@b?subject=x\r\n");
    links = ReadContactLinks(paths_, "https://example.org/v");
    EXPECT_EQ(links.website, "https://example.org/v/index.html");
    EXPECT_EQ(links.email, "");
}

}  // namespace
}  // namespace veltara
