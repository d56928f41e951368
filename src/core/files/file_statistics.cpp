/*
 * Builds an in-memory StatisticsFile for one catalogue slot and derives the status window's inputs
 * from it. OpenStatisticsFile fills the settings in one of three ways: defaults for a missing
 * settings file, defaults for a damaged one, or the parsed lines otherwise. It then loads the word
 * table in look-only mode against a copy of the catalogue, and resets or repairs records as
 * studying would. The snapshot and simulation functions only read an already opened
 * StatisticsFile.
 */
#include "core/files/file_statistics.h"

#include <algorithm>
#include <filesystem>

#include "core/store/learning_file.h"
#include "core/store/records.h"
#include "core/study/scheduling.h"
#include "core/study/tango_bridge.h"
#include "core/util/text_file.h"

namespace veltara {

namespace fs = std::filesystem;

std::unique_ptr<StatisticsFile> OpenStatisticsFile(const StorePaths& paths, const Catalogue& catalogue, int slot,
                                                   const Date& today, Random& random, Dialogs* dialogs,
                                                   UserWordFileReader readUserWordFile) {
    auto file = std::make_unique<StatisticsFile>();
    file->current = CurrentFile{catalogue.Slot(slot).Code, slot};
    // The title and word total at the end are read from this copy, so they include whatever the
    // loader wrote into it.
    Catalogue scratch = catalogue;  // the loader learns sizes and versions into it

    SettingsContext sc;
    sc.code = file->current.Code;
    sc.releaseNumber = catalogue.ReleaseNumber;
    sc.today = today;
    sc.random = &random;

    // The settings as LoadSettings reads them, minus its writes: a new file
    // keeps its defaults in memory, a damaged one is not reported or reset on
    // disk (studying the file does both).
    TUD& tud = file->settings;
    const fs::path settingsFile = SettingsFilePath(paths.Data, sc.code);
    // Stays 0 for a new or damaged settings file; only the parsed branch sets it.
    int version = 0;
    std::error_code ec;
    if (!fs::exists(settingsFile, ec)) {
        DefaultSettings(tud, sc, true);
        file->created = true;
    } else if (!CheckRecordFile(settingsFile, nullptr)) {
        tud.StartDate = FormatDatePadded(today);
        DefaultSettings(tud, sc, false);
        file->damaged = true;
    } else {
        LineReader reader = LineReader::FromFile(settingsFile);
        version = ReadSettingsLines(reader, tud, sc.code);
    }

    LearningFileContext lc;
    lc.paths = &paths;
    lc.catalogue = &scratch;
    lc.settings = &tud;
    lc.settingsContext = &sc;
    lc.dialogs = dialogs;
    lc.random = &random;
    lc.readUserWordFile = std::move(readUserWordFile);
    lc.lookOnly = true;
    LoadLearningFile(file->current, file->table, lc);
    if (file->damaged) {
        // Runs to the smaller of TangoTotal and the table's capacity, so an oversized count cannot
        // index past the table.
        for (int n = 1; n <= std::min(file->table.TangoTotal, kWordTableCapacity); ++n) {
            ResetWordRecord(file->table[n], false, random);
        }
    } else if (!file->created && version <= 39) {
        RepairOldRecords(file->table, random);
    }

    const TDBF& entry = scratch.Slot(slot);
    file->title = entry.Title;
    // A catalogue total of 0 or less falls back to the count the loaded table reports.
    file->wordTotal = entry.TangoTotal > 0 ? entry.TangoTotal : file->table.TangoTotal;
    return file;
}

LevelCounts LevelCountsOfTable(const WordTable& table) {
    LevelCounts counts{};
    // Stops at TangoTotal or at the first index outside the table. For levels {0, 3, 99, -1},
    // counts[0] and counts[3] become 1, kLevel99Index becomes 1, and -1 is not counted.
    for (int n = 1; n <= table.TangoTotal && WordTable::InRange(n); ++n) {
        const int level = table[n].Level;
        if (level >= 0 && level <= kMaxLevel) {
            ++counts[static_cast<size_t>(level)];
        } else if (level == kExcludedLevel) {
            ++counts[kLevel99Index];
        }
    }
    return counts;
}

StatisticsInput StatisticsFileSnapshot(const StatisticsFile& file) {
    StatisticsInput s = StatisticsFromSettings(file.settings);
    s.code = file.current.Code;
    s.title = file.title;
    s.wordTotal = file.wordTotal;
    s.levels = LevelCountsOfTable(file.table);
    return s;
}

GoalSimulationInput StatisticsFileSimulationInput(const StatisticsFile& file, const Date& today, int goalLevel,
                                                  const SimulationParameters& parameters) {
    GoalSimulationInput in;
    in.words = StatesFromTable(file.table);
    // today and now get the same day serial.
    in.today = in.now = static_cast<int32_t>(DateToSerial(today));
    in.goalLevel = goalLevel;
    in.correctRate = parameters.correctRate;
    in.dailyQuestions = parameters.dailyQuestions;
    in.levelUpOnFirst = parameters.levelUpOnFirst;
    in.wordTotal = file.wordTotal;
    return in;
}

}  // namespace veltara
