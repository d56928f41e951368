/*
 * Checks the text-file helpers: splitting text into lines and TAB fields, strict integer parsing
 * whose errors name file and line, reading UTF-8 with or without a byte-order mark or else CP932,
 * CRLF writing, atomic replacement that survives a failed write, and the positional LineReader.
 * File tests run in the fixture's per-test temporary folder.
 */
#include "core/util/text_file.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../core_test_util.h"

namespace veltara {
namespace fs = std::filesystem;
namespace {

class TextFileTest : public ::testing::Test {
protected:
    void put(const fs::path& p, const std::string& bytes) { testing::WriteBytes(p, bytes); }
    testing::TempFolder tmp_;
    // Declared after tmp_, so the folder is constructed before its path is taken; swapping the two
    // members would read an unconstructed TempFolder.
    const fs::path dir_ = tmp_.path();
};

TEST(TextFileSplit, LinesAndFields) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), V{});
    // A final CRLF ends the last line without adding an empty one, while an empty line between two
    // breaks is kept.
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
    // A lone LF and a lone CR each end a line as well.
    EXPECT_EQ(SplitLines("a\nb\rc"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("\r\n"), (V{""}));
    using F = std::vector<std::string_view>;
    EXPECT_EQ(SplitFields("a\t\tb"), (F{"a", "", "b"}));
    // Unlike SplitLines, empty text gives one empty field, and a trailing TAB gives an empty last
    // field.
    EXPECT_EQ(SplitFields(""), (F{""}));
    EXPECT_EQ(SplitFields("a\tx"), (F{"a", "x"}));  // a one-character last field is kept
    EXPECT_EQ(SplitFields("a\t"), (F{"a", ""}));
}

TEST(TextFileSplit, StrictIntegers) {
    // An optional sign is allowed; surrounding spaces, a decimal point, any value outside the
    // 32-bit int range and a full-width digit all give nullopt.
    const struct { const char* text; std::optional<int> value; } cases[] = {
        {"0", 0}, {"801", 801}, {"-36", -36}, {"+5", 5}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt}, {"", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt}, {"1.0", std::nullopt}, {"void", std::nullopt},
        {"-", std::nullopt}, {"99999999999999999999", std::nullopt}, {"１", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TryParseInt(c.text), c.value) << c.text;
}

TEST(TextFileSplit, StrictIntegerErrorNamesFileAndLine) {
    try {
        // ParseStrictInt throws DataFileError carrying the line number, with a message holding the
        // file's base name with its line and the quoted bad value.
        ParseStrictInt("abc", "setting/Setting_TT.dat", 7);
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 7);
        EXPECT_NE(std::string(e.what()).find("Setting_TT.dat, line 7"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'abc'"), std::string::npos);
    }
}

TEST_F(TextFileTest, ReadsUtf8WithAndWithoutMarkAndFallsBackToCp932) {
    put(dir_ / "utf8.txt", "ユーザー 1\r\nb\r\n");
    put(dir_ / "bom.txt", "\xEF\xBB\xBFユーザー 1\r\n");
    // "ユーザー 1" and "表" in CP932 (the 0x5C trail byte of 表 must not split anything).
    put(dir_ / "sjis.txt", "\x83\x86\x81\x5B\x83\x55\x81\x5B 1\r\n\x95\x5C\r\n");
    EXPECT_EQ(ReadTextLines(dir_ / "utf8.txt"), (std::vector<std::string>{"ユーザー 1", "b"}));
    EXPECT_EQ(ReadTextLines(dir_ / "bom.txt"), (std::vector<std::string>{"ユーザー 1"}));
    EXPECT_EQ(ReadTextLines(dir_ / "sjis.txt"), (std::vector<std::string>{"ユーザー 1", "表"}));
    // A lead byte with no trail byte at the end becomes U+FFFD (EF BF BD) instead of being
    // dropped.
    EXPECT_EQ(Cp932ToUtf8("a\x81"), "a\xEF\xBF\xBD");  // truncated pair
}

TEST_F(TextFileTest, MissingFileIsAnErrorNamingIt) {
    // ReadFileBytes reports a missing file with an empty optional, whereas ReadTextFile throws.
    EXPECT_FALSE(ReadFileBytes(dir_ / "none.dat"));
    try {
        ReadTextFile(dir_ / "none.dat");
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find("none.dat"), std::string::npos);
    }
}

TEST_F(TextFileTest, WritesCrLfLinesAndRecordMark) {
    WriteTextLines(dir_ / "a.dat", {"x", "", "ユ"});
    // Every line, the last included, ends in CRLF, and the default encoding writes no byte-order
    // mark.
    EXPECT_EQ(*ReadFileBytes(dir_ / "a.dat"), "x\r\n\r\nユ\r\n");
    WriteTextLines(dir_ / "r.dat", {"w\t1"}, TextEncoding::Utf8WithBom);
    EXPECT_EQ(*ReadFileBytes(dir_ / "r.dat"), "\xEF\xBB\xBFw\t1\r\n");
    EXPECT_EQ(fs::status(dir_ / "a.dat").permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST_F(TextFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path target = dir_ / "Record_TT.dat";
    WriteFileAtomic(target, "old content\r\n");

    // A device that fills up part-way: the file-size limit makes write() fail
    // with EFBIG after 4 KiB, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored just above because its default action ends the process; the soft limit is
    // then lowered to 4096 bytes, keeping the old limits to restore.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        WriteFileAtomic(target, std::string(100000, 'n'));
    } catch (const DataFileError&) {
        threw = true;
    }
    // Limit and signal are restored before any check, so the reads below and later tests run
    // without the cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_TRUE(threw);
    EXPECT_EQ(*ReadFileBytes(target), "old content\r\n");
    // Only the target may remain in the folder; any other entry is a temporary the failed write
    // left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1) << "temporary file left behind";
}

TEST_F(TextFileTest, WriteIntoMissingFolderFails) {
    EXPECT_THROW(WriteFileAtomic(dir_ / "no" / "such.dat", "x"), DataFileError);
}

TEST(LineReaderTest, TakesValuesByPositionAndReportsTheEnd) {
    LineReader r({"Veltara", "801", "x"}, "FileInfo_PC.dat");
    EXPECT_EQ(r.next(), "Veltara");
    EXPECT_EQ(r.nextInt(), 801);
    EXPECT_THROW(r.nextInt(), DataFileError);  // "x" on line 3
    LineReader end({"1"}, "s.dat");
    end.skip();
    EXPECT_TRUE(end.atEnd());
    EXPECT_EQ(end.next(), "");  // past the end: empty lines
    try {
        end.nextInt();
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 3);
    }
}

}  // namespace
}  // namespace veltara
