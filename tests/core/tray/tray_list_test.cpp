/*
 * Checks the tray reminder against catalogue files written by the trainer's own writers.
 * writeCatalogue saves a catalogue with every slot on, ReadTrayCatalogue reads it back into slot
 * entries, and BuildTrayReminder turns the dated ones into a balloon, a tooltip, a list and a
 * count, relative to kToday. Other tests feed short, damaged or missing files. They also check
 * that LoadTrayReminder finds the data folder the same way the trainer locates it, including a
 * read-only program folder with a per-user overlay and a pointer to a folder that is gone, and
 * that it creates nothing.
 */
#include "core/tray/tray_list.h"

#include <functional>

#include "../core_test_util.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// The fixed day every PopUpDate is compared with, so 2026/12/15 is overdue and 2026/12/17 is
// tomorrow.
const Date kToday{2026, 12, 16};

// One listed file of a case: slot, title and PopUpDate (on, pop-up on).
struct Listed {
    int slot;
    std::string title;
    std::string popUpDate;
};

// The trainer's own writer makes the catalogue files, so the reminder's
// positions are checked against what the trainer really writes.
void writeCatalogue(const StorePaths& paths, const std::vector<Listed>& listed,
                    const std::function<void(Catalogue&)>& edit = {}) {
    Catalogue c;
    // Every slot starts switched on, with pop-ups on and an empty PopUpDate, so only the slots in
    // listed can appear; user slots get the default user title numbered by slot - kMakerSlots.
    for (int slot = 1; slot <= kCatalogueSlots; ++slot) {
        TDBF& e = c.Slot(slot);
        e.Code = SlotToCode(slot);
        e.Order = std::to_string(slot);
        e.Title = IsUserSlot(slot) ? DefaultUserTitle(slot - kMakerSlots) : e.Code + " の単語";
        e.OnOff = "ON";
        e.PopUp = "ON";
        e.PopUpDate.clear();  // empty: never listed
    }
    for (const auto& l : listed) {
        c.Slot(l.slot).Title = l.title;
        c.Slot(l.slot).PopUpDate = l.popUpDate;
    }
    // edit runs after the listed values are set, so a test can switch single slots off.
    if (edit) edit(c);
    SaveCatalogue(paths, c);
    // User titles are saved separately, and the reminder takes a user file's title from that file.
    SaveUserTitles(paths, c);
}

TrayReminder reminderFor(const std::vector<Listed>& listed, const std::function<void(Catalogue&)>& edit = {}) {
    TempFolder tmp;
    const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
    writeCatalogue(paths, listed, edit);
    // The reminder is built before the temporary folder goes away on return; a failed read is
    // reported and gives an empty reminder.
    auto entries = ReadTrayCatalogue(paths.Data);
    EXPECT_TRUE(entries);
    return entries ? BuildTrayReminder(*entries, kToday) : TrayReminder{};
}

struct ListCase {
    const char* name;
    std::vector<Listed> listed;
    std::string balloon;  // empty: no balloon
    std::string toolTip;
    // Number of files listed, whether or not the tooltip shows them all.
    int count;
};

