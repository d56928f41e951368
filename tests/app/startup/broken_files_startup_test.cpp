// The trainer's start-up over a data folder with one damaged file per row:
// the program entry (guard, folders), the study window and its session open
// the first learning file, offscreen, with message boxes answered by a
// script. Each row states what must happen: the program starts and keeps the
// data, or it says so and starts that file over with a copy kept, or it ends
// with a clear (Japanese) error. Nothing may crash or hang; every row runs to
// its end without waiting on anything.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/AppServices.h"
#include "app/platform/ProgramEntry.h"
#include "app/platform/SingleInstance.h"
#include "app/platform/VeltaraApplication.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/folders.h"
#include "core/store/records.h"
#include "core/store/settings.h"
#include "core/store/text_codec.h"
#include "app/study/MainForm.h"
#include "core/study/study_session.h"
#include "core/util/text_file.h"

using namespace veltara;
using namespace veltara::app;
namespace fs = std::filesystem;

namespace {

// Returns the single application, created on the first call. The offscreen platform is chosen only
// when QT_QPA_PLATFORM is unset, so a caller can still pick another one.
VeltaraApplication& app() {
    static int argc = 1;
    static char name[] = "broken_files_startup_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: pictures and fonts cached in statics must not outlive it.
    static auto* a = new VeltaraApplication(argc, argv);
    return *a;
}

// Stands in for the message boxes. Each text is recorded in the order shown, and every
// confirmation is answered yes.
struct ScriptedDialogs : Dialogs {
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back(t); }
    bool confirm(const std::string& t) override {
        shown.push_back(t);
        return true;  // the offered reset is taken
    }
};

// Time stands still at one fixed moment. elapsedMs is const but advances 13 ms per call through
// the mutable counter (13, 26, 39, ...), so elapsed time moves forward without any waiting.
struct FixedClock : Clock {
    DateTime at{{2026, 12, 16}, 10, 0, 0};
    mutable int64_t ms = 0;
    DateTime now() const override { return at; }
    int64_t elapsedMs() const override { return ms += 13; }
};

struct NoSound : SoundOutput {
    void playSound(const std::string&) override {}
};

void write(const fs::path& file, const std::string& bytes) {
    // Creates any missing parent folders, then replaces the file's contents with the given bytes.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True when the same folder holds an entry whose name starts with the file's name followed by
// ".broken-", for example "Record_TT.dat.broken-" plus anything. rfind(..., 0) == 0 is a prefix
// test. The error_code makes a missing folder yield false instead of throwing.
bool hasBrokenCopy(const fs::path& file) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(file.parent_path(), ec))
        if (e.path().filename().string().rfind(file.filename().string() + ".broken-", 0) == 0) return true;
    return false;
}

enum class Outcome {
    StartsKeepingData,  // no message; the first file waits for its first key; the records are as they were
    ResetWithCopy,      // a message, the file started over, its old form kept beside it; the study starts
    ClearError,         // the program ends with a Japanese message naming the file
};

// One damaged file. damage receives the resolved full path and runs after the folders are rebuilt
// and before the start.
struct Row {
    const char* what;
    const char* file;  // relative to the data folder ("program:" prefix: the program folder)
    std::function<void(const fs::path& file)> damage;
    Outcome outcome;
};

// Eight words. Their count matches the word totals of 8 written for TT into the site catalogue.
const char* const kWords[] = {"lion", "zebra", "camel", "otter", "raven", "eagle", "horse", "tiger"};

class BrokenFilesStartupTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary root. The data folder lies inside the program folder, and
    // the runtime folder holds the lock file and the overlay folder.
    void SetUp() override {
        app();
        ASSERT_TRUE(root_.isValid());
        runtime_ = fs::path(root_.path().toStdString()) / "runtime";
        program_ = fs::path(root_.path().toStdString()) / "program";
        data_ = program_ / "user";
        fs::create_directories(runtime_);
    }

    // A program folder and a data folder that have studied TT once: every
    // file the start reads exists and is sound.
    void makeFolders() {
        // Removing the program folder also removes the data folder inside it, so every row starts
        // from nothing.
        fs::remove_all(program_);
        // The learning file is "#201" followed by one line per word: number, word, two empty
        // fields, then a meaning. It is stored encoded.
        std::string plain = "#201\r\n";
        for (size_t i = 0; i < std::size(kWords); ++i)
            plain += std::to_string(i + 1) + "\t" + kWords[i] + "\t\t\t意味" + std::to_string(i + 1) + "\r\n";
        write(program_ / "resource" / "TT_enc.dat", *EncodeText(plain));
        write(program_ / kDefaultOnFile, "TT\r\n");
        write(program_ / "UserDirectory.dat", FolderText(data_) + "\r\n");
        // The site catalogue has one block per maker slot. Only TT gets version 201 and totals of
        // 8, and every other slot gets 0. The same text goes both to the program folder and to the
        // data folder.
        std::string site = "Veltara\r\n801\r\n";
        for (int slot = 1; slot <= kMakerSlots; ++slot) {
            const std::string code = SlotToCode(slot);
            const bool tt = code == "TT";
            for (const std::string& l : {std::string("--------"), std::string("Code"), code, std::string("Version"),
                                         std::string(tt ? "201" : "0"), std::string("Title"), code, std::string("k1"),
                                         std::string("v1"), std::string("k2"), std::string("v2"),
                                         std::string("TangoTotal"), std::string(tt ? "8" : "0"),
                                         std::string("DBTangoTotal"), std::string(tt ? "8" : "0")})
                site += l + "\r\n";
        }
        site += "--------\r\nENG_Quote_enc\r\n201\r\nEtymology_enc\r\n201\r\n";
        write(program_ / kBundledSiteCatalogue, site);
        write(data_ / kSiteCatalogueFile, site);

        // The catalogue is built from the site catalogue just written and then saved with
        // FileManager set to "OFF", so the start finds a regular catalogue file.
        const StorePaths paths{ProgramFolder(program_), data_};
        SiteCatalogue s;
        ReadSiteCatalogue(data_ / kSiteCatalogueFile, s);
        Catalogue c;
        LoadCatalogue(paths, s, c);
        c.FileManager = "OFF";
        SaveCatalogue(paths, c);

        // Default settings from a fixed seed, with past study figures filled in so that the
        // settings file describes earlier runs.
        SeededRandom random(5);
        SettingsContext sc;
        sc.code = "TT";
        sc.releaseNumber = 801;
        sc.today = Date{2026, 12, 16};
        sc.random = &random;
        TUD tud;
        DefaultSettings(tud, sc, true);
        tud.Norm = 5;
        tud.StudyRuns = 3;
        tud.CorrectRate = 80;
        tud.NormAchieveRate = 100;
        tud.TotalAnswered = 15;
        tud.SpeechMode = 0;
        SaveSettings(data_, tud, sc);

        // The records file begins with a UTF-8 byte order mark, the same encoding replaceLine uses
        // when it rewrites Record_ files.
        std::string records = "\xEF\xBB\xBF";
        for (size_t i = 0; i < std::size(kWords); ++i) {
            TTango t;
            t.Word = kWords[i];
            t.Stage = 1;
            t.StarX = t.StarY = 10;
            // The first word carries a level, an ask count and a history, so the records hold real
            // progress to keep.
            if (i == 0) {  // one word already learned a little
                t.Level = 2;
                t.AskedCount = 2;
                t.CountHistory = "0[1]16[2]";
                t.CountHistoryLength = 2;
                t.NextCount = 56;
            }
            records += FormatRecordLine(t) + "\r\n";
        }
        write(data_ / "record" / "Record_TT.dat", records);
    }

    struct Run {
        bool waitingForStart = false;
        std::vector<std::string> messages;  // dialogs, then the error handler's text
        bool errorReported = false;
    };

    // Starts the program once over the current folders, with every outside service replaced, and
    // collects what it showed. All services are locals, so each row starts fresh.
    Run start() {
        Run run;
        ScriptedDialogs dialogs;
        FixedClock clock;
        NoSound sound;
        SilentVoice voice;
        AbsentCharacter character;
        SeededRandom random(7);
        std::vector<std::string> handled;
        // Errors that reach the application's unhandled-error handler are collected instead of
        // being shown.
        VeltaraApplication::setUnhandledErrorHandler(
            [&](const QString& m) { handled.push_back(m.toStdString()); });
        // A window that opens modally (the file manager after a catalogue
        // reset) is closed at once rather than waited on.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        // With a 0 ms interval, the timer fires on every pass of the event loop, including loops
        // run by a modal dialog. Any modal window is therefore rejected, and nothing waits for
        // user input.
        closer.start(0);

        // Each start gets its own guard on a lock file in the runtime folder, scoped to this call.
        SingleInstance guard(QString::fromStdString((runtime_ / "Veltara.lock").string()));
        try {
            const auto folders = PrepareStart(QString::fromStdString(FolderText(program_)), runtime_ / "overlay",
                                              guard, dialogs);
            // When PrepareStart yields nothing, no study window is built. The row's outcome then
            // rests on the messages and errors collected.
            if (folders) {
                AppServices services;
                services.programFolder = QString::fromStdString(FolderText(program_));
                services.dialogs = &dialogs;
                services.sound = &sound;
                services.voice = &voice;
                services.character = &character;
                services.clock = &clock;
                services.random = &random;
                TMainForm form(services, folders->paths);
                form.setAutoTick(false);
                form.restorePosition();
                form.show();
                // After startStudy, a single processEvents lets queued work run. Then the run
                // reads whether the session waits for its first key.
                form.startStudy();
                QApplication::processEvents();
                run.waitingForStart = form.session() && form.session()->flags().waitingForStart;
            }
        } catch (const DataFileError& e) {
            // Thrown before the event loop: the program's terminate handler
            // shows the same text.
            if (!e.shown()) handled.push_back(e.message());
            run.errorReported = true;
        }
        // The timer is stopped and the handler cleared, so nothing carries over into the next row
        // or test.
        closer.stop();
        VeltaraApplication::setUnhandledErrorHandler({});
        run.messages = dialogs.shown;
        for (auto& h : handled) run.messages.push_back(h);
        // An error counts as reported either when it was caught here or when the handler received
        // any text.
        run.errorReported = run.errorReported || !handled.empty();
        return run;
    }

    QTemporaryDir root_;
    fs::path runtime_, program_, data_;
};

