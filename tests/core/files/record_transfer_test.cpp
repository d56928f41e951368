/*
 * Tests export and import of the whole data folder through RecordTransferHooks, with every outside
 * effect replaced. Dialogs are answered from a script, and the folder chooser returns chosen_.
 * Trash is a rename into a temporary folder, saving the current file is a counter, and the clock
 * is fixed. The expectations cover several cases. Export copies the data folder into a folder of
 * the same name under the chosen one, after saving the current file. Import asks two questions
 * before the chooser, replaces the data folder and keeps the old one beside it. It keeps files the
 * copy lacks, refuses folders it cannot use, and leaves everything untouched when a copy fails.
 */
#include "core/files/record_transfer.h"

#include <gtest/gtest.h>

#include <deque>

#include "../core_test_util.h"

namespace veltara {
namespace {

using testing::Bytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Message boxes answered from a script (OK when the script has run out).
class ScriptedDialogs final : public Dialogs {
public:
    // Each message is logged with a prefix for its kind (i, e or ?), so tests can compare the
    // whole sequence of dialogs as strings.
    void information(const std::string& t) override { shown.push_back("i:" + t); }
    void error(const std::string& t) override { shown.push_back("e:" + t); }
    // Answers are used front to back. Once the script runs out, every question gets OK, so a test
    // only scripts the answers that matter.
    bool confirm(const std::string& t) override {
        shown.push_back("?:" + t);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> shown;
    std::deque<bool> answers;
};

class RecordTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = tmp_ / "home/user";
        WriteBytes(data_ / "record/Record_TT.dat", "TT records");
        WriteBytes(data_ / "setting/Setting_TT.dat", "TT settings");
        WriteBytes(data_ / "FileInfo/FileInfo_PC.dat", "catalogue");
        WriteBytes(data_ / "word_user/User_1.xls", "sheet");
        hooks_.dialogs = &dialogs_;
        // Records each caption shown and returns whatever chosen_ holds at call time. nullopt
        // stands for a cancelled chooser.
        hooks_.chooseFolder = [this](const std::string& caption) {
            captions_.push_back(caption);
            return chosen_;
        };
        // Trashing renames the folder into numbered folders trash/1, trash/2, and so on, so a test
        // can read back what was thrown away. Success is reported through the error code.
        hooks_.moveToTrash = [this](const fs::path& p) {
            std::error_code ec;
            fs::create_directories(tmp_ / "trash", ec);
            fs::rename(p, tmp_ / "trash" / std::to_string(++trashed_), ec);
            return !ec;
        };
        hooks_.saveCurrent = [this] { ++saved_; };
        // A fixed clock makes the name of the kept data folder predictable for the import test.
        hooks_.now = DateTime{{2026, 12, 16}, 14, 5, 9};
    }

    // A whole folder tree as path-to-bytes, so two trees compare in one expectation.
    static std::map<std::string, std::string> Tree(const fs::path& folder) { return testing::FilesBelow(folder); }

    TempFolder tmp_;
    fs::path data_;
    ScriptedDialogs dialogs_;
    RecordTransferHooks hooks_;
    std::optional<fs::path> chosen_;
    std::vector<std::string> captions_;
    int trashed_ = 0, saved_ = 0;
};

// Round trip: export from data_, then import that copy into a fresh folder standing for another
// machine. The import must reproduce the original tree exactly, including the user sheet the fresh
// folder never had.
TEST_F(RecordTransferTest, ExportThenImportOnAFreshDataFolderKeepsEveryRecord) {
    const auto original = Tree(data_);
    chosen_ = tmp_ / "usb";
    fs::create_directories(*chosen_);
    ASSERT_EQ(ExportRecords(data_, hooks_), TransferOutcome::Done);
    // saveCurrent runs once per export, before anything is copied.
    EXPECT_EQ(saved_, 1);  // settings and records written first
    EXPECT_EQ(Tree(tmp_ / "usb/user"), original);
    EXPECT_EQ(captions_.back(), kExportChooserCaption);
    // The confirmation names the chosen folder and then the fixed text, followed by the done
    // message.
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"?:" + chosen_->string() + " へ記録ファイルを書き出します。　",
                                                        std::string("i:") + kExportDoneMessage}));

    // Another machine: a fresh data folder with nothing studied yet.
    const fs::path fresh = tmp_ / "other/user";
    WriteBytes(fresh / "FileInfo/FileInfo_PC.dat", "new catalogue");
    fs::create_directories(fresh / "record");
    dialogs_.shown.clear();
    // Import is pointed at the exported user folder itself, not at the folder that holds it.
    chosen_ = tmp_ / "usb/user";
    ASSERT_EQ(ImportRecords(fresh, hooks_), TransferOutcome::Done);
    EXPECT_EQ(Tree(fresh), original);
    EXPECT_EQ(captions_.back(), kImportChooserCaption);
    EXPECT_EQ(dialogs_.shown,
              (std::vector<std::string>{std::string("?:") + kImportQuestion1, std::string("?:") + kImportQuestion2,
                                        std::string("i:") + kImportDoneMessage, std::string("i:") + kRestartMessage}));
    // The previous data folder is kept, dated, beside the new one.
    const fs::path backup = tmp_ / "other/user.backup-20261216-140509";
    EXPECT_EQ(Bytes(backup / "FileInfo/FileInfo_PC.dat"), "new catalogue");
}

