#pragma once
// What the tray reminder says: which learning files have questions now,
// tomorrow, the day after or later.
//
// The reminder reads the three catalogue files once at start, by position and
// as plain text: it never writes, never creates a default and never fails on a
// damaged number, so a catalogue the trainer would refuse still gives a list.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/store/file_codes.h"
#include "core/store/folders.h"
#include "core/util/date_time.h"

namespace veltara {

// One catalogue slot as the reminder keeps it.
struct TrayEntry {
    std::string Code;
    std::string OnOff;
    std::string PopUp;
    std::string PopUpDate;
    std::string Title;
};

// Slots 1..49 (index 0 unused).
using TrayEntries = std::array<TrayEntry, kCatalogueSlots + 1>;

// Reads FileInfo/FileInfo_PC.dat (lines 3, 7, 11, 13, 17 of each 25-line block
// after the 4 header lines), FileInfo/FileInfo_User.dat (lines 3, 5, 9, 11 of
// each 13-line block) and word_user/Title.dat (line n titles user file n).
// Lines missing from a short file read as empty. nullopt when any of the three
// files is missing or cannot be read.
std::optional<TrayEntries> ReadTrayCatalogue(const std::filesystem::path& dataFolder);

// The texts the reminder shows.
struct TrayReminder {
    std::string List;           // one "・<title>  【…】" line per reminded file
    int Count = 0;              // files listed
    bool AvailableNow = false;  // at least one file has questions today
    std::string Balloon;        // the balloon text; empty when nothing is due now
    std::string ToolTip;        // empty when nothing is listed
};

// Builds the list from the entries in slot order. A file is listed when its
// OnOff and PopUp are "ON" and its PopUpDate is not empty; the date is the text
// before the first space. A PopUpDate without a space (or whose date cannot be
// read) is skipped.
TrayReminder BuildTrayReminder(const TrayEntries& entries, const Date& today);

// The reminder's whole start-up work: the data folder as the trainer finds it,
// the catalogue, the list. An empty reminder when there is no data folder or a
// catalogue file is missing.
TrayReminder LoadTrayReminder(const ProgramFolder& program, const Date& today);

}  // namespace veltara