TEST_F(BrokenFilesStartupTest, EveryDamagedFileHasItsStatedOutcome) {
    // bytes makes a damage step that overwrites the file with exactly the given bytes. An empty
    // string leaves a 0-byte file.
    const auto bytes = [](std::string b) { return [b](const fs::path& f) { write(f, b); }; };
    // Replaces the file with a folder that is not empty, so the file can neither be read nor
    // removed by a plain remove.
    const auto folder = [](const fs::path& f) {
        fs::remove(f);
        fs::create_directories(f / "inside");
    };
    // Line and field are 1-based. For example, replaceLine(3, 10, "-5") sets the tenth
    // tab-separated field of the third line. Record_ files are written back with a byte order mark
    // and all other files without one.
    const auto replaceLine = [](int line, int field, std::string value) {
        return [=](const fs::path& f) {
            auto lines = ReadRecordFileLines(f);
            auto fields = SplitFields(lines[static_cast<size_t>(line - 1)]);
            std::vector<std::string> parts(fields.begin(), fields.end());
            parts[static_cast<size_t>(field - 1)] = value;
            std::string joined;
            for (size_t i = 0; i < parts.size(); ++i) joined += (i ? "\t" : "") + parts[i];
            lines[static_cast<size_t>(line - 1)] = joined;
            WriteTextLines(f, lines, f.filename().string().rfind("Record_", 0) == 0 ? TextEncoding::Utf8WithBom
                                                                                      : TextEncoding::Utf8);
        };
    };
    const auto settingsLine = [](int line, std::string value) {
        return [=](const fs::path& f) {
            auto lines = ReadTextLines(f);
            lines[static_cast<size_t>(line - 1)] = value;
            WriteTextLines(f, lines);
        };
    };
    // Keeps the first half of the bytes, rounding down. For example, a 1001-byte file keeps 500
    // bytes, which usually ends partway through a line.
    const auto cutInHalf = [](const fs::path& f) {
        const std::string b = read(f);
        write(f, b.substr(0, b.size() / 2));
    };
    // Every row names the file it damages. Two out-of-range norm values are among the rows
    // expected to start keeping the data.
    const Row rows[] = {
        {"nothing damaged", "record/Record_TT.dat", [](const fs::path&) {}, Outcome::StartsKeepingData},
        {"records: 0 bytes", "record/Record_TT.dat", bytes(""), Outcome::ResetWithCopy},
        {"records: junk", "record/Record_TT.dat", bytes("\x01\x02 junk without a line end"), Outcome::ResetWithCopy},
        {"records: cut in half", "record/Record_TT.dat", cutInHalf, Outcome::ResetWithCopy},
        {"records: wrong field count", "record/Record_TT.dat", bytes("lion\t1\t\t0\r\nzebra\t1\r\n"),
         Outcome::ResetWithCopy},
        {"records: negative level", "record/Record_TT.dat", replaceLine(3, 10, "-5"), Outcome::ResetWithCopy},
        {"records: huge number", "record/Record_TT.dat", replaceLine(2, 7, "99999999999"), Outcome::ResetWithCopy},
        {"records: huge field", "record/Record_TT.dat", replaceLine(2, 7, std::string(2'000'000, '1')),
         Outcome::ResetWithCopy},
        {"records: impossible date", "record/Record_TT.dat", replaceLine(4, 12, "2026/2/30"), Outcome::ResetWithCopy},
        {"records: a folder", "record/Record_TT.dat", folder, Outcome::ResetWithCopy},
        {"settings: 0 bytes", "setting/Setting_TT.dat", bytes(""), Outcome::ResetWithCopy},
        {"settings: cut in half", "setting/Setting_TT.dat", cutInHalf, Outcome::ResetWithCopy},
        {"settings: negative runs", "setting/Setting_TT.dat", settingsLine(28, "-1"), Outcome::ResetWithCopy},
        {"settings: rate 1000", "setting/Setting_TT.dat", settingsLine(29, "1000"), Outcome::ResetWithCopy},
        {"settings: huge norm", "setting/Setting_TT.dat", settingsLine(8, "100000"), Outcome::StartsKeepingData},
        {"settings: norm -2147483648", "setting/Setting_TT.dat", settingsLine(8, "-2147483648"),
         Outcome::StartsKeepingData},
        {"settings: a folder", "setting/Setting_TT.dat", folder, Outcome::ResetWithCopy},
        {"catalogue: 0 bytes", "FileInfo/FileInfo_PC.dat", bytes(""), Outcome::ResetWithCopy},
        {"catalogue: a folder", "FileInfo/FileInfo_PC.dat", folder, Outcome::ResetWithCopy},
        {"user catalogue: 0 bytes", "FileInfo/FileInfo_User.dat", bytes(""), Outcome::ResetWithCopy},
        {"user catalogue: junk", "FileInfo/FileInfo_User.dat", bytes("\xFF\xFE junk\r\n1\r\n"), Outcome::ResetWithCopy},
        {"site catalogue: 0 bytes", "FileInfo/FileInfo_SITE.dat", bytes(""), Outcome::ResetWithCopy},
        {"window places: junk", "setting/FormPosition.dat", bytes("12\r\nwide\r\n"), Outcome::ResetWithCopy},
        {"window places: a folder", "setting/FormPosition.dat", folder, Outcome::ResetWithCopy},
        {"learning file: 0 bytes", "program:resource/TT_enc.dat", bytes(""), Outcome::ClearError},
        {"learning file: a folder", "program:resource/TT_enc.dat", folder, Outcome::ClearError},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Folders are rebuilt before every row, so damage left by one row never affects the next.
        makeFolders();
        const std::string relative = r.file;
        // A "program:" prefix, which is 8 characters long, is stripped and the rest is taken from
        // the program folder. Any other path is taken from the data folder.
        const fs::path file = relative.rfind("program:", 0) == 0 ? program_ / relative.substr(8) : data_ / relative;
        const fs::path records = data_ / "record" / "Record_TT.dat";
        r.damage(file);
        // The records are read after the damage, so the rows that keep data compare against what
        // was on disk when the start began. A records path that is not a regular file reads as
        // empty.
        const std::string recordsBefore = fs::is_regular_file(records) ? read(records) : "";

        const Run run = start();
        std::string all;
        // Each message is cut to 300 characters and all are joined, for readable failure output.
        for (const auto& m : run.messages) all += m.substr(0, 300) + " | ";
        // No message ever quotes a damaged value at length.
        for (const auto& m : run.messages) EXPECT_LT(m.size(), 2000u) << m.substr(0, 200);

        switch (r.outcome) {
        case Outcome::StartsKeepingData:
            // No message at all, the session waiting for its first key, and the records
            // byte-for-byte unchanged.
            EXPECT_TRUE(run.messages.empty()) << all;
            EXPECT_TRUE(run.waitingForStart) << all;
            EXPECT_EQ(read(records), recordsBefore);
            break;
        case Outcome::ResetWithCopy:
            // No error, exactly one message, and a .broken- copy beside the file. The file must
            // again be a regular file, except the window-places file, which may be left absent.
            EXPECT_FALSE(run.errorReported) << all;
            ASSERT_EQ(run.messages.size(), 1u) << all;
            EXPECT_TRUE(hasBrokenCopy(file)) << all;
            EXPECT_TRUE(fs::is_regular_file(file) || relative == "setting/FormPosition.dat") << all;
            break;
        case Outcome::ClearError:
            // The last collected text is the error. It must name the damaged file and contain the
            // phrase that tells the user what to do.
            EXPECT_TRUE(run.errorReported) << all;
            ASSERT_FALSE(run.messages.empty());
            EXPECT_NE(run.messages.back().find(file.filename().string()), std::string::npos) << all;
            EXPECT_NE(run.messages.back().find("ください"), std::string::npos) << all;  // says what to do
            break;
        }
    }
}

}  // namespace