// The copy holds only Record_TT.dat. Import overwrites that file and leaves User_1.xls in place.
TEST_F(RecordTransferTest, ImportKeepsFilesTheCopyDoesNotHold) {
    // An older export without the user sheet: the sheet stays.
    WriteBytes(tmp_ / "old/user/record/Record_TT.dat", "older TT records");
    chosen_ = tmp_ / "old/user";
    ASSERT_EQ(ImportRecords(data_, hooks_), TransferOutcome::Done);
    EXPECT_EQ(Bytes(data_ / "record/Record_TT.dat"), "older TT records");
    EXPECT_EQ(Bytes(data_ / "word_user/User_1.xls"), "sheet");
}

// The second export finds a user folder already under usb. A yes to writing out and a no to
// overwriting returns NothingDone and leaves the first copy intact. The third export has an empty
// script, so both questions get OK. The old copy then goes to trash whole, taking stale.dat with
// it.
TEST_F(RecordTransferTest, ExportingTwiceAsksAndReplacesTheFirstCopy) {
    chosen_ = tmp_ / "usb";
    fs::create_directories(*chosen_);
    ASSERT_EQ(ExportRecords(data_, hooks_), TransferOutcome::Done);
    WriteBytes(tmp_ / "usb/user/stale.dat", "left over");
    WriteBytes(data_ / "record/Record_TT.dat", "TT records, a day later");

    dialogs_.answers = {true, false};  // write out: yes; overwrite: no
    EXPECT_EQ(ExportRecords(data_, hooks_), TransferOutcome::NothingDone);
    EXPECT_EQ(Bytes(tmp_ / "usb/user/record/Record_TT.dat"), "TT records");
    EXPECT_EQ(dialogs_.shown.back(), std::string("?:") + kSameNameQuestion);

    ASSERT_EQ(ExportRecords(data_, hooks_), TransferOutcome::Done);
    EXPECT_EQ(Bytes(tmp_ / "usb/user/record/Record_TT.dat"), "TT records, a day later");
    EXPECT_FALSE(fs::exists(tmp_ / "usb/user/stale.dat"));
    EXPECT_EQ(trashed_, 1);  // the first copy went to the trash
    EXPECT_EQ(Bytes(tmp_ / "trash/1/stale.dat"), "left over");
}

// Each choice is dropped silently: cancel, an empty path, the data folder itself written with a
// trailing separator, a folder inside it, and the folder holding it. Export shows nothing at all.
// Import shows only its two confirmations, which come before the chooser. Neither run saves the
// current file.
TEST_F(RecordTransferTest, ChoicesThatDoNothing) {
    struct Row {
        const char* what;
        std::optional<fs::path> chosen;
    } rows[] = {
        {"cancelled", std::nullopt},
        {"empty", fs::path()},
        {"the data folder itself", data_ / ""},
        {"a folder inside it", data_ / "record"},
        {"the folder holding it", data_.parent_path()},
    };
    const auto before = Tree(data_);
    for (const Row& row : rows) {
        chosen_ = row.chosen;
        dialogs_.shown.clear();
        EXPECT_EQ(ExportRecords(data_, hooks_), TransferOutcome::NothingDone) << row.what;
        EXPECT_TRUE(dialogs_.shown.empty()) << row.what;
        EXPECT_EQ(ImportRecords(data_, hooks_), TransferOutcome::NothingDone) << row.what;
        EXPECT_EQ(dialogs_.shown.size(), 2u) << row.what;  // only the two confirmations
    }
    EXPECT_EQ(Tree(data_), before);
    EXPECT_EQ(saved_, 0);
}

