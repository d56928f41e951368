// The file manager, the version check and the record-files window, driven
// through their real controls over real files and a local HTTP server.
// Message boxes are answered by a script. With VELTARA_SCREENSHOT_DIR set,
// each window is also saved as a PNG there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <map>

#include "../../core/core_test_util.h"
#include "../../core/net/local_http_server.h"
#include "app/files/FileManagerForm.h"
#include "app/files/FileStatistics.h"
#include "app/files/FilesWindows.h"
#include "app/files/UserFilesForm.h"
#include "core/files/daily_backup.h"
#include "app/files/VersionUpForm.h"
#include "core/content/site_publisher.h"
#include "core/files/file_statistics.h"
#include "core/platform/random.h"
#include "app/progress/StatusForm.h"
#include "core/store/file_codes.h"
#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/store/text_codec.h"

using namespace veltara;
using namespace veltara::app;
using veltara::testing::Answer;
using veltara::testing::Bytes;
using veltara::testing::LocalHttpServer;
using veltara::testing::TempFolder;
using veltara::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Returns the one QApplication for the whole test binary, reusing one that already exists. argc
// and argv are static because QApplication keeps references to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "files_windows_test";
    static char* argv[] = {name, nullptr};
    // Chosen before the application is built so the platform plugin takes effect; a platform
    // already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    // Made with new and never deleted, so it outlives every test in the process.
    static QApplication* a = new QApplication(argc, argv);
    // Reached only on the first call, because later calls return at the cast above.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    return *a;
}

