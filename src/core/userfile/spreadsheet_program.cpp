/*
 * Converts a user's tab-separated, comma-separated or other sheet into an .xls file by running
 * LibreOffice's soffice without a window. convertToXls copies the input under a plain name into a
 * scratch folder, builds the command with ConvertArguments, and runs it through RunProgram with a
 * private HOME and profile and a time limit. RunProgram starts the child with posix_spawn in its
 * own process group, stdin from /dev/null and both output streams into a log, then waits through
 * WaitWithLimit. The produced sheet.xls is written to the output only after a clean exit, and the
 * scratch folder is removed when convertToXls returns.
 */
#include "core/userfile/spreadsheet_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/util/text_file.h"

// The current environment, copied into the child's after the requested changes.
extern char** environ;

namespace veltara {

namespace fs = std::filesystem;

namespace {

bool IsExecutable(const fs::path& p) {
    std::error_code ec;
    // The path must be a regular file that this process may execute.
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A fresh private folder, removed with everything in it when this goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "veltara-calc-XXXXXX").string();
        // mkdtemp fills in the XXXXXX and creates the folder for the owner only; on failure path_
        // stays empty, which convertToXls checks before use.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// file:// address of an absolute path made by us (no characters that need escaping
// other than those handled here).
std::string FileUrl(const fs::path& p) {
    std::string url = "file://";
    for (unsigned char c : p.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            url += static_cast<char>(c);
        } else {
            // Every other byte becomes %XX, e.g. a space becomes %20; four characters hold the
            // three and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

// Waits for pid up to timeLimit; true with its status when it ended.
bool WaitWithLimit(pid_t pid, std::chrono::milliseconds timeLimit, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
#ifdef SYS_pidfd_open
    // The descriptor becomes readable when the process ends, so poll waits on it up to the time
    // left.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{pidfd, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(left.count()));
            if (r > 0) break;
            // A timeout (0) loops back and leaves through the time check; EINTR retries with what
            // is left.
            if (r < 0 && errno != EINTR) break;
        }
        ::close(pidfd);
        // Polling only says it ended; this reap gives the status and false if it has not.
        return ::waitpid(pid, &status, WNOHANG) == pid;
    }
#endif
    // Kernels without process descriptors: look again every 50 ms.
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the deadline so an end just at the limit still counts.
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

std::optional<fs::path> FindSoffice(const char* pathList) {
    if (pathList) {
        std::string_view rest(pathList);
        while (true) {
            // Empty PATH entries are skipped; "/a::/b" tries /a/soffice and then /b/soffice before
            // the fixed places.
            const size_t colon = rest.find(':');
            const std::string_view dir = rest.substr(0, colon);
            if (!dir.empty()) {
                const fs::path candidate = fs::path(std::string(dir)) / "soffice";
                if (IsExecutable(candidate)) return candidate;
            }
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* p : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (IsExecutable(p)) return fs::path(p);
    return std::nullopt;
}

std::optional<int> RunProgram(const fs::path& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& environmentChanges, const fs::path& logFile,
                              std::chrono::milliseconds timeLimit, std::string& error) {
    std::vector<std::string> argStore;
    // argStore owns the strings argv points into, so it must outlive the spawn; argv[0] is the
    // program path.
    argStore.push_back(program.string());
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    // An inherited variable whose name a change sets is dropped, so HOME=<scratch>/home replaces
    // the learner's HOME instead of sitting beside it.
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& change : environmentChanges)
            if (std::string_view(change).substr(0, change.find('=')) == name) replaced = true;
        if (!replaced) envStore.emplace_back(entry);
    }
    envStore.insert(envStore.end(), environmentChanges.begin(), environmentChanges.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order: stdout is opened on the log first, then stderr is made a copy of
    // it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so a time-out ends the helpers it starts as well.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which is what kill(-pid) addresses.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) {
        error = program.string() + " を起動できません: " + std::strerror(rc);
        return std::nullopt;
    }
    int status = 0;
    if (!WaitWithLimit(pid, timeLimit, status)) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        error = program.string() + " が " + std::to_string(timeLimit.count() / 1000) + " 秒以内に終わらなかったため中止しました";
        return std::nullopt;
    }
    // Helpers left behind in the group are of no further use.
    ::kill(-pid, SIGKILL);
    // A nonzero exit code is still returned; the caller decides. Death by a signal is an error.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    error = program.string() + " が異常終了しました";
    return std::nullopt;
}

LibreOfficeCalc::LibreOfficeCalc(std::optional<fs::path> program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

// An unset PATH reaches FindSoffice as null, which then tries only the fixed places.
LibreOfficeCalc LibreOfficeCalc::FromEnvironment() { return LibreOfficeCalc(FindSoffice(std::getenv("PATH"))); }

// Checked anew on every call, so a program removed since start counts as absent.
bool LibreOfficeCalc::present() const { return program_.has_value() && IsExecutable(*program_); }

std::vector<std::string> LibreOfficeCalc::ConvertArguments(const fs::path& profile, const fs::path& input,
                                                           SheetInput kind, const fs::path& outDir) {
    // The profile lives in the scratch folder, so each run starts with a fresh one.
    std::vector<std::string> args{"-env:UserInstallation=" + FileUrl(profile), "--headless", "--norestore",
                                  "--nologo", "--nolockcheck", "--convert-to", "xls:MS Excel 97"};
    // Separator, quote ", UTF-8, from line 1, columns A..G as text so that
    // "1/2" or "007" stay as typed.
    const char* columns = ",34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2";
    // 9 and 44 are the tab and comma character codes; other kinds pass no input filter.
    if (kind == SheetInput::TabSeparated) args.push_back(std::string("--infilter=CSV:9") + columns);
    if (kind == SheetInput::CommaSeparated) args.push_back(std::string("--infilter=CSV:44") + columns);
    args.insert(args.end(), {"--outdir", outDir.string(), input.string()});
    return args;
}

ConversionResult LibreOfficeCalc::convertToXls(const fs::path& input, SheetInput kind, const fs::path& output) {
    ConversionResult result;
    if (!present()) {
        result.error = "LibreOffice Calc が見つかりません";
        return result;
    }
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        result.error = "一時フォルダを作成できません";
        return result;
    }
    const fs::path home = scratch.path() / "home", profile = scratch.path() / "profile";
    const fs::path inDir = scratch.path() / "in", outDir = scratch.path() / "out";
    std::error_code ec;
    // Errors here are not checked; a folder that is missing makes the copy or the conversion fail
    // later.
    for (const auto& d : {home, profile, inDir, outDir}) fs::create_directories(d, ec);
    // A copy with a plain name: the original is never opened for writing, and
    // its name (spaces, leading dashes) never reaches the command line.
    const std::string extension = kind == SheetInput::TabSeparated     ? ".tsv"
                                  : kind == SheetInput::CommaSeparated ? ".csv"
                                                                       : input.extension().string();
    // The fixed stem makes the output out/sheet.xls, the name read back below.
    const fs::path copy = inDir / ("sheet" + extension);
    fs::copy_file(input, copy, ec);
    if (ec) {
        result.error = input.filename().string() + " を読めません: " + ec.message();
        return result;
    }
    std::string error;
    const auto status =
        RunProgram(*program_, ConvertArguments(profile, copy, kind, outDir), {"HOME=" + home.string()},
                   scratch.path() / "soffice.log", timeLimit_, error);
    if (!status) {
        result.error = error;
        return result;
    }
    const auto bytes = ReadFileBytes(outDir / "sheet.xls");
    // A nonzero exit, a missing output or an empty one all fail the same way.
    if (*status != 0 || !bytes || bytes->empty()) {
        result.error = "LibreOffice Calc で変換できませんでした（終了コード " + std::to_string(*status) + "）";
        return result;
    }
    fs::create_directories(output.parent_path(), ec);
    // Every failure returns before this point, so the output is touched only on success.
    WriteFileAtomic(output, *bytes);
    result.ok = true;
    return result;
}

}  // namespace veltara
