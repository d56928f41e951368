/*
 * Tests the daily backup of the data folder and its restore. SetUp fills a data folder with one
 * file in each of the four backed-up folders, plus a top-level file that is not backed up, and
 * wires RestoreHooks so the day picker records the days it was offered and returns chosen_ at a
 * fixed time. Tree reads every file below a folder into a path-to-bytes map for whole-tree
 * comparisons. Beside lists the data folder's siblings, where a restore sets aside what it
 * replaced. Copy hooks that return false after a set number of files make a backup or restore fail
 * part-way.
 */
#include "core/files/daily_backup.h"

#include <gtest/gtest.h>

#include <map>

#include "../core_test_util.h"

namespace veltara {
namespace {

using testing::Bytes;
using testing::RecordingDialogs;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

class DailyBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is nested one level down so that its parent holds only it and whatever a
        // restore places beside it.
        data_ = tmp_ / "home/user";
        WriteBytes(data_ / "record/Record_TT.dat", "TT records 1");
        WriteBytes(data_ / "setting/Setting_TT.dat", "TT settings 1");
        WriteBytes(data_ / "FileInfo/FileInfo_PC.dat", "catalogue 1");
        WriteBytes(data_ / "word_user/User_1.xls", "sheet 1");
        WriteBytes(data_ / "UserDirectory.dat", "pointer");  // not one of the backed-up folders
        hooks_.dialogs = &dialogs_;
        // The picker stores the offered list in offered_ and answers with chosen_; an empty
        // chosen_ acts as a cancel, and a day that has no backup is refused.
        hooks_.chooseDay = [this](const std::vector<std::string>& days) {
            offered_ = days;
            return chosen_;
        };
        // The fixed moment 14:05:09 on 2026-12-16 is what names the set-aside folder
        // user.backup-20261216-140509 checked below.
        hooks_.now = DateTime{{2026, 12, 16}, 14, 5, 9};
    }
    static std::map<std::string, std::string> Tree(const fs::path& folder) { return testing::FilesBelow(folder); }
    // Lists the parent of the given folder, sorted, so a test sees the data folder together with
    // any folder a restore set down next to it.
    static std::vector<std::string> Beside(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.parent_path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder tmp_;
    fs::path data_;
    RecordingDialogs dialogs_;
    RestoreHooks hooks_;
    std::optional<std::string> chosen_;
    std::vector<std::string> offered_;
};

TEST_F(DailyBackupTest, OneBackupADayOfTheFourFolders) {
    EXPECT_EQ(MakeDailyBackup(data_, Date{2026, 12, 16}), BackupOutcome::Made);
    const fs::path day = data_ / "backup/2026-12-16";
    EXPECT_EQ(Tree(day), (std::map<std::string, std::string>{{"FileInfo/FileInfo_PC.dat", "catalogue 1"},
                                                             {"record/Record_TT.dat", "TT records 1"},
                                                             {"setting/Setting_TT.dat", "TT settings 1"},
                                                             {"word_user/User_1.xls", "sheet 1"}}));
    // A second start the same day copies nothing.
    WriteBytes(data_ / "record/Record_TT.dat", "TT records 2");
    // A second call with the same date returns AlreadyMade and keeps the first copy, so the backup
    // still holds "TT records 1" although the live file now says "TT records 2".
    EXPECT_EQ(MakeDailyBackup(data_, Date{2026, 12, 16}), BackupOutcome::AlreadyMade);
    EXPECT_EQ(Bytes(day / "record/Record_TT.dat"), "TT records 1");
    EXPECT_EQ(MakeDailyBackup(data_, Date{2026, 12, 17}), BackupOutcome::Made);
    EXPECT_EQ(Bytes(data_ / "backup/2026-12-17/record/Record_TT.dat"), "TT records 2");
    // ListBackups gives the day folders newest first.
    EXPECT_EQ(ListBackups(data_), (std::vector<std::string>{"2026-12-17", "2026-12-16"}));
}

TEST_F(DailyBackupTest, TheThirtyFirstDayRemovesTheOldest) {
    Date day{2026, 11, 20};
    // Thirty backups run from 2026-11-20 through 2026-12-19; the loop's last step leaves day at
    // 2026-12-20.
    for (int i = 0; i < 30; ++i, day = AddDays(day, 1)) ASSERT_EQ(MakeDailyBackup(data_, day), BackupOutcome::Made);
    ASSERT_EQ(ListBackups(data_).size(), 30u);
    EXPECT_EQ(ListBackups(data_).back(), "2026-11-20");
    // Folders that are not backups stay out of the count and stay.
    fs::create_directories(data_ / "backup/notes");
    // The thirty-first backup would make 31, so the oldest, 2026-11-20, is removed, leaving
    // 2026-12-20 down to 2026-11-21; "notes" is not a date, so it is neither counted nor deleted.
    EXPECT_EQ(MakeDailyBackup(data_, day), BackupOutcome::Made);  // 2026-12-20
    const auto days = ListBackups(data_);
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front(), "2026-12-20");
    EXPECT_EQ(days.back(), "2026-11-21");
    EXPECT_FALSE(fs::exists(data_ / "backup/2026-11-20"));
    EXPECT_TRUE(fs::exists(data_ / "backup/notes"));
}