// Does nothing unless the folder variable is set; otherwise the picture goes to that folder as the
// name plus ".png", for example "file_manager_startup.png".
void Screenshot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("VELTARA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Keeps every message in the order shown, so a test can compare the whole sequence. Errors get an
// "error:" prefix and questions a "?" prefix, which tells the three kinds apart in that list.
struct ScriptedDialogs : Dialogs {
    std::vector<std::string> shown;
    std::deque<bool> answers;  // for confirm; true when empty
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back("error:" + t); }
    // Each question takes the front answer from the queue and removes it; when the queue is empty
    // it answers yes.
    bool confirm(const std::string& t) override {
        shown.push_back("?" + t);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The day the forms judge pop-up dates against: slot 8's pop-up date in SetUp is the next day and
// slot 6's is this day.
const Date kToday{2026, 12, 16};

// Builds the site catalogue text for TT, IT and DT, with the release number, the TT and DT
// versions and the quote number as arguments; IT's version is fixed at 5. The second number of
// each entry matches the slot the tests use for that code.
std::string SiteText(int release, int tt, int dt, int quote) {
    std::vector<content::PublishedFile> files{{"TT", 6, tt, "英単語 3000", 3000, 3100},
                                              {"IT", 8, 5, "イタリア語単語 2999", 2999, 2999},
                                              {"DT", 27, dt, "英単語 発展 2400", 2400, 2450}};
    return content::RenderSiteCatalogue(files, release, quote);
}

class FilesWindowsTest : public ::testing::Test {
protected:
    // Installs TT and IT at version 5 and publishes a site catalogue at those same versions, so no
    // update is pending; DT is published but has no file, so it stays uninstalled. The adjusted
    // catalogue is then saved, so tests that reload it from disk start from these values.
    void SetUp() override {
        app();
        paths_ = StorePaths{ProgramFolder(tmp_ / "program"), tmp_ / "data"};
        WriteBytes(tmp_ / "program/resource/TT_enc.dat", "TT version 5");
        WriteBytes(tmp_ / "program/resource/IT_enc.dat", "IT version 5");
        WriteBytes(tmp_ / "program/resource/ENG_Quote_enc.dat", "quotes 201");
        WriteBytes(tmp_ / "data/FileInfo/FileInfo_SITE.dat", SiteText(801, 5, 5, 201));
        // The record folder starts empty; the record-file tests write into it themselves.
        fs::create_directories(tmp_ / "data/record");
        ReadSiteCatalogue(tmp_ / "data/FileInfo/FileInfo_SITE.dat", site_);
        LoadCatalogue(paths_, site_, catalogue_);
        // TT gets 3 and slot 9 gets 4, so stepping TT's number up meets slot 9's number.
        catalogue_.Slot(6).Order = "3";
        catalogue_.Slot(9).Order = "4";  // FT: no file, the row stays greyed
        catalogue_.Slot(8).OnOff = "ON";
        catalogue_.Slot(8).PopUpDate = "2026/12/17 6:00:00";  // tomorrow: NW
        catalogue_.Slot(6).PopUpDate = "2026/12/16 6:00:00";  // today: no mark
        // Saved now, so that the saved copy matches what the form is given.
        SaveCatalogue(paths_, catalogue_);
    }

    // Looks a widget up by object name. A missing widget records a failure that names it, but the
    // call still returns null.
    template <typename T>
    T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    TempFolder tmp_;
    StorePaths paths_;
    SiteCatalogue site_;
    Catalogue catalogue_;
    ScriptedDialogs dialogs_;
    // One local HTTP server per test. Each test sets its own routes and passes url("") as the base
    // address of the site.
    LocalHttpServer server_;
};

TEST_F(FilesWindowsTest, FileManagerAtStartUpShowsTheCatalogue) {
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    // true asks for the start-up form: its button reads 学習開始 and the 終了 button is shown.
    form.prepare(catalogue_, kToday, true);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" 学習ファイルの管理"));
    EXPECT_EQ(child<QPushButton>(&form, "sButton_OK")->text(), QStringLiteral("学習開始"));
    EXPECT_TRUE(child<QPushButton>(&form, "sButton_fin")->isVisible());
    EXPECT_TRUE(child<QCheckBox>(&form, "sCheckBox6")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&form, "sCheckBox27")->isEnabled());   // DT published, not installed
    EXPECT_FALSE(child<QCheckBox>(&form, "sCheckBox9")->isEnabled());   // FT not published
    EXPECT_EQ(child<QToolButton>(&form, "sSpeedButton6")->text(), QStringLiteral("英単語 3000"));
    EXPECT_EQ(child<QToolButton>(&form, "sSpeedButton32")->text(), QStringLiteral("ユーザー 1"));
    // The NW mark shows only for slot 8, whose pop-up date is after kToday; slot 6's date equals
    // kToday, so its mark stays hidden.
    EXPECT_TRUE(child<QLabel>(&form, "sLabel_nw8")->isVisibleTo(&form));
    EXPECT_FALSE(child<QLabel>(&form, "sLabel_nw6")->isVisibleTo(&form));
    // Shows the Order "3" set in SetUp.
    EXPECT_EQ(child<QSpinBox>(&form, "sSpinEdit6")->value(), 3);
    // Until the status window and the user word files are part of the
    // program, their buttons are visibly off rather than doing nothing.
    EXPECT_FALSE(child<QToolButton>(&form, "sSpeedButton6")->isEnabled());  // installed: statistics exist
    EXPECT_TRUE(child<QToolButton>(&form, "sSpeedButton27")->isEnabled());  // never installed: says so
    EXPECT_FALSE(child<QToolButton>(&form, "sSpeedButton32_edit")->isEnabled());
    Screenshot(&form, "file_manager_startup");

    // DT was never installed, so its button reports kNotStudiedMessage instead of opening
    // anything.
    child<QToolButton>(&form, "sSpeedButton27")->click();
    EXPECT_EQ(dialogs_.shown.back(), kNotStudiedMessage);

    // Escape does nothing while the program starts; "学習開始" closes quietly.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    EXPECT_TRUE(form.isVisible());
    child<QPushButton>(&form, "sButton_OK")->click();
    EXPECT_FALSE(form.isVisible());
    // Closing with 学習開始 does not count as a request to end the program.
    EXPECT_FALSE(form.quitRequested());

    // Later openings, from the menu: "ＯＫ", no "終了"; Escape closes and tells
    // the learner that changes wait for the next start.
    form.prepare(catalogue_, kToday, false);
    form.show();
    EXPECT_EQ(child<QPushButton>(&form, "sButton_OK")->text(), QStringLiteral("ＯＫ"));
    EXPECT_FALSE(child<QPushButton>(&form, "sButton_fin")->isVisible());
    // Unchecking IT is allowed here because TT is still checked.
    child<QCheckBox>(&form, "sCheckBox8")->click();  // IT off
    Screenshot(&form, "file_manager_menu");
    dialogs_.shown.clear();
    QApplication::sendEvent(&form, &esc);
    EXPECT_FALSE(form.isVisible());
    // Escape shows exactly one message and saves the change; the catalogue reloaded below shows IT
    // as OFF.
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{kSettingsNextStartMessage});
    Catalogue saved;
    LoadCatalogue(paths_, site_, saved);
    EXPECT_EQ(saved.Slot(8).OnOff, "OFF");
}

