#pragma once
// The steps before any window opens: one copy per user, a program folder the
// trainer can write (directly or through its per-user overlay), and the data
// folder. Each failure has told the learner why when it returns nullopt.
#include <QString>
#include <filesystem>
#include <optional>

#include "core/platform/dialogs.h"
#include "app/platform/SingleInstance.h"
#include "core/store/folders.h"

namespace veltara::app {

struct StartFolders {
    ProgramFolder program;
    StorePaths paths;
};

std::optional<StartFolders> PrepareStart(const QString& programDir, const std::filesystem::path& overlay,
                                         SingleInstance& guard, Dialogs& dialogs);

}  // namespace veltara::app
