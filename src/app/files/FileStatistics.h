#pragma once
// The file manager's file buttons: the status window for the chosen file,
// read into memory on its own (files/file_statistics.h). The study loop's
// open file, its table and the session's catalogue stay as they are, and
// nothing is written.
#include <QRect>
#include <functional>
#include <string>

#include "app/platform/AppServices.h"
#include "core/store/folders.h"

namespace veltara {
class WordTable;
}

namespace veltara::app {

class FilesWindows;
class TStatusForm;

struct FileStatisticsWindows {
    TStatusForm* status = nullptr;
    // Where the status window centres.
    std::function<QRect()> studyWindow;
    // The words-by-level list of the viewed file (its table and code).
    std::function<void(const WordTable& table, const std::string& code, int level)> levelList;
};

// Fills files' statistics hook.
void ConnectFileStatistics(FilesWindows& files, AppServices& services, const StorePaths& paths,
                           FileStatisticsWindows windows);

}  // namespace veltara::app