TEST_F(FilesWindowsTest, FinishAtStartUpAsksTheProgramToEnd) {
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    form.prepare(catalogue_, kToday, true);
    form.show();
    // The 終了 button exists only at start-up. Clicking it is the one way the form reports
    // quitRequested.
    child<QPushButton>(&form, "sButton_fin")->click();
    EXPECT_TRUE(form.quitRequested());
}

// IT is switched off before the form is prepared, which leaves TT as the only checked row.
// Clicking TT must leave it checked, both in the box and in the catalogue the form was given.
TEST_F(FilesWindowsTest, TheOnlyCheckedFileStaysChecked) {
    catalogue_.Slot(8).OnOff = "OFF";
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    form.prepare(catalogue_, kToday, false);
    form.show();
    QCheckBox* tt = child<QCheckBox>(&form, "sCheckBox6");
    tt->click();
    EXPECT_TRUE(tt->isChecked());
    EXPECT_EQ(catalogue_.Slot(6).OnOff, "ON");
}

TEST_F(FilesWindowsTest, OrderArrowsSwapNeighbours) {
    catalogue_.Slot(3).Order = "6";  // slots 3 and 4 gave their numbers to 6 and 9
    catalogue_.Slot(4).Order = "9";
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    form.prepare(catalogue_, kToday, false);
    form.show();
    // Slot 9 holds 4 although its row is greyed: the swap still works on numbers.
    QSpinBox* tt = child<QSpinBox>(&form, "sSpinEdit6");
    // TT goes from 3 to 4. Slot 9, which held 4, takes 3 in its place, so the two slots never
    // share a number.
    tt->stepUp();
    EXPECT_EQ(tt->value(), 4);
    EXPECT_EQ(child<QSpinBox>(&form, "sSpinEdit9")->value(), 3);
    EXPECT_EQ(catalogue_.Slot(6).Order, "4");
    EXPECT_EQ(catalogue_.Slot(9).Order, "3");
    EXPECT_EQ(tt->focusPolicy(), Qt::NoFocus);  // numbers change by the arrows only
    // changed() reports the edit to whoever opened the form.
    EXPECT_TRUE(form.changed());
}

TEST_F(FilesWindowsTest, CheckingAnUninstalledFileDownloadsIt) {
    // A Held route sends half the body and then waits for server_.release(). That gives the test
    // time to look at the form in the middle of a download.
    server_.route("/Programs/DT_enc.dat", Answer::Held, "DT version 5, fresh from the site");
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    form.prepare(catalogue_, kToday, false);
    form.show();
    QCheckBox* dt = child<QCheckBox>(&form, "sCheckBox27");
    // Half the file is there: the notice shows and no other row can change.
    bool noticeShown = false, rowsWaited = false;
    // Polls every 5 ms while dt->click() runs its own event loop for the download. Once the GET
    // has arrived, it samples the notice and the locked rows, then lets the rest of the body
    // through.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (server_.requests("GET /Programs/DT_enc.dat") == 0 || noticeShown) return;
        noticeShown = child<QLabel>(&form, "sLabel1")->isVisible();
        rowsWaited = !child<QCheckBox>(&form, "sCheckBox32")->isEnabled() &&
                     !child<QSpinBox>(&form, "sSpinEdit6")->isEnabled() &&
                     !child<QPushButton>(&form, "sButton_OK")->isEnabled();
        server_.release();
    });
    watch.start(5);
    // Returns only after the download has ended, so the file and the catalogue can be checked
    // straight away.
    dt->click();
    watch.stop();
    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(rowsWaited);
    EXPECT_TRUE(child<QCheckBox>(&form, "sCheckBox32")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&form, "sButton_OK")->isEnabled());
    EXPECT_TRUE(dt->isChecked());
    EXPECT_EQ(Bytes(tmp_ / "program/resource/DT_enc.dat"), "DT version 5, fresh from the site");
    EXPECT_EQ(catalogue_.Slot(27).OnOff, "ON");
    // No partial file named uncompleted.dat is left in the data folder after a download that
    // succeeded.
    EXPECT_FALSE(fs::exists(tmp_ / "data/uncompleted.dat"));
    EXPECT_FALSE(child<QLabel>(&form, "sLabel1")->isVisible());
    // A download that succeeds shows no message at all.
    EXPECT_TRUE(dialogs_.shown.empty());
    Catalogue saved;
    LoadCatalogue(paths_, site_, saved);
    EXPECT_EQ(saved.Slot(27).OnOff, "ON");
}

