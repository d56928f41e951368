/*
 * Tests how the address text in Server.dat becomes a base URL. ResolveServerAddress is checked on
 * raw text against a fixed program folder. ServerBaseUrl reads Server.dat from a program folder: a
 * relative file: address follows the folder wherever it is copied, and a Server.dat in the overlay
 * folder wins over the program folder's own.
 */
#include "core/files/server_address.h"

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "core/store/folders.h"

namespace veltara {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// Relative file: paths resolve against the program folder. Spaces around the text, line endings
// and trailing slashes are dropped, and a space inside the path is percent-encoded. Empty text, or
// a scheme other than file, http or https, falls back to the site folder in the program folder.
TEST(ServerAddressTest, ResolvesEachKindOfAddress) {
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"file:site", "file:///opt/veltara/site"},
        {"file:site/\r\n", "file:///opt/veltara/site"},
        {"  file:./site ", "file:///opt/veltara/site"},
        {"", "file:///opt/veltara/site"},  // no address: the bundled site
        {"ftp://example.org/site", "file:///opt/veltara/site"},  // nothing we download from
        {"file:../shared site", "file:///opt/shared%20site"},
        {"file:/srv/veltara", "file:///srv/veltara"},
        {"file:///srv/veltara/", "file:///srv/veltara"},
        {"https://veltara.example.org/dist/", "https://veltara.example.org/dist"},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResolveServerAddress(row.text, "/opt/veltara/"), row.expected) << '"' << row.text << '"';
}

TEST(ServerAddressTest, ACopiedProgramFolderFindsItsOwnSite) {
    TempFolder tmp;
    // The same Server.dat in two different folders must point each folder at its own site.
    // RemoteSize through the resolved URL must then see the five-byte file.
    for (const char* where : {"first", "moved elsewhere"}) {
        const auto folder = tmp / where;
        WriteBytes(folder / "Server.dat", "file:site\r\n");
        WriteBytes(folder / "site/Programs/TT_enc.dat", "words");
        const std::string base = ServerBaseUrl(ProgramFolder(folder));
        EXPECT_EQ(base, net::FileUrl(folder / "site"));
        EXPECT_EQ(net::RemoteSize(base + "/Programs/TT_enc.dat"), 5) << base;
    }
}

TEST(ServerAddressTest, TheOverlayCopyOfServerDatWins) {
    TempFolder tmp;
    WriteBytes(tmp / "program/Server.dat", "file:site\r\n");
    WriteBytes(tmp / "overlay/Server.dat", "https://mirror.example.org\r\n");
    EXPECT_EQ(ServerBaseUrl(ProgramFolder(tmp / "program", tmp / "overlay")), "https://mirror.example.org");
    EXPECT_EQ(ServerBaseUrl(ProgramFolder(tmp / "program")), net::FileUrl(tmp / "program/site"));
}

}  // namespace
}  // namespace veltara
