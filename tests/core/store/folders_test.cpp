#include "core/store/folders.h"

#include <chrono>
#include <functional>

#include "core/store/catalogue.h"
#include "store_test_util.h"
#include "core/util/text_file.h"

namespace veltara {
namespace {
using namespace veltara::testing;

TEST(Folders, FirstRunWritesThePointerAndCreatesTheFolders) {
    TempFolder tmp;
    const ProgramFolder program(tmp.path());
    const StorePaths paths = LocateDataFolder(program);
    EXPECT_EQ(paths.Data, tmp / "user");
    EXPECT_EQ(Bytes(tmp / "UserDirectory.dat"), (tmp / "user").string() + "/\r\n");
    for (const char* sub : {"FileInfo", "record", "setting"}) EXPECT_TRUE(fs::is_directory(tmp / "user" / sub)) << sub;
    EXPECT_FALSE(fs::exists(tmp / "user" / "word_user"));  // made on first need
}

TEST(Folders, PointerToADeletedFolderIsReplacedByTheDefault) {
    TempFolder tmp;
    WriteBytes(tmp / "UserDirectory.dat", (tmp / "gone").string() + "/\r\n");
    const StorePaths paths = LocateDataFolder(ProgramFolder(tmp.path()));
    EXPECT_EQ(paths.Data, tmp / "user");
    EXPECT_EQ(Bytes(tmp / "UserDirectory.dat"), (tmp / "user").string() + "/\r\n");
}

TEST(Folders, ExistingFolderIsUsedAndOnlyAMissingRecordFolderTriggersCreation) {
    TempFolder tmp;
    fs::create_directories(tmp / "elsewhere" / "record");
    WriteBytes(tmp / "UserDirectory.dat", (tmp / "elsewhere").string() + "/\r\n");
    const StorePaths paths = LocateDataFolder(ProgramFolder(tmp.path()));
    EXPECT_EQ(paths.Data, fs::path((tmp / "elsewhere").string() + "/"));
    EXPECT_FALSE(fs::exists(tmp / "elsewhere" / "setting"));
    EXPECT_FALSE(fs::exists(tmp / "user"));
}

TEST(Folders, OverlayPlaceFollowsTheXdgRules) {
    EXPECT_EQ(OverlayFolderFor("/x/data", "/home/u"), fs::path("/x/data/Veltara"));
    EXPECT_EQ(OverlayFolderFor("", "/home/u"), fs::path("/home/u/.local/share/Veltara"));
    EXPECT_EQ(OverlayFolderFor("relative", "/home/u"), fs::path("/home/u/.local/share/Veltara"));
    EXPECT_EQ(OverlayFolderFor(nullptr, nullptr), fs::path());
    EXPECT_EQ(VirtualStoreDataFolder("/home/u/.local/share/Veltara"), fs::path("/home/u/.local/share/Veltara/user"));
}

TEST(Folders, WritableProgramFolderIsUsedDirectly) {
    TempFolder tmp;
    auto program = CheckProgramFolderWritable(tmp.path(), tmp / "overlay");
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->Virtualized());
    EXPECT_FALSE(fs::exists(tmp / "test"));  // the test folder is removed again
    EXPECT_FALSE(fs::exists(tmp / "overlay"));
}

TEST(Folders, ReadOnlyProgramFolderIsOverlaidAndTheTrayFindsTheSameData) {
    TempFolder tmp;
    const fs::path installed = tmp / "opt";
    const fs::path overlay = tmp / "home" / "Veltara";
    // An entry "test" that is not a folder makes the write test fail even for
    // root, as a read-only installation would.
    WriteBytes(installed / "test", "");
    WriteBytes(installed / "Default_ON.dat", "IT\r\n");
    auto program = CheckProgramFolderWritable(installed, overlay);
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->Virtualized());

    EXPECT_FALSE(TrayDataFolder(*program));  // nothing written yet: the tray stays silent
    const StorePaths paths = LocateDataFolder(*program);
    EXPECT_EQ(paths.Data, VirtualStoreDataFolder(overlay));
    EXPECT_TRUE(fs::exists(overlay / "UserDirectory.dat"));
    EXPECT_FALSE(fs::exists(installed / "UserDirectory.dat"));
    EXPECT_TRUE(fs::is_directory(overlay / "user" / "record"));
    auto tray = TrayDataFolder(*program);
    ASSERT_TRUE(tray);
    EXPECT_EQ(fs::path(tray->string()).lexically_normal(), (overlay / "user/").lexically_normal());

    // Reads look into the overlay first, then the installed folder.
    EXPECT_EQ(program->ReadPath("Default_ON.dat"), installed / "Default_ON.dat");
    WriteBytes(program->WritePath("Default_ON.dat"), "DT\r\n");
    EXPECT_EQ(program->ReadPath("Default_ON.dat"), overlay / "Default_ON.dat");
    EXPECT_EQ(Bytes(installed / "Default_ON.dat"), "IT\r\n");
}