TEST_F(FilesWindowsTest, AFailedDownloadUnchecksTheBox) {
    // Each failure kind comes with the exact messages it must produce. A missing file gives one
    // error; a body cut short gives the transfer error first and then the download error.
    struct Row {
        Answer answer;
        std::vector<std::string> shown;
    } rows[] = {
        {Answer::Missing, {std::string("error:") + kDownloadFailedMessage}},
        {Answer::CutBody,
         {std::string("error:") + net::kTransferProblemMessage, std::string("error:") + kDownloadFailedMessage}},
    };
    for (const Row& row : rows) {
        dialogs_.shown.clear();
        server_.route("/Programs/DT_enc.dat", row.answer, "DT version 5");
        // Each row uses a fresh form over the same fixture catalogue. Because the first failure
        // left DT as OFF, the second row starts from the same state.
        TFileManagerForm form(dialogs_, paths_, server_.url(""));
        form.prepare(catalogue_, kToday, false);
        form.show();
        QCheckBox* dt = child<QCheckBox>(&form, "sCheckBox27");
        dt->click();
        EXPECT_FALSE(dt->isChecked());
        // The form edits the catalogue it was given, so the fixture's copy shows the result.
        EXPECT_EQ(catalogue_.Slot(27).OnOff, "OFF");
        EXPECT_EQ(dialogs_.shown, row.shown);
        // Neither the file nor a partial copy is left in the resource folder or the data folder.
        EXPECT_FALSE(fs::exists(tmp_ / "program/resource/DT_enc.dat"));
        EXPECT_FALSE(fs::exists(tmp_ / "program/resource/uncompleted.dat"));
        EXPECT_FALSE(fs::exists(tmp_ / "data/uncompleted.dat"));
        EXPECT_TRUE(child<QCheckBox>(&form, "sCheckBox6")->isEnabled());
    }
}

TEST_F(FilesWindowsTest, RenamingAUserFileRewritesTheTitles) {
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    FileManagerHooks hooks;
    // Takes the place of the prompt for a new title. The check inside it confirms that slot 33
    // offers its current title.
    hooks.askTitle = [](const std::string& current) -> std::optional<std::string> {
        EXPECT_EQ(current, "ユーザー 2");
        return std::string("旅行の英語");
    };
    form.setHooks(hooks);
    form.prepare(catalogue_, kToday, false);
    form.show();
    child<QToolButton>(&form, "sSpeedButton33_name")->click();
    EXPECT_EQ(child<QToolButton>(&form, "sSpeedButton33")->text(), QStringLiteral("旅行の英語"));
    EXPECT_EQ(catalogue_.Slot(33).Title, "旅行の英語");
    const std::string titles = Bytes(tmp_ / "data/word_user/Title.dat");
    // Compares only the text before the third title: the lines end in CRLF, and slot 33's title is
    // the second line.
    EXPECT_EQ(titles.substr(0, titles.find("ユーザー 3")), "ユーザー 1\r\n旅行の英語\r\n");
}

TEST_F(FilesWindowsTest, UserFilesNeedTheSpreadsheetProgram) {
    TFileManagerForm form(dialogs_, paths_, server_.url(""));
    FileManagerHooks hooks;
    // Reports that no spreadsheet program is present. A user file then cannot be checked, and its
    // statistics button shows a message instead.
    hooks.spreadsheetInstalled = [] { return false; };
    form.setHooks(hooks);
    form.prepare(catalogue_, kToday, false);
    form.show();
    QCheckBox* u1 = child<QCheckBox>(&form, "sCheckBox32");
    u1->click();
    EXPECT_FALSE(u1->isChecked());
    EXPECT_EQ(catalogue_.Slot(32).OnOff, "OFF");
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{kSpreadsheetNeededToStudyOn});
    child<QToolButton>(&form, "sSpeedButton32")->click();
    EXPECT_EQ(dialogs_.shown.back(), kSpreadsheetNeededForStatistics);
}

