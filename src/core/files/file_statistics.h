#pragma once
// A learning file opened only to show its statistics: the file manager's
// file buttons open the status window for a file that is usually not the
// one the study loop has open. The file is read the way studying opens it
// (settings, words, records, the fresh start of a damaged settings file and
// the repair of old records), but everything stays in memory: the study
// loop's own table, the session's catalogue and the files on disk are left
// as they are. Looking at a file's statistics writes nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/progress/goal_simulation.h"
#include "core/progress/star_map.h"
#include "core/progress/statistics.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/settings.h"
#include "core/store/tango.h"
#include "core/util/date_time.h"

namespace veltara {

class Dialogs;
class Random;

struct StatisticsFile {
    CurrentFile current;
    TUD settings;
    WordTable table;
    std::string title;
    int wordTotal = 0;      // the catalogue's word total, or the table's
    bool created = false;   // no settings file: the defaults of a new file
    bool damaged = false;   // the settings failed the damage test: records start over here
};

// Opens slot's file (catalogue is only read; the loader's size and version
// updates go to a copy). dialogs shows the loader's rejected-line note;
// random draws what a new or damaged file would draw. readUserWordFile reads
// a user slot's sheet (one that neither creates nor converts sheets; empty: a
// user file shows no words); a sheet edited since the last run is matched by
// headword without its new date being stored. Throws DataFileError like
// studying when the learning file is missing or damaged.
std::unique_ptr<StatisticsFile> OpenStatisticsFile(const StorePaths& paths, const Catalogue& catalogue, int slot,
                                                   const Date& today, Random& random, Dialogs* dialogs,
                                                   UserWordFileReader readUserWordFile = {});

// The status window's snapshot before any question of a run: the full norm
// remaining, nothing answered, the level counts of the records.
StatisticsInput StatisticsFileSnapshot(const StatisticsFile& file);
// The level counts of words 1..TangoTotal (levels 0..12 and 99).
LevelCounts LevelCountsOfTable(const WordTable& table);
// The goal simulation's input: a copy of the records, no due list yet.
GoalSimulationInput StatisticsFileSimulationInput(const StatisticsFile& file, const Date& today, int goalLevel,
                                                  const SimulationParameters& parameters);

}  // namespace veltara
