// Running the spreadsheet program: finding soffice, the argument list, the
// time limit, and (when LibreOffice is installed) a real new sheet.
#include "core/userfile/spreadsheet_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core_test_util.h"
#include "core/platform/random.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/userfile/user_word_file.h"

namespace veltara {
namespace {

using testing::Bytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Writes the script and sets mode 0755 (owner read, write and execute; group and others read and
// execute). FindSoffice passes over files without the execute bit, as b/soffice below shows.
void MakeExecutable(const fs::path& file, const std::string& script) {
    WriteBytes(file, script);
    ::chmod(file.c_str(), 0755);
}

// Three folders are used. a and c hold executable scripts, and b holds a plain file named soffice,
// so the order of the PATH entries and the execute bit decide the result.
TEST(FindSofficeTest, LooksThroughThePathInOrder) {
    TempFolder tmp;
    MakeExecutable(tmp / "a" / "soffice", "#!/bin/sh\n");
    WriteBytes(tmp / "b" / "soffice", "not executable");
    MakeExecutable(tmp / "c" / "soffice", "#!/bin/sh\n");
    const std::string a = (tmp / "a").string(), b = (tmp / "b").string(), c = (tmp / "c").string();
    // b comes first but is not executable, so the search moves on. It returns c's file even though
    // a's is executable too: the first executable match wins.
    EXPECT_EQ(FindSoffice((b + ":" + c + ":" + a).c_str()), tmp / "c" / "soffice");
    // Empty entries in the list do not end the search; a is still reached after them.
    EXPECT_EQ(FindSoffice(("::" + a).c_str()), tmp / "a" / "soffice");
    // Not in the PATH: only Debian's usual places are asked.
    const auto usual = FindSoffice(b.c_str());
    // What the usual places hold depends on the machine, so the result is only checked when one
    // was found.
    if (usual) {
        EXPECT_TRUE(*usual == "/usr/bin/soffice" || *usual == "/usr/lib/libreoffice/program/soffice");
    }
    // present() is false both without a path and with a path to a file that is not executable.
    EXPECT_FALSE(LibreOfficeCalc(std::nullopt).present());
    EXPECT_FALSE(LibreOfficeCalc(tmp / "b" / "soffice").present());
}

TEST(LibreOfficeCalcTest, ArgumentsGiveAPrivateProfileAndTextColumns) {
    // The arguments are built from the profile folder, the input, its kind and the output folder,
    // with the input always last and no program path needed.
    const auto args = LibreOfficeCalc::ConvertArguments("/tmp/veltara-calc-x/profile", "/tmp/in/sheet.tsv",
                                                        SheetInput::TabSeparated, "/tmp/out");
    const std::vector<std::string> expected = {
        "-env:UserInstallation=file:///tmp/veltara-calc-x/profile", "--headless", "--norestore", "--nologo",
        "--nolockcheck", "--convert-to", "xls:MS Excel 97", "--infilter=CSV:9,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2",
        "--outdir", "/tmp/out", "/tmp/in/sheet.tsv"};
    EXPECT_EQ(args, expected);
    const auto csv = LibreOfficeCalc::ConvertArguments("/p", "/in/sheet.csv", SheetInput::CommaSeparated, "/o");
    // Index 7 is the --infilter entry; the comma-separated filter differs from the tab-separated
    // one only in its first field.
    EXPECT_EQ(csv[7], "--infilter=CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2");
    const auto ods = LibreOfficeCalc::ConvertArguments("/p q", "/in/sheet.ods", SheetInput::Workbook, "/o");
    // The profile path goes into a file URL, so its space is written %20.
    EXPECT_EQ(ods[0], "-env:UserInstallation=file:///p%20q");
    // A workbook needs no input filter, so the list is one shorter than the eleven entries above.
    EXPECT_EQ(ods.size(), 10u);  // no input filter
}

// A stand-in soffice: records its arguments and HOME, writes the .xls where
// --outdir says, or hangs.
TEST(LibreOfficeCalcTest, RunsWithItsOwnHomeAndKeepsTheInput) {
    TempFolder tmp;
    const fs::path fake = tmp / "bin" / "soffice";
    // The script writes one argument per line to args and HOME to home. It walks the arguments to
    // pick up the --outdir value, which leaves the input path in $1, and writes sheet.xls there
    // from the input's bytes. Because it always names its output sheet.xls, the test passes only
    // when convertToXls hands soffice an input with the stem sheet and then puts sheet.xls at the
    // target.
    MakeExecutable(fake,
                   "#!/bin/sh\n"
                   "printf '%s\\n' \"$@\" > " + (tmp / "args").string() + "\n"
                   "printf '%s' \"$HOME\" > " + (tmp / "home").string() + "\n"
                   "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n"
                   "printf 'xls from %s' \"$(cat \"$1\")\" > \"$out/sheet.xls\"\n");
    WriteBytes(tmp / "my list.ods", "ods bytes");
    LibreOfficeCalc calc(fake);
    ASSERT_TRUE(calc.present());
    // Neither the target file nor its word_user folder exists beforehand; the result must still
    // land there.
    const ConversionResult r = calc.convertToXls(tmp / "my list.ods", SheetInput::Workbook, tmp / "word_user" / "User_2.xls");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Bytes(tmp / "word_user" / "User_2.xls"), "xls from ods bytes");
    // The input is left in place with its bytes unchanged.
    EXPECT_EQ(Bytes(tmp / "my list.ods"), "ods bytes");
    const std::string home = Bytes(tmp / "home");
    // rfind at position 0 is a starts-with check: HOME must be a folder in the temp directory
    // whose name begins with veltara-calc-.
    EXPECT_EQ(home.rfind((fs::temp_directory_path() / "veltara-calc-").string(), 0), 0u) << home;
    EXPECT_FALSE(fs::exists(home));  // the private folder is removed afterwards
    // Each argument sits on its own line, so the newlines on both sides match --headless only as a
    // whole argument.
    EXPECT_NE(Bytes(tmp / "args").find("\n--headless\n"), std::string::npos);
}

TEST(LibreOfficeCalcTest, FailuresLeaveTheTargetAlone) {
    TempFolder tmp;
    WriteBytes(tmp / "in.csv", "a,b");
    WriteBytes(tmp / "User_1.xls", "old");
    // messageStart is compared as a prefix of the error. The empty prefix of the hang case matches
    // any message, so its abort text is checked separately below.
    struct Case {
        const char* why;
        std::string script;
        const char* messageStart;
    };
    const std::vector<Case> cases = {
        {"writes nothing", "#!/bin/sh\nexit 0\n", "LibreOffice Calc で変換できませんでした"},
        {"fails", "#!/bin/sh\nexit 3\n", "LibreOffice Calc で変換できませんでした（終了コード 3）"},
        // exec: the shell becomes the hanging program, so the kill reaches it at once.
        {"hangs", "#!/bin/sh\nexec sleep 60\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        MakeExecutable(tmp / "soffice", c.script);
        // A 300 ms time limit ends the hanging case quickly; the 20 s bound below still fails if
        // the 60 s sleep were waited out.
        LibreOfficeCalc calc(tmp / "soffice", std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        const ConversionResult r = calc.convertToXls(tmp / "in.csv", SheetInput::CommaSeparated, tmp / "User_1.xls");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.rfind(c.messageStart, 0), 0u) << r.error;
        if (std::string(c.why) == "hangs") {
            EXPECT_NE(r.error.find("中止しました"), std::string::npos) << r.error;
        }
        // The old target content survives every kind of failure.
        EXPECT_EQ(Bytes(tmp / "User_1.xls"), "old");
    }
}

// The real program, when installed: a new sheet holds the ten sample words.
TEST(LibreOfficeCalcTest, CreatesARealNewSheet) {
    // FromEnvironment looks for soffice; the shared_ptr is the form UserWordFileServices takes
    // below.
    auto calc = std::make_shared<LibreOfficeCalc>(LibreOfficeCalc::FromEnvironment());
    if (!calc->present())
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed; install libreoffice-calc-nogui to run this test";
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    fs::create_directories(tmp / "prog");
    std::string error;
    // Creates sheet 5. Reading slot 36 below reaches the same sheet, since slots map to sheet
    // numbers by subtracting 31.
    ASSERT_TRUE(CreateUserWordFile(paths, 5, *calc, error)) << error;
    EXPECT_TRUE(fs::exists(paths.DataPath(kUserTitlesFile)));
    WordTable table;
    FirstLetterIndex index;
    SeededRandom random(3);
    testing::RecordingDialogs dialogs;
    ASSERT_TRUE(ReadUserWordFile(paths, 36, table, index, UserWordFileServices{calc, &dialogs, &random}));
    // No dialog: neither an error nor a conversion notice was shown.
    EXPECT_TRUE(dialogs.shown.empty());
    const std::vector<std::string> expected = {"capybara", "catfish",   "cassowary", "wombat", "dormouse",
                                               "pika",     "cockatiel", "gratitude", "gentle", "sincerity"};
    ASSERT_EQ(table.TangoTotal, 10);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(table[n].Word, expected[static_cast<size_t>(n - 1)]);
    // Words count from 1 but Meanings from 0: word 9 is gentle, and index 2 is its third meaning.
    EXPECT_EQ(table[9].Meanings[2], "上品な");
    EXPECT_EQ(table[3].Meanings[1], "火食い鳥");
}

}  // namespace
}  // namespace veltara