TEST_F(FilesWindowsTest, VersionWindowUpdatesAFileWithItsGauge) {
    // 40 KiB in all. The gauge counts kilobytes, so the half held back by the server shows as 20.
    const std::string revised(40 * 1024, 'n');
    // The site lists TT at version 6 against the installed 5, so the check updates TT.
    server_.route("/Programs/FileInfo_SITE.dat", Answer::File, SiteText(801, 6, 5, 201));
    server_.route("/Programs/TT_enc.dat", Answer::Held, revised);
    TVersionUpForm form(dialogs_, paths_, server_.url(""));
    form.setCatalogue(&catalogue_, &site_);
    form.prepare();
    form.show();
    EXPECT_EQ(child<QLabel>(&form, "sLabel_status")->text(), QString::fromUtf8(kCheckingText));

    // Half the file has arrived: the window still paints, gauge in kilobytes.
    QProgressBar* gauge = child<QProgressBar>(&form, "sGauge1");
    int midValue = -1;
    QString midText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Samples once, at the first tick that shows the gauge visible with at least 20. The test
        // then expects exactly 20, which proves the gauge moves while the body is held.
        if (midValue < 0 && gauge->isVisible() && gauge->value() >= 20) {
            midValue = gauge->value();
            midText = child<QLabel>(&form, "sLabel_status")->text();
            Screenshot(&form, "version_check_during_update");
            server_.release();
        }
    });
    watch.start(5);
    // Runs the whole check; the timer fires inside it.
    form.runCheck();
    watch.stop();
    EXPECT_EQ(midValue, 20);
    EXPECT_EQ(midText, QString::fromUtf8(kUpdatingFileText));
    EXPECT_EQ(child<QLabel>(&form, "sLabel_status")->text(),
              QString::fromStdString(FileUpdatedText("英単語 3000")));
    EXPECT_TRUE(child<QLabel>(&form, "sLabel_reset")->isVisible());
    EXPECT_TRUE(child<QPushButton>(&form, "sButton1")->isVisible());
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_EQ(Bytes(tmp_ / "program/resource/TT_enc.dat"), revised);
    // The catalogue takes the version listed on the site.
    EXPECT_EQ(catalogue_.Slot(6).Version, 6);
    Screenshot(&form, "version_check_done");
    child<QPushButton>(&form, "sButton1")->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FilesWindowsTest, VersionWindowSavesTheNewerReleaseWhereChosen) {
    // Release 802 is above the installed 801, so the window asks before it fetches the new
    // archive. An empty answer queue means yes.
    server_.route("/Programs/FileInfo_SITE.dat", Answer::File, SiteText(802, 5, 5, 201));
    server_.route("/Programs/Veltara_i.tar.gz", Answer::File, std::string(3000, 'r'));
    TVersionUpForm form(dialogs_, paths_, server_.url(""));
    form.setCatalogue(&catalogue_, &site_);
    const fs::path chosen = tmp_ / "Desktop/veltara-new.tar.gz";
    fs::create_directories(chosen.parent_path());
    fs::path suggested;
    // Gets the suggested path, which ends in the archive's file name, and returns the place to
    // save to.
    form.setSaveChooser([&](const fs::path& s) -> std::optional<fs::path> {
        suggested = s;
        return chosen;
    });
    form.prepare();
    form.show();
    form.runCheck();
    EXPECT_EQ(suggested.filename(), "Veltara_i.tar.gz");
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{std::string("?") + kNewReleaseQuestion});
    EXPECT_EQ(Bytes(chosen), std::string(3000, 'r'));
    EXPECT_EQ(child<QLabel>(&form, "sLabel_status")->text(), QString::fromStdString(ReleaseSavedText(chosen)));

    // Declined: nothing is fetched.
    dialogs_.answers = {false};
    form.prepare();
    form.runCheck();
    EXPECT_EQ(child<QLabel>(&form, "sLabel_status")->text(), QString::fromUtf8(kReleaseDeclinedText));
    EXPECT_EQ(server_.requests("GET /Programs/Veltara_i.tar.gz"), 1);
}

