// Saves that fail part-way: a full disk during the write, a failing sync, a
// rename that is refused. This executable replaces the C library's write,
// fsync and rename with versions that fail on request (the store is linked
// statically, so its calls land here); everything else passes through.
// Every case must leave the old file as it was, no temporary behind, and a
// clear error.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "core/platform/random.h"
#include "core/store/answer_journal.h"
#include "core/store/damaged_files.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/study/study_session.h"
#include "../study/study_fakes.h"
#include "core/util/text_file.h"

namespace {

struct Faults {
    long writeBudget = -1;  // bytes still written to files (fd > 2); -1: no limit
    int writeErrno = ENOSPC;
    int fsyncErrno = 0;
    int renameErrno = 0;
    std::string renameMatch;  // only renames onto a path containing this
} g_faults;

template <typename F>
F realFunction(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    static const auto real = realFunction<ssize_t (*)(int, const void*, size_t)>("write");
    if (g_faults.writeBudget >= 0 && fd > 2) {
        if (g_faults.writeBudget == 0) {
            errno = g_faults.writeErrno;
            return -1;
        }
        n = std::min(n, static_cast<size_t>(g_faults.writeBudget));
        const ssize_t written = real(fd, buf, n);
        if (written > 0) g_faults.writeBudget -= written;
        return written;
    }
    return real(fd, buf, n);
}

extern "C" int fsync(int fd) {
    static const auto real = realFunction<int (*)(int)>("fsync");
    if (g_faults.fsyncErrno != 0) {
        errno = g_faults.fsyncErrno;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = realFunction<int (*)(const char*, const char*)>("rename");
    if (g_faults.renameErrno != 0 && std::string(to).find(g_faults.renameMatch) != std::string::npos) {
        errno = g_faults.renameErrno;
        return -1;
    }
    return real(from, to);
}

namespace veltara {
namespace {
using namespace veltara::testing;

class WriteFaultsTest : public ::testing::Test {
protected:
    void TearDown() override { g_faults = Faults{}; }
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder tmp_;
};

TEST_F(WriteFaultsTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
    struct Row {
        const char* what;
        Faults faults;
        const char* reason;  // in the learner's message
    };
    const Row rows[] = {
        {"disk full at once", Faults{0, ENOSPC, 0, 0, ""}, "ディスクの空き容量が足りません"},
        {"disk full part-way", Faults{3000, ENOSPC, 0, 0, ""}, "ディスクの空き容量が足りません"},
        {"file size limit", Faults{100, EFBIG, 0, 0, ""}, "ディスクの空き容量が足りません"},
        {"sync fails", Faults{-1, ENOSPC, EIO, 0, ""}, "Input/output error"},
        {"rename refused", Faults{-1, ENOSPC, 0, EACCES, "Record_TT"}, "許可されていません"},
        {"rename across devices", Faults{-1, ENOSPC, 0, EXDEV, "Record_TT"}, "Invalid cross-device link"},
    };
    const fs::path file = tmp_ / "record" / "Record_TT.dat";
    WriteBytes(file, "old records\r\n");
    const std::string fresh(10000, 'n');
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_faults = r.faults;
        try {
            WriteFileAtomic(file, fresh);
            g_faults = Faults{};
            FAIL() << "the save reported success";
        } catch (const DataFileError& e) {
            g_faults = Faults{};
            EXPECT_EQ(e.kind(), DataFileError::Kind::Write);
            EXPECT_NE(e.message().find("Record_TT.dat」を保存できません"), std::string::npos) << e.message();
            EXPECT_NE(e.message().find(r.reason), std::string::npos) << e.message();
        }
        EXPECT_EQ(Bytes(file), "old records\r\n");
        EXPECT_EQ(entries(tmp_ / "record"), std::vector<std::string>{"Record_TT.dat"});
    }
    // With the faults gone the same save goes through.
    WriteFileAtomic(file, fresh);
    EXPECT_EQ(Bytes(file), fresh);
}

// The end of a file's study writes the records first; when they cannot be
// written the settings are not written either, so the statistics never count
// a run whose answers were lost, and the learner is told so.
TEST_F(WriteFaultsTest, RecordsThatCannotBeSavedKeepTheSettingsUnchanged) {
    MakeStudyFolders(tmp_ / "prog", tmp_ / "data", 40);
    FakeClock clock;
    SeededRandom random{7};
    FakeDialogs dialogs;
    RecordingSound sound;
    RecordingView view;
    StudyEnvironment env;
    env.programDir = (tmp_ / "prog").string();
    env.dataDir = (tmp_ / "data").string();
    env.clock = &clock;
    env.random = &random;
    env.dialogs = &dialogs;
    env.sound = &sound;
    env.view = &view;
    StudySession s(env);
    s.start();
    ASSERT_TRUE(s.flags().waitingForStart);
    const fs::path settings = SettingsFilePath(tmp_ / "data", "TT");
    const fs::path records = tmp_ / "data" / "record" / "Record_TT.dat";
    const bool settingsExisted = fs::exists(settings);
    const std::string settingsBefore = settingsExisted ? Bytes(settings) : "";
    const std::string recordsBefore = Bytes(records);

    s.key(StudyKey::character("a"));
    for (int answered = 0; answered < 3;) {
        if (!s.flags().answerPending) {
            s.key(StudyKey::special(StudyKeyKind::Enter));
            continue;
        }
        s.key(StudyKey::special(StudyKeyKind::Enter));  // a wrong answer is an answer
        ++answered;
    }
    g_faults.renameErrno = EACCES;
    g_faults.renameMatch = "Record_TT.dat";
    try {
        s.endFile();
        FAIL() << "the failed save was not reported";
    } catch (const DataFileError& e) {
        EXPECT_NE(e.message().find("今回の解答の記録も設定も保存していません"), std::string::npos) << e.message();
    }
    g_faults = Faults{};
    EXPECT_EQ(fs::exists(settings), settingsExisted);
    if (settingsExisted) {
        EXPECT_EQ(Bytes(settings), settingsBefore);
    }
    EXPECT_EQ(Bytes(records), recordsBefore);
    // No temporary is left; the three answers the save could not write
    // stay in the journal, for the next opening to lay over the records.
    EXPECT_EQ(entries(tmp_ / "data" / "record"), (std::vector<std::string>{"Record_TT.dat", "Record_TT.journal"}));
    const auto journal = ReadJournal(tmp_ / "data" / "record" / "Record_TT.journal");
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->entries.size(), 3u);
}

}  // namespace
}  // namespace veltara
