// "編集" of a user row: the sheet is made when missing and handed to the
// desktop's program for .xls; without LibreOffice Calc the learner is told.
#include "app/userfile/UserWordFileEditor.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../core/core_test_util.h"
#include "../app_test_util.h"
#include "core/userfile/user_word_file.h"

namespace veltara::app {
namespace {

using testing::RecordingDialogs;
using testing::TempFolder;
namespace fs = std::filesystem;

// Makes the sheet by copying a LibreOffice-made fixture.
class CopyingProgram final : public SpreadsheetProgram {
public:
    bool installed = true;
    int conversions = 0;
    bool present() const override { return installed; }
    ConversionResult convertToXls(const fs::path&, SheetInput, const fs::path& output) override {
        ++conversions;
        fs::copy_file(fs::path(VELTARA_TEST_DATA_DIR) / "userfile" / "gap76.xls", output);
        return {true, {}};
    }
};

TEST(UserWordFileEditorTest, EditCreatesWhenMissingAndOpensTheSheet) {
    testing::TestApplication();
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    RecordingDialogs dialogs;
    auto program = std::make_shared<CopyingProgram>();
    std::vector<QUrl> opened;
    bool openSucceeds = true;
    UserWordFileEditor editor(dialogs, paths, program, [&](const QUrl& url) {
        opened.push_back(url);
        return openSucceeds;
    });
    const QUrl u4 = QUrl::fromLocalFile(QString::fromStdString((tmp / "data" / "word_user" / "User_4.xls").string()));

    EXPECT_TRUE(editor.spreadsheetInstalled());
    EXPECT_TRUE(editor.edit(4));
    EXPECT_EQ(program->conversions, 1);
    EXPECT_EQ(opened, (std::vector<QUrl>{u4}));
    EXPECT_TRUE(dialogs.shown.empty());

    // The second time the sheet is only opened.
    EXPECT_TRUE(editor.edit(4));
    EXPECT_EQ(program->conversions, 1);
    EXPECT_EQ(opened.size(), 2u);

    // No program for .xls on the desktop.
    openSucceeds = false;
    EXPECT_FALSE(editor.edit(4));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].rfind("User_4.xls を開くプログラムが見つかりません。", 0), 0u);

    // Without LibreOffice Calc a missing sheet cannot be made.
    program->installed = false;
    dialogs.shown.clear();
    EXPECT_FALSE(editor.spreadsheetInstalled());
    EXPECT_FALSE(editor.edit(5));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"ユーザーファイルの作成にはLibreOffice Calcのインストールが必要です"}));
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_FALSE(fs::exists(tmp / "data" / "word_user" / "User_5.xls"));
}

}  // namespace
}  // namespace veltara::app