TEST_F(FilesWindowsTest, VersionWindowWithoutAServer) {
    std::string url;
    {
        LocalHttpServer gone;
        url = gone.url("");
    }
    // The catalogue file as saved by SetUp; a check without a connection must leave it byte for
    // byte the same.
    const std::string before = Bytes(tmp_ / "data/FileInfo/FileInfo_PC.dat");
    TVersionUpForm form(dialogs_, paths_, url);
    form.setCatalogue(&catalogue_, &site_);
    form.prepare();
    form.show();
    // Rejecting before the check has run leaves the window open.
    form.reject();  // Escape waits for the check
    EXPECT_TRUE(form.isVisible());
    form.runCheck();
    EXPECT_EQ(child<QLabel>(&form, "sLabel_status")->text(), QString::fromUtf8(kNoConnectionText));
    EXPECT_EQ(Bytes(tmp_ / "data/FileInfo/FileInfo_PC.dat"), before);
    // A missing connection shows in the status label only, not in a dialog.
    EXPECT_TRUE(dialogs_.shown.empty());
}

// Export copies the data folder into the chosen folder, after saveCurrent has run once. Import
// replaces the data folder from the chosen one, keeps the old one under a backup name built from
// hooks.now, then asks for a restart and closes.
TEST_F(FilesWindowsTest, RecordFilesWindowExportsAndImports) {
    WriteBytes(tmp_ / "data/record/Record_TT.dat", "TT records");
    TUserFilesForm form(dialogs_, tmp_ / "data");
    RecordTransferHooks hooks;
    fs::path chosen = tmp_ / "usb";
    fs::create_directories(chosen);
    int saved = 0;
    hooks.chooseFolder = [&](const std::string&) -> std::optional<fs::path> { return chosen; };
    hooks.saveCurrent = [&] { ++saved; };
    // The fixed time names the backup folder: 9:30:00 gives the suffix "093000" after the date.
    hooks.now = DateTime{{2026, 12, 16}, 9, 30, 0};
    form.setHooks(hooks);
    form.prepare();
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" 記録ファイルの管理"));
    EXPECT_EQ(child<QLineEdit>(&form, "sEdit_path")->text().toStdString(), (tmp_ / "data").string());
    Screenshot(&form, "record_files");

    child<QPushButton>(&form, "sButton_export")->click();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Bytes(tmp_ / "usb/data/record/Record_TT.dat"), "TT records");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.restartRequested());

    WriteBytes(tmp_ / "data/record/Record_TT.dat", "TT records, changed since");
    // The import source is the data folder made by the export above.
    chosen = tmp_ / "usb/data";
    child<QPushButton>(&form, "sButton_import")->click();
    EXPECT_TRUE(form.restartRequested());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Bytes(tmp_ / "data/record/Record_TT.dat"), "TT records");
    // What was there before the import is kept under the timestamped backup name.
    EXPECT_EQ(Bytes(tmp_ / "data.backup-20261216-093000/record/Record_TT.dat"), "TT records, changed since");
    EXPECT_EQ(dialogs_.shown.back(), kRestartMessage);
}

