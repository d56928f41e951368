#pragma once
// What the study session is given: its folders, its services (clock,
// randomness, boxes, sound, the window) and the hooks told about changes of
// the learning state.
#include <string>

#include "core/store/folders.h"
#include "core/store/learning_file.h"

namespace veltara {

class Clock;
class Random;
class Dialogs;
class SoundOutput;
class StudyView;
class FileRun;

// Points where the file run's learning state changes, for a journal of the
// day's answers. Every call comes after the change it names, in this order
// over a file: opened, then answerJudged for each judged answer, then saved
// whenever the records were written (stage verdicts at opening, the end of the
// file, an explicit save, a reset of the records); a file that ends without
// saving gets no saved call.
class FileRunHooks {
public:
    virtual ~FileRunHooks() = default;
    // The file's records and settings are read and the engine holds them;
    // stage verdicts are not yet applied and nothing is shown.
    virtual void opened(FileRun&) {}
    // An answer was judged and applied to the engine and the word table
    // (the records on disk do not hold it yet).
    virtual void answerJudged(FileRun&, int /*word*/, bool /*right*/) {}
    // The records (and the settings) of the open file were written.
    virtual void saved(FileRun&) {}
};

struct StudyEnvironment {
    std::string programDir;  // resource/, Default_ON.dat
    std::string dataDir;     // record/, setting/, FileInfo/
    Clock* clock = nullptr;
    Random* random = nullptr;
    Dialogs* dialogs = nullptr;
    SoundOutput* sound = nullptr;
    StudyView* view = nullptr;
    // The located folders; when null, programDir and dataDir are used as they are.
    const StorePaths* paths = nullptr;
    // Reads the user's spreadsheet word files (empty: user files load nothing).
    UserWordFileReader readUserWordFile;
    // Told about every change of the learning state (may be null).
    FileRunHooks* hooks = nullptr;
};

}  // namespace veltara