TEST_F(DailyBackupTest, ABackupCutShortLeavesNoDayFolder) {
    int copies = 0;
    // Copies the first two files and returns false from the third on, so the backup stops after
    // two of the four files.
    const CopyFileHook failing = [&](const fs::path& from, const fs::path& to) {
        if (++copies > 2) return false;
        std::error_code ec;
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    };
    EXPECT_EQ(MakeDailyBackup(data_, Date{2026, 12, 16}, failing), BackupOutcome::Failed);
    EXPECT_TRUE(ListBackups(data_).empty());
    // The backup folder exists but is empty, so the two files already copied went with the partial
    // day folder.
    EXPECT_TRUE(fs::is_empty(data_ / "backup"));
    // A temporary left by a killed program is swept at the next start.
    WriteBytes(data_ / "backup/.incomplete-2026-12-16/record/Record_TT.dat", "half");
    EXPECT_EQ(MakeDailyBackup(data_, Date{2026, 12, 16}), BackupOutcome::Made);
    EXPECT_FALSE(fs::exists(data_ / "backup/.incomplete-2026-12-16"));
}

TEST_F(DailyBackupTest, RestoreBringsBackTheChosenDayAndEndsTheProgram) {
    ASSERT_EQ(MakeDailyBackup(data_, Date{2026, 12, 15}), BackupOutcome::Made);
    WriteBytes(data_ / "record/Record_TT.dat", "TT records 2");
    ASSERT_EQ(MakeDailyBackup(data_, Date{2026, 12, 16}), BackupOutcome::Made);
    // The day goes on: new records, a journal, a new user file.
    WriteBytes(data_ / "record/Record_TT.dat", "TT records 3");
    WriteBytes(data_ / "record/Record_TT.journal", "journal of today");
    WriteBytes(data_ / "word_user/User_2.xls", "sheet 2");
    // This snapshot includes the backups, the journal and User_2.xls, all written after the
    // 2026-12-15 backup.
    const auto today = Tree(data_);

    chosen_ = "2026-12-15";
    EXPECT_EQ(RestoreBackup(data_, hooks_), TransferOutcome::Done);
    EXPECT_EQ(offered_, (std::vector<std::string>{"2026-12-16", "2026-12-15"}));
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{kRestoreDoneMessage, kRestartMessage}));
    const auto restored = Tree(data_);
    EXPECT_EQ(restored.at("record/Record_TT.dat"), "TT records 1");
    EXPECT_EQ(restored.count("record/Record_TT.journal"), 0u);  // the folders are replaced, not overlaid
    EXPECT_EQ(restored.count("word_user/User_2.xls"), 0u);
    // A top-level file outside the four folders is kept through the restore.
    EXPECT_EQ(restored.at("UserDirectory.dat"), "pointer");
    // The backups are still listed after the restore because they moved into the restored data
    // folder.
    EXPECT_EQ(ListBackups(data_), (std::vector<std::string>{"2026-12-16", "2026-12-15"}));
    // What was there before stays beside it (without the backups, which moved).
    EXPECT_EQ(Beside(data_), (std::vector<std::string>{"user", "user.backup-20261216-140509"}));
    auto before = Tree(data_.parent_path() / "user.backup-20261216-140509");
    // Entries under backup/ are skipped since those moved rather than being set aside; every other
    // file must match its bytes from before the restore.
    for (const auto& [name, bytes] : today)
        if (name.rfind("backup/", 0) != 0) {
            EXPECT_EQ(before[name], bytes) << name;
        }
}

TEST_F(DailyBackupTest, RestoreThatDoesNothingOrFails) {
    EXPECT_EQ(RestoreBackup(data_, hooks_), TransferOutcome::NothingDone);
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{kNoBackupsMessage});
    EXPECT_TRUE(offered_.empty());

    ASSERT_EQ(MakeDailyBackup(data_, Date{2026, 12, 15}), BackupOutcome::Made);
    WriteBytes(data_ / "record/Record_TT.dat", "TT records 2");
    const auto before = Tree(data_);
    dialogs_.shown.clear();
    chosen_.reset();  // cancelled
    EXPECT_EQ(RestoreBackup(data_, hooks_), TransferOutcome::NothingDone);
    chosen_ = "2026-12-14";  // no such backup
    EXPECT_EQ(RestoreBackup(data_, hooks_), TransferOutcome::NothingDone);
    // Neither a cancel nor an unknown day shows any message.
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(Tree(data_), before);

    int copies = 0;
    // The fourth copy fails, so the restore stops part-way; the data tree must match the snapshot
    // and no set-aside folder may remain.
    hooks_.copyFile = [&](const fs::path& from, const fs::path& to) {
        if (++copies > 3) return false;
        std::error_code ec;
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    };
    chosen_ = "2026-12-15";
    EXPECT_EQ(RestoreBackup(data_, hooks_), TransferOutcome::Failed);
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{kRestoreFailedMessage});
    EXPECT_EQ(Tree(data_), before);
    EXPECT_EQ(Beside(data_), std::vector<std::string>{"user"});
}

}  // namespace
}  // namespace veltara