// Yesterday's data back in two clicks: the button, then OK on the offered day.
TEST_F(FilesWindowsTest, RecordFilesWindowRestoresADailyBackup) {
    // Two daily backups hold different contents, and a third change comes after both. Restoring
    // must bring back the earlier day's records and keep the latest change under the timestamped
    // backup name.
    WriteBytes(tmp_ / "data/record/Record_TT.dat", "TT records of yesterday");
    // ASSERT, because every later step depends on both backups existing.
    ASSERT_EQ(MakeDailyBackup(tmp_ / "data", Date{2026, 12, 15}), BackupOutcome::Made);
    WriteBytes(tmp_ / "data/record/Record_TT.dat", "TT records of today");
    ASSERT_EQ(MakeDailyBackup(tmp_ / "data", Date{2026, 12, 16}), BackupOutcome::Made);
    WriteBytes(tmp_ / "data/record/Record_TT.dat", "TT records, a slip since");
    TUserFilesForm form(dialogs_, tmp_ / "data");
    RecordTransferHooks hooks;
    hooks.now = DateTime{{2026, 12, 16}, 9, 30, 0};
    form.setHooks(hooks);
    std::vector<std::string> offered;
    // Starts empty, which the form takes as a cancelled choice; set to a day before the second
    // click.
    std::optional<std::string> answer;  // cancelled first
    form.setDayChooser([&](const std::vector<std::string>& days) {
        offered = days;
        return answer;
    });
    form.prepare();
    form.show();
    Screenshot(&form, "record_files_restore");
    auto* restore = child<QPushButton>(&form, "sButton_restore");
    EXPECT_EQ(restore->text(), QStringLiteral("バックアップから復元…"));

    restore->click();
    // Days are offered newest first.
    EXPECT_EQ(offered, (std::vector<std::string>{"2026-12-16", "2026-12-15"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.restartRequested());
    EXPECT_EQ(Bytes(tmp_ / "data/record/Record_TT.dat"), "TT records, a slip since");

    answer = "2026-12-15";
    restore->click();
    EXPECT_TRUE(form.restartRequested());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Bytes(tmp_ / "data/record/Record_TT.dat"), "TT records of yesterday");
    EXPECT_EQ(Bytes(tmp_ / "data.backup-20261216-093000/record/Record_TT.dat"), "TT records, a slip since");
    EXPECT_EQ(dialogs_.shown.back(), kRestartMessage);
}

// The file button of a studied file opens the status window for that file,
// read on its own; looking at it writes nothing.
struct SilentSound : SoundOutput {
    // Plays nothing, so the status window can be driven without audio.
    void playSound(const std::string&) override {}
};

// Always gives the same moment and no elapsed time, so day counts in the status window do not
// change from run to run.
struct FixedClock : Clock {
    DateTime at{{2026, 12, 16}, 20, 0, 0};
    DateTime now() const override { return at; }
    int64_t elapsedMs() const override { return 0; }
};

// Maps the full path of every regular file under the folder, at any depth, to its contents, so
// that two whole trees can be compared.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files[e.path().string()] = Bytes(e.path());
    }
    return files;
}