TEST(Folders, LeftOverTestFolderDoesNotMakeTheFolderReadOnly) {
    TempFolder tmp;
    fs::create_directories(tmp / "test");
    auto program = CheckProgramFolderWritable(tmp.path(), tmp / "overlay");
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->Virtualized());
    EXPECT_FALSE(fs::exists(tmp / "test"));
}

TEST(Folders, NoWritablePlaceAtAllFailsTheWriteTest) {
    TempFolder tmp;
    WriteBytes(tmp / "prog" / "test", "");
    EXPECT_FALSE(CheckProgramFolderWritable(tmp / "prog", {}));
    WriteBytes(tmp / "overlay" / "test", "");
    EXPECT_FALSE(CheckProgramFolderWritable(tmp / "prog", tmp / "overlay"));
}

// A catalogue of the older release, in the layout without pop-up lines.
std::string oldCatalogue() {
    std::vector<std::string> lines{"Veltara", "700", "FileManager", "OFF"};
    for (int slot = 1; slot <= kMakerSlots; ++slot) {
        std::vector<std::string> block{"--------", "Code", SlotToCode(slot), "Version", "150", "OnOff",
                                       slot == 8 ? "ON" : "OFF", "Order", std::to_string(slot), "Title",
                                       "title " + std::to_string(slot), "r1", "r2", "r3", "r4", "TangoTotal", "10",
                                       "DBTangoTotal", "12"};
        lines.insert(lines.end(), block.begin(), block.end());
    }
    return CrLf(lines);
}

TEST(Folders, UpgradeOfAnOlderDataFolderRunsOnce) {
    TempFolder tmp;
    const fs::path data = tmp / "mydata";
    fs::create_directories(data / "record");
    WriteBytes(tmp / "W.qda", "");
    WriteBytes(tmp / "Veltara_replacer.exe", "");
    WriteBytes(tmp / "UserDirectory.txt", data.string() + "/\r\n");
    WriteBytes(data / "word_LEGACY" / "x.txt", "old");
    WriteBytes(data / "FileInfo" / "FileModifiedDate.txt", "1899/12/30\r\n");
    WriteBytes(data / "word_user" / "Title.txt", "t1\r\n");
    WriteBytes(data / "FileInfo" / "FileInfo_SITE.txt", "old site");
    // Both names present: the rename fails, the .txt stays, and the edits go to the .dat.
    WriteBytes(data / "FileInfo" / "FileInfo_PC.txt", "stale");
    WriteBytes(data / "FileInfo" / "FileInfo_PC.dat", oldCatalogue());
    WriteBytes(data / "setting" / "setting_TJ.txt", "1.0\r\n");
    WriteBytes(data / "setting" / "setting_U18.txt", "1.0\r\n");
    WriteBytes(data / "setting" / "Setting_DT.dat", "newer");
    WriteBytes(data / "setting" / "setting_DT.txt", "older");

    std::vector<fs::path> trashed;
    UpgradeHooks hooks{[&](const fs::path& p) {
        trashed.push_back(p);
        fs::remove_all(p);
        return true;
    }};
    const StorePaths paths = LocateDataFolder(ProgramFolder(tmp.path()), hooks);

    EXPECT_EQ(paths.Data, fs::path(data.string() + "/"));
    EXPECT_FALSE(fs::exists(tmp / "W.qda"));
    EXPECT_FALSE(fs::exists(tmp / "Veltara_replacer.exe"));
    EXPECT_FALSE(fs::exists(tmp / "UserDirectory.txt"));
    EXPECT_TRUE(fs::exists(tmp / "UserDirectory.dat"));
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(trashed[0].filename(), "word_LEGACY");
    EXPECT_TRUE(fs::exists(data / "FileInfo" / "FileModifiedDate.dat"));
    EXPECT_EQ(Bytes(data / "word_user" / "Title.dat").substr(0, 4), "t1\r\n");
    EXPECT_FALSE(fs::exists(data / "FileInfo" / "FileInfo_SITE.txt"));
    EXPECT_EQ(Bytes(data / "FileInfo" / "FileInfo_PC.txt"), "stale");
    EXPECT_TRUE(fs::exists(data / "setting" / "Setting_TJ.dat"));
    EXPECT_TRUE(fs::exists(data / "setting" / "Setting_U18.dat"));
    EXPECT_EQ(Bytes(data / "setting" / "Setting_DT.dat"), "newer");  // a failed rename keeps both
    EXPECT_TRUE(fs::exists(data / "setting" / "setting_DT.txt"));

    Catalogue c;
    LoadCatalogue(paths, SiteCatalogue{}, c);
    EXPECT_EQ(c.ReleaseNumber, 801);
    EXPECT_EQ(c.QuoteVersion, 201);
    EXPECT_EQ(c.FileManager, "OFF");
    EXPECT_EQ(c.Slot(6).Version, 201);   // TT
    EXPECT_EQ(c.Slot(7).Version, 201);   // TJ
    EXPECT_EQ(c.Slot(8).Version, 201);   // IT
    EXPECT_EQ(c.Slot(27).Version, 201);  // DT
    EXPECT_EQ(c.Slot(28).Version, 150);  // DJ is not one of the older release's files
    EXPECT_EQ(c.Slot(8).OnOff, "OFF");
    EXPECT_EQ(c.Slot(8).PopUpWN, 10);

    // Without W.qda nothing of it runs again.
    WriteBytes(data / "FileInfo" / "FileInfo_SITE.txt", "again");
    LocateDataFolder(ProgramFolder(tmp.path()), hooks);
    EXPECT_TRUE(fs::exists(data / "FileInfo" / "FileInfo_SITE.txt"));
}

