/*
 * Checks the desktop autostart entry that starts the reminder program. DesktopExecArgument quotes
 * one path for an Exec line, and TrayAutostartEntry builds the whole entry from the program
 * folder. The last test hands an entry to the desktop's launcher to show that the quoted path
 * really runs the program in that folder.
 */
#include "core/tray/autostart_entry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "../core_test_util.h"

namespace veltara {
namespace {
using namespace veltara::testing;

TEST(AutostartEntry, ExecArgumentsAreQuotedAndEscaped) {
    struct Row {
        const char* argument;
        const char* expected;
    };
    const Row rows[] = {
        {"/opt/veltara/Veltara_tray", R"("/opt/veltara/Veltara_tray")"},
        {"/home/a b/Veltara_tray", R"("/home/a b/Veltara_tray")"},
        // The quoting escapes " ` $ \ with a backslash; the string escaping
        // then doubles every backslash.
        {R"(/x/"q"/t)", R"("/x/\\"q\\"/t")"},
        {"/x/$HOME/`id`/t", R"("/x/\\$HOME/\\`id\\`/t")"},
        {R"(/x/a\b/t)", R"("/x/a\\\\b/t")"},
        {"/x/50%/t", R"("/x/50%%/t")"},
        {"/x/a\nb/t", R"("/x/a\nb/t")"},
    };
    // Worked row: a backslash is first escaped to two by the quoting, then each of those is
    // doubled by the string escaping, giving four; % becomes %%, and a newline is written as \n.
    for (const auto& row : rows) EXPECT_EQ(DesktopExecArgument(row.argument), row.expected) << row.argument;
}

TEST(AutostartEntry, StartsTheReminderFromTheProgramFolder) {
    // The folder's trailing slash is dropped for Path, and the folder is joined to the program
    // name for Exec.
    EXPECT_EQ(TrayAutostartEntry("/opt/Veltara lib/"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Veltara_tray\n"
              "Comment=Veltara の出題予定を知らせます\n"
              "Exec=\"/opt/Veltara lib/Veltara_tray\"\n"
              "Path=/opt/Veltara lib\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

// The desktop's own launcher (GLib, as GNOME, Xfce and others start autostart
// entries) runs the program the entry names, in the program folder, however
// odd the folder's name.
TEST(AutostartEntry, TheDesktopLauncherStartsTheRightProgram) {
    // Skipped rather than failed where the gio launcher is absent.
    if (std::system("command -v gio >/dev/null 2>&1") != 0) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    TempFolder tmp;
    // The folder name holds a quote, a dollar, backquotes and a backslash, each of which the Exec
    // quoting must escape.
    const fs::path folder = tmp / R"(Veltara "x" $HOME `id` \b)";
    const fs::path marker = tmp / "started";
    // The script writes its working folder to a temporary file and then renames it, so the marker
    // appears only with its content complete and the polling below never reads half a line.
    WriteBytes(folder / kTrayProgramName, "#!/bin/sh\npwd > \"$1.tmp\"\nmv \"$1.tmp\" \"$1\"\n");
    fs::permissions(folder / kTrayProgramName, fs::perms::owner_all);
    // The stand-in learns where to write from the entry's own Exec line.
    std::string entry = TrayAutostartEntry(folder);
    const std::string execLine = "Exec=" + DesktopExecArgument((folder / kTrayProgramName).string());
    ASSERT_NE(entry.find(execLine + "\n"), std::string::npos);
    // The marker path is appended after the program, quoted the same way, so the script receives
    // it as $1.
    entry.replace(entry.find(execLine), execLine.size(), execLine + " " + DesktopExecArgument(marker.string()));
    WriteBytes(tmp / "Veltara_tray.desktop", entry);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child runs gio launch under a 20-second timeout; _exit(127) is reached only if execlp
    // fails.
    if (pid == 0) {
        const std::string file = (tmp / "Veltara_tray.desktop").string();
        ::execlp("timeout", "timeout", "20", "gio", "launch", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A non-zero exit, including a timeout, fails the test.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "gio could not launch the entry";
    // gio may return before the program has run, so the marker is polled every 10 ms for up to 20
    // s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline) ::usleep(10000);
    ASSERT_TRUE(fs::exists(marker)) << "the program named by Exec never ran";
    // The recorded folder shows that the Path line set the working folder.
    EXPECT_EQ(Bytes(marker), folder.string() + "\n");
}

}  // namespace
}  // namespace veltara