TEST_F(RecordTransferTest, RefusedFolders) {
    // This folder has a word_LEGACY subfolder beside its records. The next one has settings but no
    // record folder. Each import is refused with its own error, and data_ stays as it was.
    WriteBytes(tmp_ / "legacy/user/word_LEGACY/a.txt", "old");
    WriteBytes(tmp_ / "legacy/user/record/Record_TT.dat", "old");
    WriteBytes(tmp_ / "norecord/user/setting/Setting_TT.dat", "s");
    struct Row {
        fs::path chosen;
        const char* message;
    } rows[] = {
        {tmp_ / "legacy/user", kLegacyRefusal},
        {tmp_ / "norecord/user", kNoRecordFolder},
    };
    const auto before = Tree(data_);
    for (const Row& row : rows) {
        chosen_ = row.chosen;
        EXPECT_EQ(ImportRecords(data_, hooks_), TransferOutcome::Refused);
        EXPECT_EQ(dialogs_.shown.back(), std::string("e:") + row.message);
    }
    EXPECT_EQ(Tree(data_), before);
    // A No to either confirmation stops before the chooser.
    for (std::deque<bool> answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
        dialogs_.answers = answers;
        const size_t asked = captions_.size();
        EXPECT_EQ(ImportRecords(data_, hooks_), TransferOutcome::NothingDone);
        // An unchanged caption count shows the chooser was never opened.
        EXPECT_EQ(captions_.size(), asked);
    }
}

// The replacement copyFile fails from the sixth call on. Import must report Failed and show the
// failure message. It must leave data_ identical, with no half-built or backup folder beside it.
TEST_F(RecordTransferTest, AnImportThatFailsHalfWayLeavesTheDataFolderIntact) {
    WriteBytes(tmp_ / "usb/user/record/Record_TT.dat", "imported TT");
    WriteBytes(tmp_ / "usb/user/record/Record_IT.dat", "imported IT");
    WriteBytes(tmp_ / "usb/user/setting/Setting_TT.dat", "imported settings");
    const auto before = Tree(data_);
    int copies = 0;
    // The disk fills up after a few files.
    hooks_.copyFile = [&](const fs::path& from, const fs::path& to) {
        if (++copies > 5) return false;
        std::error_code ec;
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    };
    chosen_ = tmp_ / "usb/user";
    EXPECT_EQ(ImportRecords(data_, hooks_), TransferOutcome::Failed);
    EXPECT_EQ(dialogs_.shown.back(), std::string("e:") + kImportFailedMessage);
    EXPECT_EQ(Tree(data_), before);
    // Nothing half-made stays beside the data folder.
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(data_.parent_path())) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"user"});

    // A failed export leaves no half copy either (the fourth file fails).
    copies = 2;
    chosen_ = tmp_ / "usb2";
    fs::create_directories(*chosen_);
    EXPECT_EQ(ExportRecords(data_, hooks_), TransferOutcome::Failed);
    EXPECT_EQ(dialogs_.shown.back(), std::string("e:") + kExportFailedMessage);
    EXPECT_TRUE(fs::is_empty(*chosen_));
}

// A chosen folder not named like the data folder is not merged into data_. The test expects data_
// unchanged and the copy to land beside it under its own name, home/backup2026.
TEST_F(RecordTransferTest, AFolderNamedOtherwiseLandsBesideTheData) {
    WriteBytes(tmp_ / "usb/backup2026/record/Record_TT.dat", "imported TT");
    const auto before = Tree(data_);
    chosen_ = tmp_ / "usb/backup2026";
    EXPECT_EQ(ImportRecords(data_, hooks_), TransferOutcome::Done);
    EXPECT_EQ(Tree(data_), before);
    EXPECT_EQ(Bytes(tmp_ / "home/backup2026/record/Record_TT.dat"), "imported TT");
}

}  // namespace
}  // namespace veltara
