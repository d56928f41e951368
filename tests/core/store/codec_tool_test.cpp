// veltara-tool decode/encode, run as the separate program it is.
#include <sys/wait.h>

#include <cstdlib>

#include "store_test_util.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// Result of one run of the tool: the exit status, then all of standard output and all of standard
// error, each read back from files in the temporary folder.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs veltara-tool through the shell and waits for it. Each call overwrites the same out and err
// files, so read the result of one run before starting the next.
ToolRun tool(const TempFolder& tmp, const std::string& args) {
    const fs::path exe = fs::path(VELTARA_PROGRAM_DIR) / "veltara-tool";
    EXPECT_TRUE(fs::exists(exe)) << "build veltara-tool first";
    // Single quotes keep paths with spaces in one shell word, so a path must not contain a single
    // quote. Both streams go to files instead of pipes, so a large output cannot block the child.
    const std::string command = "'" + exe.string() + "' " + args + " >'" + (tmp / "out").string() + "' 2>'" +
                                (tmp / "err").string() + "'";
    // std::system returns a wait status. A normal exit gives its exit code; death by a signal
    // gives -1, which fails every status check below.
    const int raw = std::system(command.c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Bytes(tmp / "out"), Bytes(tmp / "err")};
}

TEST(CodecTool, EncodeThenDecodeGivesThePlainTextBackByteForByte) {
    TempFolder tmp;
    const std::string plain = DataFile("plain/TT.txt");
    ToolRun r = tool(tmp, "encode '" + plain + "' '" + (tmp / "TT_enc.dat").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The encoded file must match the bundled resource byte for byte, so the encoder's output has
    // to stay stable, not just decode back.
    EXPECT_EQ(Bytes(tmp / "TT_enc.dat"), Bytes(DataFile("resource/TT_enc.dat")));
    r = tool(tmp, "decode '" + (tmp / "TT_enc.dat").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Bytes(plain));  // CR LF kept
    // The round trip alone could pass if both directions turned CR LF into LF, so this checks that
    // CR LF really survives.
    EXPECT_NE(r.out.find("\r\n"), std::string::npos);
}

TEST(CodecTool, BadInputGivesOneLineAndStatusOne) {
    TempFolder tmp;
    // A byte sequence that is not valid UTF-8, used both as the input to encode and as the input
    // to decode.
    WriteBytes(tmp / "latin1.txt", "caf\xE9\r\n");
    // Every failure kind: a missing input for each command, bad text for each command, and a
    // missing argument.
    const std::string cases[] = {
        "decode '" + (tmp / "missing.dat").string() + "'",
        "encode '" + (tmp / "missing.txt").string() + "' '" + (tmp / "x.dat").string() + "'",
        "encode '" + (tmp / "latin1.txt").string() + "' '" + (tmp / "x.dat").string() + "'",
        "decode '" + (tmp / "latin1.txt").string() + "'",
        "decode",
    };
    for (const auto& args : cases) {
        const ToolRun r = tool(tmp, args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.out, "") << args;
        ASSERT_FALSE(r.err.empty()) << args;
        // The first newline must be the last byte, so the error is exactly one line ending in
        // "\n". An empty err was already stopped by the ASSERT above.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The failing encodes must not leave even a partial output file behind.
    EXPECT_FALSE(fs::exists(tmp / "x.dat"));
}

}  // namespace
}  // namespace veltara
