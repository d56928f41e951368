/*
 * Wires the file manager's statistics hook. The hook reads the chosen slot's file into a
 * StatisticsFile of its own and hands the status window a StatusSource whose callbacks all read
 * that one object. The catalogue comes from FilesWindows, which holds it only while the file
 * manager is open, so the hook does nothing outside that window or when no status window was
 * given.
 */
#include "app/files/FileStatistics.h"

#include <iostream>

#include "app/files/FilesWindows.h"
#include "core/files/file_statistics.h"
#include "app/progress/StatusForm.h"
#include "core/userfile/user_word_file.h"
#include "core/util/text_file.h"

namespace veltara::app {

void ConnectFileStatistics(FilesWindows& files, AppServices& services, const StorePaths& paths,
                           FileStatisticsWindows windows) {
    // paths and windows are copied into the hook, while files and services are captured by
    // reference, so both must outlive the hook.
    files.fileManagerHooks().showStatistics = [&files, &services, paths, windows](int slot) {
        const Catalogue* catalogue = files.openCatalogue();
        if (!catalogue || !windows.status) return;
        const Date today = services.clock->now().date;
        std::unique_ptr<StatisticsFile> file;
        try {
            // The sheet as it stands; a missing one is neither made nor converted from here.
            file = OpenStatisticsFile(paths, *catalogue, slot, today, *services.random, services.dialogs,
                                      MakeUserWordFileReader({nullptr, services.dialogs, services.random}));
        } catch (const DataFileError& e) {
            // The error's detail goes only to stderr, the learner sees a general message, and no
            // status window opens.
            std::cerr << "Veltara: " << e.what() << "\n";
            services.dialogs->error("学習ファイルを読み込めませんでした。");
            return;
        }
        StatisticsFile& f = *file;
        StatusSource source;
        source.fromFileManager = true;
        source.settings = &f.settings;  // a copy of the file's settings, never saved from here
        source.snapshot = [&f] { return StatisticsFileSnapshot(f); };
        source.simulationInput = [&f, today](int goal, const SimulationParameters& p) {
            return StatisticsFileSimulationInput(f, today, goal, p);
        };
        source.starRecords = [&f] { return StarRecordsFromTable(f.table); };
        if (windows.levelList) {
            source.openLevelList = [&f, levelList = windows.levelList](int level) {
                levelList(f.table, f.current.Code, level);
            };
        }
        source.studyWindow = windows.studyWindow;
        // The file manager has parked the character already.
        source.characterShown = [] { return false; };
        windows.status->open(std::move(source));
    };
}

}  // namespace veltara::app
