// The file manager's file button opens the status window for the chosen
// file, read on its own, and looking at it writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <map>

#include "../../core/core_test_util.h"
#include "files/FileStatistics.h"
#include "files/FilesWindows.h"
#include "files/file_statistics.h"
#include "platform/random.h"
#include "progress/StatusForm.h"
#include "store/file_codes.h"
#include "store/learning_file.h"
#include "store/records.h"
#include "store/text_codec.h"

using namespace veltara;
using namespace veltara::app;
using veltara::testing::Bytes;
using veltara::testing::TempFolder;
using veltara::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Works like TestApplication, but also sets a CJK font. Because a later call finds the existing
// application and returns early, the font is set only by the first call, the one that creates the
// application.
QApplication& app() {
    static int argc = 1;
    static char name[] = "file_statistics_window_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static QApplication* a = new QApplication(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    return *a;
}

// Errors are marked "error:" and confirmations "?", and every confirmation is answered true. The
// test expects none of them.
struct Messages : Dialogs {
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back("error:" + t); }
    bool confirm(const std::string& t) override {
        shown.push_back("?" + t);
        return true;
    }
};

struct SilentSound : SoundOutput {
    void playSound(const std::string&) override {}
};

struct FixedClock : Clock {
    DateTime at{{2026, 12, 16}, 20, 0, 0};
    DateTime now() const override { return at; }
    int64_t elapsedMs() const override { return 0; }
};

// Maps each regular file under the folder, searched recursively, to its full contents. Comparing
// two such maps therefore catches a changed, added or removed file.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files[e.path().string()] = Bytes(e.path());
    }
    return files;
}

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
    // Every catalogue slot gets its own code, and the release number matches sc.releaseNumber
    // below.
    for (int s = 1; s <= kCatalogueSlots; ++s) catalogue.Slot(s).Code = SlotToCode(s);
    // For each file: an encoded word file with six numbered words, default settings, a load
    // against a scratch copy of the catalogue, then statistics and levels written to disk.
    for (auto [slot, code, runs, norm] : {std::tuple{tt, "TT", 7, 120}, std::tuple{it, "IT", 1, 60}}) {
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
        Catalogue scratch = catalogue;
        LearningFileContext lc{&paths, &scratch, &tud, &sc, nullptr, &random, {}};
        // The scratch copy takes any change the load makes, so the catalogue saved below is the
        // one built here.
        LoadLearningFile(CurrentFile{code, slot}, table, lc);
        tud.StartDate = "2026/12/01";
        tud.StudyRuns = runs;
        tud.CorrectRate = 81;
        tud.TotalAnswered = 420;
        tud.NormAchieveRate = 64;
        tud.Norm = norm;
        table[1].Level = 3;
        // Word 1 at level 3 and word 2 at level 12, so level 12 holds exactly one word;
        // sSB_Click(12) later relies on this.
        table[2].Level = 12;
        SaveSettings(paths.Data, tud, sc);
        SaveRecords(RecordContext{&paths, code, &tud, &sc, nullptr, &random}, table);
    }
    SaveCatalogue(paths, catalogue);
    // The file manager saves the catalogue as it closes; the settings and
    // records are what the statistics must leave alone.
    const auto before = FilesUnder(paths.Data / "record");
    const auto settingsBefore = FilesUnder(paths.Data / "setting");

    Messages dialogs;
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
    // -1 means the level list was never opened.
    int levelListOpened = -1;
    std::string levelListCode;
    ConnectFileStatistics(files, services, paths,
                          {&status, [&] { return studyWindow.frameGeometry(); },
                           [&](const WordTable& t, const std::string& code, int level) {
                               levelListOpened = LevelCountsOfTable(t)[size_t(level)];
                               levelListCode = code;
                           }});

    std::map<std::string, QString> lines;
    bool statusShown = false;
    // Runs once openFileManager's event loop is turning. The inner timer is queued before the
    // click, reads the status window's lines, opens level 12's list and closes the window.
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
            status.sSB_Click(12);
            const QByteArray dir = qgetenv("VELTARA_SCREENSHOT_DIR");
            if (!dir.isEmpty()) status.grab().save(QString::fromUtf8(dir) + QStringLiteral("/file_manager_statistics.png"));
            status.sButton_closeClick();
        });
        button->click();
        // OK closes the file manager, so openFileManager returns and the checks below run.
        manager->findChild<QPushButton*>(QStringLiteral("sButton_OK"))->click();
    });
    files.openFileManager(catalogue, false);

    EXPECT_TRUE(statusShown);
    EXPECT_EQ(lines["sLabel_line1"], QStringLiteral("・学習開始日からの経過日数：　15　日"));  // 16 days, minus 1 from here
    EXPECT_EQ(lines["sLabel_line2"], QStringLiteral("・学習回数（起動回数）：　7　回"));      // TT's runs, not IT's
    EXPECT_EQ(lines["sLabel_line4"], QStringLiteral("・正解率（トータル）：　81　％"));
    EXPECT_EQ(lines["sLabel_line6"], QStringLiteral("・1 日のノルマ：　120　問"));
    // The level-12 count of TT's table, traced from the two levels set above.
    EXPECT_EQ(levelListOpened, 1);
    EXPECT_EQ(levelListCode, "TT");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    // The settings and records on disk are byte for byte as they were.
    EXPECT_EQ(FilesUnder(paths.Data / "record"), before);
    EXPECT_EQ(FilesUnder(paths.Data / "setting"), settingsBefore);
    // One record file for each of the two installed files.
    EXPECT_EQ(before.size(), 2u);
}

}  // namespace