TEST(Folders, UpgradeWithoutPointerWorksOnTheDefaultDataFolder) {
    TempFolder tmp;
    WriteBytes(tmp / "W.qda", "");
    WriteBytes(tmp / "user" / "FileInfo" / "FileInfo_User.txt", "x");
    const StorePaths paths = LocateDataFolder(ProgramFolder(tmp.path()));
    EXPECT_EQ(paths.Data, tmp / "user");
    EXPECT_TRUE(fs::exists(tmp / "user" / "FileInfo" / "FileInfo_User.dat"));
}

// The older release's word folder goes to the trash or stays: when the trash
// cannot take it (or there is none), nothing of it is deleted.
TEST(Folders, UpgradeNeverDeletesTheOldWordFolderOutright) {
    struct Row {
        const char* what;
        std::function<bool(const fs::path&)> trash;
    };
    const Row rows[] = {{"no trash at all", {}}, {"the trash refuses it", [](const fs::path&) { return false; }}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder tmp;
        WriteBytes(tmp / "W.qda", "");
        WriteBytes(tmp / "user" / "word_LEGACY" / "words.txt", "mine");
        LocateDataFolder(ProgramFolder(tmp.path()), UpgradeHooks{row.trash});
        EXPECT_EQ(Bytes(tmp / "user" / "word_LEGACY" / "words.txt"), "mine");
        EXPECT_FALSE(fs::exists(tmp / "W.qda"));  // the rest of the upgrade ran
    }
}

// A read-only program folder keeps its W.qda: the overlay notes that the
// upgrade ran, so the learner's later choices are not reset at every start.
TEST(Folders, UpgradeRunsOnceWithAReadOnlyProgramFolder) {
    TempFolder tmp;
    const fs::path installed = tmp / "opt";
    const fs::path overlay = tmp / "home" / "Veltara";
    WriteBytes(installed / "test", "");  // the write test fails, as in a read-only installation
    // A marker that cannot be removed, whoever runs the test (root may delete
    // files in a read-only folder, but not a folder that is not empty).
    WriteBytes(installed / "W.qda" / "keep", "");
    const fs::path data = overlay / "user";
    WriteBytes(data / "FileInfo" / "FileInfo_PC.txt", oldCatalogue());
    auto program = CheckProgramFolderWritable(installed, overlay);
    ASSERT_TRUE(program && program->Virtualized());

    StorePaths paths = LocateDataFolder(*program);
    ASSERT_TRUE(fs::exists(installed / "W.qda"));
    EXPECT_TRUE(fs::exists(overlay / kUpgradeDoneFile));
    Catalogue c;
    LoadCatalogue(paths, SiteCatalogue{}, c);
    ASSERT_EQ(c.Slot(8).OnOff, "OFF");
    ASSERT_EQ(c.ReleaseNumber, 801);
    // The learner switches IT on; updates raise the numbers. An old file
    // with the older name turns up again, as a copied backup would.
    c.Slot(8).OnOff = "ON";
    c.Slot(6).Version = 205;
    c.ReleaseNumber = 900;
    SaveCatalogue(paths, c);
    WriteBytes(data / "FileInfo" / "FileInfo_PC.txt", oldCatalogue());
    WriteBytes(data / "FileInfo" / "FileInfo_SITE.txt", "old site");

    for (int start = 2; start <= 3; ++start) {
        paths = LocateDataFolder(*program);
        Catalogue again;
        LoadCatalogue(paths, SiteCatalogue{}, again);
        EXPECT_EQ(again.Slot(8).OnOff, "ON") << "start " << start;
        EXPECT_EQ(again.Slot(6).Version, 205) << "start " << start;
        EXPECT_EQ(again.ReleaseNumber, 900) << "start " << start;
        EXPECT_TRUE(fs::exists(data / "FileInfo" / "FileInfo_SITE.txt")) << "start " << start;
    }

    // A newer installation brings a new W.qda: its upgrade runs.
    WriteBytes(installed / "W.qda" / "keep2", "");
    fs::last_write_time(installed / "W.qda", fs::last_write_time(installed / "W.qda") + std::chrono::hours(1));
    LocateDataFolder(*program);
    EXPECT_FALSE(fs::exists(data / "FileInfo" / "FileInfo_SITE.txt"));
}

}  // namespace
}  // namespace veltara