// Installs TT and IT with six words each, settings and records, then opens the file manager
// through FilesWindows and clicks TT's file button. The test checks that the status window shows
// TT's own numbers, that the level list gets TT's table, and that no settings or record file
// changes.
TEST(FileStatisticsWindow, FileButtonShowsThatFilesLinesAndWritesNothing) {
    app();
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "program"), tmp / "data"};
    SeededRandom random(5);
    const Date today{2026, 12, 16};
    const int tt = CodeToSlot("TT");
    const int it = CodeToSlot("IT");

    // Two installed files; TT was studied seven times, IT (the file the
    // study loop would have open) only once.
    Catalogue catalogue;
    catalogue.ReleaseNumber = 801;
    for (int s = 1; s <= kCatalogueSlots; ++s) catalogue.Slot(s).Code = SlotToCode(s);
    // Each tuple holds the slot, the code, the study runs and the norm, so the two files differ
    // where the status lines can tell them apart.
    for (auto [slot, code, runs, norm] : {std::tuple{tt, "TT", 7, 120}, std::tuple{it, "IT", 1, 60}}) {
        // A header line, then six numbered tab-separated word lines ending in CRLF, encoded before
        // they are written.
        std::string plain = "x5\r\n";
        for (int n = 1; n <= 6; ++n) plain += std::to_string(n) + "\tword" + std::to_string(n) + "\tmeaning\r\n";
        WriteBytes(tmp / "program/resource" / (std::string(code) + "_enc.dat"), EncodeText(plain).value());
        catalogue.Slot(slot).Version = 5;
        catalogue.Slot(slot).OnOff = "ON";
        catalogue.Slot(slot).Title = code;
        SettingsContext sc;
        sc.code = code;
        sc.releaseNumber = 801;
        sc.today = today;
        sc.random = &random;
        TUD tud;
        DefaultSettings(tud, sc, true);
        WordTable table;
        // LoadLearningFile gets a copy, so whatever it does to a catalogue stays out of the one
        // saved below.
        Catalogue scratch = catalogue;
        LearningFileContext lc{&paths, &scratch, &tud, &sc, nullptr, &random, {}};
        LoadLearningFile(CurrentFile{code, slot}, table, lc);
        tud.StartDate = "2026/12/01";
        tud.StudyRuns = runs;
        tud.CorrectRate = 81;
        tud.TotalAnswered = 420;
        tud.NormAchieveRate = 64;
        tud.Norm = norm;
        // Entry 2 is the only one at level 12, so the level list opened for 12 must count 1.
        table[1].Level = 3;
        table[2].Level = 12;
        SaveSettings(paths.Data, tud, sc);
        SaveRecords(RecordContext{&paths, code, &tud, &sc, nullptr, &random}, table);
    }
    SaveCatalogue(paths, catalogue);
    // The file manager saves the catalogue as it closes; the settings and
    // records are what the statistics must leave alone.
    const auto before = FilesUnder(paths.Data / "record");
    const auto settingsBefore = FilesUnder(paths.Data / "setting");

    ScriptedDialogs dialogs;
    FixedClock clock;
    SilentSound sound;
    AppServices services;
    services.dialogs = &dialogs;
    services.sound = &sound;
    services.clock = &clock;
    services.random = &random;
    QWidget studyWindow;
    studyWindow.resize(800, 600);
    TStatusForm status(services, &studyWindow);
    FilesWindows files(services, paths, &studyWindow);
    int levelListOpened = -1;
    std::string levelListCode;
    // The form's button is wired to the status window. The callbacks give it the study window's
    // frame to place itself by, and record the count at the chosen level and the code of the table
    // it was given.
    ConnectFileStatistics(files, services, paths,
                          {&status, [&] { return studyWindow.frameGeometry(); },
                           [&](const WordTable& t, const std::string& code, int level) {
                               levelListOpened = LevelCountsOfTable(t)[size_t(level)];
                               levelListCode = code;
                           }});

    std::map<std::string, QString> lines;
    bool statusShown = false;
    // Runs once openFileManager has started its loop. The inner timer is queued before
    // button->click(), so it runs inside the status window's own loop. After the status window
    // closes, OK closes the manager and openFileManager returns.
    QTimer::singleShot(0, [&] {
        TFileManagerForm* manager = files.fileManager();
        QToolButton* button = manager->findChild<QToolButton*>(QStringLiteral("sSpeedButton%1").arg(tt));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        QTimer::singleShot(0, [&] {
            statusShown = status.isVisible();
            for (const char* name : {"sLabel_title", "sLabel_line1", "sLabel_line2", "sLabel_line4", "sLabel_line6"}) {
                if (auto* l = status.findChild<QLabel*>(QLatin1String(name))) lines[name] = l->text();
            }
            EXPECT_FALSE(status.findChild<QWidget*>(QStringLiteral("sCheckBox_everytime"))->isVisible());
            // Asks for the list of level 12, which reaches the level-list callback above.
            status.sSB_Click(12);
            const QByteArray dir = qgetenv("VELTARA_SCREENSHOT_DIR");
            if (!dir.isEmpty()) status.grab().save(QString::fromUtf8(dir) + QStringLiteral("/file_manager_statistics.png"));
            // Closing here lets button->click() return, so the OK click after it can run.
            status.sButton_closeClick();
        });
        button->click();
        manager->findChild<QPushButton*>(QStringLiteral("sButton_OK"))->click();
    });
    files.openFileManager(catalogue, false);

    EXPECT_TRUE(statusShown);
    EXPECT_EQ(lines["sLabel_line1"], QStringLiteral("・学習開始日からの経過日数：　15　日"));  // 16 days, minus 1 from here
    EXPECT_EQ(lines["sLabel_line2"], QStringLiteral("・学習回数（起動回数）：　7　回"));      // TT's runs, not IT's
    EXPECT_EQ(lines["sLabel_line4"], QStringLiteral("・正解率（トータル）：　81　％"));
    EXPECT_EQ(lines["sLabel_line6"], QStringLiteral("・1 日のノルマ：　120　問"));
    EXPECT_EQ(levelListOpened, 1);
    EXPECT_EQ(levelListCode, "TT");
    // On failure, the first message shown is printed.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    // The settings and records on disk are byte for byte as they were.
    EXPECT_EQ(FilesUnder(paths.Data / "record"), before);
    EXPECT_EQ(FilesUnder(paths.Data / "setting"), settingsBefore);
    // Two files, so the comparisons above were not between two empty maps.
    EXPECT_EQ(before.size(), 2u);
}

}  // namespace
