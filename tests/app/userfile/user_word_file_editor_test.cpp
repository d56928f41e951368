// "編集" of a user row: the sheet is made when missing and handed to the
// desktop's program for .xls; without LibreOffice Calc the learner is told.
#include "app/userfile/UserWordFileEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <future>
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

// Holds the conversion until the test lets it go.
class HeldProgram final : public SpreadsheetProgram {
public:
    std::promise<void> release;
    std::atomic<int> started{0};
    bool present() const override { return true; }
    ConversionResult convertToXls(const fs::path&, SheetInput, const fs::path& output) override {
        ++started;
        release.get_future().wait();
        fs::copy_file(fs::path(VELTARA_TEST_DATA_DIR) / "userfile" / "sample.xls", output);
        return {true, {}};
    }
};

// Making the sheet runs LibreOffice for seconds: the window thread keeps
// running events meanwhile, a busy note is up, and a second "編集" waits its turn.
TEST(UserWordFileEditorTest, MakingASheetKeepsTheWindowsAlive) {
    testing::TestApplication();
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    RecordingDialogs dialogs;
    auto program = std::make_shared<HeldProgram>();
    int opened = 0;
    UserWordFileEditor editor(dialogs, paths, program, [&](const QUrl&) {
        ++opened;
        return true;
    });
    bool checkedWhileBusy = false;
    // Runs inside edit(), from the event loop, only if the window thread is
    // free while the conversion is held (it cannot end before the release).
    QTimer::singleShot(0, [&] {
        QProgressDialog* note = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("UserWordFileBusy") && w->isVisible())
                note = qobject_cast<QProgressDialog*>(w);
        EXPECT_NE(note, nullptr);
        if (note) {
            EXPECT_EQ(note->labelText(),
                      QStringLiteral("LibreOffice Calc で User_3.xls を作成しています。しばらくお待ちください。"));
            EXPECT_EQ(note->windowModality(), Qt::ApplicationModal);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(note, &escape);
            EXPECT_TRUE(note->isVisible());  // stays up until the sheet is made
            note->close();
            EXPECT_TRUE(note->isVisible());
        }
        EXPECT_FALSE(editor.edit(3));  // already being made
        EXPECT_EQ(opened, 0);
        checkedWhileBusy = true;
        program->release.set_value();
    });
    EXPECT_TRUE(editor.edit(3));
    EXPECT_TRUE(checkedWhileBusy);
    EXPECT_EQ(program->started, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(fs::exists(tmp / "data" / "word_user" / "User_3.xls"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("UserWordFileBusy") && w->isVisible());
}

}  // namespace
}  // namespace veltara::app