TEST(TrayList, CatalogueEntriesBecomeBalloonAndToolTip) {
    // Dates on or before kToday read 【出題可能】 and fill the balloon; tomorrow and the day after read
    // 【明日】 and 【明後日】, and later dates show their date part as written. A PopUpDate with no space,
    // or with an unreadable date, is skipped.
    const std::vector<ListCase> cases = {
        {"due yesterday: available now, balloon shown",
         {{6, "TOEIC 単語", "2026/12/15 9:30:00"}},
         "・TOEIC 単語  【出題可能】\n",
         "・TOEIC 単語  【出題可能】",
         1},
        {"due today at a later hour still counts as today",
         {{6, "TOEIC 単語", "2026/12/16 23:59:59"}},
         "・TOEIC 単語  【出題可能】\n",
         "・TOEIC 単語  【出題可能】",
         1},
        {"only later dates: tooltip, no balloon; the date is shown as written",
         {{6, "A", "2026/12/17 8:00:00"}, {7, "B", "2026/12/18 8:00:00"}, {8, "C", "2027/01/05 8:00:00"}},
         "",
         "・A  【明日】\n・B  【明後日】\n・C  【2027/01/05】",
         3},
        {"seven later files: marks before the sixth and seventh, tooltip cut after the first",
         {{1, "F1", "2026/12/20 1:00:00"},
          {2, "F2", "2026/12/20 1:00:00"},
          {3, "F3", "2026/12/20 1:00:00"},
          {4, "F4", "2026/12/20 1:00:00"},
          {6, "F5", "2026/12/20 1:00:00"},
          {7, "F6", "2026/12/20 1:00:00"},
          {8, "F7", "2026/12/20 1:00:00"}},
         "",
         "・F1  【2026/12/20】\n・F2  【2026/12/20】\n・F3  【2026/12/20】\n・F4  【2026/12/20】\n"
         "・F5  【2026/12/20】\n･･･",
         7},
        {"a due user file takes its title from Title.dat (line 5 for U5)",
         {{36, "自作 5", "2026/12/1 7:00:00"}},
         "・自作 5  【出題可能】\n",
         "・自作 5  【出題可能】",
         1},
        {"a PopUpDate without a space is skipped",
         {{6, "A", "2026/12/15"}, {7, "B", "2026/12/17 8:00:00"}},
         "",
         "・B  【明日】",
         1},
        {"a PopUpDate whose date cannot be read is skipped",
         {{6, "A", "明日 8:00:00"}, {7, "B", "2026/13/01 8:00:00"}},
         "",
         "",
         0},
        // The balloon drops the first mark, and the tooltip is cut from that
        // same text, so at the second mark.
        {"due now among seven later: the first mark leaves the balloon",
         {{1, "F1", "2026/12/20 1:00:00"},
          {2, "F2", "2026/12/20 1:00:00"},
          {3, "F3", "2026/12/20 1:00:00"},
          {4, "F4", "2026/12/20 1:00:00"},
          {6, "NOW", "2026/12/10 1:00:00"},
          {7, "F6", "2026/12/20 1:00:00"},
          {8, "F7", "2026/12/20 1:00:00"}},
         "・F1  【2026/12/20】\n・F2  【2026/12/20】\n・F3  【2026/12/20】\n・F4  【2026/12/20】\n"
         "・NOW  【出題可能】\n・F6  【2026/12/20】\n･･･・F7  【2026/12/20】\n",
         "・F1  【2026/12/20】\n・F2  【2026/12/20】\n・F3  【2026/12/20】\n・F4  【2026/12/20】\n"
         "・NOW  【出題可能】\n・F6  【2026/12/20】\n･･･",
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrayReminder r = reminderFor(c.listed);
        EXPECT_EQ(r.Balloon, c.balloon);
        // AvailableNow is expected exactly when the balloon has text.
        EXPECT_EQ(r.AvailableNow, !c.balloon.empty());
        EXPECT_EQ(r.ToolTip, c.toolTip);
        EXPECT_EQ(r.Count, c.count);
    }
}

TEST(TrayList, OnlyFilesSwitchedOnWithTheirReminderOnAreListed) {
    const TrayReminder r = reminderFor(
        {{6, "off", "2026/12/15 1:00:00"}, {7, "popup off", "2026/12/15 1:00:00"}, {8, "on", "2026/12/15 1:00:00"},
         {33, "user off", "2026/12/15 1:00:00"}},
        [](Catalogue& c) {
            // A file is listed only when OnOff and PopUp are both ON; slot 33 shows that the OnOff
            // rule holds for user files too.
            c.Slot(6).OnOff = "OFF";
            c.Slot(7).PopUp = "OFF";
            c.Slot(33).OnOff = "OFF";
        });
    EXPECT_EQ(r.List, "・on  【出題可能】\n");
    EXPECT_EQ(r.Count, 1);
}

TEST(TrayList, MissingFolderOrCatalogueFileGivesNothing) {
    // The empty name stands for no data folder at all; each other name removes one of the three
    // files after a full catalogue is written.
    for (const char* missing : {"", kCataloguePcFile, kCatalogueUserFile, kUserTitlesFile}) {
        SCOPED_TRACE(missing);
        TempFolder tmp;
        const StorePaths paths{ProgramFolder(tmp / "prog"), tmp / "data"};
        fs::create_directories(paths.Program.Folder());
        WriteBytes(tmp / "prog" / "UserDirectory.dat", (tmp / "data").string() + "/\r\n");
        if (*missing) {
            writeCatalogue(paths, {{6, "due", "2026/12/15 1:00:00"}});
            fs::remove(paths.DataPath(missing));
        }  // else: the data folder itself does not exist
        EXPECT_FALSE(ReadTrayCatalogue(paths.Data));
        const TrayReminder r = LoadTrayReminder(paths.Program, kToday);
        EXPECT_EQ(r.Count, 0);
        EXPECT_EQ(r.Balloon, "");
        EXPECT_EQ(r.ToolTip, "");
        // Reading must not recreate what was removed.
        EXPECT_FALSE(fs::exists(*missing ? paths.DataPath(missing) : paths.Data)) << "the reminder creates nothing";
    }
}

TEST(TrayList, ShortOrDamagedFilesAreReadWithoutFailing) {
    TempFolder tmp;
    const fs::path data = tmp / "data";
    // A catalogue cut off inside slot 6's block, a damaged number in slot 1 and
    // a user file with one block only.
    std::vector<std::string> pc{"Veltara", "801", "FileManager", "ON"};
    for (int slot = 1; slot <= 6; ++slot) {
        std::vector<std::string> block{"--------", "Code", SlotToCode(slot), "Version", slot == 1 ? "x!" : "230",
                                       "OnOff", "ON", "Order", "1", "PopUp", "ON", "PopUpDate",
                                       slot == 1 ? "2026/12/1 0:00:00" : "", "PopUpWN", "10", "Title",
                                       "T" + std::to_string(slot)};
        // Slot 6's block is cut after its PopUpDate, so it has no Title line; slot 1's Version is
        // not a number, yet its other fields are still read.
        if (slot == 6) block.resize(13);  // ends right after its PopUpDate
        else block.insert(block.end(), {"r1", "r2", "r3", "r4", "TangoTotal", "1", "DBTangoTotal", "1"});
        pc.insert(pc.end(), block.begin(), block.end());
    }
    // The last line written is slot 6's PopUpDate value, replaced here with tomorrow's date.
    pc.back() = "2026/12/17 6:00:00";  // slot 6 is due tomorrow, but its title line is missing
    WriteBytes(data / kCataloguePcFile, CrLf(pc));
    // The user file has a single block without a Title line, and the titles file is empty, so that
    // user entry is listed with an empty title.
    WriteBytes(data / kCatalogueUserFile, CrLf({"--------", "Code", "U1", "OnOff", "ON", "Order", "32", "PopUp", "ON",
                                                "PopUpDate", "2026/12/16 5:00:00", "PopUpWN", "10"}));
    WriteBytes(data / kUserTitlesFile, "");
    const auto entries = ReadTrayCatalogue(data);
    ASSERT_TRUE(entries);
    // Slot 6 keeps the code read before the cut and gets an empty title; slot 33 is not in the
    // short user file and has no code.
    EXPECT_EQ((*entries)[6].Code, "TT");
    EXPECT_EQ((*entries)[6].Title, "");
    EXPECT_EQ((*entries)[33].Code, "");
    const TrayReminder r = BuildTrayReminder(*entries, kToday);
    // Slot 1 is overdue, slot 6 is due tomorrow and the user file is due today; slots 2 to 5 have
    // empty PopUpDates and are left out.
    EXPECT_EQ(r.List, "・T1  【出題可能】\n・  【明日】\n・  【出題可能】\n");
}

// The reminder finds the data where the trainer put it, in a writable
// program folder and in a read-only one with the per-user overlay.
TEST(TrayList, FindsTheDataTheTrainerLocated) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only program folder" : "writable program folder");
        TempFolder tmp;
        const fs::path prog = tmp / "prog";
        const fs::path overlay = tmp / "home" / "Veltara";
        fs::create_directories(prog);
        if (readOnly) WriteBytes(prog / "test", "");  // makes the write test fail, even for root

        const ProgramFolder tray = ResolveProgramFolder(prog, overlay);
        // The reminder sees the same read-only state the trainer would, without creating the
        // overlay.
        EXPECT_EQ(tray.Virtualized(), readOnly);
        EXPECT_FALSE(fs::exists(overlay)) << "the reminder creates nothing";
        // Until the trainer has located its data, there is nothing to list.
        EXPECT_EQ(LoadTrayReminder(tray, kToday).Count, 0) << "nothing located yet";

        // The trainer's own check and locating step decide where the catalogue goes, and the
        // reminder must resolve to the same place.
        auto trainer = CheckProgramFolderWritable(prog, overlay);
        ASSERT_TRUE(trainer);
        const StorePaths paths = LocateDataFolder(*trainer);
        writeCatalogue(paths, {{6, "動物", "2026/12/16 0:00:00"}});

        EXPECT_EQ(ResolveProgramFolder(prog, overlay).Virtualized(), readOnly);
        const TrayReminder r = LoadTrayReminder(ResolveProgramFolder(prog, overlay), kToday);
        // A PopUpDate at midnight of kToday is already due.
        EXPECT_EQ(r.Balloon, "・動物  【出題可能】\n");
    }
}

// A pointer to a folder that is gone: the trainer falls back on the default
// data folder, and so does the reminder.
TEST(TrayList, PointerToAMissingFolderFallsBackOnTheDefaultLikeTheTrainer) {
    TempFolder tmp;
    const ProgramFolder program(tmp / "prog");
    const StorePaths paths{program, tmp / "prog" / "user"};
    writeCatalogue(paths, {{7, "熟語", "2026/12/14 0:00:00"}});
    // The pointer names a folder that was never created, while the catalogue sits in the default
    // folder under the program folder.
    WriteBytes(tmp / "prog" / "UserDirectory.dat", (tmp / "gone").string() + "/\r\n");
    // ChosenDataFolder, the reminder and the trainer's LocateDataFolder all agree on the default.
    EXPECT_EQ(ChosenDataFolder(program), tmp / "prog" / "user");
    EXPECT_EQ(LoadTrayReminder(program, kToday).Balloon, "・熟語  【出題可能】\n");
    EXPECT_EQ(LocateDataFolder(program).Data, tmp / "prog" / "user");
}

}  // namespace
}  // namespace veltara
